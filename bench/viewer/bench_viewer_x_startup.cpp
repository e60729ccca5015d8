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

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <QCoreApplication>
#include <vector>
#include <xcb/xcb.h>

namespace {

using namespace probe;

// True once a window manager has announced itself on the display's root window.
bool windowManagerRunning(const QByteArray& display)
{
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray name = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    bool found = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* property
            = xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        found = property && xcb_get_property_value_length(property) == 4;
        std::free(property);
    }
    std::free(atom);
    xcb_disconnect(c);
    return found;
}

class XSession
{
public:
    XSession()
    {
        m_display = qgetenv("VELARIA_BENCH_DISPLAY");
        if (!m_display.isEmpty())
            return;
        m_server.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        m_display = ':' + number.trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        m_windowManager.setProcessEnvironment(env);
        // Its complaints, if any, tell why there is no window manager.
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        for (int i = 0; i < 200 && !windowManagerRunning(m_display); ++i)
            if (m_windowManager.waitForFinished(50))
                break;
    }
    ~XSession()
    {
        for (QProcess* p : {&m_windowManager, &m_server}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }

    bool ready() const { return !m_display.isEmpty() && windowManagerRunning(m_display); }
    QString display() const { return QString::fromLatin1(m_display); }

private:
    QByteArray m_display;
    QProcess m_server;
    QProcess m_windowManager;
};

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
