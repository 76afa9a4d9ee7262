/*
 * Draws the quantity table below the section: one row for each entry of a built row list, one
 * column for each pile and a last column of totals. The grid comes first, then the group labels
 * and headings, then row by row the title, spec, unit, pile numbers and total. Positions are paper
 * millimetres with y = 0 at the lower edge, while rows are counted from the top down. The grid,
 * GroupOf and PickQuantity agree on what a row number means because they all work on the one list
 * built at the start.
 */
#include <cmath>
#include <vector>

#include "draw/DrawContext.h"
#include "draw/TableDrawing.h"
#include "model/Case.h"
#include "model/QuantityRows.h"
#include "util/Geometry.h"

namespace Dataset {

namespace {

const CVertex TEXT_SIZE(3.5, 1.75);
constexpr double GROUP_COLUMN = 10;  // mm of the vertical group labels
constexpr double TOTAL_COLUMN = 20;  // mm of the 合計 column

// The rows that share a label in the group column: 1 the lengths, 2 the
// drilling (only with strata), 0 none.
int GroupOf(const QuantityRowList& list, int row)
{
    // Both ends count, so a group is one row longer than its count: with headrows 1 and
    // segmentrows 3, rows 1 to 4 give 1.
    if (row >= list.headrows && row <= list.headrows + list.segmentrows)
        return 1;
    if (list.stratumcount > 0 && row >= list.firststratumrow && row <= list.firststratumrow + list.stratumcount)
        return 2;
    return 0;
}

// Rows whose numbers keep the full size however narrow the columns are.
bool KeepsFullSize(const std::string& title) { return title == "継手" || title == "吊り穴加工" || title == "吊り金具"; }

}  // namespace

void CTableSetting::DrawQuantityTable(CDrawContext& ctx, const CCase& owner) const
{
    ScopedPen pen(ctx, TABLE_PEN);
    const QuantityRowList list = BuildQuantityRows(owner, QuantityRowsFor::DrawnTable);
    const int n = static_cast<int>(list.rows.size());
    const double bottom = ctx.margin.y, width = ctx.size.x, title = ctx.quantityTitleWidth;
    const double h = bottom / n;
    const int piles = owner.placement.GetPileCount();
    // The division is done in doubles: with no piles the width becomes infinite where the other
    // columns leave room, ReductionFactor then returns 1, and the pile grid below is skipped.
    const double w = (width - title - TOTAL_COLUMN) / piles;
    const double totalsX = width - TOTAL_COLUMN;
    // Row r reaches from rowTop(r) down to rowTop(r + 1). With bottom = 90 and 9 rows, h is 10,
    // row 0 spans 90 to 80 and its text stands at 82.
    auto rowTop = [&](int r) { return bottom - r * h; };
    auto textLine = [&](int r) { return bottom - r * h - 0.8 * h; };

    ctx.SetWorldMode(MODE_PAPER);
    ScopedBrush brush(ctx, DcBrush::Null());

    for (int j = 0; j <= n; ++j) {
        // j counts lines from the lower edge, k rows from the top: with 9 rows, j = 0 is the edge
        // under row 8. The outermost lines have no row on one side, hence the 0 there.
        const int k = n - j;  // the line above row k
        if (j == n)
            ctx.DrawLine(CVertex(title, bottom - h / 2), CVertex(totalsX, bottom - h / 2));
        const int above = k > 0 ? GroupOf(list, k - 1) : 0, below = k < n ? GroupOf(list, k) : 0;
        // Between two rows of the same group the line starts right of the label column, or it
        // would cut through the vertical label.
        const double from = above != 0 && above == below ? GROUP_COLUMN : 0;
        ctx.DrawLine(CVertex(from, j * h), CVertex(width, j * h));
    }
    ctx.DrawLine(CVertex(0, 0), CVertex(0, bottom));
    auto groupLine = [&](int firstRow, int lastRow) {
        ctx.DrawLine(CVertex(GROUP_COLUMN, rowTop(firstRow)), CVertex(GROUP_COLUMN, rowTop(lastRow + 1)));
    };
    groupLine(list.headrows, list.headrows + list.segmentrows);
    if (list.stratumcount > 0)
        groupLine(list.firststratumrow, list.firststratumrow + list.stratumcount);
    for (double x : {title / 2, title - 10, title - 0.2})
        ctx.DrawLine(CVertex(x, 0), CVertex(x, bottom));
    if (piles == 0) {
        ctx.DrawLine(CVertex(totalsX, 0), CVertex(totalsX, bottom));
    } else {
        for (int c = 0; c <= piles; ++c) {
            const double x = title + c * w;
            // Inner column lines stop at the half line of the top row: 杭No. is centred above it
            // over all pile columns, the pile names stand below it.
            ctx.DrawLine(CVertex(x, 0), CVertex(x, c == 0 || c == piles ? bottom : bottom - h / 2));
        }
    }
    ctx.DrawLine(CVertex(width, 0), CVertex(width, bottom));

    auto groupLabel = [&](const char* label, int firstRow, int lastRow) {
        ctx.DrawText(CVertex(2, (rowTop(firstRow) + rowTop(lastRow + 1)) / 2), label, TEXT_SIZE, 900,
                     TA_TOP | TA_CENTER, true);
    };
    groupLabel("杭長", list.headrows, list.headrows + list.segmentrows);
    if (list.stratumcount > 0)
        groupLabel("削孔", list.firststratumrow, list.firststratumrow + list.stratumcount);
    ctx.DrawText(CVertex((totalsX + 2 + title) / 2, bottom - 0.49 * h), "杭No.", TEXT_SIZE, 0, TA_BOTTOM | TA_CENTER,
                 true);
    ctx.DrawText(CVertex(totalsX + 2, textLine(0)), "合計", TEXT_SIZE, 0, TA_BOTTOM | TA_LEFT, true);

    for (int r = 0; r < n; ++r) {
        const CTableRow& row = list.rows[static_cast<size_t>(r)].tablerow;
        const double y = textLine(r);
        ctx.DrawText(CVertex(2 + (GroupOf(list, r) != 0 ? GROUP_COLUMN : 0), y), row.title, TEXT_SIZE, 0,
                     TA_BOTTOM | TA_LEFT, true);
        if (!row.spec.empty())
            ctx.DrawText(CVertex(title / 2 + 2, y), row.spec, TEXT_SIZE, 0, TA_BOTTOM | TA_LEFT, true);
        if (!row.unit.empty())
            ctx.DrawText(CVertex(title - 5, y), row.unit, TEXT_SIZE, 0, TA_BOTTOM | TA_CENTER, true);
        // Rounded down so that the number never outgrows its room: one decimal in an 8 mm column
        // needs 10.5 mm, and 8 / 10.5 = 0.762 becomes 0.76.
        const double k = KeepsFullSize(row.title)
                             ? 1.0
                             : std::min(1.0, RoundTo(ReductionFactor(row.decimals, 2, w), 0.01, ROUND_DOWN));
        const double step = std::pow(0.1, row.decimals);
        // Two values of 1.24 in a row with one decimal print as 1.2 each and total 2.4, not 2.5. A
        // negative value may be printed but adds nothing.
        double total = 0;
        bool anyPositive = false;
        QuantityPick kind = QuantityPick::None;
        // The column index runs on through all ranges, while p starts again at 0 in each.
        int c = 0;
        for (int ri = 0; ri < owner.placement.GetRangeCount(); ++ri) {
            const CPlaceRange& range = owner.placement.placements[static_cast<size_t>(ri)];
            SetCurrentPipeMaterial(range.zai);
            for (int p = 0; p < static_cast<int>(range.piles.size()); ++p, ++c) {
                const CPile& pile = range.piles[static_cast<size_t>(p)];
                double value;
                kind = PickQuantity(list, r, pile, value);
                if (kind == QuantityPick::Label) {
                    ctx.DrawText(CVertex(title + c * w + w / 2 + 1, bottom - 0.95 * h), owner.GetPileName(ri, p),
                                 TEXT_SIZE, 0, TA_BOTTOM | TA_CENTER, true);
                    continue;
                }
                // Lengths and drilling leave the cell blank at zero or below; the other kinds
                // print such values too.
                const bool positiveOnly = kind == QuantityPick::Length || kind == QuantityPick::Drilling;
                if (!IsQuantity(value) || (positiveOnly && !(value > 0)))
                    continue;
                anyPositive = anyPositive || value > 0;
                ctx.DrawNumber(CVertex(title + (c + 1) * w - 1, y), value, row.decimals, TEXT_SIZE * k, 0,
                               TA_BOTTOM | TA_RIGHT);
                // The total is the sum of the numbers as printed.
                total += std::max(0.0, RoundTo(value, step, ROUND_NEAREST));
            }
        }
        if (r == 0)
            continue;
        // kind still holds the pick of the last pile, or None without piles. A length or drilling
        // row with no positive value shows a bare 0, where other rows show a zero total with their
        // decimals, such as 0.00.
        const bool positionPicked = kind == QuantityPick::Length || kind == QuantityPick::Drilling;
        const bool plainZero = piles == 0 || (positionPicked && !anyPositive);
        ctx.DrawNumber(CVertex(width - 1, y), plainZero ? 0.0 : total, plainZero ? 0 : row.decimals, TEXT_SIZE, 0,
                       TA_BOTTOM | TA_RIGHT);
    }
}

}  // namespace Dataset
