/*
 * Turns a case into its JSON object and back. WriteCaseJson streams the keys in a fixed order
 * through small writers for lines, polygons, piles, ranges and scaffold spans; CaseFromJson reads
 * the same parts through matching readers. The two sides share key names and array layouts but no
 * common description, so a change to one needs the same change to the other. Reading has an order
 * of its own: placements come before scaffolds, because a span is tied to piles that must already
 * be there. Legacy files get their line list adjusted on the way in.
 */
#include "files/CaseJson.h"

#include "files/JsonFile.h"
#include "files/JsonWriter.h"
#include "model/Case.h"

using nlohmann::json;
using namespace JsonField;

namespace Dataset {

namespace {

// Reserved words in the label slot: ReadLinePoint reads either one as no label, so neither can
// serve as a real label.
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
//
// Each object's keys in the file's (sorted) order; an array that would be
// empty is left out, key and all.

void WritePair(JsonWriter& w, const CVertex& p)
{
    w.BeginArray();
    w.Number(p.x);
    w.Number(p.y);
    w.EndArray();
}

// write receives the item and its index; WriteLine needs the index to recognise the two ends.
template <class Range, class Write>
void WriteArray(JsonWriter& w, const char* key, const Range& items, Write write)
{
    if (items.empty())
        return;
    w.Key(key).BeginArray();
    for (size_t i = 0; i < items.size(); ++i)
        write(items[i], i);
    w.EndArray();
}

void WriteLine(JsonWriter& w, const CLine& line)
{
    w.BeginObject();
    w.Key("linecolor").Text(ColorToHex(line.colour));
    w.Key("name").Text(line.name);
    w.Key("type").Integer(line.type);
    const size_t n = line.points.size();
    // A point is [x, y], [x, y, label] or [x, y, label, planY, planX]. Position alone tells the
    // reader what a value is, so nothing may be inserted between them.
    WriteArray(w, "vertex", line.points, [&w, n](const CVertex& p, size_t i) {
        w.BeginArray();
        w.Number(p.x);
        w.Number(p.y);
        // The ends carry a marker where they have no label, so that plan
        // coordinates always have a slot to follow.
        const char* marker = i == 0 ? START_MARKER : i + 1 == n ? END_MARKER : nullptr;
        if (p.HasLabel())
            w.Text(p.label);
        else if (marker)
            w.Text(marker);
        // Plan coordinates go out only behind a filled label slot; on an inner point without a
        // label they would land where the reader expects text. planY comes before planX, and
        // ReadLinePoint takes them in that order.
        if ((p.HasLabel() || marker) && p.HasPlan()) {
            w.Number(p.planY);
            w.Number(p.planX);
        }
        w.EndArray();
    });
    w.EndObject();
}

// Serves two kinds of area: strata carry the rounding flag and no point labels, scaffold areas
// carry point labels and no flag.
void WritePolygon(JsonWriter& w, const CPolygon& polygon, bool stratum)
{
    w.BeginObject();
    w.Key("fillcolor").Text(ColorToHex(polygon.fill));
    w.Key("innerpoint");
    WritePair(w, polygon.labelPoint);
    if (stratum)
        w.Key("isroundadjust").Boolean(polygon.roundAdjust);
    w.Key("linecolor").Text(ColorToHex(polygon.colour));
    w.Key("name").Text(polygon.name);
    w.Key("type").Integer(polygon.type);
    WriteArray(w, "vertex", polygon.points, [&w, stratum](const CVertex& p, size_t) {
        w.BeginArray();
        w.Number(p.x);
        w.Number(p.y);
        if (!stratum && p.HasLabel())
            w.Text(p.label);
        w.EndArray();
    });
    w.EndObject();
}

void WritePile(JsonWriter& w, const CPile& pile)
{
    w.BeginObject();
    w.Key("bottom").Number(pile.bottom);
    w.Key("ground").Number(pile.ground);
    WriteArray(w, "joint", pile.joint, [&w](double joint, size_t) { w.Number(joint); });
    // len and noroundlen are stored side by side; a reader that finds only len uses it for both.
    WriteArray(w, "sakuko", pile.sakuko, [&w](const CDrillLength& record, size_t) {
        w.BeginObject();
        w.Key("id").Integer(record.id);
        w.Key("len").Number(record.len);
        w.Key("noroundlen").Number(record.noroundlen);
        w.EndObject();
    });
    w.Key("top").Number(pile.top);
    w.Key("x").Number(pile.x);
    w.EndObject();
}

void WriteRange(JsonWriter& w, const CPlaceRange& r)
{
    w.BeginObject();
    w.Key("angle").Number(r.angle);
    w.Key("avoid_0").Number(r.avoid_0);
    w.Key("avoid_1").Number(r.avoid_1);
    w.Key("avoid_2").Number(r.avoid_2);
    w.Key("base_left").Number(r.base_left);
    w.Key("base_right").Number(r.base_right);
    w.Key("base_x").Number(r.base_x);
    w.Key("fieldleft").Number(r.fieldleft);
    w.Key("fieldright").Number(r.fieldright);
    w.Key("headerstr").Text(r.headerstr);
    w.Key("headnumber").Integer(r.headnumber);
    w.Key("how").Integer(r.how);
    w.Key("len_head").Number(r.len_head);
    w.Key("len_maximum").Number(r.len_maximum);
    w.Key("len_minimum").Number(r.len_minimum);
    w.Key("len_neire").Number(r.len_neire);
    w.Key("name").Text(r.name);
    w.Key("numcontinue").Integer(r.numcontinue);
    // Left out for a range without piles; ReadRange then adds none.
    WriteArray(w, "piles", r.piles, [&w](const CPile& pile, size_t) { WritePile(w, pile); });
    w.Key("pitch").Number(r.pitch);
    w.Key("round_top").Number(r.round_top);
    w.Key("round_val").Number(r.round_val);
    w.Key("useWeakdepth").Integer(r.useWeakdepth);
    w.Key("weakdepth").Number(r.weakdepth);
    // The material is a nested object, which ReadRange either takes with all of its seven keys or
    // does without.
    const CPipeMaterial& m = r.zai;
    w.Key("zai").BeginObject();
    w.Key("code").Integer(m.code);
    w.Key("d").Number(m.d);
    w.Key("fill").Integer(m.fill);
    w.Key("innormal").Integer(m.innormal);
    w.Key("macine").Integer(m.macine);
    w.Key("name").Text(m.name);
    w.Key("t").Number(m.t);
    w.EndObject();
    w.EndObject();
}

void WriteSpan(JsonWriter& w, const CScaffold& span)
{
    w.BeginObject();
    // In start and end, first is the range and second the pile within it. The x values are written
    // as well, but on reading they are taken from the piles again.
    w.Key("pile_end_pileid").Integer(span.end.second);
    w.Key("pile_end_placeid").Integer(span.end.first);
    w.Key("pile_start_pileid").Integer(span.start.second);
    w.Key("pile_start_placeid").Integer(span.start.first);
    w.Key("x_end").Number(span.x_end);
    w.Key("x_start").Number(span.x_start);
    w.Key("y").Number(span.y);
    w.EndObject();
}

// ---- reading

CVertex ReadPair(const json& v)
{
    // Elements after the second are ignored here; ReadPolygon relies on that and picks up the
    // label itself.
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
    // A fourth value calls for a fifth: plan coordinates come as a pair.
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
    // The flag is looked for on strata only and may be missing, in which case the polygon keeps
    // its initial value.
    if (stratum)
        if (const json* v = Optional(o, "isroundadjust"))
            polygon.roundAdjust = Boolean(*v);
    polygon.labelPoint = ReadPair(Required(o, "innerpoint"));
    for (const json& v : OptionalArray(o, "vertex")) {
        CVertex p = ReadPair(v);
        // Asked of strata too, although WritePolygon gives their points no labels.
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
        // Without the unrounded length the rounded one stands in, so noroundlen is filled either
        // way.
        const json* exact = Optional(v, "noroundlen");
        record.noroundlen = exact ? Number(*exact) : record.len;
        pile.sakuko.push_back(record);
    }
    return pile;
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
// ReadRange walks both tables and sets each field through its member pointer. These keys are read
// as required, so a key that some files lack belongs with the optional ones further down.
constexpr struct {
    const char* key;
    int CPlaceRange::*field;
} RANGE_INTEGERS[] = {
    {"headnumber", &CPlaceRange::headnumber}, {"how", &CPlaceRange::how}, {"numcontinue", &CPlaceRange::numcontinue}};

CPlaceRange ReadRange(const json& o)
{
    CPlaceRange r;
    // Without the object the range keeps the material it was constructed with.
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
    // avoid_0 stands for a group of five: if it is there, the other four must be too; if not, all
    // five keep their initial values.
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

// Puts the lines in the order the program indexes them by. In a legacy file whose fourth line is
// named 地層境界, a default existing-terrain line is pushed first, so the boundary moves from index 3
// to 4. A fourth line with 現況 in its name is taken as the terrain itself and nothing is inserted.
// A file with just two lines ends up with four, the last two being defaults.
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
            // In legacy files the name outranks the stored type, wherever the line stands in the
            // list.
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
    // Taken once, so the placements must be complete before this runs.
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
        // The span is given range and pile numbers along with the placement, from which its x
        // positions come.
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

// The calls run in the order of the keys in the file, so a new key goes where it sorts, not at the
// end. The small writers each close the object they open, and this one closes the case.
void WriteCaseJson(JsonWriter& w, const CCase& c)
{
    w.BeginObject();
    w.Key("bikou").Text(c.remarks);
    w.Key("casename").Text(c.caseName);
    w.Key("guage").BeginObject();
    // The switches are written as IsRowVisible reports them, so all five keys appear even if the
    // case never set some of them.
    w.Key("bd_coord").Boolean(c.tables.IsRowVisible(ROW_PLAN_COORDS));
    w.Key("bd_scaffold").Boolean(c.tables.IsRowVisible(ROW_SCAFFOLD));
    w.Key("style").Integer(c.tables.style);
    w.Key("tb_fill").Boolean(c.tables.IsRowVisible(ROW_FILLING));
    w.Key("tb_hung").Boolean(c.tables.IsRowVisible(ROW_HANGING));
    w.Key("tb_pipe").Boolean(c.tables.IsRowVisible(ROW_INJECTION));
    w.EndObject();
    WriteArray(w, "inputlines", c.lines, [&w](const CLine& line, size_t) { WriteLine(w, line); });
    w.Key("place_num_reverseflg").Boolean(c.placement.place_num_reverseflg);
    WriteArray(w, "placements", c.placement.placements, [&w](const CPlaceRange& r, size_t) { WriteRange(w, r); });
    w.Key("placeselect").Integer(c.placement.placeselect);
    w.Key("scaffold_extension_left").Number(c.scaffolds.scaffold_extension_left);
    w.Key("scaffold_extension_right").Number(c.scaffolds.scaffold_extension_right);
    WriteArray(w, "scaffold_hatch", c.scaffolds.scaffold_hatch,
               [&w](const CPolygon& area, size_t) { WritePolygon(w, area, false); });
    WriteArray(w, "scaffolds", c.scaffolds.scaffolds, [&w](const CScaffold& span, size_t) { WriteSpan(w, span); });
    w.Key("section").Text(c.section);
    // A flat list of four: min x, min y, max x, max y. CaseFromJson picks them by position.
    w.Key("sitearea").BeginArray();
    w.Number(c.rangeMin.x);
    w.Number(c.rangeMin.y);
    w.Number(c.rangeMax.x);
    w.Number(c.rangeMax.y);
    w.EndArray();
    WriteArray(w, "stratum", c.strata, [&w](const CPolygon& stratum, size_t) { WritePolygon(w, stratum, true); });
    w.Key("title").Text(c.title);
    w.EndObject();
}

// try_emplace leaves existing switches alone and adds the missing ones as false. Afterwards the
// case holds an entry for all five rows, just as if it had been loaded from a file that has them.
void MarkCaseSaved(CCase& c)
{
    c.SetModified(0);
    for (const auto& [key, row] : SWITCH_KEYS)
        c.tables.switches.try_emplace(row, false);
}

// Expects a freshly made case: only the lines are cleared, while strata, placements, scaffolds and
// hatched areas are appended to what is there. Values go straight into c as they are read and
// nothing is taken back on an error, so a case whose reading failed is incomplete.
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

    // Must be present, like casename; section, title and bikou may be missing and then keep what c
    // holds.
    const json::array_t& area = Array(Required(o, "sitearea"));
    c.SetDrawRange(CVertex(Number(Element(area, 0)), Number(Element(area, 1))),
                   CVertex(Number(Element(area, 2)), Number(Element(area, 3))));

    ReadLines(o, legacy, c.lines);
    for (const json& v : OptionalArray(o, "stratum"))
        c.strata.push_back(ReadPolygon(v, true));

    if (Present(o, "placements")) {
        for (const json& v : OptionalArray(o, "placements"))
            c.placement.placements.push_back(ReadRange(v));
        // Once there are placements the selection must be stored with them; the numbering
        // direction may be missing.
        c.placement.placeselect = Integer(Required(o, "placeselect"));
        if (const json* v = Optional(o, "place_num_reverseflg"))
            c.placement.place_num_reverseflg = Boolean(*v);
    }

    if (Present(o, "guage")) {
        const json& guage = Required(o, "guage");
        c.tables.style = Integer(Required(guage, "style"));
        // tb_hung speaks for all five switches: if it is there, the others are required; if not,
        // the switch map stays untouched.
        if (Optional(guage, "tb_hung"))
            for (const auto& [key, row] : SWITCH_KEYS)
                c.tables.switches[row] = Boolean(Required(guage, key));
    }

    // Only possible now that the placements are read, since each span looks up its start and end
    // pile in them.
    ReadScaffolds(o, c);
    for (const json& v : OptionalArray(o, "scaffold_hatch"))
        c.scaffolds.scaffold_hatch.push_back(ReadPolygon(v, false));
}
