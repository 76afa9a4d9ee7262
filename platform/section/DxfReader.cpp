/*
 * Reads the text of a DXF drawing into point lists, one group per kind of layer the filter asks
 * for. Parser::Run takes code/value pairs from PairReader, collects those of an entity and passes
 * them to ReadEntity once the next code 0 shows that it is complete. Polylines become shapes
 * straight away, while LINE segments wait until TakeShapes joins them through ChainBuilder, so Run
 * must have succeeded first. Entities hold views into the text, which has to outlive the parser.
 * Damage that is noticed anywhere refuses the whole drawing.
 */
#include "platform/section/DxfReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <new>

#include "platform/section/DxfText.h"

namespace Section {

namespace {

// LINE ends this close meet; a LINE this short is none.
constexpr double kJoin = 1e-6;

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Folds the case of ASCII letters only; other bytes must be equal, so names that differ in the
// case of an accented letter do not match.
bool SameNameNoCase(std::string_view a, std::string_view b)
{
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(ca) != lower(cb))
            return false;
    }
    return true;
}

// The group-code/value line pairs of the file.
class PairReader {
public:
    explicit PairReader(std::string_view content) : text_(content)
    {
        // A UTF-8 byte order mark would otherwise stick to the first group code and make it
        // unreadable.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }

    // END means that no line is left; DAMAGED means a code without a value line, or a code line
    // that is not a whole number.
    enum Result { PAIR, END, DAMAGED };

    Result Next(int& code, std::string_view& value)
    {
        std::string_view codeLine;
        if (!Line(codeLine))
            return END;
        if (!Line(value))
            return DAMAGED;
        codeLine = Trim(codeLine);
        const auto [end, ec] = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
        // The number must fill the line: "10x" parses as 10 but stops before the x, and is
        // refused.
        if (codeLine.empty() || ec != std::errc() || end != codeLine.data() + codeLine.size())
            return DAMAGED;
        return PAIR;
    }

private:
    bool Line(std::string_view& line)
    {
        if (pos_ >= text_.size())
            return false;
        const size_t end = text_.find('\n', pos_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // May end up one past the end of the text after a last line without a newline; the test at
        // the top allows for that.
        pos_ = stop + 1;
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool Normalize(Vec3& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negation so that a NaN length fails too. On false the vector is unchanged.
    if (!(length > 1e-12) || !std::isfinite(length))
        return false;
    v = {v.x / length, v.y / length, v.z / length};
    return true;
}

// Object coordinate system of a planar entity, from its extrusion direction
// (the DXF "arbitrary axis" rule).
class Ocs {
public:
    // A normal that is +Z already, or has no usable length, keeps the default axes, and ToWorld
    // then returns x and y as they are.
    explicit Ocs(Vec3 normal)
    {
        if (!Normalize(normal) || (normal.x == 0 && normal.y == 0 && normal.z == 1))
            return;
        n_ = normal;
        // Close to the Z axis a cross product with Z would be nearly zero, so Y is used. A normal
        // of (0, 0, -1) gives the axes (-1, 0, 0) and (0, 1, 0): the point (5, 2) becomes (-5, 2),
        // a mirrored drawing.
        if (std::fabs(n_.x) < 1.0 / 64 && std::fabs(n_.y) < 1.0 / 64)
            ax_ = Cross({0, 1, 0}, n_);
        else
            ax_ = Cross({0, 0, 1}, n_);
        Normalize(ax_);
        ay_ = Cross(n_, ax_);
        Normalize(ay_);
    }
    Point ToWorld(double x, double y, double z) const
    {
        // The world z is dropped; the elevation still shifts x and y when the normal is tilted.
        return {x * ax_.x + y * ay_.x + z * n_.x, x * ax_.y + y * ay_.y + z * n_.y};
    }

private:
    Vec3 ax_{1, 0, 0}, ay_{0, 1, 0}, n_{0, 0, 1};
};

// The pairs of one entity, as they stand in the file.
struct Entity {
    std::string_view type;
    std::vector<std::pair<int, std::string_view>> pairs;
    // Position among the entities read; TakeShapes sorts by it to restore the order of the file.
    size_t order = 0;
};

class Parser {
public:
    explicit Parser(const DxfFilter& filter) : filter_(filter) {}

    bool Run(std::string_view content);
    DxfShapes TakeShapes();

private:
    using Kinds = unsigned;  // bit k: the entity's layer is the layer of kind k

    bool ReadEntity(const Entity& entity);
    bool PolylineStart(const Entity& entity);
    bool Vertex(const Entity& entity);
    void PolylineEnd();
    Kinds KindsOf(std::string_view rawLayer);
    void AddShape(Kinds kinds, Shape shape, size_t order);

    // A reference, so the filter must outlive the parser.
    const DxfFilter& filter_;
    CDxfTextDecoder decoder_;
    // Keyed by the undecoded bytes of the name. Results are kept for good, so the version and code
    // page from HEADER must be known before the first layer is looked up.
    std::map<std::string, Kinds, std::less<>> layerKinds_;
    std::array<std::vector<std::pair<size_t, Shape>>, kCadKindCount> shapes_;

    struct Segment {
        Point a, b;
        size_t order;
    };
    std::array<std::vector<Segment>, kCadKindCount> segments_;

    // The POLYLINE whose VERTEX entities are being read.
    struct Pending {
        Kinds kinds = 0;
        bool is3d = false;
        bool closed = false;
        double elevation = 0;
        Ocs ocs{Vec3{0, 0, 1}};
        Shape shape;
        size_t order = 0;
    };
    // Also empty when the filter turned the POLYLINE down; its vertices are then parsed but not
    // kept.
    std::optional<Pending> polyline_;
};

// In the C locale, whatever the user's.
bool ParseNumber(std::string_view text, double& out)
{
    text = Trim(text);
    // std::from_chars does not accept a leading plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars reads "inf" and "nan" as numbers, hence the last test. On false `out` may already
    // hold a partly read value.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool ParseInt(std::string_view text, int& out)
{
    text = Trim(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Reads the groups every entity shares; false when one does not parse.
struct Common {
    std::string_view layer;
    bool paperSpace = false;
    int flags = 0;
    double elevation = 0;
    Vec3 extrusion{0, 0, 1};
};

// A group that is absent keeps its default, and of a repeated group the last one counts.
bool ReadCommon(const Entity& entity, Common& common)
{
    for (const auto& [code, value] : entity.pairs) {
        int number = 0;
        switch (code) {
        case 8:
            common.layer = value;
            break;
        case 67:
            if (!ParseInt(value, number))
                return false;
            common.paperSpace = number == 1;
            break;
        case 70:
            if (!ParseInt(value, common.flags))
                return false;
            break;
        case 38:
            if (!ParseNumber(value, common.elevation))
                return false;
            break;
        case 210:
            if (!ParseNumber(value, common.extrusion.x))
                return false;
            break;
        case 220:
            if (!ParseNumber(value, common.extrusion.y))
                return false;
            break;
        case 230:
            if (!ParseNumber(value, common.extrusion.z))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// An entity has no end mark of its own: its pairs are gathered until the next code 0, which may
// start another entity or end the section. Returns true only on reaching the EOF keyword.
bool Parser::Run(std::string_view content)
{
    PairReader reader(content);
    std::string section;
    std::string headerVariable;
    std::optional<Entity> entity;
    size_t order = 0;
    for (;;) {
        int code = 0;
        std::string_view value;
        const PairReader::Result result = reader.Next(code, value);
        if (result != PairReader::PAIR)
            return false;  // the file ends before its EOF
        if (code != 0) {
            if (section == "HEADER") {
                // Code 9 names a header variable and the pairs after it carry its value, so the
                // name is remembered until the next 9.
                if (code == 9)
                    headerVariable = Trim(value);
                else if (code == 1 && headerVariable == "$ACADVER")
                    decoder_.SetVersion(Trim(value));
                else if (code == 3 && headerVariable == "$DWGCODEPAGE")
                    decoder_.SetCodePage(Trim(value));
            } else if (entity) {
                entity->pairs.emplace_back(code, value);
            }
            continue;
        }
        // Has to come before the keyword is acted on, while the section and any open polyline are
        // still those the entity belongs to.
        if (entity && !ReadEntity(*entity))
            return false;
        entity.reset();
        const std::string_view keyword = Trim(value);
        if (keyword == "EOF") {
            // Here and at the section marks, a POLYLINE that was never closed by SEQEND is still
            // stored.
            PolylineEnd();
            return true;
        }
        if (keyword == "SECTION") {
            // The section's name stands in the pair right after the keyword, under code 2.
            if (reader.Next(code, value) != PairReader::PAIR || code != 2)
                return false;
            PolylineEnd();
            section = Trim(value);
        } else if (keyword == "ENDSEC") {
            PolylineEnd();
            // With no section name set, entities outside ENTITIES, such as those in block
            // definitions, are passed over.
            section.clear();
        } else if (section == "ENTITIES") {
            entity.emplace();
            entity->type = keyword;
            entity->order = order++;
        }
    }
}

// False means damaged. An entity that is of no interest or is filtered out returns true, so
// reading goes on.
bool Parser::ReadEntity(const Entity& entity)
{
    if (entity.type == "VERTEX")
        return Vertex(entity);
    if (entity.type == "SEQEND") {
        PolylineEnd();
        return true;
    }
    // Whatever is neither VERTEX nor SEQEND ends an open polyline, so later vertices cannot be
    // added to it.
    PolylineEnd();
    if (entity.type == "POLYLINE")
        return PolylineStart(entity);
    const bool lwpolyline = entity.type == "LWPOLYLINE";
    const bool line = entity.type == "LINE";
    // Left before the groups are parsed, so a malformed number in an entity of another type does
    // not refuse the drawing.
    if (!lwpolyline && !line)
        return true;
    Common common;
    if (!ReadCommon(entity, common))
        return false;
    const Kinds kinds = KindsOf(common.layer);

    if (line) {
        double v[4] = {0, 0, 0, 0};
        for (const auto& [code, value] : entity.pairs) {
            // Slots 0 to 3 are x and y of the start, then x and y of the end; a coordinate that is
            // absent stays 0.
            const int slot = code == 10 ? 0 : code == 20 ? 1 : code == 11 ? 2 : code == 21 ? 3 : -1;
            if (slot >= 0 && !ParseNumber(value, v[slot]))
                return false;
        }
        // The filter is applied after parsing, so a malformed LINE refuses the drawing even on a
        // layer nobody asked for.
        if (kinds == 0 || !filter_.lineChains || (common.paperSpace && !filter_.paperSpace))
            return true;
        // The ends of a LINE are world coordinates already and need no Ocs.
        const Segment segment{{v[0], v[1]}, {v[2], v[3]}, entity.order};
        if (std::hypot(segment.a.x - segment.b.x, segment.a.y - segment.b.y) <= kJoin)
            return true;
        // Several kinds may name the same layer: with bits 0 and 1 set, the segment is stored once
        // for each of the two.
        for (int k = 0; k < kCadKindCount; ++k)
            if (kinds & (1u << k))
                segments_[k].push_back(segment);
        return true;
    }

    // LWPOLYLINE: each 10 starts a vertex, its 20 follows.
    std::vector<Point> vertices;
    // Set between a 10 and its 20. A second 10, a 20 without a 10, or a 10 left over at the end
    // counts as damage.
    bool awaitingY = false;
    for (const auto& [code, value] : entity.pairs) {
        if (code == 10) {
            if (awaitingY)
                return false;
            vertices.emplace_back();
            if (!ParseNumber(value, vertices.back().x))
                return false;
            awaitingY = true;
        } else if (code == 20) {
            if (!awaitingY || !ParseNumber(value, vertices.back().y))
                return false;
            awaitingY = false;
        }
    }
    if (awaitingY)
        return false;
    if (kinds == 0 || !filter_.lwpolylines || (common.paperSpace && !filter_.paperSpace))
        return true;
    const Ocs ocs(common.extrusion);
    Shape shape;
    for (size_t i = 0; i < vertices.size(); ++i)
        shape.Append(ocs.ToWorld(vertices[i].x, vertices[i].y, common.elevation), 0, static_cast<std::int32_t>(i));
    // Bit 1 marks a closed polyline; AddShape supplies the closing point.
    shape.closed = (common.flags & 1) != 0;
    AddShape(kinds, std::move(shape), entity.order);
    return true;
}

// Only opens the polyline: its points come in later VERTEX entities. ReadEntity has already stored
// any earlier one, so nothing is overwritten here.
bool Parser::PolylineStart(const Entity& entity)
{
    Common common;
    if (!ReadCommon(entity, common))
        return false;
    Pending pending;
    // A POLYLINE carries its elevation in group 30, not in the 38 that ReadCommon reads for an
    // LWPOLYLINE.
    for (const auto& [code, value] : entity.pairs)
        if (code == 30 && !ParseNumber(value, pending.elevation))
            return false;
    // Polygon and polyface meshes are surfaces, not lines.
    if ((common.flags & (16 | 64)) != 0 || !filter_.polylines || (common.paperSpace && !filter_.paperSpace))
        return true;
    pending.kinds = KindsOf(common.layer);
    if (pending.kinds == 0)
        return true;
    pending.is3d = (common.flags & 8) != 0;
    pending.closed = (common.flags & 1) != 0;
    pending.ocs = Ocs(common.extrusion);
    pending.order = entity.order;
    polyline_ = std::move(pending);
    return true;
}

bool Parser::Vertex(const Entity& entity)
{
    double x = 0, y = 0, z = 0;
    int flags = 0;
    for (const auto& [code, value] : entity.pairs) {
        if ((code == 10 && !ParseNumber(value, x)) || (code == 20 && !ParseNumber(value, y)) ||
            (code == 30 && !ParseNumber(value, z)) || (code == 70 && !ParseInt(value, flags)))
            return false;
    }
    // Frame points of a spline-fit polyline are not on the curve.
    if (!polyline_ || (flags & 16) != 0)
        return true;
    Shape& shape = polyline_->shape;
    // Counts the points kept so far, so skipped frame points leave no gap: if the third vertex is
    // a frame point, the fourth gets number 2.
    const auto number = static_cast<std::int32_t>(shape.points.size());
    // Vertices of a 3D polyline are world coordinates. Those of a flat one lie in its own plane,
    // at the elevation of the polyline; their own z is not used.
    if (polyline_->is3d)
        shape.Append({x, y}, 0, number);
    else
        shape.Append(polyline_->ocs.ToWorld(x, y, polyline_->elevation), 0, number);
    return true;
}

void Parser::PolylineEnd()
{
    if (!polyline_)
        return;
    Pending pending = std::move(*polyline_);
    // Moving out of an optional leaves it engaged, so without the reset the next call would store
    // an emptied polyline.
    polyline_.reset();
    pending.shape.closed = pending.closed;
    AddShape(pending.kinds, std::move(pending.shape), pending.order);
}

// Returns 0 for a layer that no kind asks for. That answer is cached too, so a name is decoded and
// compared only the first time it appears.
Parser::Kinds Parser::KindsOf(std::string_view rawLayer)
{
    const auto found = layerKinds_.find(rawLayer);
    if (found != layerKinds_.end())
        return found->second;
    const std::string name = decoder_.Decode(std::string(rawLayer));
    Kinds kinds = 0;
    // A kind takes part when it is switched on and its layer name is not blank.
    for (int k = 0; k < kCadKindCount; ++k)
        if (filter_.kinds[k] && !Trim(filter_.layers[k]).empty() && SameNameNoCase(name, filter_.layers[k]))
            kinds |= 1u << k;
    layerKinds_.emplace(std::string(rawLayer), kinds);
    return kinds;
}

void Parser::AddShape(Kinds kinds, Shape shape, size_t order)
{
    if (shape.points.size() < 2)
        return;
    // A closed shape repeats its first point at the end: a square of 4 vertices gets 5 points, the
    // last with the entity and vertex numbers of the first. If the ends are equal already, nothing
    // is added.
    if (shape.closed && !(shape.points.front() == shape.points.back()))
        shape.Append(shape.points.front(), shape.entity.front(), shape.vertex.front());
    for (int k = 0; k < kCadKindCount; ++k)
        if (kinds & (1u << k))
            shapes_[k].emplace_back(order, shape);
}

// Grid cells as wide as the join tolerance, each holding the ends that
// head a cluster there: open addressing in one array, so that a lookup
// touches one place in memory, not a node and a list.
class CellTable {
public:
    using Key = std::pair<std::int64_t, std::int64_t>;

    // `most` is the largest number of inserts. The table stays at most half full, so a probe
    // always reaches an empty slot; 100 ends give 256 slots. The size is a power of two, which
    // lets the mask stand in for a modulo.
    explicit CellTable(size_t most)
    {
        size_t size = 16;
        while (size < 2 * most)
            size *= 2;
        slots_.resize(size);
        mask_ = size - 1;
    }

    // Two values no further apart than kJoin fall into the same or adjacent cells: 0.0000025 is in
    // cell 2 and 0.0000031 in cell 3.
    static Key CellOf(const Point& p)
    {
        const auto cell = [](double v) -> std::int64_t {
            const double c = std::floor(v / kJoin);
            // Beyond the grid only equal values meet, and their bits tell them apart.
            return std::fabs(c) < 9e18 ? static_cast<std::int64_t>(c) : std::bit_cast<std::int64_t>(v);
        };
        return {cell(p.x), cell(p.y)};
    }

    void Insert(const Key& key, size_t end)
    {
        size_t i = Hash(key) & mask_;
        while (slots_[i].end != kEmpty)
            i = (i + 1) & mask_;
        slots_[i] = {key, end};
    }

    template <class Visit>
    void ForEach(const Key& key, Visit visit) const
    {
        // Goes on past a match up to the first empty slot, since one cell can hold several heads:
        // its diagonal is longer than kJoin.
        for (size_t i = Hash(key) & mask_; slots_[i].end != kEmpty; i = (i + 1) & mask_)
            if (slots_[i].key == key)
                visit(slots_[i].end);
    }

private:
    static constexpr size_t kEmpty = ~size_t(0);
    struct Slot {
        Key key{};
        size_t end = kEmpty;
    };

    // Every bit of both coordinates reaches the slot: with a plain sum such
    // as x * 31 + y, the cells along a line of slope -31 would share one.
    static std::uint64_t Mix(std::uint64_t z)
    {
        z += 0x9E3779B97F4A7C15u;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    static size_t Hash(const Key& k)
    {
        // The first coordinate is mixed before the second joins it, so that swapping the two does
        // not simply give the same hash.
        return static_cast<size_t>(Mix(Mix(static_cast<std::uint64_t>(k.first)) ^ static_cast<std::uint64_t>(k.second)));
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

// Joins segments where their ends meet, each chain grown from the earliest
// segment not yet taken, first forwards, then backwards; at a branch the
// earliest free segment goes on. Ends meet when they lie within kJoin of the
// first end of their cluster.
class ChainBuilder {
public:
    explicit ChainBuilder(const std::vector<Point>& ends) : used_(ends.size() / 2, false), cluster_(ends.size())
    {
        // An end's cluster lies in its cell or a neighbouring one.
        CellTable heads(ends.size());
        // An end joins an earlier head or becomes a head itself. With ends at 0, 0.0000008 and
        // 0.0000016, the second joins the first, but the third is too far from that head and
        // starts its own cluster, so the tolerance does not creep along a row of points.
        for (size_t e = 0; e < ends.size(); ++e) {
            const CellTable::Key key = CellTable::CellOf(ends[e]);
            size_t found = e;
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                for (std::int64_t dy = -1; dy <= 1; ++dy)
                    heads.ForEach({key.first + dx, key.second + dy}, [&](size_t first) {
                        // Taking the lowest index in reach makes the result independent of the
                        // order in which the table visits its slots.
                        if (first < found && std::hypot(ends[first].x - ends[e].x, ends[first].y - ends[e].y) <= kJoin)
                            found = first;
                    });
            if (found == e)
                heads.Insert(key, e);
            cluster_[e] = found;
        }
        // The members of each cluster side by side, ascending, so that the
        // first free one is the earliest segment.
        begin_.assign(ends.size() + 1, 0);
        // A counting sort by head. If the heads are 0, 1, 1, 3, the counts add up to begin_ = 0,
        // 1, 3, 3, 4, and the members of head 1 stand at places 1 and 2.
        for (const size_t head : cluster_)
            ++begin_[head + 1];
        for (size_t i = 0; i < ends.size(); ++i)
            begin_[i + 1] += begin_[i];
        // Serves as the write position of each cluster while members_ is filled, and is set back
        // to the starts afterwards for Grow.
        next_.assign(begin_.begin(), begin_.end() - 1);
        members_.resize(ends.size());
        for (size_t e = 0; e < ends.size(); ++e)
            members_[next_[cluster_[e]]++] = e;
        next_.assign(begin_.begin(), begin_.end() - 1);
    }

    // Ends e and e ^ 1 belong to segment e / 2; the chain lists end indices.
    std::vector<size_t> Chain(size_t first)
    {
        used_[first] = true;
        std::vector<size_t> forward{2 * first, 2 * first + 1};
        Grow(forward);
        // The same segment turned round, so that Grow continues from its start.
        std::vector<size_t> backward{2 * first + 1, 2 * first};
        Grow(backward);
        // Read in reverse, without the first segment's own pair, which forward already holds. If
        // segment 1 ends where segment 0 starts, backward is 1, 0, 3, 2; this yields 2, 3, and
        // with forward the chain is 2, 3, 0, 1.
        std::vector<size_t> chain(backward.rbegin(), backward.rend() - 2);
        chain.insert(chain.end(), forward.begin(), forward.end());
        return chain;
    }
    bool IsUsed(size_t segment) const { return used_[segment]; }
    bool Meet(size_t end, size_t other) const { return cluster_[end] == cluster_[other]; }

private:
    // Extends the chain from its last end until no free segment meets it there. Each round uses up
    // a segment, so a loop of lines ends as well.
    void Grow(std::vector<size_t>& chain)
    {
        for (;;) {
            const size_t head = cluster_[chain.back()];
            size_t& next = next_[head];
            // A used segment never becomes free again, so the position only moves on and members
            // already passed are not looked at twice, even at a busy junction.
            while (next < begin_[head + 1] && used_[members_[next] / 2])
                ++next;
            if (next == begin_[head + 1])
                return;
            const size_t end = members_[next];
            used_[end / 2] = true;
            // The segment is entered at the end that meets the chain and left at its other end, e
            // ^ 1, where the next round continues.
            chain.push_back(end);
            chain.push_back(end ^ 1);
        }
    }

    std::vector<bool> used_;
    std::vector<size_t> cluster_;  // per end: the first end of its cluster
    std::vector<size_t> members_;  // the ends of each cluster, cluster by cluster
    std::vector<size_t> begin_;    // per head: where its members start in members_
    std::vector<size_t> next_;     // per head: its first member not yet looked at
};

// Moves the shapes out of the parser, so it can be called once, after Run has returned true.
DxfShapes Parser::TakeShapes()
{
    for (int k = 0; k < kCadKindCount; ++k) {
        const std::vector<Segment>& segments = segments_[k];
        std::vector<Point> ends;
        ends.reserve(segments.size() * 2);
        for (const Segment& s : segments) {
            ends.push_back(s.a);
            ends.push_back(s.b);
        }
        ChainBuilder chains(ends);
        for (size_t s = 0; s < segments.size(); ++s) {
            if (chains.IsUsed(s))
                continue;
            const std::vector<size_t> chain = chains.Chain(s);
            // Pairs of ends, one pair a segment, each meeting the next; a
            // point shared by two segments counts for the earlier one.
            Shape shape;
            shape.Append(ends[chain[0]], 0, 0);
            // Takes the far end of each pair: a chain of 3 segments has 6 ends and gives 4 points,
            // from places 0, 1, 3 and 5, with segment numbers 0, 0, 1 and 2.
            for (size_t i = 1; i < chain.size(); i += 2)
                shape.Append(ends[chain[i]], static_cast<std::int32_t>(i / 2), 1);
            // More than 3 points means at least three segments, so two lines running out and back
            // are not taken for a ring.
            shape.closed = shape.points.size() > 3 && chains.Meet(chain.front(), chain.back());
            // The two ends may differ by up to the tolerance; copying the first makes the ring
            // close exactly.
            if (shape.closed)
                shape.points.back() = shape.points.front();
            // A chain takes the place of its earliest segment, which is the one it was grown from.
            shapes_[k].emplace_back(segments[s].order, std::move(shape));
        }
        std::stable_sort(shapes_[k].begin(), shapes_[k].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    DxfShapes out;
    for (int k = 0; k < kCadKindCount; ++k)
        for (auto& [order, shape] : shapes_[k])
            out[k].push_back(std::move(shape));
    return out;
}

}  // namespace

std::optional<DxfShapes> ReadDxfShapes(std::string_view content, const DxfFilter& filter)
{
    // The binary form of DXF opens with these words and has no line pairs to read.
    if (content.substr(0, 18) == "AutoCAD Binary DXF")
        return std::nullopt;
    try {
        Parser parser(filter);
        // On damage the shapes read so far are dropped with the parser, so the caller never gets
        // part of a drawing.
        if (!parser.Run(content))
            return std::nullopt;
        return parser.TakeShapes();
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // a drawing too large for memory is refused like a damaged one
    }
}

}  // namespace Section
