// Drawing through CDrawContext against the same picture drawn with bare
// QPainter calls, onto a 1920x1080 image.
//
// BM_PrimitivesAgainstBarePainter: 10,000 lines and 2,000 texts (half of them
// turned upright, as the band values are) in world coordinates; the counter
// "ratio" is the context's time over the bare painter's (goal: at most 1.5).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "draw/DrawContext.h"

namespace {

using Clock = std::chrono::steady_clock;
using Dataset::CVertex;

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int LINES = 10'000, TEXTS = 2'000;
const CVertex TEXT_SIZE(3.5, 1.75);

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
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

}  // namespace
