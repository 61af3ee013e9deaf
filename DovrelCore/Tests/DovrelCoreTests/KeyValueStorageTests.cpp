/*
 * Holds the memory and the file storage to the same contract: bytes come back exactly, an absent
 * key gives nullopt, and setting nullopt removes a key. The tests after that concern the file
 * storage, mainly what is on disk once set returns, how entries edited by hand are read, and what
 * a failed write leaves behind. They often open a second UserDefaultsStorage on the same path,
 * which shows what was written and not just what the first object remembers.
 */
#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/StorageError.h"
#include "DovrelCore/UserDefaultsStorage.h"

#include "TestSupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DovrelCore;

namespace {

// The 256 values include zero, both line-end characters and bytes that are not valid UTF-8, so
// text conversion or a stop at the first zero byte would show.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

} // namespace

class KeyValueStorageTests : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run, so each test and each file row needs a file name of its
    // own; a shared name would let one see the entries of another.
    QTemporaryDir folder;

    QString filePath(const QString &name) const
    {
        return folder.filePath(name + QStringLiteral(".conf"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
    }

    void storagesKeepBytesExactly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");

        const QList<std::pair<const char *, QByteArray>> values {
            { "json", QByteArray(R"([{"name":"Zürich HB","note":"a\nb"}])") },
            { "empty", QByteArray("") },
            { "every byte", everyByte() },
            { "looks like a settings escape", QByteArray("@ByteArray(x)\\,;=\"\r\n") },
        };
        for (const char *kind : { "memory", "file" }) {
            for (const auto &[name, bytes] : values)
                QTest::newRow((QByteArray(kind) + ", " + name).constData()) << QString::fromLatin1(kind) << bytes;
        }
    }

    void storagesKeepBytesExactly()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);

        // The row's tag makes the name unique: "file, every byte" becomes "file,-every-byte.conf".
        const QString path = filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        std::unique_ptr<KeyValueStorage> storage;
        if (kind == u"memory")
            storage = std::make_unique<MemoryStorage>();
        else
            storage = std::make_unique<UserDefaultsStorage>(path);

        const QString key = QStringLiteral("dovrel.connections");
        QCOMPARE(storage->data(key), std::nullopt);
        storage->set(bytes, key);
        storage->set(QByteArrayLiteral("other"), QStringLiteral("dovrel.settings"));
        // For the "empty" row this asks for a present, empty value; nullopt would not be equal to
        // it.
        QCOMPARE(storage->data(key), bytes);

        // The first storage is still open here, so the bytes have to be in the file already, not
        // waiting for its destructor.
        if (kind == u"file")
            QCOMPARE(UserDefaultsStorage(path).data(key), bytes);

        storage->set(std::nullopt, key);
        QCOMPARE(storage->data(key), std::nullopt);
        // The neighbouring key shows that removal takes out one entry and does not clear the
        // storage.
        QCOMPARE(storage->data(QStringLiteral("dovrel.settings")), QByteArrayLiteral("other"));
    }

    void memoryStorageStartsWithItsValues()
    {
        MemoryStorage storage({ { QStringLiteral("dovrel.settings"), QByteArrayLiteral("{}") } });
        QCOMPARE(storage.data(QStringLiteral("dovrel.settings")), QByteArrayLiteral("{}"));
        QCOMPARE(storage.data(QStringLiteral("dovrel.activation")), std::nullopt);
    }

    void fileWriteIsOnDiskWhenSetReturns()
    {
        const QString path = filePath(QStringLiteral("on-disk"));
        UserDefaultsStorage writer(path);
        writer.set(QByteArrayLiteral(R"({"language":"de"})"), QStringLiteral("dovrel.settings"));
        writer.set(QByteArrayLiteral("[]"), QStringLiteral("dovrel.connections"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Looks for fragments only, because the format escapes the quotes in the value. The exact
        // bytes are compared through a second storage below.
        QVERIFY2(text.contains("dovrel.settings"), text.constData());
        QVERIFY2(text.contains("language"), text.constData());
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.settings")), QByteArrayLiteral(R"({"language":"de"})"));

        writer.set(std::nullopt, QStringLiteral("dovrel.settings"));
        // Closing and opening again reads from the start and follows the path, so the check also
        // holds if the write put a new file in place of the old one.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("dovrel.settings"));
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.settings")), std::nullopt);
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.connections")), QByteArrayLiteral("[]"));
    }

    // A hand-edited file: values that lost their byte form read as the text the file holds, and
    // a line the format cannot read does not stop the next write.
    void fileValuesThatAreNotBytesReadAsTheirText()
    {
        const QString path = filePath(QStringLiteral("hand-edited"));
        TestSupport::writeFile(path,
                               "[General]\n"
                               "dovrel.settings={\"language\":\"de\"}\n"
                               "dovrel.activation=a, b\n"
                               "dovrel.connections=@ByteArray([])\n"
                               "\x01\xff garbage line without equals\n");

        UserDefaultsStorage storage(path);
        // Bare quotes are syntax in this format and vanish when read, which is why
        // {"language":"de"} comes back without them.
        QCOMPARE(storage.data(QStringLiteral("dovrel.settings")), QByteArrayLiteral("{language:de}"));
        // The comma makes this entry a list of "a" and "b", and its parts are joined again with a
        // comma and a blank.
        QCOMPARE(storage.data(QStringLiteral("dovrel.activation")), QByteArrayLiteral("a, b"));
        QCOMPARE(storage.data(QStringLiteral("dovrel.connections")), QByteArrayLiteral("[]"));

        storage.set(QByteArrayLiteral("{}"), QStringLiteral("dovrel.settings"));
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.settings")), QByteArrayLiteral("{}"));
    }

    // A folder in the way of the file cannot be written through, whoever runs the test.
    void writeThatMissesTheDiskThrowsAndChangesNothing()
    {
        // A plain file takes the place of the parent folder, so nothing can be created below it.
        const QString blocker = folder.filePath(QStringLiteral("blocker"));
        TestSupport::writeFile(blocker, "a file where the settings folder should be");
        const QString path = blocker + QStringLiteral("/Dovrel.conf");
        UserDefaultsStorage storage(path);
        QCOMPARE(storage.filePath(), path);

        try {
            storage.set(QByteArrayLiteral("[]"), QStringLiteral("dovrel.connections"));
            // QFAIL records the failure and returns from the test, so it does not end up in the
            // catch block.
            QFAIL("the write did not fail");
        } catch (const StorageError &error) {
            QCOMPARE(error, StorageError(path));
            QVERIFY(error.description().contains(path));
        }
        // The value must not linger in memory after the failed write, or the storage would report
        // something that is not on disk.
        QCOMPARE(storage.data(QStringLiteral("dovrel.connections")), std::nullopt);

        // Once a real folder stands there, the same storage object must be able to write: one
        // failure does not disable it.
        QVERIFY(QFile::remove(blocker));
        QVERIFY(QDir().mkdir(blocker));
        storage.set(QByteArrayLiteral("[]"), QStringLiteral("dovrel.connections"));
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.connections")), QByteArrayLiteral("[]"));
    }
};

QTEST_GUILESS_MAIN(KeyValueStorageTests)
#include "KeyValueStorageTests.moc"
