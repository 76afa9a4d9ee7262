/*
 * Drives the pile placement dialog through its real widgets and compares what it says, shows and
 * writes into the case with fixed expectations. The fixture starts each test with one range that
 * already has piles and a modified mark of 0. A test first arranges the case, then calls Open,
 * which fills the fields from it, then types or clicks, and last reads the case, the message texts
 * and the closing notices. Answers to message boxes and nested dialogs must be queued before the
 * click that raises them. Messages() empties the list it returns, so a bare call discards earlier
 * texts before the step under test.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QRadioButton>

#include "dialogs/CommandIds.h"
#include "dialogs/DlgInputName.h"
#include "dialogs/NumberField.h"
#include "tests/dialogs/PlacementFixture.h"
#include "tests/support/GridUser.h"
#include "tests/support/TableRow.h"

namespace {

using D = DlgPlacement;
using Notices = std::vector<std::pair<int, int>>;
using Texts = std::vector<std::string>;

// The texts are compared with the dialog's messages as whole strings, so a change of wording or
// punctuation on either side fails the tests.
constexpr const char* kClearance = "隣杭の継ぎ手からの離れは、定尺長の1/2未満でなければなりません";
constexpr const char* kRoundVal = "杭長まるめ値を0.01未満にできません";
constexpr const char* kPitch = "杭間隔を杭径以下にできません";
// This and the next text are questions, asked in this order when ranges differ in their
// clearances; the three above are refusals.
constexpr const char* kCommon = "継ぎ手 忌避条件を全範囲に共通適用しますか";
constexpr const char* kRecompute = "全範囲の配置を再計算しますか？";

// What the user types before pressing 更新 or OK, and what the dialog says.
struct CheckRow : table::Row {
    // Control id and UTF-8 text, typed in list order. An empty text leaves the field empty,
    // because typing first deletes what was there.
    std::vector<std::pair<int, const char*>> typed;
    Texts messages;
    int focus = 0;  // 0: the rules pass
};

// The fixture is built anew for each row, so nothing typed in one row reaches the next.
class PlacementChecks : public PlacementFixture, public testing::WithParamInterface<CheckRow> {};

// Both buttons must apply the same rules. They differ only once the rules pass: 更新 leaves the
// dialog open, while OK closes it and sends one notice.
TEST_P(PlacementChecks, UpdateAndOkRefuseAlikeWithTheFieldFocused)
{
    const CheckRow& row = GetParam();
    // A full copy, because the 更新 pass may store the typed values in the case and the OK pass has
    // to start from the same state.
    const Dataset::CPlacement original = c.placement;
    for (const int button : {D::IDC_UPDATE, D::IDC_OK}) {
        SCOPED_TRACE(button == D::IDC_UPDATE ? "更新" : "OK");
        c.placement = original;
        services.closingNotices.clear();
        // Each pass gets a new dialog, which reads the placement just restored; the one before it
        // is destroyed here.
        Open();
        for (const auto& [id, text] : row.typed)
            Type(id, text);
        // Drops anything said while typing, so the comparison below sees only what the button
        // caused.
        Messages();
        Click(button);
        EXPECT_EQ(Messages(), row.messages);
        if (row.focus != 0) {
            EXPECT_EQ(FocusedControl(), row.focus);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(services.closingNotices.empty());
            // A refusal must come before regeneration. Only the number of piles is compared here,
            // not their positions.
            EXPECT_EQ(c.placement.placements[0].piles.size(), original.placements[0].piles.size());
        } else if (button == D::IDC_OK) {
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(services.closingNotices, (Notices{{IDD_PLACEMENT, IDOK}}));
        } else {
            EXPECT_TRUE(dialog->isVisible());
        }
    }
}

// The rows work from a diameter of 0.5 and a standard length of 8 unless they type another. The
// limits are strict for pitch and clearance: 0.5 is refused and 0.51 passes; with length 6 the
// half is 3, so 3 is refused and 2.8 passes. The rounding unit may equal its limit of 0.01. Pitch
// is judged by the real interval: 0.3 at 60 degrees gives 0.3 / cos 60 = 0.6, which is over 0.5.
// When clearance and pitch both fail, only the clearance is reported.
INSTANTIATE_TEST_SUITE_P(Rules, PlacementChecks, testing::Values(
    CheckRow{"DefaultsPass", {}, {}},
    CheckRow{"PitchAtTheDiameter", {{D::IDC_PITCH, "0.5"}}, {kPitch}, D::IDC_PITCH},
    CheckRow{"PitchBelowTheDiameter", {{D::IDC_PITCH, "0.3"}}, {kPitch}, D::IDC_PITCH},
    CheckRow{"PitchZero", {{D::IDC_PITCH, "0"}}, {kPitch}, D::IDC_PITCH},
    CheckRow{"PitchJustAboveTheDiameterPasses", {{D::IDC_PITCH, "0.51"}}, {}},
    CheckRow{"DeflectionWidensTheRealIntervalPastTheDiameter", {{D::IDC_ANGLE, "60"}, {D::IDC_PITCH, "0.3"}}, {}},
    CheckRow{"RoundingUnitBelowOneCentimetre", {{D::IDC_ROUND_VAL, "0.005"}}, {kRoundVal}, D::IDC_ROUND_VAL},
    CheckRow{"RoundingUnitZero", {{D::IDC_ROUND_VAL, "0"}}, {kRoundVal}, D::IDC_ROUND_VAL},
    CheckRow{"RoundingUnitOfOneCentimetrePasses", {{D::IDC_ROUND_VAL, "0.01"}}, {}},
    CheckRow{"ClearanceAtHalfTheStandardLength", {{D::IDC_LEN_MAXIMUM, "6"}, {D::IDC_AVOID_1, "3"}}, {kClearance},
             D::IDC_AVOID_1},
    CheckRow{"ClearanceAboveHalfTheStandardLength", {{D::IDC_AVOID_1, "4.5"}}, {kClearance}, D::IDC_AVOID_1},
    CheckRow{"ClearanceJustBelowHalfPasses", {{D::IDC_LEN_MAXIMUM, "6"}, {D::IDC_AVOID_1, "2.8"}}, {}},
    CheckRow{"ClearanceBeforePitch", {{D::IDC_PITCH, "0.5"}, {D::IDC_AVOID_1, "4"}}, {kClearance}, D::IDC_AVOID_1},
    CheckRow{"FieldWithoutANumber", {{D::IDC_PITCH, "2m"}}, {NOT_A_NUMBER_MESSAGE}, D::IDC_PITCH},
    CheckRow{"EmptyField", {{D::IDC_LEN_HEAD, ""}}, {NOT_A_NUMBER_MESSAGE}, D::IDC_LEN_HEAD},
    CheckRow{"FullWidthDigitsAreANumber", {{D::IDC_PITCH, "２．５"}}, {}}
), table::RowName());

class PlacementDialogTest : public PlacementFixture {
protected:
    // Reads the stored range, not the fields, so it shows typed values only after the dialog has
    // stored them. A missing index throws instead of reading past the end.
    const Dataset::CPlaceRange& Range(int i = 0) const { return c.placement.placements.at(i); }
};

// Range 1 over 0 to 20 m and range 2 over 20 to 40 m, both with piles; range 1 selected.
void TwoRanges(Dataset::CCase& c)
{
    // The fixture made piles over the full 40 m, so the limit has to be narrowed before they are
    // generated again.
    c.placement.placements[0].fieldright = 20;
    c.placement.placements[0].GeneratePiles();
    c.placement.AddRange();
    c.placement.placements[1].fieldleft = 20;
    c.placement.placements[1].GeneratePiles();
    // Set last, so that the dialog opens on the first range whatever adding the second one
    // selected.
    c.placement.placeselect = 0;
}

TEST_F(PlacementDialogTest, OpeningShowsTheSelectedRange)
{
    c.placement.placements[0].angle = 30;
    Open();
    EXPECT_EQ(RangeList()->count(), 1);
    EXPECT_EQ(RangeList()->currentText(), QStringLiteral("範囲 1"));
    EXPECT_EQ(Field(D::IDC_MATERIAL_TEXT)->text(), QStringLiteral("d500 t10.0"));
    EXPECT_EQ(Field(D::IDC_PITCH)->text(), QStringLiteral("2"));
    // The pitch of 2 is measured across the deflection: 2 / cos 30 = 2.3094.
    EXPECT_EQ(Field(D::IDC_REAL_INTERVAL)->text(), QStringLiteral("2.3094"));
    EXPECT_EQ(Field(D::IDC_LEN_MAXIMUM)->text(), QStringLiteral("8"));
    // The limits of the embedment line, the terrain above them, and the width.
    GridControl& grid = *dialog->Grid();
    // Cells are addressed by column, then row. Columns 1 to 3 are left limit, right limit and
    // width; row 1 holds the distances and row 2 the elevations, so the width has no entry in row
    // 2.
    EXPECT_EQ(GridGetText(grid, 1, 1), "0.0000");
    EXPECT_EQ(GridGetText(grid, 2, 1), "40.0000");
    EXPECT_EQ(GridGetText(grid, 3, 1), "40.0000");
    EXPECT_EQ(GridGetText(grid, 1, 2), "30.1000");
    EXPECT_EQ(GridGetText(grid, 2, 2), "20.1000");
    EXPECT_EQ(GridGetText(grid, 3, 2), "");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog->GetControl(D::IDC_HOW_CENTRED))->isChecked());
    // These fields belong to another mode or to an unticked option, so they start disabled.
    EXPECT_FALSE(Field(D::IDC_BASE_X)->isEnabled());
    EXPECT_FALSE(Field(D::IDC_WEAK_DEPTH)->isEnabled());
    EXPECT_FALSE(Check(D::IDC_MOUSE_INPUT)->isChecked());
    // Filling the fields must not count as an edit, or Cancel would ask about changes nobody made.
    EXPECT_FALSE(dialog->IsModified());
}

TEST_F(PlacementDialogTest, TheModeEnablesItsOwnFields)
{
    Open();
    // The mode buttons have consecutive ids, so a mode is reached by its offset from the first
    // one.
    qobject_cast<QRadioButton*>(dialog->GetControl(D::IDC_HOW_CENTRED + 1))->click();
    EXPECT_TRUE(Field(D::IDC_BASE_X)->isEnabled());
    EXPECT_TRUE(Button(D::IDC_FROM_FLAG)->isEnabled());
    EXPECT_FALSE(Field(D::IDC_BASE_LEFT)->isEnabled());
    qobject_cast<QRadioButton*>(dialog->GetControl(D::IDC_HOW_CENTRED + 3))->click();
    EXPECT_FALSE(Field(D::IDC_BASE_X)->isEnabled());
    EXPECT_FALSE(Button(D::IDC_FROM_FLAG)->isEnabled());
    EXPECT_TRUE(Field(D::IDC_BASE_RIGHT)->isEnabled());
    // The weak layer option is separate from the mode and brings its own depth and clearance
    // fields with it.
    Check(D::IDC_USE_WEAK)->click();
    EXPECT_TRUE(Field(D::IDC_WEAK_DEPTH)->isEnabled());
    EXPECT_TRUE(Field(D::IDC_AVOID_2)->isEnabled());
}

TEST_F(PlacementDialogTest, TheRealIntervalFollowsWhenThePitchFieldIsLeft)
{
    Open();
    Type(D::IDC_ANGLE, "30");
    EXPECT_EQ(Field(D::IDC_REAL_INTERVAL)->text(), QStringLiteral("2")) << "shown before the field was left";
    // Moving the focus away from the angle is what triggers the calculation; typing alone leaves
    // the old result.
    Field(D::IDC_PITCH)->setFocus();
    EXPECT_EQ(Field(D::IDC_REAL_INTERVAL)->text(), QStringLiteral("2.3094"));
    // Leaving a field with no number in it says nothing yet.
    Type(D::IDC_PITCH, "x");
    Field(D::IDC_ANGLE)->setFocus();
    EXPECT_TRUE(Messages().empty());
    // The last valid result stays, since the pitch now holds no number to calculate from.
    EXPECT_EQ(Field(D::IDC_REAL_INTERVAL)->text(), QStringLiteral("2.3094"));
}

TEST_F(PlacementDialogTest, UpdateStoresTheFieldsAndRegenerates)
{
    Open();
    Type(D::IDC_PITCH, "4");
    // 3.9 is under half of 8, so it passes the check, yet it is stored as 3.5. The 9 typed into
    // the next field draws no message and is stored as 3.5 as well.
    Type(D::IDC_AVOID_1, "3.9");
    Type(D::IDC_AVOID_0, "9");
    Click(D::IDC_UPDATE);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Range().pitch, 4);
    // A clearance is kept below half the standard length; the field shows what was typed.
    EXPECT_EQ(Range().avoid_1, 3.5);
    EXPECT_EQ(Range().avoid_0, 3.5);
    EXPECT_EQ(Field(D::IDC_AVOID_0)->text(), QStringLiteral("9"));
    // The row is centred: ten piles 4 apart span 36 of the 40 m, which leaves 2 m at each end.
    EXPECT_EQ(PileXs(), (std::vector<double>{2, 6, 10, 14, 18, 22, 26, 30, 34, 38}));
    EXPECT_TRUE(dialog->IsModified());
    // 更新 marks the case itself, without waiting for OK.
    EXPECT_EQ(c.modified, 1);
}

TEST_F(PlacementDialogTest, LimitsTypedInTheGridAndFromTheEmbedmentLine)
{
    Open();
    GridControl& grid = *dialog->Grid();
    griduser::ClickCell(grid, 1, 1);
    ASSERT_TRUE(griduser::Type(grid, QStringLiteral("10")));
    griduser::ClickCell(grid, 2, 1);
    ASSERT_TRUE(griduser::Type(grid, QStringLiteral("20")));
    // The width follows the typed limits at once: 20 - 10 = 10.
    EXPECT_EQ(GridGetText(grid, 3, 1), "10.0000") << "the width stayed as it was";
    EXPECT_TRUE(dialog->isVisible()) << "Enter in the grid closed the dialog";
    Click(D::IDC_UPDATE);
    EXPECT_EQ(Range().fieldleft, 10);
    EXPECT_EQ(Range().fieldright, 20);
    // Five piles at the default pitch of 2 span 8 of the 10 m, so they start 1 m inside the limit.
    EXPECT_EQ(PileXs(), (std::vector<double>{11, 13, 15, 17, 19}));
    // The dialog fills the other cells; nobody types into them.
    griduser::ClickCell(grid, 3, 1);
    EXPECT_FALSE(griduser::Type(grid, QStringLiteral("99")));
    Click(D::IDC_FROM_EMBEDMENT);
    // The button puts the limits of the embedment line into the range directly; no further 更新 is
    // pressed before they are read.
    EXPECT_EQ(Range().fieldleft, 0);
    EXPECT_EQ(Range().fieldright, 40);
    EXPECT_EQ(GridGetText(grid, 3, 1), "40.0000");
    EXPECT_EQ(GridGetText(grid, 2, 2), "20.1000");
}

// Where the grid's current cell is when the view is clicked at x = 12.5.
struct MouseRow : table::Row {
    // The current cell before the click, column first. A 0 in both stands for no current cell.
    int col, row;
    // The limits expected afterwards, both in the case and in the grid.
    double left, right;
    // The column expected to be current after the click, so that a second click can set the
    // opposite limit.
    int nextCol;
};

class PlacementMouse : public PlacementFixture, public testing::WithParamInterface<MouseRow> {};

TEST_P(PlacementMouse, AClickSetsTheLimitOfTheCurrentColumn)
{
    const MouseRow& row = GetParam();
    Open();
    GridControl& grid = *dialog->Grid();
    GridSetActiveCell(grid, row.col, row.row);
    dialog->SetMouseX({12.5, 27});
    // A click in the view reaches the case without 更新, unlike the pitch, which is read from its
    // field by a button.
    EXPECT_EQ(c.placement.placements[0].fieldleft, row.left);
    EXPECT_EQ(c.placement.placements[0].fieldright, row.right);
    EXPECT_EQ(GridGetDouble(grid, 1, 1, -1), row.left);
    EXPECT_EQ(GridGetDouble(grid, 2, 1, -1), row.right);
    EXPECT_EQ(GridGetDouble(grid, 3, 1, -1), row.right - row.left);
    EXPECT_EQ(grid.ActiveCol(), row.nextCol);
}

// The range starts as 0 to 40. A click in column 1 gives 12.5 to 40, a width of 27.5, and moves on
// to column 2; in column 2 it gives 0 to 12.5 and moves back to column 1. In the last two rows
// neither the limits nor the current column may change.
INSTANTIATE_TEST_SUITE_P(Cells, PlacementMouse, testing::Values(
    MouseRow{"LeftLimitThenTheRightIsNext", 1, 1, 12.5, 40, 2},
    MouseRow{"RightLimitThenTheLeftIsNext", 2, 1, 0, 12.5, 1},
    MouseRow{"TheElevationRowCountsByItsColumn", 2, 2, 0, 12.5, 1},
    MouseRow{"TheWidthColumnTakesNoClick", 3, 1, 0, 40, 3},
    MouseRow{"NoCurrentCellTakesNoClick", 0, 0, 0, 40, 0}
), table::RowName());

TEST_F(PlacementDialogTest, CancelPutsThePilesBackAfterAQuestion)
{
    // Taken before the dialog opens, as 更新 below replaces the piles in the case.
    const std::vector<double> before = PileXs();
    Open();
    Type(D::IDC_PITCH, "5");
    Click(D::IDC_UPDATE);
    ASSERT_NE(PileXs(), before);
    Messages();
    // IDCANCEL answers the question, not the dialog: the user declines to discard, so the dialog
    // and the new pitch both stay.
    services.answers = {IDCANCEL};
    Click(D::IDC_CANCEL);
    EXPECT_EQ(Messages(), (Texts{DISCARD_EDITS_QUESTION}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Range().pitch, 5);

    services.answers = {IDOK};
    Click(D::IDC_CANCEL);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(PileXs(), before);
    EXPECT_EQ(Range().pitch, 2);
    // 更新 had already marked the case, so cancelling has to restore the mark along with the piles
    // and the rules.
    EXPECT_EQ(c.modified, 0);
    // Exactly one notice: the attempt that was declined must not have sent any.
    EXPECT_EQ(services.closingNotices, (Notices{{IDD_PLACEMENT, IDCANCEL}}));
}

TEST_F(PlacementDialogTest, CancelWithoutEditsAsksNothing)
{
    Open();
    Click(D::IDC_CANCEL);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(dialog->isVisible());
}

// What OK does with what the user changed.
struct OkRow : table::Row {
    // A null text means that the id is a check box to click instead of a field to type into.
    std::vector<std::pair<int, const char*>> typed;
    // Whether the piles are made again, which is a separate matter from whether the case is
    // marked.
    bool regenerated;
    int modified;
};

class PlacementOk : public PlacementFixture, public testing::WithParamInterface<OkRow> {};

TEST_P(PlacementOk, OkRegeneratesChangedRulesAndMarksAnyChange)
{
    const OkRow& row = GetParam();
    // A joint moved by hand stays unless the piles are made again.
    c.placement.placements[0].piles[0].joint = {25.0};
    Open();
    for (const auto& [id, text] : row.typed) {
        if (text)
            Type(id, text);
        else
            Check(id)->click();
    }
    Click(D::IDC_OK);
    EXPECT_TRUE(Messages().empty());
    // The joint at 25.0 serves as a marker: generation does not produce it, so its loss shows that
    // the piles were made again.
    EXPECT_EQ(c.placement.placements[0].piles[0].joint != std::vector<double>{25.0}, row.regenerated);
    EXPECT_EQ(c.modified, row.modified);
    EXPECT_EQ(services.closingNotices, (Notices{{IDD_PLACEMENT, IDOK}}));
}

// Values are compared as numbers, so "2.0" over a stored 2 is no change. A different deflection or
// length rule regenerates the piles and marks the case. The rounding unit and the reverse box mark
// it but must leave hand-moved joints alone.
INSTANTIATE_TEST_SUITE_P(Changes, PlacementOk, testing::Values(
    OkRow{"NothingChangedNothingMarked", {}, false, 0},
    OkRow{"TheSameNumberRetypedIsNoChange", {{D::IDC_PITCH, "2.0"}, {D::IDC_LEN_NEIRE, "5"}}, false, 0},
    OkRow{"AChangedRuleIsLostWithoutRegeneration", {{D::IDC_LEN_NEIRE, "6"}}, true, 1},
    OkRow{"AChangedDeflectionIsLostWithoutRegeneration", {{D::IDC_ANGLE, "10"}}, true, 1},
    OkRow{"AFieldThatMovesNoPileIsLostAtClose", {{D::IDC_ROUND_VAL, "0.5"}, {D::IDC_REVERSE, nullptr}}, false, 1}
), table::RowName());

TEST_F(PlacementDialogTest, TwoRangesWithEqualClearancesAskNothing)
{
    TwoRanges(c);
    // Kept to prove that the second range is untouched when only the first is updated.
    const std::vector<double> second = PileXs(1);
    Open();
    Type(D::IDC_PITCH, "4");
    Click(D::IDC_UPDATE);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(PileXs(0), (std::vector<double>{2, 6, 10, 14, 18}));
    EXPECT_EQ(PileXs(1), second) << "only the selected range is regenerated";
}

// The answers to the two questions of two ranges whose clearances differ.
struct QuestionRow : table::Row {
    // The replies to the shared clearance question and to the recalculation question, in the order
    // they are asked.
    int common, recompute;
    // The second range starts with 1.0, so 2.0 here means it took over the clearance typed for the
    // first.
    double otherAvoid0;
    bool otherRegenerated;
};

class PlacementQuestions : public PlacementFixture, public testing::WithParamInterface<QuestionRow> {};

TEST_P(PlacementQuestions, TheAnswersDecideWhatIsSharedAndRegenerated)
{
    const QuestionRow& row = GetParam();
    TwoRanges(c);
    // With its piles removed, the second range shows regeneration simply by having piles again.
    c.placement.placements[1].piles.clear();
    Open();
    Type(D::IDC_AVOID_0, "2");
    // Both replies are queued before the click, because the two boxes appear one after the other
    // while it is handled.
    services.answers = {row.common, row.recompute};
    Click(D::IDC_UPDATE);
    EXPECT_EQ(Messages(), (Texts{kCommon, kRecompute}));
    EXPECT_EQ(c.placement.placements[0].avoid_0, 2);
    EXPECT_EQ(c.placement.placements[1].avoid_0, row.otherAvoid0);
    EXPECT_EQ(!PileXs(1).empty(), row.otherRegenerated);
}

// The replies act independently: the first decides whether 2.0 replaces 1.0 in the second range,
// the second whether its piles are made. All four combinations are listed so that neither can take
// over the other's effect.
INSTANTIATE_TEST_SUITE_P(Answers, PlacementQuestions, testing::Values(
    QuestionRow{"NoNoKeepsTheOtherRangeAsItWas", IDNO, IDNO, 1.0, false},
    QuestionRow{"NoYesRegeneratesBothWithTheirOwnClearances", IDNO, IDYES, 1.0, true},
    QuestionRow{"YesNoSharesTheClearancesOnly", IDYES, IDNO, 2.0, false},
    QuestionRow{"YesYesSharesAndRegenerates", IDYES, IDYES, 2.0, true}
), table::RowName());

TEST_F(PlacementDialogTest, ChoosingAnotherRangeStoresTheFieldsFirst)
{
    c.placement.AddRange();
    c.placement.placeselect = 0;
    Open();
    Type(D::IDC_PITCH, "3");
    // The fixture sends the activated signal itself, since setting the index from code does not
    // make a combo box emit it.
    ChooseRange(1);
    EXPECT_EQ(Range(0).pitch, 3);
    EXPECT_EQ(c.placement.placeselect, 1);
    // The field now shows the second range's own pitch, not the 3 just stored in the first.
    EXPECT_EQ(Field(D::IDC_PITCH)->text(), QStringLiteral("2"));
    EXPECT_EQ(RangeList()->currentIndex(), 1);
    EXPECT_TRUE(dialog->IsModified());
    // A field without a number keeps the range it belongs to.
    Type(D::IDC_PITCH, "abc");
    ChooseRange(0);
    EXPECT_EQ(Messages(), (Texts{NOT_A_NUMBER_MESSAGE}));
    EXPECT_EQ(c.placement.placeselect, 1);
    // The list had already moved to the first entry, so the dialog must set it back to match the
    // range it still shows.
    EXPECT_EQ(RangeList()->currentIndex(), 1);
}

TEST_F(PlacementDialogTest, OkChecksARangeLeftWithRulesThatCannotStand)
{
    c.placement.AddRange();
    c.placement.placeselect = 0;
    Open();
    Type(D::IDC_ROUND_VAL, "0");
    // Leaving the range stores the 0 without complaint; the rule is checked only on OK.
    ChooseRange(1);
    Click(D::IDC_OK);
    // The visible range is valid, so this message proves that OK also checks ranges that are not
    // selected.
    EXPECT_EQ(Messages(), (Texts{kRoundVal}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(c.placement.placeselect, 0) << "the range to mend is shown";
    EXPECT_EQ(RangeList()->currentIndex(), 0);
    EXPECT_EQ(FocusedControl(), D::IDC_ROUND_VAL);
}

TEST_F(PlacementDialogTest, DeletingARangeAsksAndKeepsTheScaffoldValid)
{
    TwoRanges(c);
    // One span over each range.
    c.scaffolds.CreateDefault(c.placement);
    c.scaffolds.InsertAt(0, c.placement);
    // The first range has ten piles at 1, 3 and so on to 19, so index 9 is its last pile.
    c.scaffolds.scaffolds[0].SetEnd(c.placement, 0, 9);
    c.scaffolds.scaffolds[1].y = c.scaffolds.scaffolds[0].y;
    c.scaffolds.Relink(c.placement);
    // Short extensions keep the areas over the terrain.
    c.scaffolds.scaffold_extension_left = c.scaffolds.scaffold_extension_right = 0.5;
    // The areas depend on the extensions, so they are calculated after those are set.
    c.scaffolds.CalcAreas(c.lines[0]);
    // These two must hold before the deletion, or the checks on the remaining span and areas would
    // prove nothing.
    ASSERT_EQ(c.scaffolds.scaffolds.size(), 2u);
    ASSERT_FALSE(c.scaffolds.scaffold_hatch.empty());
    c.placement.placeselect = 1;
    Open();
    services.answers = {IDCANCEL};
    Click(D::IDC_DELETE_RANGE);
    EXPECT_EQ(Messages(), (Texts{"「範囲 2」を削除します\nよろしいですか？"}));
    EXPECT_EQ(c.placement.GetRangeCount(), 2);

    Click(D::IDC_DELETE_RANGE);
    EXPECT_EQ(c.placement.GetRangeCount(), 1);
    EXPECT_EQ(RangeList()->count(), 1);
    // The deleted range was the selected one, so the selection has to fall back to an index that
    // still exists.
    EXPECT_EQ(c.placement.placeselect, 0);
    ASSERT_EQ(c.scaffolds.scaffolds.size(), 1u);
    // Spans refer to piles by range and index. The span over the deleted range must go, and the
    // other must still end at pile 9 of range 0.
    EXPECT_TRUE(c.scaffolds.Validate(c.placement));
    EXPECT_EQ(c.scaffolds.scaffolds[0].end, (Dataset::PileIndex{0, 9}));
    EXPECT_FALSE(c.scaffolds.scaffold_hatch.empty());

    // The last range gone, 更新 asks for one.
    Click(D::IDC_DELETE_RANGE);
    EXPECT_EQ(c.placement.GetRangeCount(), 0);
    EXPECT_TRUE(c.scaffolds.scaffolds.empty());
    // Clears the deletion question so that only the reply to 更新 is compared.
    Messages();
    Click(D::IDC_UPDATE);
    EXPECT_EQ(Messages(), (Texts{"「範囲追加」を行ってください"}));
    EXPECT_EQ(FocusedControl(), D::IDC_ADD_RANGE);
}

TEST_F(PlacementDialogTest, EscNeverClosesAndEnterMovesOn)
{
    Open();
    Field(D::IDC_PITCH)->setFocus();
    QTest::keyClick(Field(D::IDC_PITCH), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(Field(D::IDC_PITCH), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(QApplication::focusWidget(), Field(D::IDC_PITCH));
    // Enter on Cancel presses it, as Enter on OK confirms.
    Button(D::IDC_CANCEL)->setFocus();
    // Nothing was edited, so Cancel closes without a question.
    QTest::keyClick(Button(D::IDC_CANCEL), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(services.closingNotices, (Notices{{IDD_PLACEMENT, IDCANCEL}}));
}

TEST_F(PlacementDialogTest, ThePollRunsOnlyWhileTheDialogIsOpen)
{
    Open();
    // The search takes the first timer among the dialog's children, so a second timer in the
    // dialog could be picked up instead.
    const QTimer* timer = dialog->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    Click(D::IDC_OK);
    // The fixture still owns the closed dialog, so the timer pointer remains valid here.
    EXPECT_FALSE(timer->isActive());
}



TEST_F(PlacementDialogTest, ALimitWithMoreDecimalsThanShownStaysExact)
{
    c.placement.placements[0].fieldleft = 1.234567;
    // Piles are generated after the limit is set and before the joint is, because generation would
    // overwrite the joint.
    c.placement.placements[0].GeneratePiles();
    c.placement.placements[0].piles[0].joint = {25.0};
    Open();
    // The grid shows four decimals. Reading 1.2346 back as the limit would alter 1.234567 and
    // count as a change on OK.
    EXPECT_EQ(GridGetText(*dialog->Grid(), 1, 1), "1.2346");
    Click(D::IDC_OK);
    EXPECT_EQ(Range().fieldleft, 1.234567);
    EXPECT_EQ(Range().piles[0].joint, std::vector<double>{25.0}) << "regenerated although nothing changed";
    EXPECT_EQ(c.modified, 0);
}



TEST_F(PlacementDialogTest, AddingARangeAsksItsNameAndKeepsWhatWasTyped)
{
    Open();
    Type(D::IDC_PITCH, "3");
    // Queued first, because the name question runs inside the click that follows.
    modal.Cancel();
    Click(D::IDC_ADD_RANGE);
    EXPECT_EQ(modal.Seen().back(), "配置範囲の名称");
    EXPECT_EQ(c.placement.GetRangeCount(), 1);

    // Runs while the name question is open. A failed assertion in it ends only this function, not
    // the test around it.
    modal.Add([](QWidget* w) {
        auto* question = qobject_cast<DlgInputName*>(w);
        ASSERT_NE(question, nullptr);
        // The cancelled attempt used up no number, so the suggestion is still 2.
        EXPECT_EQ(question->NameEdit()->text(), QStringLiteral("範囲 2"));
        TypeInto(question->NameEdit(), "下段");
        question->accept();
    });
    Click(D::IDC_ADD_RANGE);
    // Stops the test here if no range was added, since the lines below read the second one.
    ASSERT_EQ(c.placement.GetRangeCount(), 2);
    EXPECT_EQ(Range(0).pitch, 3) << "the typed pitch was dropped";
    EXPECT_EQ(Range(1).name, "下段");
    // The new range begins with the pitch typed for the first, 3 rather than the default 2, but it
    // has no piles yet.
    EXPECT_EQ(Range(1).pitch, 3);
    EXPECT_EQ(Range(1).numcontinue, 1);
    EXPECT_TRUE(Range(1).piles.empty());
    EXPECT_EQ(c.placement.placeselect, 1);
    EXPECT_EQ(RangeList()->count(), 2);
    EXPECT_EQ(RangeList()->currentText(), QStringLiteral("下段"));
    EXPECT_TRUE(dialog->IsModified());
}

}  // namespace
