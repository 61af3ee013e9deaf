/*
 * Builds the whole menu state from the connections, the trips and the current instant.
 * MenuState::make() lets TripChoice pick one trip, then derives the title from its first ride, the
 * card from all its rides, and the notes from its disruptions and the reason it was picked.
 * Without connections, or without a trip that has a ride, it returns early with an empty title and
 * no card. One TimeFormat is passed to the helpers, so title, rows and notes agree on the zone.
 */
#include "DovrelCore/MenuState.h"

#include "DovrelCore/SBBDeepLink.h"
#include "DovrelCore/Strings.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace DovrelCore {

namespace {

constexpr int rowLabelLength = 34;

// Every time of one build is written with the same pattern in the same zone.
class TimeFormat {
public:
    explicit TimeFormat(const QTimeZone &timeZone)
        : zone(timeZone)
    {
    }

    QString operator()(const QDateTime &instant) const
    {
        // The C locale keeps the digits the same whatever the user's locale is.
        return QLocale::c().toString(instant.toTimeZone(zone), u"HH:mm"_s);
    }

private:
    QTimeZone zone;
};

QList<ConnectionRow> connectionRows(const QList<Connection> &connections, const std::optional<Connection> &active,
                                    const QDateTime &now, const QString &language)
{
    QList<ConnectionRow> rows;
    rows.reserve(connections.size());
    for (const auto &connection : connections) {
        rows.append(ConnectionRow{connection.id, connection.shortName(rowLabelLength),
                                  active && active->id == connection.id,
                                  SBBDeepLink::url(connection, now, language)});
    }
    return rows;
}

MenuBarTitle titleFor(const TimedLeg &first, DisruptionLevel disruption, bool showTrack, const TimeFormat &format)
{
    const StopCall &departure = first.board;
    // Carries the timetabled time and the delay separately; the delay is not added in, so a
    // departure planned for 08:15 and 3 minutes late still has 08:15 as its time.
    return MenuBarTitle{first.service.lineName, format(departure.timetabledTime), departure.delayMinutes(),
                        disruption, showTrack ? departure.quay() : std::nullopt};
}

// Describes one end of a ride. Name, track and delay come from the call, but the cancelled mark
// comes from the service, so both rows of a cancelled ride carry it.
CardRow cardRow(const TimedLeg &leg, const StopCall &call, const TimeFormat &format)
{
    return CardRow{leg.service.lineName, call.name, call.quay(), call.quayChanged(),
                   format(call.timetabledTime), call.delayMinutes(), leg.service.cancelled};
}

QList<CardRow> cardRows(const QList<TimedLeg> &legs, const TimeFormat &format)
{
    QList<CardRow> rows;
    // Two rows for each ride, boarding then alighting: 3 rides give 6 rows.
    rows.reserve(legs.size() * 2);
    for (const auto &leg : legs) {
        rows.append(cardRow(leg, leg.board, format));
        rows.append(cardRow(leg, leg.alight, format));
    }
    return rows;
}

CardNote disruptionNote(const DisruptionReason &reason, const QString &language)
{
    return CardNote{reason.text(language),
                    reason.isSevere() ? CardNote::Emphasis::severe : CardNote::Emphasis::warning};
}

// Explains why the picked trip was preferred to the soonest one, which is named by its first
// departure time. There is no note when the selection has no reason or the soonest trip has no
// ride to take a time from.
std::optional<CardNote> choiceNote(const TripChoice::Selection &selection, const TimeFormat &format,
                                   const QString &language)
{
    const auto soonestLeg = selection.soonest.firstTimedLeg();
    if (!selection.reason || !soonestLeg)
        return std::nullopt;
    const QString time = format(soonestLeg->board.timetabledTime);
    // Null for a reason of another kind, which is then told as an earlier arrival.
    const auto *fewer = std::get_if<TripChoice::Reason::FewerChanges>(&selection.reason->value());
    const QString text = fewer ? Strings::changesFewerThan(fewer->saved, time, language)
                               : Strings::arrivesEarlierThan(time, language);
    return CardNote{text, CardNote::Emphasis::info};
}

QList<CardNote> cardNotes(const TripChoice::Selection &selection, const TimeFormat &format, const QString &language)
{
    QList<CardNote> notes;
    // Disruptions go first, so the reason for the choice is the last note.
    for (const auto &reason : selection.trip.disruptionReasons())
        notes.append(disruptionNote(reason, language));
    if (auto note = choiceNote(selection, format, language))
        notes.append(std::move(*note));
    return notes;
}

} // namespace

MenuState MenuState::make(const QList<Connection> &connections, const std::optional<Connection> &active,
                          const QList<Trip> &trips, const QDateTime &now, const QTimeZone &timeZone,
                          const QString &language, const std::optional<QString> &notice, bool isStale,
                          bool showTrackInMenuBar, const TripPreferences &preferences)
{
    if (connections.isEmpty())
        return MenuState{MenuBarTitle{}, std::nullopt, {}, notice, isStale};

    // Made before the trip is picked, because the connections are listed even when there is
    // nothing to depart.
    auto rows = connectionRows(connections, active, now, language);
    const auto selection = TripChoice::pick(trips, now, preferences);
    // Empty both when no trip was picked and when the picked trip has no rides, so past the check
    // below the selection and its first ride can be used freely.
    const auto legs = selection ? selection->trip.timedLegs() : QList<TimedLeg>();
    if (legs.isEmpty())
        return MenuState{MenuBarTitle{}, std::nullopt, std::move(rows),
                         notice ? notice : Strings::noDepartures(language), isStale};

    const TimeFormat format(timeZone);
    // Refers into the selection, which must therefore stay alive until the state is built.
    const Trip &trip = selection->trip;
    const QDateTime departureTime = legs.first().board.timetabledTime;
    ConnectionCard card{cardRows(legs, format), trip.transfers,
                        active ? SBBDeepLink::url(*active, departureTime, language) : std::nullopt,
                        cardNotes(*selection, format, language)};
    return MenuState{titleFor(legs.first(), trip.disruption(), showTrackInMenuBar, format), std::move(card),
                     std::move(rows), notice, isStale};
}

} // namespace DovrelCore
