#pragma once

#include <QAbstractButton>

class QHBoxLayout;

namespace Dovrel {

// A button that draws only its label, laid out in a row the owner fills, and optionally the hover
// fill behind it. The whole rectangle is clickable; a disabled one shows neither fill nor hand.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlainButton(QWidget *parent = nullptr);

    QHBoxLayout *row() const { return rowLayout; }
    void setHoverHighlight(bool enabled) { highlightsHover = enabled; }
    bool isHovering() const { return hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void updateCursor();

    QHBoxLayout *rowLayout;
    bool highlightsHover = false;
    bool hovering = false;
};

} // namespace Dovrel
