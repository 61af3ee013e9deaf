/*
 * Checks how values are looked up across an ordered list of settings files: the first file that
 * holds a key decides, even when its entry is empty or not text. The tests write small files into
 * temporary folders and read them back through InfoDictionary. The last one points HOME and
 * XDG_CONFIG_HOME at test values, so that the default constructor finds a file written by the
 * test.
 */
#include "DovrelCore/InfoDictionary.h"

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace DovrelCore;
using namespace Qt::Literals::StringLiterals;

using TestSupport::ScopedEnvironment;

class InfoDictionaryTests : public QObject {
    Q_OBJECT

private slots:
    void userFileDecidesKeyByKey()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto user = folder.filePath(u"user/Info.conf"_s);
        const auto installed = folder.filePath(u"installed/Info.conf"_s);
        // The three entries cover the ways the user's file can win: with a text, with an unquoted
        // comma, which Qt's INI format reads as a list, and with nothing after the equals sign.
        TestSupport::writeFile(user, "[General]\nOJPAPIKey=mine\nAnalyticsAppID=a, b\nCFBundleName=\n");
        TestSupport::writeFile(installed, "[General]\nOJPAPIKey=shipped\nAnalyticsAppID=app-1\n"
                                          "CFBundleName=Dovrel\nOJPEndpoint=https://ojp.example.org\n");

        const InfoDictionary info({user, installed});
        QCOMPARE(info.value(u"OJPAPIKey"_s), u"mine"_s);
        QCOMPARE(info.value(u"OJPEndpoint"_s), u"https://ojp.example.org"_s);
        // An empty entry still counts as present and hides "Dovrel"; falling through to the
        // installed file would give that name, and treating it as absent would give nullopt.
        QCOMPARE(info.value(u"CFBundleName"_s), QString());
        // The user's entry decides even when it is not text: a shipped value must not stand in silently.
        QCOMPARE(info.value(u"AnalyticsAppID"_s), std::nullopt);
        // Neither file has this key, which gives the same nullopt as an entry that is not text.
        QCOMPARE(info.value(u"UpdatePublicKey"_s), std::nullopt);
    }

    void valuesAreTextOnlyWhenWrittenAsText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("text") << QByteArray("Key=abc") << std::optional(u"abc"_s);
        QTest::newRow("digits are text in this format") << QByteArray("Key=42") << std::optional(u"42"_s);
        // The quotes keep the comma inside one text; the "list" row below shows the same kind of
        // value without them.
        QTest::newRow("quoted comma") << QByteArray("Key=\"a,b\"") << std::optional(u"a,b"_s);
        QTest::newRow("UTF-8") << QByteArray("Key=Z\xc3\xbcrich") << std::optional(u"Zürich"_s);
        QTest::newRow("list") << QByteArray("Key=a, b") << std::optional<QString>();
        QTest::newRow("typed value") << QByteArray("Key=@Variant(\\0\\0\\0\\xe\\0%\\x8dr)") << std::optional<QString>();
        QTest::newRow("byte array") << QByteArray("Key=@ByteArray(abc)") << std::optional<QString>();
        // This line is written after "[General]", so it opens a second section there and Key no
        // longer belongs to the first.
        QTest::newRow("in another section") << QByteArray("[Other]\nKey=abc") << std::optional<QString>();
    }

    void valuesAreTextOnlyWhenWrittenAsText()
    {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<QString>, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto path = folder.filePath(u"Info.conf"_s);
        TestSupport::writeFile(path, "[General]\n" + line + "\n");
        QCOMPARE(InfoDictionary({path}).value(u"Key"_s), expected);
    }

    void missingFilesHoldNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Two paths that cannot be read as a file: one does not exist, the other is the folder
        // itself. Both must act as empty files, not as failures.
        const InfoDictionary info({folder.filePath(u"absent.conf"_s), folder.path()});
        QCOMPARE(info.value(u"OJPAPIKey"_s), std::nullopt);
    }

    void standardFilesFollowTheConfigHome_data()
    {
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<bool>("insideTheTemporaryFolder");
        QTest::addColumn<QString>("expectedFolder");

        QTest::newRow("set") << u"xdg"_s << true << u"xdg"_s;
        QTest::newRow("empty") << QString() << false << u"home/.config"_s;
        // The same "xdg" as in the first row, but passed on without the temporary folder in front.
        // A relative path must not be resolved against the working directory, so the default below
        // HOME applies.
        QTest::newRow("relative is ignored") << u"xdg"_s << false << u"home/.config"_s;
    }

    void standardFilesFollowTheConfigHome()
    {
        QFETCH(QString, configHome);
        QFETCH(bool, insideTheTemporaryFolder);
        QFETCH(QString, expectedFolder);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Both variables have to be in place before standardFilePaths() and the default
        // constructor run, since the expected paths depend on them.
        const ScopedEnvironment home("HOME", QFile::encodeName(folder.filePath(u"home"_s)));
        const ScopedEnvironment xdg("XDG_CONFIG_HOME",
                                    QFile::encodeName(insideTheTemporaryFolder ? folder.filePath(configHome) : configHome));

        const auto userFile = folder.filePath(expectedFolder + u"/dovrel/Info.conf"_s);
        // The order matters as much as the paths: the user's file comes before the one beside the
        // executable, which is what lets it decide key by key.
        QCOMPARE(InfoDictionary::standardFilePaths(),
                 (QList<QString>{userFile, QCoreApplication::applicationDirPath() + u"/Info.conf"_s}));

        TestSupport::writeFile(userFile, "[General]\nOJPAPIKey=from the user's file\n");
        QCOMPARE(InfoDictionary().value(u"OJPAPIKey"_s), u"from the user's file"_s);
    }
};

QTEST_GUILESS_MAIN(InfoDictionaryTests)
#include "InfoDictionaryTests.moc"
