// Time from exec to the first painted frame on a real X server with a window
// manager (Xvfb and openbox), of the viewer beside a bare Qt window with one
// label. On X the first paint follows the window's mapping and exposure, and
// each probe makes a round trip to the server after its first flush, so the
// figure covers the whole way to pixels on the screen.
//
// The benchmark starts its own Xvfb (a free display found by Xvfb itself) and
// openbox; VELARIA_BENCH_DISPLAY names an X server with a window manager to
// use instead.

#include "paired_runs.h"
#include "probe_support.h"
#include "x_session.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <vector>

namespace {

using namespace probe;

// Pairs of runs (see paired_runs.h).
void BM_ViewerOverBareOnX(benchmark::State& state)
{
    const XSession x;
    if (!x.ready()) {
        state.SkipWithError("no X server with a window manager (Xvfb and openbox are needed)");
        return;
    }
    const ViewerFolder folder;
    const ProbeFolders folders;
    QProcessEnvironment env = probeEnvironment(folders, QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    auto bareRun = [&] { return runProbe(kBareProbe, {}, env); };
    auto viewerRun = [&] { return runProbe(kViewerProbe, {folder.dir.path()}, env); };
    std::vector<double> bare, viewer, bareCpu, viewerCpu;
    const bool ran = paired::runPairs(
        state, bareRun, viewerRun,
        [&](const Sample& b, const Sample& v) {
            bare.push_back(b.seconds * 1000);
            viewer.push_back(v.seconds * 1000);
            bareCpu.push_back(b.cpuMs);
            viewerCpu.push_back(v.cpuMs);
            state.SetIterationTime(b.seconds + v.seconds);
        },
        "a probe reported no frame");
    if (!ran)
        return;
    paired::reportQuartiles(state, "bare", bare);
    paired::reportQuartiles(state, "viewer", viewer);
    state.counters["ratio"] = paired::percentile(viewer, 0.5) / paired::percentile(bare, 0.5);
    // Processor time is far less at the mercy of other loads than the clock.
    state.counters["bare_cpu_ms"] = paired::percentile(bareCpu, 0.5);
    state.counters["viewer_cpu_ms"] = paired::percentile(viewerCpu, 0.5);
    state.counters["cpu_ratio"] = paired::percentile(viewerCpu, 0.5) / paired::percentile(bareCpu, 0.5);
}

} // namespace

BENCHMARK(BM_ViewerOverBareOnX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
