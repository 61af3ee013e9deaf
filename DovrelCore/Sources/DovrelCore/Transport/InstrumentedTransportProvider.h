#pragma once

#include "DovrelCore/TelemetryReporter.h"
#include "DovrelCore/Transport/TransportProvider.h"

#include <memory>

namespace DovrelCore {

// Passes every request to the upstream unchanged, counts it on the reporter and
// reports rate limiting.
class InstrumentedTransportProvider final : public TransportProvider {
public:
    using TransportProvider::trips;

    InstrumentedTransportProvider(std::shared_ptr<TransportProvider> upstream,
        std::shared_ptr<TelemetryReporter> reporter);

    QCoro::Task<QList<Station>> stations(QString matching) override;
    QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at, int limit) override;

    const std::shared_ptr<TransportProvider> &upstreamProvider() const { return upstream; }

private:
    std::shared_ptr<TransportProvider> upstream;
    std::shared_ptr<TelemetryReporter> reporter;
};

} // namespace DovrelCore
