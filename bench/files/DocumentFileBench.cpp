// Saving and opening a large project against the floor of the format: the
// JSON library dumping and parsing the same bytes alone. The save's time
// includes its disk sync. The file goes to
// $TMPDIR (or /tmp); a save syncs it to disk, so the folder's device counts.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/DocumentFile.h"
#include "model/CaseListServices.h"

using namespace Dataset;

namespace {

// A project of 20 cases with 200 piles each, 4,000 piles in all. The scaffold spans in FillCase
// index piles up to 199, so PILES must not drop below 200, and BM_OpenDataFile checks its result
// against CASES.
constexpr int CASES = 20;
constexpr int PILES = 200;

// Fills one case over x = 0 to 400 with the same geometry for each number; only the name and the
// section differ.
void FillCase(CCase& c, int number)
{
    c.caseName = "ケース " + std::to_string(number);
    c.section = "No." + std::to_string(number);
    for (int i = 0; i <= 100; ++i) {
        const double x = i * 4.0;
        // The i % 7 term gives the terrain a sawtooth: at i = 6, x is 24 and the height 150 - 4.8
        // + 2.22 = 147.42, while at i = 7 the extra falls back to 0.
        c.lines[LINE_PLANNED_TERRAIN].points.emplace_back(x, 150 - 0.2 * x + 0.37 * (i % 7));
        c.lines[LINE_SLIP].points.emplace_back(x, 140 - 0.21 * x);
        c.lines[LINE_EMBEDMENT].points.emplace_back(x, 137 - 0.21 * x);
        c.lines[4].points.emplace_back(x, 145 - 0.2 * x);
    }
    // Only the two end points get plan coordinates. front() and back() are undefined on an empty
    // line, so this has to come after the loop that adds the points.
    c.lines[0].points.front().planX = 1000;
    c.lines[0].points.front().planY = 2000;
    c.lines[0].points.back().planX = 1300;
    c.lines[0].points.back().planY = 2250;
    for (int s = 0; s < 3; ++s) {
        CPolygon stratum(LINE_STRATUM_POLYGON, "地層" + std::to_string(s), 0);
        stratum.fill = 0x80C0FF;
        stratum.labelPoint = CVertex(200, 120 - 10 * s);
        for (int i = 0; i <= 100; ++i)
            stratum.points.emplace_back(i * 4.0, 150 - 0.2 * i * 4.0 - 5 * s);
        c.strata.push_back(stratum);
    }
    CPlaceRange range;
    range.name = "範囲 1";
    range.fieldleft = 0;
    range.fieldright = 400;
    for (int p = 0; p < PILES; ++p) {
        const double x = 1 + p * 2.0;
        const double ground = 150 - 0.2 * x;
        // For p = 0, x is 1 and the ground 149.8, so the last two values are 149.3 and 129.3, 20
        // apart. The joints at 143.3 and 137.3 divide that length into 6, 6 and 8.
        CPile pile(x, ground, ground - 0.5, ground - 20.5);
        pile.joint = {ground - 6.5, ground - 12.5};
        for (int s = 0; s < 3; ++s)
            pile.sakuko.push_back(CDrillLength{s, 6.7, 6.6666});
        range.piles.push_back(pile);
    }
    // The range must be in the placement before the spans are made, because SetStart and SetEnd
    // refer to range 0 and to piles by index. The spans take 50 piles each: 0 to 49, 50 to 99, 100
    // to 149 and 150 to 199.
    c.placement.placements = {range};
    c.placement.placeselect = 0;
    for (int k = 0; k < 4; ++k) {
        CScaffold span;
        span.y = 150 - k * 20;
        span.SetStart(c.placement, 0, k * 50);
        span.SetEnd(c.placement, 0, k * 50 + 49);
        c.scaffolds.scaffolds.push_back(span);
        CPolygon area(LINE_STRATUM_POLYGON, "", 0x404040);
        area.points = {CVertex(k * 100, span.y), CVertex(k * 100 + 98, span.y), CVertex(k * 100 + 98, span.y - 3)};
        c.scaffolds.scaffold_hatch.push_back(area);
    }
}

// Owns the cases, their file and the file's bytes, so that the saves, the opens and the bare JSON
// runs all work on the same data.
struct Project {
    ScopedCaseListServices services;
    std::filesystem::path folder;
    std::string file;
    std::string bytes;

    Project()
    {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or an empty TMPDIR both fall back to /tmp. The process id keeps two runs at the
        // same time out of each other's folder.
        folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("vantrella-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        file = (folder / "project.vnt").string();
        for (int n = 1; n <= CASES; ++n)
            FillCase(*services.NewCaseDocument(), n);
        // SaveDataFile gets only a path and takes the cases from the current services, so they are
        // filled first. The bytes read back are the input of the JSON benchmarks.
        SaveDataFile(file);
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ~Project()
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Built on the first call and kept until the program ends. Each benchmark calls it before its
// timed loop, so the building is not measured.
Project& TheProject()
{
    static Project project;
    return project;
}

// A save against the JSON library's dump of the same tree, timed side by
// side in the same iterations; "x_dump" is their ratio (goal: at most 1.5).
void BM_SaveDataFile(benchmark::State& state)
{
    Project& p = TheProject();
    // Another benchmark may have made its own services current, and the save would then write
    // those cases instead of the project's.
    SetServices(&p.services);
    const nlohmann::json tree = nlohmann::json::parse(p.bytes);
    double save = 0, dump = 0;
    for (auto _ : state) {
        // The benchmark's own time covers the save and the dump together; the save alone is in
        // "save_ms".
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SaveDataFile(p.file));
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(tree.dump());
        auto end = std::chrono::steady_clock::now();
        save += std::chrono::duration<double>(middle - start).count();
        dump += std::chrono::duration<double>(end - middle).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
    state.counters["save_ms"] = save / static_cast<double>(state.iterations()) * 1e3;
    state.counters["dump_ms"] = dump / static_cast<double>(state.iterations()) * 1e3;
    state.counters["x_dump"] = save / dump;
}

void BM_JsonDumpAlone(benchmark::State& state)
{
    const nlohmann::json value = nlohmann::json::parse(TheProject().bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.dump());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheProject().bytes.size()));
}

// Building a value of the same shape as a save does, and dumping it.
void BM_JsonCopyAndDumpAlone(benchmark::State& state)
{
    const nlohmann::json value = nlohmann::json::parse(TheProject().bytes);
    for (auto _ : state) {
        // A deep copy of the whole tree, made in each iteration so that its cost counts.
        const nlohmann::json copy = value;
        benchmark::DoNotOptimize(copy.dump());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheProject().bytes.size()));
}

void BM_OpenDataFile(benchmark::State& state)
{
    Project& p = TheProject();
    // Made after TheProject(), whose first call makes the project's services current; in this
    // order the opened cases land in this list.
    ScopedCaseListServices services;
    for (auto _ : state) {
        // Each open starts from an empty list; the clearing is part of the measured time.
        services.Clear();
        benchmark::DoNotOptimize(OpenDataFile(p.file));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
    if (services.GetCaseList().size() != CASES)
        state.SkipWithError("the project did not open");
}

void BM_JsonParseAlone(benchmark::State& state)
{
    // A reference, so the text is neither copied nor fetched inside the loop.
    const std::string& bytes = TheProject().bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonDumpAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonCopyAndDumpAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonParseAlone)->Unit(benchmark::kMillisecond);

}  // namespace
