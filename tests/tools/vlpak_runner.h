#pragma once

// Running vlpak's command lines in-process, with the standard input, clock,
// SOURCE_DATE_EPOCH and terminal a test gives; running the built program as a
// user would, for what only a real process shows (its terminal); and the files
// they read and write.

#include "archive_file.h"
#include "vlpak.h"

#include <functional>
#include <optional>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

struct VlpakResult
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// A terminal where the user types `typed`, or no terminal at all.
class ScriptedPrompt : public vlpak::PasswordPrompt
{
public:
    explicit ScriptedPrompt(std::optional<std::string> typed)
        : m_typed(std::move(typed))
    { }
    std::optional<std::string> ask() override
    {
        ++asked;
        return m_typed;
    }
    int asked = 0;

private:
    std::optional<std::string> m_typed;
};

// What a run reads besides its arguments and files.
struct VlpakSetup
{
    std::optional<std::string> typedPassword; // none: no terminal to ask on
    std::optional<std::string> sourceDateEpoch;
    std::function<double()> now = CurrentDateTime;
    bool outputFails = false; // standard output refuses every byte, as a full disk does
    bool outputIsTerminal = false;
};

// An output stream on a device that takes nothing.
class RefusingBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    int sync() override { return -1; }
};

// Runs one vlpak command line in-process with `folder` as the current folder;
// `input` is its standard input.
inline VlpakResult runVlpak(
    const QString& folder, const QStringList& args, const QByteArray& input = {}, const VlpakSetup& setup = {})
{
    if (!QDir::setCurrent(folder))
        return {};
    std::istringstream in(input.toStdString());
    std::ostringstream out;
    RefusingBuffer refusing;
    std::ostream refusingOut(&refusing);
    std::ostringstream err;
    ScriptedPrompt prompt(setup.typedPassword);
    const vlpak::Context context{in, setup.outputFails ? refusingOut : out, err, prompt, setup.now,
        setup.sourceDateEpoch, setup.outputIsTerminal};
    std::vector<std::string> words;
    for (const QString& arg : args)
        words.push_back(arg.toStdString());
    const int status = vlpak::run(words, context);
    return {status, QByteArray::fromStdString(out.str()), QByteArray::fromStdString(err.str())};
}

// The environment of a session that names `locale` (LC_ALL) and no LANGUAGE list.
inline QProcessEnvironment sessionEnvironment(const QString& locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

// Runs the built vlpak in `folder` without a controlling terminal, so a password
// prompt can never wait for input; `input` is its standard input. With
// `outputFile` standard output goes there (and reads back empty). The session
// names no language, so vlpak speaks Italian unless `locale` says otherwise.
inline VlpakResult runVlpakProcess(const QString& folder, const QStringList& args, const QByteArray& input = {},
    const QString& outputFile = {}, const QString& locale = QStringLiteral("C.UTF-8"))
{
    QProcess p;
    p.setProcessEnvironment(sessionEnvironment(locale));
    p.setChildProcessModifier([] { ::setsid(); });
    p.setWorkingDirectory(folder);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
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
