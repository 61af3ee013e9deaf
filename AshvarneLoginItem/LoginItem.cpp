/*
 * Applies the launch-at-login wish through whichever LoginItemService it owns. apply() reads the
 * status, lets LoginItemReconciler choose the action, carries it out and reads the status again;
 * failures end up in the log.
 */
#include "AshvarneLoginItem/LoginItem.h"

#include "AshvarneLoginItem/LoginItemError.h"
#include "AshvarneLoginItem/LoginItemReconciler.h"

#include <QtGlobal>

using namespace Qt::Literals::StringLiterals;

namespace AshvarneLoginItem {

namespace {

void logFailure(const QString &appName, bool desired, const QString &description)
{
    const QString verb = desired ? u"register"_s : u"unregister"_s;
    const QString line = appName + u": login item "_s + verb + u" failed \u2014 "_s + description;
    // The line is an argument, never the format: a percent sign in it is printed as it stands.
    qWarning("%s", qUtf8Printable(line));
}

} // namespace

LoginItem::LoginItem(std::unique_ptr<LoginItemService> service, QString appName)
    : service(std::move(service))
    , name(std::move(appName))
{
}

LoginItemStatus LoginItem::currentStatus() const
{
    return service->status();
}

LoginItemStatus LoginItem::apply(bool desired) const
{
    const LoginItemStatus before = service->status();
    // Returning here keeps an unneeded change from reaching the service and saves the second read.
    if (LoginItemReconciler::action(desired, before) == LoginItemAction::nothing)
        return before;
    try {
        if (desired)
            service->registerItem();
        else
            service->unregisterItem();
    } catch (const LoginItemError &error) {
        // LoginItemError derives from std::exception, so its handler must stay first or the
        // general one would take its errors.
        logFailure(name, desired, error.description());
    } catch (const std::exception &error) {
        logFailure(name, desired, QString::fromUtf8(error.what()));
    }
    // Read again rather than assumed: after a refusal this tells the caller what really holds.
    return service->status();
}

} // namespace AshvarneLoginItem
