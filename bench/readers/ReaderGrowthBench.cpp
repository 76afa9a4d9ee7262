// How the readers grow with their input: each benchmark reads an input of
// size N and one of 4N, built to be hard for that reader, and reports both
// times and their ratio as "growth" (linear work gives about 4, quadratic
// 16; the goal is at most 6). The .vnt files go to $TMPDIR (or /tmp).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "files/DocumentFile.h"
#include "model/CaseListServices.h"
#include "platform/section/AreaBuilder.h"
#include "platform/section/DxfReader.h"
#include "util/TextUtil.h"

namespace {

using Section::Point;
using Work = std::function<void()>;

double Seconds(const Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `prepare` builds the input of a size and returns the work on it.
void Growth(benchmark::State& state, const std::function<Work(size_t)>& prepare)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const Work small = prepare(n);
    const Work large = prepare(4 * n);
    double tSmall = 0, tLarge = 0;
    for (auto _ : state) {
        tSmall += Seconds(small);
        tLarge += Seconds(large);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ms_N"] = tSmall / runs * 1e3;
    state.counters["ms_4N"] = tLarge / runs * 1e3;
    state.counters["growth"] = tLarge / tSmall;
}

// ---- DXF section shapes

// A chain of LINE entities along y = -31 x: every end falls into the cell
// bucket of a hash of x * 31 + y.
std::string SteepChain(size_t segments)
{
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    for (size_t i = 0; i < segments; ++i) {
        const double x0 = static_cast<double>(i), x1 = x0 + 1;
        dxf += "0\nLINE\n8\nB\n10\n" + FormatShortest(x0) + "\n20\n" + FormatShortest(-31 * x0) + "\n11\n" +
               FormatShortest(x1) + "\n21\n" + FormatShortest(-31 * x1) + "\n";
    }
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

void BM_DxfLineChain(benchmark::State& state)
{
    Growth(state, [](size_t n) -> Work {
        return [dxf = SteepChain(n)] {
            Section::DxfFilter filter;
            filter.layers = {"T", "B", "W", "S", "E"};
            const auto shapes = Section::ReadDxfShapes(dxf, filter);
            if (!shapes || (*shapes)[1].size() != 1)
                std::abort();
        };
    });
}
BENCHMARK(BM_DxfLineChain)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- area building

constexpr double kWidth = 1000;

std::vector<Point> FlatTerrain() { return {{0, 0}, {kWidth, 0}}; }

Work Areas(std::vector<Point> terrain, std::vector<std::vector<Point>> boundaries, double bottom, size_t areas)
{
    return [=] {
        if (Section::BuildAreas(terrain, boundaries, bottom).size() != areas)
            std::abort();
    };
}

// Boundaries that cross the whole ground, one below the other.
void BM_AreasAcrossTheGround(benchmark::State& state)
{
    Growth(state, [](size_t n) {
        std::vector<std::vector<Point>> boundaries;
        for (size_t i = 1; i <= n; ++i) {
            const double y = -static_cast<double>(i) * 0.1;
            boundaries.push_back({{-1, y}, {kWidth / 2, y - 0.03}, {kWidth + 1, y}});
        }
        return Areas(FlatTerrain(), boundaries, -static_cast<double>(n + 1) * 0.1, n + 1);
    });
}
BENCHMARK(BM_AreasAcrossTheGround)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A zigzag across a level boundary, both from end to end of the ground: an
// area between the two for each tooth.
void BM_AreasOfAZigzag(benchmark::State& state)
{
    Growth(state, [](size_t teeth) {
        const double step = kWidth / static_cast<double>(teeth);
        std::vector<Point> zigzag;
        for (size_t i = 0; i <= teeth; ++i)
            zigzag.push_back({static_cast<double>(i) * step, i % 2 ? -4.0 : -6.0});
        std::vector<Point> level = {{-1, -5}, {kWidth + 1, -5}};
        // Besides the teeth: the ground above both, the ground below, and the
        // piece the zigzag cuts off where it starts below the level.
        return Areas(FlatTerrain(), {level, zigzag}, -10, teeth + 3);
    });
}
BENCHMARK(BM_AreasOfAZigzag)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);

// A boundary along the bottom of the ground, one vertex every few centimetres.
void BM_AreasOverACollinearBottom(benchmark::State& state)
{
    Growth(state, [](size_t vertices) {
        std::vector<Point> along;
        for (size_t i = 0; i < vertices; ++i)
            along.push_back({kWidth * static_cast<double>(i) / static_cast<double>(vertices - 1), -10});
        return Areas(FlatTerrain(), {along, {{-1, -5}, {kWidth + 1, -5}}}, -10, 2);
    });
}
BENCHMARK(BM_AreasOverACollinearBottom)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- the document file

struct Folder {
    std::filesystem::path path;
    Folder()
    {
        const char* tmp = std::getenv("TMPDIR");
        path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("vantrella-bench-readers-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void BM_OpenManySmallCases(benchmark::State& state)
{
    static Folder folder;
    Growth(state, [](size_t cases) -> Work {
        const std::string file = (folder.path / ("cases-" + std::to_string(cases) + ".vnt")).string();
        {
            ScopedCaseListServices services;
            for (size_t i = 0; i < cases; ++i)
                services.NewCaseDocument();
            if (!SaveDataFile(file))
                std::abort();
        }
        return [file, cases] {
            ScopedCaseListServices services;
            if (!OpenDataFile(file) || services.GetCaseCount() != cases)
                std::abort();
        };
    });
}
BENCHMARK(BM_OpenManySmallCases)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
