// A timetable service on this machine for the end-to-end test of the live wiring. It answers
// every request with the given status and the body read from the given file (none without one),
// and reports on standard output, one line each:
//   url URL                 where it listens
//   request AUTHORIZATION   a request arrived, with its Authorization header
// It runs until it is stopped.
// Usage: loopback-ojp-server STATUS [BODY-FILE]

#include "TestSupport/LocalHttpServer.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void report(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &message)
{
    std::fputs(qPrintable(u"loopback-ojp-server: "_s + message + u'\n'), stderr);
    std::exit(1);
}

QByteArray bodyFrom(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(u"cannot read "_s + path);
    return file.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool statusOk = false;
    const int status = arguments.value(1).toInt(&statusOk);
    if (arguments.size() < 2 || arguments.size() > 3 || !statusOk)
        fail(u"usage: loopback-ojp-server STATUS [BODY-FILE]"_s);

    TestSupport::LocalHttpServer server;
    server.answer(status, bodyFrom(arguments.value(2)));
    QObject::connect(&server, &TestSupport::LocalHttpServer::requestReceived, &server, [&server] {
        report("request " + server.requests().constLast().headers.value("authorization"));
    });
    report("url " + server.url().toEncoded());
    return application.exec();
}
