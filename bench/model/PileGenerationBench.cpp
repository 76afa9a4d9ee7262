// Pile generation over a 2 km section: a terrain of 2,000 points, a slip line,
// an embedment line and 10 strata, with 100, 1,000 and 10,000 piles in one range.
// The cost per pile should stay the same as the range grows.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/Case.h"
#include "model/CaseListServices.h"

namespace {

constexpr int TERRAIN_POINTS = 2000;
constexpr int BOUNDARY_POINTS = 200;  // boundaries are drawn coarser than the terrain
constexpr int STRATA = 10;
constexpr double SECTION = 2000;  // m
constexpr double STRATUM_THICKNESS = 2.5;

double Terrain(double x) { return 200 - 0.05 * x + 3 * std::sin(x / 37); }

std::vector<Dataset::CVertex> Sample(int count, double (*f)(double, double), double offset)
{
    std::vector<Dataset::CVertex> points;
    for (int i = 0; i < count; ++i) {
        const double x = SECTION * i / (count - 1);
        points.emplace_back(x, f(x, offset));
    }
    return points;
}

double Below(double x, double depth) { return Terrain(x) - depth + 0.5 * std::sin(x / 90 + depth); }
double OnTerrain(double x, double) { return Terrain(x); }

// Outline between an upper line (left to right) and a lower one, closed.
Dataset::CPolygon Between(const std::vector<Dataset::CVertex>& upper, const std::vector<Dataset::CVertex>& lower)
{
    Dataset::CPolygon p;
    p.points = upper;
    p.points.insert(p.points.end(), lower.rbegin(), lower.rend());
    p.points.push_back(upper.front());
    return p;
}

void BuildSection(Dataset::CCase& c)
{
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = Sample(TERRAIN_POINTS, OnTerrain, 0);
    c.lines[Dataset::LINE_SLIP].points = Sample(BOUNDARY_POINTS, Below, 12);
    c.lines[Dataset::LINE_EMBEDMENT].points = Sample(BOUNDARY_POINTS, Below, 15);
    std::vector<Dataset::CVertex> upper = c.lines[Dataset::LINE_PLANNED_TERRAIN].points;
    for (int k = 1; k <= STRATA; ++k) {
        std::vector<Dataset::CVertex> lower = k < STRATA ? Sample(BOUNDARY_POINTS, Below, k * STRATUM_THICKNESS)
                                                         : std::vector<Dataset::CVertex>{{0, 0}, {SECTION, 0}};
        c.strata.push_back(Between(upper, lower));
        upper = lower;
    }
    c.strata[STRATA - 1].roundAdjust = true;
}

void BM_GeneratePiles(benchmark::State& state)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = *services.NewCaseDocument();
    BuildSection(c);
    const int piles = static_cast<int>(state.range(0));
    c.placement.AddRange();
    Dataset::CPlaceRange& range = c.placement.placements[0];
    range.how = Dataset::ALLOCATE_FROM_LEFT;
    range.pitch = (SECTION - 20) / piles;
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
