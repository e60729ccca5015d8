// Music through SDL2_mixer, captured with SDL's disk audio driver: a WAV and a
// MIDI file really produce sound; a missing or bad file stays silent; only a
// regular file of a sane size is ever opened, and stopping never waits.

#include "music_player.h"
#include "tone_wav.h"
#include "user_folders.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <QProcess>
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
    QTemporaryDir m_home;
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

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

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

    static QByteArray le16(quint32 v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); }
    static QByteArray le32(quint32 v) { return le16(v & 0xffff) + le16(v >> 16); }
    static QByteArray chunk(const char* id, const QByteArray& body)
    {
        QByteArray bytes = QByteArray(id, 4) + le32(quint32(body.size())) + body;
        if (body.size() % 2)
            bytes += '\0';
        return bytes;
    }

    // What a WAV file's format chunk says; by default a sane 16-bit mono one.
    struct WavFormat
    {
        quint16 code = 1;
        quint16 channels = 1;
        quint32 rate = 22050;
        quint16 bits = 16;
        int blockAlign = -1; // channels × bytes unless given
    };

    static QByteArray formatBody(const WavFormat& f)
    {
        const quint16 align = f.blockAlign >= 0 ? quint16(f.blockAlign) : quint16(f.channels * (f.bits / 8));
        return le16(f.code) + le16(f.channels) + le32(f.rate) + le32(f.rate * align) + le16(align) + le16(f.bits);
    }

    // The extension of an extensible WAV: valid bits, channel mask, sub-format GUID.
    static QByteArray extension(quint16 subFormat, quint16 size = 22)
    {
        return le16(size) + le16(16) + le32(4) + le16(subFormat) + QByteArray::fromHex("000000001000800000AA00389B71");
    }

    // A third of a second of a loud square wave in the format's own samples.
    static QByteArray loudSamples(const WavFormat& f, quint16 subFormat = 0)
    {
        const quint16 code = subFormat ? subFormat : f.code;
        const int frames = int(f.rate / 3);
        QByteArray data;
        for (int i = 0; i < frames; ++i) {
            const bool high = (i * 440 * 2 / int(f.rate)) % 2;
            QByteArray sample;
            if (code == 3 && f.bits == 32) {
                const float v = high ? 0.4f : -0.4f;
                sample = QByteArray(reinterpret_cast<const char*>(&v), 4);
            } else if (code == 3) {
                const double v = high ? 0.4 : -0.4;
                sample = QByteArray(reinterpret_cast<const char*>(&v), 8);
            } else if (f.bits == 8) {
                sample = QByteArray(1, char(high ? 0xE0 : 0x20));
            } else {
                const qint32 v = high ? 12000 : -12000;
                sample = QByteArray(f.bits / 8 - 2, '\0') + le16(quint16(v));
            }
            for (int c = 0; c < f.channels; ++c)
                data += sample;
        }
        return data;
    }

    static QByteArray riff(const QByteArray& chunks)
    {
        return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
    }

    static QByteArray wav(const WavFormat& f, const QByteArray& data = QByteArray(100, '\x40'))
    {
        return riff(chunk("fmt ", formatBody(f)) + chunk("data", data));
    }

    // Runs `play` with standard error going to a file, and gives what was written there.
    QByteArray standardErrorOf(const std::function<void()>& play)
    {
        const QString path = m_dir.filePath(u"stderr.txt"_s);
        std::fflush(stderr);
        const int saved = ::dup(2);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
        play();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        QFile written(path);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }

    // A copy of the viewer in a folder of its own with the bundled archive and
    // settings that play `music`; false when the program is not built.
    static bool prepareViewer(const QTemporaryDir& folder, const QString& music)
    {
        const QString bin = QStringLiteral(VELARIA_BIN_DIR);
        if (!QFile::copy(bin + u"/velaria"_s, folder.filePath(u"velaria"_s))
            || !QFile::copy(bin + u"/velaria.pak"_s, folder.filePath(u"velaria.pak"_s)))
            return false;
        writeFile(folder.filePath(u"velaria.INI"_s),
            "[Impostazioni]\nSfondo=\nRiproduci musica=1\nFile audio=" + QFile::encodeName(music) + "\n");
        return true;
    }

    // Starts the viewer copy; true once its window has shown its first frame.
    bool startViewer(QProcess& viewer, const QTemporaryDir& folder, const QProcessEnvironment& env)
    {
        const QString userStore = m_home.path() + u"/config/Quorvan/Velaria 2000.conf"_s;
        QFile::remove(userStore);
        viewer.setProcessEnvironment(env);
        viewer.start(folder.filePath(u"velaria"_s), {});
        if (!viewer.waitForStarted())
            return false;
        // Written right after the window's first frame.
        for (int waited = 0; waited < 10000 && !QFile::exists(userStore); waited += 50)
            QTest::qWait(50);
        return QFile::exists(userStore);
    }

    static void endProcess(QProcess& viewer)
    {
        if (viewer.state() != QProcess::NotRunning) {
            viewer.kill();
            viewer.waitForFinished();
        }
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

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

    // Headers the mixer would trust: no channels divides by zero, a rate of
    // 1 Hz resamples a few kilobytes into gigabytes, a stray size reads past
    // the file. Each is refused before the mixer sees it, with one line
    // naming the file, and the player goes on working.
    void refusesAHostileWavHeader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("reason");
        const QByteArray unsupported = "formato WAV non supportato";
        const QByteArray damaged = "intestazione WAV danneggiata";
        auto with = [](auto change) {
            WavFormat f;
            change(f);
            return f;
        };
        // The file that stopped the viewer at every start: 144 bytes, no channels.
        QTest::newRow("no channels") << wav(with([](WavFormat& f) { f.channels = 0; }), QByteArray(100, '\x40'))
                                     << unsupported + " (canali: 0, 22050 Hz, 16 bit)";
        QTest::newRow("1 Hz") << wav(with([](WavFormat& f) { f.rate = 1; }), QByteArray(10000, '\x40'))
                              << unsupported + " (canali: 1, 1 Hz, 16 bit)";
        QTest::newRow("nine channels") << wav(with([](WavFormat& f) { f.channels = 9; }), QByteArray(180, 0))
                                       << unsupported;
        QTest::newRow("rate above 192 kHz") << wav(with([](WavFormat& f) { f.rate = 400000; })) << unsupported;
        QTest::newRow("rate below 8 kHz") << wav(with([](WavFormat& f) { f.rate = 7999; })) << unsupported;
        QTest::newRow("12-bit samples") << wav(with([](WavFormat& f) { f.bits = 12; })) << unsupported;
        QTest::newRow("no bits") << wav(with([](WavFormat& f) { f.bits = 0; })) << unsupported;
        QTest::newRow("16-bit float") << wav(with([](WavFormat& f) { f.code = 3; })) << unsupported;
        QTest::newRow("16-bit A-law") << wav(with([](WavFormat& f) { f.code = 6; })) << unsupported;
        QTest::newRow("block align too small") << wav(with([](WavFormat& f) {
            f.channels = 2;
            f.blockAlign = 2;
        })) << unsupported;
        QTest::newRow("block align zero") << wav(with([](WavFormat& f) { f.blockAlign = 0; })) << unsupported;
        QTest::newRow("block align huge") << wav(with([](WavFormat& f) { f.blockAlign = 65535; })) << unsupported;
        QTest::newRow("compressed (ADPCM)") << wav(with([](WavFormat& f) { f.code = 2; })) << unsupported;
        QTest::newRow("extensible of an unknown kind") << riff(
            chunk("fmt ", formatBody(with([](WavFormat& f) { f.code = 0xFFFE; })) + extension(0x55))
            + chunk("data", QByteArray(100, 0))) << unsupported;
        QTest::newRow("extensible cut short")
            << riff(chunk("fmt ", formatBody(with([](WavFormat& f) { f.code = 0xFFFE; })) + extension(1, 10))
                   + chunk("data", QByteArray(100, 0)))
            << unsupported;
        const QByteArray fmt = formatBody(WavFormat());
        QTest::newRow("format chunk too short")
            << riff(chunk("fmt ", fmt.left(14)) + chunk("data", QByteArray(100, 0))) << damaged;
        QTest::newRow("format chunk past the end") << riff("fmt " + le32(4000) + fmt) << damaged;
        QTest::newRow("no format chunk") << riff(chunk("data", QByteArray(100, 0))) << damaged;
        QTest::newRow("data before format") << riff(chunk("data", QByteArray(100, 0)) + chunk("fmt ", fmt)) << damaged;
        QTest::newRow("two format chunks")
            << riff(chunk("fmt ", fmt) + chunk("fmt ", fmt) + chunk("data", QByteArray(100, 0))) << damaged;
        QTest::newRow("no data chunk") << riff(chunk("fmt ", fmt) + chunk("LIST", "INFO")) << damaged;
        QTest::newRow("a chunk claiming 4 GB")
            << riff(chunk("fmt ", fmt) + "LIST" + le32(0xFFFFFFFF) + "INFO" + chunk("data", QByteArray(100, 0)))
            << damaged;
        QByteArray manyChunks;
        for (int i = 0; i < 5000; ++i)
            manyChunks += chunk("junk", {});
        QTest::newRow("thousands of empty chunks")
            << riff(manyChunks + chunk("fmt ", fmt) + chunk("data", QByteArray(100, 0))) << damaged;
        QTest::newRow("less than one sample")
            << wav(WavFormat(), QByteArray(1, 0)) << QByteArray("il file WAV non contiene suoni");
        QTest::newRow("RIFF but no WAVE")
            << "RIFF" + le32(100) + "AVI " + QByteArray(96, 0) << QByteArray("non è un file MIDI né WAV");
        QTest::newRow("AIFF") << "FORM" + le32(100) + "AIFF" + QByteArray(96, 0)
                              << QByteArray("non è un file MIDI né WAV");
    }

    void refusesAHostileWavHeader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, reason);
        const QString path = m_dir.filePath(u"ostile.wav"_s);
        writeFile(path, content);
        MusicPlayer player;
        const QByteArray said = standardErrorOf([&] {
            QVERIFY(player.start(path));
            QTRY_VERIFY_WITH_TIMEOUT(player.startFinished(), 10000);
        });
        QVERIFY(!player.isPlaying());
        QCOMPARE(said.count('\n'), 1);
        const QByteArray expected = QCoreApplication::applicationName().toLocal8Bit()
            + ": niente musica: " + QFile::encodeName(path) + ": " + reason;
        QVERIFY2(said.startsWith(expected), said.constData());
        QVERIFY(!heardSound());

        // The player is as good as before.
        const QString tone = m_dir.filePath(u"dopo-ostile.wav"_s);
        writeToneWav(tone, 0.5);
        QVERIFY(player.start(tone));
        QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 10000);
    }

    // The file that stopped the real viewer before its window at every start:
    // now the window comes up, stays, and one line says why there is no music.
    void theViewerOutlivesAHostileWav()
    {
        QTemporaryDir folder;
        const QString music = folder.filePath(u"ostile.wav"_s);
        WavFormat noChannels;
        noChannels.channels = 0;
        writeFile(music, wav(noChannels));
        if (!prepareViewer(folder, music))
            QSKIP("the velaria program or its archive is not built");
        QProcess viewer;
        const auto end = qScopeGuard([&viewer] { endProcess(viewer); });
        QVERIFY(startViewer(viewer, folder, isolatedProgramEnvironment()));
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += viewer.readAllStandardError()).contains("niente musica: "), said.constData(), 10000);
        QTest::qWait(500);
        QCOMPARE(viewer.state(), QProcess::Running);
        viewer.terminate();
        QVERIFY(viewer.waitForFinished(10000));
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 0);
    }

    // While the music opens a guard names it; should the program end there,
    // the guard stays and the same music is not opened again.
    void aGuardSkipsMusicThatEndedTheProgram()
    {
        const QString music = m_dir.filePath(u"rovinosa.wav"_s);
        writeToneWav(music, 1.0);
        const QString guard = m_dir.filePath(u"velaria.apertura-musica"_s);
        writeFile(guard, QFile::encodeName(music));
        MusicPlayer player;
        const QByteArray said = standardErrorOf([&] { QVERIFY(!player.start(music, guard)); });
        QVERIFY(player.isIdle());
        QCOMPARE(said.count('\n'), 1);
        const QByteArray expected = QFile::encodeName(music) + ": il programma si è interrotto mentre la apriva";
        QVERIFY2(said.contains(expected), said.constData());
        QTest::qWait(300);
        QVERIFY(!heardSound());
        QVERIFY(QFile::exists(guard)); // until the music is chosen anew

        MusicPlayer::forgetGuard(guard);
        QVERIFY(!QFile::exists(guard));
        QVERIFY(player.start(music, guard));
        QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player.startFinished(), 10000);
        QVERIFY(!QFile::exists(guard)); // opened without harm
    }

    void aGuardForOtherMusicIsNoHindrance()
    {
        const QString music = m_dir.filePath(u"nuova.wav"_s);
        writeToneWav(music, 1.0);
        const QString guard = m_dir.filePath(u"velaria.apertura-musica"_s);
        writeFile(guard, QFile::encodeName(m_dir.filePath(u"vecchia.wav"_s)));
        MusicPlayer player;
        const QByteArray said = standardErrorOf([&] {
            QVERIFY(player.start(music, guard));
            QTRY_VERIFY_WITH_TIMEOUT(player.startFinished(), 10000);
        });
        QVERIFY2(!said.contains("niente musica"), said.constData());
        QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 10000);
        QVERIFY(!QFile::exists(guard));
    }

    // The real viewer killed while its music opens (a sound font that never
    // arrives holds the opening): the next start skips that music, says so
    // and runs; music chosen anew in the settings file plays again.
    void theViewerSkipsMusicThatKilledItsLastStart()
    {
        QTemporaryDir folder;
        const QString music = folder.filePath(u"brano.mid"_s);
        writeMidi(music);
        if (!prepareViewer(folder, music))
            QSKIP("the velaria program or its archive is not built");
        const QString fifo = folder.filePath(u"font.sf2"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcessEnvironment env = isolatedProgramEnvironment();
        env.insert(u"SDL_SOUNDFONTS"_s, fifo);
        env.insert(u"SDL_FORCE_SOUNDFONTS"_s, u"1"_s);
        const QString guard = folder.filePath(u"velaria.apertura-musica"_s);

        QProcess first;
        const auto endFirst = qScopeGuard([&first] { endProcess(first); });
        QVERIFY(startViewer(first, folder, env));
        QTRY_COMPARE_WITH_TIMEOUT(readBytes(guard), QFile::encodeName(music), 10000);
        QCOMPARE(::kill(pid_t(first.processId()), SIGKILL), 0);
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFile::exists(guard));

        QProcess second;
        const auto endSecond = qScopeGuard([&second] { endProcess(second); });
        QVERIFY(startViewer(second, folder, env));
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += second.readAllStandardError()).contains("il programma si è interrotto"), said.constData(), 10000);
        QCOMPARE(second.state(), QProcess::Running);
        second.terminate();
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QFile::exists(guard));

        // Another music in the settings: played, and the guard goes once it has opened.
        const QString other = folder.filePath(u"altro.wav"_s);
        writeToneWav(other, 5.0);
        QByteArray settings = readBytes(folder.filePath(u"velaria.INI"_s));
        settings.replace(QFile::encodeName(music), QFile::encodeName(other));
        writeFile(folder.filePath(u"velaria.INI"_s), settings);
        QProcess third;
        const auto endThird = qScopeGuard([&third] { endProcess(third); });
        QVERIFY(startViewer(third, folder, env));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(guard), 10000);
        QVERIFY(!third.readAllStandardError().contains("niente musica"));
    }

    // What the check lets through is every kind of WAV file the mixer plays,
    // however its chunks are laid out around the sound.
    void playsEveryKindOfSaneWav_data()
    {
        QTest::addColumn<QByteArray>("content");
        auto plain = [](quint16 code, quint16 channels, quint32 rate, quint16 bits) {
            WavFormat f{code, channels, rate, bits, -1};
            return wav(f, loudSamples(f));
        };
        QTest::newRow("8-bit mono") << plain(1, 1, 8000, 8);
        QTest::newRow("16-bit stereo 44.1 kHz") << plain(1, 2, 44100, 16);
        QTest::newRow("24-bit") << plain(1, 1, 48000, 24);
        QTest::newRow("32-bit") << plain(1, 1, 22050, 32);
        QTest::newRow("32-bit float") << plain(3, 2, 22050, 32);
        QTest::newRow("64-bit float") << plain(3, 1, 22050, 64);
        QTest::newRow("192 kHz") << plain(1, 1, 192000, 16);
        QTest::newRow("eight channels") << plain(1, 8, 22050, 16);
        const WavFormat f;
        const QByteArray samples = loudSamples(f);
        WavFormat ext = f;
        ext.code = 0xFFFE;
        QTest::newRow("extensible") << riff(chunk("fmt ", formatBody(ext) + extension(1)) + chunk("data", samples));
        QTest::newRow("chunks of odd size around the format")
            << riff(chunk("LIST", "INFOabc") + chunk("fmt ", formatBody(f)) + chunk("fact", "x")
                   + chunk("data", samples) + chunk("smpl", QByteArray(60, '\xff')));
        QTest::newRow("RIFF size past the end") << "RIFF" + le32(0x7FFFFFFF) + wav(f, samples).mid(8);
        QTest::newRow("data size past the end")
            << riff(chunk("fmt ", formatBody(f)) + "data" + le32(0x7FFFFFFF) + samples);
    }

    void playsEveryKindOfSaneWav()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(u"buono.wav"_s);
        writeFile(path, content);
        MusicPlayer player;
        const QByteArray said = standardErrorOf([&] {
            QVERIFY(player.start(path));
            QTRY_VERIFY_WITH_TIMEOUT(player.startFinished(), 10000);
        });
        QVERIFY2(!said.contains("niente musica"), said.constData()); // the disk driver speaks up, though
        QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 10000);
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
