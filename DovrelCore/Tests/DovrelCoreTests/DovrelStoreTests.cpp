/*
 * Drives DovrelStore over an in-memory storage that counts writes and can refuse them, and over
 * real settings files for the damaged-data rows. init() gives each run an empty storage and a
 * store with the system language "de". restarted() puts a second store over the same storage, so
 * comparing the two separates what was persisted from what is only held in memory. Many tests
 * compare write counts or stored bytes as well as values, because when the store writes is part of
 * its contract.
 */
#include "DovrelCore/DovrelStore.h"
#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/StorageError.h"
#include "DovrelCore/UserDefaultsStorage.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DovrelCore;
using Json = nlohmann::ordered_json;
using StoreError = DovrelStore::StoreError;

namespace {

// Memory storage that counts the writes to each key, and refuses them while `failing` is set.
class CountingStorage final : public KeyValueStorage {
public:
    std::optional<QByteArray> data(const QString &key) const override { return memory.data(key); }
    void set(const std::optional<QByteArray> &value, const QString &key) override
    {
        // The check comes before both the count and the write, so a refused write leaves the
        // counter and the stored value as they were.
        if (failing)
            throw StorageError(QStringLiteral("/x/Dovrel.conf"));
        ++writes[key];
        memory.set(value, key);
    }

    // Counts only writes that went through, clearing a key included. A key that was never written
    // is absent, and value(key) then gives 0.
    QHash<QString, int> writes;
    bool failing = false;

private:
    MemoryStorage memory;
};

// These serve both as stop positions and as the traveller's position. zurich and bern equal the
// origins of fromZurich() and fromBern() exactly, so the distance there is zero, while geneva lies
// more than 100 km from both.
const Coordinate zurich { 47.3782, 8.5402 };
const Coordinate bern { 46.9490, 7.4391 };
const Coordinate geneva { 46.2102, 6.1424 };

// Splits the optional position into the two optionals that Station takes. Without `at` both are
// empty, so no station here has just one of them.
Station stop(const QString &id, const QString &name, std::optional<Coordinate> at = std::nullopt)
{
    return Station(id, name, std::nullopt, at ? std::optional(at->latitude) : std::nullopt,
        at ? std::optional(at->longitude) : std::nullopt);
}

// Different numbers from 1 to 12 give different stop pairs: 1 runs from sloid:1 to sloid:1001. The
// stops have no position. The id is new on each call, so calling twice with one number gives the
// same stops under two ids.
Connection connection(int number)
{
    return Connection { QUuid::createUuid(), stop(QStringLiteral("ch:1:sloid:%1").arg(number), QStringLiteral("Stop %1").arg(number)),
        stop(QStringLiteral("ch:1:sloid:%1").arg(number + 1000), QStringLiteral("Stop %1").arg(number + 1000)) };
}

// The id is new on each call, so a test has to keep the returned value to compare against it
// later.
Connection fromZurich()
{
    return Connection { QUuid::createUuid(), stop(QStringLiteral("ch:1:sloid:3000"), QStringLiteral("Zürich HB"), zurich),
        stop(QStringLiteral("ch:1:sloid:7000"), QStringLiteral("Bern"), bern) };
}

// Has the stops of fromZurich() in the opposite direction, so the store accepts both side by side.
Connection fromBern()
{
    return Connection { QUuid::createUuid(), stop(QStringLiteral("ch:1:sloid:7000"), QStringLiteral("Bern"), bern),
        stop(QStringLiteral("ch:1:sloid:3000"), QStringLiteral("Zürich HB"), zurich) };
}

// The text must name its zone, as the trailing Z does. Qt reads an ISO time without one as local
// time, and toUTC() would then shift it by the machine's offset.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// Keeps the list order, so comparing ids also checks the order of the connections.
QList<QUuid> ids(const QList<Connection> &connections)
{
    QList<QUuid> result;
    for (const Connection &connection : connections)
        result.append(connection.id);
    return result;
}

// Runs the operation and returns the StoreError it threw, or nothing if it went through. Other
// exceptions, such as StorageError, are not caught and fail the test that called it.
template<typename Operation>
std::optional<StoreError> refusal(Operation operation)
{
    try {
        operation();
    } catch (const StoreError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

// Qt Test runs the private slots as tests. The members under plain `private` are not slots, so
// restarted() is not taken for one. A slot ending in _data fills the rows for the slot of the same
// name.
class DovrelStoreTests : public QObject {
    Q_OBJECT

private:
    // Shared with the stores built over it, so a test can inspect the raw bytes and write counts,
    // or switch on failures, while a store is in use.
    std::shared_ptr<CountingStorage> storage;
    std::unique_ptr<DovrelStore> store;

    // A fresh store over the same storage, as after a restart.
    DovrelStore restarted() const
    {
        // The language differs from the "de" in init(). German defaults read through this store
        // must therefore have come from storage, since its own first-run settings would be
        // English.
        return DovrelStore(storage, QStringLiteral("en"));
    }

private slots:
    // Qt Test calls this before each test and again before each data row, so no row sees what an
    // earlier one stored.
    void init()
    {
        storage = std::make_shared<CountingStorage>();
        store = std::make_unique<DovrelStore>(storage, QStringLiteral("de"));
    }

    void freshStoreReadsDefaultsAndWritesOnlySettings_data()
    {
        // Only an exact language code counts: "it" has no settings of its own and "de-CH" is not
        // shortened to "de", so both end in English.
        QTest::addColumn<QString>("systemLanguage");
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("de");
        QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("fr");
        QTest::newRow("it") << QStringLiteral("it") << QStringLiteral("en");
        QTest::newRow("de-CH") << QStringLiteral("de-CH") << QStringLiteral("en");
    }

    void freshStoreReadsDefaultsAndWritesOnlySettings()
    {
        QFETCH(QString, systemLanguage);
        QFETCH(QString, language);
        DovrelStore fresh(storage, systemLanguage);

        // Reading connections and activation from empty storage must not write. This has to be
        // checked before settings(), whose first read does.
        QCOMPARE(fresh.connections(), QList<Connection>());
        QCOMPARE(fresh.activation(), std::nullopt);
        QVERIFY(storage->writes.isEmpty());

        const Settings settings = fresh.settings();
        QCOMPARE(settings, Settings::firstRun(language));
        QCOMPARE(storage->writes, (QHash<QString, int> { { DovrelStore::settingsKey, 1 } }));
        // Compares raw bytes: the stored form is the plain dump() without indentation.
        QCOMPARE(storage->data(DovrelStore::settingsKey), QByteArray::fromStdString(settings.toJson().dump()));
        // The second read finds the stored defaults, so the count stays at 1.
        fresh.settings();
        QCOMPARE(storage->writes.value(DovrelStore::settingsKey), 1);
    }

    void everythingSurvivesARestart()
    {
        const Connection first = fromZurich();
        const Connection second = fromBern();
        store->add(first);
        store->add(second);
        Settings settings = Settings::firstRun(QStringLiteral("fr"));
        settings.transferPenaltyPercent = 25;
        settings.locationOptIn = true;
        store->update(settings);
        // The settings above leave the override at its first-run 10 minutes, so a pick at 12:40 is
        // stored with the end 12:50.
        store->activateManually(second.id, utc("2026-08-09T12:40:00Z"));

        DovrelStore again = restarted();
        QCOMPARE(again.connections(), (QList<Connection> { first, second }));
        QCOMPARE(again.settings(), settings);
        QCOMPARE(again.activation(), (Settings::Activation { second.id, utc("2026-08-09T12:50:00Z") }));

        // Ids are stored in upper case without braces, while QUuid writes lower case. Comparing
        // QUuid values would not show the difference, so the raw text is read.
        const Json stored = Json::parse(storage->data(DovrelStore::connectionsKey).value().toStdString());
        QCOMPARE(QString::fromStdString(stored[0]["id"].get<std::string>()), first.id.toString(QUuid::WithoutBraces).toUpper());
    }

    void addRefusesAFullListBeforeADuplicate()
    {
        QList<Connection> saved;
        // Each number gives a new stop pair, so nothing before the limit can be refused as a
        // duplicate.
        for (int number = 1; number <= DovrelStore::maximumConnections; ++number)
            saved = store->add(connection(number));
        QCOMPARE(saved.size(), 10);
        const int writes = storage->writes.value(DovrelStore::connectionsKey);

        const auto eleventh = refusal([&] { store->add(connection(11)); });
        QCOMPARE(eleventh, StoreError::limitReached(10));
        QCOMPARE(eleventh->description(), QStringLiteral("Dovrel holds up to 10 connections. Remove one before adding another."));
        QCOMPARE(QString::fromUtf8(eleventh->what()), eleventh->description());
        // This connection is over the limit and also already saved. Getting limitReached shows
        // that the limit is checked first.
        QCOMPARE(refusal([&] { store->add(saved.first()); }), StoreError::limitReached(10));

        // The refused adds must leave the list in memory, the write count and the stored list
        // untouched.
        QCOMPARE(store->connections(), saved);
        QCOMPARE(storage->writes.value(DovrelStore::connectionsKey), writes);
        QCOMPARE(restarted().connections(), saved);
    }

    void addRefusesTheSameStopsUnderAnotherId()
    {
        const Connection saved = fromZurich();
        store->add(saved);
        // Only the two stop ids match the saved connection; its own id, both names and the
        // positions differ. The stop ids alone decide what is a duplicate.
        Connection again { QUuid::createUuid(), stop(saved.origin.id, QStringLiteral("Zürich")),
            stop(saved.destination.id, QStringLiteral("Bern BE"), geneva) };
        const auto error = refusal([&] { store->add(again); });
        QCOMPARE(error, StoreError::duplicate());
        QCOMPARE(error->description(), QStringLiteral("That connection is already saved."));
        QVERIFY(!(StoreError::duplicate() == StoreError::limitReached(10)));
        // The limit is part of the comparison, so the checks against limitReached(10) also test
        // the number.
        QVERIFY(!(StoreError::limitReached(9) == StoreError::limitReached(10)));

        // Direction counts: swapping origin and destination makes a different connection, which is
        // appended after the first.
        const Connection reverse { QUuid::createUuid(), saved.destination, saved.origin };
        QCOMPARE(ids(store->add(reverse)), (QList<QUuid> { saved.id, reverse.id }));
    }

    void removeDropsTheActivationOnlyOfItsConnection()
    {
        const Connection first = connection(1);
        const Connection second = connection(2);
        const Connection third = connection(3);
        for (const Connection &each : { first, second, third })
            store->add(each);
        // Refers to the middle connection, so the removals below can first spare it and then hit
        // it.
        const Settings::Activation pick { second.id, std::nullopt };
        store->setActivation(pick);

        QCOMPARE(ids(store->remove(first.id)), (QList<QUuid> { second.id, third.id }));
        QCOMPARE(store->activation(), pick);
        // An unknown id is no error: the list comes back unchanged.
        QCOMPARE(ids(store->remove(QUuid::createUuid())), (QList<QUuid> { second.id, third.id }));
        QCOMPARE(ids(store->remove(second.id)), (QList<QUuid> { third.id }));
        QCOMPARE(store->activation(), std::nullopt);
        // The key is cleared altogether, rather than left holding an empty or null value.
        QCOMPARE(storage->data(DovrelStore::activationKey), std::nullopt);
        QCOMPARE(restarted().connections(), (QList<Connection> { third }));
    }

    void replaceAllKeepsTheFirstTenWithoutChecks()
    {
        QList<Connection> twelve;
        for (int number = 1; number <= 12; ++number)
            twelve.append(connection(number));
        // Picks the twelfth connection, which the cut to ten drops. replaceAll() still leaves the
        // activation alone, unlike remove().
        const Settings::Activation pick { twelve[11].id, std::nullopt };
        store->setActivation(pick);

        store->replaceAll(twelve);
        QCOMPARE(store->connections(), twelve.first(10));
        QCOMPARE(restarted().connections(), twelve.first(10));
        QCOMPARE(store->activation(), pick);

        // add() would refuse the second entry as a duplicate. Here both are kept, and loading
        // after a restart does not merge them either.
        store->replaceAll({ twelve[0], twelve[0] });
        QCOMPARE(restarted().connections(), (QList<Connection> { twelve[0], twelve[0] }));
    }

    void activateManuallyPinsForTheOverrideMinutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("pinnedSeconds");
        QTest::newRow("ten minutes") << 10 << qint64(600);
        // Negative minutes are raised to zero: -5 gives an end at `now`, not 300 seconds before
        // it.
        QTest::newRow("negative gives none") << -5 << qint64(0);
        QTest::newRow("zero") << 0 << qint64(0);
    }

    void activateManuallyPinsForTheOverrideMinutes()
    {
        QFETCH(int, minutes);
        QFETCH(qint64, pinnedSeconds);
        Settings settings;
        settings.manualOverrideMinutes = minutes;
        store->update(settings);
        const QDateTime now = utc("2026-08-09T12:40:00Z");
        // No saved connection has this id; activateManually() stores the pick without looking it
        // up.
        const QUuid id = QUuid::createUuid();

        store->activateManually(id, now);
        const auto activation = store->activation();
        QCOMPARE(activation, (Settings::Activation { id, now.addSecs(pinnedSeconds) }));
        // With zero seconds the end equals `now`, and that no longer counts as pinned.
        QCOMPARE(activation->isPinned(now), pinnedSeconds > 0);
    }

    void activateManuallyOnAFreshStoreWritesTheDefaults()
    {
        const QDateTime now = utc("2026-08-09T12:40:00Z");
        const QUuid id = QUuid::createUuid();
        // settings() has not been called yet. Working out the end needs the override minutes, so
        // this call also stores the first-run settings, and the default of 10 minutes gives 600
        // seconds.
        store->activateManually(id, now);
        QCOMPARE(store->activation(), (Settings::Activation { id, now.addSecs(600) }));
        QCOMPARE(restarted().settings(), Settings::firstRun(QStringLiteral("de")));
    }

    void activeConnectionFollowsPickNearnessAndOrder()
    {
        const Connection first = fromZurich();
        const Connection second = fromBern();
        store->add(first);
        store->add(second);
        const QDateTime now = utc("2026-08-09T12:40:00Z");
        // Pins the second connection from 12:40 to 12:50. The offsets below count from 12:40, so
        // 599 is the last pinned second and 600 the first one after the pin.
        store->activateManually(second.id, now);
        const auto manualPick = storage->data(DovrelStore::activationKey);
        const int activationWrites = storage->writes.value(DovrelStore::activationKey);

        // The traveller stands at the first connection's origin, but the pin still outranks
        // nearness, and nothing is written.
        QCOMPARE(store->activeConnection(now.addSecs(599), zurich), second);
        QCOMPARE(storage->writes.value(DovrelStore::activationKey), activationWrites);

        // The pin has ended, but without a position there is nothing to replace it. The pick stays
        // in force and its stored bytes, old end included, do not change.
        QCOMPARE(store->activeConnection(now.addSecs(600), std::nullopt), second);
        QCOMPARE(storage->data(DovrelStore::activationKey), manualPick);

        // With a position the ended pick gives way to nearness. The new choice is stored without
        // an end, so it never pins.
        QCOMPARE(store->activeConnection(now.addSecs(600), zurich), first);
        QCOMPARE(store->activation(), (Settings::Activation { first.id, std::nullopt }));
        const int afterNearness = storage->writes.value(DovrelStore::activationKey);
        // Nearness gives the connection already stored, so repeated calls cause no further writes.
        QCOMPARE(store->activeConnection(now.addSecs(700), zurich), first);
        QCOMPARE(storage->writes.value(DovrelStore::activationKey), afterNearness);

        // Without a position the last choice by nearness holds; a later position in Bern then
        // moves it to the second connection.
        QCOMPARE(store->activeConnection(now.addSecs(800), std::nullopt), first);
        QCOMPARE(store->activeConnection(now.addSecs(900), bern), second);
        QCOMPARE(store->activation(), (Settings::Activation { second.id, std::nullopt }));
    }

    void endedManualPickOfTheNearestStaysStored()
    {
        const Connection first = fromZurich();
        store->add(first);
        const QDateTime now = utc("2026-08-09T12:40:00Z");
        store->activateManually(first.id, now);
        const auto manualPick = storage->data(DovrelStore::activationKey);
        // The pin ended 50 minutes ago, yet nearness gives the same connection. Only a change of
        // connection is stored, so the old end stays in place.
        QCOMPARE(store->activeConnection(now.addSecs(3600), zurich), first);
        QCOMPARE(storage->data(DovrelStore::activationKey), manualPick);
    }

    void activeConnectionFallsBackToTheFirst()
    {
        // With no saved connections there is nothing to fall back to, even when a position is
        // known.
        QCOMPARE(store->activeConnection(utc("2026-08-09T12:40:00Z"), zurich), std::nullopt);

        const Connection first = fromZurich();
        const Connection second = fromBern();
        store->add(first);
        store->add(second);
        // Bern is the nearer of the two origins, yet the first connection is returned: nearness
        // has a maximum distance, and beyond it list order decides. Such a fallback is not stored
        // as an activation.
        QCOMPARE(store->activeConnection(utc("2026-08-09T12:40:00Z"), geneva), first);
        QCOMPARE(storage->writes.value(DovrelStore::activationKey), 0);

        // This pick lasts until 13:00 but names no saved connection, so it is passed over: list
        // order decides without a position, nearness with one.
        store->setActivation(Settings::Activation { QUuid::createUuid(), utc("2026-08-09T13:00:00Z") });
        QCOMPARE(store->activeConnection(utc("2026-08-09T12:40:00Z"), std::nullopt), first);
        QCOMPARE(store->activeConnection(utc("2026-08-09T12:40:00Z"), bern), second);
    }

    void unreadableValuesReadAsTheirDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("garbage");

        // Each value must be unreadable under all three keys. The "wrong shape" one is an array,
        // so it is no settings object either, and its single element is no connection.
        const QList<std::pair<const char *, QByteArray>> kinds {
            { "not json", QByteArrayLiteral("not json at all") },
            { "truncated", QByteArrayLiteral("[{\"id\":\"6F1C3A52-1B9E-4C47-9D4F-2A8B3C7E5D10\",\"origin\":{\"id\":\"a\",\"na") },
            { "wrong shape", QByteArrayLiteral(R"([{"connectionID":7,"origin":[],"language":"de"}])") },
            { "invalid utf-8", QByteArrayLiteral("[\"\xff\xfe\"]") },
            { "empty", QByteArray() },
            { "deep nesting", QByteArray(100000, '[') },
        };
        // Three keys with six kinds give 18 rows; the mistyped object below adds two more.
        for (const QString &key : { DovrelStore::connectionsKey, DovrelStore::settingsKey, DovrelStore::activationKey }) {
            for (const auto &[name, garbage] : kinds)
                QTest::addRow("%s, %s", qPrintable(key), name) << key << garbage;
        }
        // Settings read an object leniently, so only the other two keys can hold an unreadable one.
        const QByteArray mistypedObject(R"({"connectionID":7,"manualUntil":"soon","id":[]})");
        for (const QString &key : { DovrelStore::connectionsKey, DovrelStore::activationKey })
            QTest::addRow("%s, mistyped object", qPrintable(key)) << key << mistypedObject;
    }

    // Each key in turn holds garbage in a real settings file; the store restarts over it, and
    // keeps the garbage aside before it first writes over it.
    void unreadableValuesReadAsTheirDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, garbage);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Dovrel.conf"));
        const Connection saved = fromZurich();
        Settings settings;
        settings.language = QStringLiteral("fr");
        settings.showTrackInMenuBar = true;
        const Settings::Activation pick { saved.id, utc("2026-08-09T12:50:00Z") };
        {
            // The inner block destroys this store before the file is changed behind its back, as a
            // restart would.
            DovrelStore before(std::make_shared<UserDefaultsStorage>(path), QStringLiteral("de"));
            before.add(saved);
            before.update(settings);
            before.setActivation(pick);
        }
        // Goes straight to the storage, since the store itself would only write well-formed
        // values.
        UserDefaultsStorage(path).set(garbage, key);

        DovrelStore after(std::make_shared<UserDefaultsStorage>(path), QStringLiteral("de"));
        const bool connectionsBroken = key == DovrelStore::connectionsKey;
        const bool settingsBroken = key == DovrelStore::settingsKey;
        const bool activationBroken = key == DovrelStore::activationKey;
        // One broken key must not affect the other two, which still have to return what was saved.
        QCOMPARE(after.connections(), connectionsBroken ? QList<Connection>() : QList<Connection>({ saved }));
        QCOMPARE(after.settings(), settingsBroken ? Settings::firstRun(QStringLiteral("de")) : settings);
        QCOMPARE(after.activation(), activationBroken ? std::nullopt : std::optional(pick));

        const UserDefaultsStorage reread(path);
        // Reading broken settings writes the defaults at once. The other two keys keep their
        // garbage in place until the store first writes to them.
        if (settingsBroken)
            QCOMPARE(reread.data(key), QByteArray::fromStdString(Settings::firstRun(QStringLiteral("de")).toJson().dump()));
        else
            QCOMPARE(reread.data(key), garbage);

        const Connection added = fromBern();
        const Connection another = connection(1);
        // Two adds write the list twice. The copy checked at the end must still be the garbage,
        // not the valid list left by the first add.
        after.add(added);
        after.add(another);
        after.setActivation(pick);
        // A broken list starts again from empty, so `saved` is gone from it, while an intact one
        // is extended.
        const QList<Connection> expected = connectionsBroken ? QList<Connection> { added, another }
                                                             : QList<Connection> { saved, added, another };
        QCOMPARE(DovrelStore(std::make_shared<UserDefaultsStorage>(path), QStringLiteral("de")).connections(), expected);

        const UserDefaultsStorage afterwards(path);
        for (const QString &stored : { DovrelStore::connectionsKey, DovrelStore::settingsKey, DovrelStore::activationKey }) {
            // Only the broken key has a copy under the suffix; intact values are overwritten
            // without one.
            const auto keptAside = afterwards.data(stored + DovrelStore::unreadableSuffix);
            QCOMPARE(keptAside, stored == key ? std::optional(garbage) : std::nullopt);
        }
    }

    void failedWritesChangeNothing()
    {
        const Connection first = fromZurich();
        const Connection second = fromBern();
        store->add(first);
        store->add(second);
        // Must come before `failing` is set, so that the first-run settings are already stored.
        const Settings settings = store->settings();
        storage->failing = true;

        QVERIFY_THROWS_EXCEPTION(StorageError, store->add(connection(1)));
        QVERIFY_THROWS_EXCEPTION(StorageError, store->remove(first.id));
        QVERIFY_THROWS_EXCEPTION(StorageError, store->update(Settings::firstRun(QStringLiteral("fr"))));
        QVERIFY_THROWS_EXCEPTION(StorageError, store->activateManually(second.id, utc("2026-08-09T12:40:00Z")));
        // The store's own values must match the stored ones after a failed write: a change may
        // take effect in memory only once it is written.
        QCOMPARE(store->connections(), (QList<Connection> { first, second }));
        QCOMPARE(store->settings(), settings);
        QCOMPARE(restarted().connections(), (QList<Connection> { first, second }));

        // A pick by nearness that cannot be stored is made again next time.
        QCOMPARE(store->activeConnection(utc("2026-08-09T12:40:00Z"), bern), std::optional(second));
        // Neither the refused manual pick nor the pick by nearness is remembered, although
        // activeConnection() returned its result without throwing.
        QCOMPARE(store->activation(), std::nullopt);
    }

    void defaultsStayInForceWhenTheyCannotBeWritten()
    {
        storage->failing = true;
        // Unlike update(), settings() does not pass the StorageError on, so a caller gets usable
        // defaults even when the storage refuses them.
        QCOMPARE(store->settings(), Settings::firstRun(QStringLiteral("de")));
    }

    void aListWithOneBadConnectionReadsAsEmpty()
    {
        const Connection good = fromZurich();
        // Repeating the connection is not what breaks the list, as loading accepts duplicates. The
        // missing displayName in the second entry does, and the good first entry is not rescued.
        Json list = Json::array({ good.toJson(), good.toJson() });
        list[1]["origin"].erase("displayName");
        storage->set(QByteArray::fromStdString(list.dump()), DovrelStore::connectionsKey);
        QCOMPARE(restarted().connections(), QList<Connection>());
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(DovrelStoreTests)
#include "DovrelStoreTests.moc"
