// Repaints of the case view at 1920 x 1080 for a case of 300 piles. A whole
// repaint draws the case into the view's memory image, a command's overlay
// on a copy, and copies that to the window; a mouse move over a running
// command repaints only its overlay over the kept picture of the case, and
// must stay well under one frame of a 60 Hz screen (16.7 ms). Beside them
// the bare drawing of the same case into an image.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/AppStartup.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgSiteSetting.h"
#include "model/CaseListServices.h"
#include "util/Runtime.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, PILES = 300;
constexpr double SECTION = 300;  // m

double Terrain(double x) { return 120 - 0.15 * x + 2 * std::sin(x / 23); }

void BuildCase(Dataset::CCase& c)
{
    for (int i = 0; i <= 300; ++i) {
        const double x = SECTION * i / 300;
        c.lines[Dataset::LINE_PLANNED_TERRAIN].points.emplace_back(x, Terrain(x));
        c.lines[Dataset::LINE_SLIP].points.emplace_back(x, Terrain(x) - 9 - std::sin(x / 40));
        c.lines[Dataset::LINE_EMBEDMENT].points.emplace_back(x, Terrain(x) - 12 - std::sin(x / 40));
    }
    Dataset::CPolygon upper, lower;
    upper.points = c.lines[Dataset::LINE_PLANNED_TERRAIN].points;
    for (int i = 300; i >= 0; --i)
        upper.points.emplace_back(SECTION * i / 300, Terrain(SECTION * i / 300) - 5);
    upper.points.push_back(upper.points.front());
    lower.points = {{0, Terrain(0) - 5}, {SECTION, Terrain(SECTION) - 5}, {SECTION, 40}, {0, 40}, {0, Terrain(0) - 5}};
    lower.roundAdjust = true;
    c.strata = {upper, lower};
    c.placement.AddRange();
    Dataset::CPlaceRange& range = c.placement.placements[0];
    range.how = Dataset::ALLOCATE_FROM_LEFT;
    range.pitch = (SECTION - 20) / PILES;
    range.fieldleft = 10;
    range.fieldright = 10 + (PILES - 1) * range.pitch;
    if (range.GeneratePiles() != PILES)
        std::abort();
    c.SetDrawRange(Dataset::CVertex(0, 40), Dataset::CVertex(SECTION, 130));
}

// An overlay as the edit commands draw one: a rubber band to the mouse and a
// marker per pile.
class OverlayCommand : public Command::CommandBase {
public:
    void OnMouseMove(const Command::MouseInput& mouse) override
    {
        end_ = GetView()->context.ScreenToWorld({mouse.point.x(), mouse.point.y()});
        InvalidateOverlay();
    }
    void Draw(CDrawContext& ctx) override
    {
        const int old = ctx.SetWorldMode(MODE_WORLD);
        ctx.DrawLine(Dataset::CVertex(20, 60), end_);
        for (const Dataset::CPile& pile : GetCase()->placement.placements[0].piles)
            ctx.DrawDot(Dataset::CVertex(pile.x, pile.ground), 3, 0x0000FF);
        ctx.SetWorldMode(old);
    }

private:
    Dataset::CVertex end_{280, 100};
};

// The program with the bench case in a view of WIDTH x HEIGHT and the overlay
// command running on it, for `measure`.
void WithRunningView(benchmark::State& state, const std::function<void(CVantrellaView&)>& measure)
{
    const std::string root = (std::filesystem::temp_directory_path() / "vantrella-bench-view").string();
    std::filesystem::create_directories(root + "/program");
    SetProgramFolderOverride(root + "/program");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(root + "/config"));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<DlgSiteSetting*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start(0);
    OverrideCommand(ID_SET_PLACEMENT, [] { return std::make_unique<OverlayCommand>(); });
    {
        CVantrellaApp app;
        app.InitInstance({});
        CMainFrame& frame = *app.GetMainFrame();
        BuildCase(*frame.GetCurrentCase());
        CVantrellaView* view = frame.GetActiveCaseView();
        frame.resize(WIDTH + 400, HEIGHT + 300);
        QApplication::processEvents();
        view->resize(WIDTH, HEIGHT);
        view->OnInitialUpdate();
        frame.Dispatch(ID_SET_PLACEMENT);
        QApplication::processEvents();
        measure(*view);
        state.counters["width"] = view->width();
        state.counters["height"] = view->height();
        app.ExitInstance();
    }
    OverrideCommand(ID_SET_PLACEMENT, {});
    std::filesystem::remove_all(root);
    SetProgramFolderOverride({});
}

// Every repaint of the view before it kept its case's picture.
void ViewRepaint(benchmark::State& state)
{
    WithRunningView(state, [&](CVantrellaView& view) {
        for (auto _ : state)
            view.repaint();
    });
}
BENCHMARK(ViewRepaint)->Unit(benchmark::kMillisecond);

// A mouse move over the running command, to its repaint on the screen.
void ViewOverlayRepaint(benchmark::State& state)
{
    WithRunningView(state, [&](CVantrellaView& view) {
        const qint64 casePicture = view.CasePicture().cacheKey();
        const qint64 shown = view.Picture().cacheKey();
        int step = 0;
        for (auto _ : state) {
            const QPointF at(600 + step % 200, 400 + step % 150);
            ++step;
            QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&view, &move);
            QApplication::processEvents();
        }
        if (view.Picture().cacheKey() == shown)
            state.SkipWithError("the mouse moves repainted nothing");
        else if (view.CasePicture().cacheKey() != casePicture)
            state.SkipWithError("the case was drawn again for its overlay");
    });
}
BENCHMARK(ViewOverlayRepaint)->Unit(benchmark::kMillisecond);

void BareCaseDrawing(benchmark::State& state)
{
    // The piles are generated for the current case of the services.
    ScopedCaseListServices services;
    Dataset::CCase& c = *services.NewCaseDocument();
    BuildCase(c);
    CDrawContext ctx;
    ctx.clientSize = {WIDTH, HEIGHT};
    ctx.SetWorldRange(c.rangeMin, c.rangeMax);
    ctx.Fit();
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    for (auto _ : state) {
        DeviceContext dc(image);
        ctx.SetDC(&dc);
        dc.FillSolidRect(0, 0, WIDTH, HEIGHT, 0xFFFFFF);
        ctx.DrawSheetOutline();
        c.Draw(ctx);
        ctx.SetDC(nullptr);
    }
}
BENCHMARK(BareCaseDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qtApp(argc, argv);
    SetUpApplication(qtApp);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
