#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QScrollArea;

namespace Dovrel {

// The panel that drops down from the tray item: a frameless popup around one content widget,
// closed when it loses focus. It is as tall as the content needs at the content's width, and
// scrolls where the screen has less room than that.
class PanelWindow : public QWidget {
    Q_OBJECT

public:
    explicit PanelWindow(QWidget *parent = nullptr);

    // The panel takes ownership; a previous content is deleted.
    void setContent(QWidget *content);
    QWidget *content() const;

    // Shows the panel next to anchor, a point on the tray item in screen pixels; a null anchor
    // means the mouse position.
    void showBeside(QPoint anchor);

    // Top-left corner for a panel of the given size: centred on the anchor across, below an
    // anchor in the upper half of the screen and above one in the lower half, always inside available.
    static QPoint placement(QSize size, QPoint anchor, const QRect &available);

    // The most height a panel may take on the anchor's side without leaving available.
    static int room(QPoint anchor, const QRect &available);

    // The anchor for a tray icon whose place is known: the middle of its edge that faces the
    // middle of the screen, so the panel opens next to the icon instead of over it.
    static QPoint anchorBeside(const QRect &icon, const QRect &screen);

signals:
    // Emitted on every showing of the panel.
    void shown();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fit();
    QRect availableArea() const;

    QScrollArea *m_scrollArea;
    QPoint m_anchor;
};

} // namespace Dovrel
