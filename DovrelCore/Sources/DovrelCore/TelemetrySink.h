#pragma once

#include "DovrelCore/Signal.h"

#include <QCoroTask>

namespace DovrelCore {

// Where usage counts leave the core. Sending never fails.
class TelemetrySink {
public:
    virtual ~TelemetrySink() = default;
    virtual QCoro::Task<void> send(Signal signal) = 0;
};

class NoopSink final : public TelemetrySink {
public:
    QCoro::Task<void> send(Signal signal) override;
};

} // namespace DovrelCore
