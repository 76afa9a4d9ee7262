// Pile generation over a 2 km section: a terrain of 2,000 points, a slip line,
// an embedment line and 10 strata, with 100, 1,000 and 10,000 piles in one range.
// The cost per pile should stay the same as the range grows.

#include <benchmark/benchmark.h>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "bench/support/BenchSection.h"

namespace {

void BM_GeneratePiles(benchmark::State& state)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = *services.NewCaseDocument();
    BuildBenchSection(c);
    const int piles = static_cast<int>(state.range(0));
    c.placement.AddRange();
    Dataset::CPlaceRange& range = c.placement.placements[0];
    range.how = Dataset::ALLOCATE_FROM_LEFT;
    range.pitch = (BENCH_SECTION - 20) / piles;
    range.fieldleft = 10;
    range.fieldright = 10 + (piles - 1) * range.pitch;
    range.len_maximum = 6.0;
    range.useWeakdepth = 1;
    range.weakdepth = 2.0;

    for (auto _ : state) {
        const int count = range.GeneratePiles();
        if (count != piles) {
            state.SkipWithError("unexpected pile count");
            break;
        }
        benchmark::DoNotOptimize(range.piles.data());
    }
    state.SetComplexityN(piles);
    state.counters["per_pile"] =
        benchmark::Counter(piles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_GeneratePiles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
