#pragma once
// The dimension styles a drawing's dimensions need in a CAD file, so that a
// CAD program that draws a dimension again from its style (on opening, on an
// edit, on a regeneration) draws what the writer drew in the dimension's
// block: the text in the Japanese text style that every text uses, and each
// dimension's own arrow, text and gaps. One style per distinct set of sizes,
// in the order of the first dimension that uses it, after "Standard", which
// only new dimensions drawn in the CAD program take.
//
// Sizes are paper millimetres, as the style's DIMSCALE (the drawing's paper
// unit) expects; the text height is the glyph height, the drawing's text
// ratio applied, as the writers' texts have it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/CadDrawing.h"

namespace cad {

// The text style of every text and dimension in the CAD files.
inline constexpr std::string_view CAD_TEXT_STYLE = "MS_GOTHIC";

struct DimensionStyle {
    std::string name;
    double extension = 1.25;  // DIMEXE: how far the extension lines run beyond the dimension line
    double offset = 0.625;    // DIMEXO: gap between a measured point and its extension line
    double arrow = 2.5;       // DIMASZ
    double textGap = 0.625;   // DIMGAP: between the dimension line and the foot of the text
    double textHeight = 2.5;  // DIMTXT
    bool operator==(const DimensionStyle&) const = default;
};

struct DimensionStyles {
    std::vector<DimensionStyle> styles;  // "Standard" first
    std::vector<size_t> styleOf;         // per dimension, in the order of the elements
};

DimensionStyles CollectDimensionStyles(const CadDrawing& drawing);

}  // namespace cad
