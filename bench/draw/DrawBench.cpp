// Drawing through CDrawContext against the same picture drawn with bare
// QPainter calls, onto a 1920x1080 image.
//
// BM_PrimitivesAgainstBarePainter: 10,000 lines and 2,000 texts (half of them
// turned upright, as the band values are) in world coordinates; the counter
// "ratio" is the context's time over the bare painter's (goal: at most 1.5).
//
// BM_CaseDrawing: a case of 300 piles in three ranges over the 2 km bench
// section (terrain of 2,000 points, 10 strata with their boundaries), a
// scaffold over the piles and the pile band with its plan and scaffold rows,
// drawn whole as the view paints it. "case_ms" is one drawing (goal: well
// under the 16.7 ms of a 60 Hz frame, since dragging a joint redraws the case
// at every mouse move); "bare_ms" draws as many segments of the same mean
// length, filled areas of the same mean size and texts of the same mean
// length with bare QPainter calls, and "ratio" is the first over the second
// (goal: at most 2). The *_ms counters of the parts say where the time goes.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/support/BenchSection.h"
#include "draw/DrawContext.h"
#include "files/AppSetting.h"
#include "model/CaseListServices.h"

namespace {

using Clock = std::chrono::steady_clock;
using Dataset::CVertex;

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int LINES = 10'000, TEXTS = 2'000;
const CVertex TEXT_SIZE(3.5, 1.75);

double Milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

struct Scene {
    std::vector<std::pair<CVertex, CVertex>> lines;
    std::vector<std::pair<CVertex, std::string>> texts;
};

// Short segments over a 100 m by 30 m section, as terrain, piles and ticks are.
Scene MakeScene()
{
    Scene s;
    for (int i = 0; i < LINES; ++i) {
        const double x = 100.0 * i / LINES, y = 15 + 10 * std::sin(i * 0.37);
        s.lines.push_back({CVertex(x, y), CVertex(x + 0.8 * std::cos(i * 0.11), y + 0.8 * std::sin(i * 0.13))});
    }
    const char* const words[] = {"12.35", "No.17", "杭頭高", "3.0", "継手箇所"};
    for (int i = 0; i < TEXTS; ++i)
        s.texts.push_back({CVertex(100.0 * i / TEXTS, 5 + (i % 20)), words[i % 5]});
    return s;
}

CDrawContext MakeContext(DeviceContext& dc)
{
    CDrawContext ctx;
    ctx.SetDC(&dc);
    ctx.clientSize = {WIDTH, HEIGHT};
    ctx.SetWorldRange(CVertex(0, 0), CVertex(100, 30));
    ctx.Fit();
    return ctx;
}

double DrawWithContext(QImage& image, const Scene& scene)
{
    const auto start = Clock::now();
    DeviceContext dc(image);
    CDrawContext ctx = MakeContext(dc);
    ScopedMode world(ctx, MODE_WORLD);
    dc.SelectPen(DcPen::Solid(1, 0x000000));
    for (const auto& [a, b] : scene.lines)
        ctx.DrawLine(a, b);
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < scene.texts.size(); ++i)
        ctx.DrawText(scene.texts[i].first, scene.texts[i].second, TEXT_SIZE, i % 2 ? 900 : 0, TA_BOTTOM | TA_RIGHT,
                     true);
    dc.Painter().end();
    return Milliseconds(start);
}

// What a hand-written Qt picture would do: one pen, one font, the same mapping.
double DrawBare(QImage& image, const Scene& scene)
{
    const auto start = Clock::now();
    QPainter painter(&image);
    QImage probe(1, 1, QImage::Format_RGB32);
    DeviceContext unused(probe);
    const CDrawContext ctx = MakeContext(unused);
    const double r = ctx.GetWorldPerPaper();
    auto px = [&](const CVertex& w) {
        const double paperX = (w.x - ctx.worldMin.x) / r + ctx.margin.x, paperY = (w.y - ctx.worldMin.y) / r + ctx.margin.y;
        return QPoint(WIDTH / 2 + static_cast<int>((paperX - ctx.centre.x) / ctx.zoom),
                      HEIGHT / 2 - static_cast<int>((paperY - ctx.centre.y) / ctx.zoom));
    };
    painter.setPen(QPen(Qt::black, 1));
    for (const auto& [a, b] : scene.lines)
        painter.drawLine(px(a), px(b));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(std::max(1, static_cast<int>(TEXT_SIZE.x / ctx.zoom)));
    painter.setFont(font);
    for (size_t i = 0; i < scene.texts.size(); ++i) {
        const QPoint p = px(scene.texts[i].first);
        const QString text = QString::fromStdString(scene.texts[i].second);
        if (i % 2) {
            painter.save();
            painter.translate(p);
            painter.rotate(-90);
            painter.drawText(QPoint(-painter.fontMetrics().horizontalAdvance(text), 0), text);
            painter.restore();
        } else {
            painter.drawText(p - QPoint(painter.fontMetrics().horizontalAdvance(text), 0), text);
        }
    }
    painter.end();
    return Milliseconds(start);
}

void BM_PrimitivesAgainstBarePainter(benchmark::State& state)
{
    const Scene scene = MakeScene();
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    double context = 0, bare = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        context += DrawWithContext(image, scene);
        image.fill(Qt::white);
        bare += DrawBare(image, scene);
        benchmark::ClobberMemory();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["context_ms"] = context / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = context / bare;
}
BENCHMARK(BM_PrimitivesAgainstBarePainter)->Unit(benchmark::kMillisecond);

constexpr int RANGES = 3, PILES_PER_RANGE = 100;

void BuildCase(Dataset::CCase& c)
{
    BuildBenchSection(c);
    // The boundaries between the strata, as a section carries them.
    for (int k = 1; k < BENCH_STRATA; ++k) {
        Dataset::CLine boundary = Dataset::CCase::MakeDefaultLine(Dataset::FIXED_LINE_COUNT);
        boundary.points = benchsection::Sample(BENCH_BOUNDARY_POINTS, benchsection::Below, k * BENCH_STRATUM_THICKNESS);
        if (k == 1)
            c.lines[Dataset::FIXED_LINE_COUNT] = boundary;
        else
            c.lines.push_back(boundary);
    }
    for (size_t i = 0; i < c.strata.size(); ++i) {
        c.strata[i].name = "層" + std::to_string(i + 1);
        c.strata[i].fill = 0xC0D0E0 + static_cast<COLORREF>(i) * 0x040404;
    }
    c.CalcStratumLabelPoints();
    for (Dataset::CVertex& p : c.lines[Dataset::LINE_PLANNED_TERRAIN].points) {
        p.planX = 5000 + 0.8 * p.x;
        p.planY = 9000 + 0.6 * p.x;
    }
    for (int r = 0; r < RANGES; ++r) {
        Dataset::CPlaceRange& range = c.placement.placements[static_cast<size_t>(c.placement.AddRange())];
        range.how = Dataset::ALLOCATE_FROM_LEFT;
        range.pitch = 2.5;
        range.fieldleft = 100 + 300.0 * r;
        range.fieldright = range.fieldleft + (PILES_PER_RANGE - 1) * range.pitch;
        range.len_maximum = 6.0;
        range.GeneratePiles();
    }
    c.scaffolds.CreateDefault(c.placement);
    c.scaffolds.CalcAreas(c.lines[Dataset::LINE_PLANNED_TERRAIN]);
    c.tables.SetMode(Dataset::TABLE_PILE_BAND);
    c.tables.switches[Dataset::ROW_SCAFFOLD] = true;
    c.tables.switches[Dataset::ROW_PLAN_COORDS] = true;
    c.SetDrawRange(Dataset::CVertex(0, 0), Dataset::CVertex(BENCH_SECTION, 230));
}

// As many primitives as the case drew, of the same mean sizes, with bare calls.
double DrawBareLike(QImage& image, const DcCounts& counts)
{
    const auto start = Clock::now();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    const double length = counts.segments ? counts.segmentPixels / static_cast<double>(counts.segments) : 0;
    for (long i = 0; i < counts.segments; ++i) {
        const double x = (i * 37) % WIDTH, y = (i * 53) % HEIGHT, a = i * 0.7;
        painter.drawLine(QPointF(x, y), QPointF(x + length * std::cos(a), y + length * std::sin(a)));
    }
    const double side = counts.areas ? std::sqrt(counts.areaPixels / static_cast<double>(counts.areas)) : 0;
    for (long i = 0; i < counts.areas; ++i)
        painter.fillRect(QRectF((i * 97) % WIDTH, (i * 61) % HEIGHT, side, side), QColor(200, 210, 220));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(7);
    painter.setFont(font);
    const QString text(static_cast<int>(counts.texts ? counts.characters / counts.texts : 0), QChar('8'));
    for (long i = 0; i < counts.texts; ++i)
        painter.drawText(QPointF((i * 41) % WIDTH, (i * 29) % HEIGHT), text);
    painter.end();
    return Milliseconds(start);
}

void BM_CaseDrawing(benchmark::State& state)
{
    ScopedCaseListServices services;
    CAppSetting setting;
    services.SetAppSetting(&setting);
    Dataset::CCase& c = *services.NewCaseDocument();
    BuildCase(c);
    if (c.placement.GetPileCount() != RANGES * PILES_PER_RANGE) {
        state.SkipWithError("unexpected pile count");
        return;
    }
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    double whole = 0, bare = 0, strata = 0, lines = 0, piles = 0, tables = 0;
    DcCounts counts;
    for (auto _ : state) {
        image.fill(Qt::white);
        {
            const auto start = Clock::now();
            DeviceContext dc(image);
            CDrawContext ctx = MakeContext(dc);
            ctx.SetWorldRange(c.rangeMin, c.rangeMax);
            ctx.Fit();
            ctx.DrawSheetOutline();
            c.Draw(ctx);
            dc.Painter().end();
            whole += Milliseconds(start);
            counts = dc.GetCounts();
        }
        {
            // The parts again, each alone, to see where the time goes.
            DeviceContext dc(image);
            CDrawContext ctx = MakeContext(dc);
            ctx.SetWorldRange(c.rangeMin, c.rangeMax);
            ctx.Fit();
            auto start = Clock::now();
            for (const auto& s : c.strata) {
                s.Draw(ctx);
                s.DrawSoilLabel(ctx);
            }
            c.scaffolds.Draw(ctx);
            strata += Milliseconds(start);
            start = Clock::now();
            for (const auto& l : c.lines) {
                l.Draw(ctx);
                l.DrawFlags(ctx);
            }
            c.DrawAuxLines(ctx);
            lines += Milliseconds(start);
            start = Clock::now();
            c.placement.Draw(ctx, c);
            piles += Milliseconds(start);
            start = Clock::now();
            c.tables.Draw(ctx, c);
            tables += Milliseconds(start);
        }
        image.fill(Qt::white);
        bare += DrawBareLike(image, counts);
        benchmark::ClobberMemory();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["case_ms"] = whole / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = whole / bare;
    state.counters["strata_scaffold_ms"] = strata / n;
    state.counters["lines_ms"] = lines / n;
    state.counters["piles_ms"] = piles / n;
    state.counters["tables_ms"] = tables / n;
    state.counters["segments"] = static_cast<double>(counts.segments);
    state.counters["texts"] = static_cast<double>(counts.texts);
    state.counters["areas"] = static_cast<double>(counts.areas);
}
BENCHMARK(BM_CaseDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
