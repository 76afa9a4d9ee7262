/*
 * Draws the piles of a placement and, above the terrain, the dimensions that describe their ranges
 * and spacing. CPlacement::Draw lets each range draw its own piles and then adds the leaders on
 * top. Piles are converted to paper points and drawn in paper mode, while the leaders are passed
 * in world metres under world mode. For CAD output the parts ask their layer switch before
 * drawing, and the scoped settings put pen, brush and mode back on every way out.
 */
#include <cmath>
#include <vector>

#include "draw/DisplaySwitches.h"
#include "draw/DrawContext.h"
#include "draw/PointRuns.h"
#include "model/Case.h"

namespace Dataset {

namespace {

const DcPen PILE_PEN = DcPen::Solid(2, 0x50FF);
const DcPen CENTRE_LINE_PEN{PS_DASHDOT, 1, 0x787878};
const DcPen LEADER_PEN = DcPen::Solid(1, 0x50FF);

// A part of the placement that belongs to a layer is drawn on the screen, or
// into CAD output while that layer is switched on.
bool Shown(const CDrawContext& ctx, int row) { return !ctx.HasCadTarget() || ctx.IsLayerOn(row); }

bool IsPlaced(const CPile& p)
{
    return HasPlace(p.x) && HasPlace(p.ground) && HasPlace(p.top) && HasPlace(p.bottom);
}

std::string LeaderText(const CPlaceRange& r)
{
    const std::string count = std::to_string(r.piles.size()) + "本";
    if (!r.zai.name.empty())
        return r.zai.name + " " + count;
    // A diameter with a remainder of at most 0.0001 is written without decimals: 400 with
    // thickness 9 and 12 piles gives " d400 t9 12本", while 318.5 keeps its one decimal.
    const bool whole = std::fmod(r.zai.d, 1) <= 0.0001;
    return " d" + FormatDouble(r.zai.d, whole ? 0 : 1) + " t" + FormatDouble(r.zai.t, 0) + " " + count;
}

std::string PitchText(int count, double pitch)
{
    // The pitch comes in metres and is written in millimetres: 5 spacings of 1.5 give
    // "5@1500=7500mm".
    return std::to_string(count) + "@" + FormatDouble(pitch * 1000, 0) + "=" + FormatDouble(count * pitch * 1000, 0) +
           "mm";
}

}  // namespace

// Draws each pile that has a complete position: centre line, outline with joints, dimensions, then
// its number. numbers runs parallel to piles and may be shorter; piles past its end stay
// unnumbered.
void CPlaceRange::Draw(CDrawContext& ctx, const std::vector<int>& numbers, const std::string& prefix,
                       bool showDimensions) const
{
    ScopedPen pen(ctx, PILE_PEN);
    ScopedBrush brush(ctx, DcBrush::Null());
    ScopedMode paper(ctx, MODE_PAPER);
    const double s = ctx.GetAnnotationScale();
    // DrawDimension takes its offset in paper millimetres on the screen but in metres for CAD.
    // With s = 1 and a scale of 1:100, k is 0.1, so an offset of -3.0 * k is 0.3 m, which is 3 mm
    // on paper.
    const double k = ctx.HasCadTarget() ? s * ctx.scale / 1000 : s;
    // Without a diameter a pile has no width, but still its place and length.
    const double r = HasPlace(zai.d) ? zai.d / 2000 : 0;
    for (size_t j = 0; j < piles.size(); ++j) {
        const CPile& pile = piles[j];
        if (!IsPlaced(pile))
            continue;
        const CVertex p0 = ctx.WorldToPaper(CVertex(pile.x, pile.ground));
        // p1 is the upper left corner and p2 the lower right, the order DrawRect expects. The
        // diameter is in millimetres, so 400 gives an r of 0.2 m.
        const CVertex p1 = ctx.WorldToPaper(CVertex(pile.x - r, pile.top));
        const CVertex p2 = ctx.WorldToPaper(CVertex(pile.x + r, pile.bottom));

        if (Shown(ctx, LAYER_PILE_CENTRE)) {
            ctx.SelectLayer("杭センター線");
            ctx.SelectPen(CENTRE_LINE_PEN);
            ctx.DrawLine(p0, CVertex(p0.x, p2.y));
            // The scoped pen acts only at the end of the method, so the pile pen has to be
            // selected again here, or the outline would come out dash-dotted.
            ctx.SelectPen(PILE_PEN);
        }
        const bool outline = Shown(ctx, LAYER_PILE);
        if (outline) {
            ctx.SelectLayer("鋼管杭");
            ctx.DrawRect(p1, p2);
            for (double e : pile.joint) {
                if (!HasPlace(e))
                    continue;
                const double y = ctx.WorldToPaper(CVertex(pile.x, e)).y;
                ctx.DrawLine(CVertex(p1.x, y), CVertex(p2.x, y));
            }
        }
        if (Shown(ctx, LAYER_FLAG)) {
            ctx.SelectLayer("旗上げ");
            // Negative offsets put the dimension left of the pile. With showDimensions it moves
            // out from 1.5 to 3, beyond the drill lengths, which stand 2 from the pile's centre.
            ctx.DrawDimension(CVertex(p1.x, p2.y), p1, (showDimensions ? -3.0 : -1.5) * k,
                              FormatDouble(pile.GetLength(), 1), CVertex(2.4 * s, 1.2 * s));
            // Drill lengths are stacked downward from the ground. Unrounded lengths set the
            // positions, so rounding does not add up, and len is only the text: lengths of 2.34
            // and 3.12 span depths 0 to 2.34 and 2.34 to 5.46. An entry without a place is skipped
            // and takes no depth.
            double depth = 0;
            for (const CDrillLength& d : pile.sakuko) {
                if (!showDimensions)
                    break;
                if (!HasPlace(d.noroundlen) || !HasPlace(d.len))
                    continue;
                const CVertex lower = ctx.WorldToPaper(CVertex(pile.x, pile.ground - depth - d.noroundlen));
                const CVertex upper = ctx.WorldToPaper(CVertex(pile.x, pile.ground - depth));
                ctx.DrawDimension(lower, upper, -2.0 * k, FormatDouble(d.len, 1), CVertex(1.8 * s, 0.9 * s));
                depth += d.noroundlen;
            }
        }
        // The number takes whichever of the two layers was selected last.
        if (outline && j < numbers.size()) {
            ctx.SetTextColor(0x000000);
            ctx.DrawText(p0, prefix + std::to_string(numbers[j]), CVertex(5.0 * s, 2.5 * s), 0, TA_BOTTOM | TA_CENTER,
                         true);
        }
    }
}

void CPlacement::Draw(CDrawContext& ctx, const CCase& owner) const
{
    const bool showDimensions = ShowPlacementDimensions();
    for (int i = 0; i < GetRangeCount(); ++i)
        placements[static_cast<size_t>(i)].Draw(ctx, GetPileNumbers(i), GetHeaderString(i), showDimensions);
    if (Shown(ctx, LAYER_FLAG))
        DrawLeaders(ctx, owner);
}

// Draws two rows of dimensions above the highest planned terrain: the lower one names each range,
// the upper one chains the pile spacings. Nothing is drawn when that terrain has no elevation to
// measure from.
void CPlacement::DrawLeaders(CDrawContext& ctx, const CCase& owner) const
{
    if (owner.lines.empty())
        return;
    const double top = owner.lines[LINE_PLANNED_TERRAIN].GetMaxElevation();
    if (!HasPlace(top))
        return;
    // World metres per paper millimetre, which keeps the rows at fixed paper distances of 25 and
    // 35 mm: at 0.1 they lie 2.5 m and 3.5 m above the top.
    const double w = ctx.GetWorldPerPaper();
    ctx.SelectLayer("旗上げ");
    ctx.SetTextAlign(TA_BOTTOM | TA_CENTER);
    ScopedMode world(ctx, MODE_WORLD);
    ScopedPen pen(ctx, LEADER_PEN);
    const CVertex size = ctx.HasCadTarget() ? CVertex(3.5, 3.5) : CVertex(5.0, 2.5);
    auto between = [&](const CPile& a, const CPile& b, double height, const std::string& text) {
        ctx.DrawDimensionW(CVertex(a.x, a.ground), CVertex(b.x, b.ground), height, text, size);
    };

    // Ranges without piles have no place in the chain: the chain runs over the others.
    std::vector<const CPlaceRange*> ranges;
    for (const CPlaceRange& r : placements)
        if (!r.piles.empty() && IsPlaced(r.piles.front()) && IsPlaced(r.piles.back()))
            ranges.push_back(&r);
    for (const CPlaceRange* r : ranges)
        between(r->piles.front(), r->piles.back(), top + 25 * w, LeaderText(*r));
    if (ranges.empty())
        return;

    const double height = top + 35 * w;
    // A count of none would be a dimension of no length: a range of one pile has no pitch.
    auto pitch = [&](const CPile& a, const CPile& b, int count, double step) {
        if (count > 0)
            between(a, b, height, PitchText(count, step));
    };
    // start and n describe the run still open: its first pile and its number of equal spacings.
    // Two ranges of 4 piles at 2 m with a 2 m gap merge into "7@2000=14000mm"; with a 3 m gap they
    // give 3@2000, 1@3000 and 3@2000.
    const CPile* start = &ranges[0]->piles.front();
    int n = static_cast<int>(ranges[0]->piles.size()) - 1;
    for (size_t i = 1; i < ranges.size(); ++i) {
        const CPlaceRange& previous = *ranges[i - 1];
        const CPlaceRange& current = *ranges[i];
        const double gap = current.piles.front().x - previous.piles.back().x;
        // Spacings within a millimetre count as equal. A gap unlike the previous pitch closes the
        // run at the previous range's last pile, and the gap opens a new run with a count of 1.
        if (std::abs(gap - previous.GetEffectivePitch()) > 0.001) {
            pitch(*start, previous.piles.back(), n, previous.GetEffectivePitch());
            start = &previous.piles.back();
            n = 1;
        } else {
            n += 1;
        }
        // The run now ends with the gap, so gap is its step. If the previous pitch and the gap are
        // 2 m and the current pitch is 3 m, 4 piles before the gap give 4@2000 here, and a new run
        // starts at the current range's first pile.
        if (std::abs(gap - current.GetEffectivePitch()) > 0.001) {
            pitch(*start, current.piles.front(), n, gap);
            start = &current.piles.front();
            n = static_cast<int>(current.piles.size()) - 1;
        } else {
            n += static_cast<int>(current.piles.size()) - 1;
        }
    }
    // The loop closes a run only where the spacing changes, so the last one is still open and is
    // drawn here; with a single range it is the whole chain.
    pitch(*start, ranges.back()->piles.back(), n, ranges.back()->GetEffectivePitch());
}

}  // namespace Dataset
