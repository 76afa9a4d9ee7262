/*
 * Checks the rules that accept or refuse placement input, and the comparison that tells whether
 * two ranges would place their piles alike. For the dialog rules, a row is turned into a case with
 * or without terrain and range, and the refusals are compared in order together with the control
 * that gets the focus. The checks of single values and of pipes answer with a message, and an
 * empty one means accepted. The rows sit on and beside each limit, so they also record which side
 * of it is allowed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Case.h"
#include "model/PlacementRules.h"
#include "tests/support/SlopeSection.h"
#include "tests/support/TableRow.h"

using namespace Dataset;

namespace {

// Whole texts are compared, so a change of wording in the rules has to be repeated here.
constexpr const char* kNoTerrain = "地形が入力されていません。先に「地形座標の入力」を行ってください";
constexpr const char* kNoRange = "「範囲追加」を行ってください";
constexpr const char* kClearance = "隣杭の継ぎ手からの離れは、定尺長の1/2未満でなければなりません";
constexpr const char* kRoundVal = "杭長まるめ値を0.01未満にできません";
constexpr const char* kPitch = "杭間隔を杭径以下にできません";

// One range as the dialog leaves it after storing its fields; the values
// beside the defaults pass every rule.
struct UpdateCase : table::Row {
    // Kept apart from the stored avoid_1, which the test caps below half the standard length.
    double enteredAvoid1 = 1.0;
    double len_maximum = 6.0;
    double round_val = 0.5;
    double d = 500;
    double pitch = 2.0;
    double angle = 0;
    bool terrain = true;
    bool range = true;
    // In the order the rules report them; empty means that the update passes.
    std::vector<std::string> messages;
    int focus = CONTROL_NONE;
};

class PlacementUpdateTest : public testing::TestWithParam<UpdateCase> {};

TEST_P(PlacementUpdateTest, RefusesWithTheMessagesAndFocus)
{
    const UpdateCase& row = GetParam();
    CCase c;
    c.InitLines();
    // The missing terrain is a line of a single point, not an empty one: one point spans no width
    // and must be refused as well.
    if (row.terrain)
        SetSlopeSection(c);
    else
        c.lines[LINE_PLANNED_TERRAIN].points = {{0, 10}};
    // Without a range the numeric fields of the row go unused, as there is nothing to store them
    // in.
    if (row.range) {
        c.placement.AddRange();
        CPlaceRange& range = c.placement.placements[0];
        range.len_maximum = row.len_maximum;
        range.round_val = row.round_val;
        range.zai.d = row.d;
        range.pitch = row.pitch;
        range.angle = row.angle;
        // The stored value is capped; the rule reads what was typed.
        range.avoid_1 = std::min(row.enteredAvoid1, row.len_maximum / 2 - 0.5);
    }
    // A typed 4.0 with a length of 6 is stored as 2.5, which lies below the limit of 3. Only the
    // typed value, passed separately, lets the rule refuse it.
    const PlacementCheck check = CheckPlacementUpdate(c, row.enteredAvoid1);
    std::vector<std::string> messages;
    for (const RuleRefusal& r : check.refusals)
        messages.push_back(r.message);
    EXPECT_EQ(messages, row.messages);
    EXPECT_EQ(check.FocusControl(), row.focus);
    EXPECT_EQ(check.Passed(), row.messages.empty());
}

// Every ordered comparison with NaN is false, so a rule written as "refuse if too large" would let
// it through. The rows using it make sure that it is refused.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Rules, PlacementUpdateTest, testing::Values(
    UpdateCase{{"DefaultsPass"}, 1.0, 6.0, 0.5, 500, 2.0, 0, true, true, {}, CONTROL_NONE},
    UpdateCase{{"TerrainMissingAloneFocusesCancel"}, 1.0, 6.0, 0.5, 500, 2.0, 0, false, true, {kNoTerrain}, CONTROL_CANCEL},
    UpdateCase{{"TerrainAndRangeMissingShowBothFocusAdd"}, 1.0, 6.0, 0.5, 500, 2.0, 0, false, false, {kNoTerrain, kNoRange}, CONTROL_ADD_RANGE},
    UpdateCase{{"TerrainMissingThenPitchFocusesPitch"}, 1.0, 6.0, 0.5, 500, 0.5, 0, false, true, {kNoTerrain, kPitch}, CONTROL_PITCH},
    UpdateCase{{"NoRange"}, 1.0, 6.0, 0.5, 500, 2.0, 0, true, false, {kNoRange}, CONTROL_ADD_RANGE},
    UpdateCase{{"ClearanceAtHalfTheLength"}, 3.0, 6.0, 0.5, 500, 2.0, 0, true, true, {kClearance}, CONTROL_AVOID_1},
    UpdateCase{{"ClearanceAboveHalfTheLength"}, 4.0, 6.0, 0.5, 500, 2.0, 0, true, true, {kClearance}, CONTROL_AVOID_1},
    UpdateCase{{"ClearanceJustBelowHalfPasses"}, 2.8, 6.0, 0.5, 500, 2.0, 0, true, true, {}, CONTROL_NONE},
    UpdateCase{{"ClearanceAgainstAnEightMetreLength"}, 3.9, 8.0, 0.5, 500, 2.0, 0, true, true, {}, CONTROL_NONE},
    UpdateCase{{"ClearanceThatIsNoNumber"}, kNaN, 6.0, 0.5, 500, 2.0, 0, true, true, {kClearance}, CONTROL_AVOID_1},
    UpdateCase{{"RoundingUnitBelowOneCentimetre"}, 1.0, 6.0, 0.005, 500, 2.0, 0, true, true, {kRoundVal}, CONTROL_ROUND_VAL},
    UpdateCase{{"RoundingUnitZero"}, 1.0, 6.0, 0, 500, 2.0, 0, true, true, {kRoundVal}, CONTROL_ROUND_VAL},
    UpdateCase{{"RoundingUnitOfOneCentimetrePasses"}, 1.0, 6.0, 0.01, 500, 2.0, 0, true, true, {}, CONTROL_NONE},
    UpdateCase{{"RoundingUnitThatIsNoNumber"}, 1.0, 6.0, kNaN, 500, 2.0, 0, true, true, {kRoundVal}, CONTROL_ROUND_VAL},
    UpdateCase{{"PitchEqualToTheDiameter"}, 1.0, 6.0, 0.5, 500, 0.5, 0, true, true, {kPitch}, CONTROL_PITCH},
    UpdateCase{{"PitchBelowTheDiameter"}, 1.0, 6.0, 0.5, 500, 0.4, 0, true, true, {kPitch}, CONTROL_PITCH},
    UpdateCase{{"PitchZero"}, 1.0, 6.0, 0.5, 500, 0, 0, true, true, {kPitch}, CONTROL_PITCH},
    UpdateCase{{"PitchJustAboveTheDiameterPasses"}, 1.0, 6.0, 0.5, 500, 0.51, 0, true, true, {}, CONTROL_NONE},
    UpdateCase{{"DeflectionWidensTheRealInterval"}, 1.0, 6.0, 0.5, 500, 0.45, 30, true, true, {}, CONTROL_NONE},
    UpdateCase{{"ClearanceIsCheckedBeforeRounding"}, 3.0, 6.0, 0.005, 500, 0.4, 0, true, true, {kClearance}, CONTROL_AVOID_1},
    UpdateCase{{"RoundingIsCheckedBeforePitch"}, 1.0, 6.0, 0.005, 500, 0.4, 0, true, true, {kRoundVal}, CONTROL_ROUND_VAL}
), table::RowName());

struct BoundsCase : table::Row {
    double value, low, high;
    // Applies to the low bound alone; the high bound is included either way.
    bool lowExclusive;
    std::string message;  // empty: in bounds
};

class BoundsTest : public testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTest, SaysWhichValueAndWhy)
{
    const BoundsCase& row = GetParam();
    EXPECT_EQ(CheckBounds("杭長 L (m)", row.value, row.low, row.high, row.lowExclusive), row.message);
}

// The message repeats the label and the value, and its wording follows the kind of low bound: 0 is
// refused when the bound is exclusive and accepted when it is not. Infinity is reported as no
// number rather than as above the high bound.
INSTANTIATE_TEST_SUITE_P(Values, BoundsTest, testing::Values(
    BoundsCase{"Inside", 12.5, 0, 500, true, ""},
    BoundsCase{"HighIsIncluded", 500, 0, 500, true, ""},
    BoundsCase{"InclusiveLowIsIncluded", 0, 0, 500, false, ""},
    BoundsCase{"ExclusiveLow", 0, 0, 500, true, "「杭長 L (m)」の値 0 は範囲外です（0 より大きく 500 以下）"},
    BoundsCase{"AboveHigh", 9e32, 0, 500, false, "「杭長 L (m)」の値 9e+32 は範囲外です（0 以上 500 以下）"},
    BoundsCase{"Negative", -1.5, 0, 500, false, "「杭長 L (m)」の値 -1.5 は範囲外です（0 以上 500 以下）"},
    BoundsCase{"NaN", kNaN, 0, 500, false, "「杭長 L (m)」の値が数値ではありません"},
    BoundsCase{"Infinite", std::numeric_limits<double>::infinity(), 0, 500, false, "「杭長 L (m)」の値が数値ではありません"}
), table::RowName());

struct PipeCase : table::Row {
    double d, t;
    int code;
    std::string message;
};

class PipeRuleTest : public testing::TestWithParam<PipeCase> {};

// One message at most comes back, so a row with several bad values shows which is checked first.
TEST_P(PipeRuleTest, NamesTheValueThatMakesNoPipe)
{
    CPipeMaterial pipe;
    pipe.d = GetParam().d;
    pipe.t = GetParam().t;
    pipe.code = GetParam().code;
    EXPECT_EQ(CheckPipe(pipe), GetParam().message);
}

// A diameter of 0 also leaves no room for the 9 mm wall, yet only the diameter is named, because
// it is checked before the wall. The wall must stay below half the diameter: 254 in a 508 pipe
// leaves no hollow and is refused. Grades run from 0 to 3.
INSTANTIATE_TEST_SUITE_P(Pipes, PipeRuleTest, testing::Values(
    PipeCase{"StandardPipe", 508, 9, 1, ""},
    PipeCase{"InchSize", 318.5, 6.9, 0, ""},
    PipeCase{"ZeroDiameter", 0, 9, 1, "「外径 d (mm)」の値 0 は範囲外です（10 以上 5000 以下）"},
    PipeCase{"HugeDiameter", 1e9, 9, 1, "「外径 d (mm)」の値 1e+09 は範囲外です（10 以上 5000 以下）"},
    PipeCase{"ZeroWall", 508, 0, 1, "「肉厚 t (mm)」の値 0 は範囲外です（0 より大きく外径の1/2未満）"},
    PipeCase{"SolidBar", 508, 254, 1, "「肉厚 t (mm)」の値 254 は範囲外です（0 より大きく外径の1/2未満）"},
    PipeCase{"WallNaN", 508, kNaN, 1, "「肉厚 t (mm)」の値が数値ではありません"},
    PipeCase{"GradeBelow", 508, 9, -1, "「材質」の値 -1 は範囲外です（0 から 3）"},
    PipeCase{"GradeAbove", 508, 9, 4, "「材質」の値 4 は範囲外です（0 から 3）"}
), table::RowName());

}  // namespace

namespace {

// One value of a range changed; whether the piles then stand otherwise.
struct RuleChange : table::Row {
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(CPlaceRange&);
    bool same;
};

class SameRulesTest : public testing::TestWithParam<RuleChange> {};

TEST_P(SameRulesTest, TellsTheValuesThatMovePiles)
{
    CPlaceRange before;
    // Both ranges start out equal, so a row that expects a difference must set something other
    // than the default value.
    CPlaceRange after = before;
    GetParam().change(after);
    EXPECT_EQ(SamePlacementRules(before, after), GetParam().same);
    // The comparison has to give the same answer whichever range comes first.
    EXPECT_EQ(SamePlacementRules(after, before), GetParam().same);
}

// The piles are the result of the rules and do not count among them, nor do names and numbering.
// The pipe is split: its diameter counts, while grade, wall and filling do not. A new field that
// influences where piles or joints go needs a row here expecting false; if the comparison
// overlooked it, two ranges with different layouts would pass as equal.
INSTANTIATE_TEST_SUITE_P(Values, SameRulesTest, testing::Values(
    RuleChange{"NothingChanged", [](CPlaceRange&) {}, true},
    RuleChange{"PilesAreNotRules", [](CPlaceRange& r) { r.piles.emplace_back(1, 10, 10, 0); }, true},
    RuleChange{"TheNameMovesNoPile", [](CPlaceRange& r) { r.name = "別名"; }, true},
    RuleChange{"NumberingMovesNoPile", [](CPlaceRange& r) { r.headnumber = 5; r.headerstr = "B-"; r.numcontinue = 1; }, true},
    RuleChange{"GradeAndFillingMoveNoPile", [](CPlaceRange& r) { r.zai.code = 3; r.zai.fill = 1; r.zai.t = 12; }, true},
    RuleChange{"LeftLimit", [](CPlaceRange& r) { r.fieldleft = 1; }, false},
    RuleChange{"RightLimit", [](CPlaceRange& r) { r.fieldright = 30; }, false},
    RuleChange{"Pitch", [](CPlaceRange& r) { r.pitch = 2.5; }, false},
    RuleChange{"Angle", [](CPlaceRange& r) { r.angle = 30; }, false},
    RuleChange{"AllocationMode", [](CPlaceRange& r) { r.how = ALLOCATE_FROM_LEFT; }, false},
    RuleChange{"BasePoint", [](CPlaceRange& r) { r.base_x = 3; }, false},
    RuleChange{"LeftOffset", [](CPlaceRange& r) { r.base_left = 0.5; }, false},
    RuleChange{"RightOffset", [](CPlaceRange& r) { r.base_right = 0.5; }, false},
    RuleChange{"HeadDepth", [](CPlaceRange& r) { r.len_head = 0.5; }, false},
    RuleChange{"HeadRounding", [](CPlaceRange& r) { r.round_top = 0.5; }, false},
    RuleChange{"Embedment", [](CPlaceRange& r) { r.len_neire = 5; }, false},
    RuleChange{"StandardLength", [](CPlaceRange& r) { r.len_maximum = 8; }, false},
    RuleChange{"ShortestTopSegment", [](CPlaceRange& r) { r.len_minimum = 3; }, false},
    RuleChange{"LengthStep", [](CPlaceRange& r) { r.round_val = 1; }, false},
    RuleChange{"SlipClearance", [](CPlaceRange& r) { r.avoid_0 = 1.5; }, false},
    RuleChange{"NeighbourClearance", [](CPlaceRange& r) { r.avoid_1 = 1.5; }, false},
    RuleChange{"WeakClearance", [](CPlaceRange& r) { r.avoid_2 = 1.5; }, false},
    RuleChange{"WeakLineUse", [](CPlaceRange& r) { r.useWeakdepth = 1; }, false},
    RuleChange{"WeakLineHeight", [](CPlaceRange& r) { r.weakdepth = 2; }, false},
    RuleChange{"DiameterKeepsNeighboursApart", [](CPlaceRange& r) { r.zai.d = 800; }, false}
), table::RowName());

}  // namespace
