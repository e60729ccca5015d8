// Music through SDL2_mixer, captured with SDL's disk audio driver: a WAV and a
// MIDI file really produce sound; a missing or bad file stays silent; only a
// regular file of a sane size is ever opened, and stopping never waits.

#include "music_player.h"
#include "tone_wav.h"

#include <fcntl.h>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestMusicPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_capture;

    // The loudest 16-bit sample captured so far.
    int loudestSample() const
    {
        QFile file(m_capture);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray bytes = file.readAll();
        int loudest = 0;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const qint16 sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
            loudest = qMax(loudest, qAbs(int(sample)));
        }
        return loudest;
    }

    // Sound, as opposed to silence or the faint noise floor of a synthesizer.
    bool heardSound() const { return loudestSample() > 1000; }

    // A format-0 MIDI file: one loud note on a piano for about a second.
    static QByteArray midiBytes()
    {
        const QByteArray track = QByteArray::fromHex("00C000" // program change: piano
                                                     "00903C7F" // note on C4, loud
                                                     "8360803C00" // after 480 ticks: note off
                                                     "00FF2F00"); // end of track
        QByteArray midi = QByteArray::fromHex("4D546864000000060000000100F0"); // MThd, 1 track, 240 ticks
        midi += "MTrk";
        const quint32 n = quint32(track.size());
        midi += char(n >> 24);
        midi += char(n >> 16);
        midi += char(n >> 8);
        midi += char(n);
        midi += track;
        return midi;
    }

    static void writeMidi(const QString& path) { writeFile(path, midiBytes()); }

    QByteArray toneWavBytes() const
    {
        const QString path = m_dir.filePath(u"tono.wav"_s);
        writeToneWav(path, 1.0);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

private slots:
    void init()
    {
        m_capture = m_dir.filePath(u"capture-%1.raw"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(m_capture);
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", m_capture.toUtf8());
    }

    void playsSound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("wav") << u"wav"_s;
        QTest::newRow("midi") << u"mid"_s;
    }

    void playsSound()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(u"brano."_s + kind);
        if (kind == u"wav"_s)
            writeToneWav(path, 1.0);
        else
            writeMidi(path);
        if (kind == u"mid"_s && !QFile::exists(u"/usr/share/sounds/sf2/default-GM.sf2"_s))
            QSKIP("no General MIDI sound font installed");

        MusicPlayer player;
        QVERIFY(player.start(path));
        QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 10000);
        player.stop();
        QVERIFY(!player.isPlaying());
    }

    void playsOnceOnly()
    {
        const QString path = m_dir.filePath(u"breve.wav"_s);
        writeToneWav(path, 0.2);
        MusicPlayer player;
        QVERIFY(player.start(path));
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    }

    void staysSilent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing file") << u"silenzio.mid"_s << QByteArray();
        QTest::newRow("not music") << u"silenzio.mid"_s << QByteArray("questo non è un brano musicale, solo testo");
        QTest::newRow("truncated midi") << u"silenzio.mid"_s << midiBytes().left(30);
        QTest::newRow("midi header only") << u"silenzio.mid"_s << midiBytes().left(14);
        // The header promises a second of sound that the file lacks.
        QTest::newRow("truncated wav") << u"silenzio.wav"_s << toneWavBytes().left(44);
        QTest::newRow("wav header cut short") << u"silenzio.wav"_s << toneWavBytes().left(30);
        QByteArray garbage(4096, 0);
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) & 0xff);
        QTest::newRow("garbage") << u"silenzio.mid"_s << garbage;
        QTest::newRow("garbage named wav") << u"silenzio.wav"_s << garbage;
        QTest::newRow("garbage behind a midi header")
            << u"silenzio.mid"_s << QByteArray::fromHex("4D546864000000060001FFFF00F0") + garbage;
    }

    void staysSilent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        MusicPlayer player;
        const bool started = player.start(path);
        if (content.isEmpty())
            QVERIFY(!started);
        // Whatever the mixer made of the file, nothing is heard and nothing fails.
        QTRY_VERIFY_WITH_TIMEOUT(player.startFinished(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 5000);
        QVERIFY(!heardSound());
        player.stop();
        player.stop();
    }

    // Nothing but a regular file within the size limit is opened at all: a
    // folder, a pipe with no writer or an endless device would otherwise crash
    // the mixer, block it or fill the memory.
    void refusesWhatIsNoMusicFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("named pipe") << u"fifo"_s;
        QTest::newRow("endless device") << u"device"_s;
        QTest::newRow("link to a device") << u"link"_s;
        QTest::newRow("over the size limit") << u"large"_s;
    }

    void refusesWhatIsNoMusicFile()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + u"/x.mid"_s);
        QVERIFY(QDir().mkpath(m_dir.filePath(kind)));
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == u"fifo"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"link"_s) {
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        } else if (kind == u"large"_s) {
            // A valid MIDI start, then a hole that takes no disk space.
            writeFile(path, midiBytes());
            QVERIFY(QFile::resize(path, MusicPlayer::kMaxFileSize + 1));
        }
        const QString target = kind == u"device"_s ? u"/dev/zero"_s : path;

        MusicPlayer player;
        QVERIFY(!player.start(target));
        QVERIFY(player.isIdle());
        QVERIFY(player.startFinished());
        QVERIFY(!player.isPlaying());
        QVERIFY(!heardSound());
    }

    void playsAFileRightAtTheSizeLimit()
    {
        // A WAV whose header covers a short tone, padded up to the limit.
        const QString path = m_dir.filePath(u"lungo.wav"_s);
        writeToneWav(path, 0.5);
        QVERIFY(QFile::resize(path, MusicPlayer::kMaxFileSize));
        MusicPlayer player;
        QVERIFY(player.start(path));
        QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 10000);
    }

    // A MIDI start whose sound font never arrives (a pipe nobody writes to):
    // stopping, and the player's end, return at once, and the abandoned start
    // hands the audio device back once it is over.
    void stopNeverWaitsForTheLoader()
    {
        const QString fifo = m_dir.filePath(u"font.sf2"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        qputenv("SDL_SOUNDFONTS", QFile::encodeName(fifo));
        qputenv("SDL_FORCE_SOUNDFONTS", "1");
        const auto restore = qScopeGuard([] {
            qunsetenv("SDL_SOUNDFONTS");
            qunsetenv("SDL_FORCE_SOUNDFONTS");
        });
        const QString midi = m_dir.filePath(u"attesa.mid"_s);
        writeMidi(midi);
        {
            MusicPlayer player;
            QVERIFY(player.start(midi));
            QTest::qWait(300);
            QVERIFY(!player.startFinished()); // still blocked on the sound font
            player.stop();
            QVERIFY(player.isIdle());
            QVERIFY(player.start(midi)); // queues behind the abandoned one
        } // the end of the player must not wait either

        // From now on each look at the sound font finds the end of the pipe at once.
        QTimer writer;
        connect(&writer, &QTimer::timeout, [&fifo] {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        writer.start(10);
        const QString wav = m_dir.filePath(u"dopo.wav"_s);
        writeToneWav(wav, 1.0);
        MusicPlayer next;
        QVERIFY(next.start(wav));
        QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 10000);
    }
};

QTEST_MAIN(TestMusicPlayer)
#include "tst_music_player.moc"
