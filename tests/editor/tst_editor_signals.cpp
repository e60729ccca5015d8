// The real program ends within moments on SIGTERM, SIGHUP or SIGINT whatever it
// shows at that moment: its window, a box or dialog, or the start-up question
// about kept changes. Nothing is asked on the way out.

#include "archive_file.h"
#include "user_folders.h"

#include <csignal>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kKept = "#vledit recupero 2\n1\tconservata\tA\n";

QString builtEditor()
{
    return QStringLiteral(VELARIA_BIN_DIR) + u"/vledit"_s;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whether the process catches `signalNumber` yet (its handlers are installed).
bool catches(qint64 pid, int signalNumber)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

} // namespace

class TestEditorSignals : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        isolateUserFolders(m_home);
        if (!QFile::exists(builtEditor()))
            QSKIP("the vledit program is not built");
    }

    void aSignalEndsTheEditorInEveryState_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("state");
        for (const auto& [name, number] : {std::pair{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}}) {
            for (const char* state : {"window", "start-up question", "error box", "password box"})
                QTest::newRow(qPrintable(u"%1, %2"_s.arg(QLatin1StringView(name), QLatin1StringView(state))))
                    << number << QString::fromLatin1(state);
        }
    }
    void aSignalEndsTheEditorInEveryState()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, state);
        QTemporaryDir folder;
        // A copy in a folder of its own that holds its settings file: a portable editor.
        QVERIFY(QFile::copy(builtEditor(), folder.filePath(u"vledit"_s)));
        const QString settings = folder.filePath(u"vledit.INI"_s);
        writeFile(settings, "[Font]\r\n");
        const QString kept = folder.filePath(u"vledit.recupero.1001.txt"_s);
        QStringList arguments;
        if (state == u"start-up question"_s) {
            writeFile(kept, kKept);
        } else if (state == u"error box"_s) {
            arguments << folder.filePath(u"manca.txt"_s);
        } else if (state == u"password box"_s) {
            Archive list("", "");
            list.ArchiveHeader.Password.assign(std::string("Segreto"));
            AddScrambledEntry(list, {"uno", "A"});
            list.SaveToFile(folder.filePath(u"protetto.pak"_s).toStdString());
            arguments << folder.filePath(u"protetto.pak"_s);
        }

        QProcess editor;
        const auto stop = qScopeGuard([&editor] {
            if (editor.state() != QProcess::NotRunning) {
                editor.kill();
                editor.waitForFinished();
            }
        });
        editor.setProcessEnvironment(isolatedProgramEnvironment());
        editor.start(folder.filePath(u"vledit"_s), arguments);
        QVERIFY(editor.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(catches(editor.processId(), signalNumber), 10000);
        // Time to reach the state: the window shown, the question or the box open.
        QTest::qWait(1500);
        QCOMPARE(editor.state(), QProcess::Running);

        QCOMPARE(::kill(pid_t(editor.processId()), signalNumber), 0);
        QVERIFY2(editor.waitForFinished(10000), "still running 10 s after the signal");
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        // The closing steps ran: the window's placement and fonts are in the settings.
        const QByteArray saved = readFile(settings);
        QVERIFY2(saved.contains("Posizione=") && saved.contains("Nome font="), saved.constData());
        // A question left unanswered drops nothing.
        if (state == u"start-up question"_s)
            QCOMPARE(readFile(kept), kKept);
    }
};

QTEST_MAIN(TestEditorSignals)
#include "tst_editor_signals.moc"
