/*
 * Checks OJPParser by rendering what it returns as plain text lines and comparing them with
 * expected lines, so that a mismatch shows as a readable diff. Inputs are mostly XML strings put
 * together from small builders: a test row supplies trip, situation or place fragments,
 * tripResponse or locationResponse wraps them in a delivery, the parser reads the bytes, and
 * describe renders the trips or stations. Error rows go through errorOf, which turns a thrown
 * TransportError into a value, and run against both entry points. The last tests read sample files
 * from disk and are skipped when these are absent. The builders' default arguments and the
 * expected line constants belong together, so a change to one side needs the matching change on
 * the other.
 */
#include "DovrelCore/Transport/OJPParser.h"
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/XMLTree.h"

#include "TestSupport/TestFiles.h"
#include "TestSupport/TextDiff.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

// Lets TransportError be a column of a QtTest data table, as reportsErrors_data needs. The macro
// has to stay at global scope, because it specialises a Qt template.
Q_DECLARE_METATYPE(DovrelCore::TransportError)

namespace {

// ---- Text forms of parsed values, compared line by line -------------------------------------

QString orDash(const std::optional<QString> &text)
{
    // An absent value prints as a dash, while a present but empty string prints as nothing, so the
    // two stay apart in the compared text.
    return text.value_or(u"-"_s);
}

// Milliseconds are kept and the offset is printed as the value carries it. The expected lines
// therefore also check that times come out in UTC: an input of 14:41:00+02:00 has to appear as
// 12:41:00.000Z.
QString instant(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

// Renders one stop call as one line. The planned quay stands before the slash and the estimated
// one after it, so planned 7 and estimated 7A give "track 7 / 7A changed".
QString describe(const StopCall &call, const QString &role)
{
    // All values go through one arg call with several arguments, which substitutes in a single
    // pass. Chained calls would also replace a %1 that happens to stand in a stop name.
    return u"    %1 %2 \"%3\" track %4 / %5%6 at %7, estimate %8"_s.arg(role, call.stopPointRef, call.name,
        orDash(call.plannedQuay), orDash(call.estimatedQuay), call.quayChanged() ? u" changed"_s : QString(),
        instant(call.timetabledTime), call.estimatedTime ? instant(*call.estimatedTime) : u"-"_s);
}

// A timed leg gives three lines, the service followed by its two stop calls. A transfer gives a
// single line.
QStringList describe(const Leg &leg)
{
    if (const auto timed = leg.timed()) {
        const auto &service = timed->service;
        QString line = u"  timed %1 (%2) to %3, category %4"_s.arg(
            service.lineName, service.mode, orDash(service.destination), orDash(service.category));
        if (service.cancelled)
            line += u", cancelled"_s;
        if (service.unplanned)
            line += u", unplanned"_s;
        return {line, describe(timed->board, u"board"_s), describe(timed->alight, u"alight"_s)};
    }
    // A leg that is not timed is taken to be a transfer, so the result is dereferenced without a
    // test. A further kind of leg would need its own branch before this line.
    const auto transfer = *leg.transfer();
    // The quotes keep a missing name, printed as a bare dash, apart from a name that consists of a
    // dash.
    const auto quoted = [](const std::optional<QString> &name) { return name ? u"\"%1\""_s.arg(*name) : u"-"_s; };
    return {u"  transfer %1 %2 s from %3 to %4"_s.arg(
        transfer.kind, QString::number(transfer.duration), quoted(transfer.fromName), quoted(transfer.toName))};
}

// Writes a header line for each trip, then its alerts, then its legs, in the order in which they
// arrive. Nothing is sorted here, so the text comparison also checks the parser's order.
QString describe(const QList<Trip> &trips)
{
    QStringList lines;
    for (const auto &trip : trips) {
        lines.append(u"trip %1 %2 → %3, transfers %4"_s.arg(
            trip.id, instant(trip.startTime), instant(trip.endTime), QString::number(trip.transfers)));
        for (const auto &alert : trip.alerts)
            lines.append(u"  alert "_s + alert);
        for (const auto &leg : trip.legs)
            lines.append(describe(leg));
    }
    return lines.join(u'\n');
}

QString describe(const QList<Station> &stations)
{
    // Ten significant digits show a coordinate such as 47.37818 unchanged; a difference further
    // back does not appear in the text. A missing number becomes a dash and so cannot be mistaken
    // for 0.
    const auto number = [](const std::optional<double> &value) {
        return value ? QString::number(*value, 'g', 10) : u"-"_s;
    };
    QStringList lines;
    for (const auto &station : stations) {
        lines.append(u"station %1 \"%2\" shown as \"%3\" at %4, %5, probability %6"_s.arg(station.id, station.name,
            station.displayName, number(station.latitude), number(station.longitude), number(station.probability)));
    }
    return lines.join(u'\n');
}

// QtTest cuts long failure messages, so the diff goes to the log in full.
#define COMPARE_TEXT(actual, expected)                                                             \
    do {                                                                                           \
        const QString actualText = (actual);                                                       \
        const QString expectedText = (expected);                                                   \
        if (actualText != expectedText) {                                                          \
            qInfo().noquote() << TestSupport::unifiedDiff(expectedText, actualText);               \
            QFAIL("the parsed values differ from the expected text form");                         \
        }                                                                                          \
    } while (false)

// ---- Responses shaped like the service's own ------------------------------------------------

QByteArray response(const QString &deliveryName, const QString &content)
{
    // The raw string starts directly with the XML declaration, since white space in front of it
    // would make the document ill-formed. The root element declares the siri prefix, which lets
    // the inserted fragments use it without declaring it themselves. The delivery name is needed
    // twice, for the start tag and the end tag.
    return uR"(<?xml version="1.0" encoding="utf-8"?>
<OJP xmlns:siri="http://www.siri.org.uk/siri" xmlns="http://www.vdv.de/ojp" version="2.0">
  <OJPResponse>
    <siri:ServiceDelivery>
      <siri:ResponseTimestamp>2026-08-09T14:35:02.4182736+02:00</siri:ResponseTimestamp>
      <%1>
        <siri:ResponseTimestamp>2026-08-09T14:35:02.4180011+02:00</siri:ResponseTimestamp>
        %2
      </%1>
    </siri:ServiceDelivery>
  </OJPResponse>
</OJP>
)"_s.arg(deliveryName, content)
        .toUtf8();
}

QByteArray tripResponse(const QString &content)
{
    return response(u"OJPTripDelivery"_s, content);
}

QByteArray locationResponse(const QString &content)
{
    return response(u"OJPLocationInformationDelivery"_s, content);
}

QString tripResult(const QString &tripContent)
{
    return u"<TripResult><Id>ID-1</Id><Trip>%1</Trip></TripResult>"_s.arg(tripContent);
}

// The times from 12:40 to 13:00 UTC are those of the default stop calls and of tripLine. Rows that
// test a missing id or a bad time write out their own head instead.
QString tripHead(const QString &id = u"ID-1"_s)
{
    return u"<Id>%1</Id><StartTime>2026-08-09T12:40:00Z</StartTime><EndTime>2026-08-09T13:00:00Z</EndTime>"_s.arg(id);
}

// Takes the content of the departure element, so a row can add an estimate while the stop stays
// the same. The default is what boardLine expects.
QString legBoard(const QString &departure = u"<TimetabledTime>2026-08-09T12:40:00Z</TimetabledTime>"_s)
{
    return u"<LegBoard><siri:StopPointRef>8503000</siri:StopPointRef><StopPointName><Text xml:lang=\"de\">Zürich HB</Text>"
           "</StopPointName><ServiceDeparture>%1</ServiceDeparture></LegBoard>"_s.arg(departure);
}

// Unlike legBoard, this takes the whole time element with its ServiceArrival wrapper, which allows
// a row to leave the arrival out altogether.
QString legAlight(const QString &timeElement = u"<ServiceArrival><TimetabledTime>2026-08-09T13:00:00Z</TimetabledTime>"
                                                "</ServiceArrival>"_s)
{
    return u"<LegAlight><siri:StopPointRef>8503006</siri:StopPointRef><StopPointName><Text xml:lang=\"de\">Zürich Oerlikon"
           "</Text></StopPointName>%1</LegAlight>"_s.arg(timeElement);
}

// The default is the rail service S3 that serviceLine describes. The order of mode and public code
// differs between rows, and the results do not depend on it.
QString service(const QString &content = u"<Mode><PtMode>rail</PtMode></Mode><PublicCode>S3</PublicCode>"_s)
{
    return u"<Service>%1</Service>"_s.arg(content);
}

// An empty string for one of the parts leaves that element out of the leg, which is how rows build
// legs the parser cannot use.
QString timedLeg(const QString &board = legBoard(), const QString &alight = legAlight(),
    const QString &serviceElement = service())
{
    return u"<Leg><TimedLeg>%1%2%3</TimedLeg></Leg>"_s.arg(board, alight, serviceElement);
}

QString transferLeg(const QString &content)
{
    return u"<Leg><TransferLeg>%1</TransferLeg></Leg>"_s.arg(content);
}

// A kind of leg that does not appear in the parser's result. It serves to show that such a leg is
// passed over and does not disturb its neighbours.
QString continuousLeg()
{
    return u"<Leg><ContinuousLeg><Service><PersonalMode>foot</PersonalMode></Service><Duration>PT3M</Duration>"
           "</ContinuousLeg></Leg>"_s;
}

// The text form of the single trip of tripResult(tripHead() + timedLeg()), with its first line
// and the leg lines that a row changes given by the row.
QString tripLine(const QString &transfers = u"0"_s)
{
    return u"trip ID-1 2026-08-09T12:40:00.000Z → 2026-08-09T13:00:00.000Z, transfers "_s + transfers;
}

// These three constants are the rendered form of the builders' defaults. The dashes stand for
// planned quay, estimated quay and estimate, none of which the default stop calls contain.
const QString boardLine =
    u"    board 8503000 \"Zürich HB\" track - / - at 2026-08-09T12:40:00.000Z, estimate -"_s;
const QString alightLine =
    u"    alight 8503006 \"Zürich Oerlikon\" track - / - at 2026-08-09T13:00:00.000Z, estimate -"_s;
const QString serviceLine = u"  timed S3 (rail) to -, category -"_s;

// Only the service line can be replaced, because the rows that use this helper change the service
// and keep both stop calls. Inside the body, the parameter hides the builder function of the same
// name.
QStringList standardTimedLegLines(const QString &service = serviceLine)
{
    return {service, boardLine, alightLine};
}

// The element name is a parameter because the rows use both PtSituation and PtSituationElement,
// and the parser has to accept either.
QString situation(const QString &elementName, const QString &number, const QString &texts)
{
    return u"<%1><siri:ParticipantRef>ddip</siri:ParticipantRef><siri:SituationNumber>%2</siri:SituationNumber>%3</%1>"_s
        .arg(elementName, number, texts);
}

// A situation in the shape the live service publishes, with its texts nested in a publishing action.
QString publishedSituation(const QString &number, const QString &textualContent)
{
    return situation(u"PtSituation"_s, number,
        u"<siri:PublishingActions><siri:PublishingAction><siri:PassengerInformationAction><siri:TextualContent>%1"
        "</siri:TextualContent></siri:PassengerInformationAction></siri:PublishingAction></siri:PublishingActions>"_s
            .arg(textualContent));
}

// Puts the number into a child element next to the participant, so the reference has no text
// directly of its own.
QString referenceByNumber(const QString &number)
{
    return u"<SituationFullRef><siri:ParticipantRef>ddip</siri:ParticipantRef><siri:SituationNumber>%1"
           "</siri:SituationNumber></SituationFullRef>"_s.arg(number);
}

// Puts the number directly into the reference element, the form used when there is no usable
// SituationNumber child.
QString referenceByText(const QString &number)
{
    return u"<SituationFullRef>%1</SituationFullRef>"_s.arg(number);
}

// A trip response with the given situations and one trip whose only leg carries the references.
QByteArray tripWithSituations(const QString &situations, const QString &references)
{
    // The references sit inside the service of the leg, while the situations stand in a context
    // element ahead of the trips. The parser has to join the two by number.
    const QString legService = service(u"<Mode><PtMode>rail</PtMode></Mode><PublicCode>S3</PublicCode>"
                                       "<SituationFullRefs>%1</SituationFullRefs>"_s.arg(references));
    return tripResponse(u"<TripResponseContext><Situations>%1</Situations></TripResponseContext>"_s.arg(situations)
        + tripResult(tripHead() + timedLeg(legBoard(), legAlight(), legService)));
}

// The extra content goes beside the place, not into it: a probability belongs to the result,
// whereas names and position belong to the place.
QString placeResult(const QString &place, const QString &extra = {})
{
    return u"<PlaceResult><Place>%1</Place><Complete>true</Complete>%2</PlaceResult>"_s.arg(place, extra);
}

QString stopPlace(const QString &content)
{
    return u"<StopPlace>%1</StopPlace>"_s.arg(content);
}

// Wraps the text in a Text child with a language. Some rows write the text straight into the
// element instead, so both forms are covered.
QString named(const QString &element, const QString &text)
{
    return u"<%1><Text xml:lang=\"de\">%2</Text></%1>"_s.arg(element, text);
}

// Callers pass latitude first, but the XML has longitude first, so the arguments swap places in
// the arg call. Both are strings, which lets rows pass numbers that cannot be read.
QString geoPosition(const QString &latitude, const QString &longitude)
{
    return u"<GeoPosition><siri:Longitude>%1</siri:Longitude><siri:Latitude>%2</siri:Latitude></GeoPosition>"_s.arg(
        longitude, latitude);
}

// The macro has to expand to a quoted string literal, since it is joined with the next literal at
// compile time.
QString fixturePath(const QString &name)
{
    return QStringLiteral(DOVREL_TEST_FIXTURES "/parser/") + name;
}

// Gives the thrown TransportError as a value, or nothing when the call succeeds. An exception of
// another type is not caught here and leaves the function. Whatever the callable is meant to
// assign stays untouched if the parser throws first.
std::optional<TransportError> errorOf(const std::function<void()> &parse)
{
    try {
        parse();
    } catch (const TransportError &error) {
        return error;
    }
    return std::nullopt;
}

// Start tags with the local name, whatever their prefix.
qsizetype elementCount(const QByteArray &data, const QString &localName)
{
    // The character after the name has to be white space or the closing bracket, so that the whole
    // name must match. Searching for Trip counts a Trip start tag with or without attributes, but
    // not TripResult, not an end tag and not a self-closing element.
    const QRegularExpression startTag(u"<(?:\\w+:)?%1[\\s>]"_s.arg(localName));
    return QString::fromUtf8(data).count(startTag);
}

// Both entry points over the same bytes.
QList<std::function<void()>> parsersOf(const QByteArray &data)
{
    // Each lambda holds its own copy of the byte array, which Qt shares without duplicating the
    // data, so the list may outlive the argument. The parsed values are dropped; callers learn
    // only whether the parser threw.
    return {[data] { OJPParser::trips(data); }, [data] { OJPParser::stations(data); }};
}

// One row with the path of each shared sample that `wanted` accepts, or one row with an empty
// path when the samples are not present.
void addSharedSampleRows(const std::function<bool(const QByteArray &)> &wanted)
{
    // QtTest needs the column before the first row is added.
    QTest::addColumn<QString>("path");

    const QString samples = QStringLiteral(DOVREL_SHARED_OJP "/samples");
    QDirIterator files(samples, {u"*.xml"_s}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths.append(files.next());
    // Directory iteration gives no fixed order. Sorting keeps the rows in the same order from run
    // to run.
    paths.sort();
    for (const auto &path : paths) {
        // The filter sees the content of the file, not its name. Rows are named by the path below
        // the samples directory; the extra 1 skips the separator after it.
        if (wanted(TestSupport::readFile(path)))
            QTest::newRow(qPrintable(path.mid(samples.size() + 1))) << path;
    }
    // The single row with an empty path lets the test function run and call QSKIP, so absent
    // samples show up as skipped in the log.
    if (paths.isEmpty())
        QTest::newRow("no samples") << QString();
}

// Gives success and failure one comparable form, so a single QCOMPARE can show which side threw
// and with what text.
QString descriptionOf(const std::optional<TransportError> &error)
{
    return error ? error->description() : u"no error"_s;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which QtTest then runs
// once per row. The class has no fields, so no test depends on what an earlier one left behind.
class OJPParserTests : public QObject {
    Q_OBJECT

private slots:
    void readsATripResponse()
    {
        const auto trips = OJPParser::trips(TestSupport::readFile(fixturePath(u"trips.xml"_s)));

        // The expected file ends with a line break, which describe does not write, so one is added
        // before the comparison.
        COMPARE_TEXT(describe(trips) + u'\n', QString::fromUtf8(TestSupport::readFile(fixturePath(u"trips.txt"_s))));
    }

    void readsALocationResponse()
    {
        const auto stations = OJPParser::stations(TestSupport::readFile(fixturePath(u"locations.xml"_s)));

        COMPARE_TEXT(describe(stations) + u'\n', QString::fromUtf8(TestSupport::readFile(fixturePath(u"locations.txt"_s))));
    }

    // Each row holds the content of a trip delivery and the lines expected for it. An empty
    // expected list means that the trip is dropped silently: one incomplete trip is not an error
    // of the whole response.
    void readsTripRecords_data()
    {
        QTest::addColumn<QString>("trips");
        QTest::addColumn<QStringList>("expected");

        // The text of a trip made from the defaults alone. Rows expect it when the parser has to
        // ignore the value they add.
        const QStringList standardTrip = QStringList{tripLine()} + standardTimedLegLines();

        QTest::newRow("no trip at all") << QString() << QStringList();
        // The leg is complete, so the missing end time alone costs the trip.
        QTest::newRow("no end time") << tripResult(u"<Id>ID-1</Id><StartTime>2026-08-09T12:40:00Z</StartTime>"_s + timedLeg())
                                     << QStringList();
        // A time without an offset does not name a definite instant and counts as missing. For a
        // start time that drops the whole trip; for an estimate, further down, only the estimate
        // is lost.
        QTest::newRow("start time without zone designator")
            << tripResult(u"<Id>ID-1</Id><StartTime>2026-08-09T14:40:00</StartTime>"
                          "<EndTime>2026-08-09T13:00:00Z</EndTime>"_s + timedLeg())
            << QStringList();
        // The surrounding result still has an Id of its own, ID-1, and the parser must not fall
        // back to it.
        QTest::newRow("no id") << tripResult(u"<StartTime>2026-08-09T12:40:00Z</StartTime>"
                                             "<EndTime>2026-08-09T13:00:00Z</EndTime>"_s + timedLeg())
                               << QStringList();
        // With the continuous leg passed over, no leg remains, and a trip without legs is dropped.
        QTest::newRow("only a continuous leg") << tripResult(tripHead() + continuousLeg()) << QStringList();
        QTest::newRow("continuous leg beside a timed leg")
            << tripResult(tripHead() + continuousLeg() + timedLeg() + continuousLeg()) << standardTrip;
        // A timed leg needs a timetabled time at both ends. Here the leg is lost, and the trip
        // goes with it because it has no other.
        QTest::newRow("alighting without its arrival")
            << tripResult(tripHead() + timedLeg(legBoard(), legAlight(u"<Order>2</Order>"_s))) << QStringList();
        // An estimated time does not stand in for the missing timetabled one.
        QTest::newRow("arrival without timetabled time")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(u"<ServiceArrival><EstimatedTime>2026-08-09T13:00:00Z"
                                                           "</EstimatedTime></ServiceArrival>"_s)))
            << QStringList();
        // The first leg has no alighting stop. Only that leg is left out; the trip stays, with the
        // second leg as its only one.
        QTest::newRow("unreadable timed leg beside a good one")
            << tripResult(tripHead() + timedLeg(legBoard(), u""_s) + timedLeg()) << standardTrip;
        // The mode is not enough to name a line. Without a published name or a public code the leg
        // cannot be shown and is dropped.
        QTest::newRow("service without any published name")
            << tripResult(tripHead() + timedLeg(legBoard(), legAlight(), service(u"<Mode><PtMode>bus</PtMode></Mode>"_s)))
            << QStringList();
        QTest::newRow("timed leg without service") << tripResult(tripHead() + timedLeg(legBoard(), legAlight(), u""_s))
                                                   << QStringList();
        QTest::newRow("estimate without zone designator is no estimate")
            << tripResult(tripHead()
                          + timedLeg(legBoard(u"<TimetabledTime>2026-08-09T12:40:00Z</TimetabledTime>"
                                              "<EstimatedTime>2026-08-09T14:41:00</EstimatedTime>"_s)))
            << standardTrip;
        // Covers several readings at once. Blanks around the stop name are trimmed, a quay may
        // stand in a Text child or directly in its element, and 14:41 at +02:00 becomes 12:41 UTC.
        // Quays 7 and 7A differ, hence the word "changed".
        QTest::newRow("estimate and tracks")
            << tripResult(tripHead()
                          + timedLeg(u"<LegBoard><siri:StopPointRef>8503000</siri:StopPointRef><StopPointName>"
                                     "<Text xml:lang=\"de\"> Zürich HB </Text></StopPointName><PlannedQuay><Text>7</Text>"
                                     "</PlannedQuay><EstimatedQuay>7A</EstimatedQuay><ServiceDeparture><TimetabledTime>"
                                     "2026-08-09T12:40:00Z</TimetabledTime><EstimatedTime>2026-08-09T14:41:00+02:00"
                                     "</EstimatedTime></ServiceDeparture></LegBoard>"_s))
            << QStringList{tripLine(), serviceLine,
                   u"    board 8503000 \"Zürich HB\" track 7 / 7A changed at 2026-08-09T12:40:00.000Z, "
                   "estimate 2026-08-09T12:41:00.000Z"_s,
                   alightLine};
        // Reference and name are not required. Both come out as empty strings, which explains the
        // two blanks after "board", and the leg is kept.
        QTest::newRow("stop call without reference and name")
            << tripResult(tripHead()
                          + timedLeg(u"<LegBoard><ServiceDeparture><TimetabledTime>2026-08-09T12:40:00Z</TimetabledTime>"
                                     "</ServiceDeparture></LegBoard>"_s))
            << QStringList{tripLine(), serviceLine,
                   u"    board  \"\" track - / - at 2026-08-09T12:40:00.000Z, estimate -"_s, alightLine};
        QTest::newRow("transfers 2") << tripResult(tripHead() + u"<Transfers>2</Transfers>"_s + timedLeg())
                                     << QStringList{tripLine(u"2"_s)} + standardTimedLegLines();
        // A count that cannot be read gives 0, the same as no count at all, and does not cost the
        // trip.
        QTest::newRow("transfers two") << tripResult(tripHead() + u"<Transfers>two</Transfers>"_s + timedLeg())
                                       << standardTrip;
        // A leading plus sign is accepted.
        QTest::newRow("transfers with a sign") << tripResult(tripHead() + u"<Transfers>+3</Transfers>"_s + timedLeg())
                                               << QStringList{tripLine(u"3"_s)} + standardTimedLegLines();
        // Blanks and line breaks at the ends are trimmed before reading. A negative count is
        // passed on as it is, not raised to 0.
        QTest::newRow("transfers between blanks") << tripResult(tripHead() + u"<Transfers> -1\n</Transfers>"_s + timedLeg())
                                                  << QStringList{tripLine(u"-1"_s)} + standardTimedLegLines();
        // Trimming covers the ends only; a blank between sign and digit makes the text unreadable,
        // so the count is 0.
        QTest::newRow("transfers with a blank after the sign")
            << tripResult(tripHead() + u"<Transfers>+ 3</Transfers>"_s + timedLeg()) << standardTrip;
        // U+2212 looks like a minus sign but is not the ASCII character, and only the latter is
        // accepted.
        QTest::newRow("transfers with a typographic minus")
            << tripResult(tripHead() + u"<Transfers>\u22123</Transfers>"_s + timedLeg()) << standardTrip;
        // Only decimal notation is read, so this gives 0 and not 3.
        QTest::newRow("transfers in hexadecimal")
            << tripResult(tripHead() + u"<Transfers>0x3</Transfers>"_s + timedLeg()) << standardTrip;
        QTest::newRow("transfers as a sign alone")
            << tripResult(tripHead() + u"<Transfers>-</Transfers>"_s + timedLeg()) << standardTrip;
        QTest::newRow("transfers as a decimal")
            << tripResult(tripHead() + u"<Transfers>1.0</Transfers>"_s + timedLeg()) << standardTrip;
        // This is 2 to the power of 63, one more than a signed 64-bit integer can hold. The count
        // falls back to 0 and is not clamped to the largest value.
        QTest::newRow("transfers beyond 64 bits")
            << tripResult(tripHead() + u"<Transfers>9223372036854775808</Transfers>"_s + timedLeg()) << standardTrip;
        // This is 2 to the power of 32. It fits into 64 bits, but the count must still come out as
        // 0.
        QTest::newRow("transfers beyond the count's range")
            << tripResult(tripHead() + u"<Transfers>4294967296</Transfers>"_s + timedLeg()) << standardTrip;
        // The published name 11 goes before the public code 99. A bare number gets a letter for
        // its mode, giving T11 for the tram, while a name such as S3 stays as it is.
        QTest::newRow("published name 11 of a tram")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(),
                              service(u"<PublicCode>99</PublicCode><Mode><PtMode>tram</PtMode></Mode>"
                                      "<PublishedServiceName><Text xml:lang=\"de\">11</Text></PublishedServiceName>"_s)))
            << QStringList{tripLine()} + standardTimedLegLines(u"  timed T11 (tram) to -, category -"_s);
        // With no published name, the public code takes its place and gets the letter in the same
        // way.
        QTest::newRow("public code 33 of a bus")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(),
                              service(u"<PublicCode>33</PublicCode><Mode><PtMode>bus</PtMode></Mode>"_s)))
            << QStringList{tripLine()} + standardTimedLegLines(u"  timed B33 (bus) to -, category -"_s);
        // Only PtMode is read as the mode. The name inside Mode is not used instead, and the
        // service is kept with the mode "unknown".
        QTest::newRow("mode without its word")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(),
                              service(u"<PublicCode>S3</PublicCode><Mode><Name>Zug</Name></Mode>"_s)))
            << QStringList{tripLine()} + standardTimedLegLines(u"  timed S3 (unknown) to -, category -"_s);
        // The lower-case text n/a counts as no destination.
        QTest::newRow("destination n/a")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(),
                              service(u"<PublicCode>S3</PublicCode><Mode><PtMode>rail</PtMode></Mode>"_s
                                      + named(u"DestinationText"_s, u"n/a"_s))))
            << standardTrip;
        // The comparison with n/a heeds case, so the upper-case form is kept as an ordinary
        // destination. The category comes from the short name within the product category.
        QTest::newRow("destination N/A and category")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(),
                              service(u"<PublicCode>S3</PublicCode><Mode><PtMode>rail</PtMode></Mode>"_s
                                      + u"<ProductCategory>%1</ProductCategory>"_s.arg(named(u"ShortName"_s, u"S"_s))
                                      + named(u"DestinationText"_s, u"N/A"_s))))
            << QStringList{tripLine()} + standardTimedLegLines(u"  timed S3 (rail) to N/A, category S"_s);
        // Flags are trimmed and compared without regard to case.
        QTest::newRow("flags TRUE and True")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(),
                              service(u"<PublicCode>S3</PublicCode><Mode><PtMode>rail</PtMode></Mode>"
                                      "<Cancelled>TRUE</Cancelled><Unplanned> True </Unplanned>"_s)))
            << QStringList{tripLine()} + standardTimedLegLines(serviceLine + u", cancelled, unplanned"_s);
        // Only the word true sets a flag. The digit 1 does not, although XML Schema allows it as a
        // boolean.
        QTest::newRow("flags 1 and yes")
            << tripResult(tripHead()
                          + timedLeg(legBoard(), legAlight(),
                              service(u"<PublicCode>S3</PublicCode><Mode><PtMode>rail</PtMode></Mode>"
                                      "<Cancelled>1</Cancelled><Unplanned>yes</Unplanned>"_s)))
            << standardTrip;
        // The flag stands after the legs in the document, so it has to be applied to legs that
        // were already passed. It marks both timed legs, while the transfer between them shows
        // nothing of it. PT2M gives the 120 seconds.
        QTest::newRow("trip-level cancellation reaches every timed leg")
            << tripResult(tripHead() + timedLeg() + transferLeg(u"<Duration>PT2M</Duration>"_s) + timedLeg()
                          + u"<Cancelled>true</Cancelled>"_s)
            << QStringList{tripLine()} + standardTimedLegLines(serviceLine + u", cancelled"_s)
                   + QStringList{u"  transfer walk 120 s from - to -"_s}
                   + standardTimedLegLines(serviceLine + u", cancelled"_s);
        // Here the flag comes before the leg, with the same effect: its position within the trip
        // does not matter.
        QTest::newRow("trip-level unplanned reaches every timed leg")
            << tripResult(tripHead() + u"<Unplanned>true</Unplanned>"_s + timedLeg())
            << QStringList{tripLine()} + standardTimedLegLines(serviceLine + u", unplanned"_s);
        QTest::newRow("trip-level flag that is not true")
            << tripResult(tripHead() + timedLeg() + u"<Cancelled>false</Cancelled>"_s) << standardTrip;
        // Nothing in a transfer is required. It defaults to a walk of 0 seconds without names,
        // whereas an incomplete timed leg is dropped.
        QTest::newRow("transfer without type and duration")
            << tripResult(tripHead() + transferLeg(QString()))
            << QStringList{tripLine(), u"  transfer walk 0 s from - to -"_s};
        // PT1H2M3S is 3600 + 120 + 3 = 3723 seconds. One name stands in a Text child and the other
        // directly in its element.
        QTest::newRow("transfer with its names")
            << tripResult(tripHead()
                          + transferLeg(u"<TransferType>remainInVehicle</TransferType><LegStart>"_s
                                        + named(u"Name"_s, u"Zürich HB"_s) + u"</LegStart><LegEnd><Name>Sihlquai</Name>"
                                                                             "</LegEnd><Duration>PT1H2M3S</Duration>"_s))
            << QStringList{tripLine(), u"  transfer remainInVehicle 3723 s from \"Zürich HB\" to \"Sihlquai\""_s};
        // The fraction is not read as 90 seconds; the whole duration falls back to 0 and the
        // transfer stays.
        QTest::newRow("transfer with an unreadable duration")
            << tripResult(tripHead() + transferLeg(u"<Duration>PT1.5M</Duration>"_s))
            << QStringList{tripLine(), u"  transfer walk 0 s from - to -"_s};
        // Start times are compared as instants: 14:40 at +02:00 equals 12:40 UTC, so the two trips
        // with the id "same" tie. Their end times, 13:00 and 13:05, show which one came first, so
        // the sort has to be stable. One arg call fills all four places marked %1.
        QTest::newRow("trips sorted by start time, ties in document order")
            << u"<TripResult><Trip><Id>late</Id><StartTime>2026-08-09T12:50:00Z</StartTime>"
               "<EndTime>2026-08-09T13:00:00Z</EndTime>%1</Trip></TripResult>"
               "<TripResult><Trip><Id>same</Id><StartTime>2026-08-09T12:40:00Z</StartTime>"
               "<EndTime>2026-08-09T13:00:00Z</EndTime>%1</Trip></TripResult>"
               "<TripResult><Trip><Id>same</Id><StartTime>2026-08-09T14:40:00.000+02:00</StartTime>"
               "<EndTime>2026-08-09T13:05:00Z</EndTime>%1</Trip></TripResult>"
               "<TripResult><Trip><Id>early</Id><StartTime>2026-08-09T12:30:00Z</StartTime>"
               "<EndTime>2026-08-09T13:00:00Z</EndTime>%1</Trip></TripResult>"_s.arg(transferLeg(QString()))
            << QStringList{u"trip early 2026-08-09T12:30:00.000Z → 2026-08-09T13:00:00.000Z, transfers 0"_s,
                   u"  transfer walk 0 s from - to -"_s,
                   u"trip same 2026-08-09T12:40:00.000Z → 2026-08-09T13:00:00.000Z, transfers 0"_s,
                   u"  transfer walk 0 s from - to -"_s,
                   u"trip same 2026-08-09T12:40:00.000Z → 2026-08-09T13:05:00.000Z, transfers 0"_s,
                   u"  transfer walk 0 s from - to -"_s,
                   u"trip late 2026-08-09T12:50:00.000Z → 2026-08-09T13:00:00.000Z, transfers 0"_s,
                   u"  transfer walk 0 s from - to -"_s};
    }

    void readsTripRecords()
    {
        QFETCH(QString, trips);
        QFETCH(QStringList, expected);

        // When no trip is expected, both sides are empty strings: joining an empty list gives the
        // same as describing no trips.
        COMPARE_TEXT(describe(OJPParser::trips(tripResponse(trips))), expected.join(u'\n'));
    }

    // A situation can carry its text as a summary, a description or a detail, and the rows show
    // which is taken when others are missing or blank. A reason text is not used. Each row yields
    // exactly one trip, so only its alerts are compared.
    void collectsAlerts_data()
    {
        QTest::addColumn<QString>("situations");
        QTest::addColumn<QString>("references");
        QTest::addColumn<QStringList>("expected");

        const QString summaryText =
            u"<siri:SummaryContent><siri:SummaryText xml:lang=\"de\">Bauarbeiten</siri:SummaryText></siri:SummaryContent>"_s;

        QTest::newRow("published situation found by its number")
            << publishedSituation(u"ch:1:sstid:1"_s, summaryText) << referenceByNumber(u"ch:1:sstid:1"_s)
            << QStringList{u"Bauarbeiten"_s};
        // The plain form has its texts directly below the situation and is found through the text
        // of the reference itself. The alert text is trimmed.
        QTest::newRow("flat situation found by a reference's own text")
            << situation(u"PtSituationElement"_s, u"7"_s, u"<siri:Summary> Ersatzbus </siri:Summary>"_s)
            << referenceByText(u"7"_s) << QStringList{u"Ersatzbus"_s};
        // A summary made up of blanks counts as missing, so the search goes on to the description.
        QTest::newRow("description when the summary is empty")
            << situation(u"PtSituationElement"_s, u"7"_s,
                   u"<siri:Summary> </siri:Summary><siri:Description>Umleitung</siri:Description>"_s)
            << referenceByText(u"7"_s) << QStringList{u"Umleitung"_s};
        // The reason stands first in the document, yet the description is what appears.
        QTest::newRow("published description without a summary")
            << publishedSituation(u"7"_s,
                   u"<siri:ReasonContent><siri:ReasonText>Unfall</siri:ReasonText></siri:ReasonContent>"
                   "<siri:DescriptionContent><siri:DescriptionText>Umleitung</siri:DescriptionText>"
                   "</siri:DescriptionContent>"_s)
            << referenceByText(u"7"_s) << QStringList{u"Umleitung"_s};
        QTest::newRow("published detail as the last resort")
            << publishedSituation(u"7"_s, u"<siri:DetailContent><siri:DetailText>Gleis 3</siri:DetailText></siri:DetailContent>"_s)
            << referenceByText(u"7"_s) << QStringList{u"Gleis 3"_s};
        // With both forms present, the plain Summary goes before the nested SummaryText.
        QTest::newRow("summary before summary text")
            << situation(u"PtSituation"_s, u"7"_s, u"<siri:Summary>Kurz</siri:Summary>"_s + summaryText)
            << referenceByText(u"7"_s) << QStringList{u"Kurz"_s};
        // The situation is found, but a reason alone gives no alert, not even an empty one.
        QTest::newRow("situation without any shown text")
            << publishedSituation(u"7"_s, u"<siri:ReasonContent><siri:ReasonText>Unfall</siri:ReasonText></siri:ReasonContent>"_s)
            << referenceByText(u"7"_s) << QStringList();
        // A situation without a number must not be stored under an empty key, because an empty
        // reference would then find it.
        QTest::newRow("situation without a number") << u"<PtSituation><siri:Summary>Ohne</siri:Summary></PtSituation>"_s
                                                    << referenceByText(QString()) << QStringList();
        QTest::newRow("reference to an unknown number")
            << publishedSituation(u"ch:1:sstid:1"_s, summaryText) << referenceByNumber(u"ch:1:sstid:2"_s)
            << QStringList();
        // The number in the child element is blank, so the 7 written directly in the reference is
        // used.
        QTest::newRow("empty reference number falls back to the reference's own text")
            << publishedSituation(u"7"_s, summaryText)
            << u"<SituationFullRef>7<siri:SituationNumber> </siri:SituationNumber></SituationFullRef>"_s
            << QStringList{u"Bauarbeiten"_s};
        // Alerts are merged by their text, not by the number of the situation.
        QTest::newRow("two situations with one text give one alert")
            << publishedSituation(u"1"_s, summaryText) + publishedSituation(u"2"_s, summaryText)
            << referenceByNumber(u"1"_s) + referenceByNumber(u"2"_s) << QStringList{u"Bauarbeiten"_s};
        // The two situations have different element names but share one lookup, in which the later
        // entry replaces the earlier.
        QTest::newRow("later situation with the same number wins")
            << situation(u"PtSituationElement"_s, u"7"_s, u"<siri:Summary>Alt</siri:Summary>"_s)
                   + publishedSituation(u"7"_s, summaryText)
            << referenceByText(u"7"_s) << QStringList{u"Bauarbeiten"_s};
        // The order is by Unicode code point: Z, b, U+00C4, U+FF22, U+1F6A7. Comparing QStrings
        // directly goes by UTF-16 units and would put the last one before U+FF22, since it is
        // stored as a surrogate pair starting with U+D83D. Upper case before lower case also shows
        // that no language rules apply.
        QTest::newRow("sorted by code point")
            << situation(u"PtSituation"_s, u"1"_s, u"<siri:Summary>Änderung</siri:Summary>"_s)
                   + situation(u"PtSituation"_s, u"2"_s, u"<siri:Summary>Zug</siri:Summary>"_s)
                   + situation(u"PtSituation"_s, u"3"_s, u"<siri:Summary>\U0001F6A7 Bau</siri:Summary>"_s)
                   + situation(u"PtSituation"_s, u"4"_s, u"<siri:Summary>\uFF22us</siri:Summary>"_s)
                   + situation(u"PtSituation"_s, u"5"_s, u"<siri:Summary>bus</siri:Summary>"_s)
            << referenceByText(u"1"_s) + referenceByText(u"2"_s) + referenceByText(u"3"_s) + referenceByText(u"4"_s)
                   + referenceByText(u"5"_s)
            << QStringList{u"Zug"_s, u"bus"_s, u"Änderung"_s, u"\uFF22us"_s, u"\U0001F6A7 Bau"_s};
    }

    void collectsAlerts()
    {
        QFETCH(QString, situations);
        QFETCH(QString, references);
        QFETCH(QStringList, expected);

        const auto trips = OJPParser::trips(tripWithSituations(situations, references));
        // A mismatch ends the test here, so first() is not called on an empty list. The check also
        // shows that a reference leading nowhere does not cost the trip.
        QCOMPARE(trips.size(), 1);
        QCOMPARE(trips.first().alerts, expected);
    }

    void collectsAlertsFromTheTripAndAllItsLegs()
    {
        // The %1 inside the argument survives the call, because arg does not look for markers in
        // the text it has just inserted. The result is a template that is filled below, once for
        // each leg.
        const QString legService = service(u"<Mode><PtMode>rail</PtMode></Mode><PublicCode>S3</PublicCode>"
                                           "<SituationFullRefs>%1</SituationFullRefs>"_s);
        const auto trips = OJPParser::trips(tripResponse(
            u"<TripResponseContext><Situations>%1</Situations></TripResponseContext>"_s.arg(
                situation(u"PtSituation"_s, u"1"_s, u"<siri:Summary>Erstes</siri:Summary>"_s)
                + situation(u"PtSituation"_s, u"2"_s, u"<siri:Summary>Zweites</siri:Summary>"_s)
                + situation(u"PtSituation"_s, u"3"_s, u"<siri:Summary>Drittes</siri:Summary>"_s))
            + tripResult(tripHead() + timedLeg(legBoard(), legAlight(), legService.arg(referenceByNumber(u"3"_s)))
                + timedLeg(legBoard(), legAlight(), legService.arg(referenceByText(u"1"_s)))
                + u"<SituationFullRefs>%1</SituationFullRefs>"_s.arg(referenceByNumber(u"2"_s)))));

        QCOMPARE(trips.size(), 1);
        // One text comes from each leg and one from the trip itself, sorted by text and not by
        // situation number. The parentheses are needed because the commas in the braces would
        // otherwise split the macro's arguments.
        QCOMPARE(trips.first().alerts, (QList<QString>{u"Drittes"_s, u"Erstes"_s, u"Zweites"_s}));
    }

    // A station needs a stop place reference and at least one name; a result without them is left
    // out silently. Position and probability may be missing.
    void readsStationRecords_data()
    {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QStringList>("expected");

        const QString zurich = stopPlace(u"<StopPlaceRef>8503000</StopPlaceRef>"_s + named(u"StopPlaceName"_s, u"Zürich HB"_s));

        QTest::newRow("no result at all") << QString() << QStringList();
        // The stop place's own name becomes the name, and the name of the surrounding place
        // becomes the one shown.
        QTest::newRow("stop place name and place name")
            << placeResult(zurich + named(u"Name"_s, u"Zürich HB (Zürich)"_s))
            << QStringList{u"station 8503000 \"Zürich HB\" shown as \"Zürich HB (Zürich)\" at -, -, probability -"_s};
        // When one of the two names is missing, the other fills both fields. The next row checks
        // the opposite direction.
        QTest::newRow("only the stop place name") << placeResult(zurich)
                                                  << QStringList{u"station 8503000 \"Zürich HB\" shown as \"Zürich HB\" at -, -, "
                                                                 "probability -"_s};
        QTest::newRow("only the place name")
            << placeResult(stopPlace(u"<StopPlaceRef>8503000</StopPlaceRef>"_s) + named(u"Name"_s, u"Zürich HB (Zürich)"_s))
            << QStringList{u"station 8503000 \"Zürich HB (Zürich)\" shown as \"Zürich HB (Zürich)\" at -, -, probability -"_s};
        QTest::newRow("no name at all") << placeResult(stopPlace(u"<StopPlaceRef>8503000</StopPlaceRef>"_s))
                                        << QStringList();
        // Both names are present, but without a reference the station has no id and is dropped.
        QTest::newRow("no stop place reference")
            << placeResult(stopPlace(named(u"StopPlaceName"_s, u"Zürich HB"_s)) + named(u"Name"_s, u"Zürich HB"_s))
            << QStringList();
        // An address has a name and a code as well, but it is not a stop place, so it is passed
        // over without an error.
        QTest::newRow("address instead of a stop place")
            << placeResult(u"<Address><PublicCode>streetID:1</PublicCode>%1</Address>%2"_s.arg(
                named(u"Name"_s, u"Bahnhofstrasse 1"_s), named(u"Name"_s, u"Bahnhofstrasse 1 (Zürich)"_s)))
            << QStringList();
        QTest::newRow("result without a place") << u"<PlaceResult><Probability>1</Probability></PlaceResult>"_s
                                                << QStringList();
        QTest::newRow("position and probability")
            << placeResult(zurich + geoPosition(u"47.37818"_s, u"8.54021"_s), u"<Probability>0.93</Probability>"_s)
            << QStringList{u"station 8503000 \"Zürich HB\" shown as \"Zürich HB\" at 47.37818, 8.54021, probability 0.93"_s};
        // Numbers are read with a decimal point only, and each on its own: the bad latitude does
        // not take the good longitude with it.
        QTest::newRow("decimal comma gives no latitude")
            << placeResult(zurich + geoPosition(u"47,37818"_s, u"8.54021"_s), u"<Probability>1,0</Probability>"_s)
            << QStringList{u"station 8503000 \"Zürich HB\" shown as \"Zürich HB\" at -, 8.54021, probability -"_s};
        // A number must be readable as a whole. The parser does not stop at the blank in "47.3 N",
        // nor does it take the comma in "1,234" for a thousands separator.
        QTest::newRow("unreadable numbers")
            << placeResult(zurich + geoPosition(u"47.3 N"_s, u"1,234"_s), u"<Probability>high</Probability>"_s)
            << QStringList{u"station 8503000 \"Zürich HB\" shown as \"Zürich HB\" at -, -, probability -"_s};
        // Stations are neither sorted nor merged, unlike trips, which are put in order of their
        // start time.
        QTest::newRow("the same stop twice gives two stops, in document order")
            << placeResult(stopPlace(u"<StopPlaceRef>2</StopPlaceRef>"_s + named(u"StopPlaceName"_s, u"Bern"_s)))
                   + placeResult(stopPlace(u"<StopPlaceRef>1</StopPlaceRef>"_s + named(u"StopPlaceName"_s, u"Basel"_s)))
                   + placeResult(stopPlace(u"<StopPlaceRef>2</StopPlaceRef>"_s + named(u"StopPlaceName"_s, u"Bern"_s)))
            << QStringList{u"station 2 \"Bern\" shown as \"Bern\" at -, -, probability -"_s,
                   u"station 1 \"Basel\" shown as \"Basel\" at -, -, probability -"_s,
                   u"station 2 \"Bern\" shown as \"Bern\" at -, -, probability -"_s};
    }

    void readsStationRecords()
    {
        QFETCH(QString, results);
        QFETCH(QStringList, expected);

        COMPARE_TEXT(describe(OJPParser::stations(locationResponse(results))), expected.join(u'\n'));
    }

    // Each row is run through trips and stations alike, so an error condition has to be found
    // whatever the kind of delivery. It becomes either noResults, when its text says that nothing
    // was found, or malformedResponse with one text chosen from the condition.
    void reportsErrors_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<TransportError>("expected");

        const auto condition = [](const QString &content) {
            return u"<ErrorCondition>%1</ErrorCondition>"_s.arg(content);
        };

        QTest::newRow("no trip found") << tripResponse(condition(u"<TripProblemType>TRIP_NOTRIPFOUND</TripProblemType>"_s))
                                       << TransportError::noResults();
        QTest::newRow("no trip in the detail text")
            << tripResponse(condition(u"<OtherError><Description><Text>No trip could be found</Text></Description>"
                                      "</OtherError>"_s))
            << TransportError::noResults();
        // The phrase is found in the middle of a sentence and without regard to case.
        QTest::newRow("no results in the error text")
            << tripResponse(condition(u"<ErrorText>There are No Results for this query</ErrorText>"_s))
            << TransportError::noResults();
        QTest::newRow("not found in the general problem")
            << tripResponse(condition(u"<GeneralProblemType>STOP_NOTFOUND</GeneralProblemType>"_s))
            << TransportError::noResults();
        // The phrase is looked for with its blank. NORESULTS written as one word does not match,
        // so the problem is passed on as the message.
        QTest::newRow("no results without a blank is not a no-result")
            << locationResponse(condition(u"<LocationProblemType>LOCATION_NORESULTS</LocationProblemType>"_s))
            << TransportError::malformedResponse(u"LOCATION_NORESULTS"_s);
        // The problem type is preferred to the explanatory text as the message.
        QTest::newRow("problem before detail")
            << tripResponse(condition(u"<TripProblemType>TRIP_ORIGINUNKNOWN</TripProblemType><Text>Origin?</Text>"_s))
            << TransportError::malformedResponse(u"TRIP_ORIGINUNKNOWN"_s);
        // The trip problem wins although it comes second, so the kind of element decides here and
        // not the document order.
        QTest::newRow("trip problem before location problem")
            << tripResponse(condition(u"<LocationProblemType>LOCATION_A</LocationProblemType>"
                                      "<TripProblemType>TRIP_B</TripProblemType>"_s))
            << TransportError::malformedResponse(u"TRIP_B"_s);
        // The blank Text is skipped, and the error text is used after trimming.
        QTest::newRow("detail text without a problem")
            << tripResponse(condition(u"<Extra><Text> </Text></Extra><ErrorText> Server busy </ErrorText>"_s))
            << TransportError::malformedResponse(u"Server busy"_s);
        // Text goes before ErrorText even when it comes later and is nested more deeply.
        QTest::newRow("text before error text")
            << tripResponse(condition(u"<ErrorText>Second</ErrorText><Extra><Text>First</Text></Extra>"_s))
            << TransportError::malformedResponse(u"First"_s);
        // The first condition sits one level deeper than the second. The search therefore has to
        // go through the tree in document order and not just look at the direct children of the
        // delivery.
        QTest::newRow("first condition in document order")
            << tripResponse(u"<Wrapper>"_s + condition(u"<TripProblemType>TRIP_FIRST</TripProblemType>"_s)
                            + u"</Wrapper>"_s + condition(u"<TripProblemType>TRIP_SECOND</TripProblemType>"_s))
            << TransportError::malformedResponse(u"TRIP_FIRST"_s);
        // A condition with nothing to quote is still an error and gets a fixed message.
        QTest::newRow("neither problem nor text") << tripResponse(condition(QString()))
                                                  << TransportError::malformedResponse(u"unspecified error"_s);
        // The error takes precedence over a readable trip: the caller gets the exception and no
        // partial result.
        QTest::newRow("error condition beside trips")
            << tripResponse(tripResult(tripHead() + timedLeg())
                            + condition(u"<TripProblemType>TRIP_INCOMPLETE</TripProblemType>"_s))
            << TransportError::malformedResponse(u"TRIP_INCOMPLETE"_s);
    }

    void reportsErrors()
    {
        QFETCH(QByteArray, data);
        QFETCH(TransportError, expected);

        for (const auto &parse : parsersOf(data)) {
            const auto error = errorOf(parse);
            QVERIFY2(error.has_value(), "no error thrown");
            // The descriptions are compared first because a mismatch then prints both texts. The
            // equality check after it covers the whole value but could report only that it failed.
            QCOMPARE(error->description(), expected.description());
            QVERIFY(*error == expected);
        }
    }

    void reportsUnreadableXML_data()
    {
        QTest::addColumn<QByteArray>("data");

        QTest::newRow("not well-formed") << QByteArray("<OJP><OJPResponse></OJP>");
        // The first 120 bytes end inside the start tag of the root element. The envelope alone is
        // longer than that, as first() requires.
        QTest::newRow("truncated") << tripResponse(QString()).first(120);
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("not XML") << QByteArray(R"({"error":"Unauthorized"})");
    }

    void reportsUnreadableXML()
    {
        QFETCH(QByteArray, data);

        for (const auto &parse : parsersOf(data)) {
            const auto error = errorOf(parse);
            QVERIFY2(error.has_value(), "no error thrown");
            // Checks the kind of error and then just the start of its message, leaving open how
            // the rest describes the problem.
            const auto *malformed = std::get_if<TransportError::MalformedResponse>(&error->value());
            QVERIFY2(malformed, qPrintable(error->description()));
            QVERIFY2(malformed->message.startsWith(u"Malformed XML: "_s), qPrintable(malformed->message));
        }
    }

    void readsEverySharedSample_data()
    {
        // Keeps the samples that name one of the two deliveries. The plain byte search works
        // whatever prefix the element has.
        addSharedSampleRows([](const QByteArray &data) {
            return data.contains("OJPTripDelivery") || data.contains("OJPLocationInformationDelivery");
        });
    }

    void readsEverySharedSample()
    {
        QFETCH(QString, path);
        if (path.isEmpty())
            QSKIP("the shared OJP samples are not present");

        const auto data = TestSupport::readFile(path);
        const bool isTripResponse = data.contains("OJPTripDelivery");
        // Takes the expected problem from the raw text, independently of the parser under test.
        // The pattern matches the first element whose name ends in ProblemType and captures its
        // text.
        const auto problem = QRegularExpression(u"<(?:\\w+:)?\\w+ProblemType>([^<]*)<"_s).match(QString::fromUtf8(data));

        QList<Trip> trips;
        QList<Station> stations;
        // The lists are filled through references. If the parser throws, both remain empty.
        const auto error = errorOf([&] {
            if (isTripResponse)
                trips = OJPParser::trips(data);
            else
                stations = OJPParser::stations(data);
        });

        // For a sample that reports a problem the exception is the right outcome, and there are no
        // values left to check.
        if (problem.hasMatch()) {
            QVERIFY2(error.has_value(), "the error condition was not reported");
            // NOTRIPFOUND in the captured text calls for noResults; other problem texts must come
            // back unchanged as the message.
            if (problem.captured(1).contains(u"NOTRIPFOUND"_s))
                QCOMPARE(*error, TransportError::noResults());
            else
                QCOMPARE(*error, TransportError::malformedResponse(problem.captured(1)));
            return;
        }
        // The message argument may be evaluated even when the check holds, so it must not access
        // an error that is absent.
        QVERIFY2(!error, qPrintable(error ? error->description() : QString()));

        // Every trip and every stop place of these responses is complete, so none may be lost.
        if (isTripResponse) {
            // The expected number comes from counting start tags in the raw bytes, so a trip that
            // is dropped silently shows up here.
            QCOMPARE(trips.size(), elementCount(data, u"Trip"_s));
            for (const auto &trip : trips) {
                QVERIFY2(!trip.legs.isEmpty(), qPrintable(trip.id));
                QVERIFY(trip.startTime.isValid() && trip.endTime.isValid());
                for (const auto &leg : trip.timedLegs()) {
                    QVERIFY2(!leg.service.lineName.isEmpty(), qPrintable(trip.id));
                    QVERIFY(!leg.board.name.isEmpty() && !leg.alight.name.isEmpty());
                    QVERIFY(leg.board.timetabledTime.isValid() && leg.alight.timetabledTime.isValid());
                }
            }
            // The comparison is strict, so trips with equal start times count as sorted in either
            // order.
            QVERIFY(std::is_sorted(trips.begin(), trips.end(),
                [](const Trip &left, const Trip &right) { return left.startTime < right.startTime; }));
        } else {
            // The count matches the exact element name; StopPlaceRef and StopPlaceName are not
            // included.
            QCOMPARE(stations.size(), elementCount(data, u"StopPlace"_s));
            for (const auto &station : stations)
                QVERIFY(!station.id.isEmpty() && !station.name.isEmpty() && !station.displayName.isEmpty());
        }
    }

    void readsSharedSamplesAsFromTheWholeTree_data()
    {
        // Takes every sample, including those with neither delivery, so that the errors of both
        // ways are compared too.
        addSharedSampleRows([](const QByteArray &) { return true; });
    }

    // The byte entry points leave the geometry of the legs out of the tree; nothing they read
    // may change by it.
    void readsSharedSamplesAsFromTheWholeTree()
    {
        QFETCH(QString, path);
        if (path.isEmpty())
            QSKIP("the shared OJP samples are not present");

        const auto data = TestSupport::readFile(path);
        // Parsed once and used for both tree overloads below. The call stands outside errorOf, so
        // every sample has to be well-formed XML.
        const auto wholeTree = XMLTree::parse(data);

        QList<Trip> trips;
        QList<Trip> tripsOfWholeTree;
        // Each sample goes through both parsers, whatever it contains. If both ways throw the same
        // error, the lists stay empty and the comparisons after it hold as well.
        QCOMPARE(descriptionOf(errorOf([&] { trips = OJPParser::trips(data); })),
            descriptionOf(errorOf([&] { tripsOfWholeTree = OJPParser::trips(*wholeTree); })));
        COMPARE_TEXT(describe(trips), describe(tripsOfWholeTree));
        // The text comparison comes first for its readable diff; this one then compares the values
        // themselves.
        QVERIFY(trips == tripsOfWholeTree);

        QList<Station> stations;
        QList<Station> stationsOfWholeTree;
        QCOMPARE(descriptionOf(errorOf([&] { stations = OJPParser::stations(data); })),
            descriptionOf(errorOf([&] { stationsOfWholeTree = OJPParser::stations(*wholeTree); })));
        COMPARE_TEXT(describe(stations), describe(stationsOfWholeTree));
        // The text form rounds coordinates and probability to ten digits, so comparing the values
        // is the stricter check.
        QVERIFY(stations == stationsOfWholeTree);
    }

    void readsAlertsAndCancellationsOfSharedSamples()
    {
        const QString samples = QStringLiteral(DOVREL_SHARED_OJP "/samples");
        const auto situationData = TestSupport::readFile(samples + u"/KDE-kpublictransport/autotests/data/ojp/ch2-journey-situation.xml"_s);
        const auto cancellationData =
            TestSupport::readFile(samples + u"/openTdataCH-ojp-ios/Tests/OJPTests/Resources/tr/situations/tr-cancellation.xml"_s);
        // An empty result from reading is taken as the sign that a sample is absent.
        if (situationData.isEmpty() || cancellationData.isEmpty())
            QSKIP("the shared OJP samples are not present");

        const auto withSituation = OJPParser::trips(situationData);
        QCOMPARE(withSituation.size(), 1);
        QCOMPARE(withSituation.first().alerts,
            QList<QString>{u"Der stufenfreie Zugang zum Bahnhof Basel SBB ist für Reisende mit Mobilitätseinschränkung "
                           "nicht mehr garantiert."_s});

        const auto withCancellation = OJPParser::trips(cancellationData);
        QCOMPARE(withCancellation.size(), 3);
        // The position counts in the parser's order by start time, which need not be the order in
        // the file.
        const auto cancelled = withCancellation.at(1);
        QCOMPARE(cancelled.id, u"ID-1BA235C1-F2C5-467E-8B8B-E6729AAF0F9C"_s);
        // Without this check the loop below would also pass for a trip with no timed legs.
        QVERIFY(!cancelled.timedLegs().isEmpty());
        for (const auto &leg : cancelled.timedLegs())
            QVERIFY(leg.service.cancelled);
        QCOMPARE(cancelled.disruption(), DisruptionLevel::disrupted);
        // The counter-check: the cancellation of one trip must not spill over to another trip of
        // the same response.
        for (const auto &leg : withCancellation.at(0).timedLegs())
            QVERIFY(!leg.service.cancelled);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output has to be
// included at the end because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(OJPParserTests)
#include "OJPParserTests.moc"
