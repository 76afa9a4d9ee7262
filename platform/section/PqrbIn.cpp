/*
 * Holds the shapes of a section by kind, filled from a DXF drawing or from coordinate arrays, and
 * hands them out through index-based getters. A CAD read goes from file to memory, through the DXF
 * reader, then through limits, direction and sort order into the stored shapes. Layer names,
 * limits and priority take effect only during that read, so they have to be set before it. The
 * area polygons are derived from the stored terrain and boundaries, and do not follow later
 * changes to those until they are built again.
 */
#include "platform/section/PqrbIn.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>

#include "platform/section/AreaBuilder.h"

namespace Section {

namespace {

// Far beyond any section drawing; a larger file is not one.
constexpr std::streamoff kMaxFileSize = std::streamoff(1) << 30;

bool IsKind(int kind)
{
    return kind >= 0 && kind < kKindCount;
}

std::vector<Point> PointsOf(const std::vector<Shape>& shapes, size_t index)
{
    return index < shapes.size() ? shapes[index].points : std::vector<Point>();
}

double Width(const Shape& shape)
{
    if (shape.points.empty())
        return 0;
    const auto [left, right] = std::minmax_element(shape.points.begin(), shape.points.end(),
                                                   [](const Point& a, const Point& b) { return a.x < b.x; });
    return right->x - left->x;
}

}  // namespace

// Slots 0 to 3 are reader options, 4 to 8 the five kinds and 9 the direction; any nonzero value
// means on. The layer names are not in the array: ReadCadData fills them in.
CadSwitches CadSwitches::FromInts(const std::array<int, 10>& v)
{
    CadSwitches s;
    s.filter.lwpolylines = v[0] != 0;
    s.filter.polylines = v[1] != 0;
    s.filter.paperSpace = v[2] != 0;
    s.filter.lineChains = v[3] != 0;
    for (int k = 0; k < kCadKindCount; ++k)
        s.filter.kinds[k] = v[4 + k] != 0;
    s.leftToRight = v[9] != 0;
    return s;
}

void CPqrbIn::Init()
{
    for (std::vector<Shape>& shapes : shapes_)
        shapes.clear();
    layers_ = {};
    // Infinite limits let every finite point through until SetLimit narrows them.
    minX_ = minY_ = -std::numeric_limits<double>::infinity();
    maxX_ = maxY_ = std::numeric_limits<double>::infinity();
    priority_ = 0;
    bottom_ = 0;
}

bool CPqrbIn::AddShape(int kind, int count, const double* x, const double* y)
{
    if (!IsKind(kind) || count < 0 || (count > 0 && (!x || !y)))
        return false;
    Shape shape;
    for (int i = 0; i < count; ++i)
        shape.Append({x[i], y[i]}, 0, i);
    // Two coinciding points do not count as closed; from three on, the last must equal the first.
    shape.closed = count > 2 && shape.points.front() == shape.points.back();
    shapes_[kind].push_back(std::move(shape));
    return true;
}

// Uses only the first planned terrain line, or an empty one if there is none, with all stratum
// boundaries. The bottom is the caller's, not the bottom_ found by the last CAD read. Earlier
// areas are replaced, and the number of new ones is returned.
int CPqrbIn::CreatePolygon(double bottom, int /*mode*/)
{
    std::vector<std::vector<Point>> boundaries;
    for (const Shape& shape : shapes_[KIND_STRATUM_BOUNDARY])
        boundaries.push_back(shape.points);
    const std::vector<std::vector<Point>> rings = BuildAreas(PointsOf(shapes_[KIND_PLANNED_TERRAIN], 0), boundaries, bottom);
    std::vector<Shape>& areas = shapes_[KIND_AREA];
    areas.clear();
    for (const std::vector<Point>& ring : rings) {
        Shape area;
        for (size_t i = 0; i < ring.size(); ++i)
            area.Append(ring[i], 0, static_cast<std::int32_t>(i));
        area.closed = true;
        areas.push_back(std::move(area));
    }
    return static_cast<int>(areas.size());
}

// The pointer leads into the stored vector, so it must not be kept across a call that adds,
// replaces or clears shapes.
const Shape* CPqrbIn::GetShape(int kind, int index) const
{
    if (!IsKind(kind) || index < 0 || static_cast<size_t>(index) >= shapes_[kind].size())
        return nullptr;
    return &shapes_[kind][static_cast<size_t>(index)];
}

int CPqrbIn::GetShapeCount(int kind) const
{
    return IsKind(kind) ? static_cast<int>(shapes_[kind].size()) : 0;
}

int CPqrbIn::GetPointCount(int kind, int index) const
{
    const Shape* shape = GetShape(kind, index);
    return shape ? static_cast<int>(shape->points.size()) : 0;
}

int CPqrbIn::GetCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* closed) const
{
    const Shape* shape = GetShape(kind, index);
    // Set before the copy, so the flag arrives even when no points can be copied; a shape that
    // does not exist reports 0.
    if (closed)
        *closed = shape && shape->closed ? 1 : 0;
    return GetSlideCoordinats(kind, index, x, y, capacity, nullptr, nullptr);
}

int CPqrbIn::GetSlideCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* entity,
                                std::int32_t* vertex) const
{
    const Shape* shape = GetShape(kind, index);
    if (!shape || capacity <= 0 || !x || !y)
        return 0;
    // A short buffer gets the leading points: capacity 3 receives 3 of 5. GetPointCount tells the
    // size needed for all.
    const int count = std::min(capacity, static_cast<int>(shape->points.size()));
    for (int i = 0; i < count; ++i) {
        x[i] = shape->points[i].x;
        y[i] = shape->points[i].y;
        if (entity)
            entity[i] = shape->entity[i];
        if (vertex)
            vertex[i] = shape->vertex[i];
    }
    return count;
}

void CPqrbIn::SetLayerName(const std::array<std::string, kCadKindCount>& names)
{
    layers_ = names;
}

void CPqrbIn::SetLimit(double minX, double maxX, double minY, double maxY)
{
    minX_ = minX;
    maxX_ = maxX;
    minY_ = minY;
    maxY_ = maxY;
}

void CPqrbIn::SetPriorityLayer(int priority)
{
    priority_ = priority;
}

int CPqrbIn::OpenCadFile(const std::string& fileName, const CadSwitches& switches)
{
    std::string path = fileName;
    if (path.empty() && chooser_)
        path = chooser_();
    if (path.empty())
        return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg returns -1 on failure, which has to be caught before the cast to size_t below.
    if (size < 0 || size > kMaxFileSize)
        return 0;
    file.seekg(0, std::ios::beg);
    std::string content;
    try {
        content.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return 0;  // too large for memory
    }
    if (!file.read(content.data(), size))
        return 0;
    return ReadCadData(content, switches);
}

// On unreadable content returns 0 and leaves the stored shapes and bottom as they were. A readable
// drawing in which nothing matches still returns 1, and empties the CAD kinds.
int CPqrbIn::ReadCadData(std::string_view content, const CadSwitches& switches)
{
    DxfFilter filter = switches.filter;
    filter.layers = layers_;
    std::optional<DxfShapes> read = ReadDxfShapes(content, filter);
    if (!read)
        return 0;
    const auto within = [this](const Point& p) {
        return p.x >= minX_ && p.x <= maxX_ && p.y >= minY_ && p.y <= maxY_;
    };
    bool any = false;
    double bottom = 0;
    for (int k = 0; k < kCadKindCount; ++k) {
        // In place: what is out of the limits goes, the rest keeps its order.
        std::vector<Shape>& shapes = (*read)[k];
        size_t kept = 0;
        for (size_t i = 0; i < shapes.size(); ++i) {
            Shape& shape = shapes[i];
            // One point outside drops the whole shape; nothing is clipped. A point exactly on a
            // limit is inside.
            if (!std::all_of(shape.points.begin(), shape.points.end(), within))
                continue;
            // front and back need a point to exist, which holds because the reader delivers at
            // least two per shape.
            if (switches.leftToRight && !shape.closed && shape.points.front().x > shape.points.back().x)
                shape.Reverse();
            for (const Point& p : shape.points) {
                // The first kept point replaces the initial 0, which would otherwise win over a
                // drawing lying wholly above it: y values 5, 3, 4 give 3. With no shape kept, the
                // bottom stays 0.
                bottom = any ? std::min(bottom, p.y) : p.y;
                any = true;
            }
            // Skipped while nothing has been dropped yet, as the shape would be moved onto itself.
            if (kept != i)
                shapes[kept] = std::move(shape);
            ++kept;
        }
        shapes.resize(kept);
        // Priority 1 puts the widest shapes first, and the stable sort keeps equal widths in file
        // order; other values leave file order throughout.
        if (priority_ == 1)
            std::stable_sort(shapes.begin(), shapes.end(),
                             [](const Shape& a, const Shape& b) { return Width(a) > Width(b); });
    }
    for (int k = 0; k < kCadKindCount; ++k)
        shapes_[k] = std::move((*read)[k]);
    bottom_ = bottom;
    return 1;
}

// Unlike Init, keeps layer names, limits and priority, so they still apply to the next read.
void CPqrbIn::Exit()
{
    for (std::vector<Shape>& shapes : shapes_)
        shapes.clear();
    bottom_ = 0;
}

}  // namespace Section
