#pragma once

#include "DovrelCore/Clock.h"
#include "DovrelCore/Settings.h"
#include "DovrelCore/TelemetrySink.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

namespace DovrelCore {

// Gates usage counts by the user's consent and counts timetable requests
// between heartbeats. The last heartbeat is held in memory only.
class TelemetryReporter {
public:
    TelemetryReporter(std::shared_ptr<TelemetrySink> sink, std::shared_ptr<const Clock> clock, bool enabled);

    void setEnabled(bool enabled);
    bool isEnabled() const;

    QCoro::Task<void> record(Signal signal);
    void countRequest();
    int requestsSinceHeartbeat() const;
    // Sends a heartbeat when none fell due within `interval` seconds; true when one was sent.
    QCoro::Task<bool> heartbeatIfDue(int connections, Settings settings, double interval);
    QCoro::Task<void> recordChanges(Settings from, Settings to);

    TelemetrySink &sink() const;

private:
    std::shared_ptr<TelemetrySink> signalSink;
    std::shared_ptr<const Clock> clock;
    bool enabled;
    std::optional<QDateTime> lastHeartbeat;
    int requestCount = 0;
};

} // namespace DovrelCore
