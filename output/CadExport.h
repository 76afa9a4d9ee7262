#pragma once
// The CAD export's rendering: a case drawn through a view's drawing context
// into the CAD generator control, on a paper and at a scale of the export's
// lists, with the layer switches the context holds. The context's CAD
// settings (paper, scale, text factor, prefix, format) stay as the last
// rendering left them; its surface size is put back, its zoom stays fitted
// to the control until the view refits.

#include <string>

#include "platform/dc/DeviceContext.h"

class CDrawContext;
class CT_Lm4Gen7;
namespace Dataset {
class CCase;
}

struct CadExportPaper {
    short code;         // the control's paper code, A1 = 1
    const char* label;  // as the paper list shows it
    double width;       // mm, landscape
    double height;
};

inline constexpr CadExportPaper CAD_EXPORT_PAPERS[] = {
    {1, "A1  841 × 594", 841, 594},
    {2, "A2  594 × 420", 594, 420},
    {3, "A3  420 × 297", 420, 297},
    {4, "A4  297 × 210", 297, 210},
};
inline constexpr short CAD_EXPORT_SCALES[] = {1000, 500, 250, 200, 100, 50, 25};
// Paper-mode texts grow with the scale so that they keep their size in the
// drawing's own units as the sheet shrinks.
inline constexpr double CAD_EXPORT_TEXT_FACTORS[] = {0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.0};
inline constexpr int CAD_EXPORT_PAPER_COUNT = 4;
inline constexpr int CAD_EXPORT_SCALE_COUNT = 7;

struct CadExportChoice {
    int paper = 0;       // index into CAD_EXPORT_PAPERS
    int scaleIndex = 2;  // index into CAD_EXPORT_SCALES (1:250)
    int prefix = 1;      // layer-name prefix, 1 "D-"
    std::string extension;  // the chosen file's; empty keeps the last export's format
};

// From construction to Finish the context renders into the control on the
// choice's paper and at its scale: format, prefix, paper, origin, scale and
// layers are declared and the context is laid out and fitted against the
// control's surface. Finish ends the drawing and puts the context's surface
// size back. Clears nothing: the caller clears the control first.
class CadExportRendering {
public:
    CadExportRendering(CDrawContext& ctx, CT_Lm4Gen7& control, PixelSize controlSize, const CadExportChoice& choice);
    ~CadExportRendering() { Finish(); }
    CadExportRendering(const CadExportRendering&) = delete;
    CadExportRendering& operator=(const CadExportRendering&) = delete;
    void Finish();

private:
    CDrawContext& ctx_;
    CT_Lm4Gen7& control_;
    PixelSize saved_;
    bool finished_ = false;
};

// Clears nothing: the caller clears the control first. `controlSize` is the
// control's surface in pixels. Without a device context on `ctx` the
// rendering draws its screen half on a scratch picture of that size.
void RenderCadExport(CDrawContext& ctx, const Dataset::CCase& c, CT_Lm4Gen7& control, PixelSize controlSize,
                     const CadExportChoice& choice);
