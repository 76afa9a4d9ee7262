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

    struct TreeDeleter {
        GEOSContextHandle_t handle;
        void operator()(GEOSSTRtree* t) const { GEOSSTRtree_destroy_r(handle, t); }
    };
    using Tree = std::unique_ptr<GEOSSTRtree, TreeDeleter>;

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
    Tree NewTree() const { return Tree(GEOSSTRtree_create_r(handle_, 10), TreeDeleter{handle_}); }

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

// Interior points that lie on the straight line between their neighbours
// (within a hundredth of the grid) add nothing to a boundary but work: many
// of them along the ground's bottom make the noding quadratic.
std::vector<Point> WithoutCollinear(const std::vector<Point>& points)
{
    constexpr double kOnLine = kGrid / 100;
    std::vector<Point> out;
    for (const Point& p : points) {
        while (out.size() >= 2) {
            const Point& a = out[out.size() - 2];
            const Point& b = out.back();
            const double dx = p.x - a.x, dy = p.y - a.y;
            const double length2 = dx * dx + dy * dy;
            const double along = (b.x - a.x) * dx + (b.y - a.y) * dy;
            const double across = (b.x - a.x) * dy - (b.y - a.y) * dx;
            // b between a and p, and off the line a-p by no more than kOnLine.
            if (!(along > 0 && along < length2 && across * across <= kOnLine * kOnLine * length2))
                break;
            out.pop_back();
        }
        out.push_back(p);
    }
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

using Lines = std::vector<std::vector<Point>>;

// The lines of a geometry (its parts that are lines), as point lists.
void CollectLines(const Geos& geos, const GEOSGeometry* g, Lines& out)
{
    if (!g)
        return;
    const int type = GEOSGeomTypeId_r(geos.Handle(), g);
    if (type == GEOS_LINESTRING || type == GEOS_LINEARRING) {
        std::vector<Point> points = geos.Points(g);
        if (points.size() >= 2)
            out.push_back(std::move(points));
    } else if (type == GEOS_MULTILINESTRING || type == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0; i < GEOSGetNumGeometries_r(geos.Handle(), g); ++i)
            CollectLines(geos, GEOSGetGeometryN_r(geos.Handle(), g, i), out);
    }
}

// Noding in floating point finds where segments cross, but not where a
// vertex misses another line by a rounding error, as the ends of trimmed
// boundaries miss the outline. So every vertex that lies within the grid of
// another segment first becomes a vertex of that segment too: lines then
// meet there exactly, as they would once noded on the grid. Each vertex is
// tested only against the segments whose boxes come near it.
bool JoinVerticesToSegments(const Geos& geos, Lines& lines)
{
    const GEOSContextHandle_t h = geos.Handle();
    struct Segment {
        size_t line, index;
    };
    std::vector<Segment> segments;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t i = 0; i + 1 < lines[l].size(); ++i)
            segments.push_back({l, i});
    const auto box = [&](double x0, double y0, double x1, double y1) {
        return geos.Own(GEOSGeom_createRectangle_r(h, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                                                   std::max(y0, y1)));
    };
    Geos::Tree tree = geos.NewTree();
    std::vector<Geom> boxes;  // the tree keeps pointers to them
    boxes.reserve(segments.size());
    for (Segment& s : segments) {
        const Point& a = lines[s.line][s.index];
        const Point& b = lines[s.line][s.index + 1];
        boxes.push_back(box(a.x, a.y, b.x, b.y));
        if (!tree || !boxes.back())
            return false;
        GEOSSTRtree_insert_r(h, tree.get(), boxes.back().get(), &s);
    }

    struct Cut {
        size_t line, index;
        double t;  // along the segment, 0 to 1
        Point p;
    };
    struct Query {
        const Lines* lines;
        size_t line, vertex;
        Point p;
        std::vector<Cut>* cuts;
    };
    std::vector<Cut> cuts;
    for (size_t l = 0; l < lines.size(); ++l) {
        for (size_t v = 0; v < lines[l].size(); ++v) {
            const Point p = lines[l][v];
            const Geom near = box(p.x - kGrid, p.y - kGrid, p.x + kGrid, p.y + kGrid);
            if (!near)
                return false;
            Query query{&lines, l, v, p, &cuts};
            GEOSSTRtree_query_r(
                h, tree.get(), near.get(),
                [](void* item, void* data) {
                    const Query& q = *static_cast<const Query*>(data);
                    const Segment& s = *static_cast<const Segment*>(item);
                    if (s.line == q.line && (s.index == q.vertex || s.index + 1 == q.vertex))
                        return;  // its own segments
                    const Point& a = (*q.lines)[s.line][s.index];
                    const Point& b = (*q.lines)[s.line][s.index + 1];
                    if (q.p == a || q.p == b)
                        return;
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    const double length2 = dx * dx + dy * dy;
                    const double t = ((q.p.x - a.x) * dx + (q.p.y - a.y) * dy) / length2;
                    if (!(t > 0 && t < 1))
                        return;
                    const double ex = a.x + t * dx - q.p.x, ey = a.y + t * dy - q.p.y;
                    if (ex * ex + ey * ey <= kGrid * kGrid)
                        q.cuts->push_back({s.line, s.index, t, q.p});
                },
                &query);
        }
    }
    if (cuts.empty())
        return true;
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
        return std::tie(a.line, a.index, a.t) < std::tie(b.line, b.index, b.t);
    });
    size_t next = 0;
    for (size_t l = 0; l < lines.size() && next < cuts.size(); ++l) {
        if (cuts[next].line != l)
            continue;
        const std::vector<Point>& old = lines[l];
        std::vector<Point> cut;
        for (size_t i = 0; i < old.size(); ++i) {
            cut.push_back(old[i]);
            for (; next < cuts.size() && cuts[next].line == l && cuts[next].index == i; ++next)
                if (!(cut.back() == cuts[next].p))
                    cut.push_back(cuts[next].p);
        }
        lines[l] = WithoutRepeats(cut);
    }
    return true;
}

// The lines noded where they cross, and merged where they overlap; in
// floating point, or on the grid where that fails.
Geom Node(const Geos& geos, const Lines& lines)
{
    const GEOSContextHandle_t h = geos.Handle();
    std::vector<GEOSGeometry*> parts;
    for (const std::vector<Point>& line : lines)
        if (Geom g = geos.LineString(line))
            parts.push_back(g.release());
    // The collection takes over the parts.
    const Geom all = geos.Own(
        GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), static_cast<unsigned>(parts.size())));
    if (!all) {
        for (GEOSGeometry* g : parts)
            GEOSGeom_destroy_r(h, g);
        return geos.Own(nullptr);
    }
    Geom noded = geos.Own(GEOSUnaryUnion_r(h, all.get()));
    if (!noded)
        noded = geos.Own(GEOSUnaryUnionPrec_r(h, all.get(), kGrid));
    return noded;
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

    // The outline and the boundaries trimmed to the ground, on the grid.
    Lines lines;
    CollectLines(geos, geos.Own(GEOSBoundary_r(h, domain.get())).get(), lines);
    for (const std::vector<Point>& boundary : boundaries) {
        const std::vector<Point> points = WithoutCollinear(WithoutRepeats(boundary));
        if (points.size() < 2 || !IsUsable(points))
            continue;
        const Geom line = geos.LineString(points);
        if (line)
            CollectLines(geos, geos.Own(GEOSIntersectionPrec_r(h, line.get(), domain.get(), kGrid)).get(), lines);
    }
    if (!JoinVerticesToSegments(geos, lines))
        return {};
    const Geom noded = Node(geos, lines);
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
    std::vector<Geom> insides;               // per area: a point in the area itself
    std::vector<const GEOSGeometry*> holes;  // of every area, where the areas it encloses lie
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
        for (int k = 0; k < GEOSGetNumInteriorRings_r(h, polygon); ++k)
            if (const GEOSGeometry* hole = GEOSGetInteriorRingN_r(h, polygon, k))
                holes.push_back(hole);
        areas.push_back(std::move(area));
        insides.push_back(std::move(inside));
    }

    // Areas do not overlap, so an area inside another's outer ring lies in
    // one of that other's holes: the depth of an area is the number of holes
    // around its point. Only the points in a hole's box are tested.
    Geos::Tree tree = geos.NewTree();
    if (!tree)
        return {};
    std::vector<size_t> index(areas.size());
    for (size_t j = 0; j < areas.size(); ++j) {
        index[j] = j;
        GEOSSTRtree_insert_r(h, tree.get(), insides[j].get(), &index[j]);
    }
    for (const GEOSGeometry* hole : holes) {
        const Geom inside = geos.Polygon(geos.Points(hole));
        const Geos::Prepared prepared = inside ? geos.Prepare(inside) : Geos::Prepared(nullptr, {h});
        if (!prepared)
            continue;
        struct Query {
            GEOSContextHandle_t h;
            const GEOSPreparedGeometry* hole;
            const std::vector<Geom>* points;
            std::vector<Area>* areas;
        } query{h, prepared.get(), &insides, &areas};
        GEOSSTRtree_query_r(
            h, tree.get(), inside.get(),
            [](void* item, void* data) {
                const Query& q = *static_cast<const Query*>(data);
                const size_t j = *static_cast<const size_t*>(item);
                if (GEOSPreparedContains_r(q.h, q.hole, (*q.points)[j].get()) == 1)
                    ++(*q.areas)[j].depth;
            },
            &query);
    }
    std::sort(areas.begin(), areas.end(), ComesBefore);

    std::vector<std::vector<Point>> rings;
    rings.reserve(areas.size());
    for (Area& area : areas)
        rings.push_back(std::move(area.ring));
    return rings;
}

}  // namespace Section
