#pragma once
// What the CAD control recorded, as lines of text a test compares and a
// person reads: one line per element with its layer, pen and values, the
// numbers rounded to ten significant digits so that binary noise of the
// coordinate mappings does not show.

#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "platform/cad/CadDrawing.h"

namespace cadrecord {

inline std::string Num(double v)
{
    if (v == 0)
        v = 0;  // no "-0"
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
    return std::string(buffer, r.ptr);
}

inline std::string Point(const cad::CadPoint& p) { return "(" + Num(p.x) + "," + Num(p.y) + ")"; }

inline std::string Points(const std::vector<cad::CadPoint>& points)
{
    std::string s;
    for (const cad::CadPoint& p : points)
        s += " " + Point(p);
    return s;
}

// The element without its layer and pen.
inline std::string Shape(const cad::CadShape& shape)
{
    if (const auto* line = std::get_if<cad::CadPolyline>(&shape))
        return "polyline" + Points(line->points);
    if (const auto* h = std::get_if<cad::CadHatch>(&shape))
        return "hatch " + Num(h->pattern) + " " + Num(h->level) + " " + Num(h->pitch) + " " + Num(h->angle) +
               Points(h->points);
    if (const auto* t = std::get_if<cad::CadText>(&shape))
        return "text \"" + t->text + "\" " + Point(t->at) + " " + Num(t->height) + " " + Num(t->width) + " " +
               Num(t->spacing) + " " + Num(t->angle) + " " + Num(t->alignment);
    const auto& d = std::get<cad::CadDimension>(shape);
    std::string s = "dimension " + Point(d.lineFrom) + "-" + Point(d.lineTo) + " " + Point(d.first) + " " +
                    Point(d.second) + " " + Num(d.arrowKind) + " " + Num(d.textSide) + " " + Num(d.flags);
    for (double v : d.sizes)
        s += " " + Num(v);
    return s + " \"" + d.label.text + "\" " + Num(d.label.mode) + " " + Num(d.label.position) + " " +
           Num(d.label.visible) + " " + Num(d.label.offset) + " " + Num(d.label.flags);
}

inline std::string Element(const cad::CadElement& e)
{
    return "L" + std::to_string(e.layer) + " P" + std::to_string(e.pen) + " " + Shape(e.shape);
}

inline std::vector<std::string> Elements(const cad::CadDrawing& d)
{
    std::vector<std::string> lines;
    for (const cad::CadElement& e : d.elements)
        lines.push_back(Element(e));
    return lines;
}

inline const char* KindOf(const cad::CadShape& shape)
{
    static const char* const kinds[] = {"polyline", "hatch", "text", "dimension"};
    return kinds[shape.index()];
}

// Element counts by pen (the pen index is the layer-table row) and kind:
// "row/kind" -> count.
inline std::map<std::string, int> CountsByRow(const cad::CadDrawing& d)
{
    std::map<std::string, int> counts;
    for (const cad::CadElement& e : d.elements)
        ++counts[std::to_string(e.pen) + "/" + KindOf(e.shape)];
    return counts;
}

}  // namespace cadrecord
