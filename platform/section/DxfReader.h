#pragma once
// Reads the section's polylines from an ASCII DXF file (R12 to R2018): the
// LWPOLYLINE, POLYLINE and LINE entities of the ENTITIES section that lie on
// the layers of the five kinds. Block definitions are not model geometry and
// are never read (nor are block references expanded); polyline bulges are
// taken as straight segments; z is dropped after the entity's own coordinate
// system has been resolved.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/section/Shape.h"

namespace Section {

inline constexpr int kCadKindCount = 5;

struct DxfFilter {
    // The layer of each kind, UTF-8; matched ignoring ASCII case and blanks
    // around the name. An empty name matches no layer; an entity on a layer
    // named for two kinds goes to both.
    std::array<std::string, kCadKindCount> layers;
    std::array<bool, kCadKindCount> kinds{true, true, true, true, true};
    bool lwpolylines = true;
    bool polylines = true;    // 2D and 3D polylines; meshes never
    bool paperSpace = false;  // also entities flagged as paper space (group 67)
    bool lineChains = true;   // LINE entities joined where their ends meet (to 1e-6 m)
};

using DxfShapes = std::array<std::vector<Shape>, kCadKindCount>;

// The shapes of each kind, in the order of their first entity in the file;
// every shape has at least two points, and a closed one repeats its first
// point at the end. Nothing for a file that is not ASCII DXF or is damaged: a
// group code or a number that does not parse, a coordinate that is not
// finite, a value missing at the end, no EOF; nor for one too large for memory.
std::optional<DxfShapes> ReadDxfShapes(std::string_view content, const DxfFilter& filter);

}  // namespace Section
