#include "files/CaseJson.h"

#include "files/JsonFile.h"
#include "model/Case.h"

using nlohmann::json;
using namespace JsonField;

namespace Dataset {

namespace {

constexpr const char* START_MARKER = "_TAG_SP_";
constexpr const char* END_MARKER = "_TAG_EP_";

// The keys of the five row switches.
constexpr struct {
    const char* key;
    int row;
} SWITCH_KEYS[] = {
    {"tb_hung", ROW_HANGING},  {"tb_pipe", ROW_INJECTION},   {"tb_fill", ROW_FILLING},
    {"bd_scaffold", ROW_SCAFFOLD}, {"bd_coord", ROW_PLAN_COORDS},
};

// ---- writing

json PointPair(const CVertex& p) { return json::array({p.x, p.y}); }

// Elements go into a local array that joins the object once, and only when
// there is one: an empty array is not written.
template <class Range, class Convert>
void PutArray(json& o, const char* key, const Range& items, Convert convert)
{
    if (items.empty())
        return;
    json a = json::array();
    json::array_t& elements = a.get_ref<json::array_t&>();
    elements.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        elements.push_back(convert(items[i], i));
    o[key] = std::move(a);
}

json LineToJson(const CLine& line)
{
    json o;
    o["linecolor"] = ColorToHex(line.colour);
    o["name"] = line.name;
    o["type"] = line.type;
    const size_t n = line.points.size();
    PutArray(o, "vertex", line.points, [n](const CVertex& p, size_t i) {
        json a = PointPair(p);
        // The ends carry a marker where they have no label, so that plan
        // coordinates always have a slot to follow.
        if (p.HasLabel())
            a.push_back(p.label);
        else if (i == 0)
            a.push_back(START_MARKER);
        else if (i + 1 == n)
            a.push_back(END_MARKER);
        if (a.size() == 3 && p.HasPlan()) {
            a.push_back(p.planY);
            a.push_back(p.planX);
        }
        return a;
    });
    return o;
}

json PolygonToJson(const CPolygon& polygon, bool stratum)
{
    json o;
    o["fillcolor"] = ColorToHex(polygon.fill);
    o["innerpoint"] = PointPair(polygon.labelPoint);
    if (stratum)
        o["isroundadjust"] = polygon.roundAdjust;
    o["linecolor"] = ColorToHex(polygon.colour);
    o["name"] = polygon.name;
    o["type"] = polygon.type;
    PutArray(o, "vertex", polygon.points, [stratum](const CVertex& p, size_t) {
        json a = PointPair(p);
        if (!stratum && p.HasLabel())
            a.push_back(p.label);
        return a;
    });
    return o;
}

json PileToJson(const CPile& pile)
{
    json o;
    o["bottom"] = pile.bottom;
    o["ground"] = pile.ground;
    PutArray(o, "joint", pile.joint, [](double joint, size_t) { return json(joint); });
    PutArray(o, "sakuko", pile.sakuko, [](const CDrillLength& record, size_t) {
        return json{{"id", record.id}, {"len", record.len}, {"noroundlen", record.noroundlen}};
    });
    o["top"] = pile.top;
    o["x"] = pile.x;
    return o;
}

// The keys of a range that are always present, by kind.
constexpr struct {
    const char* key;
    double CPlaceRange::*field;
} RANGE_NUMBERS[] = {
    {"base_left", &CPlaceRange::base_left},     {"base_right", &CPlaceRange::base_right},
    {"base_x", &CPlaceRange::base_x},           {"fieldleft", &CPlaceRange::fieldleft},
    {"fieldright", &CPlaceRange::fieldright},   {"len_head", &CPlaceRange::len_head},
    {"len_maximum", &CPlaceRange::len_maximum}, {"len_minimum", &CPlaceRange::len_minimum},
    {"len_neire", &CPlaceRange::len_neire},     {"pitch", &CPlaceRange::pitch},
    {"round_val", &CPlaceRange::round_val},
};
constexpr struct {
    const char* key;
    int CPlaceRange::*field;
} RANGE_INTEGERS[] = {
    {"headnumber", &CPlaceRange::headnumber}, {"how", &CPlaceRange::how}, {"numcontinue", &CPlaceRange::numcontinue}};

json RangeToJson(const CPlaceRange& r)
{
    json o;
    for (const auto& [key, field] : RANGE_NUMBERS)
        o[key] = r.*field;
    for (const auto& [key, field] : RANGE_INTEGERS)
        o[key] = r.*field;
    o["angle"] = r.angle;
    o["avoid_0"] = r.avoid_0;
    o["avoid_1"] = r.avoid_1;
    o["avoid_2"] = r.avoid_2;
    o["headerstr"] = r.headerstr;
    o["name"] = r.name;
    PutArray(o, "piles", r.piles, [](const CPile& pile, size_t) { return PileToJson(pile); });
    o["round_top"] = r.round_top;
    o["useWeakdepth"] = r.useWeakdepth;
    o["weakdepth"] = r.weakdepth;
    const CPipeMaterial& m = r.zai;
    o["zai"] = {{"code", m.code}, {"d", m.d},       {"fill", m.fill}, {"innormal", m.innormal},
                {"macine", m.macine}, {"name", m.name}, {"t", m.t}};
    return o;
}

json SpanToJson(const CScaffold& span)
{
    json o;
    o["pile_end_pileid"] = span.end.second;
    o["pile_end_placeid"] = span.end.first;
    o["pile_start_pileid"] = span.start.second;
    o["pile_start_placeid"] = span.start.first;
    o["x_end"] = span.x_end;
    o["x_start"] = span.x_start;
    o["y"] = span.y;
    return o;
}

// ---- reading

CVertex ReadPair(const json& v)
{
    const json::array_t& a = Array(v);
    return CVertex(Number(Element(a, 0)), Number(Element(a, 1)));
}

CVertex ReadLinePoint(const json& v)
{
    const json::array_t& a = Array(v);
    CVertex p(Number(Element(a, 0)), Number(Element(a, 1)));
    if (a.size() > 2) {
        std::string label = Text(a[2]);
        if (label != START_MARKER && label != END_MARKER)
            p.label = std::move(label);
    }
    if (a.size() > 3) {
        p.planY = Number(a[3]);
        p.planX = Number(Element(a, 4));
    }
    return p;
}

CLine ReadLine(const json& o)
{
    std::string name = Text(Required(o, "name"));
    const int type = Integer(Required(o, "type"));
    const COLORREF colour = HexToColor(Text(Required(o, "linecolor")));
    CLine line(type, name, colour);
    for (const json& v : OptionalArray(o, "vertex"))
        line.points.push_back(ReadLinePoint(v));
    return line;
}

CPolygon ReadPolygon(const json& o, bool stratum)
{
    CPolygon polygon(Integer(Required(o, "type")), Text(Required(o, "name")),
                     HexToColor(Text(Required(o, "linecolor"))));
    polygon.fill = HexToColor(Text(Required(o, "fillcolor")));
    if (stratum)
        if (const json* v = Optional(o, "isroundadjust"))
            polygon.roundAdjust = Boolean(*v);
    polygon.labelPoint = ReadPair(Required(o, "innerpoint"));
    for (const json& v : OptionalArray(o, "vertex")) {
        CVertex p = ReadPair(v);
        if (Array(v).size() > 2)
            p.label = Text(v[2]);
        polygon.points.push_back(std::move(p));
    }
    return polygon;
}

CPile ReadPile(const json& o)
{
    CPile pile(Number(Required(o, "x")), Number(Required(o, "ground")), Number(Required(o, "top")),
               Number(Required(o, "bottom")));
    // "joint" and "sakuko" are tested for presence only; null reads as empty.
    for (const json& v : OptionalArray(o, "joint"))
        pile.joint.push_back(Number(v));
    for (const json& v : OptionalArray(o, "sakuko")) {
        CDrillLength record;
        record.id = Integer(Required(v, "id"));
        record.len = Number(Required(v, "len"));
        const json* exact = Optional(v, "noroundlen");
        record.noroundlen = exact ? Number(*exact) : record.len;
        pile.sakuko.push_back(record);
    }
    return pile;
}

CPlaceRange ReadRange(const json& o)
{
    CPlaceRange r;
    if (const json* z = Optional(o, "zai")) {
        r.zai.code = Integer(Required(*z, "code"));
        r.zai.d = Number(Required(*z, "d"));
        r.zai.fill = Integer(Required(*z, "fill"));
        r.zai.innormal = Integer(Required(*z, "innormal"));
        r.zai.macine = Integer(Required(*z, "macine"));
        r.zai.name = Text(Required(*z, "name"));
        r.zai.t = Number(Required(*z, "t"));
    }
    for (const auto& [key, field] : RANGE_NUMBERS)
        r.*field = Number(Required(o, key));
    for (const auto& [key, field] : RANGE_INTEGERS)
        r.*field = Integer(Required(o, key));
    if (const json* v = Optional(o, "angle"))
        r.angle = Number(*v);
    r.headerstr = Text(Required(o, "headerstr"));
    r.name = Text(Required(o, "name"));
    if (Present(o, "round_top"))
        r.round_top = Number(Required(o, "round_top"));
    if (const json* v = Optional(o, "avoid_0")) {
        r.avoid_0 = Number(*v);
        r.avoid_1 = Number(Required(o, "avoid_1"));
        r.avoid_2 = Number(Required(o, "avoid_2"));
        r.useWeakdepth = Integer(Required(o, "useWeakdepth"));
        r.weakdepth = Number(Required(o, "weakdepth"));
    }
    for (const json& v : OptionalArray(o, "piles"))
        r.piles.push_back(ReadPile(v));
    return r;
}

void ReadLines(const json& o, bool legacy, std::vector<CLine>& lines)
{
    const json::array_t& stored = OptionalArray(o, "inputlines");
    for (size_t j = 0; j < stored.size(); ++j) {
        CLine line = ReadLine(stored[j]);
        if (legacy) {
            // Old files had no existing-terrain line: their fourth line is already a boundary.
            const bool boundaryName = line.name.find("地層境界") != std::string::npos;
            if (j == LINE_EXISTING_TERRAIN && line.name.find("現況") == std::string::npos &&
                (line.type > LINE_EXISTING_TERRAIN || boundaryName))
                lines.push_back(CCase::MakeDefaultLine(LINE_EXISTING_TERRAIN));
            if (boundaryName)
                line.type = LINE_STRATUM_BOUNDARY;
        }
        lines.push_back(std::move(line));
    }
    // Every later step relies on the four fixed lines.
    for (size_t i = lines.size(); i < static_cast<size_t>(FIXED_LINE_COUNT); ++i)
        lines.push_back(CCase::MakeDefaultLine(static_cast<int>(i)));
}

void ReadScaffolds(const json& o, CCase& c)
{
    if (!Present(o, "scaffolds"))
        return;
    const int ranges = c.placement.GetRangeCount();
    for (const json& v : OptionalArray(o, "scaffolds")) {
        CScaffold span;
        span.y = Number(Required(v, "y"));
        // The stored positions must be numbers, but the piles' own x replace them.
        Number(Required(v, "x_start"));
        Number(Required(v, "x_end"));
        const int startRange = Integer(Required(v, "pile_start_placeid"));
        const int startPile = Integer(Required(v, "pile_start_pileid"));
        const int endRange = Integer(Required(v, "pile_end_placeid"));
        const int endPile = Integer(Required(v, "pile_end_pileid"));
        if (startRange >= ranges || endRange >= ranges)
            Fail("scaffold names no range");
        span.SetStart(c.placement, startRange, startPile);
        span.SetEnd(c.placement, endRange, endPile);
        c.scaffolds.scaffolds.push_back(span);
    }
    if (const json* v = Optional(o, "scaffold_extension_left"))
        c.scaffolds.scaffold_extension_left = Number(*v);
    if (const json* v = Optional(o, "scaffold_extension_right"))
        c.scaffolds.scaffold_extension_right = Number(*v);
}

}  // namespace

}  // namespace Dataset

using namespace Dataset;

json CaseToJson(const CCase& c)
{
    json o;
    o["bikou"] = c.remarks;
    o["casename"] = c.caseName;
    json& guage = o["guage"];
    for (const auto& [key, row] : SWITCH_KEYS)
        guage[key] = c.tables.IsRowVisible(row);
    guage["style"] = c.tables.style;
    PutArray(o, "inputlines", c.lines, [](const CLine& line, size_t) { return LineToJson(line); });
    o["place_num_reverseflg"] = c.placement.place_num_reverseflg;
    PutArray(o, "placements", c.placement.placements, [](const CPlaceRange& r, size_t) { return RangeToJson(r); });
    o["placeselect"] = c.placement.placeselect;
    o["scaffold_extension_left"] = c.scaffolds.scaffold_extension_left;
    o["scaffold_extension_right"] = c.scaffolds.scaffold_extension_right;
    PutArray(o, "scaffold_hatch", c.scaffolds.scaffold_hatch,
             [](const CPolygon& area, size_t) { return PolygonToJson(area, false); });
    PutArray(o, "scaffolds", c.scaffolds.scaffolds, [](const CScaffold& span, size_t) { return SpanToJson(span); });
    o["section"] = c.section;
    o["sitearea"] = json::array({c.rangeMin.x, c.rangeMin.y, c.rangeMax.x, c.rangeMax.y});
    PutArray(o, "stratum", c.strata, [](const CPolygon& stratum, size_t) { return PolygonToJson(stratum, true); });
    o["title"] = c.title;
    return o;
}

void MarkCaseSaved(CCase& c)
{
    c.SetModified(0);
    for (const auto& [key, row] : SWITCH_KEYS)
        c.tables.switches.try_emplace(row, false);
}

void CaseFromJson(const json& o, bool legacy, CCase& c)
{
    c.caseName = Text(Required(o, "casename"));
    c.lines.clear();
    if (const json* v = Optional(o, "section"))
        c.section = Text(*v);
    if (const json* v = Optional(o, "title"))
        c.title = Text(*v);
    if (const json* v = Optional(o, "bikou"))
        c.remarks = Text(*v);

    const json::array_t& area = Array(Required(o, "sitearea"));
    c.SetDrawRange(CVertex(Number(Element(area, 0)), Number(Element(area, 1))),
                   CVertex(Number(Element(area, 2)), Number(Element(area, 3))));

    ReadLines(o, legacy, c.lines);
    for (const json& v : OptionalArray(o, "stratum"))
        c.strata.push_back(ReadPolygon(v, true));

    if (Present(o, "placements")) {
        for (const json& v : OptionalArray(o, "placements"))
            c.placement.placements.push_back(ReadRange(v));
        c.placement.placeselect = Integer(Required(o, "placeselect"));
        if (const json* v = Optional(o, "place_num_reverseflg"))
            c.placement.place_num_reverseflg = Boolean(*v);
    }

    if (Present(o, "guage")) {
        const json& guage = Required(o, "guage");
        c.tables.style = Integer(Required(guage, "style"));
        if (Optional(guage, "tb_hung"))
            for (const auto& [key, row] : SWITCH_KEYS)
                c.tables.switches[row] = Boolean(Required(guage, key));
    }

    ReadScaffolds(o, c);
    for (const json& v : OptionalArray(o, "scaffold_hatch"))
        c.scaffolds.scaffold_hatch.push_back(ReadPolygon(v, false));
}
