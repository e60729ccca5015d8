// Time from process start to the first painted frame, and the peak memory at
// that moment, of the viewer beside a bare Qt window with one label. Both run
// headless (offscreen) with the bundled archive and music.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace {

struct Sample
{
    double seconds = 0;
    double peakKiB = 0;
    bool ok = false;
};

// Folders of their own for each run, so the probes find no running viewer and
// touch no real settings. The runtime folder is in memory, as a login
// session's is (the single-instance lock is synced to it).
struct ProbeFolders
{
    QTemporaryDir home;
    QTemporaryDir runtime{QFileInfo::exists(QStringLiteral("/dev/shm"))
            ? QStringLiteral("/dev/shm/velaria-bench-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/rt-XXXXXX")};
};

QProcessEnvironment probeEnvironment(const ProbeFolders& folders)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QFile::setPermissions(
        folders.runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folders.runtime.path());
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
        const QString folder = folders.home.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(folder);
        env.insert(QString::fromLatin1(name), folder);
    }
    return env;
}

Sample runProbe(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    Sample sample;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return sample;
    QByteArray line;
    while (!line.contains('\n') && process.waitForReadyRead(10000))
        line += process.readAllStandardOutput();
    sample.seconds = double(clock.nsecsElapsed()) / 1e9;
    process.waitForFinished(10000);
    if (line.startsWith("first-frame ")) {
        sample.peakKiB = line.mid(12).trimmed().toDouble();
        sample.ok = true;
    }
    return sample;
}

void measure(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    const ProbeFolders folders;
    const QProcessEnvironment env = probeEnvironment(folders);
    double peak = 0;
    for (auto _ : state) {
        const Sample sample = runProbe(program, arguments, env);
        if (!sample.ok) {
            state.SkipWithError("the probe reported no frame");
            return;
        }
        state.SetIterationTime(sample.seconds);
        peak = std::max(peak, sample.peakKiB);
    }
    state.counters["peak_KiB"] = peak;
}

const QString kBareProbe = QStringLiteral(PROBE_DIR "/bare_first_frame_probe");
const QString kViewerProbe = QStringLiteral(PROBE_DIR "/viewer_first_frame_probe");

// A program folder holding the bundled archive, music and default skin, as installed.
struct ViewerFolder
{
    QTemporaryDir dir;
    ViewerFolder()
    {
        const QDir bin(QStringLiteral(VELARIA_BIN_DIR));
        for (const char* name : {"velaria.pak", "music.mid"})
            QFile::copy(bin.filePath(QString::fromLatin1(name)), dir.filePath(QString::fromLatin1(name)));
        const QString skin = QStringLiteral("artistic");
        QDir(dir.path()).mkdir(skin);
        const QDir shipped(bin.filePath(skin));
        for (const QString& file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), dir.filePath(skin + QLatin1Char('/') + file));
    }
};

void BM_BareQtWindowFirstFrame(benchmark::State& state)
{
    measure(state, kBareProbe, {});
}

void BM_ViewerFirstFrame(benchmark::State& state)
{
    const ViewerFolder folder;
    measure(state, kViewerProbe, {folder.dir.path()});
}

// Both programs in turns, so that a busy machine weighs on both alike; the
// ratio of the medians is the viewer's cost over the floor.
void BM_ViewerOverBareRatio(benchmark::State& state)
{
    const ViewerFolder folder;
    const ProbeFolders folders;
    const QProcessEnvironment env = probeEnvironment(folders);
    std::vector<double> bare, viewer;
    for (auto _ : state) {
        const Sample b = runProbe(kBareProbe, {}, env);
        const Sample v = runProbe(kViewerProbe, {folder.dir.path()}, env);
        if (!b.ok || !v.ok) {
            state.SkipWithError("a probe reported no frame");
            return;
        }
        bare.push_back(b.seconds);
        viewer.push_back(v.seconds);
        state.SetIterationTime(b.seconds + v.seconds);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["bare_ms"] = median(bare) * 1000;
    state.counters["viewer_ms"] = median(viewer) * 1000;
    state.counters["ratio"] = median(viewer) / median(bare);
}

} // namespace

BENCHMARK(BM_BareQtWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ViewerFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ViewerOverBareRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
