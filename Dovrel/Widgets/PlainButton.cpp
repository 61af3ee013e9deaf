#include "Dovrel/Widgets/PlainButton.h"

#include "Dovrel/Widgets/ViewStyle.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace Dovrel {

PlainButton::PlainButton(QWidget *parent)
    : QAbstractButton(parent)
    , rowLayout(new QHBoxLayout(this))
{
    rowLayout->setContentsMargins(0, 0, 0, 0);
    updateCursor();
    setAttribute(Qt::WA_Hover);
    // A click leaves the keyboard focus where it is, as in a menu.
    setFocusPolicy(Qt::TabFocus);
}

QSize PlainButton::sizeHint() const
{
    return rowLayout->sizeHint();
}

QSize PlainButton::minimumSizeHint() const
{
    return rowLayout->minimumSize();
}

void PlainButton::paintEvent(QPaintEvent *)
{
    if (!highlightsHover || !hovering || !isEnabled())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ViewStyle::hoverFill());
}

void PlainButton::enterEvent(QEnterEvent *event)
{
    hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PlainButton::leaveEvent(QEvent *event)
{
    hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PlainButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        updateCursor();
        update();
    }
    QAbstractButton::changeEvent(event);
}

// Only a button that can be pressed shows the hand.
void PlainButton::updateCursor()
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// Clicks on the label's parts belong to the button.
void PlainButton::childEvent(QChildEvent *event)
{
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget *>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QAbstractButton::childEvent(event);
}

} // namespace Dovrel
