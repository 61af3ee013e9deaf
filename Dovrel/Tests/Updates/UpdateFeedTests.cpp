/*
 * Checks the parts of the update check that need no network: ordering version strings, parsing the
 * JSON feed, verifying its signature and decoding public keys. The first two are driven by data
 * tables, and the malformed rows matter as much as the good ones, since bad input must come back
 * as an empty optional. The signature and key tests create their own signing keys, so sodium has
 * to be initialised before they run.
 */
#include "Dovrel/Tests/TestSigningKey.h"
#include "Dovrel/Updates/UpdateFeed.h"
#include "Dovrel/Updates/UpdateSignature.h"

#include <QtTest>

#include <sodium.h>

using namespace Dovrel;

class UpdateFeedTests : public QObject {
    Q_OBJECT

private slots:
    // sodium_init returns 0 the first time, 1 if it was already initialised and -1 on failure.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected"); // -1, 0, 1
        QTest::newRow("equal") << "0.3.2" << "0.3.2" << 0;
        // As text "0.3.10" would sort before "0.3.9", because '1' comes before '9'; by number 10
        // is above 9.
        QTest::newRow("numeric, not textual") << "0.3.10" << "0.3.9" << 1;
        QTest::newRow("major decides") << "2" << "10" << -1;
        // "1" counts as 1.0.0, so length alone never makes a version newer.
        QTest::newRow("missing components are zero") << "1.0.0" << "1" << 0;
        QTest::newRow("longer and higher") << "1.0.1" << "1" << 1;
        QTest::newRow("leading zeros") << "1.02" << "1.2" << 0;
        QTest::newRow("zero and zeros") << "0" << "0.0" << 0;
        QTest::newRow("zero before a release") << "0" << "0.0.1" << -1;
    }

    void compareVersions()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, expected);
        // The qualifier is required: inside the class the test slot of the same name hides the
        // function.
        const auto ordering = Dovrel::compareVersions(left, right);
        QVERIFY(ordering);
        // Folds the ordering into -1, 0 or 1 so that it fits the table's int column.
        QCOMPARE((*ordering < 0) ? -1 : (*ordering > 0) ? 1 : 0, expected);
    }

    void malformedVersionsDoNotCompare_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("empty") << "";
        QTest::newRow("empty component") << "1..2";
        QTest::newRow("trailing dot") << "1.2.";
        QTest::newRow("letters") << "1.2a";
        QTest::newRow("prefix") << "v1.2";
        QTest::newRow("blank") << " 1.2";
        QTest::newRow("blank inside") << "1. 2";
        // An ordinary conversion such as QString::toInt reads "+2" as 2, so signs need refusing
        // explicitly.
        QTest::newRow("plus sign") << "+1.2";
        QTest::newRow("plus sign inside") << "1.+2";
        QTest::newRow("negative") << "1.-2";
        QTest::newRow("too large") << "99999999999999999999999";
        // One more than the largest 32-bit signed integer, 2147483647.
        QTest::newRow("component too large") << "1.2147483648";
    }

    void malformedVersionsDoNotCompare()
    {
        QFETCH(QString, version);
        // The bad version is tried on both sides, as either one must leave the result without an
        // ordering.
        QCOMPARE(Dovrel::compareVersions(version, QStringLiteral("1.0")), std::nullopt);
        QCOMPARE(Dovrel::compareVersions(QStringLiteral("1.0"), version), std::nullopt);
    }

    void parseFeed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        // The extra member "x" must be ignored, so a feed can gain fields without breaking this
        // parser.
        QTest::newRow("complete") << QByteArray("{\"version\":\"1.4.0\",\"releaseNotesURL\":\"https://example.org/1.4\",\"x\":1}") << true;
        QTest::newRow("not json") << QByteArray("{") << false;
        QTest::newRow("not an object") << QByteArray("[\"1.4.0\"]") << false;
        QTest::newRow("no version") << QByteArray("{\"releaseNotesURL\":\"https://example.org/\"}") << false;
        // The version has to be a string: as a JSON number, 1.4 and 1.40 are the same value.
        QTest::newRow("numeric version") << QByteArray("{\"version\":1.4,\"releaseNotesURL\":\"https://example.org/\"}") << false;
        QTest::newRow("malformed version") << QByteArray("{\"version\":\"1.4-beta\",\"releaseNotesURL\":\"https://example.org/\"}") << false;
        QTest::newRow("no release notes") << QByteArray("{\"version\":\"1.4\"}") << false;
        // Release notes must be an absolute https URL; this row and the next two each miss that in
        // a different way.
        QTest::newRow("plain http notes") << QByteArray("{\"version\":\"1.4\",\"releaseNotesURL\":\"http://example.org/\"}") << false;
        QTest::newRow("script notes") << QByteArray("{\"version\":\"1.4\",\"releaseNotesURL\":\"javascript:alert(1)\"}") << false;
        QTest::newRow("relative notes") << QByteArray("{\"version\":\"1.4\",\"releaseNotesURL\":\"/notes\"}") << false;
    }

    void parseFeed()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        const auto feed = UpdateFeed::parse(json);
        QCOMPARE(feed.has_value(), valid);
        // The expected feed is fixed to the "complete" row, so another valid row would need its
        // own expected values. The extra parentheses keep the commas in the braces from splitting
        // the macro's arguments.
        if (valid)
            QCOMPARE(*feed, (UpdateFeed{QStringLiteral("1.4.0"), QUrl(QStringLiteral("https://example.org/1.4"))}));
    }

    void signatures()
    {
        const TestSigningKey keys;
        const TestSigningKey otherKeys;
        const QByteArray feed("{\"version\":\"1.4.0\"}");
        const auto signature = keys.signatureBase64(feed);

        QVERIFY(UpdateSignature::verify(feed, signature, keys.publicKey));
        QVERIFY2(UpdateSignature::verify(feed, signature + "\n", keys.publicKey), "a signature file may end in a newline");
        // A single added byte in the feed must invalidate the signature.
        QVERIFY(!UpdateSignature::verify(feed + " ", signature, keys.publicKey));
        QVERIFY(!UpdateSignature::verify(feed, signature, otherKeys.publicKey));
        QVERIFY(!UpdateSignature::verify(feed, otherKeys.signatureBase64(feed), keys.publicKey));
        // Forty Base64 characters decode to just 30 bytes, so this is a cut-off signature.
        QVERIFY(!UpdateSignature::verify(feed, signature.left(40), keys.publicKey));
        // '!' is outside the Base64 alphabet. The length stays the same, so the refusal cannot
        // come from a missing character.
        QVERIFY(!UpdateSignature::verify(feed, "!" + signature.mid(1), keys.publicKey));
        // A key of the wrong size must give false, even with a matching feed and signature.
        QVERIFY(!UpdateSignature::verify(feed, signature, keys.publicKey.left(16)));
    }

    void publicKeys()
    {
        const TestSigningKey keys;
        QCOMPARE(UpdateSignature::publicKey(QString::fromLatin1(keys.publicKey.toBase64())), keys.publicKey);
        // This is well-formed Base64 for 31 bytes, so decoding works and the length check has to
        // refuse it.
        QCOMPARE(UpdateSignature::publicKey(QString::fromLatin1(keys.publicKey.left(31).toBase64())), std::nullopt);
        QCOMPARE(UpdateSignature::publicKey(QStringLiteral("not a key")), std::nullopt);
        QCOMPARE(UpdateSignature::publicKey(QString()), std::nullopt);
    }
};

// Nothing here draws, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(UpdateFeedTests)
#include "UpdateFeedTests.moc"
