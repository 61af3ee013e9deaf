#pragma once

#include "DovrelCore/TelemetrySink.h"

#include <QStringList>

namespace DovrelCore {

// Keeps every signal it is sent, in order.
class RecordingSink final : public TelemetrySink {
public:
    // Named so because Qt reserves "signals" as a keyword.
    const QList<Signal> &recordedSignals() const { return kept; }
    QCoro::Task<void> send(Signal signal) override;
    QStringList names() const;
    void clear();

private:
    QList<Signal> kept;
};

} // namespace DovrelCore
