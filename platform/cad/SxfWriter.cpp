/*
 * Writes a drawing as SXF text in either of two notations: features wrapped in comments for .sfc,
 * or linked STEP entities for .p21. Both writers first have SheetBuilder reduce the drawing to a
 * Sheet, which holds items in rounded sheet millimetres and tables of the layers, colours, line
 * types and widths they use. Items refer to table entries by numeric code, so the tables must be
 * complete and in their final order before output starts. The .sfc path then prints tables, hatch
 * outlines and items in that order, while the .p21 path prints each entity ahead of those that
 * refer to it. A table overflow makes the whole write fail, whereas an element that cannot be
 * placed is merely left out.
 */
#include "platform/cad/SxfWriter.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <tuple>

#include "util/Geometry.h"
#include "platform/cad/CadText.h"

namespace cad {

namespace {

// ---------------------------------------------------------------- the sheet

constexpr const char* FONT_NAME = "ＭＳ ゴシック";
// Counted in CP932 bytes, not in UTF-8 bytes or characters, so 128 double-byte characters fill it.
constexpr size_t MAX_TEXT_BYTES = 256;
// The codes a table may give: layers 1..256; user colours 17..256, user line
// types 17..32 and user widths 10..16, after the pre-defined ones.
constexpr size_t MAX_LAYERS = 256;
constexpr size_t MAX_USER_COLOURS = 240;
constexpr size_t MAX_USER_LINE_TYPES = 16;
constexpr size_t MAX_USER_WIDTHS = 7;

// The position in the table is the code less one: black is code 1, darkgray is code 16. Reordering
// the rows would change the codes in the output.
struct PreColour {
    const char* name;
    int r, g, b;
};
constexpr PreColour PRE_COLOURS[16] = {
    {"black", 0, 0, 0},          {"red", 255, 0, 0},          {"green", 0, 255, 0},
    {"blue", 0, 0, 255},         {"yellow", 255, 255, 0},     {"magenta", 255, 0, 255},
    {"cyan", 0, 255, 255},       {"white", 255, 255, 255},    {"deeppink", 192, 0, 128},
    {"brown", 192, 128, 64},     {"orange", 255, 128, 0},     {"lightgreen", 128, 192, 128},
    {"lightblue", 0, 128, 255},  {"lavender", 128, 64, 255},  {"lightgray", 192, 192, 192},
    {"darkgray", 128, 128, 128},
};

// Alternating dash and gap lengths; an empty pattern is a solid line. As with the colours, the
// position gives the code, from 1 for continuous to 15.
struct PreLineType {
    const char* name;
    std::vector<double> pattern;
};
const std::vector<PreLineType>& PreLineTypes()
{
    static const std::vector<PreLineType> types = {
        {"continuous", {}},
        {"dashed", {6, 1.5}},
        {"dashed spaced", {6, 6}},
        {"long dashed dotted", {12, 1.5, 0.25, 1.5}},
        {"long dashed double-dotted", {12, 1.5, 0.25, 1.5, 0.25, 1.5}},
        {"long dashed triplicate-dotted", {12, 3, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
        {"dotted", {0.25, 1.5}},
        {"chain", {12, 1.5, 3.5, 1.5}},
        {"chain double dash", {12, 1.5, 3.5, 1.5, 3.5, 1.5}},
        {"dashed dotted", {6, 1.5, 0.25, 1.5}},
        {"double-dashed dotted", {6, 1.5, 6, 1.5, 0.25, 1.5}},
        {"dashed double-dotted", {6, 1.5, 0.25, 1.5, 0.25, 1.5}},
        {"double-dashed double-dotted", {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5}},
        {"dashed triplicate-dotted", {6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
        {"double-dashed triplicate-dotted", {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    };
    return types;
}

// Millimetres, with the code one above the index: 0.13 is code 1 and 2.0 is code 9, so user widths
// follow from 10.
constexpr double PRE_WIDTHS[9] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};

// Codes into the sheet's tables, 1-based. A 0 marks a table that had no room, and an item with
// such a style is not stored.
struct Style {
    int colour = 1;
    int type = 1;
    int width = 1;
};

struct UserLineType {
    std::string name;
    std::vector<double> pattern;
};

struct SheetPolyline {
    std::vector<CadPoint> points;
};
// Pattern 0 is a solid fill, 2 is two crossing sets of lines, and other values give one set. The
// outline repeats its first point at the end, so a triangle has four points. The angle is in
// degrees and, unlike that of a text, is not brought into a range.
struct SheetHatch {
    int pattern;
    double spacing;
    double angle;
    std::vector<CadPoint> outline;  // closed
};
struct SheetText {
    std::string text;
    CadPoint at;
    double height, width, spacing, angle;  // angle in degrees, 0 <= angle < 360
    int basePoint;                           // 1..9
};
// The points inside the geometry have been converted from drawing coordinates, and its text angle
// from radians to degrees. The arrow size and text width are kept beside it because both output
// notations ask for them separately.
struct SheetDimension {
    DimensionGeometry g;  // in sheet millimetres
    double arrow;
    double textWidth;
};
using SheetShape = std::variant<SheetPolyline, SheetHatch, SheetText, SheetDimension>;
struct SheetItem {
    int layer;  // 1-based code
    Style style;
    SheetShape shape;
};

// The pre-defined tables hold codes, while the user tables hold values whose code follows from
// their position. User entries must therefore stay in the order they were added, and only the
// pre-defined ones may be sorted.
struct Sheet {
    std::vector<std::string> layers;
    std::vector<int> preColours;  // codes 1..16 in use, ascending
    std::vector<std::array<int, 3>> userColours;
    std::vector<int> preLineTypes;  // codes 1..15 in use, ascending
    std::vector<UserLineType> userLineTypes;
    std::vector<int> preWidths;       // codes 1..9 in use, ascending
    std::vector<double> userWidths;   // codes 10..
    std::vector<SheetItem> items;
    CadPoint size;
    int sizeCode = 9;
    int orientation = 1;
};

// Beyond 1e15 a double has no decimals left to round.
double Round6(double v)
{
    // The negated test also catches NaN, for which the comparison is false, so NaN and infinity
    // come back unchanged and Fit can still detect them.
    if (!(std::fabs(v) < 1e15))
        return v;
    const double r = std::round(v * 1e6) / 1e6;
    // Negative zero compares equal to zero and is replaced by a plain 0, so a value such as
    // -0.0000001 does not leave a minus sign behind.
    return r == 0 ? 0 : r;
}

// How many bytes of CP932 text fit in `limit` without splitting a double byte.
size_t Cp932Fit(const std::string& cp932, size_t limit)
{
    size_t end = 0;
    while (end < cp932.size()) {
        const auto c = static_cast<unsigned char>(cp932[end]);
        // The two ranges are the lead bytes of CP932 double-byte characters. The bytes between
        // them, 0xA1 to 0xDF, are single-byte half-width katakana. Two double-byte characters with
        // a limit of 3 give 2, because the second would end at byte 4.
        const size_t n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (end + n > limit)
            break;
        end += n;
    }
    return end;
}

// Cuts CP932 at `limit` bytes without splitting a double byte; returns UTF-8.
std::string LimitBytes(const std::string& utf8, size_t limit)
{
    const std::string cp932 = Utf8ToAnsi(utf8);
    // Text that fits is returned as it came, without a round trip through CP932. Only text that
    // has to be cut is converted back.
    if (cp932.size() <= limit)
        return utf8;
    return AnsiToUtf8(cp932.substr(0, Cp932Fit(cp932, limit)));
}

// The code of the entry that `same` finds in `table`, whose codes start at
// `first`; `make` adds one while the table has room. 0 when it is full.
template <class T, class Same, class Make>
int TableCode(std::vector<T>& table, int first, size_t room, Same same, Make make)
{
    // The search comes before the room check, so a full table still gives codes for the entries it
    // already has.
    auto it = std::find_if(table.begin(), table.end(), same);
    if (it == table.end()) {
        if (table.size() >= room)
            return 0;
        table.push_back(make());
        // The iterator is taken afresh because push_back may have moved the elements. With codes
        // starting at 17, the first entry gets 17 and the fourth gets 20.
        it = table.end() - 1;
    }
    return first + static_cast<int>(it - table.begin());
}

// Converts elements one at a time: each Add method resets placeable_, converts its numbers through
// Fit, which clears the flag on a number that is not finite, and hands the shape to Add. Add
// registers the layer and pen and stores the item, or sets full_, which stops Build. The builder
// keeps a reference to the drawing and, after Build, a pointer to the sheet, so both must outlive
// its use.
class SheetBuilder {
public:
    explicit SheetBuilder(const CadDrawing& d) : d_(d) {}

    // False when a table of the sheet would overflow.
    bool Build(Sheet& sheet)
    {
        sheet_ = &sheet;
        const CadPoint size = d_.SheetSize();
        sheet.size = size;
        // Sizes 1 to 4 keep their own code; any other size, 0 included, becomes 9, the free size.
        // The actual dimensions are written in either case.
        sheet.sizeCode = d_.paper.size >= 1 && d_.paper.size <= 4 ? d_.paper.size : 9;
        sheet.orientation = d_.paper.orientation == 0 ? 0 : 1;
        for (const CadElement& e : d_.elements) {
            if (const auto* line = std::get_if<CadPolyline>(&e.shape))
                AddPolyline(e, *line);
            else if (const auto* hatch = std::get_if<CadHatch>(&e.shape))
                AddHatch(e, *hatch);
            else if (const auto* text = std::get_if<CadText>(&e.shape))
                AddText(e, *text);
            else if (const auto* dim = std::get_if<CadDimension>(&e.shape))
                AddDimension(e, *dim);
            // Checked after each element so that a failed code never reaches an item. The sheet is
            // then only partly filled and must not be written.
            if (full_)
                return false;
        }
        // The codes were collected in order of first use. Sorting them does not disturb the items,
        // which hold the codes themselves and not positions in these lists.
        std::sort(sheet.preColours.begin(), sheet.preColours.end());
        std::sort(sheet.preLineTypes.begin(), sheet.preLineTypes.end());
        std::sort(sheet.preWidths.begin(), sheet.preWidths.end());
        return true;
    }

private:
    int LayerCode(int index)
    {
        // Codes go by name, not by index, so two layers of the drawing with the same name become
        // one on the sheet. An element with no layer, or one whose name is empty, goes to layer
        // "0", together with those of a layer that really has that name.
        const CadLayer* layer = d_.LayerAt(index);
        const std::string name = layer && !layer->name.empty() ? layer->name : std::string("0");
        return TableCode(
            sheet_->layers, 1, MAX_LAYERS, [&](const std::string& n) { return n == name; }, [&] { return name; });
    }

    Style StyleOf(int index)
    {
        // Caching by pen index is sound because codes do not change once given: the user tables
        // are only appended to, and sorting the pre-defined lists leaves the codes as they are.
        auto cached = styles_.find(index);
        if (cached != styles_.end())
            return cached->second;
        const CadPen* pen = d_.PenAt(index);
        Style s;
        // An element without a pen is drawn black, continuous and 0.13 mm wide. A pen whose width
        // is zero or less also takes 0.13, since a width on the sheet has to be positive.
        s.colour = ColourCode(pen ? pen->colour : 0);
        s.type = pen ? LineTypeCode(*pen) : 1;
        s.width = WidthCode(pen && pen->widthMm > 0 ? pen->widthMm : 0.13);
        styles_[index] = s;
        return s;
    }

    int ColourCode(COLORREF c)
    {
        // A COLORREF has red in its lowest byte, so 0x0000FF splits into 255, 0, 0 and matches the
        // pre-defined red, code 2.
        const std::array<int, 3> rgb{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                     static_cast<int>((c >> 16) & 0xFF)};
        // The pre-defined colours are tried first, which saves the user table for colours that
        // need it. Only an exact match of all three components counts.
        for (int i = 0; i < 16; ++i) {
            if (PRE_COLOURS[i].r == rgb[0] && PRE_COLOURS[i].g == rgb[1] && PRE_COLOURS[i].b == rgb[2]) {
                Use(sheet_->preColours, i + 1);
                return i + 1;
            }
        }
        return TableCode(
            sheet_->userColours, 17, MAX_USER_COLOURS, [&](const std::array<int, 3>& u) { return u == rgb; },
            [&] { return rgb; });
    }

    int LineTypeCode(const CadPen& pen)
    {
        const auto& pre = PreLineTypes();
        for (size_t i = 0; i < pre.size(); ++i) {
            // The lengths must match exactly. A pen without dashes matches the empty first pattern
            // and gets code 1; dashes of 6 and 1.5 give code 2.
            if (pre[i].pattern == pen.dashes) {
                Use(sheet_->preLineTypes, static_cast<int>(i) + 1);
                return static_cast<int>(i) + 1;
            }
        }
        std::vector<double> pattern = pen.dashes;
        if (pattern.size() % 2 == 1)
            pattern.push_back(0);  // SXF patterns are dash and gap pairs
        auto& user = sheet_->userLineTypes;
        return TableCode(
            user, 17, MAX_USER_LINE_TYPES, [&](const UserLineType& t) { return t.pattern == pattern; },
            [&] {
                // This runs before the new entry is stored, so the size plus one is its position
                // counted from 1: the first unnamed type is "linetype1". Two pens of the same name
                // with different dashes give "A" and "A_".
                std::string name = pen.name.empty() ? "linetype" + std::to_string(user.size() + 1) : pen.name;
                // Names must differ, patterns already do.
                while (std::any_of(user.begin(), user.end(), [&](const UserLineType& t) { return t.name == name; }))
                    name += "_";
                return UserLineType{std::move(name), pattern};
            });
    }

    int WidthCode(double mm)
    {
        for (int i = 0; i < 9; ++i) {
            // The tolerance lets a computed width still find its pre-defined code. A width of 0.25
            // gives code 3, and 0.6, which matches none, becomes a user width from code 10 on.
            if (std::abs(PRE_WIDTHS[i] - mm) < 1e-9) {
                Use(sheet_->preWidths, i + 1);
                return i + 1;
            }
        }
        return TableCode(
            sheet_->userWidths, 10, MAX_USER_WIDTHS, [&](double w) { return w == mm; }, [&] { return mm; });
    }

    static void Use(std::vector<int>& codes, int code)
    {
        // Keeps one entry per code, so that each pre-defined entry is declared once however many
        // elements use it.
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }

    // A number of the sheet; one that overflowed on the way (a point too far
    // from the origin for its scale) leaves the element out.
    double Fit(double v)
    {
        // The flag can only go from true to false here, so one bad number among many is enough to
        // drop the element. Each Add method must set it back to true before its first conversion,
        // or one bad element would suppress those after it.
        placeable_ = placeable_ && std::isfinite(v);
        return Round6(v);
    }
    CadPoint OnSheet(const CadPoint& p)
    {
        // Rounding happens after the conversion to the sheet, so later comparisons of points see
        // the same values as the output.
        const CadPoint s = d_.ToSheet(p);
        return {Fit(s.x), Fit(s.y)};
    }
    // The element's layer and pen enter the tables only with an element that
    // is written, so that no table holds what no element uses.
    void Add(const CadElement& e, SheetShape shape)
    {
        // Leaving before any code is requested keeps the layer and pen of a dropped element out of
        // the tables.
        if (!placeable_)
            return;
        const int layer = LayerCode(e.layer);
        const Style style = StyleOf(e.pen);
        // A code of 0 from any of the four tables means there was no room. The item is then not
        // stored, and Build reports failure once this element returns.
        full_ = layer == 0 || style.colour == 0 || style.type == 0 || style.width == 0;
        if (!full_)
            sheet_->items.push_back({layer, style, std::move(shape)});
    }

    std::vector<CadPoint> SheetPoints(const std::vector<CadPoint>& points)
    {
        std::vector<CadPoint> out;
        out.reserve(points.size());
        for (const CadPoint& p : points) {
            const CadPoint s = OnSheet(p);
            // Compares the rounded points, so neighbours that fall on the same millionth of a
            // millimetre are merged. Only consecutive repeats go; a line may still return to an
            // earlier point.
            if (out.empty() || !(out.back() == s))
                out.push_back(s);
        }
        return out;
    }

    void AddPolyline(const CadElement& e, const CadPolyline& line)
    {
        placeable_ = true;
        std::vector<CadPoint> points = SheetPoints(line.points);
        // A line whose points all merge into one has no length and is left out, along with its
        // layer and pen.
        if (points.size() >= 2)
            Add(e, SheetPolyline{std::move(points)});
    }

    void AddHatch(const CadElement& e, const CadHatch& hatch)
    {
        placeable_ = true;
        std::vector<CadPoint> outline = SheetPoints(hatch.points);
        // The outline may arrive open or closed. Removing the closing point first lets the count
        // below test real corners, and adding it back afterwards closes both forms alike: a
        // triangle given as three or four points ends up with four.
        if (outline.size() >= 2 && outline.front() == outline.back())
            outline.pop_back();
        if (outline.size() < 3)
            return;
        outline.push_back(outline.front());
        // The level widens the pitch in steps: a pitch of 0.5 stays 0.5 at level 0 and becomes 1.0
        // at level 1.
        const double spacing = Fit(hatch.pitch * (hatch.level + 1));
        // Lines without a positive distance between them cannot be drawn as a hatch, so the area
        // is written as a solid fill.
        const int pattern = spacing > 0 ? hatch.pattern : 0;
        Add(e, SheetHatch{pattern, spacing, hatch.angle, std::move(outline)});
    }

    static double Degrees(double radians)
    {
        // Whole turns are removed while still in radians, then again in degrees, as the conversion
        // may land on 360. A negative remainder is moved up by a turn: -90 becomes 270.
        double deg = RadToDeg(std::fmod(radians, 2 * std::acos(-1.0)));
        deg = std::fmod(deg, 360.0);
        if (deg < 0)
            deg += 360.0;
        deg = Round6(deg);
        // Rounding can undo the range just established: -0.00000001 degrees becomes 359.99999999,
        // which rounds to 360 and has to be returned as 0.
        return deg >= 360.0 ? 0 : deg;
    }

    void AddText(const CadElement& e, const CadText& text)
    {
        placeable_ = true;
        // The text is cut before it is measured, so the width below belongs to the shortened text
        // and not to the original.
        const std::string content = LimitBytes(text.text, MAX_TEXT_BYTES);
        size_t characters = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts
        // characters.
        for (char c : content)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // There is one gap fewer than there are characters. The test keeps an empty text from
        // subtracting 1 from an unsigned zero.
        const double gaps = characters > 1 ? static_cast<double>(characters - 1) : 0.0;
        // Four characters filling four cells, each 2 mm wide with 0.5 mm spacing, give 4 * 2 + 3 *
        // 0.5 = 9.5 mm.
        const double width = TextWidthInCells(content) * text.width + gaps * text.spacing;
        const HAlign h = HorizontalAlign(text.alignment);
        const VAlign v = VerticalAlign(text.alignment);
        const int column = h == HAlign::Left ? 1 : h == HAlign::Centre ? 2 : 3;
        // Base points count from the bottom left, three to a row: 1 to 3 at the bottom, 7 to 9 at
        // the top. Top and centre give 2 + 3 * 2 = 8. Any vertical alignment other than top uses
        // the bottom row, so 4 to 6 do not arise here.
        const int row = v == VAlign::Top ? 2 : 0;
        const CadPoint at = OnSheet(text.at);
        Add(e,
            SheetText{content, at, Fit(text.height), Fit(width), Fit(text.spacing), Degrees(text.angle),
                      column + 3 * row});
    }

    void AddDimension(const CadElement& e, const CadDimension& dim)
    {
        placeable_ = true;
        // The layout is done in drawing coordinates, with the paper unit bringing the dimension's
        // paper sizes to that scale. Its points are therefore converted to the sheet afterwards,
        // while the sizes are taken from the dimension again, unscaled.
        DimensionGeometry g = LayOutDimension(dim, d_.PaperUnit());
        // Geometry to the sheet; sizes were paper millimetres to begin with.
        for (auto& e : g.extensions)
            e = {{OnSheet(e.a), OnSheet(e.b)}, OnSheet(e.measured)};
        g.line = {OnSheet(g.line.a), OnSheet(g.line.b)};
        for (auto& arrow : g.arrows)
            for (CadPoint& p : arrow)
                p = OnSheet(p);
        g.textAt = OnSheet(g.textAt);
        g.textHeight = Fit(dim.sizes[4]);
        g.textAngle = Degrees(g.textAngle);
        g.text = LimitBytes(g.text, MAX_TEXT_BYTES);
        const double width = Fit(TextWidthInCells(g.text) * dim.sizes[4]);
        const double arrow = Fit(dim.sizes[2]);
        // The ends are compared after rounding, so a dimension line that is merely very short on
        // the sheet counts as having no length.
        placeable_ = placeable_ && !(g.line.a == g.line.b);  // SXF has no line of no length
        Add(e, SheetDimension{std::move(g), arrow, width});
    }

    const CadDrawing& d_;
    Sheet* sheet_ = nullptr;
    bool placeable_ = true;
    bool full_ = false;
    std::map<int, Style> styles_;
};

// ---------------------------------------------------------------- numbers

std::string Num(double v)
{
    std::string s = FormatDouble(Round6(v), 6);
    // Zeros are stripped only behind a decimal point: "12.500000" becomes "12.5" and "3.000000"
    // becomes "3", while "100" must keep its zeros. The point also ends the loop.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// STEP reals need their decimal point.
std::string Real(double v)
{
    // Num drops the point from whole numbers, so it is put back here: 3 becomes "3." in the entity
    // text.
    std::string s = Num(v);
    if (s.find('.') == std::string::npos && s.find('e') == std::string::npos)
        s += ".";
    return s;
}

// Local time without a zone, such as 2001-02-03T04:05:06. Those 19 characters and the terminator
// fit the buffer.
std::string IsoDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

std::string Stem(const std::string& fileName)
{
    // Only the last extension is removed, so "plan.v2.sfc" gives "plan.v2"; a name without a dot
    // is kept whole.
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// ---------------------------------------------------------------- .sfc

// A string argument of a feature: the text in CP932 between \' and \', at
// most `limit` bytes once the characters that would end it are replaced.
std::string SfcString(const std::string& utf8, size_t limit = std::string::npos)
{
    // Certain ASCII characters have a meaning in the file: a backslash or quote could end the
    // string, and an asterisk followed by a slash would close the comment that holds the feature.
    // They are replaced by full-width or typographic forms, and control characters, line breaks
    // included, by spaces.
    std::string safe;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\\')
            safe += "＼";
        else if (c == '\'')
            safe += "’";
        else if (c == '*' && i + 1 < utf8.size() && utf8[i + 1] == '/')
            safe += "＊";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            safe += ' ';
        else
            safe += c;
    }
    std::string cp932 = Utf8ToAnsi(safe);
    // The limit is applied after the replacements because they lengthen the text: a one-byte
    // backslash becomes a two-byte character, so text already cut to 256 bytes may exceed that
    // again.
    if (cp932.size() > limit)
        cp932.resize(Cp932Fit(cp932, limit));
    return "\\'" + cp932 + "\\'";
}

// Feature arguments are quoted even when they are numbers. The double overload goes through Num
// for rounding, while integers are printed as they are.
std::string Q(const std::string& number) { return "'" + number + "'"; }
std::string Q(double v) { return Q(Num(v)); }
std::string Q(int v) { return Q(std::to_string(v)); }

template <class Values>
std::string QList(const Values& values)
{
    // One pair of quotes encloses the whole list, so the values 1 and 2.5 become '(1,2.5)' as a
    // single argument.
    std::string s = "'(";
    bool first = true;
    for (double v : values) {
        if (!first)
            s += ',';
        s += Num(v);
        first = false;
    }
    return s + ")'";
}

class SfcOut {
public:
    std::string text;

    void Feature(const std::string& body)
    {
        // Features are numbered in steps of ten: #10, #20 and so on. The number is separate from
        // the codes that items use to refer to tables and composite curves.
        id_ += 10;
        text += "/*SXF\r\n#" + std::to_string(id_) + " = " + body + "\r\nSXF*/\r\n";
    }

private:
    int id_ = 0;
};

std::string StyleArgs(int layer, const Style& s)
{
    return Q(layer) + "," + Q(s.colour) + "," + Q(s.type) + "," + Q(s.width);
}

// Features take the x and y coordinates as two separate lists. Both calls run over the same
// points, so the lists have equal length and order.
std::string XList(const std::vector<CadPoint>& points, bool y)
{
    std::vector<double> values;
    values.reserve(points.size());
    for (const CadPoint& p : points)
        values.push_back(y ? p.y : p.x);
    return QList(values);
}

// Colours, line types, widths, text fonts, then layers.
void SfcTables(const Sheet& sheet, SfcOut& out)
{
    // User entries carry no code of their own; it follows from their order. They are written
    // straight from the vectors, so the first user colour is 17 and the first user width is 10, as
    // TableCode assigned them.
    for (int code : sheet.preColours)
        out.Feature("pre_defined_colour_feature(" + SfcString(PRE_COLOURS[code - 1].name) + ")");
    for (const auto& rgb : sheet.userColours)
        out.Feature("user_defined_colour_feature(" + Q(rgb[0]) + "," + Q(rgb[1]) + "," + Q(rgb[2]) + ")");
    for (int code : sheet.preLineTypes)
        out.Feature("pre_defined_font_feature(" + SfcString(PreLineTypes()[static_cast<size_t>(code - 1)].name) + ")");
    for (const UserLineType& t : sheet.userLineTypes)
        out.Feature("user_defined_font_feature(" + SfcString(t.name) + "," + Q(static_cast<int>(t.pattern.size())) +
                    "," + QList(t.pattern) + ")");
    for (int code : sheet.preWidths)
        out.Feature("width_feature(" + Q(PRE_WIDTHS[code - 1]) + ")");
    for (double w : sheet.userWidths)
        out.Feature("width_feature(" + Q(w) + ")");
    out.Feature("text_font_feature(" + SfcString(FONT_NAME) + ")");
    for (const std::string& layer : sheet.layers)
        out.Feature("layer_feature(" + SfcString(layer) + ",'1')");
}

std::string SfcTextArgs(const std::string& text, const CadPoint& at, double height, double width, double spacing,
                        double angle, int basePoint)
{
    // The leading '1' is the font code, and it refers to the single text font that SfcTables
    // writes. The text passes its byte limit again here because SfcString may have lengthened it.
    return "'1'," + SfcString(text, MAX_TEXT_BYTES) + "," + Q(at.x) + "," + Q(at.y) + "," + Q(height) + "," + Q(width) + "," +
           Q(spacing) + "," + Q(angle) + ",'0'," + Q(basePoint) + ",'1'";
}

// A composite curve takes as its members the features written since the
// previous group feature, so the hatch outlines, each an invisible composite
// curve that its fill refers to by number, come before every element.
void SfcCompositeCurves(const Sheet& sheet, SfcOut& out)
{
    // Writes one outline and one curve for each hatch, solid fills included, in item order.
    // SfcItems counts hatches over the same list, which is what makes its numbers agree; skipping
    // a hatch in only one of the two loops would shift the later fills onto wrong outlines.
    for (const SheetItem& item : sheet.items) {
        if (const auto* hatch = std::get_if<SheetHatch>(&item.shape)) {
            out.Feature("polyline_feature('0','0','0','0'," + Q(static_cast<int>(hatch->outline.size())) + "," +
                        XList(hatch->outline, false) + "," + XList(hatch->outline, true) + ")");
            out.Feature("composite_curve_org_feature(" + Q(item.style.colour) + "," + Q(item.style.type) + "," +
                        Q(item.style.width) + ",'0')");
        }
    }
}

void SfcItems(const Sheet& sheet, SfcOut& out)
{
    int composites = 0;
    for (const SheetItem& item : sheet.items) {
        if (const auto* line = std::get_if<SheetPolyline>(&item.shape)) {
            out.Feature("polyline_feature(" + StyleArgs(item.layer, item.style) + "," +
                        Q(static_cast<int>(line->points.size())) + "," + XList(line->points, false) + "," +
                        XList(line->points, true) + ")");
        } else if (const auto* hatch = std::get_if<SheetHatch>(&item.shape)) {
            // The third hatch met here belongs to the third composite curve written before. The
            // count goes up for both kinds of fill, whichever branch follows.
            ++composites;
            if (hatch->pattern == 0) {
                out.Feature("fill_area_style_colour_feature(" + Q(item.layer) + "," + Q(item.style.colour) + "," +
                            Q(composites) + ",'0','()')");
            } else {
                // Pattern 2 is a cross hatch: the second set of lines repeats the first turned by
                // 90 degrees, so an angle of 45 gives sets at 45 and 135. Both start at the first
                // corner of the outline.
                const int lines = hatch->pattern == 2 ? 2 : 1;
                std::string args = Q(item.layer) + "," + Q(lines);
                const CadPoint base = hatch->outline.front();
                for (int i = 0; i < lines; ++i) {
                    const std::vector<double> values{static_cast<double>(item.style.colour),
                                                     static_cast<double>(item.style.type),
                                                     static_cast<double>(item.style.width),
                                                     base.x,
                                                     base.y,
                                                     hatch->spacing,
                                                     hatch->angle + 90.0 * i};
                    args += "," + QList(values);
                }
                out.Feature("fill_area_style_hatching_feature(" + args + "," + Q(composites) + ",'0','()')");
            }
        } else if (const auto* text = std::get_if<SheetText>(&item.shape)) {
            out.Feature("text_string_feature(" + Q(item.layer) + "," + Q(item.style.colour) + "," +
                        SfcTextArgs(text->text, text->at, text->height, text->width, text->spacing, text->angle,
                                    text->basePoint) +
                        ")");
        } else if (const auto* dim = std::get_if<SheetDimension>(&item.shape)) {
            const DimensionGeometry& g = dim->g;
            std::string args = StyleArgs(item.layer, item.style) + "," + Q(g.line.a.x) + "," + Q(g.line.a.y) + "," +
                               Q(g.line.b.x) + "," + Q(g.line.b.y);
            // Extension lines: flag, base point (the measured point), start, end.
            for (size_t i = 0; i < 2; ++i) {
                if (i < g.extensions.size()) {
                    const auto& e = g.extensions[i];
                    args += ",'1'," + Q(e.measured.x) + "," + Q(e.measured.y) + "," + Q(e.a.x) + "," + Q(e.a.y) +
                            "," + Q(e.b.x) + "," + Q(e.b.y);
                } else {
                    // Arguments are told apart by position, so an absent extension line still
                    // fills its seven places. Without them the arrow and text arguments would move
                    // forward.
                    args += ",'0','0','0','0','0','0','0'";
                }
            }
            for (const auto& arrow : g.arrows)
                args += ",'1','1'," + Q(arrow[0].x) + "," + Q(arrow[0].y) + "," + Q(dim->arrow);
            // A label without text or height is marked as absent, and its twelve arguments are
            // still written to keep the argument count constant. Base point 2 places a shown label
            // by the centre of its lower edge.
            const bool shown = !g.text.empty() && g.textHeight > 0;
            args += shown ? ",'1'," + SfcTextArgs(g.text, g.textAt, g.textHeight, dim->textWidth, 0, g.textAngle, 2)
                          : ",'0','0'," + SfcString("") + ",'0','0','0','0','0','0','0','1','1'";
            out.Feature("linear_dim_feature(" + args + ")");
        }
    }
}

std::string FileHeader(const std::string& fileName, const char* mode)
{
    // Shared by both notations, which differ in the header only by the mode word. It ends by
    // opening the DATA section, which the two Write functions close after their content.
    return "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 " + std::string(mode) +
           "'),'2;1');\r\nFILE_NAME(" + StepString(fileName) + ",'" + IsoDateTime() +
           "',(''),(''),'Vantrella$$3.1','Vantrella','');\r\nFILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\n"
           "DATA;\r\n";
}

// ---------------------------------------------------------------- .p21

class P21Out {
public:
    std::string text;

    // Returns the reference, such as "#12", that later entities use. When calls are nested, the
    // inner entity is written first, because its reference is needed to build the outer text.
    std::string Add(const std::string& entity)
    {
        const std::string id = "#" + std::to_string(++id_);
        text += id + "=" + entity + ";\r\n";
        return id;
    }

private:
    int id_ = 0;
};

std::string Join(const std::vector<std::string>& ids)
{
    std::string s;
    for (const std::string& id : ids)
        s += (s.empty() ? "" : ",") + id;
    return s;
}

// Writes each item as a tree of entities from the leaves up, collecting the references for the
// sheet and layers at the end. Colours, line fonts, widths and curve styles are written on first
// use and then shared through maps keyed by code. Each .p21 text needs its own writer, since the
// maps hold references that are valid only in the output they were made for.
class P21Writer {
public:
    P21Writer(const Sheet& sheet, P21Out& out) : s_(sheet), o_(out) {}

    void Run(const std::string& sheetName)
    {
        // The units and the font come before the items because Width and TextOccurrence put mm_
        // and font_ into their entities; an empty reference there would give an invalid file.
        mm_ = o_.Add("(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))");
        const std::string radian = o_.Add("(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.))");
        // The context declares radians and millimetres, which is why hatch angles are written in
        // radians here although the .sfc notation takes degrees.
        context_ = o_.Add("(GEOMETRIC_REPRESENTATION_CONTEXT(2)GLOBAL_UNIT_ASSIGNED_CONTEXT((" + radian + "," + mm_ +
                          "))REPRESENTATION_CONTEXT('ID1','2D'))");
        const std::string source = o_.Add("EXTERNAL_SOURCE(IDENTIFIER('JIS'))");
        font_ = o_.Add("EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER(" + StepString(FONT_NAME) + ")," + source + ")");

        std::vector<std::vector<std::string>> layerItems(s_.layers.size());
        for (const SheetItem& item : s_.items) {
            const std::string occurrence = Item(item);
            if (occurrence.empty())
                continue;
            items_.push_back(occurrence);
            // Layer codes start at 1 and the list at 0. SheetBuilder adds a layer only for an
            // element it writes, so the list of a layer has at least one member when it is printed
            // below.
            layerItems[static_cast<size_t>(item.layer - 1)].push_back(occurrence);
        }

        const CadPoint size = s_.size;
        const std::string box = o_.Add("PLANAR_BOX(' '," + Real(size.x) + "," + Real(size.y) + "," +
                                       Placement({0, 0}, 0) + ")");
        const std::string definition = o_.Add("DRAWING_DEFINITION(' ',' ')");
        const std::string revision = o_.Add("DRAUGHTING_DRAWING_REVISION('01'," + definition + ",' ')");
        o_.Add("DRAUGHTING_TITLE((" + revision + "),'JAPANESE'," + StepString(sheetName) + ")");
        // The box goes into the sheet's items only, as it is on no layer. It must be a member of
        // the sheet and is also the extent that PRESENTATION_SIZE refers to.
        std::vector<std::string> sheetItems = items_;
        sheetItems.push_back(box);
        const std::string sheet = o_.Add("DRAWING_SHEET_REVISION(" + StepString(SheetLabel()) + ",(" +
                                         Join(sheetItems) + ")," + context_ + ",'01')");
        o_.Add("DRAWING_SHEET_REVISION_USAGE(" + sheet + "," + revision + ",'01')");
        o_.Add("PRESENTATION_SIZE(" + sheet + "," + box + ")");
        for (size_t i = 0; i < s_.layers.size(); ++i) {
            const std::string layer = o_.Add("PRESENTATION_LAYER_ASSIGNMENT(" + StepString(s_.layers[i]) + ",' ',(" +
                                             Join(layerItems[i]) + "))");
            o_.Add("PRESENTATION_LAYER_USAGE(" + layer + "," + sheet + ")");
        }
    }

private:
    std::string SheetLabel() const
    {
        // Gives "A1_horizontal" to "A4_vertical" for the coded sizes and "free" for code 9, where
        // the orientation is not mentioned.
        if (s_.sizeCode >= 1 && s_.sizeCode <= 4)
            return "A" + std::to_string(s_.sizeCode) + (s_.orientation == 1 ? "_horizontal" : "_vertical");
        return "free";
    }

    std::string Point(const CadPoint& p)
    {
        return o_.Add("CARTESIAN_POINT(' ',(" + Real(p.x) + "," + Real(p.y) + "))");
    }

    std::string Direction(double degrees)
    {
        const double a = DegToRad(degrees);
        return o_.Add("DIRECTION(' ',(" + Real(std::cos(a)) + "," + Real(std::sin(a)) + "))");
    }

    std::string Placement(const CadPoint& p, double degrees)
    {
        const std::string point = Point(p);
        // The direction may be omitted, and "$" then stands for the default along the x axis. An
        // angle of exactly 0 thus saves a DIRECTION entity.
        return o_.Add("AXIS2_PLACEMENT_2D(' '," + point + "," + (degrees == 0 ? std::string("$") : Direction(degrees)) +
                      ")");
    }

    std::string Colour(int code)
    {
        auto it = colours_.find(code);
        if (it != colours_.end())
            return it->second;
        std::string id;
        // STEP has names of its own for the first eight colours only. Codes 9 to 16 are written as
        // RGB under an "$$SXF_" name, and user colours as RGB with a blank name. Components run
        // from 0 to 1, so 192 becomes 0.752941.
        if (code <= 8) {
            id = o_.Add("DRAUGHTING_PRE_DEFINED_COLOUR('" + std::string(PRE_COLOURS[code - 1].name) + "')");
        } else {
            const bool pre = code <= 16;
            const int r = pre ? PRE_COLOURS[code - 1].r : s_.userColours[static_cast<size_t>(code - 17)][0];
            const int g = pre ? PRE_COLOURS[code - 1].g : s_.userColours[static_cast<size_t>(code - 17)][1];
            const int b = pre ? PRE_COLOURS[code - 1].b : s_.userColours[static_cast<size_t>(code - 17)][2];
            const std::string name = pre ? "'$$SXF_" + std::string(PRE_COLOURS[code - 1].name) + "'" : "' '";
            id = o_.Add("COLOUR_RGB(" + name + "," + Real(r / 255.0) + "," + Real(g / 255.0) + "," + Real(b / 255.0) +
                        ")");
        }
        return colours_[code] = id;
    }

    std::string CurveFont(int code)
    {
        auto it = fonts_.find(code);
        if (it != fonts_.end())
            return it->second;
        std::string id;
        // Pre-defined codes end at 15 and user codes start at 17, so 16 does not occur and the
        // bound separates the two groups.
        if (code <= 16) {
            id = o_.Add("DRAUGHTING_PRE_DEFINED_CURVE_FONT(" +
                        StepString(PreLineTypes()[static_cast<size_t>(code - 1)].name) + ")");
        } else {
            const UserLineType& t = s_.userLineTypes[static_cast<size_t>(code - 17)];
            std::vector<std::string> patterns;
            // The pattern is read in pairs of dash and gap. LineTypeCode has padded odd patterns
            // to an even length, so no last dash is lost to the bound.
            for (size_t i = 0; i + 1 < t.pattern.size(); i += 2)
                patterns.push_back(
                    o_.Add("CURVE_STYLE_FONT_PATTERN(" + Real(t.pattern[i]) + "," + Real(t.pattern[i + 1]) + ")"));
            id = o_.Add("CURVE_STYLE_FONT(" + StepString(t.name) + ",(" + Join(patterns) + "))");
        }
        return fonts_[code] = id;
    }

    std::string Width(int code)
    {
        auto it = widths_.find(code);
        if (it != widths_.end())
            return it->second;
        // Codes 1 to 9 are pre-defined, and code 10 is the first user width.
        const double mm = code <= 9 ? PRE_WIDTHS[code - 1] : s_.userWidths[static_cast<size_t>(code - 10)];
        return widths_[code] =
                   o_.Add("LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(" + Real(mm) + ")," + mm_ + ")");
    }

    std::string CurveStyle(const Style& s)
    {
        const auto key = std::make_tuple(s.colour, s.type, s.width);
        auto it = curveStyles_.find(key);
        if (it != curveStyles_.end())
            return it->second;
        // The three references are made within one expression, so their numbering relative to each
        // other is up to the compiler. Each still precedes the style that uses it.
        const std::string style = o_.Add("CURVE_STYLE(' '," + CurveFont(s.type) + "," + Width(s.width) + "," +
                                         Colour(s.colour) + ")");
        return curveStyles_[key] = style;
    }

    std::string Assignment(const std::string& style) { return o_.Add("PRESENTATION_STYLE_ASSIGNMENT((" + style + "))"); }

    // An annotation occurrence: the partial entities of the complex instance in alphabetical order.
    std::string Occurrence(std::vector<std::string> parts, const std::string& styles, const std::string& item)
    {
        parts.insert(parts.end(), {"ANNOTATION_OCCURRENCE()",
                                          "DRAUGHTING_ANNOTATION_OCCURRENCE()",
                                          "GEOMETRIC_REPRESENTATION_ITEM()",
                                          "REPRESENTATION_ITEM(' ')",
                                          "STYLED_ITEM((" + styles + ")," + item + ")"});
        // Callers may pass their own parts in any order, as sorting puts them in place here and
        // repeated parts are dropped. A plain curve becomes ANNOTATION_CURVE_OCCURRENCE,
        // ANNOTATION_OCCURRENCE, DRAUGHTING_ANNOTATION_OCCURRENCE and so on, in one entity.
        std::sort(parts.begin(), parts.end());
        parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
        std::string entity = "(";
        for (const std::string& p : parts)
            entity += p;
        return o_.Add(entity + ")");
    }

    std::string Polyline(const std::vector<CadPoint>& points)
    {
        std::vector<std::string> ids;
        ids.reserve(points.size());
        for (const CadPoint& p : points)
            ids.push_back(Point(p));
        return o_.Add("POLYLINE(' ',(" + Join(ids) + "))");
    }

    std::string CurveOccurrence(const std::vector<CadPoint>& points, const Style& style,
                                std::vector<std::string> kind = {"ANNOTATION_CURVE_OCCURRENCE()"})
    {
        const std::string curve = Polyline(points);
        return Occurrence(std::move(kind), Assignment(CurveStyle(style)), curve);
    }

    std::string TextOccurrence(const std::string& text, const CadPoint& at, double height, double width,
                               double spacing, double angle, int basePoint, int colour)
    {
        static constexpr const char* rows[] = {"bottom", "middle", "top"};
        static constexpr const char* columns[] = {"left", "centre", "right"};
        // Base points count along rows from the bottom left: 8 gives row 7 / 3 = 2 and column 7 %
        // 3 = 1, which is "top centre". The clamp keeps both indices inside the tables.
        const int b = std::clamp(basePoint, 1, 9);
        const std::string alignment =
            std::string(rows[(b - 1) / 3]) + " " + columns[(b - 1) % 3];
        const std::string extent = o_.Add("PLANAR_EXTENT(' '," + Real(width) + "," + Real(height) + ")");
        const std::string placement = Placement(at, angle);
        const std::string literal = o_.Add("TEXT_LITERAL_WITH_EXTENT(' '," + StepString(text) + "," + placement + ",'" +
                                           alignment + "',.RIGHT.," + font_ + "," + extent + ")");
        const std::string appearance = o_.Add("TEXT_STYLE_FOR_DEFINED_FONT(" + Colour(colour) + ")");
        // The style needs the width of one character box, so the total is divided by the cells: 10
        // mm over 4 cells gives 2.5. The lower bound of 1 avoids dividing by zero for an empty
        // text.
        const double cells = std::max(1.0, TextWidthInCells(text));
        const std::string style = o_.Add(
            "(TEXT_STYLE(' '," + appearance + ")TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(" + Real(height) +
            "),BOX_WIDTH(" + Real(width / cells) + "),BOX_SLANT_ANGLE(0.),BOX_ROTATE_ANGLE(0.)))"
            "TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(" + Real(spacing) + ")))");
        return Occurrence({"ANNOTATION_TEXT_OCCURRENCE()"}, Assignment(style), literal);
    }

    std::string Item(const SheetItem& item)
    {
        if (const auto* line = std::get_if<SheetPolyline>(&item.shape))
            return CurveOccurrence(line->points, item.style);
        if (const auto* hatch = std::get_if<SheetHatch>(&item.shape)) {
            const std::string curve = Polyline(hatch->outline);
            // The outline is nested step by step, from polyline to segment to closed curve to fill
            // area. This direct reference replaces the numbered composite curves of the .sfc
            // notation.
            const std::string segment = o_.Add("COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.," + curve + ")");
            const std::string boundary = o_.Add("COMPOSITE_CURVE(' ',(" + segment + "),.F.)");
            const std::string area = o_.Add("ANNOTATION_FILL_AREA(' ',(" + boundary + "))");
            std::vector<std::string> styles;
            if (hatch->pattern == 0) {
                styles.push_back(o_.Add("FILL_AREA_STYLE_COLOUR(' '," + Colour(item.style.colour) + ")"));
            } else {
                const std::string lineStyle = CurveStyle(item.style);
                for (int i = 0; i < (hatch->pattern == 2 ? 2 : 1); ++i) {
                    const double angle = hatch->angle + 90.0 * i;
                    const double a = DegToRad(angle);
                    // The repeat vector stands at right angles to the hatch lines, and its length
                    // is their spacing. At angle 0 the lines run along x and the direction is (0,
                    // 1), so the next line lies one spacing higher.
                    const std::string direction =
                        o_.Add("DIRECTION(' ',(" + Real(-std::sin(a)) + "," + Real(std::cos(a)) + "))");
                    const std::string vector = o_.Add("VECTOR(' '," + direction + "," + Real(hatch->spacing) + ")");
                    const std::string repeat = o_.Add("ONE_DIRECTION_REPEAT_FACTOR(' '," + vector + ")");
                    const std::string start = Point(hatch->outline.front());
                    styles.push_back(o_.Add("FILL_AREA_STYLE_HATCHING(' '," + lineStyle + "," + repeat + "," + start +
                                            "," + start + "," + Real(a) + ")"));
                }
            }
            const std::string fill = o_.Add("FILL_AREA_STYLE(' ',(" + Join(styles) + "))");
            const std::string origin = Point(hatch->outline.front());
            return Occurrence({"ANNOTATION_FILL_AREA_OCCURRENCE(" + origin + ")"}, Assignment(fill), area);
        }
        if (const auto* text = std::get_if<SheetText>(&item.shape))
            return TextOccurrence(text->text, text->at, text->height, text->width, text->spacing, text->angle,
                                  text->basePoint, item.style.colour);
        if (const auto* dim = std::get_if<SheetDimension>(&item.shape))
            return Dimension(*dim, item.style);
        return {};
    }

    std::string Dimension(const SheetDimension& dim, const Style& style)
    {
        const DimensionGeometry& g = dim.g;
        std::vector<std::string> members;
        // The dimension line comes first because both arrows name it in their TERMINATOR_SYMBOL
        // part.
        const std::string dimensionCurve =
            CurveOccurrence({g.line.a, g.line.b}, style, {"ANNOTATION_CURVE_OCCURRENCE()", "DIMENSION_CURVE()"});
        members.push_back(dimensionCurve);
        // There may be fewer than two extension lines. The .p21 notation simply omits the missing
        // ones, with no filler needed.
        for (const auto& e : g.extensions)
            members.push_back(CurveOccurrence({e.a, e.b}, style, {"ANNOTATION_CURVE_OCCURRENCE()", "PROJECTION_CURVE()"}));
        static constexpr const char* roles[] = {".DIMENSION_VALUE_ORIGIN.", ".DIMENSION_VALUE_TARGET."};
        for (size_t i = 0; i < 2; ++i) {
            // The first point of an arrow is its tip. The angle runs from the middle of the other
            // two points to the tip: with the tip at (0, 0) and the others at (1, 0.2) and (1,
            // -0.2), it is 180 degrees. The first arrow marks the origin of the value, the second
            // its target.
            const auto& arrow = g.arrows[i];
            const double angle =
                RadToDeg(std::atan2(arrow[0].y - (arrow[1].y + arrow[2].y) / 2, arrow[0].x - (arrow[1].x + arrow[2].x) / 2));
            const std::string target = o_.Add("SYMBOL_TARGET(' '," + Placement(arrow[0], angle) + "," +
                                              Real(dim.arrow) + "," + Real(dim.arrow) + ")");
            const std::string symbol = o_.Add("DEFINED_SYMBOL(' ',PRE_DEFINED_TERMINATOR_SYMBOL('solid filled arrow')," +
                                              target + ")");
            const std::string colour = o_.Add("SYMBOL_COLOUR(" + Colour(style.colour) + ")");
            const std::string symbolStyle = o_.Add("SYMBOL_STYLE(' '," + colour + ")");
            members.push_back(Occurrence({"ANNOTATION_SYMBOL_OCCURRENCE()",
                                          "DIMENSION_CURVE_TERMINATOR(" + std::string(roles[i]) + ")",
                                          "TERMINATOR_SYMBOL(" + dimensionCurve + ")"},
                                         Assignment(symbolStyle), symbol));
        }
        // Uses the same condition as the .sfc output, so a label is shown or left out alike in
        // both notations.
        if (!g.text.empty() && g.textHeight > 0)
            members.push_back(
                TextOccurrence(g.text, g.textAt, g.textHeight, dim.textWidth, 0, g.textAngle, 2, style.colour));
        // The callout itself is the sheet's item; its members are reached through it.
        return o_.Add("(DIMENSION_CURVE_DIRECTED_CALLOUT()DRAUGHTING_CALLOUT((" + Join(members) +
                      "))GEOMETRIC_REPRESENTATION_ITEM()LINEAR_DIMENSION()REPRESENTATION_ITEM(' '))");
    }

    const Sheet& s_;
    P21Out& o_;
    std::string mm_, context_, font_;
    std::map<int, std::string> colours_, fonts_, widths_;
    std::map<std::tuple<int, int, int>, std::string> curveStyles_;
    std::vector<std::string> items_;
};

}  // namespace

// On failure the output string is left untouched, as the text is built separately and moved in at
// the end. The tables must precede the features that use their codes, and the outlines must
// precede the items; the sheet feature, named after the file without its extension, closes the
// list.
bool WriteSfc(const CadDrawing& drawing, const std::string& fileName, std::string& out)
{
    Sheet sheet;
    if (!SheetBuilder(drawing).Build(sheet))
        return false;
    SfcOut o;
    o.text = FileHeader(fileName, "feature_mode");
    SfcTables(sheet, o);
    SfcCompositeCurves(sheet, o);
    SfcItems(sheet, o);
    o.Feature("drawing_sheet_feature(" + SfcString(Stem(fileName)) + "," + Q(sheet.sizeCode) + "," +
              Q(sheet.orientation) + "," + Q(sheet.size.x) + "," + Q(sheet.size.y) + ")");
    o.text += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    out = std::move(o.text);
    return true;
}

bool WriteP21(const CadDrawing& drawing, const std::string& fileName, std::string& out)
{
    Sheet sheet;
    if (!SheetBuilder(drawing).Build(sheet))
        return false;
    P21Out o;
    // The header has to be in place before Run, because entities are appended to the same text.
    // The overflow rules are those of WriteSfc, since the same builder makes the sheet.
    o.text = FileHeader(fileName, "AP202_mode");
    P21Writer(sheet, o).Run(Stem(fileName));
    o.text += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    out = std::move(o.text);
    return true;
}

}  // namespace cad
