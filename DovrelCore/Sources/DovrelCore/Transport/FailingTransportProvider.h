#pragma once

#include "DovrelCore/Transport/TransportProvider.h"

#include <exception>

namespace DovrelCore {

// Fails every request with one error: the source of a timetable service that cannot be used,
// such as one whose configuration is broken.
class FailingTransportProvider final : public TransportProvider {
public:
    using TransportProvider::trips;

    explicit FailingTransportProvider(std::exception_ptr failure);

    QCoro::Task<QList<Station>> stations(QString matching) override;
    QCoro::Task<QList<Trip>> trips(QString from, QString to, QDateTime at, int limit) override;

    const std::exception_ptr &failure() const { return error; }

private:
    std::exception_ptr error;
};

} // namespace DovrelCore
