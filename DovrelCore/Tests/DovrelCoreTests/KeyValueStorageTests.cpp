#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/UserDefaultsStorage.h"

#include "TestSupport/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DovrelCore;

namespace {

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
        QCOMPARE(storage->data(key), bytes);

        if (kind == u"file")
            QCOMPARE(UserDefaultsStorage(path).data(key), bytes);

        storage->set(std::nullopt, key);
        QCOMPARE(storage->data(key), std::nullopt);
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
        QVERIFY2(text.contains("dovrel.settings"), text.constData());
        QVERIFY2(text.contains("language"), text.constData());
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.settings")), QByteArrayLiteral(R"({"language":"de"})"));

        writer.set(std::nullopt, QStringLiteral("dovrel.settings"));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("dovrel.settings"));
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.settings")), std::nullopt);
        QCOMPARE(UserDefaultsStorage(path).data(QStringLiteral("dovrel.connections")), QByteArrayLiteral("[]"));
    }

    void fileValuesThatAreNotBytesReadAsNone()
    {
        const QString path = filePath(QStringLiteral("hand-edited"));
        TestSupport::writeFile(path,
                               "[General]\n"
                               "dovrel.settings={\"language\":\"de\"}\n"
                               "dovrel.activation=a, b\n"
                               "dovrel.connections=@ByteArray([])\n"
                               "\x01\xff garbage line without equals\n");

        const UserDefaultsStorage storage(path);
        QCOMPARE(storage.data(QStringLiteral("dovrel.settings")), std::nullopt);
        QCOMPARE(storage.data(QStringLiteral("dovrel.activation")), std::nullopt);
        QCOMPARE(storage.data(QStringLiteral("dovrel.connections")), QByteArrayLiteral("[]"));
    }
};

QTEST_GUILESS_MAIN(KeyValueStorageTests)
#include "KeyValueStorageTests.moc"
