#pragma once
// What the CAD file writers make of the drawing's layers and pens: the
// layers of the file, and the line types built from the pens' dashes, one
// per kind of line and pattern, named after the kind ("DASHED", "DASHDOT",
// ...) with a number when two patterns share a kind, never a standard name.

#include <string>
#include <vector>

#include "platform/cad/CadDrawing.h"

namespace cad {

struct CadFileLayer {
    std::string name;  // UTF-8, a valid symbol name
    std::string key;   // upper-case: names compare without ASCII case
    int pen = -1;      // the pen of its first element; -1 for none
    bool used = false;
};

// "0" first, then the recorded layers in order, merged by name; an element
// without a layer is on "0". `layerOf[i]` becomes the file layer of
// recorded layer i.
std::vector<CadFileLayer> FileLayers(const CadDrawing& drawing, std::vector<int>& layerOf);

// The file layer of an element.
int FileLayerOf(const CadElement& e, const std::vector<int>& layerOf);

struct CadLineType {
    std::string name;
    std::string description;
    std::vector<double> elements;  // dash > 0, gap < 0, in file units
};

// `unit` is file units per paper millimetre; `ofPen[i]` becomes the index of
// pen i's line type, or -1 for a continuous pen.
std::vector<CadLineType> PenLineTypes(const std::vector<CadPen>& pens, double unit, std::vector<int>& ofPen);

}  // namespace cad
