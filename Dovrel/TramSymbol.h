#pragma once

#include <QIcon>
#include <QImage>

// The tram drawn in black on transparent, for the tray item when there is no trip to tell about.
namespace Dovrel::TramSymbol {

// A square image of side points (device-independent pixels) at the given pixel ratio.
QImage render(qreal side, qreal scale);
// A mask icon holding the symbol at the usual tray sizes.
QIcon icon();

} // namespace Dovrel::TramSymbol
