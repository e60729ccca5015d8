// Time from process start to the first painted frame, and the peak memory at
// that moment, of the viewer beside a bare Qt window with one label. Both run
// headless (offscreen) with the bundled archive and music.

#include "paired_runs.h"
#include "probe_support.h"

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

using namespace probe;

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
    const double bareMedian = paired::percentile(bare, 0.5);
    const double viewerMedian = paired::percentile(viewer, 0.5);
    state.counters["bare_ms"] = bareMedian * 1000;
    state.counters["viewer_ms"] = viewerMedian * 1000;
    state.counters["ratio"] = viewerMedian / bareMedian;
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
