/*
 * Runs SystemLoginItem against real files below a temporary folder: registering writes a desktop
 * entry into the autostart folder, status reads it back, unregistering removes it. init points
 * XDG_CONFIG_HOME and HOME into that folder before a test builds its item, so the user's own
 * autostart entries stay untouched, and cleanup deletes the folder again. Entries are either
 * written by the item itself and read through DesktopEntry, or written by the test to see which
 * status they give. Failures are provoked through folder permissions, a wrong kind of file or an
 * empty program path, and have to surface as LoginItemError.
 */
#include "AshvarneLoginItem/DesktopEntry.h"
#include "AshvarneLoginItem/LoginItem.h"
#include "AshvarneLoginItem/LoginItemError.h"
#include "AshvarneLoginItem/SystemLoginItem.h"

#include "TestSupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace AshvarneLoginItem;
using namespace Qt::Literals::StringLiterals;

namespace {

// Filled by recordMessage and emptied in init, so a test sees only its own messages. It is global
// because a Qt message handler is a plain function without an object.
QStringList loggedLines;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines.append(message);
}

} // namespace

// Every test runs on a configuration folder of its own with a program file that exists.
class SystemLoginItemTests : public QObject {
    Q_OBJECT

private:
    // Optional, so that each test gets a fresh folder and cleanup can delete it. The path helpers
    // dereference it and work only between init and cleanup; table functions run outside that span
    // and so write @ where a path belongs.
    std::optional<QTemporaryDir> root;
    QString program;

    QString configHome() const { return root->filePath(u"config"_s); }
    QString autostart() const { return configHome() + u"/autostart"_s; }
    QString entry() const { return autostart() + u"/dovrel.desktop"_s; }

    SystemLoginItem itemFor(const QString &programPath) const
    {
        return SystemLoginItem(programPath, u"dovrel"_s, {u"Dovrel"_s, u"dovrel"_s, u"When to leave"_s});
    }

    QString createProgram(const QString &name) const
    {
        const QString path = root->filePath(u"bin/"_s + name);
        TestSupport::writeFile(path, "#!/bin/sh\n");
        return path;
    }

    QString writtenExec() const
    {
        QFile file(entry());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return DesktopEntry::mainGroup(file.readAll()).value(u"Exec"_s);
    }

private slots:
    void init()
    {
        root.emplace();
        QVERIFY(root->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
        // HOME decides the folder when XDG_CONFIG_HOME is empty, relative or unset, so it has to
        // lie in the temporary folder too.
        qputenv("HOME", QFile::encodeName(root->filePath(u"home"_s)));
        program = createProgram(u"dovrel"_s);
        loggedLines.clear();
        qInstallMessageHandler(recordMessage);
    }

    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        // A folder left read-only would keep its contents from being deleted with root. Where
        // autostart does not exist, the call fails without effect.
        QFile::setPermissions(autostart(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        root.reset();
    }

    void registerThenUnregister()
    {
        SystemLoginItem item = itemFor(program);
        QCOMPARE(item.status(), LoginItemStatus::notRegistered);

        item.registerItem();
        QCOMPARE(item.status(), LoginItemStatus::enabled);
        QFile file(entry());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto keys = DesktopEntry::mainGroup(file.readAll());
        QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
        QCOMPARE(keys.value(u"Name"_s), u"Dovrel"_s);
        QCOMPARE(keys.value(u"Icon"_s), u"dovrel"_s);
        QCOMPARE(keys.value(u"Comment"_s), u"When to leave"_s);
        QCOMPARE(keys.value(u"X-GNOME-Autostart-enabled"_s), u"true"_s);

        item.unregisterItem();
        QVERIFY(!QFile::exists(entry()));
        QCOMPARE(item.status(), LoginItemStatus::notRegistered);
        // Unregistering without an entry is no error; an exception here would fail the test.
        item.unregisterItem();
    }

    void aVanishedProgramIsNotFound()
    {
        SystemLoginItem item = itemFor(program);
        item.registerItem();
        QVERIFY(QFile::remove(program));
        QCOMPARE(item.status(), LoginItemStatus::notFound);
    }

    void statusOfAnEntry_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<LoginItemStatus>("expected");

        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nType=Application\nExec=@\n")
                               << LoginItemStatus::enabled;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=@\nHidden=true\n")
                                << LoginItemStatus::requiresApproval;
        QTest::newRow("switched off") << QByteArray("[Desktop Entry]\nExec=@\nX-GNOME-Autostart-enabled=false\n")
                                      << LoginItemStatus::requiresApproval;
        QTest::newRow("switched on") << QByteArray("[Desktop Entry]\nExec=@\nHidden=false\nX-GNOME-Autostart-enabled=true\n")
                                     << LoginItemStatus::enabled;
        // With CRLF line ends and blanks around the equals sign, Hidden must still read as true,
        // without leftover characters.
        QTest::newRow("blanks, comments and CRLF")
            << QByteArray("# autostart\r\n\r\n[Desktop Entry]\r\nExec = @ --minimised\r\nHidden = true\r\n")
            << LoginItemStatus::requiresApproval;
        QTest::newRow("switch in another group") << QByteArray("[Desktop Entry]\nExec=@\n[Desktop Action x]\nHidden=true\n")
                                                 << LoginItemStatus::enabled;
        // The switch outranks the missing program: a missing program without the switch gives
        // notFound in the next row.
        QTest::newRow("switched off, program gone")
            << QByteArray("[Desktop Entry]\nExec=/nonexistent/dovrel\nHidden=true\n") << LoginItemStatus::requiresApproval;
        QTest::newRow("program gone") << QByteArray("[Desktop Entry]\nExec=\"/nonexistent/dovrel\" --x\n")
                                      << LoginItemStatus::notFound;
        QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nType=Application\n") << LoginItemStatus::notFound;
        // The program exists here, but without the closing quote no path can be read from Exec.
        QTest::newRow("unterminated quote") << QByteArray("[Desktop Entry]\nExec=\"@\n") << LoginItemStatus::notFound;
        // Without the main group the file counts as no entry at all, unlike a main group that
        // lacks Exec.
        QTest::newRow("no main group") << QByteArray("[Other]\nExec=@\n") << LoginItemStatus::notRegistered;
        QTest::newRow("empty file") << QByteArray() << LoginItemStatus::notRegistered;
    }

    void statusOfAnEntry()
    {
        QFETCH(QByteArray, contents);
        QFETCH(LoginItemStatus, expected);

        TestSupport::writeFile(entry(), contents.replace('@', QFile::encodeName(program)));
        QCOMPARE(itemFor(program).status(), expected);
    }

    // Exec is escaped twice: first the quoting puts a backslash before double quotes, backticks,
    // dollars and backslashes, then the entry's string form doubles each backslash. A percent sign
    // is doubled as well, because it starts a field code.
    void aProgramPathRoundTripsThroughExec_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("exec");

        QTest::newRow("blanks") << u"my  dovrel"_s << u"\"@/my  dovrel\""_s;
        // A quote becomes backslash and quote, then two backslashes and a quote.
        QTest::newRow("double quotes") << u"say \"hi\""_s << u"\"@/say \\\\\"hi\\\\\"\""_s;
        QTest::newRow("backtick and dollar") << u"`x` $HOME"_s << u"\"@/\\\\`x\\\\` \\\\$HOME\""_s;
        // One backslash becomes two by quoting and four by the string form.
        QTest::newRow("backslash") << u"a\\b"_s << u"\"@/a\\\\\\\\b\""_s;
        QTest::newRow("percent") << u"100% %U"_s << u"\"@/100%% %%U\""_s;
        // The name holds a real tab; the entry holds a backslash and the letter t. The single
        // quote stays as it is.
        QTest::newRow("single quote and tab") << u"it's\there"_s << u"\"@/it's\\there\""_s;
    }

    void aProgramPathRoundTripsThroughExec()
    {
        QFETCH(QString, name);
        QFETCH(QString, exec);

        const QString path = createProgram(name);
        SystemLoginItem item = itemFor(path);
        item.registerItem();

        QCOMPARE(writtenExec(), exec.replace(u"@"_s, root->filePath(u"bin"_s)));
        QCOMPARE(DesktopEntry::programOf(writtenExec()), path);
        // Enabled shows that status looked for the unescaped path; one with escapes left in would
        // name no file and give notFound.
        QCOMPARE(item.status(), LoginItemStatus::enabled);
        QVERIFY(QFile::remove(path));
        QCOMPARE(item.status(), LoginItemStatus::notFound);
    }

    // The written entry passes desktop-file-validate, whatever the program's path and the texts
    // hold, so that desktops read it as it was meant.
    void theWrittenEntryValidates_data()
    {
        aProgramPathRoundTripsThroughExec_data();
    }

    void theWrittenEntryValidates()
    {
        QFETCH(QString, name);
        const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (scripts/install-deps installs it)");

        // A raw line break would split the comment text over two lines, and readers drop a leading
        // blank, so both survive only when escaped.
        SystemLoginItem(createProgram(name), u"dovrel"_s, {u" Dovrel\tbeta"_s, u"dovrel"_s, u"When to\nleave"_s})
            .registerItem();

        QProcess validation;
        validation.start(validator, {entry()});
        QVERIFY(validation.waitForFinished(10000));
        // The validator's warnings count as failures too, even when it exits with 0, so both
        // output channels must be empty.
        const QByteArray output = validation.readAllStandardOutput() + validation.readAllStandardError();
        QVERIFY2(validation.exitStatus() == QProcess::NormalExit && validation.exitCode() == 0 && output.isEmpty(),
                 output.constData());
    }

    void theConfigurationFolder_data()
    {
        QTest::addColumn<QByteArray>("configured");
        QTest::addColumn<QString>("folder");

        QTest::newRow("absolute") << QByteArray("/somewhere/config") << u"/somewhere/config/autostart"_s;
        QTest::newRow("empty") << QByteArray("") << u"@/home/.config/autostart"_s;
        QTest::newRow("relative") << QByteArray("config") << u"@/home/.config/autostart"_s;
    }

    void theConfigurationFolder()
    {
        QFETCH(QByteArray, configured);
        QFETCH(QString, folder);

        qputenv("XDG_CONFIG_HOME", configured);
        const QString expected = folder.replace(u"@"_s, root->path());
        QCOMPARE(SystemLoginItem::autostartFolder(), expected);
        QCOMPARE(itemFor(program).entryPath(), expected + u"/dovrel.desktop"_s);

        // autostartFolder reads the environment at each call, so unsetting the variable takes
        // effect at once; init sets it again for the next test.
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(SystemLoginItem::autostartFolder(), root->path() + u"/home/.config/autostart"_s);
    }

    void aRefusedRegistrationIsReported_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("read-only autostart folder") << false;
        QTest::newRow("autostart is a file") << true;
    }

    void aRefusedRegistrationIsReported()
    {
        QFETCH(bool, folderIsAFile);
        if (folderIsAFile) {
            TestSupport::writeFile(autostart(), "not a folder");
        } else {
            QVERIFY(QDir().mkpath(autostart()));
            QVERIFY(QFile::setPermissions(autostart(), QFile::ReadOwner | QFile::ExeOwner));
            // A user such as root can write despite the missing permission; registering would then
            // succeed, so the row is skipped.
            if (QFile(autostart() + u"/probe"_s).open(QIODevice::WriteOnly))
                QSKIP("this user writes to read-only folders");
        }

        SystemLoginItem item = itemFor(program);
        try {
            item.registerItem();
            QFAIL("registering succeeded");
        } catch (const LoginItemError &error) {
            QVERIFY2(error.description().contains(autostart()), qPrintable(error.description()));
            QVERIFY2(error.description().endsWith(u'.'), qPrintable(error.description()));
        }
        // The item itself only throws; writing a line is left to LoginItem below.
        QCOMPARE(loggedLines, QStringList());

        const LoginItem loginItem(std::make_unique<SystemLoginItem>(itemFor(program)), u"Dovrel"_s);
        // apply lets no exception out: it logs one line and returns a status that still says
        // notRegistered.
        QCOMPARE(loginItem.apply(true), LoginItemStatus::notRegistered);
        QCOMPARE(loggedLines.size(), 1);
        QVERIFY2(loggedLines.first().startsWith(u"Dovrel: login item register failed \u2014 Could not "_s),
                 qPrintable(loggedLines.first()));
    }

    void aRefusedUnregistrationIsReported()
    {
        // A folder with something in it takes the entry's place, so that deleting it as a file
        // fails.
        QVERIFY(QDir().mkpath(entry() + u"/inside"_s));
        SystemLoginItem item = itemFor(program);
        try {
            item.unregisterItem();
            QFAIL("unregistering succeeded");
        } catch (const LoginItemError &error) {
            QVERIFY2(error.description().startsWith(u"Could not remove "_s + entry()), qPrintable(error.description()));
        }
    }

    void aProgramWithoutLocationIsNotRegistered()
    {
        SystemLoginItem item = itemFor(QString());
        QVERIFY_THROWS_EXCEPTION(LoginItemError, item.registerItem());
        // The refusal must leave no entry behind, since an entry without a program could start
        // nothing.
        QVERIFY(!QFile::exists(entry()));
    }
};

QTEST_GUILESS_MAIN(SystemLoginItemTests)
#include "SystemLoginItemTests.moc"
