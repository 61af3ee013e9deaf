#pragma once

#include "DovrelCore/ConnectionRow.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace Dovrel {

class PlainButton;

// One saved connection in the panel: the marker and the label select it; the arrow opens its
// timetable in the browser.
class ConnectionRowView : public QWidget {
    Q_OBJECT
public:
    ConnectionRowView(const DovrelCore::ConnectionRow &row, const QString &language, std::function<void()> activate,
        QWidget *parent = nullptr);

    const DovrelCore::ConnectionRow &row() const { return shownRow; }
    bool isHovering() const { return hovering; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    DovrelCore::ConnectionRow shownRow;
    bool hovering = false;
};

} // namespace Dovrel
