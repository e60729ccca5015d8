#pragma once

// Running the built vlpak as a user would, and the files it reads and writes.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>
#include <unistd.h>

struct VlpakResult
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vlpak in `folder` without a controlling terminal, so a password prompt
// can never wait for input; `input` is its standard input.
inline VlpakResult runVlpak(const QString& folder, const QStringList& args, const QByteArray& input = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setChildProcessModifier([] { ::setsid(); });
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(VELARIA_BIN_DIR "/vlpak"), args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError()};
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
