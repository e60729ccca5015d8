// The viewer as a user runs it, beside a bare Qt window with one label, on a
// real X server with a window manager (Xvfb and openbox):
//
// - start-up: from exec to the window mapped on the screen, seen from
//   outside, as the window manager's frame of the window is mapped;
// - peak memory: the resident high-water mark (VmHWM) a few seconds after the
//   window came up, once the music plays, with the default settings (music
//   on) and with the music switched off.
//
// The programs are the installed ones: the benchmark installs the build
// (`cmake --install`) into a temporary prefix first and runs
// <prefix>/bin/velaria with a home, configuration and runtime folder of its
// own. Runs are interleaved, so that a busy machine weighs on all alike.
// VELARIA_BENCH_DISPLAY names an X server with a window manager to use
// instead of a fresh Xvfb.

#include "paired_runs.h"
#include "x_session.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <vector>
#include <xcb/xcb.h>

namespace {

const QString kBareWindow = QStringLiteral(BARE_WINDOW);

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

// The build, installed as a user would have it.
class Installation
{
public:
    Installation()
    {
        QProcess install;
        install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        install.start(QStringLiteral(CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), m_prefix.path()});
        m_ok = install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit
            && install.exitCode() == 0 && QFile::exists(viewer());
    }
    bool ok() const { return m_ok; }
    QString viewer() const { return m_prefix.filePath(QStringLiteral("bin/velaria")); }

private:
    QTemporaryDir m_prefix;
    bool m_ok = false;
};

// A user's folders of its own for each run: no running viewer is found and
// no real settings are touched. `settings` is the viewer's settings file.
QProcessEnvironment userEnvironment(const QTemporaryDir& home, const QString& display, const QByteArray& settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("SDL_SOUNDFONTS"));
    // No sound card here: the dummy driver plays the music in real time all the same.
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!settings.isEmpty()) {
        QDir().mkpath(home.filePath(QStringLiteral("config/velaria")));
        QFile file(home.filePath(QStringLiteral("config/velaria/velaria.INI")));
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
    }
    return env;
}

struct Run
{
    double mappedMs = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Watches the root window for the window manager mapping a frame: the first
// one after the program's start is its window's.
class MapWatcher
{
public:
    explicit MapWatcher(const QString& display)
    {
        m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }

    // Forgets what came before.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits for a managed window to be mapped; false when none came in time
    // or the program ended.
    bool waitForMapped(const QProcess& program, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && program.state() == QProcess::Running) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                if (xcb_connection_has_error(m_connection))
                    return false;
                QThread::usleep(200);
                continue;
            }
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped)
                return true;
        }
        return false;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

double peakMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// One run of `program`: the time to its mapped window and, when `holdMs` is
// not zero, its peak memory that long after.
Run runOnce(MapWatcher& watcher, const QString& program, const QProcessEnvironment& env, int holdMs)
{
    Run run;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    watcher.drain();
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (process.waitForStarted(30000) && watcher.waitForMapped(process, 30000)) {
        run.mappedMs = double(clock.nsecsElapsed()) / 1e6;
        run.ok = true;
        if (holdMs > 0) {
            QThread::msleep(holdMs);
            run.peakMiB = peakMiB(process.processId());
            run.ok = process.state() == QProcess::Running && run.peakMiB > 0;
        }
    }
    // The end of the session, as the desktop announces it.
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return run;
}

struct Setup
{
    XSession x;
    Installation installed;
    std::unique_ptr<MapWatcher> watcher;

    bool ready(benchmark::State& state)
    {
        if (!x.ready()) {
            state.SkipWithError("no X server with a window manager (Xvfb and openbox are needed)");
            return false;
        }
        if (!installed.ok()) {
            state.SkipWithError("cmake --install failed: build every installed target first");
            return false;
        }
        watcher = std::make_unique<MapWatcher>(x.display());
        return true;
    }
};

constexpr char kMusicOff[] = "[Impostazioni]\nRiproduci musica=0\n";

// Exec to the mapped window, bare window and viewer (default settings) in
// pairs, the order swapped from pair to pair.
void BM_StartupToMappedWindow(benchmark::State& state)
{
    Setup setup;
    if (!setup.ready(state))
        return;
    const double loadBefore = loadAverage();
    const QTemporaryDir home;
    const QProcessEnvironment env = userEnvironment(home, setup.x.display(), {});
    auto bareRun = [&] { return runOnce(*setup.watcher, kBareWindow, env, 0); };
    auto viewerRun = [&] { return runOnce(*setup.watcher, setup.installed.viewer(), env, 0); };
    std::vector<double> bare, viewer;
    const bool ran = paired::runPairs(
        state, bareRun, viewerRun,
        [&](const Run& b, const Run& v) {
            bare.push_back(b.mappedMs);
            viewer.push_back(v.mappedMs);
            state.SetIterationTime((b.mappedMs + v.mappedMs) / 1000);
        },
        "a program showed no window");
    if (!ran)
        return;
    paired::reportQuartiles(state, "bare", bare);
    paired::reportQuartiles(state, "viewer", viewer);
    state.counters["ratio"] = paired::percentile(viewer, 0.5) / paired::percentile(bare, 0.5);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}

// Peak memory three seconds after the window came up (the music starts
// within the first second): bare window, viewer with its default music,
// viewer with the music off, in turns.
void BM_PeakMemory(benchmark::State& state)
{
    Setup setup;
    if (!setup.ready(state))
        return;
    constexpr int kHoldMs = 3000;
    const double loadBefore = loadAverage();
    std::vector<double> bare, music, quiet;
    for (auto _ : state) {
        const QTemporaryDir homeA, homeB, homeC;
        const Run b = runOnce(*setup.watcher, kBareWindow, userEnvironment(homeA, setup.x.display(), {}), kHoldMs);
        const Run m
            = runOnce(*setup.watcher, setup.installed.viewer(), userEnvironment(homeB, setup.x.display(), {}), kHoldMs);
        const Run q = runOnce(*setup.watcher, setup.installed.viewer(),
            userEnvironment(homeC, setup.x.display(), QByteArray(kMusicOff)), kHoldMs);
        if (!b.ok || !m.ok || !q.ok) {
            state.SkipWithError("a program showed no window or ended early");
            return;
        }
        bare.push_back(b.peakMiB);
        music.push_back(m.peakMiB);
        quiet.push_back(q.peakMiB);
        state.SetIterationTime(3.0 * kHoldMs / 1000);
    }
    const double floor = paired::percentile(bare, 0.5);
    state.counters["bare_MiB"] = floor;
    state.counters["music_MiB"] = paired::percentile(music, 0.5);
    state.counters["quiet_MiB"] = paired::percentile(quiet, 0.5);
    state.counters["music_ratio"] = paired::percentile(music, 0.5) / floor;
    state.counters["quiet_ratio"] = paired::percentile(quiet, 0.5) / floor;
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}

} // namespace

BENCHMARK(BM_StartupToMappedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(BM_PeakMemory)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
