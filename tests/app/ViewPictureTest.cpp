// The view keeps the picture of its case: a repaint for the overlay alone
// draws only the overlay, and whatever changes what the case looks like
// draws the case again before the next overlay goes on it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <cmath>

#include "app/ChildFrame.h"
#include "app/CommandInputShape.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgInputShapes.h"
#include "dialogs/DlgSiteSetting.h"
#include "files/AppSetting.h"
#include "tests/app/PileViewFixture.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

// Where the overlay stands, as a rubber band follows the mouse.
QPoint g_mark;

// A red square at the mark in a frame of whatever pen and brush the case
// left on the device, as an overlay that sets neither draws.
class MarkCommand : public Command::CommandBase {
public:
    void Draw(CDrawContext& ctx) override
    {
        ctx.dc->Rectangle(g_mark.x() - 8, g_mark.y() - 8, g_mark.x() + 8, g_mark.y() + 8);
        ctx.dc->FillSolidRect(g_mark.x() - 4, g_mark.y() - 4, g_mark.x() + 4, g_mark.y() + 4, 0x0000FF);
    }
};

// The program with the small slope and its three piles in the one case.
class ViewPictureTest : public PileViewFixture {
protected:
    void SetUp() override
    {
        OverrideCommand(ID_SET_PLACEMENT, [] { return std::make_unique<MarkCommand>(); });
        g_mark = QPoint(300, 300);
        PileViewFixture::SetUp();
    }
    void TearDown() override { OverrideCommand(ID_SET_PLACEMENT, {}); }

    void Wheel(QPoint at, int delta)
    {
        QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    void MiddleDrag(QPoint from, QPoint to)
    {
        QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(view->mapToGlobal(to)), Qt::NoButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, to);
    }
    DlgInputShapes* ShapesDialog() const
    {
        auto* command = dynamic_cast<Command::CommandInputShape*>(Frame().GetCommand());
        return command ? command->Dialog() : nullptr;
    }
    // The terrain command with clicks going into the slip line (the strata
    // show the terrain, the case draws the slip line itself).
    void StartPointInput()
    {
        Run(ID_INPUT_SHAPE);
        ASSERT_NE(ShapesDialog(), nullptr);
        ShapesDialog()->Tabs()->setCurrentIndex(DlgInputShapes::TAB_SLIP);
        ASSERT_EQ(ShapesDialog()->GetCurrentLineIndex(), Dataset::LINE_SLIP);
        ShapesDialog()->MouseInput()->setChecked(true);
    }
    // A repaint for the overlay alone, through the event loop as a mouse move asks for one.
    const QImage& OverlayRepaint()
    {
        view->InvalidateOverlay();
        Pump();
        return view->Picture();
    }

};

// The pixels where two pictures of one size differ, outside `except`.
int Differing(const QImage& a, const QImage& b, const QRect& except = {})
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !except.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST_F(ViewPictureTest, TheOverlayMovesOverTheKeptPictureOfTheCase)
{
    Run(ID_SET_PLACEMENT);
    view->repaint();
    const QImage casePicture = view->CasePicture().copy();
    ASSERT_GT(ink::Count(casePicture, casePicture.rect()), 1000) << "the case is not drawn";
    for (const QPoint at : {QPoint(400, 250), QPoint(420, 260), QPoint(700, 500)}) {
        const qint64 drawn = view->CasePicture().cacheKey();
        const QPoint before = g_mark;
        g_mark = at;
        const QImage shown = OverlayRepaint().copy();
        EXPECT_TRUE(ink::Near(Qt::red)(shown.pixel(at))) << "the overlay did not follow to " << at.x() << "," << at.y();
        EXPECT_FALSE(ink::Near(Qt::red)(shown.pixel(before))) << "the overlay stayed behind too";
        EXPECT_EQ(view->CasePicture().cacheKey(), drawn) << "the case was drawn again for the overlay alone";
        EXPECT_EQ(Differing(shown, casePicture, QRect(at - QPoint(8, 8), QSize(17, 17))), 0)
            << "the overlay's picture is not the case's around the mark";
        // Drawn in one go, the overlay comes out alike: it starts from the device the case left.
        view->repaint();
        EXPECT_EQ(Differing(view->Picture(), shown), 0) << "the overlay on the kept picture differs";
    }
    ink::SaveForLooking(view->Picture(), "view_overlay_over_kept_case.png");
}

TEST_F(ViewPictureTest, AJointDragRepaintsItsOverlayAloneAndTheReleaseTheCase)
{
    Run(ID_ADJUST_JOINT);
    const QPoint joint = ScreenOf({12, 22.1});
    QTest::mousePress(view, Qt::LeftButton, {}, joint);
    Pump();
    const qint64 drawn = view->CasePicture().cacheKey();
    QImage last = view->Picture().copy();
    for (const double metres : {0.5, 1.0, 1.5}) {
        QTest::mouseMove(view, joint - QPoint(0, static_cast<int>(std::lround(metres / MetresPerPixelDown()))));
        Pump();
        EXPECT_GT(Differing(view->Picture(), last), 0) << "the overlay did not follow the drag " << metres << " m";
        EXPECT_EQ(view->CasePicture().cacheKey(), drawn) << "the case was drawn again during the drag";
        last = view->Picture().copy();
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, joint - QPoint(0, static_cast<int>(std::lround(1.5 / MetresPerPixelDown()))));
    view->InvalidateOverlay();
    Pump();
    const QImage released = view->CasePicture().copy();
    view->InvalidateView();
    view->repaint();
    EXPECT_EQ(Differing(released, view->CasePicture()), 0) << "the case does not show the joint where it was dropped";
    ink::SaveForLooking(view->Picture(), "view_joint_dropped.png");
}

// Changes of what the case looks like, each followed at once by a repaint
// for the overlay alone.
enum Change { LINE_EDIT, EDIT_CANCELLED, ZOOM, PAN, RESIZE, DISPLAY_SWITCH, CASE_SWITCH, PREVIEW_CLOSED };

struct ChangeRow : table::Row {
    Change change;
};

class CaseRedraw : public ViewPictureTest, public testing::WithParamInterface<ChangeRow> {
protected:
    void Prepare()
    {
        switch (GetParam().change) {
        case LINE_EDIT: StartPointInput(); break;
        case EDIT_CANCELLED:
            StartPointInput();
            QTest::mouseClick(view, Qt::LeftButton, {}, ScreenOf({30, 16}));
            break;
        case PAN: Wheel(QPoint(500, 300), 360); [[fallthrough]];
        default: Run(ID_SET_PLACEMENT); break;
        }
        Pump();
    }
    // Nothing is pumped after the change: the overlay's repaint comes first.
    void Make()
    {
        switch (GetParam().change) {
        case LINE_EDIT: QTest::mouseClick(view, Qt::LeftButton, {}, ScreenOf({30, 16})); break;
        case EDIT_CANCELLED:
            answers.Button(QMessageBox::Ok);
            ShapesDialog()->findChild<QPushButton*>("cancel")->click();
            break;
        case ZOOM: Wheel(QPoint(400, 300), 240); break;
        case PAN: MiddleDrag(QPoint(500, 300), QPoint(380, 360)); break;
        case RESIZE:
            Frame().resize(1000, 700);
            Pump();
            break;
        case DISPLAY_SWITCH:
            // Flipped as the 表示 menu will, without a word to the view.
            app->GetAppSetting()->show_sakukou_dim = !app->GetAppSetting()->show_sakukou_dim;
            break;
        case CASE_SWITCH: {
            AnswerSiteDialog([](DlgSiteSetting& d) { d.FieldEdit(DlgSiteSetting::CASE_NAME)->setText("ケース B"); });
            Run(ID_ADD_CASE);
            ASSERT_NE(Frame().GetActiveCaseView(), view);
            // Changed while its tab stood behind, as a project's shared site is.
            c->lines[Dataset::LINE_SLIP].points = {{0, 26}, {40, 14}};
            Frame().MdiArea()->setActiveSubWindow(Tab(0));
            break;
        }
        case PREVIEW_CLOSED:
            Run(ID_FILE_PRINT_PREVIEW);
            ASSERT_TRUE(Tab(0)->IsPreviewing());
            Frame().resize(1000, 700);
            Pump();
            Tab(0)->ClosePreview();
            break;
        }
    }
};

TEST_P(CaseRedraw, TheNextOverlayRepaintShowsTheNewPicture)
{
    Prepare();
    view->repaint();
    const QImage before = view->CasePicture().copy();
    Make();
    const QImage shown = OverlayRepaint().copy();
    const QImage caseShown = view->CasePicture().copy();
    // The reference: the case drawn from scratch as it is now.
    view->InvalidateView();
    view->repaint();
    const QImage fresh = view->CasePicture().copy();
    ink::SaveForLooking(shown, std::string("view_redraw_") + GetParam().name + ".png");
    ASSERT_TRUE(before.size() != fresh.size() || Differing(before, fresh) > 0)
        << "the change did not change the case's picture: the row proves nothing";
    ASSERT_EQ(caseShown.size(), fresh.size());
    EXPECT_EQ(Differing(caseShown, fresh), 0) << "the view showed a stale picture of the case";
}

INSTANTIATE_TEST_SUITE_P(Rows, CaseRedraw,
                         testing::Values(ChangeRow{"APointClickedIntoALine", LINE_EDIT},
                                         ChangeRow{"AnEditCancelled", EDIT_CANCELLED},
                                         ChangeRow{"AWheelZoom", ZOOM}, ChangeRow{"APan", PAN},
                                         ChangeRow{"ANewWindowSize", RESIZE},
                                         ChangeRow{"ADisplaySwitchFlipped", DISPLAY_SWITCH},
                                         ChangeRow{"ACaseChangedBehindAnotherTab", CASE_SWITCH},
                                         ChangeRow{"APreviewClosedAfterAResize", PREVIEW_CLOSED}),
                         table::RowName());

}  // namespace
