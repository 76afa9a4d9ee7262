#pragma once
// SXF Ver.3.1 sheets of a drawing: ".sfc", the feature comment file (text in
// CP932), and ".p21", the same sheet as STEP AP202 entities (ASCII, other
// characters as ISO 10303-21 escapes).
//
// One file is one sheet in paper millimetres: CAD points are taken to the
// sheet through the drawing's origin and scale. Pens become the pre-defined
// colours, line types and widths where they match one and user-defined ones
// otherwise; texts use the font "ＭＳ ゴシック". Only layers that hold
// elements are written (at most 256, names unique); elements without a layer
// go to a layer "0". What SXF cannot hold is made to fit: repeated
// neighbouring points are merged, numbers keep 6 decimals, a text keeps its
// first 256 bytes, in ".sfc" the characters that would end a string or the
// comment ( \ ' and the pair */ ) are written as their full-width forms, and
// an element with a number beyond a double on the sheet is left out.

#include <string>

#include "platform/cad/CadDrawing.h"

namespace cad {

// False when the drawing needs more than a sheet holds: 256 layers, or more
// user-defined colours (240), line types (16) or widths (7).
bool WriteSfc(const CadDrawing& drawing, const std::string& fileName, std::string& out);
bool WriteP21(const CadDrawing& drawing, const std::string& fileName, std::string& out);

}  // namespace cad
