/*
 * Checks updates end to end: a local HTTP server offers a feed and its signature, the checker
 * fetches both, and the tests compare the notices it presents. Fixture joins the parts by writing
 * an info file with the server's address and a test key, building the checker from it and
 * collecting what would be shown. The server looks a path up only when it answers, so files must
 * be in its table before a check starts. The tests of the configuration and of the dialog need
 * neither server nor fixture.
 */
#include "Dovrel/Updates/Updater.h"

#include "DovrelCore/Dovrel.h"
#include "Dovrel/Tests/TestSigningKey.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TestFiles.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

using namespace Dovrel;

namespace {

// A signature file as a signing tool writes it: the base64 signature and a line break.
QByteArray signatureFile(const TestSigningKey &key, const QByteArray &feed)
{
    // Only the feed is signed, not the line break, so the "good" rows also show that a trailing
    // break after the base64 is tolerated.
    return key.signatureBase64(feed) + "\n";
}

// The ampersand matters: check() compares the whole address, so a query cut or altered while
// parsing would show.
const QByteArray newerFeed = "{\"version\":\"99.0\",\"releaseNotesURL\":\"https://example.org/notes?a=1&b=2\"}";

// Nothing is escaped here, so the version must hold no quotes or backslashes.
QByteArray feedAnnouncing(const QString &version)
{
    return "{\"version\":\"" + version.toUtf8() + "\",\"releaseNotesURL\":\"https://example.org/notes\"}";
}


// A small HTTP/1.1 server on the loopback interface, answering GET requests from a table of paths.
class FeedServer : public QObject {
public:
    // Keyed by the path as it stands in the request line, leading slash included; a path not in
    // the table is answered with 404.
    QHash<QByteArray, QByteArray> files;
    // Filled even while answers are held, so a test can wait for a request to arrive before it
    // acts.
    QList<QByteArray> requested;
    // Each request as it came: its request line and header lines.
    QList<QList<QByteArray>> heads;
    // While set, requests are recorded but parked in `held` until release().
    bool holdAnswers = false;

    // Without a port given, the system picks a free one, so tests running side by side don't
    // collide.
    FeedServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, &FeedServer::accept);
    }

    // Only useful while the server listens, as a closed server reports port 0. Fixture therefore
    // takes the address in its constructor, before a test can call stop().
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    void stop() { server.close(); }

    // The flag is cleared first, so that requests arriving later, such as the one for the
    // signature after a held feed, are answered at once.
    void release()
    {
        holdAnswers = false;
        // A client may have gone away while its request was held. The socket is then deleted and
        // its QPointer null, and the entry is skipped.
        for (const auto &[socket, path] : std::as_const(held))
            if (socket)
                answer(socket, path);
        held.clear();
    }

private:
    void accept()
    {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left.
        while (auto *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { receive(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void receive(QTcpSocket *socket)
    {
        // A request may arrive in pieces. The bytes are gathered per socket until the blank line
        // that ends the headers has come.
        auto &buffer = buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /feed.json HTTP/1.1" split at spaces gives "/feed.json" as its second piece;
        // value(1) yields an empty path if there is none.
        const auto path = buffer.split(' ').value(1);
        // Splitting at the line feed leaves a carriage return at the end of each line but the
        // last, which is why the request lines are later compared with "\r".
        heads.append(buffer.left(buffer.indexOf("\r\n\r\n")).split('\n'));
        // This ends the life of what `buffer` refers to, so path and header lines have to be
        // copied out before it.
        buffers.remove(socket);
        requested.append(path);
        if (holdAnswers)
            held.append({socket, path});
        else
            answer(socket, path);
    }

    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        // The length is taken from the body actually sent: "not found" gives Content-Length 9.
        // Each connection carries one answer and is then closed.
        const bool found = files.contains(path);
        const auto body = found ? files.value(path) : QByteArray("not found");
        socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + ("Content-Length: " + QByteArray::number(body.size()) + "\r\n")
                      + "Connection: close\r\n\r\n" + body);
        // Closes only after the written bytes have gone out, so the answer isn't cut off.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    // Requests whose headers are not yet complete.
    QHash<QTcpSocket *, QByteArray> buffers;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> held;
};

// The file goes with the temporary folder, so the folder must outlive every reading of it.
QString writeInfo(const QTemporaryDir &folder, const QByteArray &contents)
{
    const auto path = folder.filePath(QStringLiteral("Info.conf"));
    TestSupport::writeFile(path, contents);
    return path;
}

// The order of the members counts: the checker is declared last and so destroyed first, while the
// server and the list its presenter fills still exist.
struct Fixture {
    TestSigningKey keys;
    FeedServer server;
    QTemporaryDir folder;
    QList<UpdateNotice> shown;
    std::unique_ptr<UpdateChecker> checker;

    // An argument left out gives a working value. One that is present but empty is written as it
    // is, which is how the "no address" row gets an empty setting.
    explicit Fixture(std::optional<QString> feedURL = std::nullopt, std::optional<QString> key = std::nullopt)
    {
        const auto info = "UpdateFeedURL=" + feedURL.value_or(server.url(QStringLiteral("/feed.json"))).toUtf8()
            + "\nUpdatePublicKey=" + key.value_or(keys.publicKeyText()).toUtf8() + "\n";
        const DovrelCore::InfoDictionary dictionary({writeInfo(folder, info)});
        checker = std::make_unique<UpdateChecker>(dictionary, UpdateSchedule{std::chrono::milliseconds(0), std::chrono::hours(1)});
        // Notices land in a list instead of a dialog, so no test has to close a window.
        checker->setPresenter([this](const UpdateNotice &notice) { shown.append(notice); });
    }

    // The checker asks for the signature at the feed's address with ".sig" added. The two are
    // passed separately so that they need not match.
    void serve(const QByteArray &feed, const QByteArray &signature)
    {
        server.files.insert("/feed.json", feed);
        server.files.insert("/feed.json.sig", signature);
    }

    // A scheduled check is started by switching automatic checks on. The result is false if no
    // check finishes within ten seconds.
    bool check(bool userInitiated)
    {
        QSignalSpy finished(checker.get(), &UpdateChecker::checkFinished);
        if (userInitiated)
            checker->checkForUpdates();
        else
            checker->setAutomaticallyChecksForUpdates(true);
        // A check may finish before the call that starts it returns. wait() sees only later
        // signals, so the spy is made beforehand and looked at first.
        return !finished.isEmpty() || finished.wait(10'000);
    }
};

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in "_data".
class UpdaterTests : public QObject {
    Q_OBJECT

private slots:
    // Runs before the other tests, ahead of the first signing key. sodium_init() returns 1 if the
    // library was already set up, which is fine too; only a negative result is a failure.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void isConfigured_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<bool>("configured");
        // A key counts as configured if it is a text, not empty, and doesn't begin with "$(". So
        // "$(" alone is refused, while "$ABC" and a "$(" further on are accepted.
        QTest::newRow("no key") << QByteArray("UpdateFeedURL=https://example.org/feed.json\n") << false;
        QTest::newRow("empty") << QByteArray("UpdatePublicKey=\n") << false;
        QTest::newRow("not text") << QByteArray("UpdatePublicKey=a, b\n") << false;
        QTest::newRow("unexpanded setting") << QByteArray("UpdatePublicKey=$(UPDATE_PUBLIC_KEY)\n") << false;
        QTest::newRow("bare opening") << QByteArray("UpdatePublicKey=$(\n") << false;
        // Whether the text is a usable key is not asked here; that comes out when a check runs, as
        // the "key not base64" row further down shows.
        QTest::newRow("any other text") << QByteArray("UpdatePublicKey=not checked further $(\n") << true;
        QTest::newRow("dollar alone") << QByteArray("UpdatePublicKey=$ABC\n") << true;
    }

    void isConfigured()
    {
        QFETCH(QByteArray, info);
        QFETCH(bool, configured);
        QTemporaryDir folder;
        QCOMPARE(Updater::isConfigured(DovrelCore::InfoDictionary({writeInfo(folder, info)})), configured);
    }

    // The same path is written twice with different keys, so an answer remembered from the first
    // call would fail the second.
    void isConfiguredReadsTheInfoFilesAfreshEachTime()
    {
        QTemporaryDir home;
        const TestSupport::ScopedEnvironment configHome("XDG_CONFIG_HOME", home.path().toUtf8());
        const auto path = home.filePath(QStringLiteral("dovrel/Info.conf"));
        TestSupport::writeFile(path, "UpdatePublicKey=$(UPDATE_PUBLIC_KEY)\n");
        QVERIFY(!Updater::isConfigured());

        TestSupport::writeFile(path, "UpdatePublicKey=AAAA\n");
        QVERIFY(Updater::isConfigured());
    }

    void check_data()
    {
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("outcome");

        // The padding alone is as long as the limit, so the whole feed exceeds it. Version and
        // signature are good, leaving the size as the only reason to fail.
        const QByteArray oversized = "{\"version\":\"99.0\",\"releaseNotesURL\":\"https://example.org/\",\"pad\":\""
            + QByteArray(UpdateChecker::maximumFeedSize, 'x') + "\"}";
        const struct {
            const char *name;
            QByteArray feed;
            // A word that tells check() which signature to serve; "absent" matches none of its
            // branches, so no file is added.
            const char *signature;
            bool serverUp;
            const char *outcome;
        } cases[] = {
            {"newer version", newerFeed, "good", true, "available"},
            {"same version", feedAnnouncing(DovrelCore::Dovrel::version), "good", true, "up to date"},
            {"older version", feedAnnouncing(QStringLiteral("0.0.9")), "good", true, "up to date"},
            {"tampered feed", newerFeed, "of other bytes", true, "failed"},
            {"signed with another key", newerFeed, "by another key", true, "failed"},
            {"signature not base64", newerFeed, "garbage", true, "failed"},
            {"signature missing", newerFeed, "absent", true, "failed"},
            {"malformed feed", QByteArray("{\"version\":"), "good", true, "failed"},
            {"feed without release notes", QByteArray("{\"version\":\"99.0\"}"), "good", true, "failed"},
            {"oversized feed", oversized, "good", true, "failed"},
            {"feed missing", QByteArray(), "absent", true, "failed"},
            {"server down", newerFeed, "good", false, "failed"},
        };
        // Twelve cases, each started by the user and by the schedule, make 24 rows.
        for (const bool userInitiated : {true, false}) {
            for (const auto &row : cases) {
                const auto outcome = QString::fromLatin1(row.outcome);
                // A scheduled check speaks up only for an available update. "scheduled, server
                // down" thus expects nothing shown, where "user, server down" expects a failure
                // notice.
                QTest::addRow("%s, %s", userInitiated ? "user" : "scheduled", row.name)
                    << userInitiated << row.feed << QString::fromLatin1(row.signature) << row.serverUp
                    << (userInitiated || outcome == u"available" ? outcome : QStringLiteral("nothing shown"));
            }
        }
    }

    void check()
    {
        QFETCH(bool, userInitiated);
        QFETCH(QByteArray, feed);
        QFETCH(QString, signature);
        QFETCH(bool, serverUp);
        QFETCH(QString, outcome);
        Fixture fixture;
        // A second key pair makes a signature that is correct in itself but doesn't belong to the
        // key in the info file.
        const TestSigningKey otherKeys;
        if (!feed.isEmpty())
            fixture.server.files.insert("/feed.json", feed);
        // "of other bytes" uses the right key on a feed for version 98.0 while 99.0 is served, so
        // only the comparison with the bytes can catch it.
        if (signature == u"good")
            fixture.server.files.insert("/feed.json.sig", signatureFile(fixture.keys, feed));
        else if (signature == u"of other bytes")
            fixture.server.files.insert("/feed.json.sig", signatureFile(fixture.keys, feedAnnouncing(QStringLiteral("98.0"))));
        else if (signature == u"by another key")
            fixture.server.files.insert("/feed.json.sig", signatureFile(otherKeys, feed));
        else if (signature == u"garbage")
            fixture.server.files.insert("/feed.json.sig", "not a signature");
        if (!serverUp)
            fixture.server.stop();

        QVERIFY(fixture.check(userInitiated));

        if (outcome == u"nothing shown") {
            QCOMPARE(fixture.shown.size(), 0);
            return;
        }
        QCOMPARE(fixture.shown.size(), 1);
        // Failures are compared by kind alone, so their wording can change without touching the
        // rows.
        const auto &notice = fixture.shown.constFirst();
        if (outcome == u"available")
            QCOMPARE(notice, (UpdateNotice{UpdateAvailable{QStringLiteral("99.0"), DovrelCore::Dovrel::version,
                                                           QUrl(QStringLiteral("https://example.org/notes?a=1&b=2"))}}));
        else if (outcome == u"up to date")
            QCOMPARE(notice, (UpdateNotice{UpToDate{DovrelCore::Dovrel::version}}));
        else
            QVERIFY(std::holds_alternative<UpdateCheckFailed>(notice));
    }

    // What the settings and the first-run notice promise: a check fetches the feed and sends
    // nothing else, neither the version nor anything of the machine or the user.
    void aCheckSendsNothingButTheFeedRequests()
    {
        Fixture fixture;
        fixture.serve(newerFeed, signatureFile(fixture.keys, newerFeed));

        QVERIFY(fixture.check(true));

        QCOMPARE(fixture.server.heads.size(), 2);
        // An allow list: any header not named here fails the test, including one newly added by
        // the network library.
        const QSet<QByteArray> harmless {"host", "connection", "accept-encoding", "cache-control", "pragma",
            "accept-language", "user-agent"};
        const QList<QByteArray> revealing {DovrelCore::Dovrel::version.toUtf8(), QSysInfo::kernelVersion().toUtf8(),
            QSysInfo::prettyProductName().toUtf8(), QSysInfo::machineHostName().toUtf8(),
            QLocale::system().bcp47Name().toUtf8()};
        for (const QList<QByteArray> &head : std::as_const(fixture.server.heads)) {
            QVERIFY2(head.constFirst() == "GET /feed.json HTTP/1.1\r" || head.constFirst() == "GET /feed.json.sig HTTP/1.1\r",
                head.constFirst().constData());
            for (const QByteArray &line : head.mid(1)) {
                // "Accept-Language: *\r" gives the name "accept-language" and the value "*". Names
                // are lowered because HTTP ignores their case, and trimming drops the carriage
                // return.
                const QByteArray name = line.left(line.indexOf(':')).toLower();
                const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
                QVERIFY2(harmless.contains(name), line.constData());
                if (name == "accept-language")
                    QCOMPARE(value, QByteArray("*"));
                if (name == "user-agent")
                    QCOMPARE(value, QByteArray("Mozilla/5.0"));
                // The host line is left out because it has to carry the server's address and port,
                // whose digits could match by chance.
                for (const QByteArray &secret : revealing)
                    QVERIFY2(name == "host" || !value.contains(secret), line.constData());
            }
        }
    }

    void unusableConfigurationFailsWithoutRequest_data()
    {
        QTest::addColumn<QString>("feedURL");
        QTest::addColumn<QString>("key");
        QTest::newRow("no address") << QString() << QString();
        // Plain http is accepted for the loopback server of the other tests, so it is the foreign
        // host that makes this address unusable.
        QTest::newRow("plain http to another host") << QStringLiteral("http://192.0.2.1/feed.json") << QString();
        QTest::newRow("not an address") << QStringLiteral("feed.json") << QString();
        QTest::newRow("other scheme") << QStringLiteral("file:///tmp/feed.json") << QString();
        QTest::newRow("key not base64") << QString() << QStringLiteral("not a key");
        // Valid base64, but it decodes to only three bytes.
        QTest::newRow("key too short") << QString() << QStringLiteral("AAAA");
    }

    void unusableConfigurationFailsWithoutRequest()
    {
        QFETCH(QString, feedURL);
        QFETCH(QString, key);
        // With both columns empty this is true, and the empty address is written. With only a key
        // given it is false, and the server's own address is used, so the key alone is at fault.
        const bool urlGiven = !feedURL.isEmpty() || key.isEmpty();
        Fixture fixture(urlGiven ? std::optional(feedURL) : std::nullopt, key.isEmpty() ? std::nullopt : std::optional(key));
        // A good feed is on offer, so a check that went ahead regardless would leave requests
        // behind and announce an update.
        fixture.serve(newerFeed, signatureFile(fixture.keys, newerFeed));

        QVERIFY(fixture.check(true));

        QCOMPARE(fixture.server.requested.size(), 0);
        QCOMPARE(fixture.shown.size(), 1);
        QVERIFY(std::holds_alternative<UpdateCheckFailed>(fixture.shown.constFirst()));
    }

    void automaticChecksSwitchedOffBeforeTheirTimeDoNotRun()
    {
        Fixture fixture;
        fixture.serve(newerFeed, signatureFile(fixture.keys, newerFeed));
        fixture.checker->setAutomaticallyChecksForUpdates(true);
        // No event loop runs between the two calls, so even a check due at once can't have started
        // yet.
        fixture.checker->setAutomaticallyChecksForUpdates(false);
        QVERIFY(!fixture.checker->automaticallyChecksForUpdates());
        QTest::qWait(50);
        QCOMPARE(fixture.server.requested.size(), 0);
    }

    void aUserCheckDuringAScheduledOneIsAnsweredByIt()
    {
        Fixture fixture;
        // For the running version a scheduled check alone would show nothing. The notice expected
        // at the end therefore proves that the user's request was taken up.
        const auto feed = feedAnnouncing(DovrelCore::Dovrel::version);
        fixture.serve(feed, signatureFile(fixture.keys, feed));
        fixture.server.holdAnswers = true;
        QSignalSpy finished(fixture.checker.get(), &UpdateChecker::checkFinished);
        fixture.checker->setAutomaticallyChecksForUpdates(true);
        // Makes sure the scheduled check is under way, with its feed request held, before the
        // user's check joins it.
        QTRY_COMPARE(fixture.server.requested.size(), 1);

        fixture.checker->checkForUpdates();
        fixture.server.release();

        QVERIFY(finished.wait(10'000));
        // One request for each file: the user's check started no second round.
        QCOMPARE(fixture.server.requested, (QList<QByteArray>{"/feed.json", "/feed.json.sig"}));
        QCOMPARE(fixture.shown, (QList<UpdateNotice>{UpToDate{DovrelCore::Dovrel::version}}));
    }

    void aCheckerGoneDuringACheckShowsNothing()
    {
        Fixture fixture;
        fixture.serve(newerFeed, signatureFile(fixture.keys, newerFeed));
        fixture.server.holdAnswers = true;
        fixture.checker->checkForUpdates();
        QTRY_COMPARE(fixture.server.requested.size(), 1);

        // The checker is destroyed with its request still open; the wait after the release gives a
        // late answer the time to do harm.
        fixture.checker.reset();
        fixture.server.release();
        QTest::qWait(50);

        QCOMPARE(fixture.shown.size(), 0);
    }

    void theDialogLinksToTheReleaseNotesWithoutBlocking()
    {
        UpdateChecker::showInDialog(UpdateAvailable{QStringLiteral("99.0"), QStringLiteral("0.3.2"),
                                                    QUrl(QStringLiteral("https://example.org/notes?a=1&b=2"))});
        // showInDialog() is called for its effect alone, so the box has to be found among the
        // top-level windows by its object name.
        QMessageBox *box = nullptr;
        for (auto *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"updateNotice")
                box = qobject_cast<QMessageBox *>(widget);
        }
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        // The text is HTML, so the ampersand of the address has to appear as "&amp;" within the
        // link.
        QVERIFY2(box->text().contains(u"href=\"https://example.org/notes?a=1&amp;b=2\""), qPrintable(box->text()));
        QVERIFY(box->text().contains(u"99.0"));

        QPointer<QMessageBox> watched = box;
        box->close();
        // Deferred deletions are not carried out by themselves while no event loop runs, so they
        // are delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }
};

// Widgets need a QApplication, which this macro sets up before it runs the slots.
QTEST_MAIN(UpdaterTests)
#include "UpdaterTests.moc"
