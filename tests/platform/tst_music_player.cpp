// Music through SDL2_mixer, captured with SDL's disk audio driver: a WAV and a
// MIDI file really produce sound; a missing or bad file stays silent.

#include "music_player.h"
#include "tone_wav.h"

#include <QElapsedTimer>
#include <QTest>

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
    static void writeMidi(const QString& path)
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
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(midi);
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
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not music") << QByteArray("questo non è un brano musicale, solo testo");
    }

    void staysSilent()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(u"silenzio.mid"_s);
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
};

QTEST_MAIN(TestMusicPlayer)
#include "tst_music_player.moc"
