/*
 * Draws a small black tram from vector shapes into a transparent square image, sized in whole
 * pixels for the requested side and scale. Opaque shapes go down first and the openings are then
 * erased from them, so the alpha channel alone carries the picture and a caller can recolour it as
 * a mask.
 */
#include "Dovrel/Tray/TramSymbol.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Dovrel::TramSymbol {

namespace {

// Drawn on a 16 × 16 grid: pantograph, body with the windscreen and lamps cut out, and the bogies.
void paint(QPainter &painter)
{
    QPen pen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(5.5, 1), QPointF(10.5, 1));
    painter.drawLine(QPointF(8, 1), QPointF(8, 3.5));
    painter.drawLine(QPointF(5.5, 13), QPointF(4.5, 15));
    painter.drawLine(QPointF(10.5, 13), QPointF(11.5, 15));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(3, 3.5, 10, 10), 2.2, 2.2);

    // From here shapes erase instead of paint: DestinationOut removes what lies under them, so the
    // opaque brush leaves clear holes.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawRoundedRect(QRectF(4.5, 5, 7, 3.8), 0.9, 0.9);
    painter.drawEllipse(QPointF(5.6, 11), 0.9, 0.9);
    painter.drawEllipse(QPointF(10.4, 11), 0.9, 0.9);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace

QImage render(qreal side, qreal scale)
{
    // Rounding up keeps a fractional size from losing a pixel: 15 at scale 1.5 is 22.5 and gives
    // 23.
    const int pixels = int(std::ceil(side * scale));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / 16.0, pixels / 16.0);
    paint(painter);
    painter.end();
    // Set only after painting, since a painter opened on an image with a ratio would apply that
    // ratio on top of the grid scale.
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace Dovrel::TramSymbol
