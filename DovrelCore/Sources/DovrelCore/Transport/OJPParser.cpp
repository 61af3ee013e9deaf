/*
 * Turns response XML into Trip and Station values. Each entry point first runs checkForErrors(),
 * so that a reported error is thrown instead of passing for an empty list, then converts the Trip
 * or PlaceResult elements one by one. For trips, situations() first maps situation numbers to
 * texts across the whole document, because a trip refers to its situations by number. The small
 * readers return an empty optional for missing or unreadable text, and the record builders decide
 * whether that drops the record or is replaced by a default.
 */
#include "DovrelCore/Transport/OJPParser.h"

#include "DovrelCore/Transport/ISODuration.h"
#include "DovrelCore/Transport/InternetDateTime.h"
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/XMLTree.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace DovrelCore::OJPParser {

namespace {

using SituationTexts = QHash<QString, QString>;

// Trip-level states that the service writes beside the legs rather than inside each service.
struct TripState {
    bool cancelled = false;
    bool unplanned = false;
};

// The geometry of the legs, which no step reads: in a real trip response most of its elements.
const QSet<QString> &unreadElements()
{
    // Built on the first call and shared afterwards; C++ guarantees that concurrent first calls
    // initialise it once.
    static const QSet<QString> names{u"LegTrack"_s, u"LinkProjection"_s};
    return names;
}

XMLNodePtr parseDocument(const QByteArray &data)
{
    // XMLTree's own error type is translated here, so callers have to handle TransportError alone.
    try {
        return XMLTree::parse(data, unreadElements());
    } catch (const XMLTree::ParseError &error) {
        throw TransportError::malformedResponse(error.description());
    }
}

std::optional<QString> firstNonEmptyText(const XMLNode &node, const QString &name)
{
    const auto found = node.firstDescendant(name);
    return found ? found->value() : std::nullopt;
}

bool flag(const XMLNode &node, const QString &name)
{
    // Only "true", in any letter case, sets the flag; a missing element or "1" counts as false.
    return node.string({name}).value_or(QString()).toLower() == u"true"_s;
}

std::optional<QDateTime> date(const XMLNode &node, std::initializer_list<QString> path)
{
    const auto text = node.string(path);
    return text ? InternetDateTime::parse(*text) : std::nullopt;
}

// An optional sign and ASCII digits within 64 bits. toLongLong would also pass blanks around the
// number; the string rule has trimmed them already.
std::optional<qint64> integer(const XMLNode &node, const QString &name)
{
    const auto text = node.string({name});
    if (!text)
        return std::nullopt;
    // Overflow also leaves ok false, so 9223372036854775808, one above the largest qint64, gives
    // no value.
    bool ok = false;
    const qint64 value = QStringView(*text).toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> number(const XMLNode &node, std::initializer_list<QString> path)
{
    const auto text = node.string(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Returns only when the document has no ErrorCondition; once one is found, every path throws.
void checkForErrors(const XMLNode &root)
{
    const auto condition = root.firstDescendant(u"ErrorCondition"_s);
    if (!condition)
        return;
    auto problem = condition->string({u"TripProblemType"_s});
    if (!problem)
        problem = condition->string({u"LocationProblemType"_s});
    if (!problem)
        problem = condition->string({u"GeneralProblemType"_s});
    auto detail = firstNonEmptyText(*condition, u"Text"_s);
    if (!detail)
        detail = firstNonEmptyText(*condition, u"ErrorText"_s);

    QStringList present;
    if (problem)
        present.append(*problem);
    if (detail)
        present.append(*detail);
    // Lower-casing lets one word list match both codes and prose: "TRIP_NOTRIPFOUND" contains
    // "notripfound", and "No trip possible" contains "no trip".
    const QString searchText = present.join(u' ').toLower();
    for (const auto &word : {u"notripfound"_s, u"no trip"_s, u"no results"_s, u"notfound"_s}) {
        if (searchText.contains(word))
            throw TransportError::noResults();
    }
    // The problem type is preferred to the free text, which is used only when no type was given.
    throw TransportError::malformedResponse(problem.value_or(detail.value_or(u"unspecified error"_s)));
}

// The service writes situations in either of two shapes: a flat one with Summary, Description
// and Detail, and the published one with SummaryText, DescriptionText and DetailText nested
// deeper; the first non-empty text in this order is shown.
std::optional<QString> situationText(const XMLNode &situation)
{
    // The names decide before the position does: a Summary wins even over a Description that
    // stands earlier in the document.
    for (const auto &name : {u"Summary"_s, u"SummaryText"_s, u"Description"_s, u"DescriptionText"_s,
             u"Detail"_s, u"DetailText"_s}) {
        if (auto text = firstNonEmptyText(situation, name))
            return text;
    }
    return std::nullopt;
}

bool isSituation(const XMLNode &node)
{
    return node.name() == u"PtSituationElement"_s || node.name() == u"PtSituation"_s;
}

// Walks depth first in document order, so that a later situation with the same number wins.
void collectSituations(const XMLNode &node, SituationTexts &texts)
{
    for (const auto &child : node.children()) {
        if (isSituation(*child)) {
            const auto number = child->string({u"SituationNumber"_s});
            const auto text = situationText(*child);
            // An entry lacking its number or text is skipped, so it cannot replace an earlier
            // complete one.
            if (number && text)
                texts.insert(*number, *text);
        }
        // Descends into situations as well, so one nested in another is entered after its parent.
        collectSituations(*child, texts);
    }
}

SituationTexts situations(const XMLNode &root)
{
    SituationTexts texts;
    collectSituations(root, texts);
    return texts;
}

bool precedesInCodePoints(const QString &left, const QString &right)
{
    // QString's own comparison goes by UTF-16 units, where U+1F600 (first unit D83D) would sort
    // before U+FF01; by code point it comes after.
    return left.toUcs4() < right.toUcs4();
}

QList<QString> alerts(const XMLNode &trip, const SituationTexts &situationTexts)
{
    QSet<QString> seen;
    QList<QString> texts;
    for (const auto &reference : trip.descendants(u"SituationFullRef"_s)) {
        // The number may stand in a SituationNumber child or directly as the text of the
        // reference.
        const auto key = reference->string({u"SituationNumber"_s}).value_or(reference->value().value_or(QString()));
        const auto text = situationTexts.constFind(key);
        // The end check must come before seen.contains(), which dereferences the iterator.
        // Duplicates are judged by text, so situations 1 and 2 with the same wording give one
        // alert.
        if (key.isEmpty() || text == situationTexts.constEnd() || seen.contains(*text))
            continue;
        seen.insert(*text);
        texts.append(*text);
    }
    // Sorting makes the list independent of the order in which the trip names its situations.
    std::sort(texts.begin(), texts.end(), precedesInCodePoints);
    return texts;
}

// Reads one end of a timed leg; timeElementName picks ServiceDeparture for boarding or
// ServiceArrival for alighting. Without a readable timetabled time there is no call, while a
// missing reference or name becomes an empty string and a missing estimate stays empty.
std::optional<StopCall> stopCall(const XMLNodePtr &call, const QString &timeElementName)
{
    if (!call)
        return std::nullopt;
    const auto timeElement = call->child(timeElementName);
    if (!timeElement)
        return std::nullopt;
    const auto timetabledTime = date(*timeElement, {u"TimetabledTime"_s});
    if (!timetabledTime)
        return std::nullopt;
    return StopCall{
        .stopPointRef = call->string({u"StopPointRef"_s}).value_or(QString()),
        .name = call->localizedText({u"StopPointName"_s}).value_or(QString()),
        .plannedQuay = call->localizedText({u"PlannedQuay"_s}),
        .estimatedQuay = call->localizedText({u"EstimatedQuay"_s}),
        .timetabledTime = *timetabledTime,
        .estimatedTime = date(*timeElement, {u"EstimatedTime"_s}),
    };
}

std::optional<ServiceInfo> serviceInfo(const XMLNodePtr &service, TripState tripState)
{
    if (!service)
        return std::nullopt;
    auto published = service->localizedText({u"PublishedServiceName"_s});
    if (!published)
        published = service->string({u"PublicCode"_s});
    // A service with neither a published name nor a public code has nothing to show as its line,
    // which also drops the leg.
    if (!published)
        return std::nullopt;
    const QString mode = service->string({u"Mode"_s, u"PtMode"_s}).value_or(u"unknown"_s);
    auto destination = service->localizedText({u"DestinationText"_s});
    // An empty optional compares unequal to the text, so only a literal "n/a" is cleared.
    if (destination == u"n/a"_s)
        destination.reset();
    // A state set on the trip reaches each of its timed legs, even where the service element
    // carries no flag of its own.
    return ServiceInfo{
        .lineName = ServiceInfo::displayLineName(*published, mode),
        .mode = mode,
        .destination = destination,
        .category = service->localizedText({u"ProductCategory"_s, u"ShortName"_s}),
        .cancelled = tripState.cancelled || flag(*service, u"Cancelled"_s),
        .unplanned = tripState.unplanned || flag(*service, u"Unplanned"_s),
    };
}

std::optional<Leg> timedLeg(const XMLNode &timed, TripState tripState)
{
    auto board = stopCall(timed.child(u"LegBoard"_s), u"ServiceDeparture"_s);
    auto alight = stopCall(timed.child(u"LegAlight"_s), u"ServiceArrival"_s);
    auto service = serviceInfo(timed.child(u"Service"_s), tripState);
    if (!board || !alight || !service)
        return std::nullopt;
    return Leg(TimedLeg{.board = *board, .alight = *alight, .service = *service});
}

Leg transferLeg(const XMLNode &transfer)
{
    const auto duration = transfer.string({u"Duration"_s});
    // A transfer is never dropped: a missing type becomes "walk", and a missing or unreadable
    // duration becomes 0 seconds.
    return Leg(TransferLeg{
        .kind = transfer.string({u"TransferType"_s}).value_or(u"walk"_s),
        .duration = (duration ? ISODuration::seconds(*duration) : std::nullopt).value_or(0.0),
        .fromName = transfer.localizedText({u"LegStart"_s, u"Name"_s}),
        .toName = transfer.localizedText({u"LegEnd"_s, u"Name"_s}),
    });
}

std::optional<Leg> leg(const XMLNode &element, TripState tripState)
{
    // A TimedLeg that is present but incomplete ends the search here; TransferLeg is not tried
    // after it.
    if (const auto timed = element.child(u"TimedLeg"_s))
        return timedLeg(*timed, tripState);
    if (const auto transfer = element.child(u"TransferLeg"_s))
        return transferLeg(*transfer);
    return std::nullopt;
}

int transferCount(const XMLNode &trip)
{
    const auto count = integer(trip, u"Transfers"_s);
    // The range is checked before narrowing to int: 3000000000 fits qint64 but not a 32-bit int,
    // and gives 0 like a missing count.
    if (!count || *count < std::numeric_limits<int>::min() || *count > std::numeric_limits<int>::max())
        return 0;
    return int(*count);
}

std::optional<Trip> trip(const XMLNode &element, const SituationTexts &situationTexts)
{
    const auto id = element.string({u"Id"_s});
    const auto startTime = date(element, {u"StartTime"_s});
    const auto endTime = date(element, {u"EndTime"_s});
    if (!id || !startTime || !endTime)
        return std::nullopt;
    const TripState tripState{
        .cancelled = flag(element, u"Cancelled"_s),
        .unplanned = flag(element, u"Unplanned"_s),
    };
    QList<Leg> legs;
    for (const auto &legElement : element.childs(u"Leg"_s)) {
        // Unreadable legs are passed over and the rest kept: three legs with one unreadable leave
        // a trip of two.
        if (auto read = leg(*legElement, tripState))
            legs.append(*read);
    }
    if (legs.isEmpty())
        return std::nullopt;
    return Trip{
        .id = *id,
        .startTime = *startTime,
        .endTime = *endTime,
        .transfers = transferCount(element),
        .legs = legs,
        .alerts = alerts(element, situationTexts),
    };
}

std::optional<Station> station(const XMLNode &result)
{
    const auto place = result.child(u"Place"_s);
    if (!place)
        return std::nullopt;
    const auto stopPlace = place->child(u"StopPlace"_s);
    if (!stopPlace)
        return std::nullopt;
    const auto id = stopPlace->string({u"StopPlaceRef"_s});
    const auto stopPlaceName = stopPlace->localizedText({u"StopPlaceName"_s});
    const auto placeName = place->localizedText({u"Name"_s});
    // Either name is enough, since each stands in for the other below.
    if (!id || (!stopPlaceName && !placeName))
        return std::nullopt;
    // The first name prefers StopPlaceName and the second the place's Name. Position and
    // probability are optional; the probability is read from the result element, not from the
    // place inside it.
    return Station(*id, stopPlaceName.value_or(placeName.value_or(QString())),
        placeName ? placeName : stopPlaceName,
        number(*place, {u"GeoPosition"_s, u"Latitude"_s}),
        number(*place, {u"GeoPosition"_s, u"Longitude"_s}),
        number(result, {u"Probability"_s}));
}

} // namespace

QList<Trip> trips(const QByteArray &data)
{
    // The temporary returned by parseDocument() lives until the end of this full expression, so
    // the tree outlasts the overload reading it.
    return trips(*parseDocument(data));
}

QList<Trip> trips(const XMLNode &document)
{
    checkForErrors(document);
    // Collected before any trip is converted, so a reference resolves wherever its situation
    // stands in the document.
    const auto situationTexts = situations(document);
    QList<Trip> result;
    for (const auto &element : document.descendants(u"Trip"_s)) {
        if (auto read = trip(*element, situationTexts))
            result.append(*read);
    }
    std::stable_sort(result.begin(), result.end(),
        [](const Trip &left, const Trip &right) { return left.startTime < right.startTime; });
    return result;
}

QList<Station> stations(const QByteArray &data)
{
    return stations(*parseDocument(data));
}

QList<Station> stations(const XMLNode &document)
{
    checkForErrors(document);
    QList<Station> result;
    for (const auto &element : document.descendants(u"PlaceResult"_s)) {
        if (auto read = station(*element))
            result.append(*read);
    }
    // Left unsorted by probability; OJPClient::stations() does the ranking.
    return result;
}

} // namespace DovrelCore::OJPParser
