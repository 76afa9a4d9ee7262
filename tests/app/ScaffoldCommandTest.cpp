// 足場配置 in the program: the command with its dialog over the case view,
// piles picked with the mouse, the overlay of the picked pile, spans that a
// changed placement no longer fits, OK and Cancel.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/ChildFrame.h"
#include "app/CommandSetScaffold.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgScaffold.h"
#include "dialogs/GridCell.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/app/AppFixture.h"
#include "tests/dialogs/ScaffoldSection.h"
#include "tests/support/CadRecord.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

// Starts the program with its first case, puts the scaffold section into that case and fits the
// view to it, so that pile coordinates can be turned into pixels to click. The dialog is reached
// only through the running command, so Run() has to succeed before Dialog(), EndShown() or a pick
// is checked.
class ScaffoldCommandTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The answer is set up before Start because the site dialog opens during it.
        AnswerSiteDialog();
        Start();
        c = app->GetCaseList().at(0);
        SetScaffoldSection(*c);
        // The view keeps a world range of its own, so it is handed the case's once the section is
        // in place; the pixels ClickPile computes depend on it.
        View().SetWorldRange(c->rangeMin, c->rangeMax);
        View().OnResetZoom();
        Pump();
    }

    CVantrellaView& View() const { return *Tab(0)->GetView(); }
    // Null when no command runs or a different one does, as after OK or Cancel. Dialog() uses the
    // result unchecked.
    Command::CommandSetScaffold* Command() const
    {
        return dynamic_cast<Command::CommandSetScaffold*>(Frame().GetCommand());
    }
    DlgScaffold& Dialog() const { return *Command()->GetDialog(); }
    void Run()
    {
        ASSERT_TRUE(Frame().Dispatch(ID_SET_SCAFFOLD));
        Pump();
        ASSERT_NE(Command(), nullptr);
        ASSERT_NE(Command()->GetDialog(), nullptr);
    }
    void Click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        Pump();
    }
    // A click in the view on the middle of a pile.
    void ClickPile(int range, int pile)
    {
        // Both indices count from 0. The click aims halfway between top and bottom on the pile's
        // x, so it does not depend on the pile's length.
        const Dataset::CPile& p = c->placement.placements[range].piles[pile];
        const PixelPoint at = View().context.WorldToScreen({p.x, (p.top + p.bottom) / 2});
        QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(at.x, at.y));
        Pump();
    }
    std::string EndShown(int row) const { return Dialog().Grid()->Text(DlgScaffold::COL_END, row).toStdString(); }

    Dataset::CCase* c = nullptr;
};

TEST_F(ScaffoldCommandTest, APileClickedInTheViewEndsTheActiveSpan)
{
    Run();
    Click(Dialog().InsertButton());
    Click(Dialog().InsertButton());
    // The end cell of the second span, row 1, is made active: the pile picked next goes into the
    // active cell.
    GridSetActiveCell(*Dialog().Grid(), DlgScaffold::COL_END, 1);
    ClickPile(0, 1);
    EXPECT_EQ(Command()->Selected().range, 0);
    EXPECT_EQ(Command()->Selected().pile, 1);
    EXPECT_EQ(EndShown(1), "P2");
    // Picking an end leaves the start alone, even though the picked pile {0, 1} comes before {0,
    // 2}.
    EXPECT_EQ(c->scaffolds.scaffolds[1].start, (Dataset::PileIndex{0, 2}));

    ClickPile(1, 1);
    // Pile names count on across the ranges: index 1 of the second range is P7, so the first range
    // holds P1 to P5.
    EXPECT_EQ(EndShown(1), "P7");
    EXPECT_TRUE(ink::SaveForLooking(View().grab().toImage(), "scaffold-view.png"));
}

TEST_F(ScaffoldCommandTest, AClickBesideThePilesPicksNothing)
{
    Run();
    // No pile stands at (15, 5), so a pick that took the nearest pile at whatever distance would
    // fail here.
    const PixelPoint at = View().context.WorldToScreen({15, 5});
    QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(at.x, at.y));
    Pump();
    EXPECT_EQ(Command()->Selected().pile, -1);
}

// The overlay as the CAD output records it: the pile's outline, and the
// length of each segment beside it, vertical, 0.4 m high on the sheet.
struct OverlayRow : table::Row {
    int range, pile;
    int selectedRange;  // the placement's selected range, which must not matter
    double outlineWidth;
    std::vector<std::string> texts;  // text, place, angle, alignment
};

class ScaffoldOverlay : public ScaffoldCommandTest, public testing::WithParamInterface<OverlayRow> {};

TEST_P(ScaffoldOverlay, OutlinesThePickedPileWithItsOwnPipe)
{
    const OverlayRow& row = GetParam();
    // Each row selects the range that is not clicked. An overlay that went by this selection would
    // draw the first row's pile 0.508 wide instead of 0.3185.
    c->placement.placeselect = row.selectedRange;
    Run();
    ClickPile(row.range, row.pile);

    // The overlay is drawn into a copy of the view's context, so the view keeps its own device.
    // The copy has the same size and world range, which the text height below is worked out from.
    CDrawContext ctx = View().context;
    QImage image = ink::White(View().width(), View().height());
    DeviceContext dc(image);
    ctx.SetDC(&dc);
    CT_Lm4Gen7 control;
    ctx.SetCadControl(&control);
    Command()->Draw(ctx);
    ctx.SetCadControl(nullptr);
    ctx.SetDC(nullptr);

    // 0.4 m in the units of size.x: a size.x of 800 over a range 40 m wide would give 0.4 * 800 /
    // 40 = 8.
    const double textHeight = 0.4 * ctx.size.x / (ctx.worldMax.x - ctx.worldMin.x);
    std::vector<std::string> texts;
    int outlines = 0;
    for (const cad::CadElement& e : control.Drawing().elements) {
        if (const auto* t = std::get_if<cad::CadText>(&e.shape)) {
            texts.push_back(t->text + " " + cadrecord::Point(t->at) + " " + cadrecord::Num(t->angle) + " " +
                            cadrecord::Num(t->alignment));
            EXPECT_DOUBLE_EQ(t->height, textHeight);
        } else if (const auto* line = std::get_if<cad::CadPolyline>(&e.shape)) {
            ++outlines;
            // Four corners and the first again to close the outline. Points 0 to 1 give the width,
            // 1 to 2 the height.
            ASSERT_EQ(line->points.size(), 5u);
            // The CAD sheet's own scale: widths compare as a ratio to the height of 10 m.
            const double width = std::abs(line->points[1].x - line->points[0].x);
            const double height = std::abs(line->points[2].y - line->points[1].y);
            EXPECT_NEAR(width / height * 10, row.outlineWidth, 1e-9);
        }
    }
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(texts, row.texts);
}

// The lengths stand on the pile's right edge, each at the middle of its segment, from the top
// down. In the first row x is 6 + 0.3185 / 2 = 6.15925, and the pile runs from 12.4 to 2.4: 4 m
// around 10.4, 3 m around 6.9 and 3 m around 3.9. The second row works alike, with 22 + 0.508 / 2
// = 22.254.
INSTANTIATE_TEST_SUITE_P(Rows, ScaffoldOverlay, testing::Values(
    OverlayRow{"NarrowPipeOfTheFirstRange", 0, 1, 1, 0.3185,
               {"4.0 (6.15925,10.4) 1.570796327 14", "3.0 (6.15925,6.9) 1.570796327 14",
                "3.0 (6.15925,3.9) 1.570796327 14"}},
    OverlayRow{"WidePipeOfTheSecondRange", 1, 1, 0, 0.508,
               {"4.0 (22.254,8.8) 1.570796327 14", "3.0 (22.254,5.3) 1.570796327 14",
                "3.0 (22.254,2.3) 1.570796327 14"}}),
    table::RowName());

TEST_F(ScaffoldCommandTest, SpansThePlacementNoLongerFitsAreNamedAndComeBackOnCancel)
{
    // The span and its areas are made while all piles are there, and the modified mark is cleared,
    // so the checks after Cancel can tell a true return to this state.
    c->scaffolds.CreateDefault(c->placement);
    c->scaffolds.CalcAreas(c->lines[Dataset::LINE_PLANNED_TERRAIN]);
    c->SetModified(0);
    // The piles were generated again: the second range has one pile less.
    c->placement.placements[1].piles.pop_back();

    // Set before Run, since the notice comes up while the command starts.
    answers.Button(QMessageBox::Ok);
    Run();
    ASSERT_EQ(answers.Seen().size(), 2u);  // the site dialog, then the notice
    EXPECT_NE(answers.LastSeen().find("足場 1：x = 4.000 m ～ x = 24.000 m、標高 16.0000 m"), std::string::npos)
        << answers.LastSeen();
    EXPECT_TRUE(c->scaffolds.scaffolds.empty());
    EXPECT_EQ(Dialog().InsertButton()->text(), "配置");

    answers.Button(QMessageBox::Ok);  // throw the edits away
    Click(Dialog().CancelButton());
    EXPECT_EQ(Frame().GetCommand(), nullptr);
    ASSERT_EQ(c->scaffolds.scaffolds.size(), 1u);
    // The end is again the pile taken away above: Cancel brings back the spans as they stood
    // before the command, not ones fitted to the placement.
    EXPECT_EQ(c->scaffolds.scaffolds[0].end, (Dataset::PileIndex{1, 2}));
    EXPECT_TRUE(c->scaffolds.HasAreas());
    EXPECT_EQ(c->modified, 0);
}

TEST_F(ScaffoldCommandTest, OkEndsTheCommandWithTheSpansAndAreasInTheCase)
{
    c->SetModified(0);
    Run();
    Click(Dialog().InsertButton());
    Click(Dialog().OkButton());
    EXPECT_EQ(Frame().GetCommand(), nullptr);
    ASSERT_EQ(c->scaffolds.scaffolds.size(), 1u);
    EXPECT_TRUE(c->scaffolds.HasAreas());
    EXPECT_EQ(c->modified, 1);
    View().repaint();
    EXPECT_TRUE(ink::SaveForLooking(View().Picture(), "scaffold-areas.png"));
}

// A field still being typed in when another choice ends the command.
struct EndRow : table::Row {
    const char* typed;
    double kept;
};

class ScaffoldEndedWhileTyping : public ScaffoldCommandTest, public testing::WithParamInterface<EndRow> {};

TEST_P(ScaffoldEndedWhileTyping, TheFieldAppliesWithoutQuestions)
{
    Run();
    Click(Dialog().InsertButton());
    Dialog().LeftExtensionEdit()->setFocus();
    // QLineEdit::setText does not emit editingFinished, so the text is still pending when the
    // command ends.
    Dialog().LeftExtensionEdit()->setText(QString::fromUtf8(GetParam().typed));
    ASSERT_TRUE(Frame().Dispatch(ID_SET_SCAFFOLD));  // a second choice ends it
    Pump();
    EXPECT_EQ(Frame().GetCommand(), nullptr);
    EXPECT_EQ(c->scaffolds.scaffolds.size(), 1u) << "the edits stay";
    EXPECT_EQ(c->scaffolds.scaffold_extension_left, GetParam().kept);
}

// 2.25 is the extension in force before the typing. A value that is refused leaves it as it was,
// while the inserted span stays in each row.
INSTANTIATE_TEST_SUITE_P(Rows, ScaffoldEndedWhileTyping, testing::Values(
    EndRow{"AValueThatFitsIsTaken", "3.5", 3.5},
    EndRow{"AValuePastTheTerrainIsDropped", "9", 2.25},
    EndRow{"NoNumberIsDropped", "x", 2.25}),
    table::RowName());

}  // namespace
