#pragma once
// A drawing recorded the way the drawing context renders a case: the pens and
// layers of the CAD layer table, then one element of every kind, with
// Japanese texts, a kanji whose CP932 form ends in a backslash byte and
// characters that CP932 lacks.

#include <initializer_list>
#include <utility>

class CT_Lm4Gen7;

// One polyline through the points, on the selected layer and pen.
void RecordPolyline(CT_Lm4Gen7& control, std::initializer_list<std::pair<double, double>> points);

// `forDxf` sets the origin as the export does for DXF (the CAD origin),
// otherwise at the sheet centre, as for SXF and LMV.
void RecordSampleDrawing(CT_Lm4Gen7& control, bool forDxf);

// What the drawing context may hand over beyond the sample: many pens and
// layers (one named like AutoCAD's own), lines of no length, outlines that
// enclose nothing, coordinates far from the origin, long texts with control
// characters, every alignment, a dimension of no length and one without text.
// With `plainNames` the layer names hold no CP932 byte 0x5C and no
// character beyond the BMP.
void RecordDemandingDrawing(CT_Lm4Gen7& control, bool plainNames = false);

// Numbers near the largest double: what overflows on the way into a file
// (a dimension across the whole range, a text far narrower than high) is
// left out; the rest stays: two polylines and a text.
void RecordOverflowingDrawing(CT_Lm4Gen7& control);

// Layer-table rows of the pens, for reading the sample back.
inline constexpr int PEN_TERRAIN = 0;
inline constexpr int PEN_SLIP = 2;
inline constexpr int PEN_PILE = 6;
inline constexpr int PEN_CENTRE = 7;
inline constexpr int PEN_LEADER = 8;
inline constexpr int PEN_SCAFFOLD = 9;
inline constexpr int PEN_TITLE = 11;
inline constexpr int PEN_SOIL = 12;
inline constexpr int PEN_FIGURE_FRAME = 14;
