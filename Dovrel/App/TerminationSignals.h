#pragma once

#include <QObject>

class QSocketNotifier;

namespace Dovrel {

// Ends the event loop with status 0 on SIGTERM and SIGINT, as when the session logs out, so that
// everything is torn down in order. The handler only writes a byte into a socket pair; the event
// loop reads it. One at a time; the default handlers come back when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    static void onSignal(int signal);
    void quit();

    int m_sockets[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Dovrel
