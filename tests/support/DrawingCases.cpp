#include "tests/support/DrawingCases.h"

#include "model/Case.h"

namespace drawingcases {

namespace {

constexpr double kSheetWidths[] = {841, 594, 420, 297};
constexpr double kSheetHeights[] = {594, 420, 297, 210};

}  // namespace

CadRendering::CadRendering(CDrawContext& ctx, CT_Lm4Gen7& control, int paper, int scaleIndex,
                           const std::string& extension, PixelSize controlSize)
    : ctx_(ctx), control_(control), saved_(ctx.clientSize)
{
    control.ClearAll();
    control.SetDrawMode(1);
    ctx.clientSize = controlSize;
    ctx.layerTable.SetFormatFromExt(extension);
    ctx.SetCadControl(&control);
    ctx.paper = paper;
    ctx.scale = CAD_SCALES[scaleIndex];
    ctx.scaleIndex = scaleIndex;
    ctx.Layout();
    ctx.Fit();
    ctx.cadTextFactor = CAD_TEXT_FACTORS[scaleIndex];
    control.SetPaper(static_cast<short>(paper + 1), 1, 10.0, 0.0, 0.0);
    const double w = kSheetWidths[paper], h = kSheetHeights[paper];
    const int format = ctx.layerTable.formatCode;
    if (format == FORMAT_DWG || format == FORMAT_DXF) {
        control.SetOrigin(1, w / 2, h / 2, 0.0, 0.0);
    } else {
        const Dataset::CVertex o = ctx.PaperToCad(ctx.centre + ctx.cadOffset);
        control.SetOrigin(1, w / 2, h / 2, o.x, o.y);
    }
    control.SetScale(CAD_SCALES[scaleIndex]);
    control.SetTextRatio(0.83);
    ctx.SetupCadLayers();
}

void CadRendering::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    ctx_.SetCadControl(nullptr);
    ctx_.clientSize = saved_;
    ctx_.Layout();
    control_.EndDrawing();
    control_.UpdateView();
}

void RenderToCad(CDrawContext& ctx, const Dataset::CCase& c, CT_Lm4Gen7& control, int paper, int scaleIndex,
                 const std::string& extension)
{
    CadRendering rendering(ctx, control, paper, scaleIndex, extension);
    c.Draw(ctx);
}

}  // namespace drawingcases
