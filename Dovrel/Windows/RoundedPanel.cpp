/*
 * Lays out one content widget without margins and paints the rounded background behind it.
 */
#include "Dovrel/Windows/RoundedPanel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Dovrel {

RoundedPanel::RoundedPanel(QWidget *content, const QColor &fill, qreal radius, QWidget *parent)
    : QWidget(parent)
    , fillColour(fill)
    , cornerRadius(radius)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the panel the content's parent, so the content is deleted with the panel.
    layout->addWidget(content);
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would draw an outline around the fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColour);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

} // namespace Dovrel
