/*
 * Checks the arithmetic of a pile and its pipe against worked figures: boreholes, labels, segment
 * lengths and their classes, counts, steel weight and fill volumes. Two small builders make the
 * inputs, and most suites run through tables whose rows carry their own case name. Weight and fill
 * volume take the pipe from a global current material, not from the pile, so those tests set it
 * before they ask. Where a figure does not exist, the answer is UNSET_VALUE, -1 or 0 depending on
 * the method, and the tests fix which.
 */
#include <gtest/gtest.h>

#include "model/PipeMaterial.h"
#include "model/Pile.h"
#include "util/Vertex.h"
#include "tests/support/TableRow.h"

using Dataset::CPile;
using Dataset::CPipeMaterial;

namespace {

CPipeMaterial Pipe(double d, double t, int fill = 0, int code = 1)
{
    CPipeMaterial m;
    m.d = d;
    m.t = t;
    m.fill = fill;
    m.code = code;
    return m;
}

// Joints are elevations listed from the top down, not lengths. A ground left out lies 0.5 above
// the top, so MakePile(10, {}, 2) has its ground at 10.5.
CPile MakePile(double top, std::vector<double> joints, double bottom, double ground = UNSET_VALUE)
{
    CPile p(5, ground == UNSET_VALUE ? top + 0.5 : ground, top, bottom);
    p.joint = std::move(joints);
    return p;
}

struct BoreCase : table::Row {
    double d;
    int bore;
};

class BoreTest : public testing::TestWithParam<BoreCase> {};

TEST_P(BoreTest, FollowsTable)
{
    EXPECT_EQ(Pipe(GetParam().d, 10).GetBoreDiameter(), GetParam().bore);
}

// A band includes its upper bound: 220.0 still gives 300, 220.1 already 350. Outside 170 to 580
// the answer is -1, which must not be used as a diameter.
INSTANTIATE_TEST_SUITE_P(Cases, BoreTest, testing::Values(
    BoreCase{"D500", 500.0, 550}, BoreCase{"D510UpperBoundInclusive", 510.0, 550},
    BoreCase{"D510_1NextBand", 510.1, 600}, BoreCase{"D580Top", 580.0, 600},
    BoreCase{"D580_1AboveTable", 580.1, -1}, BoreCase{"D170LowerBoundInclusive", 170.0, 300},
    BoreCase{"D169_9BelowTable", 169.9, -1}, BoreCase{"D220", 220.0, 300},
    BoreCase{"D220_1", 220.1, 350}, BoreCase{"D318_5", 318.5, 400}, BoreCase{"D355_6", 355.6, 450},
    BoreCase{"D406_4", 406.4, 500}),
    table::RowName());

struct LabelCase : table::Row {
    double d, t;
    int code;
    const char* label;
};

class MakeLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(MakeLabelTest, FormatsGradeAndDimensions)
{
    CPipeMaterial m = Pipe(GetParam().d, GetParam().t, 0, GetParam().code);
    EXPECT_EQ(m.MakeLabel(), GetParam().label);
    // MakeLabel also stores its result in the pipe, so the returned text and the name have to
    // agree.
    EXPECT_EQ(m.name, GetParam().label);
}

// A whole diameter loses its decimals (d508), a fractional one keeps them (d508.5), and the wall
// shows one decimal even when whole. Codes 4 and -1 drop the grade but keep the dimensions.
INSTANTIATE_TEST_SUITE_P(Cases, MakeLabelTest, testing::Values(
    LabelCase{"WholeDiameter", 500, 10, 1, "SKK 490材 d500 t10.0"},
    LabelCase{"WholeDiameter508", 508.0, 12.7, 0, "SKK 400材 d508 t12.7"},
    LabelCase{"FractionalDiameter", 508.5, 9, 3, "SKK 570材 d508.5 t9.0"},
    LabelCase{"UnknownGradeDimensionsOnly", 500, 10, 4, "d500 t10.0"},
    LabelCase{"NegativeGradeDimensionsOnly", 500, 10, -1, "d500 t10.0"}),
    table::RowName());

TEST(PipeMaterial, AChosenTablePipeBringsItsGradeAndMethod)
{
    CPipeMaterial range = Pipe(500, 10, 1, 1);
    range.macine = 1;
    range.MakeLabel();
    // The fill of 0 differs from the range's 1, so a TakePipe that copied the whole pipe would
    // fail the last check.
    CPipeMaterial chosen = Pipe(711.2, 16, 0, 3);
    chosen.innormal = 1;
    chosen.MakeLabel();

    range.TakePipe(chosen);
    EXPECT_EQ(range.name, "SKK 570材 d711.2 t16.0");
    EXPECT_EQ(range.d, 711.2);
    EXPECT_EQ(range.t, 16);
    EXPECT_EQ(range.code, 3);
    EXPECT_EQ(range.innormal, 1);
    // How the range is drilled and filled is no property of the pipe.
    EXPECT_EQ(range.macine, 1);
    EXPECT_EQ(range.fill, 1);
}

struct SegmentCase : table::Row {
    CPile pile;
    std::vector<double> rounded;  // GetSegmentLength per segment
    // Must be as long as rounded, since the loop indexes both and only the length of rounded is
    // asserted.
    std::vector<int> classes;
    double class0, class1;  // GetClassLength
};

class SegmentTest : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTest, RoundsAndClassifies)
{
    const SegmentCase& c = GetParam();
    // An assertion that stops the test, because a surplus segment would make the loop read past
    // the end of the row's vectors.
    ASSERT_EQ(c.pile.GetSegmentCount(), static_cast<int>(c.rounded.size()));
    for (int i = 0; i < c.pile.GetSegmentCount(); ++i) {
        EXPECT_DOUBLE_EQ(c.pile.GetSegmentLength(i), c.rounded[i]) << "segment " << i;
        EXPECT_EQ(CPile::GetLengthClass(c.pile.GetSegmentLength(i)), c.classes[i]) << "segment " << i;
    }
    // Class totals add the rounded lengths: the pile with pieces of 5.95 and 6.0 is expected to
    // give 12.0, not 11.95.
    EXPECT_NEAR(c.pile.GetClassLength(0), c.class0, 1e-9);
    EXPECT_NEAR(c.pile.GetClassLength(1), c.class1, 1e-9);
}

// Class 0 holds at 6.0 and 8.0, class 1 at 3.0 and 5.9, class 2 at 2.0 and class 3 at 1.5. The
// class is taken after rounding, which is why 5.95 and 5.94 end up in different classes.
INSTANTIATE_TEST_SUITE_P(Cases, SegmentTest, testing::Values(
    SegmentCase{"NoJointsOneSegment", MakePile(10, {}, 2), {8.0}, {0}, 8.0, 0},
    SegmentCase{"ExactSixIsClassZero", MakePile(10, {4}, 1), {6.0, 3.0}, {0, 1}, 6.0, 3.0},
    // 12.35 - 6.4 is 5.949999999999999 in doubles: still rounds to 6.0.
    SegmentCase{"FiveNinetyFiveRoundsIntoClassZero", MakePile(12.35, {6.4}, 0.4), {6.0, 6.0}, {0, 0}, 12.0, 0},
    SegmentCase{"FiveNinetyFourStaysClassOne", MakePile(12.34, {6.4}, 0.4), {5.9, 6.0}, {1, 0}, 6.0, 5.9},
    SegmentCase{"ShortPiecesClassesTwoAndThree", MakePile(10, {8, 6.5, 3.5}, 0), {2.0, 1.5, 3.0, 3.5}, {2, 3, 1, 1}, 0, 6.5}),
    table::RowName());

TEST(Pile, RawSegmentLengthsAsTablesShowThem)
{
    const CPile plain = MakePile(10, {}, 1);
    EXPECT_DOUBLE_EQ(plain.GetRawSegmentLength(0, 3), 9);
    EXPECT_DOUBLE_EQ(plain.GetRawSegmentLength(2, 3), 0);
    EXPECT_DOUBLE_EQ(plain.GetRawSegmentLength(1, 3), 0);
    // Without joints an index outside the columns still gives the whole 9 m, whereas -5 on the
    // jointed pile below gives 0.
    EXPECT_DOUBLE_EQ(plain.GetRawSegmentLength(3, 3), 9);
    EXPECT_DOUBLE_EQ(plain.GetRawSegmentLength(-1, 3), 9);

    const CPile jointed = MakePile(10, {7.25, 4.5}, 0.75);
    EXPECT_DOUBLE_EQ(jointed.GetRawSegmentLength(0, 3), 2.75);
    EXPECT_DOUBLE_EQ(jointed.GetRawSegmentLength(1, 3), 2.75);
    // The last of three columns runs from the lowest joint to the toe: 4.5 - 0.75 = 3.75. With
    // four columns the same index is no longer the last and has no joint to end at, so it gives 0.
    EXPECT_DOUBLE_EQ(jointed.GetRawSegmentLength(2, 3), 3.75);
    EXPECT_DOUBLE_EQ(jointed.GetRawSegmentLength(1, 4), 2.75);
    EXPECT_DOUBLE_EQ(jointed.GetRawSegmentLength(2, 4), 0);  // past the joints
    EXPECT_DOUBLE_EQ(jointed.GetRawSegmentLength(-5, 3), 0);
}

TEST(Pile, JointElevationsAndCounts)
{
    const CPile p = MakePile(10, {7, 4}, 1);
    EXPECT_EQ(p.GetJointElevation(-1), UNSET_VALUE);
    EXPECT_EQ(p.GetJointElevation(0), 7);
    EXPECT_EQ(p.GetValue(7, 2), 1);  // the joint count names the toe
    EXPECT_EQ(p.GetJointElevation(3), UNSET_VALUE);
    // The argument is an item number: 4 counts the segments and 6 the joints. An item that is no
    // count, such as 5, gives -1.
    EXPECT_EQ(p.GetCount(4), 3);
    EXPECT_EQ(p.GetCount(6), 2);
    EXPECT_EQ(p.GetCount(8), 2);
    EXPECT_EQ(p.GetCount(9), 4);
    EXPECT_EQ(p.GetCount(15), 2);
    EXPECT_EQ(p.GetCount(5), -1);
    EXPECT_EQ(MakePile(11, {}, 0).GetCount(16), 2);   // 11.0 / 5.500001 just below 2
    // Each whole 5.500001 m counts two: 11.1 / 5.500001 is 2.02, hence 4, while 5.5 falls just
    // short of one and gives 0.
    EXPECT_EQ(MakePile(11.1, {}, 0).GetCount(16), 4);
    EXPECT_EQ(MakePile(5.5, {}, 0).GetCount(16), 0);
    // The quotient is far too large for an int, and converting such a double is undefined in C++,
    // so the expected count is 0.
    EXPECT_EQ(MakePile(1e300, {}, -1e300).GetCount(16), 0);
}

TEST(Pile, ValueItems)
{
    CPile p = MakePile(10, {7}, 1, 10.5);
    p.x = 12.5;
    p.sakuko = {{0, 1.2, 1.23}, {1, 3.4, 3.38}, {0, 0.5, 0.5}};
    const std::pair<int, double> items[] = {{0, 12.5}, {1, 10.5}, {2, 10}, {3, 1}, {4, 2}, {6, 1}, {8, 2},
                                            {9, 2}, {14, 18}, {15, 2}, {16, 2}, {17, UNSET_VALUE}, {-1, UNSET_VALUE}};
    for (auto [item, value] : items)
        EXPECT_DOUBLE_EQ(p.GetValue(item, 0), value) << "item " << item;
    EXPECT_DOUBLE_EQ(p.GetValue(5, -1), 9);
    EXPECT_DOUBLE_EQ(p.GetValue(5, 0), 3);
    // Index -1 asks for the full depth from ground to toe, 10.5 - 1 = 9.5, not for the sum of the
    // entries, which is 5.1.
    EXPECT_DOUBLE_EQ(p.GetValue(10, -1), 9.5);
    // Entries with the same id add up by their rounded lengths: 1.2 + 0.5 = 1.7, where the
    // unrounded ones would give 1.73.
    EXPECT_DOUBLE_EQ(p.GetValue(10, 0), 1.7);
    EXPECT_DOUBLE_EQ(p.GetValue(10, 1), 3.4);
    EXPECT_DOUBLE_EQ(p.GetValue(10, 2), 0);
    EXPECT_DOUBLE_EQ(p.GetValue(10, -2), 0);
    EXPECT_DOUBLE_EQ(p.GetValue(11, 1), 3);
    // Item 11 gives the length per class: the pieces are 3 and 6 m, so class 0 has 6 and an
    // unknown class 0.
    EXPECT_DOUBLE_EQ(p.GetValue(11, 0), 6);
    EXPECT_DOUBLE_EQ(p.GetValue(11, 7), 0);
}

TEST(Pile, SteelWeightUsesCurrentMaterial)
{
    const CPile p = MakePile(13, {7, 4}, 1);  // 6.0 (class 0), 3.0 and 3.0 (class 1)
    Dataset::SetCurrentPipeMaterial(Pipe(500, 10));
    // Wall times diameter less wall, 10 x (500 - 10), gives about 120.8 kg/m; the 6 m of either
    // class then weigh about 0.725 t.
    const double perMetre = 0.02466 * 10 * 490;  // kg/m
    EXPECT_NEAR(p.GetSteelWeight(0), perMetre * 6 / 1000, 1e-12);
    EXPECT_NEAR(p.GetSteelWeight(1), perMetre * 6 / 1000, 1e-12);
    // A class without segments has no weight at all, which is told apart from a weight of zero.
    EXPECT_EQ(p.GetSteelWeight(2), UNSET_VALUE);
    EXPECT_EQ(p.GetSteelWeight(9), UNSET_VALUE);
    // The same pile must answer with the new pipe, so a weight kept from the earlier calls would
    // fail here.
    Dataset::SetCurrentPipeMaterial(Pipe(318.5, 6.9));
    EXPECT_NEAR(p.GetValue(12, 0), 0.02466 * 6.9 * (318.5 - 6.9) * 6 / 1000, 1e-12);
}

struct FillCase : table::Row {
    double d;
    int fill, kind;
    double expected;  // for a 10 m pile
};

class FillVolumeTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillVolumeTest, Computes)
{
    Dataset::SetCurrentPipeMaterial(Pipe(GetParam().d, 10, GetParam().fill));
    const double v = MakePile(10, {4}, 0).GetFillVolume(GetParam().kind);
    if (GetParam().expected == UNSET_VALUE)
        EXPECT_EQ(v, UNSET_VALUE);
    else
        EXPECT_NEAR(v, GetParam().expected, 1e-12);
}

constexpr double kPi = 3.14159265359;
// Kind 0 is the mortar with 1.1 as its factor, kind 1 the inner concrete with 1.02. A 500 mm pipe
// has a 550 mm bore: without filling the mortar takes the whole bore, about 2.61 m3, with filling
// only the ring around the pipe, about 0.45 m3. The inner concrete is reckoned on the outer
// diameter, without deducting the wall.
INSTANTIATE_TEST_SUITE_P(Cases, FillVolumeTest, testing::Values(
    FillCase{"MortarOnly", 500, 0, 0, kPi * 0.55 * 0.55 / 4 * 10 * 1.1},
    FillCase{"NoInnerConcreteWithoutFilling", 500, 0, 1, UNSET_VALUE},
    FillCase{"MortarAroundPipe", 500, 1, 0, (0.55 * 0.55 - 0.5 * 0.5) * kPi / 4 * 10 * 1.1},
    FillCase{"InnerConcrete", 500, 1, 1, kPi * 0.5 * 0.5 / 4 * 10 * 1.02},
    // 600 mm has no borehole in the table: no mortar volume rather than a negative one.
    FillCase{"NoBoreNoMortar", 600, 1, 0, UNSET_VALUE},
    FillCase{"NoBoreNoMortarFillZero", 600, 0, 0, UNSET_VALUE},
    FillCase{"NoBoreInnerConcreteStillKnown", 600, 1, 1, kPi * 0.6 * 0.6 / 4 * 10 * 1.02}),
    table::RowName());

}  // namespace
