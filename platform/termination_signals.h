#pragma once

// SIGTERM, SIGHUP and SIGINT turned into a Qt signal on the event loop, so a
// program ends through its own closing steps when the session or a user asks
// it to. The handler only writes one byte to a pipe; everything else runs on
// the main thread.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers for the life of the object (one object at a time).
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
};
