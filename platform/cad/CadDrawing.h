#pragma once
// The drawing that the CAD generator control records and its file writers read.
//
// Units: points are CAD coordinates (world metres of the section). Every size
// that a caller gives for paper (text heights and widths, dimension sizes, pen
// widths, dash lengths, hatch pitch) is paper millimetres on the output sheet,
// which becomes scale / 1000 CAD units. The drawing holds only finite numbers:
// the control drops what is not.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "util/TextUtil.h"

namespace cad {

struct CadPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CadPoint&) const = default;
};

// A pen as the drawing context declares it: `lineKind` 0 is continuous; a
// non-empty `dashes` (dash, gap, dash, gap ... in mm) makes the line dashed.
// `colour2` is the colour on a dark background; the writers use `colour`.
struct CadPen {
    std::string name;
    int lineKind = 0;
    int penNumber = 0;
    double widthMm = 0;
    COLORREF colour = 0;
    COLORREF colour2 = 0;
    std::vector<double> dashes;
    bool operator==(const CadPen&) const = default;
};

struct CadLayer {
    int group = 0;
    std::string groupName;
    std::string name;
    bool operator==(const CadLayer&) const = default;
};

// Paper code 1..4 is A1..A4; orientation 1 is landscape, 0 portrait.
struct CadPaper {
    int size = 0;
    int orientation = 1;
    double margin = 0;
    double x = 0;
    double y = 0;
    bool operator==(const CadPaper&) const = default;
};

// The sheet point (sheetX, sheetY) in paper millimetres lies at the CAD point (x, y).
struct CadOrigin {
    int mode = 0;
    double sheetX = 0;
    double sheetY = 0;
    double x = 0;
    double y = 0;
    bool operator==(const CadOrigin&) const = default;
};

struct CadPolyline {
    std::vector<CadPoint> points;
    bool operator==(const CadPolyline&) const = default;
};

// `pattern` 0 is a solid fill, 1 parallel lines, 2 crossed lines. Line spacing
// is `pitch` x (`level` + 1) paper millimetres at `angle` degrees, so that a
// larger area gets a coarser hatch.
struct CadHatch {
    int pattern = 0;
    double level = 0;
    double pitch = 0;
    double angle = 0;
    std::vector<CadPoint> points;
    bool operator==(const CadHatch&) const = default;
};

// Alignment flags of a Windows device context: horizontal 0 left, 2 right,
// 6 centre; vertical 0 top, 8 bottom, 24 baseline; added together.
enum CadAlign : int { ALIGN_LEFT = 0, ALIGN_RIGHT = 2, ALIGN_CENTRE = 6, ALIGN_TOP = 0, ALIGN_BOTTOM = 8, ALIGN_BASELINE = 24 };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Bottom, Baseline };
HAlign HorizontalAlign(int alignment);
VAlign VerticalAlign(int alignment);

// `height` is the character cell height and `width` the width of a
// full-width character; `angle` is in radians.
struct CadText {
    std::string text;
    CadPoint at;
    double height = 0;
    double width = 0;
    double spacing = 0;
    double angle = 0;
    int alignment = 0;
    bool operator==(const CadText&) const = default;
};

// The text that the dimension shows: with `mode` 1 the given text replaces
// the measured value; `visible` 0 hides it.
struct CadDimensionText {
    int mode = 0;
    int position = 0;
    std::string text;
    int visible = 1;
    double offset = 0;
    int flags = 0;
    bool operator==(const CadDimensionText&) const = default;
};

// A linear dimension measured along its line between the projections of
// `first` and `second`. `sizes` in paper mm: extension beyond the dimension
// line, gap between a measured point and its extension line, arrow length,
// gap between the line and the text, text height.
struct CadDimension {
    CadPoint lineFrom;
    CadPoint lineTo;
    CadPoint first;
    CadPoint second;
    int arrowKind = 0;
    int textSide = 0;
    int flags = 0;
    std::array<double, 5> sizes{};
    CadDimensionText label;
    bool operator==(const CadDimension&) const = default;
};

using CadShape = std::variant<CadPolyline, CadHatch, CadText, CadDimension>;

// `layer` and `pen` index the drawing's tables; -1 (or an index that a later
// reset left dangling) means none: layer "0" and a thin black continuous pen.
struct CadElement {
    int layer = -1;
    int pen = -1;
    CadShape shape;
    bool operator==(const CadElement&) const = default;
};

struct CadDrawing {
    CadPaper paper;
    CadOrigin origin;
    int scale = 0;  // denominator; 0 until set, read as 1000
    // DXF text height per character cell height: a DXF height measures the
    // glyphs, while the screen and SXF measure the cell.
    double textRatio = 1.0;
    double saveFactor = 1.0;  // DXF file units per CAD unit
    long drawMode = 0;
    std::vector<CadPen> pens;
    std::vector<CadLayer> layers;
    std::vector<CadElement> elements;

    bool operator==(const CadDrawing&) const = default;

    // CAD units per paper millimetre.
    double PaperUnit() const { return (scale > 0 ? scale : 1000) / 1000.0; }
    const CadPen* PenAt(int index) const;
    const CadLayer* LayerAt(int index) const;
    // Sheet size in mm from the paper code (A1 landscape when none is set).
    CadPoint SheetSize() const;
    // Paper millimetres on the sheet of a CAD point, through the origin.
    CadPoint ToSheet(const CadPoint& p) const;
};

// Smallest box around every point of the elements; false when there are none.
bool DrawingBounds(const CadDrawing& drawing, CadPoint& lo, CadPoint& hi);

// The lines, arrows and text of a dimension in CAD units, shared by the
// preview and the writers so that all of them draw the same picture.
struct DimensionGeometry {
    struct Segment {
        CadPoint a, b;
    };
    struct Extension : Segment {
        CadPoint measured;  // the point the line extends from
    };
    std::vector<Extension> extensions;     // zero, one or two
    Segment line;
    std::array<std::array<CadPoint, 3>, 2> arrows;  // tip first
    CadPoint textAt;                       // bottom centre of the text
    double textAngle = 0;                  // radians
    double textHeight = 0;                 // CAD units
    double measurement = 0;
    std::string text;                      // what is shown ("" when hidden)
};
DimensionGeometry LayOutDimension(const CadDimension& dimension, double paperUnit);

// The measured value as the dimension shows it without a text of its own.
std::string FormatMeasurement(double value);

// Width in full-width characters, as CP932 counts them: a character of one
// byte (ASCII, half-width katakana, and the "?" of one CP932 lacks) is half.
double TextWidthInCells(const std::string& utf8);

}  // namespace cad
