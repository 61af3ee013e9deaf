#pragma once

#include <QImage>

// The tram drawn in black on transparent, for the tray item when there is no trip to tell about.
namespace Dovrel::TramSymbol {

// A square image of side points (device-independent pixels) at the given pixel ratio.
QImage render(qreal side, qreal scale);

} // namespace Dovrel::TramSymbol
