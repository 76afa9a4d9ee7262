/*
 * Checks the rows derived from a planned-terrain line (labels, running distance, deflection angle)
 * and the folding of a raw angle into half a turn each way. Terrain turns each plan case into a
 * line, GetPlanRows produces the rows, and ExpectNumber compares their numbers, treating an unset
 * one as an empty cell. The second suite calls NormalizeDeflection directly, so a folding error
 * can be told from an error in the bearings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/PlanAlignment.h"
#include "tests/support/TableRow.h"

using Dataset::CLine;
using Dataset::CVertex;
using Dataset::PlanRow;

namespace {

constexpr double U = UNSET_VALUE;

// A planned-terrain point as the plan dialog sees it: label, northing, easting.
struct PlanPoint {
    const char* label;
    double north;
    double east;
};

// The section position is filler: x grows by 10 per point at height 100. Northing goes to planY
// and easting to planX; swapping them would turn right turns into left ones.
CLine Terrain(const std::vector<PlanPoint>& points)
{
    CLine line;
    double x = 0;
    for (const PlanPoint& p : points) {
        CVertex v(x, 100);
        v.label = p.label;
        v.planY = p.north;
        v.planX = p.east;
        line.points.push_back(v);
        x += 10;
    }
    return line;
}

// point is the index into the terrain points, not the row number, so the end of a three-point line
// without a middle row still has point 2.
struct Shown {
    int point;
    std::string text;
    double distance;
    double angle;
};

struct PlanCase : table::Row {
    std::vector<PlanPoint> points;
    std::vector<Shown> rows;
};

class PlanRows : public testing::TestWithParam<PlanCase> {};

void ExpectNumber(double actual, double expected, const char* what, size_t row)
{
    // The unset marker must match exactly; computed numbers get a tolerance because the expected
    // angles are rounded to five decimals.
    if (expected == U)
        EXPECT_EQ(actual, U) << what << " of row " << row << " should be empty";
    else
        EXPECT_NEAR(actual, expected, 1e-5) << what << " of row " << row;
}

TEST_P(PlanRows, ChainOfDistancesAndAngles)
{
    const std::vector<PlanRow> rows = Dataset::GetPlanRows(Terrain(GetParam().points));
    const std::vector<Shown>& expected = GetParam().rows;
    // A wrong row count ends the test here, since the loop indexes both lists with the same r.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].point, expected[r].point) << "row " << r;
        EXPECT_EQ(rows[r].text, expected[r].text) << "row " << r;
        ExpectNumber(rows[r].distance, expected[r].distance, "distance", r);
        ExpectNumber(rows[r].angle, expected[r].angle, "angle", r);
    }
}

// Bearings 170° then 190° (south-south-east, then south-south-west): a slight
// right turn across south, 100 m each leg.
const double S = std::sin(170 * M_PI / 180) * 100, C = std::cos(170 * M_PI / 180) * 100;

// An angle is the incoming bearing minus the outgoing one, so a right turn is negative: legs of
// (40, 30) and (0, 50) have bearings 36.87° and 90°, giving -53.13° at IP1 and 50 + 50 = 100 m at
// the end. The start shows 0 even without coordinates, while a missing coordinate leaves the
// distance unset from there on. An angle needs both neighbouring legs, so IP2 before an unset end
// has a distance but no angle.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanRows,
    testing::Values(
        PlanCase{"UnlabelledMiddlePointGetsARow",
                 {{"", U, U}, {"", U, U}, {"", U, U}},
                 {{0, "始点", 0, U}, {2, "終点", U, U}}},
        PlanCase{"LabelledMiddlePointGetsNoRow",
                 {{"", U, U}, {"No.1", U, U}, {"", U, U}},
                 {{0, "始点", 0, U}, {1, "No.1", U, U}, {2, "終点", U, U}}},
        PlanCase{"OwnLabelOfTheEndsIsHidden",
                 {{"BP", U, U}, {"", U, U}, {"EP", U, U}},
                 {{0, "BP", 0, U}, {2, "EP", U, U}}},
        PlanCase{"ASinglePointIsNotTheStart", {{"", 5, 5}}, {{0, "始点", 0, U}}},
        PlanCase{"RightTurnFromNorthEastToEastIsWrong",
                 {{"", 0, 0}, {"IP1", 40, 30}, {"", 40, 80}},
                 {{0, "始点", 0, U}, {1, "IP1", 50, -53.13010}, {2, "終点", 100, U}}},
        PlanCase{"RightTurnAcrossSouthShowsPlus340",
                 {{"", 0, 0}, {"IP1", C, S}, {"", 2 * C, 0}},
                 {{0, "始点", 0, U}, {1, "IP1", 100, -20}, {2, "終点", 200, U}}},
        PlanCase{"LeftTurnAcrossSouthShowsMinus340",
                 {{"", 0, 0}, {"IP1", C, -S}, {"", 2 * C, 0}},
                 {{0, "始点", 0, U}, {1, "IP1", 100, 20}, {2, "終点", 200, U}}},
        PlanCase{"TurningBackIsNotAHalfTurn",
                 {{"", 0, 0}, {"IP1", 10, 0}, {"", 0, 0}},
                 {{0, "始点", 0, U}, {1, "IP1", 10, 180}, {2, "終点", 20, U}}},
        PlanCase{"EmptyNorthingDoesNotBreakTheChain",
                 {{"", 0, 0}, {"IP1", U, 30}, {"", 40, 80}},
                 {{0, "始点", 0, U}, {1, "IP1", U, U}, {2, "終点", U, U}}},
        PlanCase{"StartWithoutCoordinatesStillChains",
                 {{"", U, U}, {"IP1", 40, 30}, {"", 40, 80}},
                 {{0, "始点", 0, U}, {1, "IP1", U, U}, {2, "終点", U, U}}},
        PlanCase{"LastChainedRowTakesAnAngleFromTheGap",
                 {{"", 0, 0}, {"IP1", 40, 30}, {"IP2", 40, 80}, {"", U, U}},
                 {{0, "始点", 0, U}, {1, "IP1", 50, -53.13010}, {2, "IP2", 100, U}, {3, "終点", U, U}}}),
    table::RowName());

struct TurnCase : table::Row {
    double raw;
    double shown;
};

class Deflection : public testing::TestWithParam<TurnCase> {};

TEST_P(Deflection, NormalisedIntoAHalfTurnEachWay)
{
    EXPECT_NEAR(Dataset::NormalizeDeflection(GetParam().raw), GetParam().shown, 1e-9);
}

// Results lie above -180 and up to 180 inclusive: 340 - 360 = -20, -340 + 360 = 20, and -180 moves
// to 180 so that a half turn has one value.
INSTANTIATE_TEST_SUITE_P(Cases, Deflection,
                         testing::Values(TurnCase{"SmallTurnChanged", -53.1301, -53.1301},
                                         TurnCase{"RightTurnAcrossSouthStaysPositive", 340, -20},
                                         TurnCase{"LeftTurnAcrossSouthStaysNegative", -340, 20},
                                         TurnCase{"HalfTurnLeftBecomesNegative", 180, 180},
                                         TurnCase{"HalfTurnRightIsNotFolded", -180, 180},
                                         TurnCase{"NoTurnChanged", 0, 0}),
                         table::RowName());

}  // namespace
