/*
 * Runs one session of the section library, from Init to Exit, and copies the shapes it reports
 * into the lines of a case. PointReader stands between the two: it owns the buffers the library
 * fills, rounds what comes back and keeps the extent of all points taken, which becomes the
 * drawing range. The lines are replaced first, then the old strata are cleared, and the drill
 * lengths come last because they are computed from the strata that are left.
 */
#include "app/CadSectionReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "model/Case.h"
#include "platform/section/T_PqrbIn.h"
#include "util/Geometry.h"

namespace {

// The library writes at most this many points of a shape; the rest is not taken.
constexpr int MAX_POINTS = 1000;

constexpr COLORREF BOUNDARY_COLOUR = 0x787878;

class PointReader {
public:
    // The buffers get their full size once and serve every shape; MAX_POINTS is also the capacity
    // told to the library, so the two must stay equal.
    PointReader() : x_(MAX_POINTS, 0.0), y_(MAX_POINTS, 0.0), entity_(MAX_POINTS, 0), vertex_(MAX_POINTS, 0) {}

    // The points of shape `index` of `kind`; none when the file has no such shape.
    std::vector<Dataset::CVertex> Shape(int kind, int index)
    {
        std::int32_t closed = 0;
        return Take(T_PqrbIn_GetCoordinats(kind, index, x_.data(), y_.data(), MAX_POINTS, &closed));
    }
    std::vector<Dataset::CVertex> Slide(int kind, int index)
    {
        // The buffers still hold the shape read before. Zeroing them keeps an entry the library
        // leaves unwritten from repeating an old point.
        std::fill(x_.begin(), x_.end(), 0.0);
        std::fill(y_.begin(), y_.end(), 0.0);
        return Take(T_PqrbIn_GetSlideCoordinats(kind, index, x_.data(), y_.data(), MAX_POINTS, entity_.data(),
                                                vertex_.data()));
    }

    bool Any() const { return any_; }
    Dataset::CVertex Min() const { return {minX_, minY_}; }
    Dataset::CVertex Max() const { return {maxX_, maxY_}; }
    void Lower(double y) { minY_ = std::min(minY_, y); }

private:
    std::vector<Dataset::CVertex> Take(int n)
    {
        // A negative count becomes 0 and a count beyond the buffers is cut to their size, so the
        // loop stays inside the arrays.
        n = std::clamp(n, 0, MAX_POINTS);
        std::vector<Dataset::CVertex> points;
        points.reserve(n);
        for (int i = 0; i < n; ++i) {
            // Coordinates are kept to three decimals, so 12.3458 becomes 12.346. The extent is
            // built from the rounded values and therefore matches the stored points.
            const double x = RoundTo(x_[i], 0.001, ROUND_NEAREST);
            const double y = RoundTo(y_[i], 0.001, ROUND_NEAREST);
            points.emplace_back(x, y);
            minX_ = std::min(minX_, x);
            maxX_ = std::max(maxX_, x);
            minY_ = std::min(minY_, y);
            maxY_ = std::max(maxY_, y);
            any_ = true;
        }
        return points;
    }

    std::vector<double> x_, y_;
    std::vector<std::int32_t> entity_, vertex_;
    // The extent starts inside out, so that the first point sets all four limits. Until any_ is
    // true it is not a usable range.
    double minX_ = INT_MAX, maxX_ = -INT_MAX, minY_ = INT_MAX, maxY_ = -INT_MAX;
    bool any_ = false;
};

void ReplacePoints(Dataset::CCase& c, int line, std::vector<Dataset::CVertex> points)
{
    if (!points.empty() && line < static_cast<int>(c.lines.size()))
        c.lines[line].points = std::move(points);
}

}  // namespace

CadSectionRead ReadSectionFromCad(Dataset::CCase& c)
{
    using namespace Section;
    CadSectionRead result;
    T_PqrbIn_Init();
    T_PqrbIn_SetLayerName("計画地形", "地層境界", "水位", "すべり線", "現況地形");
    T_PqrbIn_SetLimit(-9999.999, 9999.999, -9999.999, 9999.999);
    T_PqrbIn_SetProiorityLayer(1);
    if (T_PqrbIn_OpenCadFile("", 1, 1, 0, 1, 1, 1, 1, 1, 1, 1) == 0) {
        T_PqrbIn_Exit();
        return result;
    }
    result.read = true;
    PointReader reader;
    const double bottom = T_PqrbIn_GetModelBottom();

    ReplacePoints(c, Dataset::LINE_PLANNED_TERRAIN, reader.Shape(KIND_PLANNED_TERRAIN, 0));

    const int boundaries = T_PqrbIn_GetShapeCount(KIND_STRATUM_BOUNDARY);
    if (boundaries > 0) {
        // New boundaries are appended behind the fixed lines, so the old ones there must go first.
        // A file without boundaries leaves them alone.
        if (c.lines.size() > Dataset::FIXED_LINE_COUNT)
            c.lines.resize(Dataset::FIXED_LINE_COUNT);
        int number = 1;
        for (int j = 0; j < boundaries; ++j) {
            std::vector<Dataset::CVertex> points = reader.Shape(KIND_STRATUM_BOUNDARY, j);
            if (points.empty())
                continue;  // a shape without points gets no line and no number
            Dataset::CLine line(Dataset::LINE_STRATUM_BOUNDARY, "地層境界-" + std::to_string(number++), BOUNDARY_COLOUR);
            line.points = std::move(points);
            c.lines.push_back(std::move(line));
        }
    }

    T_PqrbIn_GetShapeCount(KIND_SLIP);
    ReplacePoints(c, Dataset::LINE_SLIP, reader.Slide(KIND_SLIP, 0));
    ReplacePoints(c, Dataset::LINE_EXISTING_TERRAIN, reader.Shape(KIND_EXISTING_TERRAIN, 0));

    if (reader.Any()) {
        // The bottom can only extend the range downwards: with a lowest point of 2.5 and a bottom
        // of -10 the range starts at -10, while a bottom of 4 changes nothing.
        reader.Lower(bottom);
        c.rangeMin = reader.Min();
        c.rangeMax = reader.Max();
    }
    T_PqrbIn_Exit();

    if (c.HasStrata()) {
        c.strata.clear();
        result.strataCleared = true;
    }
    // Boundaries count even when all of them came without points, because the old boundary lines
    // have been removed by then.
    result.changed = reader.Any() || boundaries > 0 || result.strataCleared;
    // Drilling records name strata by index: none may outlive its stratum.
    for (Dataset::CPlaceRange& range : c.placement.placements)
        for (Dataset::CPile& pile : range.piles)
            pile.CalcDrillLengths(c.strata);
    return result;
}
