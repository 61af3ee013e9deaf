/*
 * Builds the shared fonts, colours, labels and symbols. Sizes and the primary and accent colours
 * come from the application's font and palette at the moment of the call, so a later change does
 * not reach what a widget was already given. Texts, symbols and dividers are coloured through
 * setTextColour, whose WindowText role textColour reads back.
 */
#include "Dovrel/Widgets/ViewStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPalette>

using namespace Qt::Literals::StringLiterals;

namespace Dovrel::ViewStyle {

namespace {

QFont scaled(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    // A font sized in pixels reports a point size of -1, hence the fallback.
    const double base = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    // On this scale 13 stands for the application's own size: with a 10 point font, 12 gives about
    // 9.2 points and 15 about 11.5.
    font.setPointSizeF(base * points / 13.0);
    font.setWeight(weight);
    return font;
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Wrapped at the width the label is given, as high as its lines need there; `vertical` says
// whether its size hint is a floor (Minimum) or only a wish (Preferred).
QLabel *wrapping(QLabel *label, QSizePolicy::Policy vertical)
{
    label->setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, vertical);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

} // namespace

QFont bodyFont() { return scaled(13); }
QFont calloutFont() { return scaled(12); }
QFont captionFont() { return scaled(10); }
QFont headlineFont() { return scaled(13, QFont::Bold); }
QFont title3Font() { return scaled(15, QFont::DemiBold); }

QColor primaryColour() { return QApplication::palette().color(QPalette::WindowText); }
QColor secondaryColour() { return withAlpha(primaryColour(), 0.55); }
QColor accentColour() { return QApplication::palette().color(QPalette::Highlight); }
QColor redColour() { return QColor(0xFF, 0x3B, 0x30); }
QColor orangeColour() { return QColor(0xFF, 0x95, 0x00); }
QColor greenColour() { return QColor(0x34, 0xC7, 0x59); }
QColor hoverFill() { return withAlpha(primaryColour(), 0.06); }

// The disabled group keeps the desktop's colour, so that a disabled control reads as disabled.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, colour);
    }
    widget->setPalette(palette);
}

QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QLabel *text(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel would otherwise guess the format and render a text that looks like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColour(label, colour);
    return label;
}

QLabel *wrappedText(const QString &content, const QFont &font, const QColor &colour, QWidget *parent)
{
    return wrapping(text(content, font, colour, parent), QSizePolicy::Minimum);
}

QLabel *fitToText(QLabel *label)
{
    return wrapping(label, QSizePolicy::Preferred);
}

QLabel *fittedText(const QString &content, const QFont &font, const QColor &colour, QWidget *parent)
{
    QLabel *label = fitToText(text(content, font, colour, parent));
    // A label centres its text vertically by default, so any spare height would push the first
    // line down.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QString symbolGlyph(const QString &systemImage)
{
    static const QHash<QString, QString> glyphs {
        {u"exclamationmark.triangle.fill"_s, u"⚠"_s},
        {u"info.circle"_s, u"ℹ"_s},
        {u"checkmark.circle.fill"_s, u"✔"_s},
        {u"circle.dashed"_s, u"◌"_s},
        {u"largecircle.fill.circle"_s, u"◉"_s},
        {u"circle"_s, u"○"_s},
        {u"arrow.up.forward.square"_s, u"↗"_s},
        {u"plus"_s, u"+"_s},
        {u"gearshape"_s, u"⚙"_s},
        {u"arrow.down.circle"_s, u"⇩"_s},
        {u"power"_s, u"⊗"_s},
        {u"trash"_s, u"✕"_s},
    };
    // An unknown name gives a null string, so its symbol takes up a label but shows nothing.
    return glyphs.value(systemImage);
}

void setSymbol(QLabel *label, const QString &systemImage, const QColor &colour)
{
    label->setText(symbolGlyph(systemImage));
    label->setProperty("systemImage", systemImage);
    setTextColour(label, colour);
}

QLabel *symbol(const QString &systemImage, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Goes through setSymbol so that a new symbol and a changed one set glyph, property and colour
    // alike.
    setSymbol(label, systemImage, colour);
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    // A plain frame line is drawn in the WindowText colour, so the text colour is also the line's.
    setTextColour(line, withAlpha(primaryColour(), 0.15));
    return line;
}

void replaceWidget(QBoxLayout *layout, QWidget *&current, QWidget *replacement)
{
    // The count stands for the end of the layout. The old widget's index must be read before its
    // removal; if it is not in this layout the index is -1, which insertWidget also takes as the
    // end.
    int index = layout->count();
    if (current) {
        index = layout->indexOf(current);
        layout->removeWidget(current);
        current->hide();
        // Deletion waits for the event loop, so the old widget leaves its parent now and is no
        // longer found among the children meanwhile.
        current->setParent(nullptr);
        current->deleteLater();
    }
    layout->insertWidget(index, replacement);
    // A child added to a parent that is already visible needs an explicit show.
    replacement->show();
    // Writes through the reference, so the caller's pointer never keeps the widget that is about
    // to be deleted.
    current = replacement;
}

} // namespace Dovrel::ViewStyle
