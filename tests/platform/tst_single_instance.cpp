// One viewer at a time: the claim and the wake-up in process, and the real
// program started twice, the second leaving no trace.

#include "single_instance.h"
#include "tone_wav.h"
#include "user_folders.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    static QByteArray loadedLibraries(qint64 pid)
    {
        QFile maps(u"/proc/%1/maps"_s.arg(pid));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }

    static QByteArray fingerprint(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) + '@'
            + QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

    void theFirstClaimWinsAndALaterOneWakesIt()
    {
        SingleInstance first(u"Prova Istanza"_s);
        QSignalSpy woken(&first, &SingleInstance::wakeUpRequested);
        QVERIFY(first.claim());
        QVERIFY(QFile::exists(first.lockFilePath()));
        QVERIFY(first.lockFilePath().startsWith(m_home.path() + u"/runtime/"_s));

        SingleInstance second(u"Prova Istanza"_s);
        QVERIFY(!second.claim());
        QVERIFY(second.wakeRunning());
        QVERIFY(woken.wait(5000));
    }

    void theNameIsFreeAgainOnceReleased()
    {
        {
            SingleInstance first(u"Prova Rilascio"_s);
            QVERIFY(first.claim());
        }
        SingleInstance again(u"Prova Rilascio"_s);
        QVERIFY(again.claim());
    }

    void aLockLeftByADeadProgramIsTakenOver()
    {
        SingleInstance probe(u"Prova Orfana"_s);
        // A lock file naming a process that no longer exists.
        QFile stale(probe.lockFilePath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("999999\nvelaria\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        QVERIFY(probe.claim());
    }

    void aSecondStartOfTheProgramLeavesNoTrace()
    {
        const QString built = QStringLiteral(VELARIA_BIN_DIR) + u"/velaria"_s;
        if (!QFile::exists(built))
            QSKIP("the velaria program is not built");
        // A copy in its own folder, so its settings file is ours to watch.
        QTemporaryDir folder;
        const QString program = folder.filePath(u"velaria"_s);
        QVERIFY(QFile::copy(built, program));
        const QString settings = folder.filePath(u"velaria.INI"_s);
        QFile ini(settings);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Impostazioni]\nChiudi automaticamente=0\nSfondo=\n");
        ini.close();
        writeToneWav(folder.filePath(u"music.mid"_s), 30);
        const QByteArray before = fingerprint(settings);

        QProcess first;
        const auto stopFirst = qScopeGuard([&first] {
            if (first.state() != QProcess::NotRunning) {
                first.kill();
                first.waitForFinished();
            }
        });
        first.setProcessEnvironment(isolatedProgramEnvironment());
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        const QString socket = m_home.path() + u"/runtime/Velaria_2000.socket"_s;
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);

        QProcess second;
        second.setProcessEnvironment(isolatedProgramEnvironment());
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(fingerprint(settings), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{u"music.mid"_s, u"velaria"_s, u"velaria.INI"_s}));

        // Playing music must not keep the program from ending on a plain SIGTERM (as at logout).
        QTRY_VERIFY_WITH_TIMEOUT(loadedLibraries(first.processId()).contains("libSDL2_mixer"), 10000);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
