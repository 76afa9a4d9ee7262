/*
 * Draws what stands beside and below the section: the elevation scale at the left, then either the
 * pile band or the quantity table, as the style says. The pile band is built as a list of rows
 * first and then filled cell by cell, each number standing under its pile's own x in the section.
 * Some rows are recognised by position and the others by title, so BuildBandRows and BandValue
 * must be changed together. ReductionFactor, at the end, serves both tables.
 */
#include <cmath>
#include <vector>

#include "draw/DrawContext.h"
#include "draw/PointRuns.h"
#include "draw/TableDrawing.h"
#include "model/Case.h"
#include "util/Geometry.h"

namespace Dataset {

namespace {

// A range taller than this many metres is no section but a damaged
// document; its scale would take millions of ticks.
constexpr long MAX_SCALE_TICKS = 100000;

const CVertex TITLE_SIZE(5.0, 2.5);
const CVertex NUMBER_SIZE(3.5, 1.75);

// The rows of the pile band, top first, and where its position-picked rows start.
struct BandRows {
    std::vector<CTableRow> rows;
    int segmentRows = 0;  // 上杭長 ... 下杭長, from row 4; 杭全長 follows them
    int firstStratumRow = 0;
    int stratumCount = 0;
};

BandRows BuildBandRows(const CCase& c)
{
    BandRows band;
    auto add = [&](std::string title, std::string unit, int decimals) {
        band.rows.emplace_back(std::move(title), "", std::move(unit), decimals);
    };
    add("杭No.", "", 0);
    add("地盤高", "m", 2);
    add("杭頭高", "m", 2);
    add("継手箇所", "箇所", 0);
    add("上杭長", "m", 1);
    // One joint gives an upper and a lower piece only, two joints add a single 中杭長, three add 中杭長
    // 1 and 中杭長 2.
    const int joints = c.GetMaxJointCount();
    if (joints == 2)
        add("中杭長", "m", 1);
    for (int k = 1; joints >= 3 && k <= joints - 1; ++k)
        add("中杭長 " + std::to_string(k), "m", 1);
    add("下杭長", "m", 1);
    // The 4 is the number of rows ahead of 上杭長, and BandValue subtracts the same 4. With three
    // joints there are 8 rows by now, so 4 segment rows.
    band.segmentRows = static_cast<int>(band.rows.size()) - 4;
    add("杭全長", "m", 1);
    band.firstStratumRow = static_cast<int>(band.rows.size());
    band.stratumCount = static_cast<int>(c.strata.size());
    for (const CPolygon& stratum : c.strata)
        add(stratum.name, "m", 1);
    // Must directly follow the strata: BandValue takes the row after the last stratum as the
    // total.
    add("削孔長全長", "m", 1);
    if (c.tables.IsRowVisible(ROW_SCAFFOLD))
        add("足場高", "m", 3);
    if (c.tables.IsRowVisible(ROW_PLAN_COORDS)) {
        add("平面 X 座標", "m", 3);
        add("平面 Y 座標", "m", 3);
    }
    return band;
}

// What a band row shows for a pile; unset for nothing.
double BandValue(const CCase& c, const BandRows& band, int row, const CPile& pile, const CVertex& plan)
{
    const int segment = row - 4;
    // segment == segmentRows is the 杭全長 row. A length of zero or less leaves the cell blank.
    if (segment >= 0 && segment <= band.segmentRows) {
        const double v = pile.GetRawSegmentLength(segment, band.segmentRows);
        return v > 0 ? v : UNSET_VALUE;
    }
    const int stratum = row - band.firstStratumRow;
    if (stratum >= 0 && stratum <= band.stratumCount) {
        const double v = pile.GetDrillLength(stratum == band.stratumCount ? -1 : stratum);
        return v > 0 ? v : UNSET_VALUE;
    }
    // Titles are compared only after the position tests, because a stratum carries a name from the
    // document that could equal one of these titles.
    const std::string& title = band.rows[static_cast<size_t>(row)].title;
    if (title == "地盤高")
        return pile.ground;
    if (title == "杭頭高")
        return pile.top;
    if (title == "継手箇所")
        return pile.GetJointCount();
    if (title == "足場高")
        return c.GetScaffoldTop(pile.x);
    // The axes are crossed: the X row prints the plan point's y and the Y row its x.
    if (title == "平面 X 座標")
        return plan.IsValid() ? plan.y : UNSET_VALUE;
    if (title == "平面 Y 座標")
        return plan.IsValid() ? plan.x : UNSET_VALUE;
    return UNSET_VALUE;
}

}  // namespace

void CTableSetting::Draw(CDrawContext& ctx, const CCase& owner) const
{
    ctx.SelectLayer("帯・表");
    if (ctx.HasCadTarget() && !ctx.IsLayerOn(LAYER_TABLE))
        return;
    // The scale goes with the table layer as well: with that layer off for CAD, neither is drawn.
    DrawScale(ctx);
    if (style == TABLE_PILE_BAND)
        DrawPileTable(ctx, owner);
    else
        DrawQuantityTable(ctx, owner);
}

void CTableSetting::DrawScale(CDrawContext& ctx) const
{
    ScopedPen pen(ctx, TABLE_PEN);
    const unsigned oldAlign = ctx.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    ctx.SetTextColor(0x000000);
    ctx.SetWorldMode(MODE_PAPER);
    const double left = ctx.margin.x, band = ctx.margin.y, height = ctx.size.y;
    ctx.DrawLine(CVertex(left - 1, band), CVertex(left - 1, height));

    const double low = ctx.worldMin.y, high = ctx.worldMax.y;
    // From 12.3 to 21 the ticks stand at 13 to 21; 15 and 20 get long lines and the labels DL=15
    // and 20.
    if (HasPlace(low) && HasPlace(high)) {
        // Whole metres counted, not stepped: adding 1 to a huge number changes nothing.
        const double first = RoundTo(low, 1, ROUND_UP) + 0.0;  // no "-0"
        bool labelled = false;
        for (long i = 0; i < MAX_SCALE_TICKS && first + static_cast<double>(i) <= high; ++i) {
            const double e = first + static_cast<double>(i);
            // Exact, since e is a whole number; it holds below zero too, as fmod(-10, 5) compares
            // equal to 0.
            const bool major = std::fmod(e, 5) == 0;
            const CVertex p = ctx.WorldToPaper(CVertex(ctx.worldMin.x, e));
            ctx.DrawLine(CVertex(p.x - 1, p.y), CVertex(p.x - (major ? 20 : 5), p.y));
            if (major) {
                ctx.DrawText(CVertex(p.x - 6, p.y), (labelled ? "" : "DL=") + FormatDouble(e, 0), TITLE_SIZE, 0,
                             TA_RIGHT | TA_BOTTOM, true);
                labelled = true;
            }
        }
    }
    ctx.SetTextAlign(oldAlign);
}

void CTableSetting::DrawPileTable(CDrawContext& ctx, const CCase& owner) const
{
    ScopedPen pen(ctx, TABLE_PEN);
    const BandRows band = BuildBandRows(owner);
    const double left = ctx.margin.x, bottom = ctx.margin.y, width = ctx.size.x;
    const int n = static_cast<int>(band.rows.size());
    const double h = bottom / n;
    ScopedBrush brush(ctx, DcBrush::Null());
    // Plan points are looked up only while their rows are shown, once a pile.
    std::vector<std::vector<CVertex>> plans(owner.placement.placements.size());
    // Each inner list follows the order of the range's piles, as the cells below index it with p.
    // While the rows are hidden the lists stay empty and the cells get a default point instead.
    if (IsRowVisible(ROW_PLAN_COORDS)) {
        for (size_t r = 0; r < plans.size(); ++r) {
            std::vector<double> xs;
            for (const CPile& pile : owner.placement.placements[r].piles)
                xs.push_back(pile.x);
            plans[r] = owner.GetPlanPoints(xs);
        }
    }

    for (int i = 0; i < n; ++i) {
        const CTableRow& row = band.rows[static_cast<size_t>(i)];
        // The numbers are turned upright, so their room is the row height h, not a column width.
        const double k = ReductionFactor(row.decimals, 3, h);
        ctx.SetWorldMode(MODE_PAPER);
        // Boxes are counted from the lower edge and texts from the top; as all rows are equally
        // high, together they fill the same grid. Each box ends 1 mm short of the next, and the
        // short line at each pile bridges that gap.
        ctx.DrawRect(CVertex(left, i * h), CVertex(width, (i + 1) * h - 1));
        ctx.DrawRect(CVertex(0, i * h), CVertex(left - 1, (i + 1) * h - 1));
        ctx.DrawText(CVertex((left - 1) / 2, bottom - (i + 0.8) * h), row.title, TITLE_SIZE, 0, TA_BOTTOM | TA_CENTER,
                     true);
        for (int r = 0; r < owner.placement.GetRangeCount(); ++r) {
            const CPlaceRange& range = owner.placement.placements[static_cast<size_t>(r)];
            for (int p = 0; p < static_cast<int>(range.piles.size()); ++p) {
                const CPile& pile = range.piles[static_cast<size_t>(p)];
                // Only the drawing is skipped; p still advances, so pile names and plan points
                // stay with their piles.
                if (!HasPlace(pile.x))
                    continue;
                const CVertex at = ctx.WorldToPaper(CVertex(pile.x, 0));
                ctx.DrawLine(CVertex(at.x, (i + 1) * h - 1), CVertex(at.x, (i + 1) * h));
                const CVertex anchor(at.x + 1.7, bottom - i * h - 1.5);
                if (i == 0) {
                    ctx.DrawText(anchor, owner.GetPileName(r, p), NUMBER_SIZE, 900, TA_RIGHT | TA_BOTTOM, true);
                    continue;
                }
                const auto& rangePlans = plans[static_cast<size_t>(r)];
                const CVertex planPoint = rangePlans.empty() ? CVertex() : rangePlans[static_cast<size_t>(p)];
                const double value = BandValue(owner, band, i, pile, planPoint);
                // Blank cells arrive here as the unset value, which is no quantity.
                if (IsQuantity(value))
                    ctx.DrawNumber(anchor, value, row.decimals, NUMBER_SIZE * k, 900, TA_RIGHT | TA_BOTTOM);
            }
        }
    }
}

}  // namespace Dataset

// Two decimals with a reserve of 3 need 17.5 mm; in 14 mm the factor is 0.8.
double ReductionFactor(int decimals, int reserve, double room)
{
    const double needed = (decimals + reserve) * 3.5;
    return needed > room ? room / needed : 1.0;
}
