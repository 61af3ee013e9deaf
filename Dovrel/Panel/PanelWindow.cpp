/*
 * Wraps one content widget in a scroll area inside a popup and keeps the popup sized and placed
 * beside an anchor point. showBeside stores the anchor, and fit then measures the content, limits
 * the height to the room on the anchor's side and moves the window. The stored anchor lets fit run
 * again when the content changes while the panel is open. The static functions do the geometry
 * from their arguments alone.
 */
#include "Dovrel/Panel/PanelWindow.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace Dovrel {

namespace {

// Shared by placement and room, which must agree on the side. An anchor exactly at the centre
// counts as the lower half.
bool opensBelow(QPoint anchor, const QRect &available)
{
    return anchor.y() < available.center().y();
}

// The content's own width, and the height its layout needs at that width.
QSize neededSize(QWidget &content)
{
    // Polishing applies the style and fonts first; a hint taken before that could measure the
    // wrong font.
    content.ensurePolished();
    const QSize hint = content.sizeHint();
    const int width = std::clamp(hint.width(), content.minimumWidth(), content.maximumWidth());
    const int height = content.hasHeightForWidth() ? content.heightForWidth(width) : hint.height();
    return {width, std::max({height, content.minimumHeight(), content.minimumSizeHint().height()})};
}

} // namespace

PanelWindow::PanelWindow(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_scrollArea(new QScrollArea)
{
    setObjectName(QStringLiteral("panel"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Layout requests of the content reach the viewport as its parent, so eventFilter watches it.
    m_scrollArea->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
}

void PanelWindow::setContent(QWidget *content)
{
    // takeWidget hands ownership back to the caller, so the old content has to be deleted here;
    // with no content it returns null and the delete does nothing.
    delete m_scrollArea->takeWidget();
    if (!content)
        return;
    m_scrollArea->setWidget(content);
    // A hidden panel needs no fitting now, since showBeside does it before showing.
    if (isVisible())
        fit();
}

QWidget *PanelWindow::content() const
{
    return m_scrollArea->widget();
}

void PanelWindow::showBeside(QPoint anchor)
{
    m_anchor = anchor.isNull() ? QCursor::pos() : anchor;
    // Fitted before show(), so the panel does not appear at its old place or size first.
    fit();
    show();
    raise();
    activateWindow();
}

QRect PanelWindow::availableArea() const
{
    const QScreen *screen = QGuiApplication::screenAt(m_anchor);
    // The anchor may lie on no screen. If there is no primary screen either, the invalid rectangle
    // makes fit set the size without moving.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Sized from the content's height for its width, since the size hints of wrapped text guess at a
// width; a content taller than the room on the anchor's side scrolls, with the bar beside it.
void PanelWindow::fit()
{
    QWidget *shown = content();
    if (!shown)
        return;
    QSize size = neededSize(*shown);
    const QRect available = availableArea();
    if (!available.isValid()) {
        setFixedSize(size);
        return;
    }
    const int height = room(m_anchor, available);
    // The scroll bar's width is added so that it does not cut into the content. On a screen area
    // with top 0 and height 1080, an anchor at y 30 leaves 1050; a content 1200 tall gets height
    // 1050 and the wider frame.
    if (size.height() > height)
        size = {size.width() + m_scrollArea->verticalScrollBar()->sizeHint().width(), height};
    setFixedSize(size);
    move(placement(size, m_anchor, available));
}

QPoint PanelWindow::placement(QSize size, QPoint anchor, const QRect &available)
{
    // For width 330, an anchor at x 1900 and an area from 0 to 1919, centring gives 1735, and the
    // clamp pulls it back to 1590. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp forbids, when the panel is wider than the area.
    const int left = std::clamp(anchor.x() - size.width() / 2, available.left(),
                                std::max(available.left(), available.right() + 1 - size.width()));
    // QRect::bottom() is the last row inside the rectangle, so the edge just past it is bottom() +
    // 1.
    const int wanted = opensBelow(anchor, available) ? std::max(anchor.y(), available.top())
                                                     : std::min(anchor.y(), available.bottom() + 1) - size.height();
    const int top = std::clamp(wanted, available.top(),
                               std::max(available.top(), available.bottom() + 1 - size.height()));
    return {left, top};
}

int PanelWindow::room(QPoint anchor, const QRect &available)
{
    if (opensBelow(anchor, available))
        return available.bottom() + 1 - std::max(anchor.y(), available.top());
    return std::min(anchor.y(), available.bottom() + 1) - available.top();
}

QPoint PanelWindow::anchorBeside(const QRect &icon, const QRect &screen)
{
    const bool inUpperHalf = icon.center().y() < screen.center().y();
    // One pixel outside the icon: an icon with top 0 and height 24 gives y 24 in the upper half,
    // while one with top 1056 in the lower half gives 1055.
    return {icon.center().x(), inUpperHalf ? icon.bottom() + 1 : icon.top() - 1};
}

bool PanelWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hide();
    return QWidget::event(event);
}

// A content whose size hint changes while the panel is open asks the viewport for a new layout:
// the panel then grows or shrinks with it.
bool PanelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::LayoutRequest && isVisible())
        fit();
    return QWidget::eventFilter(watched, event);
}

void PanelWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, not from a call to show(), and are not
    // reported.
    if (!event->spontaneous())
        emit shown();
}

} // namespace Dovrel
