/*
 * Times OJPParser::trips and a bare expat pass over the same generated responses, then the path
 * from response to menu text and a bare pass over the same sample file. tripResponse() wraps the
 * results of tripResult() in one document. Input is built or read before the timed loop, so that
 * work is not measured. Each benchmark also reports the bytes it went through, which lets the two
 * of a pair be compared by throughput as well as by time.
 */
#include "ExpatFloor.h"
#include "WholePath.h"

#include "DovrelCore/Transport/OJPParser.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

using namespace DovrelCore;

namespace {

// One trip as the Swiss service writes it: a walk, two rides with real-time data and a change.
QByteArray tripResult(int index)
{
    // The result and its trip share this id, which differs from index to index, so no two trips in
    // a response have the same one.
    const QByteArray id = "ID-" + QByteArray::number(index);
    // Trips start ten minutes apart from 10:00 on, six to the hour: index 3 gives 10:30 and index
    // 39 gives 16:30. The index must stay below 84, where the hour would become 24.
    const QByteArray hour = QByteArray::number(10 + index / 6).rightJustified(2, '0');
    // The padding turns the "0" of a full hour into "00", which the timestamp needs.
    const QByteArray minute = QByteArray::number(index % 6 * 10).rightJustified(2, '0');
    // This one timestamp fills every timetabled and estimated time of the trip as well as its
    // start and end.
    const QByteArray start = "2026-08-09T" + hour + ":" + minute + ":00Z";
    // The text goes into the trip twice, once before the transfer and once after it. Its
    // participant "ddip" and situation number "works-17" refer to the situation that
    // tripResponse() declares, so the two places must be changed together.
    const QByteArray ride = R"(
            <Leg><Id>2</Id><TimedLeg>
              <LegBoard><siri:StopPointRef>ch:1:sloid:3000:2:2</siri:StopPointRef>
                <StopPointName><Text xml:lang="de">Zürich HB</Text></StopPointName>
                <PlannedQuay><Text xml:lang="de">2</Text></PlannedQuay>
                <EstimatedQuay><Text xml:lang="de">2AB</Text></EstimatedQuay>
                <ServiceDeparture><TimetabledTime>)" + start + R"(</TimetabledTime>
                  <EstimatedTime>)" + start + R"(</EstimatedTime></ServiceDeparture><Order>1</Order></LegBoard>
              <LegIntermediate><siri:StopPointRef>ch:1:sloid:3001:1:1</siri:StopPointRef>
                <StopPointName><Text xml:lang="de">Zürich Stadelhofen</Text></StopPointName>
                <ServiceArrival><TimetabledTime>)" + start + R"(</TimetabledTime></ServiceArrival>
                <ServiceDeparture><TimetabledTime>)" + start + R"(</TimetabledTime></ServiceDeparture><Order>2</Order></LegIntermediate>
              <LegAlight><siri:StopPointRef>ch:1:sloid:6302:1:1</siri:StopPointRef>
                <StopPointName><Text xml:lang="de">St. Gallen</Text></StopPointName>
                <PlannedQuay><Text xml:lang="de">3</Text></PlannedQuay>
                <ServiceArrival><TimetabledTime>)" + start + R"(</TimetabledTime>
                  <EstimatedTime>)" + start + R"(</EstimatedTime></ServiceArrival><Order>3</Order></LegAlight>
              <Service><OperatingDayRef>2026-08-09</OperatingDayRef><JourneyRef>ch:1:sjyid:100001:18342-001</JourneyRef>
                <PublicCode>IC1</PublicCode><siri:LineRef>ch:1:slnid:33:1</siri:LineRef><siri:DirectionRef>H</siri:DirectionRef>
                <Mode><PtMode>rail</PtMode><siri:RailSubmode>interRegionalRailService</siri:RailSubmode>
                  <Name><Text xml:lang="de">Zug</Text></Name><ShortName><Text xml:lang="de">IC</Text></ShortName></Mode>
                <PublishedServiceName><Text xml:lang="de">IC1</Text></PublishedServiceName>
                <TrainNumber>718</TrainNumber><siri:OperatorRef>11</siri:OperatorRef>
                <DestinationText><Text xml:lang="de">St. Gallen</Text></DestinationText>
                <SituationFullRefs><SituationFullRef><siri:ParticipantRef>ddip</siri:ParticipantRef>
                  <siri:SituationNumber>works-17</siri:SituationNumber></SituationFullRef></SituationFullRefs>
              </Service></TimedLeg></Leg>)";
    return R"(
        <TripResult><Id>)" + id + R"(</Id><Trip><Id>)" + id + R"(</Id><Duration>PT1H5M</Duration>
            <StartTime>)" + start + R"(</StartTime><EndTime>)" + start + R"(</EndTime><Transfers>1</Transfers>
            <Leg><Id>1</Id><ContinuousLeg>
              <LegStart><Name><Text xml:lang="de">Zürich, Bahnhofplatz</Text></Name></LegStart>
              <LegEnd><siri:StopPointRef>ch:1:sloid:3000:2:2</siri:StopPointRef><Name><Text xml:lang="de">Zürich HB</Text></Name></LegEnd>
              <Service><PersonalModeOfOperation>own</PersonalModeOfOperation><PersonalMode>foot</PersonalMode></Service>
              <Duration>PT4M</Duration></ContinuousLeg></Leg>)"
        + ride
        + R"(<Leg><Id>3</Id><TransferLeg><TransferType>walk</TransferType>
              <LegStart><siri:StopPointRef>ch:1:sloid:6302:1:1</siri:StopPointRef><Name><Text xml:lang="de">St. Gallen</Text></Name></LegStart>
              <LegEnd><siri:StopPointRef>ch:1:sloid:6302:4:7</siri:StopPointRef><Name><Text xml:lang="de">St. Gallen</Text></Name></LegEnd>
              <Duration>PT5M</Duration></TransferLeg></Leg>)"
        + ride + R"(
          </Trip></TripResult>)";
}

// The envelope and its single situation are the same for any count, so the size grows by the trips
// alone. A count of 0 gives a delivery with no trip in it.
QByteArray tripResponse(int tripCount)
{
    QByteArray results;
    for (int index = 0; index < tripCount; ++index)
        results += tripResult(index);
    // The XML declaration must be the very first thing in the document, so this raw string starts
    // without the line break that the fragments above begin with. The root element also binds the
    // siri prefix those fragments use; without it their names would be unbound.
    return R"(<?xml version="1.0" encoding="utf-8"?>
<OJP xmlns:siri="http://www.siri.org.uk/siri" xmlns="http://www.vdv.de/ojp" version="2.0"><OJPResponse>
  <siri:ServiceDelivery><siri:ResponseTimestamp>2026-08-09T14:35:02.4182736+02:00</siri:ResponseTimestamp>
    <siri:ProducerRef>OJP</siri:ProducerRef>
    <OJPTripDelivery><siri:ResponseTimestamp>2026-08-09T14:35:02.4180011+02:00</siri:ResponseTimestamp>
      <TripResponseContext><Situations><PtSituation>
        <siri:CreationTime>2026-08-01T06:00:00Z</siri:CreationTime><siri:ParticipantRef>ddip</siri:ParticipantRef>
        <siri:SituationNumber>works-17</siri:SituationNumber>
        <siri:PublishingActions><siri:PublishingAction><siri:PassengerInformationAction><siri:TextualContent>
          <siri:SummaryContent><siri:SummaryText xml:lang="de">Bauarbeiten zwischen Zürich HB und Winterthur.</siri:SummaryText></siri:SummaryContent>
        </siri:TextualContent></siri:PassengerInformationAction></siri:PublishingAction></siri:PublishingActions>
      </PtSituation></Situations></TripResponseContext>)"
        + results + R"(
    </OJPTripDelivery></siri:ServiceDelivery></OJPResponse></OJP>)";
}

void parseTrips(benchmark::State &state)
{
    // The range is the trip count given by Arg() at the registration below.
    const QByteArray response = tripResponse(int(state.range(0)));
    // DoNotOptimize keeps the compiler from dropping a parse whose result is not used otherwise.
    for (auto _ : state)
        benchmark::DoNotOptimize(OJPParser::trips(response));
    // The library expects the total over all iterations, not the size of one pass: 1000 passes
    // over 20,000 bytes count as 20,000,000.
    state.SetBytesProcessed(qint64(state.iterations()) * response.size());
}

// Builds its input just as parseTrips does and is registered with the same counts, so each of its
// rows has a counterpart over identical bytes.
void expatFloor(benchmark::State &state)
{
    const QByteArray response = tripResponse(int(state.range(0)));
    for (auto _ : state)
        bareExpatPass(response);
    state.SetBytesProcessed(qint64(state.iterations()) * response.size());
}

// Holds what the two sample benchmarks share, so both read the same file and count bytes alike;
// only the pass differs.
void measureOnTheLargestSample(benchmark::State &state, void (*pass)(const QByteArray &))
{
    const QByteArray response = WholePath::largestSample();
    // An empty array means the sample could not be read. Returning before the loop reports this
    // benchmark as failed with the message, while the others still run.
    if (response.isEmpty()) {
        state.SkipWithError("the shared OJP samples are not present");
        return;
    }
    for (auto _ : state)
        pass(response);
    state.SetBytesProcessed(qint64(state.iterations()) * response.size());
}

void wholePath(benchmark::State &state)
{
    // The lambda captures nothing, which is what lets it convert to the plain function pointer the
    // helper takes.
    measureOnTheLargestSample(state, [](const QByteArray &response) { benchmark::DoNotOptimize(WholePath::menuText(response)); });
}

void expatFloorOfTheLargestSample(benchmark::State &state)
{
    measureOnTheLargestSample(state, bareExpatPass);
}

} // namespace

// Two sizes, ten times apart, show whether the time grows in step with the number of trips. The
// counts here and in the next line should stay equal, or the floor no longer matches the parser's
// rows.
BENCHMARK(parseTrips)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(expatFloor)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(wholePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(expatFloorOfTheLargestSample)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
