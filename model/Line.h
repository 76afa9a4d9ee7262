#pragma once
// Polylines of a section (terrain, slip line, boundaries ...) and the closed
// polygons derived from them (strata, scaffold areas). Held by value, never
// through a base reference. The drawing members are defined with the
// drawing (draw/), which the model never calls.

#include <vector>

#include "util/TextUtil.h"
#include "util/Vertex.h"

class CDrawContext;

namespace Dataset {

enum LineType {
    LINE_PLANNED_TERRAIN = 0,
    LINE_SLIP = 1,
    LINE_EMBEDMENT = 2,
    LINE_EXISTING_TERRAIN = 3,
    LINE_STRATUM_BOUNDARY = 4,
    LINE_STRATUM_POLYGON = 5,
    LINE_SLIP_AUXILIARY = 6,
    LINE_WEAK = 7,
    LINE_WEAK_AUXILIARY = 8,
};

class CLine {
public:
    std::vector<CVertex> points;
    std::string name;
    int type = 0;
    COLORREF colour = 0;

    CLine() = default;
    CLine(int type_, const std::string& name_, COLORREF colour_) : name(name_), type(type_), colour(colour_) {}

    // The polyline with the pen of its type, and the flag leaders of its
    // labelled points.
    void Draw(CDrawContext& ctx) const;
    void DrawFlags(CDrawContext& ctx) const;

    // a, b and every proper crossing of segment a-b with the line, by distance from a.
    CLine IntersectSegment(const CVertex& a, const CVertex& b) const;
    void SortByDistance();
    void GetBoundingBox(CVertex& min, CVertex& max) const;
    // Reverses a line stored right to left, in place, before answering.
    double GetElevation(double x, bool takeMax = false);
    // The same answer, leaving the points as they are.
    double GetElevationAt(double x, bool takeMax = false) const;
    double GetMaxElevation() const;
    CVertex GetNearestVertex(const CVertex& p) const;
    double GetBendAngle(int i) const;
};

class CPolygon : public CLine {
public:
    COLORREF fill = 0;
    CVertex labelPoint;
    bool roundAdjust = false;  // this stratum absorbs the drilling-length remainder

    CPolygon() = default;
    using CLine::CLine;

    // The filled area, and the stratum's name at its label point.
    void Draw(CDrawContext& ctx) const;
    void DrawSoilLabel(CDrawContext& ctx) const;

    double GetArea() const;  // signed, positive counter-clockwise
    bool IsPointInside(const CVertex& p) const;
    // The vertical through the middle of the bounding box, from 10 m above it
    // to 10 m below, on which a label point is sought.
    void GetLabelProbe(CVertex& top, CVertex& bottom) const;
    CVertex CalcLabelPoint() const;
    bool Contains(const CPolygon& other) const;
    void SetRandomColor();
    bool IsRoundAdjust() const { return roundAdjust; }
};

// The label point on a probe from `top`: the middle of the two crossings
// nearest to it, unset with fewer than two. Crossings at one point count once.
CVertex LabelBetweenTopCrossings(const CVertex& top, std::vector<CVertex> crossings);

}  // namespace Dataset
