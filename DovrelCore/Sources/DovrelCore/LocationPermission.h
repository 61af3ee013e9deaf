#pragma once

namespace DovrelCore {

enum class LocationPermission {
    notDetermined,
    granted,
    denied,
    servicesOff,
};

// Whether location may be used or still be asked for.
bool isUsable(LocationPermission permission);

} // namespace DovrelCore
