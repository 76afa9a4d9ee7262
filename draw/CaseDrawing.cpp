#include "draw/DrawContext.h"
#include "model/Case.h"

namespace Dataset {

void CCase::Draw(CDrawContext& ctx) const
{
    // The title and the frames exist only in the CAD output; on the screen
    // the view draws the sheet outline before the case.
    ctx.DrawTitle(title);
    ctx.DrawPaperFrame();
    ctx.DrawFigureFrame();
}

}  // namespace Dataset
