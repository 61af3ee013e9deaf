/*
 * Builds the trip card once, in the constructor, from a finished card value; nothing updates it
 * later, so a changed card needs a new widget. The constructor installs the vertical layout first,
 * because addRows and addNote append to it through layout(), and the order of the calls is the
 * order on screen. The free functions turn one row or note into labels, colours and symbols, and
 * the layouts hand the labels over to the card.
 */
#include "Dovrel/Panel/ConnectionCardView.h"

#include "Dovrel/Widgets/ElidedLabel.h"
#include "Dovrel/Widgets/LinkButton.h"
#include "Dovrel/Widgets/ViewStyle.h"

#include "DovrelCore/Strings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using DovrelCore::CardNote;
using DovrelCore::CardRow;

namespace Dovrel {

namespace {

// The order of the names is the order of the grid's columns from left to right: lineColumn is 0
// and delayColumn is 4.
enum Column { lineColumn, placeColumn, trackColumn, timeColumn, delayColumn };

QLabel *lineCell(const CardRow &row)
{
    QFont font = ViewStyle::calloutFont();
    font.setWeight(QFont::DemiBold);
    return ViewStyle::text(row.line, font, ViewStyle::primaryColour());
}

QLabel *placeCell(const CardRow &row)
{
    auto *label = new ElidedLabel(row.place);
    label->setFont(ViewStyle::calloutFont());
    return label;
}

// A cancelled call shows a red dash in place of its time. A dash says little to a screen reader,
// so the accessible name spells out the cancellation.
QLabel *timeCell(const CardRow &row, const QString &language)
{
    QLabel *label = row.cancelled ? ViewStyle::text(u"—"_s, ViewStyle::calloutFont(), ViewStyle::redColour())
                                  : ViewStyle::text(row.time, ViewStyle::calloutFont(), ViewStyle::primaryColour());
    label->setAccessibleName(row.cancelled ? DovrelCore::Strings::cancelled(language) : row.time);
    return label;
}

QColor noteColour(CardNote::Emphasis emphasis)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when an emphasis is added; info leaves the switch for the secondary colour.
    switch (emphasis) {
    case CardNote::Emphasis::severe:
        return ViewStyle::redColour();
    case CardNote::Emphasis::warning:
        return ViewStyle::orangeColour();
    case CardNote::Emphasis::info:
        break;
    }
    return ViewStyle::secondaryColour();
}

QString noteSymbol(CardNote::Emphasis emphasis)
{
    // Warning and severe share the triangle, so only the colour tells them apart.
    return emphasis == CardNote::Emphasis::info ? u"info.circle"_s : u"exclamationmark.triangle.fill"_s;
}

} // namespace

QString ConnectionCardView::trackText(const CardRow &row, const QString &language)
{
    // addRows makes a label even from the empty text, so a call without a quay leaves its cell
    // blank and the columns stay aligned.
    if (!row.quay)
        return {};
    QString text = DovrelCore::Strings::platform(language) + u' ' + *row.quay;
    if (row.quayChanged)
        text += u" !"_s;
    return text;
}

ConnectionCardView::ConnectionCardView(const DovrelCore::ConnectionCard &card, bool isStale,
    const QString &language, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"connection-card"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(4);

    addRows(card.rows, language);
    for (const CardNote &note : card.notes)
        addNote(note);
    if (isStale)
        layout->addWidget(ViewStyle::text(DovrelCore::Strings::staleTimes(language), ViewStyle::captionFont(),
            ViewStyle::secondaryColour()));
    // Without a URL both the link and the gap above it are left out.
    if (card.sbbURL) {
        auto *link = new LinkButton(DovrelCore::Strings::openOnSBB(language), *card.sbbURL);
        link->setObjectName(u"open-on-sbb"_s);
        link->setFont(ViewStyle::captionFont());
        layout->addSpacing(2);
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
}

void ConnectionCardView::addRows(const QList<CardRow> &rows, const QString &language)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Only the place column stretches: it takes the spare width while the other four stay as wide
    // as their widest cell.
    grid->setColumnStretch(placeColumn, 1);
    for (int index = 0; index < rows.size(); ++index) {
        const CardRow &row = rows[index];
        grid->addWidget(lineCell(row), index, lineColumn, Qt::AlignLeft | Qt::AlignBaseline);
        grid->addWidget(placeCell(row), index, placeColumn, Qt::AlignBaseline);
        grid->addWidget(ViewStyle::text(trackText(row, language), ViewStyle::captionFont(),
                            row.quayChanged ? ViewStyle::orangeColour() : ViewStyle::secondaryColour()),
            index, trackColumn, Qt::AlignRight | Qt::AlignBaseline);
        grid->addWidget(timeCell(row, language), index, timeColumn, Qt::AlignRight | Qt::AlignBaseline);
        grid->addWidget(ViewStyle::text(row.delayLabel(), ViewStyle::calloutFont(), ViewStyle::orangeColour()), index,
            delayColumn, Qt::AlignLeft | Qt::AlignBaseline);
    }
    // QLayout itself has no addLayout, hence the cast; it holds because the constructor installs a
    // QVBoxLayout before it calls this method.
    static_cast<QVBoxLayout *>(layout())->addLayout(grid);
}

void ConnectionCardView::addNote(const CardNote &note)
{
    auto *row = new QWidget;
    row->setObjectName(u"card-note"_s);
    row->setAccessibleName(note.text);
    auto *noteLayout = new QHBoxLayout(row);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->setSpacing(4);
    const QColor colour = noteColour(note.emphasis);
    // Both start at the top in the same font, so the symbol stands on the text's first line.
    QLabel *symbol = ViewStyle::symbol(noteSymbol(note.emphasis), ViewStyle::captionFont(), colour);
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel *text = ViewStyle::fittedText(note.text, ViewStyle::captionFont(), colour);
    noteLayout->addWidget(symbol, 0, Qt::AlignTop);
    // The stretch gives the text all the width that the symbol leaves.
    noteLayout->addWidget(text, 1);
    layout()->addWidget(row);
}

} // namespace Dovrel
