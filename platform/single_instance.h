#pragma once

// One running copy per user. The first copy holds a lock file in the user's
// runtime folder and listens on a local socket; a later copy finds the lock
// taken, sends a wake-up over the socket and leaves without touching anything.
// A lock left by a copy that crashed is taken over.

#include <memory>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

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
    void onNewConnection();

    QString m_folder;
    QString m_baseName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
