// Time from exec to the first painted frame on a real X server with a window
// manager (Xvfb and openbox), of the viewer beside a bare Qt window with one
// label. On X the first paint follows the window's mapping and exposure, and
// each probe makes a round trip to the server after its first flush, so the
// figure covers the whole way to pixels on the screen.
//
// The benchmark starts its own Xvfb (a free display found by Xvfb itself) and
// openbox; VELARIA_BENCH_DISPLAY names an X server with a window manager to
// use instead.

#include "probe_support.h"
#include "x_session.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <vector>

namespace {

using namespace probe;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

// Pairs of runs, the order swapped from one pair to the next, so that a busy
// machine and any warm-up weigh on both programs alike.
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
    // The first runs fill the file cache and the X server's font and atom tables.
    bareRun();
    viewerRun();

    std::vector<double> bare, viewer, bareCpu, viewerCpu;
    bool viewerFirst = false;
    for (auto _ : state) {
        Sample b, v;
        if (viewerFirst) {
            v = viewerRun();
            b = bareRun();
        } else {
            b = bareRun();
            v = viewerRun();
        }
        viewerFirst = !viewerFirst;
        if (!b.ok || !v.ok) {
            state.SkipWithError("a probe reported no frame");
            return;
        }
        bare.push_back(b.seconds * 1000);
        viewer.push_back(v.seconds * 1000);
        bareCpu.push_back(b.cpuMs);
        viewerCpu.push_back(v.cpuMs);
        state.SetIterationTime(b.seconds + v.seconds);
    }
    state.counters["bare_ms"] = percentile(bare, 0.5);
    state.counters["bare_p25"] = percentile(bare, 0.25);
    state.counters["bare_p75"] = percentile(bare, 0.75);
    state.counters["viewer_ms"] = percentile(viewer, 0.5);
    state.counters["viewer_p25"] = percentile(viewer, 0.25);
    state.counters["viewer_p75"] = percentile(viewer, 0.75);
    state.counters["ratio"] = percentile(viewer, 0.5) / percentile(bare, 0.5);
    // Processor time is far less at the mercy of other loads than the clock.
    state.counters["bare_cpu_ms"] = percentile(bareCpu, 0.5);
    state.counters["viewer_cpu_ms"] = percentile(viewerCpu, 0.5);
    state.counters["cpu_ratio"] = percentile(viewerCpu, 0.5) / percentile(bareCpu, 0.5);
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
