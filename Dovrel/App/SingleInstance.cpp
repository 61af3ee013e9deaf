#include "Dovrel/App/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Dovrel {

namespace {

constexpr int activateTimeoutMilliseconds = 5000;

QString lockFileIn(const QString &folder, bool testMode)
{
    return folder + (testMode ? u"/dovrel-test-mode.lock"_s : u"/dovrel.lock"_s);
}

} // namespace

SingleInstance::SingleInstance(const QDBusConnection &bus, bool testMode, QObject *parent)
    : SingleInstance(bus, testMode ? testServiceName : serviceName,
                     lockFileIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), testMode), parent)
{
}

SingleInstance::SingleInstance(const QDBusConnection &bus, QString service, QString lockFilePath, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_service(std::move(service))
    , m_lockFilePath(std::move(lockFilePath))
{
}

SingleInstance::~SingleInstance()
{
    if (!m_ownsName)
        return;
    m_bus.unregisterService(m_service);
    m_bus.unregisterObject(objectPath);
}

bool SingleInstance::claim()
{
    switch (claimName()) {
    case Claim::owned:
        return true;
    case Claim::taken:
        askTheOwner();
        return false;
    case Claim::unavailable:
        break;
    }
    return claimLock();
}

void SingleInstance::Activate()
{
    emit activationRequested();
}

SingleInstance::Claim SingleInstance::claimName()
{
    QDBusConnectionInterface *const daemon = m_bus.isConnected() ? m_bus.interface() : nullptr;
    // The object is there before the name, so that whoever finds the name can call it.
    if (!daemon || !m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return Claim::unavailable;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = daemon->registerService(
        m_service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    m_ownsName = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (m_ownsName)
        return Claim::owned;
    m_bus.unregisterObject(objectPath);
    return reply.isValid() ? Claim::taken : Claim::unavailable;
}

bool SingleInstance::claimLock()
{
    m_lock = std::make_unique<QLockFile>(m_lockFilePath);
    // Only a lock whose process is gone is stale, however long the owner has been running.
    m_lock->setStaleLockTime(0);
    // A lock that cannot be made at all (no runtime folder) must not keep the program from running.
    return m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError;
}

void SingleInstance::askTheOwner()
{
    const QDBusMessage activate = QDBusMessage::createMethodCall(m_service, objectPath, interfaceName, u"Activate"_s);
    // A copy that does not answer still runs, so this one ends all the same.
    m_bus.call(activate, QDBus::BlockWithGui, activateTimeoutMilliseconds);
}

} // namespace Dovrel
