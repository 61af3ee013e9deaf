/*
 * Feeds texts to ISODuration::seconds and checks the sum in seconds for hours, minutes and seconds
 * after "PT", or no value at all for other input. Each test takes its rows from the data function
 * of the same name.
 */
#include "DovrelCore/Transport/ISODuration.h"

#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

class ISODurationTests : public QObject {
    Q_OBJECT

private slots:
    void readsTheTimePart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expectedSeconds");

        QTest::newRow("minutes") << u"PT5M"_s << 300.0;
        QTest::newRow("hours and minutes") << u"PT1H30M"_s << 5400.0;
        QTest::newRow("zero seconds") << u"PT0S"_s << 0.0;
        // Units are summed, not read by position: 5 s + 60 s = 65.
        QTest::newRow("any order") << u"PT5S1M"_s << 65.0;
        // A second M does not replace the first: 60 + 120 = 180.
        QTest::newRow("repeated unit adds up") << u"PT1M2M"_s << 180.0;
        // 3 × 3600 + 2 × 60 + 18 = 10938.
        QTest::newRow("all three units") << u"PT3H2M18S"_s << 10938.0;
        QTest::newRow("leading zeros") << u"PT007M"_s << 420.0;
    }

    void readsTheTimePart()
    {
        QFETCH(QString, text);
        QFETCH(double, expectedSeconds);

        const auto parsed = ISODuration::seconds(text);
        QVERIFY2(parsed.has_value(), qPrintable(text));
        QCOMPARE(*parsed, expectedSeconds);
    }

    void rejectsWhatIsNotADuration_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("fraction") << u"PT1.5M"_s;
        QTest::newRow("day part") << u"P1DT2H"_s;
        QTest::newRow("week part") << u"P1W"_s;
        QTest::newRow("digits without unit") << u"PT10"_s;
        QTest::newRow("unit without digits") << u"PTM"_s;
        QTest::newRow("PT alone") << u"PT"_s;
        QTest::newRow("lower-case prefix") << u"pt5M"_s;
        QTest::newRow("lower-case unit") << u"PT5m"_s;
        QTest::newRow("sign") << u"PT-5M"_s;
        QTest::newRow("blank") << u"PT5M 3S"_s;
        QTest::newRow("leading blank") << u" PT5M"_s;
        // U+0665 is a digit to Unicode-aware checks such as QChar::isDigit, so the parser has to
        // limit itself to ASCII 0 to 9.
        QTest::newRow("non-ASCII digit") << u"PT\u0665M"_s;
        QTest::newRow("empty") << QString();
    }

    void rejectsWhatIsNotADuration()
    {
        QFETCH(QString, text);

        // Comparing with nullopt keeps a rejected text apart from "PT0S", which is a valid zero.
        QCOMPARE(ISODuration::seconds(text), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(ISODurationTests)
#include "ISODurationTests.moc"
