#pragma once

// SIGTERM (logout, shutdown), SIGHUP (the terminal went away) and SIGINT
// (Ctrl+C) would end the program on the spot and lose what it keeps in
// memory. While an object of this class lives they are caught instead: the
// handler only writes the signal's number into a pipe, and the event loop
// reads it and reports terminationRequested, so the program can end through
// its normal closing steps. One object at a time.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Catches the signals at once; one that arrives before arm() waits in the pipe.
    explicit TerminationSignals(QObject* parent = nullptr);
    // Restores the handlers that were in place before.
    ~TerminationSignals() override;

    // Starts reporting, also the signals caught so far.
    void arm();

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
