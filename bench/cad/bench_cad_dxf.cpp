// Records a drawing of 50,000 elements through the control and saves it as
// DXF and as DWG; the ezdxf peer (ezdxf_peer.py) writes the same entities
// once as DXF, and the ratio of its time to ours is reported as the counter
// "x_faster_than_ezdxf". The DWG save should take no longer than the DXF save.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/cad/CT_Lm4Gen7.h"
#include "platform/cad/DwgWriter.h"
#include "platform/cad/DxfWriter.h"

namespace {

// Also handed to the peer on its command line, so both sides are asked for the same number of
// elements when this changes.
constexpr int ELEMENTS = 50'000;

// Fills the control with a fixed mix chosen by i % 20: 14 polylines, 1 hatch, 4 texts and 1
// dimension in every 20 elements, so 50,000 give 35,000, 2,500, 10,000 and 2,500. It clears first
// because callers run it repeatedly on one control.
void Record(CT_Lm4Gen7& c, int count)
{
    c.ClearAll();
    c.SetDrawMode(1);
    c.SetPaper(1, 1, 10.0, 0.0, 0.0);
    c.SetOrigin(1, 420.5, 297, 0, 0);
    c.SetScale(250);
    c.SetTextRatio(0.83);
    const double dashes[] = {2.0, 0.5};
    // AddPen takes no number, unlike AddLayer, whose first argument is the one SelectLayer uses
    // below; SelectPen uses 0 to 3 for these four, so keep their order.
    c.AddPen("計画地形", 0, 3, 0.25, 0x000000, 0xFFFFFF, 0, nullptr);
    c.AddPen("すべり線", 1, 5, 0.5, 0x0000FF, 0x0000FF, 2, dashes);
    c.AddPen("旗上げ", 0, 1, 0.13, 0x000000, 0xFFFFFF, 0, nullptr);
    c.AddPen("足場工", 0, 1, 0.25, 0x808080, 0x808080, 0, nullptr);
    c.AddLayer(0, "現況地物", "D-BGD");
    c.AddLayer(3, "旗上げ", "D-STR-HTXT");
    c.AddLayer(4, "足場工", "D-STR-STRn");
    char text[64];
    for (int i = 0; i < count; ++i) {
        const int kind = i % 20;
        // Lays the elements on a grid of 500 columns, 2 apart, with rows 3 apart: i = 1234 lands
        // at x = 468, y = 6. Each shape is smaller than its cell.
        const double x = (i % 500) * 2.0, y = (i / 500) * 3.0;
        if (kind < 14) {
            c.SelectLayer(0);
            // Only one polyline in 14 takes the dashed pen.
            c.SelectPen(kind == 1 ? 1 : 0);
            c.BeginPolyline();
            c.AddPoint(x, y);
            c.AddPoint(x + 1.5, y + 0.25);
            c.AddPoint(x + 1.0, y + 1.5);
            c.AddPoint(x + 0.25, y + 1.0);
            c.EndElement();
        } else if (kind == 14) {
            c.SelectLayer(4);
            c.SelectPen(3);
            c.BeginHatch(2, 2.0, 0.5, 0);
            c.AddPoint(x, y);
            c.AddPoint(x + 1.5, y);
            c.AddPoint(x + 1.5, y + 1);
            c.AddPoint(x, y + 1);
            c.EndElement();
        } else if (kind < 19) {
            c.SelectLayer(3);
            c.SelectPen(2);
            // Kinds 15 and 17 get the pile label, 16 and 18 the area; i = 1236 is kind 16 and
            // gives "A=123.6m2".
            if (kind % 2)
                std::snprintf(text, sizeof text, "杭 No.%d", i);
            else
                std::snprintf(text, sizeof text, "A=%d.%dm2", i / 10, i % 10);
            c.AddText(text, x, y, 3.5, 3.5, 0, kind == 16 ? 0.785398163397 : 0.0, 14);
            c.EndElement();
        } else {
            c.SelectLayer(3);
            c.SelectPen(2);
            // Every dimension spans y to y + 2.5, which is why its text below can be the constant
            // "2.5".
            c.AddDimension(x - 0.75, y, x - 0.75, y + 2.5, x, y, x, y + 2.5, 2, 1, 66, 0.2, 0.2, 1.0, 0.0, 1.8);
            c.SetDimensionText(1, 0, "2.5", 1, 0.0, 0);
            c.EndElement();
        }
    }
    c.EndDrawing();
    c.SetSaveFactor(1.0);
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Seconds the peer took, or a negative number when it could not run.
double PeerSeconds()
{
    // A static local, so the peer runs once per process however often the benchmark function is
    // called.
    static const double seconds = [] {
        const std::string path = TempPath("vantrella-bench-ezdxf.dxf");
        const std::string command = std::string(VANTRELLA_DEBIAN_PYTHON) + " '" + VANTRELLA_CAD_PEER + "' " +
                                    std::to_string(ELEMENTS) + " '" + path + "' 2>/dev/null";
        double result = -1;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            // The peer's time is read as the first number on its standard output; no number there
            // leaves the negative result.
            if (std::fscanf(pipe, "%lf", &result) != 1)
                result = -1;
            pclose(pipe);
        }
        std::filesystem::remove(path);
        return result;
    }();
    return seconds;
}

// Times recording and saving together with its own clock, because the ratio needs our mean seconds
// per iteration as a plain number.
void RecordAndSave(benchmark::State& state, const char* file, bool againstEzdxf)
{
    const std::string path = TempPath(file);
    CT_Lm4Gen7 control;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Record(control, ELEMENTS);
        if (control.SaveFile(path) == 0)
            state.SkipWithError("save failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
    // Read before the file is removed below; the unit is 1e6 bytes.
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    const double ours = total / static_cast<double>(state.iterations());
    // Called after the timing loop, so the peer's run stays out of our time. The DWG run passes
    // false and gets no peer counters, as when the peer fails.
    const double peer = againstEzdxf ? PeerSeconds() : -1;
    if (peer > 0) {
        state.counters["ezdxf_s"] = peer;
        // Above 1 means we are faster: a peer time of 3 s against our 0.5 s gives 6.
        state.counters["x_faster_than_ezdxf"] = peer / ours;
    }
    std::filesystem::remove(path);
}

void BM_RecordAndSaveDxf(benchmark::State& state) { RecordAndSave(state, "vantrella-bench.dxf", true); }
BENCHMARK(BM_RecordAndSaveDxf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RecordAndSaveDwg(benchmark::State& state) { RecordAndSave(state, "vantrella-bench.dwg", false); }
BENCHMARK(BM_RecordAndSaveDwg)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Times a writer alone: the drawing is recorded once outside the loop, and DoNotOptimize keeps the
// unused result from being optimised away.
template <auto Write>
void WriteInMemory(benchmark::State& state)
{
    CT_Lm4Gen7 control;
    Record(control, ELEMENTS);
    for (auto _ : state)
        benchmark::DoNotOptimize(Write(control.Drawing()));
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void BM_WriteDxfInMemory(benchmark::State& state) { WriteInMemory<cad::WriteDxf>(state); }
BENCHMARK(BM_WriteDxfInMemory)->Unit(benchmark::kMillisecond);

void BM_WriteDwgInMemory(benchmark::State& state) { WriteInMemory<cad::WriteDwg>(state); }
BENCHMARK(BM_WriteDwgInMemory)->Unit(benchmark::kMillisecond);

// Recording alone, the share of the RecordAndSave times that is not spent saving.
void BM_Record(benchmark::State& state)
{
    CT_Lm4Gen7 control;
    for (auto _ : state)
        Record(control, ELEMENTS);
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);

}  // namespace
