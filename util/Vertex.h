#pragma once
// The labelled point that every line, range limit and drawing coordinate uses,
// and the marker of a missing number.

#include <string>

// A missing number in any record; always compared exactly.
inline constexpr double UNSET_VALUE = -9e32;
// Start value of running minima (its negative twin starts running maxima).
inline constexpr double UNSET_MAX = 9e32;

inline constexpr double POINT_TOLERANCE = 1e-6;
inline constexpr double NUMBER_TOLERANCE = 1e-5;

namespace Dataset {

class CVertex {
public:
    double x = UNSET_VALUE;      // distance along the section (m)
    double y = UNSET_VALUE;      // elevation (m)
    double planY = UNSET_VALUE;  // plan northing (m)
    double planX = UNSET_VALUE;  // plan easting (m)
    std::string label;

    CVertex() = default;
    CVertex(double x_, double y_) : x(x_), y(y_) {}

    void Set(double x_, double y_) { x = x_; y = y_; }
    void SetLabel(const std::string& text) { label = text; }
    std::string GetLabel() const { return label; }
    bool HasLabel() const { return !label.empty(); }
    bool IsValid() const { return x != UNSET_VALUE && y != UNSET_VALUE; }
    bool HasPlan() const { return planX != UNSET_VALUE && planY != UNSET_VALUE; }

    // Arithmetic yields bare points: no plan coordinates, no label.
    CVertex operator+(const CVertex& o) const { return {x + o.x, y + o.y}; }
    CVertex operator-(const CVertex& o) const { return {x - o.x, y - o.y}; }
    CVertex operator*(double k) const { return {x * k, y * k}; }
    CVertex operator/(double k) const { return {x / k, y / k}; }
    CVertex& operator+=(const CVertex& o) { x += o.x; y += o.y; return *this; }
    CVertex& operator-=(const CVertex& o) { x -= o.x; y -= o.y; return *this; }
};

}  // namespace Dataset
