#pragma once
// One shape of the section library: a polyline or a closed ring in section
// coordinates (x distance along the section, y elevation, metres), with the
// origin of each point in the file it was read from.

#include <cstdint>
#include <vector>

namespace Section {

struct Point {
    double x = 0;
    double y = 0;
};

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

struct Shape {
    std::vector<Point> points;
    // Per point: which entity of the shape it came from (0 for a single
    // polyline, 0, 1, ... along a chain of lines) and its number there.
    std::vector<std::int32_t> entity;
    std::vector<std::int32_t> vertex;
    bool closed = false;

    void Append(Point p, std::int32_t fromEntity, std::int32_t fromVertex)
    {
        points.push_back(p);
        entity.push_back(fromEntity);
        vertex.push_back(fromVertex);
    }
    void Reverse();
};

}  // namespace Section
