#pragma once

#include <QByteArray>
#include <QTimeZone>

namespace DovrelCore::TimeZone {

// Europe/Zurich, made once; UTC where the system does not know that zone.
const QTimeZone &zurich();

// The named zone, or UTC when the system does not know it.
QTimeZone namedOrUtc(const QByteArray &ianaId);

} // namespace DovrelCore::TimeZone
