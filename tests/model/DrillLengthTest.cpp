#include <gtest/gtest.h>

#include <vector>

#include "model/Line.h"
#include "model/Pile.h"
#include "tests/support/TableRow.h"

using Dataset::CDrillLength;
using Dataset::CPile;
using Dataset::CPolygon;

namespace {

// A closed stratum between two elevations, over x 0 to 10 (the pile stands at 5)
// or from `left` 10 m to the right.
CPolygon Band(double upper, double lower, bool roundAdjust = false, double left = 0)
{
    CPolygon p;
    const double right = left + 10;
    p.points = {{left, lower}, {right, lower}, {right, upper}, {left, upper}, {left, lower}};
    p.roundAdjust = roundAdjust;
    return p;
}

struct DrillCase : table::Row {
    double ground, bottom;
    std::vector<CPolygon> strata;
    std::vector<CDrillLength> records;  // id, rounded, exact
};

class DrillLengthTest : public testing::TestWithParam<DrillCase> {};

TEST_P(DrillLengthTest, CutsTheVertical)
{
    const DrillCase& c = GetParam();
    CPile p(5, c.ground, c.ground, c.bottom);
    p.sakuko = {{7, 1, 1}};
    p.CalcDrillLengths(c.strata);
    ASSERT_EQ(p.sakuko.size(), c.records.size());
    for (size_t k = 0; k < c.records.size(); ++k) {
        EXPECT_EQ(p.sakuko[k].id, c.records[k].id) << "record " << k;
        EXPECT_NEAR(p.sakuko[k].len, c.records[k].len, 1e-9) << "record " << k;
        EXPECT_NEAR(p.sakuko[k].noroundlen, c.records[k].noroundlen, 1e-9) << "record " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillLengthTest, testing::Values(
    // 2.34 + 3.27 round to 2.3 + 3.3 = 5.6, the rounded 5.61: nothing to add.
    DrillCase{"RemainderZero", 10, 4.39, {Band(10, 7.66), Band(7.66, 0, true)}, {{0, 2.3, 2.34}, {1, 3.3, 3.27}}},
    // 2.36 + 3.27 round to 2.4 + 3.3 = 5.7, the rounded 5.63 is 5.6: the flagged stratum gives 0.1.
    DrillCase{"RemainderToFlaggedStratum", 10, 4.37, {Band(10, 7.64), Band(7.64, 0, true)}, {{0, 2.4, 2.36}, {1, 3.2, 3.27}}},
    DrillCase{"NoFlagRemainderToStratumZero", 10, 4.37, {Band(10, 7.64), Band(7.64, 0)}, {{0, 2.3, 2.36}, {1, 3.3, 3.27}}},
    // Stratum 0 lies elsewhere: the first record takes the remainder.
    DrillCase{"NoRecordOfAdjustingStratum", 10, 4.37, {Band(10, 0, false, 20), Band(10, 7.64), Band(7.64, 0)},
              {{1, 2.3, 2.36}, {2, 3.3, 3.27}}},
    // One stratum, its top 0.5 below the ground: no correction, 5.11 stays 5.1.
    DrillCase{"OneStratumNoCorrection", 10, 4.39, {Band(9.5, 0)}, {{0, 5.1, 5.11}}},
    DrillCase{"LaterStratumOwnsOverlap", 10, 4.39, {Band(10, 0), Band(7.66, 0)}, {{0, 2.3, 2.34}, {1, 3.3, 3.27}}},
    // The 1 m gap has no record; its length goes into the remainder of stratum 0.
    DrillCase{"GapGoesIntoRemainder", 10, 4.39, {Band(10, 8), Band(7, 0)}, {{0, 3.0, 2.0}, {1, 2.6, 2.61}}},
    // Edges 1e-6 apart are one cut: no empty piece between them.
    DrillCase{"NearlyMeetingEdgesOneCut", 10, 4.39, {Band(10, 7.660001), Band(7.66, 0)},
              {{0, 2.3, 2.34}, {1, 3.3, 3.27}}},
    DrillCase{"NoStrataNoRecords", 10, 4.39, {}, {}}),
    table::RowName());

}  // namespace
