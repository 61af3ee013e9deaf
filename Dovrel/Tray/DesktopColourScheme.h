#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

namespace Dovrel {

// The desktop's preferred colour scheme, as the settings portal on the given bus tells it, and
// followed as the user switches it. Without a portal there is no preference.
class DesktopColourScheme : public QObject {
    Q_OBJECT

public:
    enum class Preference { none, dark, light };

    explicit DesktopColourScheme(const QDBusConnection &bus, QObject *parent = nullptr);

    Preference preference() const { return m_preference; }

signals:
    void changed();

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setPreference(const QVariant &value);

    QDBusConnection m_bus;
    Preference m_preference = Preference::none;
};

} // namespace Dovrel
