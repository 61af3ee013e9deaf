/*
 * Follows the desktop's colour scheme setting over D-Bus. The constructor subscribes to changes
 * and then asks for the current value without blocking. Both routes end in setPreference, which
 * reduces the variant to a preference and signals only when that differs from the stored one.
 */
#include "Dovrel/Tray/DesktopColourScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace Dovrel {

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearance = u"org.freedesktop.appearance"_s;
const QString colourSchemeKey = u"color-scheme"_s;

// Read answers the value inside one more variant than SettingChanged carries.
QVariant unwrapped(QVariant value)
{
    // A Read answer still holds a wrapped variant here and takes a turn of the loop; a plain
    // number from the signal takes none.
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The portal's values: 0 no preference, 1 prefer dark, 2 prefer light.
DesktopColourScheme::Preference preferenceFrom(const QVariant &value)
{
    bool isNumber = false;
    const uint scheme = unwrapped(value).toUInt(&isNumber);
    if (!isNumber)
        return DesktopColourScheme::Preference::none;
    switch (scheme) {
    case 1:
        return DesktopColourScheme::Preference::dark;
    case 2:
        return DesktopColourScheme::Preference::light;
    // Takes in 0 as well as numbers outside the known range, so 3 counts as no preference.
    default:
        return DesktopColourScheme::Preference::none;
    }
}

} // namespace

DesktopColourScheme::DesktopColourScheme(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Subscribing before reading leaves no gap in which a switch could go unnoticed. The slot is
    // looked up by its text at run time, so its name and argument types must match settingChanged.
    m_bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    const QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s)
        << appearance << colourSchemeKey;
    // Parented to this object, so a watcher still waiting is destroyed with it.
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *pending;
        // An error reply leaves the preference as it was.
        if (reply.isValid())
            setPreference(reply.value().variant());
    });
}

void DesktopColourScheme::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearance && key == colourSchemeKey)
        setPreference(value.variant());
}

void DesktopColourScheme::setPreference(const QVariant &value)
{
    const Preference preference = preferenceFrom(value);
    // A first answer of 0 equals the initial none, so nothing is emitted for it.
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit changed();
}

} // namespace Dovrel
