#pragma once
// Fixtures of the drawing tests: three cases on one 120 m slope, and a CAD
// rendering set up as the CAD export does it, so that tests draw into the
// CAD control as the program does.
//
// The slope: planned terrain from (0, 62) down to (120, 33) through vertices
// every 20 m, labelled 測点No.2 at 40 m and 測点No.4 at 80 m; the existing
// terrain up to 1.8 m above it in the middle; the slip line 2.5 to 10 m below
// it (labelled すべり面 at 20 m) and the embedment line 2.5 m below that. The
// drawing range is (0, 10) to (120, 70): scale 1:200 on the sheet.

#include <string>

#include "draw/DrawContext.h"
#include "model/CaseListServices.h"
#include "output/CadExport.h"
#include "platform/cad/CT_Lm4Gen7.h"

namespace drawingcases {

// New current cases of the services, their piles generated:
// One range from 30 to 90 m at a pitch of 3 m (20 piles "No.1" ...,
// d500 t12), no strata, the quantity table without optional rows.
Dataset::CCase& OneRange(CCaseListServices& services);
// Three strata 表土, 崖錐堆積物 and 岩盤 (with the two boundary lines);
// range 0 from 30 to 58 m at 3 m (9 piles "P1" ..., d500 t10, the weak line
// 2 m above the slip line with a clearance of 0.5 m; selected), range 1 from
// 60 to 90 m at 3 m (10 piles continuing the numbers, a named pipe of
// d318.5 t6.9); scaffold spans of three piles stepping down each range;
// the quantity table with every optional row.
Dataset::CCase& TwoRangesWithStrata(CCaseListServices& services);
// The strata of the above, one range from 40 to 80 m at 3 m (13 piles), the
// planned terrain carrying plan coordinates (easting 1000 + 0.8 x, northing
// 2000 + 0.6 x), one scaffold span; the pile band with the scaffold and plan rows.
Dataset::CCase& PileBandWithPlan(CCaseListServices& services);

// From construction to Finish the context renders into the control as the
// CAD export does, on a paper and at a scale of the export's lists (by index),
// with the context's own layer prefix; the control is cleared first. The
// context needs a device context, as in the program.
class CadRendering {
public:
    CadRendering(CDrawContext& ctx, CT_Lm4Gen7& control, int paper, int scaleIndex, const std::string& extension,
                 PixelSize controlSize = {1200, 800});
    void Finish() { rendering_.Finish(); }

private:
    CadExportRendering rendering_;
};

// The whole case drawn into the control, as the export renders it.
void RenderToCad(CDrawContext& ctx, const Dataset::CCase& c, CT_Lm4Gen7& control, int paper, int scaleIndex,
                 const std::string& extension);

}  // namespace drawingcases
