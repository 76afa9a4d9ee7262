/*
 * Turns a drawing into one JSON object and back. WriteLmv stores pens and layers as tables and
 * lets each element refer to them by index. ReadLmv parses the text and fills a local drawing in
 * the order settings, pens, layers, elements, since ReadElement takes its index bounds from the
 * tables already read. The small readers throw on a missing key, a wrong type or a bad value, and
 * ReadLmv turns that into false. The key names are the contract between the two halves, so a key
 * changed in one must change in the other.
 */
#include "platform/cad/LmvFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace cad {

using nlohmann::json;

namespace {

json Points(const std::vector<CadPoint>& points)
{
    // Starting from an explicit array makes an empty list come out as [] rather than null, which
    // ReadPoints would refuse.
    json list = json::array();
    for (const CadPoint& p : points)
        list.push_back(json::array({p.x, p.y}));
    return list;
}

json Point(const CadPoint& p) { return json::array({p.x, p.y}); }

}  // namespace

// Gives one compact line of JSON ended by CR LF, which the parser skips as white space. The
// library sorts object keys, so their order in the text is not the order of the assignments here.
std::string WriteLmv(const CadDrawing& d)
{
    json root;
    root["format"] = "lmv";
    root["version"] = LMV_VERSION;
    // A braced list of pairs that each start with a string becomes a JSON object, so this is read
    // back by key and not by position.
    root["paper"] = {{"size", d.paper.size}, {"orientation", d.paper.orientation}, {"margin", d.paper.margin},
                     {"x", d.paper.x}, {"y", d.paper.y}};
    root["origin"] = {{"mode", d.origin.mode}, {"sheetX", d.origin.sheetX}, {"sheetY", d.origin.sheetY},
                      {"x", d.origin.x}, {"y", d.origin.y}};
    root["scale"] = d.scale;
    root["textRatio"] = d.textRatio;
    root["saveFactor"] = d.saveFactor;
    root["drawMode"] = d.drawMode;
    // Elements hold positions in this table and in the layers, so both are written in full and in
    // their existing order.
    json pens = json::array();
    for (const CadPen& p : d.pens)
        pens.push_back({{"name", p.name}, {"kind", p.lineKind}, {"number", p.penNumber}, {"width", p.widthMm},
                        {"colour", ColorToHex(p.colour)}, {"colour2", ColorToHex(p.colour2)}, {"dashes", p.dashes}});
    root["pens"] = std::move(pens);
    json layers = json::array();
    for (const CadLayer& l : d.layers)
        layers.push_back({{"group", l.group}, {"groupName", l.groupName}, {"name", l.name}});
    root["layers"] = std::move(layers);

    json elements = json::array();
    for (const CadElement& e : d.elements) {
        // An index that a later reset left dangling is none, as the tables read back.
        json item = {{"layer", d.LayerAt(e.layer) ? e.layer : -1}, {"pen", d.PenAt(e.pen) ? e.pen : -1}};
        // The variant's alternative decides "type" and the fields beside it. A new kind of shape
        // needs a branch here and one in ReadElement, which refuses an item without a known type.
        if (const auto* line = std::get_if<CadPolyline>(&e.shape)) {
            item["type"] = "polyline";
            item["points"] = Points(line->points);
        } else if (const auto* hatch = std::get_if<CadHatch>(&e.shape)) {
            item["type"] = "hatch";
            item["pattern"] = hatch->pattern;
            item["level"] = hatch->level;
            item["pitch"] = hatch->pitch;
            item["angle"] = hatch->angle;
            item["points"] = Points(hatch->points);
        } else if (const auto* text = std::get_if<CadText>(&e.shape)) {
            item["type"] = "text";
            item["text"] = text->text;
            item["x"] = text->at.x;
            item["y"] = text->at.y;
            item["height"] = text->height;
            item["width"] = text->width;
            item["spacing"] = text->spacing;
            item["angle"] = text->angle;
            item["alignment"] = text->alignment;
        } else if (const auto* dim = std::get_if<CadDimension>(&e.shape)) {
            item["type"] = "dimension";
            // The two ends go out as nested pairs, [[x, y], [x, y]], and ReadElement insists on
            // exactly two of them.
            item["line"] = json::array({Point(dim->lineFrom), Point(dim->lineTo)});
            item["points"] = json::array({Point(dim->first), Point(dim->second)});
            item["arrow"] = dim->arrowKind;
            item["textSide"] = dim->textSide;
            item["flags"] = dim->flags;
            item["sizes"] = dim->sizes;
            item["label"] = {{"mode", dim->label.mode},       {"position", dim->label.position},
                             {"text", dim->label.text},       {"visible", dim->label.visible},
                             {"offset", dim->label.offset},   {"flags", dim->label.flags}};
        }
        elements.push_back(std::move(item));
    }
    root["elements"] = std::move(elements);
    // Texts are checked UTF-8 on the way in; replace keeps a stray byte from aborting the save.
    return root.dump(-1, ' ', false, json::error_handler_t::replace) + "\r\n";
}

namespace {

// Every check throws; the caller turns any throw into a failed read.
struct Bad {};

// Every key is required, because a missing one throws instead of giving a default. The result is a
// reference into the parsed tree and lives only as long as that tree.
const json& Field(const json& object, const char* key)
{
    if (!object.is_object())
        throw Bad{};
    auto it = object.find(key);
    if (it == object.end())
        throw Bad{};
    return *it;
}

// Takes integers as well as fractions, so 3 reads as 3.0, but not true, null or a number in
// quotes.
double Number(const json& value)
{
    if (!value.is_number())
        throw Bad{};
    const double v = value.get<double>();
    if (!std::isfinite(v))
        throw Bad{};
    return v;
}

double Number(const json& object, const char* key) { return Number(Field(object, key)); }

// Only JSON integers pass; 5.0 is a float to the library and is refused. The default bounds are
// those of a signed 16-bit value, so 40000 throws unless the caller gives a wider range.
int Integer(const json& object, const char* key, int lo = -32768, int hi = 32767)
{
    const json& value = Field(object, key);
    if (!value.is_number_integer())
        throw Bad{};
    // Above 2^63 the library holds the number unsigned; read signed it would wrap.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::max(hi, 0)))
            throw Bad{};
        return static_cast<int>(value.get<std::uint64_t>());
    }
    // From parsed text only negative numbers get here, as the parser holds the others unsigned.
    // The -1 for "no layer" or "no pen" takes this path and passes with a lower bound of -1.
    const auto v = value.get<long long>();
    if (v < lo || v > hi)
        throw Bad{};
    return static_cast<int>(v);
}

std::string Text(const json& object, const char* key)
{
    const json& value = Field(object, key);
    if (!value.is_string())
        throw Bad{};
    return value.get<std::string>();
}

// Checks the form before HexToColor gets the text: exactly six hex digits in either case. "FF8000"
// passes, while "#FF8000" fails on its length of seven.
COLORREF Colour(const json& object, const char* key)
{
    const std::string text = Text(object, key);
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw Bad{};
    return HexToColor(text);
}

CadPoint ReadPoint(const json& value)
{
    if (!value.is_array() || value.size() != 2)
        throw Bad{};
    return {Number(value[0]), Number(value[1])};
}

// An empty list is accepted here; the least number of points depends on the shape, so ReadElement
// checks it.
std::vector<CadPoint> ReadPoints(const json& object, const char* key)
{
    const json& list = Field(object, key);
    if (!list.is_array())
        throw Bad{};
    std::vector<CadPoint> points;
    points.reserve(list.size());
    for (const json& p : list)
        points.push_back(ReadPoint(p));
    return points;
}

// Needs the layers and pens of d to be filled already, since their sizes give the upper bounds of
// the two indices.
CadElement ReadElement(const json& item, const CadDrawing& d)
{
    CadElement e;
    // The size becomes an int before 1 is taken off, so an empty table gives -1 and not a wrapped
    // size_t. With three layers the highest index is 2.
    e.layer = Integer(item, "layer", -1, static_cast<int>(d.layers.size()) - 1);
    e.pen = Integer(item, "pen", -1, static_cast<int>(d.pens.size()) - 1);
    const std::string type = Text(item, "type");
    if (type == "polyline") {
        CadPolyline line{ReadPoints(item, "points")};
        if (line.points.size() < 2)
            throw Bad{};
        e.shape = std::move(line);
    } else if (type == "hatch") {
        // The values are passed by position, so their order must follow the members of CadHatch;
        // the same holds for the text and label below.
        CadHatch hatch{Integer(item, "pattern"), Number(item, "level"), Number(item, "pitch"),
                       Number(item, "angle"), ReadPoints(item, "points")};
        // An outline needs three corners to enclose an area, where a polyline does with two
        // points.
        if (hatch.points.size() < 3)
            throw Bad{};
        e.shape = std::move(hatch);
    } else if (type == "text") {
        CadText text{Text(item, "text"),          {Number(item, "x"), Number(item, "y")},
                     Number(item, "height"),      Number(item, "width"),
                     Number(item, "spacing"),     Number(item, "angle"),
                     Integer(item, "alignment")};
        // A height of 0 is refused, but a width of 0 is allowed.
        if (text.text.empty() || !(text.height > 0) || text.width < 0)
            throw Bad{};
        e.shape = std::move(text);
    } else if (type == "dimension") {
        const json& line = Field(item, "line");
        const json& points = Field(item, "points");
        const json& sizes = Field(item, "sizes");
        // The lengths are checked before anything is indexed: the two pairs are read at 0 and 1,
        // and the loop below reads exactly five sizes.
        if (!line.is_array() || line.size() != 2 || !points.is_array() || points.size() != 2 ||
            !sizes.is_array() || sizes.size() != 5)
            throw Bad{};
        CadDimension dim;
        dim.lineFrom = ReadPoint(line[0]);
        dim.lineTo = ReadPoint(line[1]);
        dim.first = ReadPoint(points[0]);
        dim.second = ReadPoint(points[1]);
        dim.arrowKind = Integer(item, "arrow");
        dim.textSide = Integer(item, "textSide");
        dim.flags = Integer(item, "flags");
        for (size_t i = 0; i < 5; ++i)
            dim.sizes[i] = Number(sizes[i]);
        const json& label = Field(item, "label");
        dim.label = {Integer(label, "mode"), Integer(label, "position"), Text(label, "text"),
                     Integer(label, "visible"), Number(label, "offset"), Integer(label, "flags")};
        e.shape = std::move(dim);
    } else {
        // An unknown type fails the whole read, so no element is dropped silently.
        throw Bad{};
    }
    return e;
}

}  // namespace

// Returns false for text it can't accept and leaves out as it was; out changes only on success.
bool ReadLmv(const std::string& text, CadDrawing& out)
{
    // The parser takes a NUL byte for the end of the text: whatever follows
    // it would be dropped unseen.
    if (text.find('\0') != std::string::npos)
        return false;
    try {
        // Malformed JSON throws a library exception, which ends in the same false as a failed
        // check.
        const json root = json::parse(text);
        if (Text(root, "format") != "lmv")
            return false;
        // A file with a higher version than this code writes is refused rather than read in part.
        const int version = Integer(root, "version", 1, 1000000);
        if (version > LMV_VERSION)
            return false;

        CadDrawing d;
        const json& paper = Field(root, "paper");
        d.paper = {Integer(paper, "size"), Integer(paper, "orientation"), Number(paper, "margin"),
                   Number(paper, "x"), Number(paper, "y")};
        const json& origin = Field(root, "origin");
        d.origin = {Integer(origin, "mode"), Number(origin, "sheetX"), Number(origin, "sheetY"),
                    Number(origin, "x"), Number(origin, "y")};
        // A scale of 0 is accepted, a negative one is not.
        d.scale = Integer(root, "scale", 0, 32767);
        d.textRatio = Number(root, "textRatio");
        d.saveFactor = Number(root, "saveFactor");
        if (!(d.textRatio > 0) || !(d.saveFactor > 0))
            return false;
        // Takes the full int range, unlike the other integers, which mostly keep to the 16-bit
        // default.
        d.drawMode = Integer(root, "drawMode", INT32_MIN, INT32_MAX);

        const json& pens = Field(root, "pens");
        if (!pens.is_array())
            return false;
        for (const json& p : pens) {
            CadPen pen{Text(p, "name"), Integer(p, "kind"), Integer(p, "number"), Number(p, "width"),
                       Colour(p, "colour"), Colour(p, "colour2"), {}};
            const json& dashes = Field(p, "dashes");
            // A pen width of 0 passes, and so does an empty dash list; negative widths and dashes
            // do not.
            if (!dashes.is_array() || pen.widthMm < 0)
                return false;
            for (const json& v : dashes) {
                pen.dashes.push_back(Number(v));
                if (pen.dashes.back() < 0)
                    return false;
            }
            d.pens.push_back(std::move(pen));
        }
        const json& layers = Field(root, "layers");
        if (!layers.is_array())
            return false;
        for (const json& l : layers)
            d.layers.push_back({Integer(l, "group"), Text(l, "groupName"), Text(l, "name")});
        const json& elements = Field(root, "elements");
        if (!elements.is_array())
            return false;
        d.elements.reserve(elements.size());
        // Has to come after both tables, because ReadElement looks at their sizes in d.
        for (const json& item : elements)
            d.elements.push_back(ReadElement(item, d));
        // The only write to out, made after the last check, so a failure halfway never leaves the
        // caller with a mixed drawing.
        out = std::move(d);
        return true;
    } catch (const Bad&) {
        return false;
    } catch (const json::exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace cad
