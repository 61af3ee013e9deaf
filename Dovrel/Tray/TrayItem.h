#pragma once

#include "DovrelCore/MenuBarTitle.h"

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class QDBusServiceWatcher;
class QSystemTrayIcon;

namespace Dovrel {

class DesktopColourScheme;
class StatusNotifierItem;

// The application's item in the panel's tray. It is published as a status notifier item on
// the given bus whenever a status notifier watcher is there, so that hosts can show the title
// as text beside the icon; otherwise it is a plain system tray icon with the same icon and
// tool tip. Without a track the icon is the themed symbolic icon, with pixmaps beside it for
// hosts that draw no themed icons; the pixmaps are drawn again when the palette or the desktop's
// colour scheme changes.
class TrayItem : public QObject {
    Q_OBJECT

public:
    explicit TrayItem(const QDBusConnection &bus, QObject *parent = nullptr);
    ~TrayItem() override;

    void setTitle(const DovrelCore::MenuBarTitle &title);
    const DovrelCore::MenuBarTitle &title() const { return m_title; }
    // The menu's notice, shown as the published tool tip's text below the title.
    void setNotice(const std::optional<QString> &notice);

    QString serviceName() const { return m_serviceName; }
    bool isPublishedOnBus() const { return m_published; }
    QIcon icon() const { return m_icon; }
    QString toolTip() const { return m_toolTip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A click asked for the panel; position is the item's place on the screen as far as known.
    void activated(QPoint position);
    void publishedOnBusChanged(bool published);

private:
    void update();
    void registerWithWatcher();
    void setPublished(bool published);
    void showFallback();
    QPoint fallbackAnchor() const;
    void hideFallback();

    QDBusConnection m_bus;
    QString m_serviceName;
    DovrelCore::MenuBarTitle m_title;
    std::optional<QString> m_notice;
    QIcon m_icon;
    QString m_toolTip;
    bool m_published = false;
    QObject *m_busObject = nullptr;
    StatusNotifierItem *m_adaptor = nullptr;
    DesktopColourScheme *m_colourScheme = nullptr;
    QString m_iconThemePath;
    QDBusServiceWatcher *m_watcher = nullptr;
    QSystemTrayIcon *m_fallback = nullptr;
};

} // namespace Dovrel
