#pragma once

#include <QColor>
#include <QWidget>

namespace Dovrel {

// Holds one widget on a rounded rectangle filled with one colour.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    RoundedPanel(QWidget *content, const QColor &fill, qreal radius, QWidget *parent = nullptr);

    QColor fill() const { return fillColour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fillColour;
    qreal cornerRadius;
};

} // namespace Dovrel
