// Reading and writing a full archive (5000 entries, the editor's maximum) against
// a plain read of the same bytes, and `vlpak today` as a whole process.

#include "archive_file.h"
#include "byte_stream.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntries = 5000;

std::string benchFolder()
{
    // The static makes the folder on the first call and returns the same path afterwards; the
    // process id keeps runs side by side apart.
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("velaria-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

void fillArchive(Archive& list)
{
    // A fixed seed gives the same entries on each run, so timings compare like with like.
    std::mt19937 random(2000);
    const std::string words = "sapienza tempo vita amore virtu fortuna arte pazienza silenzio misura coraggio ";
    for (int i = 0; i < kEntries; ++i) {
        std::string text;
        // Lengths run from 60 to 249. Pieces start at offset 59 at the latest, well inside
        // `words`, so each adds nine characters; the resize below cuts the overshoot.
        const std::size_t length = 60 + random() % 190;
        while (text.size() < length)
            text += words.substr(random() % 60, 9);
        text.resize(length);
        AddScrambledEntry(list, {text, "Autore " + std::to_string(random() % 100000)});
    }
}

// The archive the reading benchmarks share, written once.
const std::string& archivePath()
{
    // Written on the first call. The benchmarks fetch the path before their timed loop, which
    // keeps the writing out of the measurements.
    static const std::string path = [] {
        Archive list;
        fillArchive(list);
        const std::string file = benchFolder() + "/velaria.pak";
        list.SaveToFile(file);
        return file;
    }();
    return path;
}

void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = archivePath();
    for (auto _ : state) {
        // Opening, sizing and allocating are repeated in each round, so the baseline bears the
        // costs of a complete read.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            state.SkipWithError("short read");
        std::fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Iterations times file size lets the library report a throughput that can be set against
    // BM_LoadFromFile.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_PlainRead);

void BM_LoadFromFile(benchmark::State& state)
{
    const std::string& path = archivePath();
    for (auto _ : state) {
        Archive list;
        list.LoadFromFile(path);
        if (list.Count() != kEntries)
            state.SkipWithError("wrong entry count");
        // Keeps the compiler from dropping the load as unused work.
        benchmark::DoNotOptimize(list.Entry(kEntries - 1));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadFromFile);

void BM_LoadAndUnscrambleAll(benchmark::State& state)
{
    const std::string& path = archivePath();
    for (auto _ : state) {
        Archive list;
        list.LoadFromFile(path);
        for (std::int32_t i = 0; i < list.Count(); ++i)
            benchmark::DoNotOptimize(UnscrambledEntry(list, i));
    }
}
BENCHMARK(BM_LoadAndUnscrambleAll);

// Includes flushing to the disk and the rename, as every save does.
void BM_SaveToFile(benchmark::State& state)
{
    // Filled once outside the loop: the timing covers saving alone, over the same path in each
    // round.
    Archive list;
    fillArchive(list);
    const std::string path = benchFolder() + "/written.pak";
    for (auto _ : state)
        list.SaveToFile(path);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

void BM_VlpakToday(benchmark::State& state)
{
    const std::string& path = archivePath();
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The command's output would otherwise mix with the benchmark report.
            std::freopen("/dev/null", "w", stdout);
            ::execl(VLPAK_PATH, "vlpak", "today", "--date", "2024-12-31", path.c_str(), static_cast<char*>(nullptr));
            // Reached when execl fails. _Exit skips the exit handlers and stdio buffers inherited
            // from the parent, and 127 makes the check below report the error.
            std::_Exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("vlpak today failed");
    }
}
BENCHMARK(BM_VlpakToday)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Initialize takes its own options out of argv, so what remains for the next check is
    // unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Must follow the last benchmark, since they share the folder. The early return above leaves
    // nothing behind, as no folder has been made by then.
    std::filesystem::remove_all(benchFolder());
    return 0;
}
