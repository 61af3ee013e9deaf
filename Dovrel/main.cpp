#include "Dovrel/AppModel.h"
#include "Dovrel/ApplicationIdentity.h"
#include "Dovrel/DovrelApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Dovrel::ApplicationIdentity::apply(Dovrel::AppModel::appDisplayName());
    Dovrel::DovrelApp app;
    application.exec();
    return 0;
}
