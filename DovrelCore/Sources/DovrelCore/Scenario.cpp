/*
 * Supplies fixed example data and turns one fixture scenario into a finished menu. A golden entry
 * is unpacked into the long form of menuState, which settles the active connection, reads the
 * trips between its two stops and hands trips or notice to MenuState::make. The current time is
 * passed in instead of being read from the clock, so a run can be repeated. The example stops,
 * positions and lists are function-local statics, built on first use and handed out by reference.
 */
#include "DovrelCore/Scenario.h"

#include "DovrelCore/DovrelStore.h"
#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/Strings.h"
#include "DovrelCore/TimeZone.h"
#include "DovrelCore/TripPreferences.h"
#include "DovrelCore/Transport/FixtureProvider.h"
#include "DovrelCore/Transport/TransportError.h"

#include <QLocale>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace DovrelCore::Scenario {

namespace {

// Shown as 14:40 in the menu, since Zurich is two hours ahead of UTC in August.
const QString noon = u"2026-08-09T12:40:00Z"_s;

// The defaults describe the plain run, so an entry in the list spells out only what differs from
// it.
Golden entry(QString name, QString fixture, QString now = noon, QString language = u"en"_s,
             std::optional<Coordinate> position = std::nullopt, std::optional<int> pinnedIndex = std::nullopt,
             int transferPenaltyPercent = 8)
{
    return Golden{std::move(name), std::move(fixture), std::move(now), std::move(language),
                  position, pinnedIndex, transferPenaltyPercent};
}

// Names have to be unique, because goldenNamed stops at the first match. Several entries share a
// fixture and vary one input: fewer-changes runs with penalties of 0, 8 and 100 percent. The
// midnight entry starts at 23:50 Zurich time, ten minutes before the date changes.
QList<Golden> makeGolden()
{
    return {
        entry(u"direct"_s, u"direct"_s),
        entry(u"multi-leg"_s, u"multi-leg"_s),
        entry(u"delayed"_s, u"delayed"_s),
        entry(u"platform-change"_s, u"platform-change"_s),
        entry(u"cancelled"_s, u"cancelled"_s),
        entry(u"early"_s, u"early"_s),
        entry(u"no-realtime"_s, u"no-realtime"_s),
        entry(u"no-trips"_s, u"no-trips"_s),
        entry(u"tram"_s, u"tram"_s, u"2026-08-09T20:00:00Z"_s),
        entry(u"disrupted"_s, u"disrupted"_s),
        entry(u"midnight"_s, u"midnight"_s, u"2026-08-09T21:50:00Z"_s),
        entry(u"multi-leg.de"_s, u"multi-leg"_s, noon, u"de"_s),
        entry(u"multi-leg.fr"_s, u"multi-leg"_s, noon, u"fr"_s),
        entry(u"disrupted.de"_s, u"disrupted"_s, noon, u"de"_s),
        entry(u"no-trips.fr"_s, u"no-trips"_s, noon, u"fr"_s),
        entry(u"location-at-bern"_s, u"direct"_s, noon, u"en"_s, atBern()),
        entry(u"location-pinned"_s, u"direct"_s, noon, u"en"_s, atBern(), 0),
        entry(u"arrives-earlier"_s, u"arrives-earlier"_s),
        entry(u"arrives-earlier.strict"_s, u"arrives-earlier"_s, noon, u"en"_s, std::nullopt, std::nullopt, 0),
        entry(u"fewer-changes.strict"_s, u"fewer-changes"_s, noon, u"en"_s, std::nullopt, std::nullopt, 0),
        entry(u"fewer-changes"_s, u"fewer-changes"_s),
        entry(u"fewer-changes.generous"_s, u"fewer-changes"_s, noon, u"en"_s, std::nullopt, std::nullopt, 100),
        entry(u"fewer-changes.de"_s, u"fewer-changes"_s, noon, u"de"_s),
    };
}

// An index outside the list, negative ones included, falls back to the first connection; only an
// empty list gives none.
std::optional<Connection> activeByIndex(const QList<Connection> &connections, int activeIndex)
{
    if (connections.isEmpty())
        return std::nullopt;
    if (activeIndex >= 0 && activeIndex < connections.size())
        return connections.at(activeIndex);
    return connections.first();
}

// What a fresh store over these connections calls active, after an optional pick by hand at `now`.
std::optional<Connection> activeByStore(const QList<Connection> &connections, const QDateTime &now,
                                        const std::optional<Coordinate> &position, std::optional<int> pinnedIndex)
{
    // The storage is created for this call alone, so no pick from an earlier run can influence the
    // result.
    DovrelStore store(std::make_shared<MemoryStorage>(), Strings::resolvedLanguage(QLocale::system().uiLanguages()));
    store.replaceAll(connections);
    // An index outside the list makes no pick and leaves the choice to the store. The connections
    // go in first, so that the picked id belongs to one the store holds.
    if (pinnedIndex && *pinnedIndex >= 0 && *pinnedIndex < connections.size())
        store.activateManually(connections.at(*pinnedIndex).id, now);
    return store.activeConnection(now, position);
}

// The notice a failed fixture read leaves in the menu: none when nothing was found.
std::optional<QString> noticeFor(const std::exception_ptr &failure)
{
    // Rethrowing lets the catch clauses sort the failure by type. Their order matters:
    // std::exception would also catch any error derived from it, so the specific types come first.
    try {
        std::rethrow_exception(failure);
    } catch (const TransportError &error) {
        if (error.is<TransportError::NoResults>())
            return std::nullopt;
        return error.description();
    } catch (const FixtureProvider::FixtureError &error) {
        return error.description();
    } catch (const FixtureProvider::FileError &error) {
        return error.description();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

} // namespace

QDateTime Golden::nowInstant() const
{
    // The trailing Z is read as UTC. Text that is not an ISO date gives an invalid QDateTime, not
    // an exception.
    return QDateTime::fromString(now, Qt::ISODate).toUTC();
}

const Station &defaultOrigin()
{
    static const Station station(u"ch:1:sloid:3009"_s, u"Zürich Wollishofen"_s, u"Zürich Wollishofen (Zürich)"_s,
                                 47.3476, 8.5334);
    return station;
}

const Station &defaultDestination()
{
    static const Station station(u"ch:1:sloid:6302"_s, u"St. Gallen"_s, u"St. Gallen (St. Gallen)"_s, 47.42324,
                                 9.36992);
    return station;
}

const StationPair &secondConnection()
{
    static const StationPair pair{
        Station(u"ch:1:sloid:7000"_s, u"Bern"_s, u"Bern"_s, 46.94883, 7.43913),
        Station(u"ch:1:sloid:3000"_s, u"Zürich HB"_s, u"Zürich HB"_s, 47.37818, 8.54021),
    };
    return pair;
}

// Equal to the coordinates of defaultOrigin, so the position is exactly at that stop.
const Coordinate &atWollishofen()
{
    static const Coordinate position{47.3476, 8.5334};
    return position;
}

// Equal to the origin of the second default connection. The location-pinned entry pairs it with
// index 0, so that position and pin point to different connections.
const Coordinate &atBern()
{
    static const Coordinate position{46.94883, 7.43913};
    return position;
}

// The order matters: golden runs use index 0, which has to stay Wollishofen → St. Gallen.
const QList<Connection> &defaultConnections()
{
    static const QList<Connection> connections{
        Connection{QUuid(u"00000000-0000-0000-0000-000000000001"_s), defaultOrigin(), defaultDestination()},
        Connection{QUuid(u"00000000-0000-0000-0000-000000000002"_s), secondConnection().origin,
                   secondConnection().destination},
    };
    return connections;
}

const QList<Golden> &golden()
{
    static const QList<Golden> list = makeGolden();
    return list;
}

std::optional<Golden> goldenNamed(const QString &name)
{
    for (const Golden &entry : golden()) {
        if (entry.name == name)
            return entry;
    }
    return std::nullopt;
}

// The parameters are taken by value because a suspended coroutine can outlive the arguments of its
// caller.
QCoro::Task<MenuState> menuState(QString fixtures, QString scenario, QDateTime now,
                                 std::optional<QList<Connection>> connections, int activeIndex, QString language,
                                 bool showTrackInMenuBar, std::optional<Coordinate> position,
                                 std::optional<int> pinnedIndex, int transferPenaltyPercent)
{
    // Only an absent list is replaced by the defaults; an empty one stays empty.
    const QList<Connection> list = connections.value_or(defaultConnections());
    // With a position or a pin the store decides, and activeIndex is ignored.
    const std::optional<Connection> active = position || pinnedIndex
        ? activeByStore(list, now, position, pinnedIndex)
        : activeByIndex(list, activeIndex);

    // Built before the co_await: g++ 12 mishandles temporaries of a conditional inside one.
    const QString from = active ? active->origin.id : QString();
    const QString to = active ? active->destination.id : QString();
    QList<Trip> trips;
    std::optional<QString> notice;
    std::exception_ptr failure;
    try {
        // Without an active connection the provider is still asked, with two empty ids.
        FixtureProvider provider(fixtures, scenario);
        trips = co_await provider.trips(from, to, now, TransportProvider::defaultTripLimit);
    } catch (...) {
        // The assignment to trips did not take place, so the list is still empty; the exception is
        // kept and turned into text below.
        failure = std::current_exception();
    }
    if (failure)
        notice = noticeFor(failure);

    co_return MenuState::make(list, active, trips, now, TimeZone::zurich(), language, notice, false,
                              showTrackInMenuBar, TripPreferences::fromPercent(transferPenaltyPercent));
}

QCoro::Task<MenuState> menuState(QString fixtures, Golden golden)
{
    // std::nullopt selects the default connections and 0 the first of them; that index has no
    // effect when the entry has a position or a pin.
    co_return co_await menuState(std::move(fixtures), golden.fixture, golden.nowInstant(), std::nullopt, 0,
                                 golden.language, false, golden.position, golden.pinnedIndex,
                                 golden.transferPenaltyPercent);
}

} // namespace DovrelCore::Scenario
