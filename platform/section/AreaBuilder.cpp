#include "platform/section/AreaBuilder.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace Section {

namespace {

constexpr double kGrid = 1e-6;
// Beyond this a 1e-6 grid is finer than a double can resolve.
constexpr double kMaxCoordinate = 1e9;

bool IsUsable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

bool IsUsable(const std::vector<Point>& points)
{
    return std::all_of(points.begin(), points.end(), [](const Point& p) { return IsUsable(p.x) && IsUsable(p.y); });
}

// One reentrant GEOS context; geometries it makes are owned by `Geom`, which
// frees them through the same context.
class Geos {
public:
    struct Deleter {
        GEOSContextHandle_t handle;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle, g); }
    };
    using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

    struct PreparedDeleter {
        GEOSContextHandle_t handle;
        void operator()(const GEOSPreparedGeometry* g) const { GEOSPreparedGeom_destroy_r(handle, g); }
    };
    using Prepared = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;

    Geos() : handle_(GEOS_init_r())
    {
        // Failures come back as null results; nothing is printed.
        GEOSContext_setNoticeMessageHandler_r(handle_, nullptr, nullptr);
        GEOSContext_setErrorMessageHandler_r(handle_, nullptr, nullptr);
    }
    ~Geos() { GEOS_finish_r(handle_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    GEOSContextHandle_t Handle() const { return handle_; }
    Geom Own(GEOSGeometry* g) const { return Geom(g, Deleter{handle_}); }
    Prepared Prepare(const Geom& g) const { return Prepared(GEOSPrepare_r(handle_, g.get()), PreparedDeleter{handle_}); }

    GEOSCoordSequence* Sequence(const std::vector<Point>& points) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(handle_, static_cast<unsigned>(points.size()), 2);
        if (!seq)
            return nullptr;
        for (unsigned i = 0; i < points.size(); ++i)
            GEOSCoordSeq_setXY_r(handle_, seq, i, points[i].x, points[i].y);
        return seq;
    }
    Geom LineString(const std::vector<Point>& points) const
    {
        GEOSCoordSequence* seq = Sequence(points);
        return Own(seq ? GEOSGeom_createLineString_r(handle_, seq) : nullptr);
    }
    // `ring` must be closed.
    Geom Polygon(const std::vector<Point>& ring) const
    {
        GEOSCoordSequence* seq = Sequence(ring);
        GEOSGeometry* shell = seq ? GEOSGeom_createLinearRing_r(handle_, seq) : nullptr;
        return Own(shell ? GEOSGeom_createPolygon_r(handle_, shell, nullptr, 0) : nullptr);
    }
    std::vector<Point> Points(const GEOSGeometry* g) const
    {
        std::vector<Point> points;
        const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(handle_, g);
        unsigned size = 0;
        if (!seq || !GEOSCoordSeq_getSize_r(handle_, seq, &size))
            return points;
        points.resize(size);
        for (unsigned i = 0; i < size; ++i)
            GEOSCoordSeq_getXY_r(handle_, seq, i, &points[i].x, &points[i].y);
        return points;
    }

private:
    GEOSContextHandle_t handle_;
};

using Geom = Geos::Geom;

std::vector<Point> WithoutRepeats(const std::vector<Point>& points)
{
    std::vector<Point> out;
    for (const Point& p : points)
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    return out;
}

double SignedArea(const std::vector<Point>& ring)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        sum += (ring[i].y + ring[i + 1].y) * (ring[i].x - ring[i + 1].x);
    return sum / 2;
}

// Counter-clockwise, starting at the leftmost, then topmost point, closed.
std::vector<Point> NormalizeRing(std::vector<Point> ring)
{
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    if (ring.empty())
        return ring;
    const auto first = std::min_element(ring.begin(), ring.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.y > b.y);
    });
    std::rotate(ring.begin(), first, ring.end());
    ring.push_back(ring.front());
    if (SignedArea(ring) < 0)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

// The ground: under the terrain, above the bottom, between the terrain's ends.
Geom BuildDomain(const Geos& geos, const std::vector<Point>& terrain, double bottom)
{
    double minX = terrain[0].x, maxX = terrain[0].x, minY = terrain[0].y, maxY = terrain[0].y;
    for (const Point& p : terrain) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!(minX < maxX) || !(bottom < maxY))
        return geos.Own(nullptr);
    // Closed well below both terrain and bottom, then cut at the bottom: a
    // terrain that dips under the bottom leaves no ground there.
    const double low = std::min(bottom, minY) - 1;
    std::vector<Point> ring = terrain;
    ring.push_back({terrain.back().x, low});
    ring.push_back({terrain.front().x, low});
    ring.push_back(terrain.front());
    Geom under = geos.Polygon(ring);
    if (!under)
        return under;
    // A terrain that folds back over itself gives a self-crossing outline.
    if (GEOSisValid_r(geos.Handle(), under.get()) != 1) {
        GEOSMakeValidParams* params = GEOSMakeValidParams_create_r(geos.Handle());
        GEOSMakeValidParams_setMethod_r(geos.Handle(), params, GEOS_MAKE_VALID_STRUCTURE);
        GEOSMakeValidParams_setKeepCollapsed_r(geos.Handle(), params, 0);
        under = geos.Own(GEOSMakeValidWithParams_r(geos.Handle(), under.get(), params));
        GEOSMakeValidParams_destroy_r(geos.Handle(), params);
        if (!under)
            return under;
    }
    const Geom box = geos.Polygon({{minX, bottom}, {maxX, bottom}, {maxX, maxY + 1}, {minX, maxY + 1}, {minX, bottom}});
    if (!box)
        return geos.Own(nullptr);
    return geos.Own(GEOSIntersectionPrec_r(geos.Handle(), under.get(), box.get(), kGrid));
}

struct Area {
    std::vector<Point> ring;
    Point centroid;  // breaks ties of the position
    int depth = 0;   // how many areas enclose this one
};

bool ComesBefore(const Area& a, const Area& b)
{
    const Point& sa = a.ring.front();
    const Point& sb = b.ring.front();
    return std::make_tuple(a.depth, sa.x, -sa.y, -a.centroid.y, a.centroid.x) <
           std::make_tuple(b.depth, sb.x, -sb.y, -b.centroid.y, b.centroid.x);
}

Point PointOf(const Geos& geos, const Geom& point)
{
    Point p;
    if (point) {
        GEOSGeomGetX_r(geos.Handle(), point.get(), &p.x);
        GEOSGeomGetY_r(geos.Handle(), point.get(), &p.y);
    }
    return p;
}

}  // namespace

std::vector<std::vector<Point>> BuildAreas(const std::vector<Point>& terrainIn,
                                           const std::vector<std::vector<Point>>& boundaries, double bottom)
{
    const std::vector<Point> terrain = WithoutRepeats(terrainIn);
    if (terrain.size() < 2 || !IsUsable(terrain) || !IsUsable(bottom))
        return {};
    const Geos geos;
    const GEOSContextHandle_t h = geos.Handle();
    const Geom domain = BuildDomain(geos, terrain, bottom);
    if (!domain || GEOSisEmpty_r(h, domain.get()) != 0)
        return {};

    std::vector<GEOSGeometry*> lines;
    const auto add = [&lines](Geom g) {
        if (g)
            lines.push_back(g.release());
    };
    add(geos.Own(GEOSBoundary_r(h, domain.get())));
    for (const std::vector<Point>& boundary : boundaries) {
        const std::vector<Point> points = WithoutRepeats(boundary);
        if (points.size() < 2 || !IsUsable(points))
            continue;
        const Geom line = geos.LineString(points);
        if (line)
            add(geos.Own(GEOSIntersectionPrec_r(h, line.get(), domain.get(), kGrid)));
    }
    // The collection takes over the parts.
    const Geom all = geos.Own(GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, lines.data(),
                                                          static_cast<unsigned>(lines.size())));
    if (!all) {
        for (GEOSGeometry* g : lines)
            GEOSGeom_destroy_r(h, g);
        return {};
    }
    const Geom noded = geos.Own(GEOSUnaryUnionPrec_r(h, all.get(), kGrid));
    if (!noded)
        return {};
    const GEOSGeometry* input[] = {noded.get()};
    const Geom polygons = geos.Own(GEOSPolygonize_r(h, input, 1));
    if (!polygons)
        return {};

    const Geos::Prepared inDomain = geos.Prepare(domain);
    if (!inDomain)
        return {};
    std::vector<Area> areas;
    std::vector<Geom> shells;   // per area: its outer ring as a polygon
    std::vector<Geom> insides;  // and a point in the area itself (not in its holes)
    const int count = GEOSGetNumGeometries_r(h, polygons.get());
    for (int i = 0; i < count; ++i) {
        const GEOSGeometry* polygon = GEOSGetGeometryN_r(h, polygons.get(), i);
        Geom inside = geos.Own(GEOSPointOnSurface_r(h, polygon));
        // Holes of the ground itself are closed rings too.
        if (!inside || GEOSPreparedContains_r(h, inDomain.get(), inside.get()) != 1)
            continue;
        const GEOSGeometry* exterior = GEOSGetExteriorRing_r(h, polygon);
        if (!exterior)
            continue;
        Area area;
        area.ring = NormalizeRing(geos.Points(exterior));
        if (area.ring.size() < 4)
            continue;
        area.centroid = PointOf(geos, geos.Own(GEOSGetCentroid_r(h, polygon)));
        Geom shell = geos.Polygon(area.ring);
        if (!shell)
            continue;
        areas.push_back(std::move(area));
        shells.push_back(std::move(shell));
        insides.push_back(std::move(inside));
    }

    // Areas do not overlap, so a point of one inside another's outer ring
    // lies in a hole of that other one.
    for (size_t i = 0; i < areas.size(); ++i) {
        const Geos::Prepared shell = geos.Prepare(shells[i]);
        if (!shell)
            continue;
        for (size_t j = 0; j < areas.size(); ++j)
            if (j != i && GEOSPreparedContains_r(h, shell.get(), insides[j].get()) == 1)
                ++areas[j].depth;
    }
    std::sort(areas.begin(), areas.end(), ComesBefore);

    std::vector<std::vector<Point>> rings;
    rings.reserve(areas.size());
    for (Area& area : areas)
        rings.push_back(std::move(area.ring));
    return rings;
}

}  // namespace Section
