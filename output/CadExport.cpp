/*
 * Renders a case into the CAD control by temporarily pointing the drawing context at it. The
 * constructor of the rendering object prepares context and control, the case then draws as usual,
 * and Finish detaches the control and closes the drawing. RenderCadExport wraps this sequence and
 * supplies a device context when the view has none.
 */
#include "output/CadExport.h"

#include <QImage>

#include <algorithm>
#include <optional>

#include "draw/DrawContext.h"
#include "model/Case.h"
#include "platform/cad/CT_Lm4Gen7.h"

CadExportRendering::CadExportRendering(CDrawContext& ctx, CT_Lm4Gen7& control, PixelSize controlSize,
                                       const CadExportChoice& choice)
    : ctx_(ctx), control_(control), saved_(ctx.clientSize)
{
    // Out-of-range choices take the nearest list entry: scale index 9 becomes 6, giving scale 25
    // and text factor 2.0.
    const int p = std::clamp(choice.paper, 0, CAD_EXPORT_PAPER_COUNT - 1);
    const int s = std::clamp(choice.scaleIndex, 0, CAD_EXPORT_SCALE_COUNT - 1);
    const CadExportPaper& paper = CAD_EXPORT_PAPERS[p];

    control.SetDrawMode(1);
    ctx.clientSize = controlSize;
    ctx.layerPrefix = choice.prefix;
    ctx.layerTable.SetFormatFromExt(choice.extension);
    ctx.SetCadControl(&control);
    // The context takes the list index while the control takes the paper code: A3 is index 2 here
    // but code 3 in SetPaper.
    ctx.paper = p;
    ctx.scale = CAD_EXPORT_SCALES[s];
    ctx.scaleIndex = s;
    ctx.Layout();
    ctx.Fit();
    ctx.cadTextFactor = CAD_EXPORT_TEXT_FACTORS[s];
    control.SetPaper(paper.code, 1, 10.0, 0.0, 0.0);
    const int format = ctx.layerTable.formatCode;
    if (format == FORMAT_DWG || format == FORMAT_DXF) {
        control.SetOrigin(1, paper.width / 2, paper.height / 2, 0.0, 0.0);
    } else {
        // Depends on the layout and fit above, since the centre is mapped through the context. For
        // A3 the sheet point 210, 148.5 is tied to it, whereas DWG and DXF tie the same point to
        // 0, 0.
        const Dataset::CVertex o = ctx.PaperToCad(ctx.centre + ctx.cadOffset);
        control.SetOrigin(1, paper.width / 2, paper.height / 2, o.x, o.y);
    }
    control.SetScale(CAD_EXPORT_SCALES[s]);
    control.SetTextRatio(0.83);
    ctx.SetupCadLayers();
}

void CadExportRendering::Finish()
{
    // The destructor calls this too, so an explicit call must not end the drawing twice.
    if (finished_)
        return;
    finished_ = true;
    ctx_.SetCadControl(nullptr);
    ctx_.clientSize = saved_;
    ctx_.Layout();
    control_.EndDrawing();
    control_.UpdateView();
}

void RenderCadExport(CDrawContext& ctx, const Dataset::CCase& c, CT_Lm4Gen7& control, PixelSize controlSize,
                     const CadExportChoice& choice)
{
    // Every primitive draws on a device context too; the view's lives only
    // while it paints, so a rendering without one gets a picture nobody sees.
    std::optional<QImage> scratch;
    // Declared after the picture so that it is destroyed first, while the picture it paints on
    // still exists.
    std::optional<DeviceContext> scratchDc;
    DeviceContext* const viewDc = ctx.dc;
    if (!viewDc) {
        scratch.emplace(std::max(controlSize.cx, 1), std::max(controlSize.cy, 1), QImage::Format_RGB32);
        scratch->fill(Qt::white);
        scratchDc.emplace(*scratch);
        ctx.SetDC(&*scratchDc);
    }
    {
        // The inner block makes the destructor run Finish, with its new layout, before the view's
        // device context is put back.
        const CadExportRendering rendering(ctx, control, controlSize, choice);
        c.Draw(ctx);
    }
    ctx.SetDC(viewDc);
}
