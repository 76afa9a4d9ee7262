#pragma once
// The independent reader of the DXF files the CAD control writes: Debian's
// python3 with ezdxf (tests/support/dxf_check.py). A file it cannot read
// fails the calling test.

#include <string>

#include <nlohmann/json.hpp>

namespace dxfcheck {

// Audit errors and fixes ("errors", "fixes"), the layer table ("layers"),
// entity counts per layer and type ("counts") and the texts with their layers
// ("texts"); null when the file could not be read.
nlohmann::json Audit(const std::string& dxf);
// Draws the file with ezdxf's drawing add-on into a PNG, for a person to look at.
bool Render(const std::string& dxf, const std::string& png);

}  // namespace dxfcheck
