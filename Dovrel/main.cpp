#include "Dovrel/DovrelApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Dovrel::DovrelApp app;
    application.exec();
    return 0;
}
