#pragma once
// ".lmv", the control's own file: the recorded drawing as one JSON object
// (UTF-8, one compact line and CR LF), which the control reads back.
//
// {
//   "format": "lmv", "version": 1,
//   "paper":  {"size": 1, "orientation": 1, "margin": 10.0, "x": 0.0, "y": 0.0},
//   "origin": {"mode": 1, "sheetX": 420.5, "sheetY": 297.0, "x": 105.1, "y": 20.4},
//   "scale": 250, "textRatio": 0.83, "saveFactor": 1.0, "drawMode": 1,
//   "pens":   [{"name": "計画地形", "kind": 0, "number": 3, "width": 0.25,
//               "colour": "000000", "colour2": "ffffff", "dashes": [2.0, 0.5]}],
//   "layers": [{"group": 0, "groupName": "現況地物", "name": "D-BGD"}],
//   "elements": [
//     {"type": "polyline", "layer": 0, "pen": 0, "points": [[x, y], ...]},
//     {"type": "hatch", "layer": 4, "pen": 9, "pattern": 2, "level": 0.0,
//      "pitch": 0.5, "angle": 0.0, "points": [[x, y], ...]},
//     {"type": "text", "layer": 6, "pen": 11, "text": "...", "x": .., "y": ..,
//      "height": .., "width": .., "spacing": 0.0, "angle": 0.0, "alignment": 14},
//     {"type": "dimension", "layer": 3, "pen": 8, "line": [[x, y], [x, y]],
//      "points": [[x, y], [x, y]], "arrow": 2, "textSide": 1, "flags": 66,
//      "sizes": [0.2, 0.2, 1.0, 0.0, 1.35],
//      "label": {"mode": 1, "position": 0, "text": "12.5", "visible": 1,
//                "offset": 0.0, "flags": 0}}
//   ]
// }
//
// Colours are COLORREF values as six lower-case hex digits (blue first); the
// units are those of CadDrawing.h; "layer" and "pen" are indices into the
// tables, -1 for none. A reader accepts a file of this version or older, and
// rejects any other content (wrong types, numbers that are not finite,
// integers beyond their field's range, indices outside the tables, unknown
// element types, anything after the object) as a whole.

#include <string>

#include "platform/cad/CadDrawing.h"

namespace cad {

inline constexpr int LMV_VERSION = 1;

std::string WriteLmv(const CadDrawing& drawing);
bool ReadLmv(const std::string& text, CadDrawing& drawing);

}  // namespace cad
