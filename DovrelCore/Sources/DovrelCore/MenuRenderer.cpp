/*
 * Lays a menu state out as lines of text: title, notice, card, connections and the closing
 * commands, with dividers between them. The helpers append to one shared list of lines, which
 * render() joins at the end. Rows of a card are set in columns by a CardLayout, which looks at all
 * the rows first so that they share the same widths.
 */
#include "DovrelCore/MenuRenderer.h"

#include "DovrelCore/Strings.h"
#include "DovrelCore/UserPerceivedText.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DovrelCore {

namespace {

constexpr int lineColumnWidth = 5;
constexpr int trackColumnWidth = 10;
constexpr int timeColumnWidth = 6;
constexpr int delayReserve = 4;
constexpr int minimumPlaceWidth = 8;

// Text already wider than the column is returned whole, not cut.
QString padded(const QString &text, int columns)
{
    return text + QString(std::max(0, columns - UserPerceivedText::length(text)), QLatin1Char(' '));
}

QString withoutTrailingBlanks(QString text)
{
    auto end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

const QString &divider()
{
    static const QString line(MenuRenderer::width, QChar(0x2500));
    return line;
}

QString marker(CardNote::Emphasis emphasis)
{
    switch (emphasis) {
    case CardNote::Emphasis::severe:
        return u"!!"_s;
    case CardNote::Emphasis::warning:
        return u"!"_s;
    case CardNote::Emphasis::info:
        break;
    }
    return u"\u00B7"_s;
}

// Sets the rows of one card in columns. Space for delays is decided once for the card: if a single
// row has a delay label, the place column shrinks in all of them.
class CardLayout {
public:
    CardLayout(const QList<CardRow> &rows, const QString &language)
        : language(language)
        , reservesDelay(std::any_of(rows.begin(), rows.end(),
                                    [](const CardRow &row) { return !row.delayLabel().isEmpty(); }))
    {
    }

    QString lineFor(const CardRow &row) const
    {
        const QString line = padded(row.line, lineColumnWidth);
        // Measured on the padded text, so a line name longer than its column takes the extra from
        // the place: 7 characters leave the place 2 fewer.
        const int placeWidth = placeWidthAfter(UserPerceivedText::length(line));
        return withoutTrailingBlanks(line + padded(fittedPlace(row.place, placeWidth), placeWidth)
                                     + padded(track(row), trackColumnWidth)
                                     + padded(row.cancelled ? u"\u2014"_s : row.time, timeColumnWidth)
                                     + row.delayLabel());
    }

private:
    int placeWidthAfter(int lineColumn) const
    {
        // With a line name of up to 5 characters this gives 46 - 5 - 10 - 6 = 25 columns, or 21
        // when delays are reserved.
        const int width = MenuRenderer::width - lineColumn - trackColumnWidth - timeColumnWidth
            - (reservesDelay ? delayReserve : 0);
        // The minimum also keeps the shortened length in fittedPlace() above zero.
        return std::max(width, minimumPlaceWidth);
    }

    static QString fittedPlace(const QString &place, int width)
    {
        if (UserPerceivedText::length(place) <= width)
            return place;
        // Two columns are given up, one for the ellipsis and one for a blank before the track: at
        // 25 columns, 23 characters stay.
        return UserPerceivedText::prefix(place, width - 2) + u"\u2026"_s;
    }

    QString track(const CardRow &row) const
    {
        if (!row.quay)
            return {};
        return Strings::platform(language) + QLatin1Char(' ') + *row.quay
            + (row.quayChanged ? u"!"_s : QString());
    }

    QString language;
    bool reservesDelay;
};

void appendCard(QStringList &lines, const ConnectionCard &card, bool isStale, const QString &language)
{
    const CardLayout layout(card.rows, language);
    for (const auto &row : card.rows)
        lines.append(layout.lineFor(row));
    for (const auto &note : card.notes)
        lines.append(marker(note.emphasis) + QLatin1Char(' ') + note.text);
    if (isStale)
        lines.append(QLatin1Char('(') + Strings::staleTimes(language) + QLatin1Char(')'));
    if (card.sbbURL)
        lines.append(Strings::openOnSBB(language));
    // The card brings its own closing divider, so a menu without a card does not get two in a row.
    lines.append(divider());
}

void appendConnections(QStringList &lines, const QList<ConnectionRow> &rows, const QString &language)
{
    if (rows.isEmpty()) {
        lines.append(Strings::noConnections(language));
        return;
    }
    for (const auto &row : rows) {
        // Inactive rows start with two blanks, as wide as the dot and its blank, so the labels
        // line up.
        lines.append((row.isActive ? u"\u25CF "_s : u"  "_s) + row.label
                     + (row.sbbURL ? u" \u2197"_s : QString()));
    }
}

} // namespace

QString MenuRenderer::render(const MenuState &state) const
{
    // The title and a divider are there in every menu, even when the title is only an icon name in
    // brackets.
    QStringList lines{state.title.text(), divider()};
    if (state.notice)
        lines << *state.notice << divider();
    if (state.card)
        appendCard(lines, *state.card, state.isStale, language);
    appendConnections(lines, state.rows, language);
    lines << divider() << Strings::addConnection(language) << Strings::settings(language);
    return lines.join(QLatin1Char('\n'));
}

} // namespace DovrelCore
