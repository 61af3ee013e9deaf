/*
 * Checks how AppConfig::make turns a dictionary, or an InfoDictionary read from a file, into a
 * configuration, and which ConfigError it throws when it can't. The rules sit in tables: QTest
 * runs a slot once for each row that the slot with the same name plus _data has added. failureOf
 * turns a thrown error into a value, so failures are compared with QCOMPARE just as results are.
 * The tests with files go through InfoDictionary, first with contents written to a temporary
 * folder and then with the example configuration from the source tree.
 */
#include "DovrelCore/AppConfig.h"

#include "TestSupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace DovrelCore;
using namespace Qt::Literals::StringLiterals;

using Dictionary = QHash<QString, QString>;
using Key = AppConfig::Key;

// QTest keeps table columns by metatype. The macro specialises a Qt template and therefore has to
// stand outside every namespace.
Q_DECLARE_METATYPE(AppConfig)
Q_DECLARE_METATYPE(ConfigError)

namespace {

const auto apiKey = u"0123456789abcdef0123456789abcdef"_s;

// An empty result means that make() succeeded. Only ConfigError is caught, so an exception of
// another type is not mistaken for an expected failure. The template lets plain dictionaries and
// InfoDictionary share the helper.
template<typename Source>
std::optional<ConfigError> failureOf(const Source &source)
{
    try {
        AppConfig::make(source);
    } catch (const ConfigError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

class AppConfigTests : public QObject {
    Q_OBJECT

private slots:
    void readsADictionary_data()
    {
        QTest::addColumn<Dictionary>("dictionary");
        QTest::addColumn<AppConfig>("expected");

        const auto production = AppConfig::productionOJPEndpoint();
        QTest::newRow("key only") << Dictionary{{u"OJPAPIKey"_s, apiKey}}
                                  << AppConfig{production, apiKey, std::nullopt};
        // Blanks, tabs and line ends fall away around all three values, the endpoint included,
        // before they are judged or stored.
        QTest::newRow("values trimmed")
            << Dictionary{{u"OJPAPIKey"_s, u" \t"_s + apiKey + u"\n"_s},
                          {u"AnalyticsAppID"_s, u"  app-1\r\n"_s},
                          {u"OJPEndpoint"_s, u" https://ojp.example.org/ojp20 \n"_s}}
            << AppConfig{QUrl(u"https://ojp.example.org/ojp20"_s), apiKey, u"app-1"_s};
        // What is blank after trimming counts as absent: the endpoint falls back to production,
        // and the analytics value becomes nullopt, not an empty string.
        QTest::newRow("blank endpoint and analytics are none")
            << Dictionary{{u"OJPAPIKey"_s, apiKey}, {u"AnalyticsAppID"_s, u" \n "_s}, {u"OJPEndpoint"_s, u"   "_s}}
            << AppConfig{production, apiKey, std::nullopt};
        // The lower-case name is ignored without an error, so the production endpoint stays in
        // force.
        QTest::newRow("names are case-sensitive")
            << Dictionary{{u"OJPAPIKey"_s, apiKey}, {u"ojpendpoint"_s, u"https://other.example.org"_s}}
            << AppConfig{production, apiKey, std::nullopt};
    }

    void readsADictionary()
    {
        QFETCH(Dictionary, dictionary);
        QFETCH(AppConfig, expected);
        QCOMPARE(AppConfig::make(dictionary), expected);
    }

    // The key travels as a bearer token, so only TLS may carry it beyond this machine.
    void acceptsOnlyEndpointsThatProtectTheKey_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("https") << u"https://api.example.org/ojp20"_s << true;
        // A scheme is case-insensitive in a URL, so a comparison with "https" must not depend on
        // how it was typed.
        QTest::newRow("https upper-case scheme") << u"HTTPS://api.example.org/ojp20"_s << true;
        QTest::newRow("http localhost with port") << u"http://localhost:8080/ojp"_s << true;
        QTest::newRow("http 127.0.0.1") << u"http://127.0.0.1/ojp"_s << true;
        QTest::newRow("http elsewhere in 127/8") << u"http://127.12.0.3:9000/"_s << true;
        QTest::newRow("http ::1") << u"http://[::1]:8080/ojp"_s << true;
        QTest::newRow("http remote host") << u"http://api.example.org/ojp20"_s << false;
        QTest::newRow("http private address") << u"http://192.168.1.10/ojp"_s << false;
        // The host has to match as a whole. A test for its beginning would take this name and the
        // next for the local machine and send the key to it unencrypted.
        QTest::newRow("http look-alike of localhost") << u"http://localhost.example.org/ojp"_s << false;
        QTest::newRow("http look-alike of loopback") << u"http://127.0.0.1.example.org/ojp"_s << false;
        QTest::newRow("other scheme with host") << u"ftp://api.example.org/ojp20"_s << false;
        QTest::newRow("no scheme") << u"api.example.org/ojp20"_s << false;
        // QUrl takes the part before the colon as the scheme: "localhost:8080" has the scheme
        // localhost and no host at all.
        QTest::newRow("host and port only") << u"localhost:8080"_s << false;
        QTest::newRow("no host") << u"https:///ojp20"_s << false;
        QTest::newRow("not a URL") << u"https://exa mple.org/ojp"_s << false;
    }

    void acceptsOnlyEndpointsThatProtectTheKey()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, accepted);
        const Dictionary dictionary{{u"OJPAPIKey"_s, apiKey}, {u"OJPEndpoint"_s, endpoint}};
        const auto failure = failureOf(dictionary);
        if (accepted) {
            // The message may be built even when the check holds, so the conditional keeps it from
            // reading an empty optional.
            QVERIFY2(!failure, qPrintable(failure ? failure->description() : QString()));
            QCOMPARE(AppConfig::make(dictionary).ojpEndpoint, QUrl(endpoint));
        } else {
            // The rejected text comes back in the error as it was given; these rows have no outer
            // blanks and no key inside that would change it.
            QCOMPARE(failure, ConfigError::malformedURL(Key::ojpEndpoint, endpoint));
        }
    }

    void failures_data()
    {
        QTest::addColumn<Dictionary>("dictionary");
        QTest::addColumn<ConfigError>("expected");
        QTest::addColumn<QString>("description");

        const auto missingDescription = u"Missing configuration value 'OJPAPIKey'. Copy config/Info.example.conf "
                                        u"to ~/.config/dovrel/Info.conf and fill it in."_s;
        QTest::newRow("no key") << Dictionary{} << ConfigError::missing(Key::ojpAPIKey) << missingDescription;
        QTest::newRow("blank key") << Dictionary{{u"OJPAPIKey"_s, u" \n\t\r\n "_s}}
                                   << ConfigError::missing(Key::ojpAPIKey) << missingDescription;
        // Two things are wrong here and the endpoint wins, so it is checked before the key. The
        // error carries the trimmed text.
        QTest::newRow("malformed endpoint reported before the missing key")
            << Dictionary{{u"OJPEndpoint"_s, u"  ojp.example.org/ojp20 "_s}}
            << ConfigError::malformedURL(Key::ojpEndpoint, u"ojp.example.org/ojp20"_s)
            << u"Configuration value 'OJPEndpoint' is not a valid URL: ojp.example.org/ojp20"_s;
        // The key is no valid endpoint, and the error would repeat it in full. The name in angle
        // brackets takes its place in both the value and the description.
        QTest::newRow("key pasted into the endpoint is hidden")
            << Dictionary{{u"OJPAPIKey"_s, apiKey}, {u"OJPEndpoint"_s, apiKey}}
            << ConfigError::malformedURL(Key::ojpEndpoint, u"<OJPAPIKey>"_s)
            << u"Configuration value 'OJPEndpoint' is not a valid URL: <OJPAPIKey>"_s;
        // The configured key has a leading blank but the endpoint holds it without one, so the
        // masking has to search for the trimmed key. The rest of the URL stays readable.
        QTest::newRow("key inside a plain-http endpoint is hidden")
            << Dictionary{{u"OJPAPIKey"_s, u" "_s + apiKey}, {u"OJPEndpoint"_s, u"http://api.example.org/?key="_s + apiKey}}
            << ConfigError::malformedURL(Key::ojpEndpoint, u"http://api.example.org/?key=<OJPAPIKey>"_s)
            << u"Configuration value 'OJPEndpoint' is not a valid URL: http://api.example.org/?key=<OJPAPIKey>"_s;
    }

    void failures()
    {
        QFETCH(Dictionary, dictionary);
        QFETCH(ConfigError, expected);
        QFETCH(QString, description);
        const auto failure = failureOf(dictionary);
        QCOMPARE(failure, expected);
        // A failed QCOMPARE leaves the slot, so failure is known to hold a value from here on.
        QCOMPARE(failure->description(), description);
        QCOMPARE(QString::fromUtf8(failure->what()), description);
    }

    void errorsCompareCaseKeyAndValue()
    {
        QCOMPARE_NE(ConfigError::missing(Key::ojpAPIKey), ConfigError::missing(Key::ojpEndpoint));
        QCOMPARE_NE(ConfigError::malformedURL(Key::ojpEndpoint, u"a"_s),
                    ConfigError::malformedURL(Key::ojpEndpoint, u"b"_s));
        // The kind of error counts even where key and value alone could not tell the two apart.
        QCOMPARE_NE(ConfigError::missing(Key::ojpEndpoint), ConfigError::malformedURL(Key::ojpEndpoint, QString()));
    }

    void keysAndTheirInfoNames()
    {
        // The order is part of the check, and the loop below relies on it to pair each key with
        // its name. telemetryAppID is stored as "AnalyticsAppID", so names can't be derived from
        // the enumerators.
        QCOMPARE(AppConfig::allKeys(), (QList<Key>{Key::ojpAPIKey, Key::telemetryAppID, Key::ojpEndpoint}));
        const QList<QString> names{u"OJPAPIKey"_s, u"AnalyticsAppID"_s, u"OJPEndpoint"_s};
        for (qsizetype i = 0; i < names.size(); ++i) {
            QCOMPARE(AppConfig::rawValue(AppConfig::allKeys()[i]), names[i]);
            QCOMPARE(AppConfig::keyFromRawValue(names[i]), AppConfig::allKeys()[i]);
        }
        // The lookup is exact: neither case nor a trailing blank is forgiven, although make()
        // trims values.
        QCOMPARE(AppConfig::keyFromRawValue(u"ojpapikey"_s), std::nullopt);
        QCOMPARE(AppConfig::keyFromRawValue(u"OJPAPIKey "_s), std::nullopt);
    }

    void productionEndpoint()
    {
        QCOMPARE(AppConfig::productionOJPEndpoint(), QUrl(u"https://api.opentransportdata.swiss/ojp20"_s));
    }

    void readsTheInfoDictionary_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<std::optional<AppConfig>>("expected");

        // In this INI form an unquoted comma splits a value into a list, so the endpoint with
        // "a=1,2" needs quotes. They also preserve the outer blanks, which make() then trims.
        QTest::newRow("texts, quoted where they hold a comma")
            << QByteArray("[General]\nOJPAPIKey=secret\nAnalyticsAppID=app-1\n"
                          "OJPEndpoint=\" https://ojp.example.org/ojp20?a=1,2 \"\n")
            << std::optional(AppConfig{QUrl(u"https://ojp.example.org/ojp20?a=1,2"_s), u"secret"_s, u"app-1"_s});
        // Read as a list, the analytics value counts as absent and the rest of the file still
        // applies.
        QTest::newRow("a list is not text")
            << QByteArray("[General]\nOJPAPIKey=secret\nAnalyticsAppID=app-1, app-2\n")
            << std::optional(AppConfig{AppConfig::productionOJPEndpoint(), u"secret"_s, std::nullopt});
        // @Variant marks a stored value of another type. It counts as absent too, and since the
        // key is required, no configuration results.
        QTest::newRow("a typed value is not text")
            << QByteArray("[General]\nOJPAPIKey=@Variant(\\0\\0\\0\\xe\\0%\\x8dr)\n")
            << std::optional<AppConfig>();
    }

    void readsTheInfoDictionary()
    {
        QFETCH(QByteArray, contents);
        QFETCH(std::optional<AppConfig>, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto path = folder.filePath(u"Info.conf"_s);
        TestSupport::writeFile(path, contents);

        const InfoDictionary bundle({path});
        if (expected)
            QCOMPARE(AppConfig::make(bundle), *expected);
        else
            QCOMPARE(failureOf(bundle), ConfigError::missing(Key::ojpAPIKey));
    }

    void shippedExampleNamesEveryKeyAndAsksForTheAPIKey()
    {
        // cleanPath() resolves the ".." parts in the text of the path, starting from the fixtures
        // folder fixed at compile time.
        const auto example = QDir::cleanPath(QStringLiteral(DOVREL_TEST_FIXTURES) + u"/../../../../config/Info.example.conf"_s);
        QVERIFY(QFile::exists(example));
        const InfoDictionary info({example});
        for (const auto key : AppConfig::allKeys())
            QCOMPARE(info.value(AppConfig::rawValue(key)), QString());
        // A value that is filled in shows that the file was really read, next to the empty ones
        // above.
        QCOMPARE(info.value(u"CFBundleName"_s), u"Dovrel"_s);
        QCOMPARE(failureOf(info), ConfigError::missing(Key::ojpAPIKey));
    }
};

// Needs no display, as it runs on a QCoreApplication. The .moc is included because the Q_OBJECT
// class is defined in a .cpp.
QTEST_GUILESS_MAIN(AppConfigTests)
#include "AppConfigTests.moc"
