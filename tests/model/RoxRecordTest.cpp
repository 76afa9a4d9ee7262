/*
 * Checks the path of a received pile record from validation to the placement ranges.
 * CheckReceivedRecord tests the raw values, CRoxConfirmation holds them for editing and writes
 * them back with Store, and ApplyReceivedRecord puts the record into the selected range or all
 * ranges, optionally recomputing the piles. Each of these steps reports through a RuleRefusal,
 * where an empty message means accepted, and a refusal must leave its target as it was. The tests
 * start from the valid record of Received and change what they need.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/CaseListServices.h"
#include "model/RoxRecord.h"
#include "tests/support/SlopeSection.h"
#include "tests/support/TableRow.h"

using namespace Dataset;

namespace {

// What the transfer file 508,9,0,1 / 12.5,7.25,6.75,2,2.8,3.1 gives.
CPlaceRange Received()
{
    CPlaceRange r;
    r.zai.d = 508;
    r.zai.t = 9;
    r.zai.innormal = 0;
    r.zai.code = 1;
    // The label is made from diameter, thickness and grade, so it must come after them; it reads
    // "SKK 490材 d508 t9.0".
    r.zai.MakeLabel();
    r.pitch = 2;
    r.len_neire = 5.75;
    r.len_head = 0.5;
    r.weakAlt0 = 2.8;
    r.weakAlt1 = 3.1;
    // The choice and weakdepth have to agree: the moment position is weakAlt0, hence 2.8 in both.
    // A case that switches to shear must also set weakdepth to 3.1.
    r.weakChoice = WEAK_MAX_MOMENT;
    r.weakdepth = 2.8;
    return r;
}

// spoil changes one valid record in place; lambdas without captures convert to this plain function
// pointer. control names the input the refusal belongs to, or CONTROL_NONE if there is none or the
// record is accepted.
struct RecordCase : table::Row {
    void (*spoil)(CPlaceRange&);
    int control;
    std::string message;
};

class ReceivedRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(ReceivedRecordTest, RefusesTheValueThatIsWrong)
{
    CPlaceRange r = Received();
    GetParam().spoil(r);
    const RuleRefusal refusal = CheckReceivedRecord(r);
    EXPECT_EQ(refusal.message, GetParam().message);
    EXPECT_EQ(refusal.control, GetParam().control);
}

// Being a namespace-scope constant, this can be used in the lambdas below without a capture, which
// the function pointer would not allow.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value is first checked for being finite, then against its own range, then against other
// fields. So a pitch of 0 gets the range message, while 0.508 and even 1e-300 pass the range and
// are refused for not exceeding the diameter of 508 mm = 0.508 m. An unset moment position is
// accepted as long as shear is chosen, but an unset weakdepth is refused even when it is not in
// use.
INSTANTIATE_TEST_SUITE_P(Values, ReceivedRecordTest, testing::Values(
    RecordCase{"GoodRecord", [](CPlaceRange&) {}, CONTROL_NONE, ""},
    RecordCase{"UnsetMomentPositionWithShearChosen", [](CPlaceRange& r) { r.weakAlt0 = UNSET_VALUE; r.weakChoice = WEAK_MAX_SHEAR; r.weakdepth = 3.1; }, CONTROL_NONE, ""},
    RecordCase{"NegativeHeadDepthIsAPileAboveGround", [](CPlaceRange& r) { r.len_head = -0.3; }, CONTROL_NONE, ""},
    RecordCase{"NoDiameter", [](CPlaceRange& r) { r.zai.d = 0; }, CONTROL_NONE, "「外径 d (mm)」の値 0 は範囲外です（10 以上 5000 以下）"},
    RecordCase{"GradeOutOfList", [](CPlaceRange& r) { r.zai.code = 7; }, CONTROL_NONE, "「材質」の値 7 は範囲外です（0 から 3）"},
    RecordCase{"MethodFlagNotZeroOrOne", [](CPlaceRange& r) { r.zai.innormal = 2; }, CONTROL_NONE, "「製法」の値 2 は範囲外です（0 から 1）"},
    RecordCase{"PitchZero", [](CPlaceRange& r) { r.pitch = 0; }, ROX_CONTROL_PITCH, "「杭間隔 (m)」の値 0 は範囲外です（0 より大きく 100 以下）"},
    RecordCase{"PitchHuge", [](CPlaceRange& r) { r.pitch = 1e300; }, ROX_CONTROL_PITCH, "「杭間隔 (m)」の値 1e+300 は範囲外です（0 より大きく 100 以下）"},
    RecordCase{"PitchNaN", [](CPlaceRange& r) { r.pitch = kNaN; }, ROX_CONTROL_PITCH, "「杭間隔 (m)」の値が数値ではありません"},
    RecordCase{"PitchAtTheDiameter", [](CPlaceRange& r) { r.pitch = 0.508; }, ROX_CONTROL_PITCH, "杭間隔を杭径以下にできません"},
    RecordCase{"TinyPitch", [](CPlaceRange& r) { r.pitch = 1e-300; }, ROX_CONTROL_PITCH, "杭間隔を杭径以下にできません"},
    RecordCase{"NoEmbedment", [](CPlaceRange& r) { r.len_neire = 0; }, ROX_CONTROL_EMBEDMENT, "「根入れ長 (m)」の値 0 は範囲外です（0 より大きく 500 以下）"},
    RecordCase{"HeadDepthInfinite", [](CPlaceRange& r) { r.len_head = std::numeric_limits<double>::infinity(); }, ROX_CONTROL_HEAD, "「杭頭埋設深度 (m)」の値が数値ではありません"},
    RecordCase{"MomentPositionHuge", [](CPlaceRange& r) { r.weakAlt0 = 9e32; }, CONTROL_NONE, "「最大曲げモーメント位置 (m)」の値 9e+32 は範囲外です（-500 以上 500 以下）"},
    RecordCase{"ShearPositionNaN", [](CPlaceRange& r) { r.weakAlt1 = kNaN; }, CONTROL_NONE, "「最大せん断力位置 (m)」の値が数値ではありません"},
    RecordCase{"ChoiceUnknown", [](CPlaceRange& r) { r.weakChoice = 3; }, ROX_CONTROL_WEAK_CHOICE, "「弱線の検討」の値 3 は範囲外です"},
    RecordCase{"UnsetWeakLineInUse", [](CPlaceRange& r) { r.weakAlt0 = UNSET_VALUE; r.weakdepth = UNSET_VALUE; r.useWeakdepth = 1; }, ROX_CONTROL_WEAK_POSITION, "「弱線のすべり面からの位置 (m)」は転送されていません"},
    RecordCase{"UnsetWeakLineStoredUnused", [](CPlaceRange& r) { r.weakdepth = UNSET_VALUE; }, ROX_CONTROL_WEAK_POSITION, "「弱線のすべり面からの位置 (m)」は転送されていません"}
), table::RowName());

TEST(RoxConfirmationTest, ShowsTheReceivedValues)
{
    // The confirmation starts from the values of the record, with applying to all ranges and
    // recomputing both switched on.
    const CRoxConfirmation confirmation(Received());
    EXPECT_EQ(confirmation.pipeText, "SKK 490材 d508 t9.0");
    EXPECT_EQ(confirmation.pitch, 2);
    EXPECT_EQ(confirmation.len_neire, 5.75);
    EXPECT_EQ(confirmation.len_head, 0.5);
    EXPECT_EQ(confirmation.weakPosition, 2.8);
    EXPECT_EQ(confirmation.weakChoice, WEAK_MAX_MOMENT);
    EXPECT_TRUE(confirmation.applyAll);
    EXPECT_TRUE(confirmation.recompute);
}

TEST(RoxConfirmationTest, ChoicesShowTheirPositions)
{
    CRoxConfirmation confirmation(Received());
    confirmation.Choose(WEAK_MAX_SHEAR);
    EXPECT_EQ(confirmation.weakPosition, 3.1);
    // Choosing none keeps the last position, 3.1, instead of clearing it; choosing moment again
    // brings back 2.8 from the record.
    confirmation.Choose(WEAK_NONE);
    EXPECT_EQ(confirmation.weakChoice, WEAK_NONE);
    EXPECT_EQ(confirmation.weakPosition, 3.1);
    confirmation.Choose(WEAK_MAX_MOMENT);
    EXPECT_EQ(confirmation.weakPosition, 2.8);
}

TEST(RoxConfirmationTest, APositionTheFileDidNotGiveCannotBeChosen)
{
    CPlaceRange r = Received();
    r.weakAlt0 = UNSET_VALUE;
    r.weakChoice = WEAK_MAX_SHEAR;
    r.weakdepth = 3.1;
    CRoxConfirmation confirmation(r);
    EXPECT_FALSE(confirmation.IsChoiceAvailable(WEAK_MAX_MOMENT));
    EXPECT_TRUE(confirmation.IsChoiceAvailable(WEAK_MAX_SHEAR));
    EXPECT_TRUE(confirmation.IsChoiceAvailable(WEAK_NONE));
    // Choosing an unavailable position is ignored without a message, so choice and position both
    // keep their shear values.
    confirmation.Choose(WEAK_MAX_MOMENT);
    EXPECT_EQ(confirmation.weakChoice, WEAK_MAX_SHEAR);
    EXPECT_EQ(confirmation.weakPosition, 3.1);
}

// Two ranges with generated piles over a slope section, the second one selected, and a copy of the
// placement to compare with.
class RoxApplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        c = services.NewCaseDocument();
        SetSlopeSection(*c);
        c->placement.AddRange();
        c->placement.placements[0].fieldleft = 2;
        c->placement.placements[0].fieldright = 18;
        c->placement.AddRange();
        c->placement.placements[1].fieldleft = 22;
        c->placement.placements[1].fieldright = 38;
        for (CPlaceRange& range : c->placement.placements) {
            // The record brings no machine or filling of its own. Setting both to 1 here lets the
            // tests see whether applying a record keeps those of the range.
            range.zai.macine = 1;
            range.zai.fill = 1;
            range.GeneratePiles();
        }
        c->placement.placeselect = 1;
        // The copy is taken last, so that it includes the piles and the selection.
        before = c->placement;
    }

    ScopedCaseListServices services;
    CCase* c = nullptr;
    CPlacement before;
};

TEST_F(RoxApplyTest, StoreTakesTheFieldsAndTheWeakLineInUse)
{
    CPlaceRange r = Received();
    CRoxConfirmation confirmation(r);
    confirmation.pitch = 2.5;
    confirmation.len_neire = 6;
    confirmation.len_head = 0.25;
    confirmation.Choose(WEAK_MAX_SHEAR);
    // Store writes the edited fields into r. Choosing shear puts 3.1 into weakdepth and turns
    // useWeakdepth on.
    ASSERT_EQ(confirmation.Store(r, c->placement).message, "");
    EXPECT_EQ(r.pitch, 2.5);
    EXPECT_EQ(r.len_neire, 6);
    EXPECT_EQ(r.len_head, 0.25);
    EXPECT_EQ(r.weakdepth, 3.1);
    EXPECT_EQ(r.weakChoice, WEAK_MAX_SHEAR);
    EXPECT_EQ(r.useWeakdepth, 1);

    // The same confirmation can be stored again; with none chosen the use flag must go back to 0
    // and not keep the 1 from the first call.
    confirmation.Choose(WEAK_NONE);
    ASSERT_EQ(confirmation.Store(r, c->placement).message, "");
    EXPECT_EQ(r.useWeakdepth, 0);
    EXPECT_EQ(r.weakChoice, WEAK_NONE);
}

struct StoreCase : table::Row {
    void (*edit)(CRoxConfirmation&, CPlacement&);
    int control;
    std::string message;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RoxStoreRefusalTest : public RoxApplyTest, public testing::WithParamInterface<StoreCase> {};

TEST_P(RoxStoreRefusalTest, KeepsTheRecordAndNamesTheField)
{
    CPlaceRange r = Received();
    CRoxConfirmation confirmation(r);
    // The edit runs between construction and Store, as typing into the dialog would, and can also
    // change the placement.
    GetParam().edit(confirmation, c->placement);
    const RuleRefusal refusal = confirmation.Store(r, c->placement);
    EXPECT_EQ(refusal.message, GetParam().message);
    EXPECT_EQ(refusal.control, GetParam().control);
    // The record must be untouched after a refusal, including fields that were valid themselves:
    // Store has to check everything before it writes.
    EXPECT_EQ(r.pitch, 2);
    EXPECT_EQ(r.len_neire, 5.75);
    EXPECT_EQ(r.useWeakdepth, 0);
}

// Store also looks at the ranges the record would go to. With applyAll and recompute on by
// default, a rounding value of 0 in the first range refuses the record and the message names that
// range. With applyAll off there must be a selected range. Neither belongs to an input field,
// hence CONTROL_NONE.
INSTANTIATE_TEST_SUITE_P(Fields, RoxStoreRefusalTest, testing::Values(
    StoreCase{"PitchTypedBelowTheDiameter", [](CRoxConfirmation& f, CPlacement&) { f.pitch = 0.3; }, ROX_CONTROL_PITCH, "杭間隔を杭径以下にできません"},
    StoreCase{"EmbedmentTypedNegative", [](CRoxConfirmation& f, CPlacement&) { f.len_neire = -1; }, ROX_CONTROL_EMBEDMENT, "「根入れ長 (m)」の値 -1 は範囲外です（0 より大きく 500 以下）"},
    StoreCase{"PositionTypedHuge", [](CRoxConfirmation& f, CPlacement&) { f.weakPosition = 1e6; }, ROX_CONTROL_WEAK_POSITION, "「弱線のすべり面からの位置 (m)」の値 1e+06 は範囲外です（-500 以上 500 以下）"},
    StoreCase{"ARangeThatWouldFailUpdate", [](CRoxConfirmation&, CPlacement& p) { p.placements[0].round_val = 0; }, CONTROL_NONE, "「範囲 1」: 杭長まるめ値を0.01未満にできません"},
    StoreCase{"NoRangeToApplyTo", [](CRoxConfirmation& f, CPlacement& p) { f.applyAll = false; p.placeselect = -1; }, CONTROL_NONE, "値を適用する配置範囲がありません。先に「範囲追加」を行ってください"}
), table::RowName());

// This test shares the fixture but has no parameter, so it must not call GetParam. The rounding
// value matters just when piles are recomputed; with that off the same placement is accepted.
TEST_F(RoxStoreRefusalTest, ARangeWithoutRecomputeIsNotChecked)
{
    c->placement.placements[0].round_val = 0;
    CPlaceRange r = Received();
    CRoxConfirmation confirmation(r);
    confirmation.recompute = false;
    EXPECT_EQ(confirmation.Store(r, c->placement).message, "");
}

TEST_F(RoxApplyTest, ToTheSelectedRangeKeepingMachineAndFilling)
{
    // The first flag selects all ranges, the second recomputes the piles. With both false the
    // record goes to range 1 alone, the selected one, and its existing piles stay.
    ASSERT_EQ(ApplyReceivedRecord(c->placement, Received(), false, false).message, "");
    const CPlaceRange& other = c->placement.placements[0];
    EXPECT_EQ(other.zai.d, 500);
    EXPECT_EQ(other.pitch, before.placements[0].pitch);
    const CPlaceRange& range = c->placement.placements[1];
    EXPECT_EQ(range.zai.d, 508);
    EXPECT_EQ(range.zai.t, 9);
    EXPECT_EQ(range.zai.code, 1);
    EXPECT_EQ(range.zai.name, "SKK 490材 d508 t9.0");
    EXPECT_EQ(range.zai.macine, 1);
    EXPECT_EQ(range.zai.fill, 1);
    EXPECT_EQ(range.pitch, 2);
    EXPECT_EQ(range.len_neire, 5.75);
    EXPECT_EQ(range.len_head, 0.5);
    EXPECT_EQ(range.weakdepth, 2.8);
    EXPECT_EQ(range.weakAlt1, 3.1);
    // Without recompute the piles stay as they were.
    ASSERT_EQ(range.piles.size(), before.placements[1].piles.size());
    EXPECT_EQ(range.piles[0].bottom, before.placements[1].piles[0].bottom);
}

TEST_F(RoxApplyTest, ToEveryRangeAndRecomputed)
{
    CPlaceRange r = Received();
    // An embedment of 7 m instead of the received 5.75 m gives a clear difference of 2 m from the
    // starting 5 m, well above the tolerance of 0.5.
    r.len_neire = 7;
    ASSERT_EQ(ApplyReceivedRecord(c->placement, r, true, true).message, "");
    for (int i = 0; i < 2; ++i) {
        const CPlaceRange& range = c->placement.placements[i];
        EXPECT_EQ(range.zai.d, 508) << i;
        EXPECT_EQ(range.zai.macine, 1) << i;
        EXPECT_EQ(range.zai.fill, 1) << i;
        ASSERT_FALSE(range.piles.empty()) << i;
        // Two metres more embedment than the 5 m the ranges started with.
        EXPECT_NEAR(range.piles[0].bottom, before.placements[i].piles[0].bottom - 2, 0.5) << i;
    }
}

TEST_F(RoxApplyTest, ARefusedRecordAppliesNothing)
{
    // Just the first range has a bad rounding value, yet neither range may change: all targets are
    // checked before the first is written.
    c->placement.placements[0].round_val = 0.001;
    CPlaceRange r = Received();
    EXPECT_EQ(ApplyReceivedRecord(c->placement, r, true, true).message, "「範囲 1」: 杭長まるめ値を0.01未満にできません");
    // The second attempt has a pitch of 0 and no recompute, and it must be refused as well. The
    // loop then covers both attempts.
    r.pitch = 0;
    EXPECT_FALSE(ApplyReceivedRecord(c->placement, r, true, false).message.empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c->placement.placements[i].zai.d, 500) << i;
        EXPECT_EQ(c->placement.placements[i].piles.size(), before.placements[i].piles.size()) << i;
    }
}

}  // namespace
