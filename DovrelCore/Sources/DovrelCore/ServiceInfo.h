#pragma once

#include <QString>

#include <optional>

namespace DovrelCore {

// The vehicle service of a ride.
struct ServiceInfo {
    QString lineName;
    QString mode;
    std::optional<QString> destination;
    std::optional<QString> category;
    bool cancelled = false;
    bool unplanned = false;

    // A purely numeric line gets the letter of its mode, so that tram 11 reads "T11".
    static QString displayLineName(const QString &published, const QString &mode);

    bool operator==(const ServiceInfo &) const = default;
};

} // namespace DovrelCore
