#pragma once

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace Dovrel {

// Keeps one copy of the program running per session. The first copy owns a well-known name on
// the session bus, or, without a bus, a lock file in the runtime folder; a later copy asks the
// owner of the name to show itself and then ends. Test runs use a name and a lock of their own,
// so they never meet a copy run in earnest.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.ashvarne.dovrel")

public:
    static inline const QString serviceName = QStringLiteral("com.ashvarne.dovrel");
    static inline const QString testServiceName = QStringLiteral("com.ashvarne.dovrel.TestMode");
    static inline const QString objectPath = QStringLiteral("/com/ashvarne/dovrel");
    // As in Q_CLASSINFO above.
    static inline const QString interfaceName = QStringLiteral("com.ashvarne.dovrel");

    // The name and the lock for normal or for test runs.
    SingleInstance(const QDBusConnection &bus, bool testMode, QObject *parent = nullptr);
    SingleInstance(const QDBusConnection &bus, QString service, QString lockFilePath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the first; it holds the name or the lock until it is destroyed.
    // False when another copy runs; over the bus it has been asked to show itself. Where neither
    // a name nor a lock can be had, every copy is the first.
    bool claim();

public slots:
    // Called over the bus by a later copy.
    Q_SCRIPTABLE void Activate();

signals:
    void activationRequested();

private:
    enum class Claim { owned, taken, unavailable };

    Claim claimName();
    bool claimLock();
    void askTheOwner();

    QDBusConnection m_bus;
    QString m_service;
    QString m_lockFilePath;
    bool m_ownsName = false;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace Dovrel
