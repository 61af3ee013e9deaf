/*
 * Paints a faint full ring with a brighter arc on top, placed by the current angle of a looping
 * animation. Each new angle schedules a repaint, and the show and hide events start and stop the
 * animation.
 */
#include "Dovrel/Windows/BusyIndicator.h"

#include "Dovrel/Widgets/ViewStyle.h"

#include <QPainter>

namespace Dovrel {

namespace {

constexpr int turnMilliseconds = 900;
constexpr qreal strokeWidth = 2.0;

} // namespace

BusyIndicator::BusyIndicator(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(diameter, diameter);
    turn.setStartValue(0.0);
    turn.setEndValue(360.0);
    turn.setDuration(turnMilliseconds);
    // A loop count of -1 repeats until stop is called.
    turn.setLoopCount(-1);
    connect(&turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so without this inset half of it would be cut off at the
    // widget's edge.
    const QRectF ring = QRectF(rect()).adjusted(strokeWidth, strokeWidth, -strokeWidth, -strokeWidth);
    QColor track = ViewStyle::secondaryColour();
    track.setAlphaF(0.2F);
    painter.setPen(QPen(track, strokeWidth));
    painter.drawEllipse(ring);
    painter.setPen(QPen(ViewStyle::secondaryColour(), strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise; the arc turns clockwise.
    const int start = int((90.0 - turn.currentValue().toReal()) * 16);
    // At value 0 the arc starts at 1440, the top; at 90 it starts at 0, the right. The negative
    // span draws 100 degrees clockwise.
    painter.drawArc(ring, start, -100 * 16);
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    turn.start();
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    turn.stop();
}

} // namespace Dovrel
