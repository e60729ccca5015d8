#pragma once

// Runs of two programs in pairs, the order swapped from one pair to the next,
// so that a busy machine and any warm-up weigh on both alike, and the
// statistics the benchmarks report of them.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace paired {

inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

// Median and quartiles of `values` as the counters `<name>_ms`, `<name>_p25`
// and `<name>_p75`.
inline void reportQuartiles(benchmark::State& state, const std::string& name, const std::vector<double>& values)
{
    state.counters[name + "_ms"] = percentile(values, 0.5);
    state.counters[name + "_p25"] = percentile(values, 0.25);
    state.counters[name + "_p75"] = percentile(values, 0.75);
}

// One unmeasured pair first (it fills the file cache and the X server's font
// and atom tables), then one pair per iteration, each handed to `record` as
// (bare, viewer). False, with the benchmark told why, when a run failed.
template <typename BareRun, typename ViewerRun, typename Record>
bool runPairs(benchmark::State& state, BareRun bareRun, ViewerRun viewerRun, Record record, const char* failure)
{
    bareRun();
    viewerRun();
    bool viewerFirst = false;
    for (auto _ : state) {
        decltype(bareRun()) bare;
        decltype(viewerRun()) viewer;
        if (viewerFirst) {
            viewer = viewerRun();
            bare = bareRun();
        } else {
            bare = bareRun();
            viewer = viewerRun();
        }
        viewerFirst = !viewerFirst;
        if (!bare.ok || !viewer.ok) {
            state.SkipWithError(failure);
            return false;
        }
        record(bare, viewer);
    }
    return true;
}

} // namespace paired
