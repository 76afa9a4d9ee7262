/*
 * Checks which rows a quantity list gets for a given case, in what order, and which number a
 * single pile contributes to each row. A CaseSpec is turned into a case by Make, BuildQuantityRows
 * derives the list for the workbook or the drawn table, and Describe flattens it to strings so
 * that a mismatch prints readably. The later tests check the joint count and length sums behind
 * the rows, then feed a built list and one pile to PickQuantity, row by row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/Case.h"
#include "model/QuantityRows.h"
#include "tests/support/TableRow.h"

using Dataset::CCase;
using Dataset::CPile;

namespace {

// A pile from 30 m down to 30 - length, joints at the given depths below the head.
CPile Pile(double length, const std::vector<double>& jointDepths)
{
    // Joints are stored as altitudes, not depths. Pile(14.5, {6, 12}) ends at 15.5 with joints at
    // 24 and 18, so its pieces are 6, 6 and 2.5 m long. Depths must be given in ascending order
    // for pieces to be counted from the head down.
    CPile p(0, 30, 30, 30 - length);
    for (double depth : jointDepths)
        p.joint.push_back(30 - depth);
    return p;
}

// What a case holds, said by the parts that matter to a row list.
struct CaseSpec {
    std::vector<CPile> piles;  // all in one range; none leaves the case without ranges
    std::vector<int> switches;
    std::vector<const char*> strata;
    double d = 500, t = 10;
    std::string material;
    int fill = 0;

    // Each setter assigns and then yields *this through the comma operator, so calls can be
    // chained and the finished spec placed straight into a RowsCase.
    CaseSpec& Piles(std::vector<CPile> p) { return piles = std::move(p), *this; }
    CaseSpec& Switches(std::vector<int> keys) { return switches = std::move(keys), *this; }
    CaseSpec& Strata(std::vector<const char*> names) { return strata = std::move(names), *this; }
    CaseSpec& Pipe(double d_, double t_, std::string name = "") { return d = d_, t = t_, material = std::move(name), *this; }
    CaseSpec& Fill(int kind) { return fill = kind, *this; }
};

CCase Make(const CaseSpec& spec)
{
    CCase c;
    // The pipe data belongs to the range, so d, t, material and fill of a spec without piles never
    // reach the case. That is why Fill(1) has no effect in NoPilesEverySwitch.
    if (!spec.piles.empty()) {
        c.placement.placements.emplace_back();
        Dataset::CPlaceRange& r = c.placement.placements.back();
        r.piles = spec.piles;
        r.zai.d = spec.d;
        r.zai.t = spec.t;
        r.zai.name = spec.material;
        r.zai.fill = spec.fill;
    }
    for (int key : spec.switches)
        c.tables.switches[key] = true;
    for (const char* name : spec.strata) {
        c.strata.emplace_back();
        c.strata.back().name = name;
    }
    return c;
}

// "title|spec|unit|decimals|summary" per row.
std::vector<std::string> Describe(const QuantityRowList& list)
{
    // Joining the fields into one string lets a whole list be compared at once, order included.
    std::vector<std::string> rows;
    for (const CQuantityRow& r : list.rows)
        rows.push_back(r.tablerow.title + "|" + r.tablerow.spec + "|" + r.tablerow.unit + "|" +
                       std::to_string(r.tablerow.decimals) + "|" + (r.summary ? "S" : "-"));
    return rows;
}

// firstStratumRow counts from 0 with the heading row included. It is also defined without strata,
// as the place where they would begin: NoRangesNoSwitches expects 5, which there is the row of the
// total drilling length.
struct RowsCase : table::Row {
    CaseSpec spec;
    QuantityRowsFor target;
    std::vector<std::string> rows;
    int firstStratumRow;
};

class QuantityRowsTest : public testing::TestWithParam<RowsCase> {};

TEST_P(QuantityRowsTest, RowsInOrder)
{
    const CCase c = Make(GetParam().spec);
    const QuantityRowList list = BuildQuantityRows(c, GetParam().target);
    EXPECT_EQ(Describe(list), GetParam().rows);
    EXPECT_EQ(list.headrows, 1);
    EXPECT_EQ(list.firststratumrow, GetParam().firstStratumRow);
    // The stratum rows form one block, so a first row and a count are enough to find them; the
    // count follows the strata of the case, not the piles.
    EXPECT_EQ(list.stratumcount, static_cast<int>(GetParam().spec.strata.size()));
}

constexpr auto kWorkbook = QuantityRowsFor::Workbook;
constexpr auto kTable = QuantityRowsFor::DrawnTable;
using Dataset::ROW_FILLING;
using Dataset::ROW_HANGING;
using Dataset::ROW_INJECTION;
using Dataset::ROW_PLAN_COORDS;
using Dataset::ROW_SCAFFOLD;

// The pile with the most joints sets the length rows: up to one joint gives an upper and a lower
// row, two add one middle row, three add two numbered ones. A pile of 12 m jointed at 3, 6 and 9
// beside one of 9 m jointed at 6 therefore gets two middle rows, and the pieces of 3 and 6 m fill
// two steel classes. The bore in the stratum text follows the pipe diameter, 500 giving φ550 and
// 318.5 giving φ400. Without a material name the steel text is built from d and t.
INSTANTIATE_TEST_SUITE_P(Cases, QuantityRowsTest, testing::Values(
    RowsCase{"NoRangesNoSwitches", CaseSpec(), kWorkbook,
             {"工種|規格|単位|0|-", "上杭長||m|1|-", "下杭長||m|1|-", "杭全長||m|1|S", "継手||箇所|0|S",
              "削孔全長||m|1|-"}, 5},
    // Without a pile: no steel rows, the strata named alone, no core filling even for fill 1;
    // the pile band's switches add nothing.
    RowsCase{"NoPilesEverySwitch",
             CaseSpec()
                 .Switches({ROW_HANGING, ROW_INJECTION, ROW_FILLING, ROW_SCAFFOLD, ROW_PLAN_COORDS})
                 .Strata({"崖錐", "岩盤"})
                 .Fill(1), kWorkbook,
             {"工種|規格|単位|0|-", "上杭長||m|1|-", "下杭長||m|1|-", "杭全長||m|1|S", "継手||箇所|0|S",
              "吊り穴加工||箇所|0|S", "吊り金具||枚|0|S", "注入管||m|1|S", "注入管、エルボ||ケ|0|S",
              "注入管、ソケット||ケ|0|S", "大口径ボーリング工|崖錐|m|1|S", "大口径ボーリング工|岩盤|m|1|S",
              "削孔全長||m|1|-", "充填材料|モルタル|m3|3|S"}, 10},
    RowsCase{"OneJointNamedMaterialCoreFilling",
             CaseSpec()
                 .Piles({Pile(10, {6})})
                 .Switches({ROW_FILLING})
                 .Strata({"崖錐"})
                 .Pipe(500, 10, "SKK 490材 d500 t10.0")
                 .Fill(1), kWorkbook,
             {"工種|規格|単位|0|-", "上杭長||m|1|-", "下杭長||m|1|-", "杭全長||m|1|S",
              "杭材(L=6.0～12.0)|SKK 490材 d500 t10.0|t|3|S", "杭材(L=3.0～5.9)|SKK 490材 d500 t10.0|t|3|S",
              "継手||箇所|0|S", "大口径ボーリング工|φ550 崖錐|m|1|S", "削孔全長||m|1|-",
              "充填材料|モルタル|m3|3|S", "充填材料（中詰）|コンクリート|m3|3|S"}, 7},
    // The workbook keeps both long classes whatever the weights; the 2.5 m piece adds nothing.
    RowsCase{"TwoJointsUnnamedMaterial", CaseSpec().Piles({Pile(14.5, {6, 12})}).Strata({"崖錐"}).Pipe(318.5, 6.9), kWorkbook,
             {"工種|規格|単位|0|-", "上杭長||m|1|-", "中杭長||m|1|-", "下杭長||m|1|-", "杭全長||m|1|S",
              "杭材(L=6.0～12.0)|d318.5 t6.9|t|3|S", "杭材(L=3.0～5.9)|d318.5 t6.9|t|3|S", "継手||箇所|0|S",
              "大口径ボーリング工|φ400 崖錐|m|1|S", "削孔全長||m|1|-"}, 8},
    // The drawn table shows the classes the pieces have: 6.0, 6.0 and 2.5 m.
    RowsCase{"DrawnTableClassesThePiecesHave", CaseSpec().Piles({Pile(14.5, {6, 12})}).Pipe(318.5, 6.9), kTable,
             {"工種|規格|単位|0|-", "上杭長||m|1|-", "中杭長||m|1|-", "下杭長||m|1|-", "杭全長||m|1|S",
              "杭材(L=6.0～12.0)|d318.5 t6.9|t|3|S", "杭材(L=2.0～2.9)|d318.5 t6.9|t|3|S", "継手||箇所|0|S",
              "削孔全長||m|1|-"}, 8},
    RowsCase{"ThreeJointsNumberedMiddleRows", CaseSpec().Piles({Pile(12, {3, 6, 9}), Pile(9, {6})}).Switches({ROW_HANGING}), kTable,
             {"工種|規格|単位|0|-", "上杭長||m|1|-", "中杭長 1||m|1|-", "中杭長 2||m|1|-", "下杭長||m|1|-",
              "杭全長||m|1|S", "杭材(L=6.0～12.0)|d500.0 t10.0|t|3|S", "杭材(L=3.0～5.9)|d500.0 t10.0|t|3|S",
              "継手||箇所|0|S", "吊り穴加工||箇所|0|S", "吊り金具||枚|0|S", "削孔全長||m|1|-"}, 11},
    // A diameter outside the bore table names the stratum alone.
    RowsCase{"NoBoreForTheDiameter", CaseSpec().Piles({Pile(8, {})}).Strata({"崖錐"}).Pipe(100, 5), kWorkbook,
             {"工種|規格|単位|0|-", "上杭長||m|1|-", "下杭長||m|1|-", "杭全長||m|1|S",
              "杭材(L=6.0～12.0)|d100.0 t5.0|t|3|S", "杭材(L=3.0～5.9)|d100.0 t5.0|t|3|S", "継手||箇所|0|S",
              "大口径ボーリング工|崖錐|m|1|S", "削孔全長||m|1|-"}, 7}),
    table::RowName());

TEST(QuantityRows, MaxJointCountAndClassSums)
{
    CCase c = Make(CaseSpec().Piles({Pile(12, {3, 6, 9}), Pile(9, {6})}));
    // The third pile goes into a second range, so the maximum and the sums have to cover more than
    // one range.
    c.placement.placements.emplace_back();
    c.placement.placements.back().piles = {Pile(14.5, {6, 12})};
    EXPECT_EQ(c.GetMaxJointCount(), 3);
    // The argument is the length class and the result the summed length of its pieces in metres: 0
    // covers 6.0 to 12.0, 1 covers 3.0 to 5.9 and 2 covers 2.0 to 2.9.
    EXPECT_DOUBLE_EQ(c.SumQuantity(0), 6 + 12);        // the second pile's 6.0 and the third's two
    EXPECT_DOUBLE_EQ(c.SumQuantity(1), 3 * 4 + 3);      // four 3.0 pieces and one 3.0
    EXPECT_DOUBLE_EQ(c.SumQuantity(2), 2.5);
    EXPECT_DOUBLE_EQ(c.SumQuantity(3), 0);
    EXPECT_EQ(CCase().GetMaxJointCount(), 0);
}

// J = 3: a pile with one joint shows its upper piece under 上杭長 and its lower
// piece under 下杭長; the middle rows get 0, which the writers leave empty.
TEST(QuantityRows, PickByPositionAndByTitle)
{
    CCase c = Make(CaseSpec().Piles({Pile(12, {3, 6, 9})}).Switches({ROW_INJECTION}).Strata({"崖錐", "岩盤"}));
    CPile oneJoint = Pile(9.5, {6});
    // The stratum rows must return the second number of each entry, 4.3 and 5.2. The third differs
    // slightly, so picking the wrong one fails, although both pairs add up to 9.5.
    oneJoint.sakuko = {{0, 4.3, 4.25}, {1, 5.2, 5.25}};
    oneJoint.ground = 30;
    c.placement.placements[0].piles.push_back(oneJoint);
    // The list is built after the second pile has joined the range, but the three-joint pile still
    // decides its two middle rows.
    const QuantityRowList list = BuildQuantityRows(c, kWorkbook);

    struct Expected {
        const char* title;
        QuantityPick pick;
        double value;
    };
    // The steel weights come from the pile itself, so these rows check that the right class is
    // picked and not how a weight is calculated. The injection pipe is expected at twice the pile
    // length, 2 * 9.5 = 19.
    const Expected expected[] = {
        {"工種", QuantityPick::Label, UNSET_VALUE},
        {"上杭長", QuantityPick::Length, 6},
        {"中杭長 1", QuantityPick::Length, 0},
        {"中杭長 2", QuantityPick::Length, 0},
        {"下杭長", QuantityPick::Length, 3.5},
        {"杭全長", QuantityPick::Length, 9.5},
        {"杭材(L=6.0～12.0)", QuantityPick::Item, oneJoint.GetSteelWeight(0)},
        {"杭材(L=3.0～5.9)", QuantityPick::Item, oneJoint.GetSteelWeight(1)},
        {"継手", QuantityPick::Item, 1},
        {"注入管", QuantityPick::Item, 19},
        {"注入管、エルボ", QuantityPick::Item, 2},
        {"注入管、ソケット", QuantityPick::Item, 2},
        {"大口径ボーリング工", QuantityPick::Drilling, 4.3},
        {"大口径ボーリング工", QuantityPick::Drilling, 5.2},
        {"削孔全長", QuantityPick::Drilling, 9.5},
    };
    // Both lists are indexed by i below, so differing sizes must end the test first.
    ASSERT_EQ(list.rows.size(), std::size(expected));
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        SCOPED_TRACE(expected[i].title);
        // The title is checked before the value, which shows whether a wrong number comes from a
        // shifted row or from the pick itself.
        EXPECT_EQ(list.rows[static_cast<size_t>(i)].tablerow.title, expected[i].title);
        double value = 0;
        EXPECT_EQ(PickQuantity(list, i, oneJoint, value), expected[i].pick);
        EXPECT_NEAR(value, expected[i].value, 1e-9);
    }
    double value = 0;
    // An index one past the last row is a valid question and is answered with None.
    EXPECT_EQ(PickQuantity(list, static_cast<int>(list.rows.size()), oneJoint, value), QuantityPick::None);
}

}  // namespace
