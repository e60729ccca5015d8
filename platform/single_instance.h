#pragma once

// One running copy per user. The first copy holds a lock file in the user's
// runtime folder and listens on a local (Unix domain) socket beside it; a
// later copy finds the lock taken, sends a wake-up over the socket and leaves
// without touching anything. A lock left by a copy that crashed is taken over.
// The socket is a plain one watched by the event loop, which keeps the
// network library out of the program's start.
//
// Without a runtime folder of the user's own the files go to the shared
// temporary folder, their names holding the user id. There, and anywhere, a
// lock or a socket that is not this user's (or that others may write) is
// never obeyed: the program then starts anyway, saying so in one line.

#include <memory>
#include <QLockFile>
#include <QObject>
#include <QString>

class QSocketNotifier;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `name` identifies the program ("Velaria 2000"); it becomes part of the
    // lock and socket file names in the runtime folder.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one running copy (and listens for
    // wake-ups); false when another copy holds the name.
    bool claim();
    // From a copy that lost the claim: asks the running copy to come to the
    // front. False when it could not be reached.
    bool wakeRunning(int timeoutMs = 1000);

    QString lockFilePath() const;
    QString serverPath() const;

signals:
    void wakeUpRequested();

private:
    void onConnection();
    void closeServer();

    QString m_folder;
    QString m_baseName;
    std::unique_ptr<QLockFile> m_lock;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
};
