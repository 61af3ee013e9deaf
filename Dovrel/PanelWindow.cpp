/*
 * Shows one content widget in a popup beside an anchor point and leaves the sizing to its layout,
 * without scrolling. showBeside settles the size first, since the placement depends on it, and
 * then moves and shows the window. Losing the activation hides it again.
 */
#include "Dovrel/PanelWindow.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace Dovrel {

PanelWindow::PanelWindow(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("panel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout holds the window at its size hint, so the panel grows and shrinks with its
    // content and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PanelWindow::setContent(QWidget *content)
{
    // Deleting a child widget also takes it out of the layout. A null content just leaves the
    // panel empty.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void PanelWindow::showBeside(QPoint anchor)
{
    if (anchor.isNull())
        anchor = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();

    // Brings the size up to date before placement reads it; a stale one would put the panel off
    // centre or, above the anchor, at the wrong height.
    adjustSize();
    if (screen)
        move(placement(frameGeometry().size(), anchor, screen->availableGeometry()));
    show();
    raise();
    activateWindow();
}

QPoint PanelWindow::placement(QSize size, QPoint anchor, const QRect &available)
{
    // The inner max keeps the clamp's bounds in order when the panel is wider than the area; the
    // panel then starts at the left edge.
    const int left = std::clamp(anchor.x() - size.width() / 2, available.left(),
                                std::max(available.left(), available.right() + 1 - size.width()));
    const bool below = anchor.y() < available.center().y();
    // Above an anchor at y 1055, a panel 400 tall starts at 655, so that its lower edge meets the
    // anchor.
    const int wanted = below ? std::max(anchor.y(), available.top())
                             : std::min(anchor.y(), available.bottom() + 1) - size.height();
    const int top = std::clamp(wanted, available.top(),
                               std::max(available.top(), available.bottom() + 1 - size.height()));
    return {left, top};
}

QPoint PanelWindow::anchorBeside(const QRect &icon, const QRect &screen)
{
    const bool inUpperHalf = icon.center().y() < screen.center().y();
    return {icon.center().x(), inUpperHalf ? icon.bottom() + 1 : icon.top() - 1};
}

bool PanelWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hide();
    return QWidget::event(event);
}

void PanelWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only showings by the program count; spontaneous events come from the window system.
    if (!event->spontaneous())
        emit shown();
}

} // namespace Dovrel
