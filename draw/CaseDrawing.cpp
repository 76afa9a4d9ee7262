#include "draw/DisplaySwitches.h"
#include "draw/DrawContext.h"
#include "draw/PointRuns.h"
#include "model/Case.h"

namespace Dataset {

namespace {

constexpr COLORREF WEAK_LINE_COLOUR = 0xFF00FF;

// A drawn-only copy of a line, of another type and colour, raised by `rise`.
CLine Shifted(const CLine& line, int type, COLORREF colour, double rise)
{
    CLine copy = line;
    copy.type = type;
    copy.colour = colour;
    for (CVertex& p : copy.points)
        if (HasPlace(p.y))
            p.y += rise;
    return copy;
}

}  // namespace

void CCase::Draw(CDrawContext& ctx) const
{
    const bool cad = ctx.HasCadTarget();
    {
        // Strata and piles reaching below the drawing range would paint over the band.
        const ScopedSectionClip clip(ctx);
        // The CAD output gets the strata's outlines as lines, not their fill.
        if (!cad)
            for (const CPolygon& stratum : strata)
                stratum.Draw(ctx);
        for (const CPolygon& stratum : strata)
            stratum.DrawSoilLabel(ctx);
        if (cad || ShowScaffoldOnScreen())
            scaffolds.Draw(ctx);
        for (size_t i = 0; i < lines.size(); ++i) {
            // On the screen the strata outlines already show the terrain and the boundaries.
            const bool ownLine = i == LINE_SLIP || i == LINE_EMBEDMENT || i == LINE_EXISTING_TERRAIN;
            if (!HasStrata() || ownLine || cad)
                lines[i].Draw(ctx);
            lines[i].DrawFlags(ctx);
        }
        DrawAuxLines(ctx);
        placement.Draw(ctx, *this);
    }
    tables.Draw(ctx, *this);
    // The title and the frames exist only in the CAD output; on the screen
    // the view draws the sheet outline before the case.
    ctx.DrawTitle(title);
    ctx.DrawPaperFrame();
    ctx.DrawFigureFrame();
}

void CCase::DrawAuxLines(CDrawContext& ctx) const
{
    const CPlaceRange* range = placement.GetSelectedRange();
    if (!range || lines.size() <= LINE_SLIP)
        return;
    const CLine& slip = lines[LINE_SLIP];
    if (HasPlace(range->avoid_0))
        for (double sign : {1.0, -1.0})
            Shifted(slip, LINE_SLIP_AUXILIARY, slip.colour, sign * range->avoid_0).Draw(ctx);
    if (range->useWeakdepth == 0 || !HasPlace(range->weakdepth))
        return;
    const CLine weak = Shifted(slip, LINE_WEAK, WEAK_LINE_COLOUR, range->weakdepth);
    weak.Draw(ctx);
    if (HasPlace(range->avoid_2))
        for (double sign : {1.0, -1.0})
            Shifted(weak, LINE_WEAK_AUXILIARY, WEAK_LINE_COLOUR, sign * range->avoid_2).Draw(ctx);
}

}  // namespace Dataset
