/*
 * Checks that InternetDateTime::parse accepts a full date and time with a zone, gives the instant
 * in UTC, and returns no value for other forms. Most accepted rows spell the same instant in
 * different ways, so one constant serves as their expected value.
 */
#include "DovrelCore/Transport/InternetDateTime.h"

#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

class InternetDateTimeTests : public QObject {
    Q_OBJECT

private slots:
    void readsTheInstantTheTextNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expectedMSecsSinceEpoch");

        // 2026-08-09T12:40:00Z
        const qint64 instant = 1786279200000;
        QTest::newRow("utc") << u"2026-08-09T12:40:00Z"_s << instant;
        QTest::newRow("milliseconds") << u"2026-08-09T12:40:00.000Z"_s << instant;
        // 14:40 less 2 hours is 12:40 UTC.
        QTest::newRow("positive offset") << u"2026-08-09T14:40:00+02:00"_s << instant;
        // A negative offset is added back, minutes included: 07:10 + 5:30 = 12:40.
        QTest::newRow("negative offset") << u"2026-08-09T07:10:00-05:30"_s << instant;
        // 00:40 less 12 hours is 12:40 on the day before, so the date has to move along with the
        // time.
        QTest::newRow("offset crosses midnight") << u"2026-08-10T00:40:00+12:00"_s << instant;
        QTest::newRow("one fraction digit") << u"2026-08-09T12:40:00.5Z"_s << instant + 500;
        // The digits are cut, not rounded: .2509999 s is 250.9999 ms, which gives 250, while
        // rounding would give 251.
        QTest::newRow("seven fraction digits cut to milliseconds")
            << u"2026-08-09T14:40:00.2509999+02:00"_s << instant + 250;
        // White space is ignored at the ends only; a blank in place of the T is among the rejected
        // rows.
        QTest::newRow("surrounding white space") << u"\n  2026-08-09T12:40:00Z \t"_s << instant;
        QTest::newRow("leap day") << u"2028-02-29T00:00:00Z"_s << qint64(1835395200000);
    }

    void readsTheInstantTheTextNames()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expectedMSecsSinceEpoch);

        const auto parsed = InternetDateTime::parse(text);
        QVERIFY2(parsed.has_value(), qPrintable(text));
        QCOMPARE(parsed->toMSecsSinceEpoch(), expectedMSecsSinceEpoch);
        // The instant alone does not settle this: a text with +02:00 could yield the right
        // milliseconds and still carry its offset, so callers can rely on UTC.
        QCOMPARE(parsed->timeSpec(), Qt::UTC);
    }

    void rejectsWhatIsNotAnInternetDateTime_data()
    {
        QTest::addColumn<QString>("text");

        // Without a zone the text names no single instant, and it must not be taken as local time.
        QTest::newRow("no zone designator") << u"2026-08-09T14:40:00"_s;
        QTest::newRow("no zone designator with fraction") << u"2026-08-09T14:40:00.000"_s;
        QTest::newRow("blank instead of T") << u"2026-08-09 12:40:00Z"_s;
        QTest::newRow("lower-case t") << u"2026-08-09t12:40:00Z"_s;
        QTest::newRow("date only") << u"2026-08-09"_s;
        QTest::newRow("no seconds") << u"2026-08-09T12:40Z"_s;
        QTest::newRow("basic format") << u"20260809T124000Z"_s;
        QTest::newRow("offset without colon") << u"2026-08-09T14:40:00+0200"_s;
        QTest::newRow("offset hours only") << u"2026-08-09T14:40:00+02"_s;
        QTest::newRow("offset out of range") << u"2026-08-09T14:40:00+24:00"_s;
        QTest::newRow("point without fraction digits") << u"2026-08-09T12:40:00.Z"_s;
        QTest::newRow("comma fraction") << u"2026-08-09T12:40:00,5Z"_s;
        QTest::newRow("month 13") << u"2026-13-09T12:40:00Z"_s;
        QTest::newRow("30 February") << u"2026-02-30T12:40:00Z"_s;
        // Qt's own ISO reader takes 24:00:00 as the midnight that ends the day, so this row needs
        // a stricter check than that.
        QTest::newRow("hour 24") << u"2026-08-09T24:00:00Z"_s;
        QTest::newRow("minute 60") << u"2026-08-09T12:60:00Z"_s;
        QTest::newRow("trailing text") << u"2026-08-09T12:40:00Zx"_s;
        // U+0669 is a Unicode digit but not an ASCII one, so a digit test that goes by Unicode
        // class would let it through.
        QTest::newRow("non-ASCII digit") << u"2026-08-0\u0669T12:40:00Z"_s;
        QTest::newRow("empty") << QString();
    }

    void rejectsWhatIsNotAnInternetDateTime()
    {
        QFETCH(QString, text);

        QCOMPARE(InternetDateTime::parse(text), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(InternetDateTimeTests)
#include "InternetDateTimeTests.moc"
