#pragma once

#include <QByteArray>
#include <QString>

// The whole way of a trip response to the user: the trip parser, the trip choice, the menu model
// and the plain-text rendering, over the largest real response of the Swiss service.
namespace WholePath {

// The real response (Fribourg to Bern, 622 KB, mostly the geometry of the legs), read in place
// from the shared OJP samples; empty when they are not present.
QByteArray largestSample();

// The menu text for the connection Fribourg to Bern, a few minutes before its first trip.
QString menuText(const QByteArray &response);

} // namespace WholePath
