#include "draw/DrawContext.h"
#include "draw/PointRuns.h"
#include "model/Line.h"

namespace Dataset {

namespace {

// The layer-table row a line type is drawn on; -1 for the lines that only
// the drawing makes, which take the layer that is current.
int LayerRowOfType(int type)
{
    switch (type) {
    case LINE_PLANNED_TERRAIN: return LAYER_PLANNED_TERRAIN;
    case LINE_SLIP: return LAYER_SLIP;
    case LINE_EMBEDMENT: return LAYER_EMBEDMENT;
    case LINE_EXISTING_TERRAIN: return LAYER_EXISTING_TERRAIN;
    case LINE_STRATUM_BOUNDARY: return LAYER_STRATUM_BOUNDARY;
    case LINE_SLIP_AUXILIARY: return LAYER_SLIP_AUXILIARY;
    default: return -1;
    }
}

DcPen PenOfType(int type, COLORREF colour)
{
    int style = PS_SOLID;
    if (type == LINE_EMBEDMENT || type == LINE_WEAK)
        style = PS_DASH;
    else if (type == LINE_SLIP_AUXILIARY || type == LINE_WEAK_AUXILIARY)
        style = PS_DOT;
    return {style, type == LINE_SLIP ? 2 : 1, colour};
}

const Dataset::CVertex FLAG_TEXT_SIZE(5, 2.5);

}  // namespace

void CLine::Draw(CDrawContext& ctx) const
{
    const DcPen pen = PenOfType(type, colour);
    ScopedPen scopedPen(ctx, pen);
    const bool broken = pen.style != PS_SOLID;
    const int oldBk = broken ? ctx.SetBkMode(TRANSPARENT) : 0;
    bool toCad = true;
    if (ctx.HasCadTarget()) {
        if (const int row = LayerRowOfType(type); row >= 0) {
            ctx.SelectLayer(ctx.layerTable.GetElementName(row));
            toCad = ctx.IsLayerOn(row);
        } else if (const int current = ctx.GetSelectedLayerRow(); current >= 0) {
            // A line of no layer of its own stays out of a layer that is switched off.
            toCad = ctx.IsLayerOn(current);
        }
    }
    ScopedMode world(ctx, MODE_WORLD);
    ForEachPlacedRun(points, [&](std::span<const CVertex> run) { ctx.DrawPolyline(run, toCad); });
    if (broken)
        ctx.SetBkMode(oldBk);
}

void CLine::DrawFlags(CDrawContext& ctx) const
{
    bool toCad = true;
    if (ctx.HasCadTarget()) {
        ctx.SelectLayer("旗上げ");
        toCad = ctx.IsLayerOn(LAYER_FLAG);
    }
    ScopedPen pen(ctx, DcPen::Solid(1, 0x0000FF));
    ctx.SetWorldMode(MODE_PAPER);
    for (const CVertex& point : points) {
        if (!point.HasLabel() || !HasPlace(point))
            continue;
        const CVertex p = ctx.WorldToPaper(point);
        // The stroke is as long as the label is wide: two millimetres a byte of its code page.
        const double n = static_cast<double>(Utf8ToAnsi(point.label).size());
        const CVertex knee(p.x, p.y + 10);
        const CVertex leader[] = {p, knee, CVertex(p.x + 2 * n, p.y + 10 + 2 * n)};
        ctx.DrawPolyline(leader, toCad);
        ctx.DrawText(knee, point.label, FLAG_TEXT_SIZE, 450, TA_BOTTOM | TA_LEFT, toCad);
    }
}

void CPolygon::Draw(CDrawContext& ctx) const
{
    ScopedPen pen(ctx, DcPen::Solid(1, colour));
    ScopedBrush brush(ctx, DcBrush::Solid(fill));
    ScopedMode world(ctx, MODE_WORLD);
    ctx.DrawPolygon(PlacedPoints(points));
}

void CPolygon::DrawSoilLabel(CDrawContext& ctx) const
{
    if (ctx.HasCadTarget() && !ctx.IsLayerOn(LAYER_SOIL))
        return;
    if (!HasPlace(labelPoint))
        return;
    ctx.SetBkMode(TRANSPARENT);
    ctx.SelectLayer("土質");
    const CVertex p = ctx.WorldToPaper(labelPoint);
    ScopedMode paper(ctx, MODE_PAPER);
    ctx.DrawText(p, name, FLAG_TEXT_SIZE, 0, TA_BOTTOM | TA_CENTER, true);
}

}  // namespace Dataset
