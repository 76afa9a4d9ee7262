/*
 * Hatches each scaffold area in the section and writes its size in square metres at its upper
 * edge, provided the layer or the screen switch lets scaffolds show.
 */
#include <cmath>

#include "draw/DisplaySwitches.h"
#include "draw/DrawContext.h"
#include "draw/PointRuns.h"
#include "model/Scaffold.h"

namespace Dataset {

void CScaffoldSet::Draw(CDrawContext& ctx) const
{
    if (scaffold_hatch.empty())
        return;
    // With a CAD target the layer decides, on screen the display switch; neither looks at the
    // other.
    if (ctx.HasCadTarget() ? !ctx.IsLayerOn(LAYER_SCAFFOLD) : !ShowScaffoldOnScreen())
        return;
    ScopedPen pen(ctx, DcPen::Solid(1, 0x808080));
    ScopedBrush brush(ctx, DcBrush::Hatched(HS_CROSS, 0x808080));
    ctx.SelectLayer("足場工");
    ScopedMode world(ctx, MODE_WORLD);
    for (const CPolygon& polygon : scaffold_hatch) {
        CPolygon area = polygon;
        // Filtered in a copy, so the document keeps its points; fewer than three left enclose no
        // area.
        area.points = PlacedPoints(polygon.points);
        if (area.points.size() < 3)
            continue;
        ctx.DrawHatch(area.points);
        const double x = GetMidX(area.points);
        const double top = area.GetMaxElevation();
        // The label stands where the vertical through the middle first meets
        // the outline: on the scaffold edge.
        const CLine crossings = IntersectPolyline(area.points, CVertex(x, top), CVertex(x, top - 100));
        // Without a crossing the label falls back to the highest elevation.
        const CVertex at = crossings.points.empty() ? CVertex(x, top) : crossings.points.front();
        ctx.DrawText(at, "A=" + FormatDouble(std::abs(area.GetArea()), 1) + "m2", CVertex(3.5, 1.75), 0,
                     TA_BOTTOM | TA_CENTER, true);
    }
}

}  // namespace Dataset
