#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QWidget;

// The fonts, colours and small building blocks every view shares, so the panel and the windows
// look alike. Colours are set as the label's WindowText so that they can be read back.
namespace Dovrel::ViewStyle {

QFont bodyFont();
QFont calloutFont();
QFont captionFont();
QFont headlineFont();
QFont title3Font();

QColor primaryColour();
QColor secondaryColour();
QColor accentColour();
QColor redColour();
QColor orangeColour();
QColor greenColour();
// The primary colour at 6 % opacity, behind hovered rows and result lists.
QColor hoverFill();

void setTextColour(QWidget *widget, const QColor &colour);
QColor textColour(const QWidget *widget);

QLabel *text(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
// A label that wraps onto as many lines as it needs at the width it is given; in a window it
// keeps at least the height of its size hint.
QLabel *wrappedText(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
// Lets the label wrap, exactly as high as its lines at the width it is given and no higher.
QLabel *fitToText(QLabel *label);
// Wrapped text for the panel, which is sized from its content's height for width: it takes exactly
// the lines its width needs, starting at the top.
QLabel *fittedText(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);

// A symbol drawn as a glyph; the symbol's name stays readable as the "systemImage" property.
QLabel *symbol(const QString &systemImage, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
void setSymbol(QLabel *label, const QString &systemImage, const QColor &colour);
QString symbolGlyph(const QString &systemImage);

QFrame *divider(QWidget *parent = nullptr);

// Puts `replacement` where `current` stands in the layout (at the end when there is none yet) and
// lets the old widget go once the running event is over, since it may be sending the signal that
// led here.
void replaceWidget(QBoxLayout *layout, QWidget *&current, QWidget *replacement);

} // namespace Dovrel::ViewStyle
