/*
 * These tests put the real view into the main frame, send it wheel, mouse, key, resize and context
 * menu events, and then read the view's context, the status bar label, the drawn picture or a
 * printed PDF. A stub command stands in for the one behind ID_SET_PLACEMENT and writes each input
 * it gets to a shared log, which shows whether the view passed an event on or kept it. The log is
 * emptied before each test, and the stub runs only after StartCommand. World positions are
 * compared in view pixels, so the tolerances hold at any zoom.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ImageInk.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TableRow.h"

namespace {

// What the view handed to the running command.
std::vector<std::string> g_input;

// Made by the factory given to OverrideCommand, so a test never holds a pointer to it. That is why
// it logs to a variable outside the class.
class InputCommand : public Command::CommandBase {
public:
    void OnLButtonDown(const Command::MouseInput& m) override { g_input.push_back(Event("down", m)); }
    void OnLButtonUp(const Command::MouseInput& m) override { g_input.push_back(Event("up", m)); }
    void OnMouseMove(const Command::MouseInput& m) override { g_input.push_back(Event("move", m)); }
    bool OnSetCursor(QWidget* view) override
    {
        view->setCursor(Qt::CrossCursor);
        return true;
    }
    void OnKeyDown(const Command::KeyInput& k) override { g_input.push_back("key " + std::to_string(k.key)); }
    void OnKeyUp(const Command::KeyInput& k) override { g_input.push_back("keyup " + std::to_string(k.key)); }
    // On a 1000 x 700 surface the box runs from 495,345 to 505,355, so the middle pixel lies well
    // inside it. The colour value keeps red in its low byte, which makes 0x0000FF red and not
    // blue.
    void Draw(CDrawContext& ctx) override
    {
        // A mark the test can find: a red box in the middle of the surface.
        ctx.dc->FillSolidRect(ctx.clientSize.cx / 2 - 5, ctx.clientSize.cy / 2 - 5, ctx.clientSize.cx / 2 + 5,
                              ctx.clientSize.cy / 2 + 5, 0x0000FF);
    }

private:
    // Gives texts such as "down 50,60 shift". The suffix comes from the modifiers of this one
    // event, so a press with Shift and a release without it read differently.
    static std::string Event(const char* what, const Command::MouseInput& m)
    {
        return std::string(what) + " " + std::to_string(m.point.x()) + "," + std::to_string(m.point.y()) +
               (m.modifiers & Qt::ShiftModifier ? " shift" : "");
    }
};

class ViewTest : public AppFixture {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may use the view without
    // checking it again.
    void SetUp() override
    {
        g_input.clear();
        OverrideCommand(ID_SET_PLACEMENT, [] { return std::make_unique<InputCommand>(); });
        view = StartWithTheView();
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->width(), 100);
    }
    // Puts an empty factory in place of the stub's, so that the stub does not reach later tests.
    // It runs even when an assertion in SetUp failed.
    void TearDown() override { OverrideCommand(ID_SET_PLACEMENT, {}); }

    // Uses the zoom and centre at the moment of the call. A test that compares before and after
    // must take its first point before it sends the event.
    Dataset::CVertex WorldAt(QPoint p) const { return view->context.ScreenToWorld({p.x(), p.y()}); }
    // How far apart two world points are, in pixels of the view.
    double PixelsApart(const Dataset::CVertex& a, const Dataset::CVertex& b) const
    {
        // Zoom times world units per paper unit is the world length of one pixel. At 0.5 per
        // pixel, points 3 and 4 units apart along the axes are 5 / 0.5 = 10 pixels apart.
        const double metresPerPixel = view->context.zoom * view->context.GetWorldPerPaper();
        return std::hypot(a.x - b.x, a.y - b.y) / metresPerPixel;
    }
    // The delta is Qt's angle in eighths of a degree, so 120 is one notch and a positive value
    // turns away from the user. The pixel delta stays null, and sendEvent returns after the view
    // has handled the turn.
    void Wheel(QPoint at, int delta)
    {
        QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    // Dispatching the same id while the command runs ends it, so call this once per test.
    void StartCommand()
    {
        ASSERT_TRUE(Frame().Dispatch(ID_SET_PLACEMENT));
        Pump();
    }
    std::string StatusText() const
    {
        return Frame().statusBar()->findChild<QLabel*>(QStringLiteral("coordinates"))->text().toStdString();
    }

    CVantrellaView* view = nullptr;
};

TEST_F(ViewTest, TheWheelZoomsAboutTheCursor)
{
    const QPoint at(300, 200);
    const Dataset::CVertex before = WorldAt(at);
    const double zoom = view->context.zoom;
    Wheel(at, 120);
    // Zoom is a length per pixel: zooming in makes it smaller.
    EXPECT_LT(view->context.zoom, zoom);
    EXPECT_TRUE(view->context.IsZoomed());
    EXPECT_LT(PixelsApart(WorldAt(at), before), 1.5) << "the point under the cursor moved";
    // Two notches out after one notch in end one notch beyond the start, hence a zoom larger than
    // the first.
    Wheel(at, -240);
    EXPECT_GT(view->context.zoom, zoom);
    EXPECT_LT(PixelsApart(WorldAt(at), before), 1.5);
}

TEST_F(ViewTest, PanningCarriesTheWorldPointWithTheCursor)
{
    StartCommand();
    // Panning needs a zoomed view, so the wheel turns three notches in before the middle button
    // goes down.
    Wheel(QPoint(400, 300), 360);
    const QPoint from(400, 300), to(520, 230);
    const Dataset::CVertex grabbed = WorldAt(from);
    QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, from);
    // The marker text is set and the log emptied after the press, so whatever changes from here on
    // comes from the move alone.
    Frame().SetStatusText(QStringLiteral("before"));
    g_input.clear();
    // A move has no button of its own in Qt, so the held middle button goes into the argument for
    // pressed buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(view->mapToGlobal(to)), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(StatusText(), "before") << "the status bar changed while panning";
    EXPECT_TRUE(g_input.empty()) << "the command got mouse moves while panning";
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, to);
    // The pan went 120 pixels right and 70 up. The world point grabbed at 400,300 must now lie
    // under 520,230.
    EXPECT_LT(PixelsApart(WorldAt(to), grabbed), 1.5) << "the picture did not follow the cursor";
    EXPECT_FALSE(view->context.IsPanning());
}

TEST_F(ViewTest, WithoutAZoomTheMiddleButtonDoesNotPan)
{
    const Dataset::CVertex centre = view->context.centre;
    QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(200, 150));
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 150));
    // Compared exactly, since a drag that does not pan must not touch the centre at all, not even
    // by a rounding.
    EXPECT_EQ(view->context.centre.x, centre.x);
    EXPECT_EQ(view->context.centre.y, centre.y);
}

TEST_F(ViewTest, AResizeKeepsAUsersZoomAndRefitsOtherwise)
{
    const double fitted = view->context.zoom;
    Frame().resize(900, 700);
    Pump();
    EXPECT_NE(view->context.zoom, fitted) << "a resize without a zoom did not refit";
    Wheel(QPoint(200, 200), 120);
    const double zoom = view->context.zoom;
    const Dataset::CVertex centre = view->context.centre;
    // The view is zoomed by the user now, so this resize must leave zoom and centre exactly as
    // they were, unlike the first one.
    Frame().resize(1100, 750);
    Pump();
    EXPECT_EQ(view->context.zoom, zoom);
    EXPECT_EQ(view->context.centre.x, centre.x);
    ASSERT_TRUE(Frame().Dispatch(ID_RESET_ZOOM));
    EXPECT_FALSE(view->context.IsZoomed()) << "拡大を解除 left the zoom";
}

TEST_F(ViewTest, TheStatusBarShowsTheWorldPointWithThreeDecimals)
{
    const QPoint at(333, 222);
    QTest::mouseMove(view, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    const QString text = QString::fromStdString(StatusText());
    const QRegularExpression format(QStringLiteral("^\\(X,Y\\) = (-?\\d+\\.\\d{3}) , (-?\\d+\\.\\d{3})$"));
    const QRegularExpressionMatch m = format.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const Dataset::CVertex w = WorldAt(at);
    // Three decimals are off by at most half of the last digit: 12.3456 shows as 12.346, which
    // differs by 0.0004.
    EXPECT_NEAR(m.captured(1).toDouble(), w.x, 0.0005);
    EXPECT_NEAR(m.captured(2).toDouble(), w.y, 0.0005);
}

TEST_F(ViewTest, MouseKeysAndCursorGoToTheRunningCommand)
{
    StartCommand();
    QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 60));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(51, 61));
    view->setFocus();
    QTest::keyPress(view, Qt::Key_Delete);
    QTest::keyRelease(view, Qt::Key_Delete);
    // The whole log is compared, so an extra or repeated event fails the test as much as a missing
    // one.
    EXPECT_EQ(g_input, (std::vector<std::string>{"down 50,60 shift", "up 51,61", "key " + std::to_string(Qt::Key_Delete),
                                                 "keyup " + std::to_string(Qt::Key_Delete)}));
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 80), QPointF(view->mapToGlobal(QPoint(70, 80))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(g_input.back(), "move 70,80");
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor) << "the command was not asked for the cursor";
    // The second dispatch of the id ends the command. The cursor is chosen anew on a move, so the
    // same move is sent again before the shape is read.
    ASSERT_TRUE(Frame().Dispatch(ID_SET_PLACEMENT));
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << "the command's cursor outlived it";
}

TEST_F(ViewTest, TheCommandsOverlayIsDrawnAfterTheCase)
{
    const QPoint middle(view->width() / 2, view->height() / 2);
    view->repaint();
    // Checked without the command first, so that red found there later can only come from its
    // Draw.
    EXPECT_FALSE(ink::Near(Qt::red)(view->Picture().pixel(middle)));
    StartCommand();
    view->repaint();
    EXPECT_TRUE(ink::Near(Qt::red)(view->Picture().pixel(middle)));
    // The sheet outline is in the picture too.
    EXPECT_FALSE(ink::Bounds(view->Picture(), view->Picture().rect()).isNull());
}

TEST_F(ViewTest, ARightClickShowsTheSectionMenuUnlessACommandRuns)
{
    QStringList items;
    // The timer must be armed before the event is sent: the menu holds up sendEvent until it
    // closes. The timer fires meanwhile, copies the item texts and closes the menu, which lets the
    // test go on.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                items << a->text();
            menu->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(40, 40), view->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(view, &menuEvent);
    EXPECT_EQ(items.join(',').toStdString(), "CAD ファイル読込...,CSV ファイル読込...");

    StartCommand();
    QTimer guard;
    bool popup = false;
    // Looks every 10 ms and closes any popup it finds, so a menu that wrongly opens fails the test
    // instead of blocking it.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activePopupWidget()) {
            popup = true;
            w->close();
        }
    });
    guard.start(10);
    QApplication::sendEvent(view, &menuEvent);
    QTest::qWait(50);
    EXPECT_FALSE(popup) << "a context menu came up over a running command";
}

// Where the ink of a PDF page lies, as pdftoppm renders it at 20 dpi.
QImage RenderPdf(const std::string& pdf, const std::string& prefix)
{
    std::string out;
    // With -singlefile the tool writes exactly prefix + ".png", without a page number. A failed
    // run gives a null image, which the caller has to check.
    if (!shellrun::Run("pdftoppm -r 20 -png -singlefile " + shellrun::Quote(pdf) + " " + shellrun::Quote(prefix), out))
        return {};
    return QImage(QString::fromStdString(prefix + ".png"));
}

TEST_F(ViewTest, APrintToAnA3LandscapePdfHoldsTheCaseOnOnePage)
{
    // The sides are in tenths of a millimetre and belong to the upright sheet: the length stays
    // 4200 although the orientation asks for landscape.
    PrinterValues a3;
    a3.orientation = 2;
    a3.paperSize = 8;
    a3.paperLength = 4200;
    a3.paperWidth = 2970;
    app->StorePrinterSetting(&a3);
    // A user's zoom is set first, so the test can tell whether printing gives it back.
    Wheel(QPoint(300, 300), 120);
    const double zoom = view->context.zoom;
    const std::string pdf = folder.File("print.pdf");
    {
        // The printer lives in its own block so that the PDF is finished and closed before pdfinfo
        // reads it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        view->PreparePrinter(printer);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        ASSERT_TRUE(view->PrintTo(printer));
    }
    // The screen comes back as it was.
    EXPECT_NEAR(view->context.zoom, zoom, zoom * 1e-9);
    EXPECT_TRUE(view->context.IsZoomed());
    EXPECT_FALSE(view->IsPrinting());

    std::string info;
    ASSERT_TRUE(shellrun::Run("pdfinfo " + shellrun::Quote(pdf), info));
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    // 420 mm / 25.4 * 72 is 1190.6 points and 297 mm is 841.9, which round to 1191 x 842.
    EXPECT_NE(info.find("1191 x 842 pts (A3)"), std::string::npos) << info;
    const QImage page = RenderPdf(pdf, folder.File("page"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    EXPECT_FALSE(ink::Bounds(page, page.rect()).isNull()) << "the page is blank";
}

}  // namespace
