#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Math.h"

// Number reading as the ASCII mesh readers use it: one call per coordinate token, each with
// some leading blanks and an exponent.
static void BM_MathAtof(benchmark::State& state)
{
    std::string text;
    std::vector<size_t> starts;
    char buf[64];
    for (int i = 0; i < 4096; ++i) {
        const int n = std::snprintf(buf, sizeof buf, "%s%.6e", (i % 3) ? " " : "\t  ",
                                    (i - 2048) * 0.731);
        starts.push_back(text.size());
        text.append(buf, static_cast<size_t>(n));
        text.push_back('\0');
    }
    for (auto _ : state) {
        float sum = 0.0f;
        for (size_t s : starts)
            sum += zqmesh::Math::atof(text.data() + s);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations())
                            * static_cast<int64_t>(starts.size()));
}
BENCHMARK(BM_MathAtof);
