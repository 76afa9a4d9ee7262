/*
 * Builds three ready-made cases for drawing tests and draws a case into the CAD control. Each
 * public builder starts from Slope, which opens a new case and fills its fixed lines from the
 * tables below, then adds what it needs: strata, pile ranges, scaffold spans, table rows. The
 * order matters, because spans are placed from generated piles and areas are calculated once the
 * spans exist. RenderToCad sets up a CadRendering, which clears the control first, and then calls
 * the case's own Draw.
 */
#include "tests/support/DrawingCases.h"

#include <gtest/gtest.h>

#include "model/Case.h"
#include "util/Geometry.h"

namespace drawingcases {

namespace {

using Dataset::CVertex;

constexpr double kX[] = {0, 20, 40, 60, 80, 100, 120};
constexpr double kTerrain[] = {62, 59, 54, 48, 42, 37, 33};
constexpr double kCut[] = {0, 0.4, 1.3, 1.8, 1.1, 0.4, 0};           // existing terrain above the planned one
constexpr double kSlipDepth[] = {3, 6.5, 9, 10, 9, 6, 2.5};          // below the planned terrain
constexpr double kBoundaryDepth[] = {3.5, 9};                        // the two stratum boundaries
constexpr double kBottom = 12;

// Pairs each x of kX with the height for the same index, so a table read by that index needs as
// many values as kX. The lambdas passed in must capture nothing, or they would not convert to a
// function pointer.
std::vector<CVertex> Along(double (*elevation)(size_t))
{
    std::vector<CVertex> points;
    for (size_t i = 0; i < std::size(kX); ++i)
        points.emplace_back(kX[i], elevation(i));
    return points;
}

Dataset::CCase& Slope(CCaseListServices& services)
{
    Dataset::CCase& c = *services.NewCaseDocument();
    c.title = "杭縦断図";
    c.site = "北斜面地区";
    c.section = "No.3 測線";
    c.SetDrawRange(CVertex(0, 10), CVertex(120, 70));
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = Along([](size_t i) { return kTerrain[i]; });
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points[2].label = "測点No.2";
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points[4].label = "測点No.4";
    c.lines[Dataset::LINE_EXISTING_TERRAIN].points = Along([](size_t i) { return kTerrain[i] + kCut[i]; });
    c.lines[Dataset::LINE_SLIP].points = Along([](size_t i) { return kTerrain[i] - kSlipDepth[i]; });
    c.lines[Dataset::LINE_SLIP].points[1].label = "すべり面";
    // At x = 20 this gives 59 - 6.5 - 2.5 = 50.
    c.lines[Dataset::LINE_EMBEDMENT].points = Along([](size_t i) { return kTerrain[i] - kSlipDepth[i] - 2.5; });
    return c;
}

// The strata between the planned terrain, the two boundaries and the bottom.
void AddStrata(Dataset::CCase& c)
{
    // This line is indexed, not added, so a new case must already hold one after its fixed lines;
    // only the second boundary is appended.
    c.lines[Dataset::FIXED_LINE_COUNT].points = Along([](size_t i) { return kTerrain[i] - kBoundaryDepth[0]; });
    Dataset::CLine second = Dataset::CCase::MakeDefaultLine(Dataset::FIXED_LINE_COUNT);
    second.name = "地層境界-2";
    second.points = Along([](size_t i) { return kTerrain[i] - kBoundaryDepth[1]; });
    c.lines.push_back(second);

    const std::vector<CVertex> levels[] = {c.lines[Dataset::LINE_PLANNED_TERRAIN].points,
                                           c.lines[Dataset::FIXED_LINE_COUNT].points, second.points,
                                           Along([](size_t) { return kBottom; })};
    const char* const names[] = {"表土", "崖錐堆積物", "岩盤"};
    const COLORREF fills[] = {0xB0E0F0, 0xA8D8C0, 0xD8C8B8};
    for (size_t k = 0; k < 3; ++k) {
        Dataset::CPolygon stratum;
        stratum.type = Dataset::LINE_STRATUM_POLYGON;
        stratum.name = names[k];
        stratum.colour = 0x808080;
        stratum.fill = fills[k];
        // The upper level runs left to right and the lower one back again, so the outline does not
        // cross itself; with the first point repeated it has 7 + 7 + 1 = 15 points.
        for (const CVertex& p : levels[k])
            stratum.points.emplace_back(p.x, p.y);
        for (auto p = levels[k + 1].rbegin(); p != levels[k + 1].rend(); ++p)
            stratum.points.emplace_back(p->x, p->y);
        stratum.points.push_back(stratum.points.front());
        stratum.roundAdjust = k == 2;
        c.strata.push_back(stratum);
    }
    c.CalcStratumLabelPoints();
}

// An empty prefix keeps the headerstr the new range came with. Finish with the returned range
// before adding another, as TwoRangesWithStrata does, since the list may move when it grows.
Dataset::CPlaceRange& Range(Dataset::CCase& c, double left, double right, double pitch, const std::string& prefix)
{
    const int index = c.placement.AddRange();
    Dataset::CPlaceRange& r = c.placement.placements[static_cast<size_t>(index)];
    r.fieldleft = left;
    r.fieldright = right;
    r.pitch = pitch;
    r.len_maximum = 6.0;
    r.len_minimum = 2.0;
    if (!prefix.empty())
        r.headerstr = prefix;
    return r;
}

// The counts passed in are the whole part of length over pitch: 28 / 3 gives 9, 40 / 3 gives 13. A
// mismatch fails the test but lets it run on.
void Generate(Dataset::CPlaceRange& r, int piles) { EXPECT_EQ(r.GeneratePiles(), piles) << r.name; }

// Spans of three piles (the last one of the rest) over one range, each 3 m
// above its higher end's ground and up to a whole metre: the scaffold steps
// down the slope.
void AddSpans(Dataset::CCase& c, int range)
{
    const auto& piles = c.placement.placements[static_cast<size_t>(range)].piles;
    const int count = static_cast<int>(piles.size());
    for (int first = 0; first < count; first += 3) {
        // Four piles left go into one span, so that the fourth does not end up alone: 9 piles give
        // 0-2, 3-5, 6-8, and 10 give 0-2, 3-5, 6-9.
        const int last = count - first <= 4 ? count - 1 : first + 2;
        Dataset::CScaffold span;
        span.SetStart(c.placement, range, first);
        span.SetEnd(c.placement, range, last);
        span.y = RoundTo(std::max(piles[static_cast<size_t>(first)].ground, piles[static_cast<size_t>(last)].ground) + 3,
                         1, ROUND_UP);
        c.scaffolds.scaffolds.push_back(span);
        // After a span of four, the step of 3 would still land on the last pile and start another
        // span there.
        if (last == count - 1)
            break;
    }
}

}  // namespace

Dataset::CCase& OneRange(CCaseListServices& services)
{
    Dataset::CCase& c = Slope(services);
    Dataset::CPlaceRange& r = Range(c, 30, 90, 3, "No.");
    r.zai.t = 12;
    Generate(r, 20);
    return c;
}

Dataset::CCase& TwoRangesWithStrata(CCaseListServices& services)
{
    Dataset::CCase& c = Slope(services);
    AddStrata(c);
    Dataset::CPlaceRange& first = Range(c, 30, 58, 3, "P");
    first.useWeakdepth = 1;
    first.weakdepth = 2.0;
    first.avoid_2 = 0.5;
    Generate(first, 9);
    Dataset::CPlaceRange& second = Range(c, 60, 90, 3, "");
    second.useWeakdepth = 0;
    second.zai.d = 318.5;
    second.zai.t = 6.9;
    second.zai.name = "STK490 φ318.5";
    Generate(second, 10);
    // Set once both ranges exist, so that range 0 is selected whatever AddRange did.
    c.placement.placeselect = 0;
    AddSpans(c, 0);
    AddSpans(c, 1);
    c.scaffolds.CalcAreas(c.lines[Dataset::LINE_PLANNED_TERRAIN]);
    // Relies on the optional rows having consecutive values from ROW_HANGING to ROW_FILLING.
    for (int key = Dataset::ROW_HANGING; key <= Dataset::ROW_FILLING; ++key)
        c.tables.switches[key] = true;
    return c;
}

Dataset::CCase& PileBandWithPlan(CCaseListServices& services)
{
    Dataset::CCase& c = Slope(services);
    AddStrata(c);
    // The direction (0.8, 0.6) has length 1, so distances in plan equal those along x: the vertex
    // at x = 40 gets (1032, 2024).
    for (CVertex& p : c.lines[Dataset::LINE_PLANNED_TERRAIN].points) {
        p.planX = 1000 + 0.8 * p.x;
        p.planY = 2000 + 0.6 * p.x;
    }
    Generate(Range(c, 40, 80, 3, "No."), 13);
    c.scaffolds.CreateDefault(c.placement);
    c.scaffolds.CalcAreas(c.lines[Dataset::LINE_PLANNED_TERRAIN]);
    c.tables.SetMode(Dataset::TABLE_PILE_BAND);
    c.tables.switches[Dataset::ROW_SCAFFOLD] = true;
    c.tables.switches[Dataset::ROW_PLAN_COORDS] = true;
    return c;
}

namespace {

// Returns the control so that it can be cleared within the member initialiser, before rendering_
// is built on it.
CT_Lm4Gen7& Cleared(CT_Lm4Gen7& control)
{
    control.ClearAll();
    return control;
}

CadExportChoice Choice(const CDrawContext& ctx, int paper, int scaleIndex, const std::string& extension)
{
    CadExportChoice choice;
    choice.paper = paper;
    choice.scaleIndex = scaleIndex;
    choice.prefix = ctx.layerPrefix;
    choice.extension = extension;
    return choice;
}

}  // namespace

CadRendering::CadRendering(CDrawContext& ctx, CT_Lm4Gen7& control, int paper, int scaleIndex,
                           const std::string& extension, PixelSize controlSize)
    : rendering_(ctx, Cleared(control), controlSize, Choice(ctx, paper, scaleIndex, extension))
{
}

void RenderToCad(CDrawContext& ctx, const Dataset::CCase& c, CT_Lm4Gen7& control, int paper, int scaleIndex,
                 const std::string& extension)
{
    CadRendering rendering(ctx, control, paper, scaleIndex, extension);
    c.Draw(ctx);
}

}  // namespace drawingcases
