/*
 * Gathers the distinct size sets of a drawing's dimensions into named styles and records which
 * style each dimension uses. Entries of styleOf follow the dimensions alone, so a reader must
 * count dimensions, not elements, to find the right one.
 */
#include "platform/cad/DimensionStyles.h"

#include <algorithm>

namespace cad {

DimensionStyles CollectDimensionStyles(const CadDrawing& drawing)
{
    DimensionStyles out;
    out.styles.push_back({"Standard"});
    for (const CadElement& e : drawing.elements) {
        const auto* dim = std::get_if<CadDimension>(&e.shape);
        if (!dim)
            continue;
        DimensionStyle style{"", dim->sizes[0], dim->sizes[1], dim->sizes[2], dim->sizes[3],
                             dim->sizes[4] * drawing.textRatio};
        // The search starts behind "Standard", so a dimension whose sizes equal its defaults still
        // gets a style of its own.
        const auto same = std::find_if(out.styles.begin() + 1, out.styles.end(), [&](const DimensionStyle& s) {
            return s.extension == style.extension && s.offset == style.offset && s.arrow == style.arrow &&
                   s.textGap == style.textGap && s.textHeight == style.textHeight;
        });
        if (same != out.styles.end()) {
            out.styleOf.push_back(static_cast<size_t>(same - out.styles.begin()));
            continue;
        }
        // The size before the push is the new style's index, so the first one is "DIM1" at index
        // 1.
        style.name = "DIM" + std::to_string(out.styles.size());
        out.styleOf.push_back(out.styles.size());
        out.styles.push_back(std::move(style));
    }
    return out;
}

}  // namespace cad
