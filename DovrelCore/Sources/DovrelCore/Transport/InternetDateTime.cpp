/*
 * Parses a timestamp with a date, a time and a mandatory zone into a UTC QDateTime. One Reader
 * moves through the text from left to right, and the date, time and offset readers each take their
 * piece from where the last one stopped, so their order is the grammar. A piece that does not fit
 * yields nullopt, which parse passes on at once.
 */
#include "DovrelCore/Transport/InternetDateTime.h"

namespace DovrelCore::InternetDateTime {

namespace {

// A cursor over the text that reads the fixed-width pieces of the grammar.
class Reader {
public:
    explicit Reader(QStringView text) : text(text) {}

    bool atEnd() const { return position == text.size(); }

    bool skip(QChar expected)
    {
        // A mismatch leaves the position alone, which lets readTime use skip to test for an
        // optional fraction.
        if (atEnd() || text[position] != expected)
            return false;
        ++position;
        return true;
    }

    std::optional<QChar> next()
    {
        if (atEnd())
            return std::nullopt;
        return text[position++];
    }

    // Takes exactly count digits, so "5" fails where "05" is needed. Digits read before a failure
    // stay consumed, which is harmless as the callers then give up.
    std::optional<int> digits(int count)
    {
        int value = 0;
        for (int index = 0; index < count; ++index) {
            const auto digit = nextDigit();
            if (!digit)
                return std::nullopt;
            value = value * 10 + *digit;
        }
        return value;
    }

    // One or more digits of a fraction of a second, as milliseconds.
    std::optional<int> fractionMilliseconds()
    {
        int milliseconds = 0;
        int count = 0;
        while (const auto digit = peekDigit()) {
            ++position;
            // Digits after the third are consumed but cut off, not rounded: ".1239" gives 123.
            if (count < 3)
                milliseconds = milliseconds * 10 + *digit;
            ++count;
        }
        if (count == 0)
            return std::nullopt;
        // Pads short fractions to three places: ".5" is read as 5 and becomes 500.
        for (int padding = count; padding < 3; ++padding)
            milliseconds *= 10;
        return milliseconds;
    }

private:
    std::optional<int> peekDigit() const
    {
        if (atEnd())
            return std::nullopt;
        // Compares with ASCII digits only, so digits of other scripts are refused.
        const char16_t character = text[position].unicode();
        if (character < u'0' || character > u'9')
            return std::nullopt;
        return character - u'0';
    }

    std::optional<int> nextDigit()
    {
        const auto digit = peekDigit();
        if (digit)
            ++position;
        return digit;
    }

    QStringView text;
    qsizetype position = 0;
};

std::optional<QDate> readDate(Reader &reader)
{
    const auto year = reader.digits(4);
    if (!year || !reader.skip(u'-'))
        return std::nullopt;
    const auto month = reader.digits(2);
    if (!month || !reader.skip(u'-'))
        return std::nullopt;
    const auto day = reader.digits(2);
    if (!day)
        return std::nullopt;
    // The digit count alone would let through impossible dates; QDate refuses 2023-02-29 or month
    // 13.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> readTime(Reader &reader)
{
    const auto hours = reader.digits(2);
    if (!hours || !reader.skip(u':'))
        return std::nullopt;
    const auto minutes = reader.digits(2);
    if (!minutes || !reader.skip(u':'))
        return std::nullopt;
    const auto seconds = reader.digits(2);
    if (!seconds)
        return std::nullopt;
    int milliseconds = 0;
    // Once a point is read, at least one digit must follow it.
    if (reader.skip(u'.')) {
        const auto fraction = reader.fractionMilliseconds();
        if (!fraction)
            return std::nullopt;
        milliseconds = *fraction;
    }
    // QTime accepts hours to 23 and seconds to 59, so "24:00:00" and a leap second "23:59:60" are
    // refused.
    const QTime time(*hours, *minutes, *seconds, milliseconds);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// The zone designator as seconds east of UTC.
std::optional<int> readOffsetSeconds(Reader &reader)
{
    const auto designator = reader.next();
    if (!designator)
        return std::nullopt;
    if (*designator == u'Z')
        return 0;
    if (*designator != u'+' && *designator != u'-')
        return std::nullopt;
    const auto hours = reader.digits(2);
    if (!hours || *hours > 23 || !reader.skip(u':'))
        return std::nullopt;
    const auto minutes = reader.digits(2);
    if (!minutes || *minutes > 59)
        return std::nullopt;
    // "+05:30" gives (5 * 60 + 30) * 60 = 19800, and "-05:30" gives -19800.
    const int seconds = (*hours * 60 + *minutes) * 60;
    return *designator == u'-' ? -seconds : seconds;
}

} // namespace

std::optional<QDateTime> parse(QStringView text)
{
    // Blanks around the text are ignored; a blank inside it is refused.
    Reader reader(text.trimmed());
    const auto date = readDate(reader);
    if (!date || !reader.skip(u'T'))
        return std::nullopt;
    const auto time = readTime(reader);
    if (!time)
        return std::nullopt;
    const auto offsetSeconds = readOffsetSeconds(reader);
    // Anything left after the zone makes the whole text invalid.
    if (!offsetSeconds || !reader.atEnd())
        return std::nullopt;
    // The written time is first taken as UTC, then the offset is subtracted, as zones east of UTC
    // are ahead of it. "2024-03-01T00:30:00+01:00" becomes 23:30 UTC on 29 February.
    return QDateTime(*date, *time, Qt::UTC).addSecs(-*offsetSeconds);
}

} // namespace DovrelCore::InternetDateTime
