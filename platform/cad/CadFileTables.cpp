/*
 * Builds the layer and line type tables of a CAD file, together with index maps from the drawing's
 * own tables to them. FileLayers fills the map that FileLayerOf then reads, so it must run first,
 * and the map is valid only for the same drawing. Layers with equal names are merged, whereas line
 * types with equal names but different dashes are kept apart by a number.
 */
#include "platform/cad/CadFileTables.h"

#include <algorithm>

#include "platform/cad/CadText.h"

namespace cad {

namespace {

int Add(std::vector<CadLineType>& types, const std::string& base, CadLineType type)
{
    // Tries the base name, then base2, base3 and so on, until a name is free or already carries
    // the same elements. Two different dashed patterns thus become "DASHED" and "DASHED2", and a
    // third pen with the first pattern gets index 0 again.
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + std::to_string(n);
        const std::string key = UpperAscii(name);
        if (key == "CONTINUOUS" || key == "BYLAYER" || key == "BYBLOCK")
            continue;  // names compare without case
        const auto same = std::find_if(types.begin(), types.end(),
                                       [&](const CadLineType& t) { return UpperAscii(t.name) == key; });
        if (same == types.end()) {
            type.name = name;
            types.push_back(std::move(type));
            return static_cast<int>(types.size() - 1);
        }
        if (same->elements == type.elements)
            return static_cast<int>(same - types.begin());
    }
}

}  // namespace

std::vector<CadFileLayer> FileLayers(const CadDrawing& d, std::vector<int>& layerOf)
{
    std::vector<CadFileLayer> layers{{"0", "0", -1, false}};
    // Starting at 0 puts a layer whose name comes out empty on file layer "0".
    layerOf.assign(d.layers.size(), 0);
    for (size_t i = 0; i < d.layers.size(); ++i) {
        std::string name = SymbolName(d.layers[i].name);
        if (name.empty())
            continue;
        std::string key = UpperAscii(name);
        size_t at = 0;
        while (at < layers.size() && layers[at].key != key)
            ++at;
        if (at == layers.size())
            layers.push_back({std::move(name), std::move(key), -1, false});
        layerOf[i] = static_cast<int>(at);
    }
    for (const CadElement& e : d.elements) {
        CadFileLayer& layer = layers[static_cast<size_t>(FileLayerOf(e, layerOf))];
        // Only the first element on a layer decides its pen, even if that pen is invalid and
        // recorded as -1.
        if (!layer.used) {
            layer.pen = d.PenAt(e.pen) ? e.pen : -1;
            layer.used = true;
        }
    }
    return layers;
}

int FileLayerOf(const CadElement& e, const std::vector<int>& layerOf)
{
    return e.layer >= 0 && e.layer < static_cast<int>(layerOf.size()) ? layerOf[static_cast<size_t>(e.layer)] : 0;
}

std::vector<CadLineType> PenLineTypes(const std::vector<CadPen>& pens, double unit, std::vector<int>& ofPen)
{
    static constexpr const char* kindNames[] = {"DASHED", "DASHED", "DOTTED", "DASHDOT", "DASHDOTDOT"};
    std::vector<CadLineType> types;
    ofPen.assign(pens.size(), -1);
    for (size_t p = 0; p < pens.size(); ++p) {
        const CadPen& pen = pens[p];
        if (pen.dashes.empty())
            continue;
        CadLineType type;
        // A DWG line type holds at most 255 elements.
        const size_t count = std::min<size_t>(pen.dashes.size(), 254);
        // Dashes {3, 1} with a unit of 0.5 give elements 1.5 and -0.5. The limit is even, so a
        // list cut short still ends on a gap.
        for (size_t i = 0; i < count; ++i) {
            const double length = pen.dashes[i] * unit;
            type.elements.push_back(i % 2 == 0 ? length : -length);
            type.description += i % 2 == 1 ? " " : pen.dashes[i] >= 1 ? "__" : ".";
        }
        // The range test guards the array index; kinds outside 1 to 4 are named as dashed.
        const std::string base = pen.lineKind >= 1 && pen.lineKind <= 4 ? kindNames[pen.lineKind] : "DASHED";
        ofPen[p] = Add(types, base, std::move(type));
    }
    return types;
}

}  // namespace cad
