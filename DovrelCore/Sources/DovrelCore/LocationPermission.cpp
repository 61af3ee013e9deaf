/*
 * Sorts permission states into usable or not; an undecided one counts as usable because asking is
 * still possible.
 */
#include "DovrelCore/LocationPermission.h"

namespace DovrelCore {

bool isUsable(LocationPermission permission)
{
    switch (permission) {
    case LocationPermission::notDetermined:
    case LocationPermission::granted:
        return true;
    case LocationPermission::denied:
    case LocationPermission::servicesOff:
        return false;
    }
    return false;
}

} // namespace DovrelCore
