#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace Dovrel {

// A small spinning arc that shows that something is under way. It turns only while it is shown.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 16;

    explicit BusyIndicator(QWidget *parent = nullptr);

    bool isSpinning() const { return turn.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation turn;
};

} // namespace Dovrel
