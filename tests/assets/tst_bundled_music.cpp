// The default music: the committed music.mid is what midigen writes, and rendered through
// FluidSynth with the General MIDI soundfont it lasts 30 to 60 seconds, is audible throughout,
// never clips and ends in silence.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kMusicPath = QStringLiteral(VELARIA_BIN_DIR "/music.mid");
const QString kSoundFont = u"/usr/share/sounds/sf2/default-GM.sf2"_s;

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, so callers have to check for that
    // themselves.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Pcm
{
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    // The sample count covers all channels: 3528000 samples in stereo at 44100 Hz are 40 seconds.
    // Channels and rate must not be zero, which readWave() ensures whenever it returns samples.
    double seconds() const { return double(samples.size()) / channels / rate; }
};

// 16-bit PCM from a RIFF WAVE file; empty samples when the file is not one.
Pcm readWave(const QByteArray& bytes)
{
    Pcm pcm;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return pcm;
    qsizetype pos = 12;
    int bits = 0;
    int format = 0;
    // Walks the chunks, each an 8-byte header and a body. The format chunk must come before the
    // data; a data chunk met without a usable format is stepped over, and the result is then
    // empty.
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const auto size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // Checked before the body is touched, so a size field larger than the rest of the file can
        // cause neither a read past the end nor a huge allocation.
        if (size > quint32(bytes.size() - body))
            return Pcm{};
        if (id == "fmt " && size >= 16) {
            format = qFromLittleEndian<quint16>(bytes.constData() + body);
            pcm.channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            pcm.rate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
        } else if (id == "data" && format == 1 && bits == 16 && pcm.channels > 0 && pcm.rate > 0) {
            pcm.samples.resize(size / 2);
            for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = qFromLittleEndian<qint16>(bytes.constData() + body + 2 * i);
            return pcm;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves the position by 6.
        pos = body + size + (size & 1);
    }
    return Pcm{};
}

// Full scale, 32768, is 0 dBFS and a tenth of it is -20. Zero has no logarithm, so it gets -200,
// far below any level compared here.
double dbfs(double amplitude)
{
    return amplitude > 0 ? 20 * std::log10(amplitude / 32768.0) : -200;
}

// Level of each 100 ms window, in dBFS.
std::vector<double> windowLevels(const Pcm& pcm)
{
    // At 44100 Hz in stereo this is 4410 * 2 = 8820 samples. The rate must be at least 10, or the
    // window would be empty and the loop would not advance.
    const std::size_t window = std::size_t(pcm.rate / 10) * pcm.channels;
    std::vector<double> levels;
    for (std::size_t start = 0; start < pcm.samples.size(); start += window) {
        // The last window may be shorter; its mean is taken over the samples it really has.
        const std::size_t end = std::min(pcm.samples.size(), start + window);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i)
            sum += double(pcm.samples[i]) * pcm.samples[i];
        levels.push_back(dbfs(std::sqrt(sum / double(end - start))));
    }
    return levels;
}

// Corresponds to a root mean square of about 58 on the 16-bit scale.
constexpr double kSilence = -55; // dBFS over 100 ms

} // namespace

// The order of the slots matters: Qt Test runs them as declared, rendersThroughFluidSynth() fills
// m_pcm, and the slots after it skip themselves while it is empty.
class TestBundledMusic : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Pcm m_pcm;

private slots:
    void committedFileIsWhatTheGeneratorWrites()
    {
        const QString fresh = m_dir.filePath(u"fresh.mid"_s);
        QProcess midigen;
        midigen.start(QStringLiteral(VELARIA_MIDIGEN), {fresh});
        QVERIFY(midigen.waitForFinished(30000));
        QCOMPARE(midigen.exitCode(), 0);
        const QByteArray committed = readAll(QStringLiteral(VELARIA_ASSETS_DIR "/music.mid"));
        // Without this, two unreadable files would both be empty and compare equal.
        QVERIFY(!committed.isEmpty());
        QCOMPARE(readAll(fresh), committed);
        // The copy next to the programs, which the rendering test plays, must be the same as well.
        QCOMPARE(readAll(kMusicPath), committed);
    }

    void rendersThroughFluidSynth()
    {
        const QString fluidsynth = QStandardPaths::findExecutable(u"fluidsynth"_s);
        if (fluidsynth.isEmpty() || !QFile::exists(kSoundFont))
            QSKIP("fluidsynth or the General MIDI soundfont is not installed");
        const QString wav = m_dir.filePath(u"music.wav"_s);
        QProcess render;
        // The file renderer runs as fast as it can, not in real time.
        render.start(fluidsynth,
            {u"-ni"_s, u"-o"_s, u"audio.file.type=wav"_s, u"-o"_s, u"audio.file.format=s16"_s, u"-F"_s, wav, u"-r"_s,
                u"44100"_s, kSoundFont, kMusicPath});
        QVERIFY(render.waitForFinished(120000));
        QCOMPARE(render.exitCode(), 0);
        m_pcm = readWave(readAll(wav));
        QVERIFY2(!m_pcm.samples.empty(), "no 16-bit PCM in the rendered file");
    }

    void lastsHalfAMinuteToAMinute()
    {
        if (m_pcm.samples.empty())
            QSKIP("not rendered");
        QVERIFY2(m_pcm.seconds() >= 30 && m_pcm.seconds() <= 60, qPrintable(QString::number(m_pcm.seconds())));
    }

    void isAudibleAndNeverClips()
    {
        if (m_pcm.samples.empty())
            QSKIP("not rendered");
        const auto [low, high] = std::minmax_element(m_pcm.samples.begin(), m_pcm.samples.end());
        // Widened to int before the sign changes, since -(-32768) does not fit 16 bits.
        const int peak = std::max(-int(*low), int(*high));
        // Clipped samples would sit at the 16-bit limit of 32767, so the peak has to stay clearly
        // below it. The next check sets the lower bound: -30 dBFS is a peak of about 1036.
        QVERIFY2(peak < 32000, qPrintable(u"peak %1"_s.arg(peak)));
        QVERIFY2(dbfs(peak) > -30, qPrintable(u"peak %1 dBFS"_s.arg(dbfs(peak))));
    }

    // Music from the first moment to the final chord, with no pause longer than two seconds,
    // and the last half second silent: the piece ends rather than stops.
    void playsThroughAndEndsInSilence()
    {
        if (m_pcm.samples.empty())
            QSKIP("not rendered");
        const std::vector<double> levels = windowLevels(m_pcm);
        const auto firstSound = std::find_if(levels.begin(), levels.end(), [](double l) { return l > kSilence; });
        QVERIFY(firstSound != levels.end());
        // Five windows of 100 ms, so the first sound must come within about half a second.
        QVERIFY2(firstSound - levels.begin() <= 5, "starts with a silence");
        // base() of the reverse iterator points one past the last loud window: if that is window
        // 399, lastSound is 400, and the distance to the end is the number of quiet windows after
        // it.
        const auto lastSound
            = std::find_if(levels.rbegin(), levels.rend(), [](double l) { return l > kSilence; }).base();
        int quiet = 0;
        int longestQuiet = 0;
        for (auto it = firstSound; it != lastSound; ++it) {
            // Counts quiet windows in a row and starts again at each loud one; 20 windows are the
            // two seconds allowed.
            quiet = *it > kSilence ? 0 : quiet + 1;
            longestQuiet = std::max(longestQuiet, quiet);
        }
        QVERIFY2(longestQuiet <= 20, qPrintable(u"%1 ms of silence"_s.arg(longestQuiet * 100)));
        QVERIFY2(levels.end() - lastSound >= 5, "the sound is cut off at the end");
    }
};

QTEST_GUILESS_MAIN(TestBundledMusic)
#include "tst_bundled_music.moc"
