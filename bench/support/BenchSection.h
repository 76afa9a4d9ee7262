#pragma once
// The section the benchmarks work on: 2 km long, a terrain of 2,000 points,
// a slip line, an embedment line and 10 strata (boundaries of 200 points).

#include <cmath>
#include <vector>

#include "model/Case.h"

inline constexpr int BENCH_TERRAIN_POINTS = 2000;
inline constexpr int BENCH_BOUNDARY_POINTS = 200;  // boundaries are drawn coarser than the terrain
inline constexpr int BENCH_STRATA = 10;
inline constexpr double BENCH_SECTION = 2000;  // m
inline constexpr double BENCH_STRATUM_THICKNESS = 2.5;

namespace benchsection {

inline double Terrain(double x) { return 200 - 0.05 * x + 3 * std::sin(x / 37); }

inline std::vector<Dataset::CVertex> Sample(int count, double (*f)(double, double), double offset)
{
    std::vector<Dataset::CVertex> points;
    for (int i = 0; i < count; ++i) {
        const double x = BENCH_SECTION * i / (count - 1);
        points.emplace_back(x, f(x, offset));
    }
    return points;
}

inline double Below(double x, double depth) { return Terrain(x) - depth + 0.5 * std::sin(x / 90 + depth); }
inline double OnTerrain(double x, double) { return Terrain(x); }

// Outline between an upper line (left to right) and a lower one, closed.
inline Dataset::CPolygon Between(const std::vector<Dataset::CVertex>& upper, const std::vector<Dataset::CVertex>& lower)
{
    Dataset::CPolygon p;
    p.points = upper;
    p.points.insert(p.points.end(), lower.rbegin(), lower.rend());
    p.points.push_back(upper.front());
    return p;
}

}  // namespace benchsection

inline void BuildBenchSection(Dataset::CCase& c)
{
    using namespace benchsection;
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = Sample(BENCH_TERRAIN_POINTS, OnTerrain, 0);
    c.lines[Dataset::LINE_SLIP].points = Sample(BENCH_BOUNDARY_POINTS, Below, 12);
    c.lines[Dataset::LINE_EMBEDMENT].points = Sample(BENCH_BOUNDARY_POINTS, Below, 15);
    std::vector<Dataset::CVertex> upper = c.lines[Dataset::LINE_PLANNED_TERRAIN].points;
    for (int k = 1; k <= BENCH_STRATA; ++k) {
        std::vector<Dataset::CVertex> lower = k < BENCH_STRATA
                                                  ? Sample(BENCH_BOUNDARY_POINTS, Below, k * BENCH_STRATUM_THICKNESS)
                                                  : std::vector<Dataset::CVertex>{{0, 0}, {BENCH_SECTION, 0}};
        c.strata.push_back(Between(upper, lower));
        upper = lower;
    }
    c.strata[BENCH_STRATA - 1].roundAdjust = true;
}
