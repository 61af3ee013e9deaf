#include "DovrelCore/SBBDeepLink.h"
#include "DovrelCore/TimeZone.h"

#include <QTest>
#include <QUrlQuery>

using namespace DovrelCore;

namespace {

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

QString encoded(const std::optional<QUrl> &url)
{
    // An empty optional becomes a marker that matches no expected link, so the comparison fails
    // with readable output instead of dereferencing nothing.
    return url ? QString::fromLatin1(url->toEncoded()) : QStringLiteral("<none>");
}

// The third text of each station differs from the second, so the expected links also prove which
// one is used: "Zürich HB", not "Zürich HB (ZH)". The random id is harmless because no expectation
// depends on it.
const Connection zurichToBern { QUuid::createUuid(),
    Station(QStringLiteral("ch:1:sloid:3000"), QStringLiteral("Zürich HB"), QStringLiteral("Zürich HB (ZH)")),
    Station(QStringLiteral("ch:1:sloid:7000"), QStringLiteral("Bern"), QStringLiteral("Bern (BE)")) };

} // namespace

class SBBDeepLinkTests : public QObject {
    Q_OBJECT

private slots:
    void connectionLinkCarriesStopNamesAndZurichTime_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("query");

        QTest::newRow("summer") << utc("2026-08-09T12:40:00Z")
                                << QStringLiteral("von=Z%C3%BCrich%20HB&nach=Bern&datum=09.08.2026&zeit=14:40&suche=true");
        // Zurich is two hours ahead of UTC in August, so 22:30 on the 9th becomes 00:30 on the
        // 10th. Taking the date before converting would give the wrong day.
        QTest::newRow("zurich date, not utc date")
            << utc("2026-08-09T22:30:00Z") << QStringLiteral("von=Z%C3%BCrich%20HB&nach=Bern&datum=10.08.2026&zeit=00:30&suche=true");
        // Winter time is one hour ahead, 06:05 to 07:05, so a fixed summer offset would fail here.
        QTest::newRow("winter") << utc("2026-01-15T06:05:00Z")
                                << QStringLiteral("von=Z%C3%BCrich%20HB&nach=Bern&datum=15.01.2026&zeit=07:05&suche=true");
        // 08:40 at -04:00 is 12:40 UTC, hence the same query as the summer row. It bypasses utc()
        // so that the link code receives a non-UTC value.
        QTest::newRow("instant given in another zone")
            << QDateTime::fromString(QStringLiteral("2026-08-09T08:40:00-04:00"), Qt::ISODate)
            << QStringLiteral("von=Z%C3%BCrich%20HB&nach=Bern&datum=09.08.2026&zeit=14:40&suche=true");
    }

    void connectionLinkCarriesStopNamesAndZurichTime()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, query);
        QCOMPARE(encoded(SBBDeepLink::url(zurichToBern, at, QStringLiteral("de"))),
            QStringLiteral("https://www.sbb.ch/de/kaufen/pages/fahrplan/fahrplan.xhtml?") + query);
    }

    void languagePicksThePage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("path");

        const QString german = QStringLiteral("/de/kaufen/pages/fahrplan/fahrplan.xhtml");
        const QString english = QStringLiteral("/en/buying/pages/fahrplan/fahrplan.xhtml");
        const QString french = QStringLiteral("/fr/acheter/pages/fahrplan/fahrplan.xhtml");
        QTest::newRow("en") << QStringLiteral("en") << english;
        QTest::newRow("EN") << QStringLiteral("EN") << english;
        QTest::newRow("FR") << QStringLiteral("FR") << french;
        QTest::newRow("fr-CH") << QStringLiteral("fr-CH") << french;
        // Matches French although it is no language code: the leading two letters decide, in
        // either case.
        QTest::newRow("french") << QStringLiteral("french") << french;
        QTest::newRow("it-CH") << QStringLiteral("it-CH") << QStringLiteral("/it/acquistare/pages/fahrplan/fahrplan.xhtml");
        QTest::newRow("de") << QStringLiteral("de") << german;
        // Empty, unsupported and one-letter languages fall back to the German page.
        QTest::newRow("empty") << QString() << german;
        QTest::newRow("rm") << QStringLiteral("rm") << german;
        QTest::newRow("e") << QStringLiteral("e") << german;
    }

    void languagePicksThePage()
    {
        QFETCH(QString, language);
        QFETCH(QString, path);
        const auto link = SBBDeepLink::url(zurichToBern, utc("2026-08-09T12:40:00Z"), language);
        // QVERIFY leaves the function on failure, so the dereferences below need a value here.
        QVERIFY(link);
        QCOMPARE(link->scheme(), QStringLiteral("https"));
        QCOMPARE(link->host(), QStringLiteral("www.sbb.ch"));
        QCOMPARE(link->path(), path);
        QCOMPARE(encoded(SBBDeepLink::searchURL(QStringLiteral("A"), QStringLiteral("B"), language)),
            QStringLiteral("https://www.sbb.ch") + path + QStringLiteral("?von=A&nach=B"));
    }

    void searchLinkHasOnlyTheStops()
    {
        QCOMPARE(encoded(SBBDeepLink::searchURL(QStringLiteral("Zürich HB"), QStringLiteral("Bern"), QStringLiteral("en"))),
            QStringLiteral("https://www.sbb.ch/en/buying/pages/fahrplan/fahrplan.xhtml?von=Z%C3%BCrich%20HB&nach=Bern"));
    }

    void stopNamesSurviveAsLiteralText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("delimiters") << QStringLiteral("Basel SBB & Bad Bf = #1?");
        // The percent sign itself must be escaped: "%20" in a name travels as "%2520" and decodes
        // once back to "%20", not to a space.
        QTest::newRow("percent escapes stay literal") << QStringLiteral("Ort%20A 100% %zz");
        QTest::newRow("plus") << QStringLiteral("Flughafen+Bahnhof");
    }

    void stopNamesSurviveAsLiteralText()
    {
        QFETCH(QString, name);
        const auto link = SBBDeepLink::url(name, QStringLiteral("Bern"), utc("2026-08-09T12:40:00Z"), QStringLiteral("de"));
        QVERIFY(link);
        const QUrlQuery query(QUrl::fromEncoded(link->toEncoded()));
        // FullyDecoded is needed because the default decoding can leave escapes such as %25 in
        // place.
        QCOMPARE(query.queryItemValue(QStringLiteral("von"), QUrl::FullyDecoded), name);
        QCOMPARE(query.queryItemValue(QStringLiteral("nach"), QUrl::FullyDecoded), QStringLiteral("Bern"));
        QCOMPARE(query.queryItemValue(QStringLiteral("suche")), QStringLiteral("true"));
    }

    void plusStaysUnencoded()
    {
        QCOMPARE(encoded(SBBDeepLink::searchURL(QStringLiteral("A+B"), QStringLiteral("C"), QStringLiteral("de"))),
            QStringLiteral("https://www.sbb.ch/de/kaufen/pages/fahrplan/fahrplan.xhtml?von=A+B&nach=C"));
    }

    void zurichZoneIsSharedAndFallsBackToUtc()
    {
        QCOMPARE(TimeZone::zurich().id(), QByteArrayLiteral("Europe/Zurich"));
        // Compares addresses, so both calls must return a reference to the same object.
        QCOMPARE(&TimeZone::zurich(), &TimeZone::zurich());
        const QTimeZone unknown = TimeZone::namedOrUtc(QByteArrayLiteral("Atlantis/Nowhere"));
        QVERIFY(unknown.isValid());
        // An August instant tells UTC from Zurich, whose offset would be 7200 seconds.
        QCOMPARE(unknown.offsetFromUtc(utc("2026-08-09T12:40:00Z")), 0);
    }
};

QTEST_GUILESS_MAIN(SBBDeepLinkTests)
#include "SBBDeepLinkTests.moc"
