#pragma once
// Fixtures of the drawing tests: a CAD rendering set up as the CAD export
// does it, so that tests draw into the CAD control as the program does.

#include <string>

#include "draw/DrawContext.h"
#include "platform/cad/CT_Lm4Gen7.h"

namespace Dataset {
class CCase;
}

namespace drawingcases {

// The export's scales (1:1000 ... 1:25) by index, and their text factors.
inline constexpr short CAD_SCALES[] = {1000, 500, 250, 200, 100, 50, 25};
inline constexpr double CAD_TEXT_FACTORS[] = {0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.0};

// From construction to Finish the context renders into the control: the
// control is cleared, paper, origin, scale and layers are declared, and the
// context is laid out and fitted against the control's size. Finish clears
// the target and puts the context's surface size back. The context needs a
// device context, as in the program.
class CadRendering {
public:
    CadRendering(CDrawContext& ctx, CT_Lm4Gen7& control, int paper, int scaleIndex, const std::string& extension,
                 PixelSize controlSize = {1200, 800});
    ~CadRendering() { Finish(); }
    CadRendering(const CadRendering&) = delete;
    CadRendering& operator=(const CadRendering&) = delete;
    void Finish();

private:
    CDrawContext& ctx_;
    CT_Lm4Gen7& control_;
    PixelSize saved_;
    bool finished_ = false;
};

// The whole case drawn into the control, as the export renders it.
void RenderToCad(CDrawContext& ctx, const Dataset::CCase& c, CT_Lm4Gen7& control, int paper, int scaleIndex,
                 const std::string& extension);

}  // namespace drawingcases
