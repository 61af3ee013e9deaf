/*
 * Passes usage signals to a sink only while consent is on, and keeps the request count that the
 * next heartbeat reports. Counting goes on without consent but nothing is sent; a heartbeat that
 * falls due takes the count and restarts the interval either way.
 */
#include "DovrelCore/TelemetryReporter.h"

#include "DovrelCore/SettingName.h"

#include <utility>

namespace DovrelCore {

TelemetryReporter::TelemetryReporter(std::shared_ptr<TelemetrySink> sink, std::shared_ptr<const Clock> clock,
    bool enabled)
    : signalSink(std::move(sink))
    , clock(std::move(clock))
    , enabled(enabled)
{
}

void TelemetryReporter::setEnabled(bool enabled)
{
    this->enabled = enabled;
}

bool TelemetryReporter::isEnabled() const
{
    return enabled;
}

QCoro::Task<void> TelemetryReporter::record(Signal signal)
{
    if (enabled)
        co_await signalSink->send(std::move(signal));
}

void TelemetryReporter::countRequest()
{
    ++requestCount;
}

int TelemetryReporter::requestsSinceHeartbeat() const
{
    return requestCount;
}

QCoro::Task<bool> TelemetryReporter::heartbeatIfDue(int connections, Settings settings, double interval)
{
    const QDateTime now = clock->now();
    // Without an earlier heartbeat the first call is due at once. Dividing by 1000.0 keeps the
    // fraction, so with an interval of 60 a gap of 59.9 seconds is still too short.
    if (lastHeartbeat && lastHeartbeat->msecsTo(now) / 1000.0 < interval)
        co_return false;

    // Settled before the send is awaited, so that a call during the send finds nothing due.
    lastHeartbeat = now;
    // Requests counted while the send is awaited belong to the next heartbeat.
    const int requests = std::exchange(requestCount, 0);
    if (!enabled)
        co_return false;

    co_await signalSink->send(Signal::dailyHeartbeat({
        connectionBucket(connections),
        requestBucket(requests),
        languageTag(settings.language),
        minutesBucket(settings.manualOverrideMinutes),
        settings.launchAtLogin,
        settings.showTrackInMenuBar,
        settings.automaticUpdates,
        penaltyBucket(settings.transferPenaltyPercent),
    }));
    co_return true;
}

QCoro::Task<void> TelemetryReporter::recordChanges(Settings from, Settings to)
{
    if (!enabled)
        co_return;
    // The local pointer keeps the sink alive across the awaits. Consent is read once above, so one
    // batch of changes is sent whole.
    const std::shared_ptr<TelemetrySink> target = signalSink;
    for (const SettingName name : settingChanges(from, to))
        co_await target->send(Signal::settingChanged(name));
}

TelemetrySink &TelemetryReporter::sink() const
{
    return *signalSink;
}

} // namespace DovrelCore
