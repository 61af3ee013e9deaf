/*
 * Starts the application in stages: identity first, then command-line requests that end the
 * process with a status, then the claim to be the single instance. Only a process that wins the
 * claim builds the app and enters the event loop.
 */
#include "Dovrel/App/ApplicationIdentity.h"
#include "Dovrel/App/CommandLine.h"
#include "Dovrel/App/DovrelApp.h"
#include "Dovrel/App/SingleInstance.h"
#include "Dovrel/App/TerminationSignals.h"
#include "Dovrel/Model/AppModel.h"

#include <QApplication>

using namespace Dovrel;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationIdentity::apply(AppModel::appDisplayName());
    const QStringList arguments = QCoreApplication::arguments();
    if (const std::optional<int> status = CommandLine::handle(arguments))
        return *status;

    // From here on a signal to end waits for the event loop, which then ends at once.
    const TerminationSignals termination;
    SingleInstance instance(QDBusConnection::sessionBus(), AppModel::isTestLaunch(arguments));
    if (!instance.claim())
        return 0;
    // Declared after the instance, so it is destroyed before it.
    DovrelApp app;
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [&app] { app.showPanel(QPoint()); });
    return application.exec();
}
