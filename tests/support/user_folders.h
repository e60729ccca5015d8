#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the user's folders (configuration, runtime, home) into a fresh
// temporary directory, so nothing the tests do reaches the real ones.
inline void isolateUserFolders(const QTemporaryDir& root)
{
    const QString base = root.path();
    for (const char* sub : {"config", "runtime", "home"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(
        base + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("/runtime")).toUtf8());
    qputenv("HOME", (base + QStringLiteral("/home")).toUtf8());
}

// The environment of a program a test starts: the user's folders as
// isolateUserFolders set them, no display and no sound device.
inline QProcessEnvironment isolatedProgramEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    return env;
}
