#pragma once
// DWG release 2000 (AC1015) of a drawing: the file header with its section
// locators, the header variables, the classes, every object with its CRC,
// the object map and the second file header, laid out as a minimal drawing
// of that release is. The drawing goes to model space in CAD units times the
// save factor ($INSUNITS metres); text heights, dashes and hatch spacing are
// scaled from paper millimetres by the drawing's scale, as in the DXF file.
//
// Tables: the recorded layers (each with the colour index, line type and
// line weight of the first pen its elements use, as in DXF), the line types
// built from the pens' dashes, the text styles "Standard" and the Japanese
// "MS_GOTHIC", the dimension style "Standard" that writes its text in
// MS_GOTHIC, the application "ACAD" and the viewport "*Active". The named
// object dictionary holds the groups, multiline styles, plot settings,
// plot-style names and the layouts "Model" and "Layout1".
//
// The code page is ANSI_932: names are CP932 as in DXF; texts are ASCII in
// which every other character is a "\U+XXXX" escape, which AutoCAD reads in
// any code page and readers without CP932 read right too. A dimension is a
// rotated dimension with an anonymous block (*D1, *D2, ...) holding its
// lines, arrows, text and definition points, and its arrow size, text
// height, gaps and extension as overrides of the dimension style. An
// element with a number that overflows on the way into the file is left out.

#include <string>

#include "platform/cad/CadDrawing.h"

namespace cad {

std::string WriteDwg(const CadDrawing& drawing);

}  // namespace cad
