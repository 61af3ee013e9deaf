#pragma once

#include "DovrelCore/TelemetrySink.h"

#include <QString>

namespace DovrelAnalytics {

// Hands usage signals to the process's analytics client, unchanged.
class AnalyticsSink final : public DovrelCore::TelemetrySink {
public:
    // Configures and starts the shared client; a client already started keeps its configuration.
    AnalyticsSink(const QString &appID, bool isTestMode);

    QCoro::Task<void> send(DovrelCore::Signal signal) override;
};

} // namespace DovrelAnalytics
