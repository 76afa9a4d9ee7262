#pragma once
// DXF R2000 (AC1015) of a drawing, in CP932 ($DWGCODEPAGE ANSI_932), with the
// sections, tables and objects that AutoCAD needs to open it without a
// recovery. The drawing goes to model space in CAD units times the save
// factor ($INSUNITS metres); texts, dashes and hatch spacing are scaled from
// paper millimetres by the drawing's scale.
//
// Each recorded layer becomes a DXF layer with the colour (ACI and true
// colour), line type and line weight of the first pen its elements use;
// elements drawn with another pen carry that pen's properties themselves.
// A dimension gets its own anonymous block (*D1, *D2, ...) with the lines,
// arrows and text that it shows, and a dimension style with its sizes and
// the Japanese text style (platform/cad/DimensionStyles.h), so that a CAD
// program that draws it again from its style draws the same. An element
// with a number that overflows on the way into the file is left out.

#include <string>

#include "platform/cad/CadDrawing.h"

namespace cad {

std::string WriteDxf(const CadDrawing& drawing);

// The DXF line weight (hundredths of a millimetre, from the standard set)
// nearest to a pen width; -3 (default) for a width of 0.
int DxfLineWeight(double widthMm);
// The AutoCAD colour index nearest to a COLORREF; black and white both give
// 7, which AutoCAD shows against its background.
int DxfColourIndex(COLORREF colour);

}  // namespace cad
