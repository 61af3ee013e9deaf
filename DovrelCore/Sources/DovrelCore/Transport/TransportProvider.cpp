/*
 * Forwards trips() without a limit to the virtual overload, adding defaultTripLimit.
 */
#include "DovrelCore/Transport/TransportProvider.h"

namespace DovrelCore {

QCoro::Task<QList<Trip>> TransportProvider::trips(QString from, QString to, QDateTime at)
{
    return trips(std::move(from), std::move(to), std::move(at), defaultTripLimit);
}

} // namespace DovrelCore
