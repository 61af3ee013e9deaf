#pragma once

#include "DovrelCore/Station.h"
#include "DovrelCore/Trip.h"
#include "DovrelCore/Transport/XMLNode.h"

#include <QByteArray>
#include <QList>

// Reads the bodies of OJP 2.0 responses into the core's values. Elements are found by their local
// names wherever they stand, whatever namespace prefix the service used. The entry points throw
// TransportError: malformedResponse for unreadable XML or an error condition the service reports,
// noResults when that condition says nothing was found. Records that lack a required element are
// left out silently. They keep no state and may run on any thread.
namespace DovrelCore::OJPParser {

// The trips of a trip response, sorted by start time; trips starting together keep document order.
// The geometry of the legs, which nothing here reads, is not built into the tree.
QList<Trip> trips(const QByteArray &data);
// The same, from a response already read into a tree.
QList<Trip> trips(const XMLNode &document);

// The stops of a location information response, in document order.
QList<Station> stations(const QByteArray &data);
QList<Station> stations(const XMLNode &document);

} // namespace DovrelCore::OJPParser
