/*
 * Turns a CadDrawing into the text of a DXF file of release AC1015, a flat run of group codes and
 * values collected by Out. Writer first resolves layers, pens, line types, dimension layouts and
 * the fixed handles, then writes the sections in file order, except the header, which is produced
 * last and put in front. The passes share one handle counter, the layer and pen lists and the
 * dimension list, so their order matters: the tables hand out handles that later sections refer
 * to. Entities go through Keep, which cuts one out again when a number in it is not finite. Two
 * free functions map colours and pen widths to the nearest values the format knows.
 */
#include "platform/cad/DxfWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "util/Geometry.h"
#include "platform/cad/CadFileTables.h"
#include "platform/cad/CadText.h"
#include "platform/cad/DimensionStyles.h"

namespace cad {

// Nearest permitted DXF line weight in hundredths of a millimetre. A width of 0.1 mm gives 10,
// which is 1 from 9 and 3 from 13, so the result is 9. A very thin pen such as 0.001 mm ends at 0,
// the thinnest line, not at the default.
int DxfLineWeight(double widthMm)
{
    static constexpr int weights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50,
                                      53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    // Written as a negated comparison so that NaN also takes this path. In DXF, -3 stands for the
    // default line weight.
    if (!(widthMm > 0))
        return -3;
    const double hundredths = widthMm * 100;
    int best = weights[0];
    for (int w : weights) {
        if (std::abs(w - hundredths) < std::abs(best - hundredths))
            best = w;
    }
    return best;
}

namespace {

struct AciColour {
    int index;
    int r, g, b;
};

// The AutoCAD palette: 1-9 plain colours, 10-249 24 hues in 15 degree steps
// at five values, full and half saturated, 250-255 greys.
std::vector<AciColour> AciPalette()
{
    // Index 7 is listed twice because CAD programs show it as black or white depending on the
    // background, so both colours must find it.
    std::vector<AciColour> palette = {{1, 255, 0, 0},   {2, 255, 255, 0},     {3, 0, 255, 0},
                                      {4, 0, 255, 255}, {5, 0, 0, 255},       {6, 255, 0, 255},
                                      {7, 0, 0, 0},     {7, 255, 255, 255},   {8, 128, 128, 128},
                                      {9, 192, 192, 192}};
    static constexpr double values[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    // The tens choose the hue, the last digit the brightness and, by being odd, half saturation.
    // Index 34 gives hue 30, value 0.6 * 255 = 153 and full saturation; with f = 0.5 the colour
    // becomes 153, 76, 0, fractions being cut off.
    for (int index = 10; index < 250; ++index) {
        // The division by 10 is meant to be an integer one: ten neighbouring indices must share
        // one hue.
        const double hue = (index - 10) / 10 * 15.0;
        const double v = values[(index % 10) / 2] * 255;
        const double s = index % 2 == 0 ? 1.0 : 0.5;
        const double h = hue / 60;
        const double f = h - std::floor(h);
        const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        double r = 0, g = 0, b = 0;
        switch (static_cast<int>(h) % 6) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
        palette.push_back({index, static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)});
    }
    // Integer arithmetic gives the greys 51, 91, 132, 173, 214 and 255.
    for (int i = 0; i < 6; ++i) {
        const int grey = 51 + i * 204 / 5;
        palette.push_back({250 + i, grey, grey, grey});
    }
    return palette;
}

}  // namespace

// Nearest palette entry by squared RGB distance. The plain colours come first in the palette and a
// later entry must be strictly closer, so pure red gives 1 and not 10, which has the same RGB
// value. COLORREF keeps red in its lowest byte.
int DxfColourIndex(COLORREF colour)
{
    // Built on the first call and shared by later ones.
    static const std::vector<AciColour> palette = AciPalette();
    const int r = static_cast<int>(colour & 0xFF);
    const int g = static_cast<int>((colour >> 8) & 0xFF);
    const int b = static_cast<int>((colour >> 16) & 0xFF);
    int best = 7;
    // A negative distance means that no entry has been compared yet.
    long bestDistance = -1;
    for (const AciColour& e : palette) {
        const long d = (e.r - r) * (e.r - r) + (e.g - g) * (e.g - g) + (e.b - b) * (e.b - b);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = e.index;
        }
    }
    return best;
}

namespace {

constexpr std::string_view TEXT_STYLE = CAD_TEXT_STYLE;

// Collects DXF text as pairs of lines, a group code and its value. The typed methods all end in
// Code plus a value line, so a pair cannot be left half written by them.
class Out {
public:
    std::string text;
    // Set by a number that overflowed (written as 0): the writer takes back
    // the entity that holds it.
    bool overflow = false;

    // The group code line, then the value's shortest text on a line of its own.
    template <class T, class... Base>
    void Number(int code, T value, Base... base)
    {
        Code(code);
        // Large enough for the shortest form of a double (at most 24 characters) and for a 64-bit
        // integer with its sign, so the error code needs no check.
        char digits[32];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, base...);
        (void)ec;
        text.append(digits, end);
        text += '\n';
    }
    // Codes are right-aligned in three columns, as is customary in DXF: 5 becomes two spaces and a
    // 5, 70 gets one space, and 100 or more is written as it is.
    void Code(int code)
    {
        char digits[8];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, code);
        (void)ec;
        const auto n = static_cast<size_t>(end - digits);
        if (n < 3)
            text.append(3 - n, ' ');
        text.append(digits, n);
        text += '\n';
    }
    void Str(int code, std::string_view value)
    {
        Code(code);
        text.append(value);
        text += '\n';
    }
    void Int(int code, long long value) { Number(code, value); }
    // A number that is infinite or NaN has no DXF form, so a 0 keeps the pair readable while the
    // flag tells Keep to drop the entity. For numbers written outside Keep, such as those of the
    // header, the 0 stays.
    void Real(int code, double value)
    {
        if (!std::isfinite(value)) {
            overflow = true;
            value = 0;
        }
        if (value == 0)
            value = 0;  // no "-0"
        Number(code, value);
    }
    // Handles are upper-case hexadecimal, but to_chars writes lower-case digits, hence the pass
    // over the new text. Handle 26 comes out as 1A.
    void Handle(int code, unsigned handle)
    {
        const size_t start = text.size();  // the code line holds digits only
        Number(code, handle, 16);
        for (size_t i = start; i < text.size(); ++i)
            if (text[i] >= 'a' && text[i] <= 'f')
                text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    // The y and z of a point follow under the code plus 10 and plus 20, so code 10 also writes 20
    // and 30. The drawing is flat and z is 0.
    void Point(int code, const CadPoint& p)
    {
        Real(code, p.x);
        Real(code + 10, p.y);
        Real(code + 20, 0.0);
    }
    // For places where the format takes a point without z, such as polyline vertices, where a code
    // 30 would not belong.
    void Point2(int code, const CadPoint& p)
    {
        Real(code, p.x);
        Real(code + 10, p.y);
    }
};

// What a pen turns into on a layer or an entity.
struct DxfPen {
    // The defaults are what an element without a valid pen gets: foreground colour, solid line,
    // default weight.
    int colourIndex = 7;
    long trueColour = -1;  // 0x00RRGGBB, -1 for none
    std::string lineType = "Continuous";
    int lineWeight = -3;
};

struct DxfLayer {
    std::string name;  // CP932
    std::string key;   // upper-case UTF-8, DXF names ignore ASCII case
    // Index of the pen whose properties the layer record carries, or -1 for the default
    // properties. EntityHead compares against it.
    int pen = -1;
    bool penSet = false;
};

// One dimension of the drawing with its computed geometry. The source pointer leads into the
// caller's drawing, which must stay unchanged while the writer runs; the record handle is 0 until
// Tables assigns it.
struct DxfDimension {
    const CadDimension* source;
    DimensionGeometry g;
    unsigned record;  // handle of its block record
};

// Swaps red and blue, because COLORREF is 0x00BBGGRR and group 420 wants 0x00RRGGBB. Red,
// 0x0000FF, becomes 0xFF0000.
long ToRgb(COLORREF c) { return static_cast<long>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); }

// Holds the state of a single export. Run is meant to be called once per object, since the handle
// counter and the lists filled by Prepare are not reset.
class Writer {
public:
    explicit Writer(const CadDrawing& d) : d_(d), factor_(d.saveFactor), unit_(d.PaperUnit() * d.saveFactor) {}

    // Prepare must come first because the sections read its lists, and Tables must precede Blocks
    // and Entities because it assigns the dimensions' block records.
    std::string Run()
    {
        Prepare();
        Out body;
        out_ = &body;
        Classes();
        Tables();
        Blocks();
        Entities();
        Objects();
        body.Str(0, "EOF");

        // The header names the next free handle, which is known only after the body has taken all
        // of its own. It is therefore written into a second buffer and joined in front.
        Out head;
        out_ = &head;
        Header();
        head.text += body.text;
        return std::move(head.text);
    }

private:
    // Handles are unique and never given back: an entity that Keep removes leaves a gap in the
    // numbering, which is harmless.
    unsigned New() { return next_++; }
    CadPoint P(const CadPoint& p) const { return {p.x * factor_, p.y * factor_}; }

    void Prepare()
    {
        // These objects refer to each other across sections, often before the target is written; a
        // layer record, for example, names a plot style that appears in OBJECTS. Their handles are
        // therefore fixed here as 1 to 20, and the rest follow from 21.
        for (unsigned* h : {&vportTable_, &ltypeTable_, &layerTable_, &styleTable_, &viewTable_, &ucsTable_,
                            &appidTable_, &dimstyleTable_, &blockTable_, &rootDict_, &groupDict_, &layoutDict_,
                            &mlineDict_, &mlineStandard_, &plotDict_, &plotNormal_, &modelLayout_, &paperLayout_,
                            &modelRecord_, &paperRecord_})
            *h = New();

        // The call also fills layerOf_, through which LayerOf finds an element's position in
        // layers_. The order of the layers must therefore not change afterwards.
        for (CadFileLayer& layer : FileLayers(d_, layerOf_))
            layers_.push_back({Utf8ToDxfText(layer.name), std::move(layer.key), layer.pen, layer.used});
        // One entry per dimension, in element order. Entities counts dimensions in the same order
        // and uses the count as an index here, so skipping one in this loop would pair the later
        // ones with the wrong blocks.
        for (const CadElement& e : d_.elements) {
            if (const auto* dim = std::get_if<CadDimension>(&e.shape))
                dimensions_.push_back({dim, LayOutDimension(*dim, d_.PaperUnit()), 0});
        }
        // The upper-case key is compared, so a layer the drawing itself calls "defpoints" counts
        // and no second one is added.
        const bool hasDefpoints =
            std::any_of(layers_.begin(), layers_.end(), [](const DxfLayer& l) { return l.key == "DEFPOINTS"; });
        dimStyles_ = CollectDimensionStyles(d_);
        // The definition points in the dimension blocks need this layer. It is appended at the end
        // so that the indices already held in layerOf_ stay valid.
        if (!dimensions_.empty() && !hasDefpoints)
            layers_.push_back({"Defpoints", "DEFPOINTS", -1, true});
        if (DrawingBounds(d_, lo_, hi_)) {
            lo_ = P(lo_);
            hi_ = P(hi_);
        }

        // Pens and their line types.
        std::vector<int> lineTypeOf;
        // lineTypeOf receives one entry for each pen, an index into lineTypes_, or a negative
        // number for a pen that stays "Continuous".
        lineTypes_ = PenLineTypes(d_.pens, unit_, lineTypeOf);
        for (size_t i = 0; i < d_.pens.size(); ++i) {
            const CadPen& pen = d_.pens[i];
            DxfPen out;
            // Black is the drawing's foreground: colour 7, which CAD programs
            // show white on their dark model space; a true black would vanish.
            out.colourIndex = pen.colour == 0 ? 7 : DxfColourIndex(pen.colour);
            // Black gets no true colour, because a value under 420 would override index 7 and
            // bring back the real black. A nearly black pen such as 0x010101 also has index 7 but
            // keeps its true colour.
            out.trueColour = pen.colour == 0 ? -1 : ToRgb(pen.colour);
            out.lineWeight = DxfLineWeight(pen.widthMm);
            if (lineTypeOf[i] >= 0)
                out.lineType = lineTypes_[static_cast<size_t>(lineTypeOf[i])].name;
            pens_.push_back(std::move(out));
        }
    }

    int LayerOf(const CadElement& e) const { return FileLayerOf(e, layerOf_); }

    // Accepts an index out of range, -1 above all, and returns the default pen for it, so callers
    // need no check of their own.
    const DxfPen& PenProperties(int pen) const
    {
        static const DxfPen none;
        return pen >= 0 && pen < static_cast<int>(pens_.size()) ? pens_[static_cast<size_t>(pen)] : none;
    }

    // Must run after the other sections and after Prepare: it needs the extents and the final
    // handle counter.
    void Header()
    {
        Out& o = *out_;
        o.Str(0, "SECTION");
        o.Str(2, "HEADER");
        o.Str(9, "$ACADVER");
        o.Str(1, "AC1015");
        o.Str(9, "$ACADMAINTVER");
        o.Int(70, 6);
        o.Str(9, "$DWGCODEPAGE");
        // Tells readers how to decode the bytes of the names, so it has to agree with what
        // Utf8ToDxfText produces.
        o.Str(3, "ANSI_932");
        o.Str(9, "$INSBASE");
        o.Point(10, {0, 0});
        o.Str(9, "$EXTMIN");
        o.Point(10, lo_);
        o.Str(9, "$EXTMAX");
        o.Point(10, hi_);
        o.Str(9, "$LIMMIN");
        o.Point2(10, lo_);
        o.Str(9, "$LIMMAX");
        o.Point2(10, hi_);
        o.Str(9, "$LTSCALE");
        o.Real(40, 1.0);
        o.Str(9, "$TEXTSTYLE");
        o.Str(7, TEXT_STYLE);
        o.Str(9, "$CLAYER");
        o.Str(8, "0");
        o.Str(9, "$CELTYPE");
        o.Str(6, "ByLayer");
        o.Str(9, "$DIMSTYLE");
        o.Str(2, "Standard");
        o.Str(9, "$DIMSCALE");
        o.Real(40, unit_);
        // CAD programs that draw every dimension from these variables, not
        // from its own style (LibreCAD), still find the Japanese text style.
        o.Str(9, "$DIMTXSTY");
        o.Str(7, TEXT_STYLE);
        o.Str(9, "$LUNITS");
        o.Int(70, 2);
        o.Str(9, "$LUPREC");
        o.Int(70, 4);
        o.Str(9, "$MEASUREMENT");
        o.Int(70, 1);
        o.Str(9, "$INSUNITS");
        o.Int(70, 6);
        o.Str(9, "$LWDISPLAY");
        o.Int(290, 1);
        o.Str(9, "$HANDSEED");
        // The seed is the first unused handle. A program that edits the file numbers new objects
        // from here, so it must lie above all handles in the body.
        o.Handle(5, next_);
        o.Str(0, "ENDSEC");
    }

    // Announces the object types in OBJECTS that are not built into the format. A type added to
    // that section that needs a class must be listed here too.
    void Classes()
    {
        Out& o = *out_;
        o.Str(0, "SECTION");
        o.Str(2, "CLASSES");
        const std::pair<const char*, const char*> classes[] = {
            {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
            {"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
            {"LAYOUT", "AcDbLayout"},
        };
        for (const auto& [name, cpp] : classes) {
            o.Str(0, "CLASS");
            o.Str(1, name);
            o.Str(2, cpp);
            o.Str(3, "ObjectDBX Classes");
            o.Int(90, 0);
            o.Int(280, 0);
            o.Int(281, 0);
        }
        o.Str(0, "ENDSEC");
    }

    // Opens a table; the caller writes the records and the closing ENDTAB. Owner 0 means that no
    // object owns the table, and the count is the number of records that follow.
    void TableHead(std::string_view name, unsigned handle, size_t count)
    {
        Out& o = *out_;
        o.Str(0, "TABLE");
        o.Str(2, name);
        o.Handle(5, handle);
        o.Handle(330, 0);
        o.Str(100, "AcDbSymbolTable");
        o.Int(70, static_cast<long long>(count));
    }

    // The record's handle.
    unsigned RecordHead(std::string_view type, unsigned table, std::string_view subclass, int handleCode = 5)
    {
        Out& o = *out_;
        const unsigned handle = New();
        o.Str(0, type);
        o.Handle(handleCode, handle);
        o.Handle(330, table);
        o.Str(100, "AcDbSymbolTableRecord");
        o.Str(100, subclass);
        return handle;
    }

    // The order matters inside this method as well: STYLE sets textStyle_, which the DIMSTYLE
    // records then refer to, and BLOCK_RECORD gives each dimension the handle used by Blocks.
    void Tables()
    {
        Out& o = *out_;
        o.Str(0, "SECTION");
        o.Str(2, "TABLES");

        TableHead("VPORT", vportTable_, 1);
        RecordHead("VPORT", vportTable_, "AcDbViewportTableRecord");
        {
            // The lower limit keeps the view height above zero when the drawing is empty or is a
            // straight horizontal or vertical line.
            const double width = std::max(hi_.x - lo_.x, 1e-6);
            const double height = std::max(hi_.y - lo_.y, 1e-6);
            o.Str(2, "*Active");
            o.Int(70, 0);
            o.Point2(10, {0, 0});
            o.Point2(11, {1, 1});
            o.Point2(12, {(lo_.x + hi_.x) / 2, (lo_.y + hi_.y) / 2});
            o.Point2(13, {0, 0});
            o.Point2(14, {0.5, 0.5});
            o.Point2(15, {0.5, 0.5});
            o.Point(16, {0, 0});
            o.Real(36, 1.0);
            o.Point(17, {0, 0});
            o.Real(37, 0.0);
            // View height that shows the whole drawing with a tenth to spare. At the aspect ratio
            // 1.34, extents of 268 by 100 need a height of 268 / 1.34 = 200 for their width; that
            // exceeds 100, so 220 is written.
            o.Real(40, std::max(height, width / 1.34) * 1.1);
            o.Real(41, 1.34);
            o.Real(42, 50.0);
            o.Real(43, 0.0);
            o.Real(44, 0.0);
            o.Real(50, 0.0);
            o.Real(51, 0.0);
            o.Int(71, 0);
            o.Int(72, 1000);
            o.Int(73, 1);
            o.Int(74, 3);
            o.Int(75, 0);
            o.Int(76, 0);
            o.Int(77, 0);
            o.Int(78, 0);
            o.Int(281, 0);
            o.Int(65, 0);
            o.Real(146, 0.0);
        }
        o.Str(0, "ENDTAB");

        // The three standard line types written next are part of the count.
        TableHead("LTYPE", ltypeTable_, 3 + lineTypes_.size());
        for (std::string_view name : {"ByBlock", "ByLayer", "Continuous"}) {
            RecordHead("LTYPE", ltypeTable_, "AcDbLinetypeTableRecord");
            o.Str(2, name);
            o.Int(70, 0);
            o.Str(3, name == "Continuous" ? "Solid line" : "");
            o.Int(72, 65);
            o.Int(73, 0);
            o.Real(40, 0.0);
        }
        for (const CadLineType& t : lineTypes_) {
            RecordHead("LTYPE", ltypeTable_, "AcDbLinetypeTableRecord");
            o.Str(2, t.name);
            o.Int(70, 0);
            o.Str(3, t.description);
            o.Int(72, 65);
            o.Int(73, static_cast<long long>(t.elements.size()));
            // Gaps are negative, so the pattern length is the sum of the absolute values: a dash
            // of 3 and a gap of -1 make 4.
            double total = 0;
            for (double e : t.elements)
                total += std::abs(e);
            o.Real(40, total);
            for (double e : t.elements) {
                o.Real(49, e);
                o.Int(74, 0);
            }
        }
        o.Str(0, "ENDTAB");

        TableHead("LAYER", layerTable_, layers_.size());
        for (const DxfLayer& layer : layers_) {
            // The layer takes over the properties of its pen, so that elements drawn with that pen
            // can leave them out and inherit them.
            const DxfPen& pen = PenProperties(layer.pen);
            RecordHead("LAYER", layerTable_, "AcDbLayerTableRecord");
            o.Str(2, layer.name);
            o.Int(70, 0);
            o.Int(62, pen.colourIndex);
            if (pen.trueColour >= 0)
                o.Int(420, pen.trueColour);
            o.Str(6, pen.lineType);
            // Turns plotting off for this layer: definition points are handles for editing and do
            // not belong on paper.
            if (layer.key == "DEFPOINTS")
                o.Int(290, 0);
            o.Int(370, pen.lineWeight);
            // Points to the "Normal" plot style, the placeholder object written in OBJECTS.
            o.Handle(390, plotNormal_);
        }
        o.Str(0, "ENDTAB");

        TableHead("STYLE", styleTable_, 2);
        for (const auto& [name, font] : {std::pair<std::string_view, std::string_view>{"Standard", "txt"},
                                         {TEXT_STYLE, "msgothic.ttc"}}) {
            const unsigned handle = RecordHead("STYLE", styleTable_, "AcDbTextStyleTableRecord");
            if (name == TEXT_STYLE)
                textStyle_ = handle;
            o.Str(2, name);
            o.Int(70, 0);
            // A height of 0 means that the style does not fix one, so each text gives its own.
            o.Real(40, 0.0);
            o.Real(41, 1.0);
            o.Real(50, 0.0);
            o.Int(71, 0);
            o.Real(42, 2.5);
            o.Str(3, font);
            o.Str(4, "");
        }
        o.Str(0, "ENDTAB");

        TableHead("VIEW", viewTable_, 0);
        o.Str(0, "ENDTAB");
        TableHead("UCS", ucsTable_, 0);
        o.Str(0, "ENDTAB");

        TableHead("APPID", appidTable_, 1);
        RecordHead("APPID", appidTable_, "AcDbRegAppTableRecord");
        o.Str(2, "ACAD");
        o.Int(70, 0);
        o.Str(0, "ENDTAB");

        TableHead("DIMSTYLE", dimstyleTable_, dimStyles_.styles.size());
        o.Str(100, "AcDbDimStyleTable");
        for (const DimensionStyle& style : dimStyles_.styles) {
            RecordHead("DIMSTYLE", dimstyleTable_, "AcDbDimStyleTableRecord", 105);
            DimStyle(style);
        }
        o.Str(0, "ENDTAB");

        TableHead("BLOCK_RECORD", blockTable_, 2 + dimensions_.size());
        BlockRecord("*Model_Space", modelRecord_, modelLayout_);
        BlockRecord("*Paper_Space", paperRecord_, paperLayout_);
        // The name *D1, *D2 and so on comes from the position in dimensions_. Blocks and Dimension
        // build the same name from the same index, and the three places must stay in step.
        for (size_t i = 0; i < dimensions_.size(); ++i) {
            dimensions_[i].record = New();
            BlockRecord("*D" + std::to_string(i + 1), dimensions_[i].record, 0);
        }
        o.Str(0, "ENDTAB");
        o.Str(0, "ENDSEC");
    }

    // What a CAD program needs to draw the dimensions of the style again as
    // their blocks show them.
    void DimStyle(const DimensionStyle& style)
    {
        Out& o = *out_;
        o.Str(2, style.name);
        o.Int(70, 0);
        o.Str(3, "");
        o.Str(4, "");
        // Since a reader multiplies the sizes by this factor, they are written unscaled;
        // multiplying them by unit_ here would scale them twice.
        o.Real(40, unit_);  // DIMSCALE: the sizes below are paper millimetres
        o.Real(41, style.arrow);
        o.Real(42, style.offset);
        o.Real(43, 3.75);
        o.Real(44, style.extension);
        o.Real(140, style.textHeight);
        o.Real(141, 2.5);
        // With a save factor of 0.001 a length of 2500 CAD units is 2.5 in the file, and the
        // factor 1000 brings the displayed value back to 2500.
        o.Real(144, 1 / factor_);  // DIMLFAC: the value shown is in CAD units, not file units
        o.Real(147, style.textGap);
        o.Int(73, 0);  // DIMTIH, DIMTOH: the text runs along the dimension line
        o.Int(74, 0);
        o.Int(77, 1);  // DIMTAD: above the line
        o.Int(78, 8);  // DIMZIN: no trailing zeros
        o.Int(271, 3);
        o.Int(272, 3);
        o.Int(278, '.');  // DIMDSEP: metric drawings would otherwise take a comma
        o.Handle(340, textStyle_);  // DIMTXSTY
    }

    // The layout handle ties the two space blocks to their LAYOUT objects, which point back with
    // the record's handle. Dimension blocks pass 0, as they have no layout.
    void BlockRecord(const std::string& name, unsigned handle, unsigned layout)
    {
        Out& o = *out_;
        o.Str(0, "BLOCK_RECORD");
        o.Handle(5, handle);
        o.Handle(330, blockTable_);
        o.Str(100, "AcDbSymbolTableRecord");
        o.Str(100, "AcDbBlockTableRecord");
        o.Str(2, name);
        o.Handle(340, layout);
    }

    // Opens a block definition that BlockEnd must close with the same record. The record has its
    // own handle from the table; BLOCK and ENDBLK each take a new one and name the record as
    // owner.
    void BlockBegin(const std::string& name, unsigned record, bool anonymous)
    {
        Out& o = *out_;
        o.Str(0, "BLOCK");
        o.Handle(5, New());
        o.Handle(330, record);
        o.Str(100, "AcDbEntity");
        o.Str(8, "0");
        o.Str(100, "AcDbBlockBegin");
        o.Str(2, name);
        o.Int(70, anonymous ? 1 : 0);
        o.Point(10, {0, 0});
        o.Str(3, name);
        o.Str(1, "");
    }

    void BlockEnd(unsigned record)
    {
        Out& o = *out_;
        o.Str(0, "ENDBLK");
        o.Handle(5, New());
        o.Handle(330, record);
        o.Str(100, "AcDbEntity");
        o.Str(8, "0");
        o.Str(100, "AcDbBlockEnd");
    }

    // The model and paper space blocks stay empty, because the drawing's elements are written in
    // ENTITIES with the model space record as owner.
    void Blocks()
    {
        Out& o = *out_;
        o.Str(0, "SECTION");
        o.Str(2, "BLOCKS");
        BlockBegin("*Model_Space", modelRecord_, false);
        BlockEnd(modelRecord_);
        BlockBegin("*Paper_Space", paperRecord_, false);
        BlockEnd(paperRecord_);
        for (size_t i = 0; i < dimensions_.size(); ++i) {
            const DxfDimension& dim = dimensions_[i];
            BlockBegin("*D" + std::to_string(i + 1), dim.record, true);
            // Just the contents are guarded, so an overflow leaves an empty block with BLOCK and
            // ENDBLK still paired and its table record still valid.
            Keep([&] { DimensionBlock(*dim.source, dim.g, dim.record); });
            BlockEnd(dim.record);
        }
        o.Str(0, "ENDSEC");
    }

    // Entities inside a dimension block take the dimension's layer and pen.
    void BlockEntityHead(std::string_view type, unsigned owner, std::string_view layer, std::string_view subclass)
    {
        Out& o = *out_;
        o.Str(0, type);
        o.Handle(5, New());
        o.Handle(330, owner);
        o.Str(100, "AcDbEntity");
        o.Str(8, layer);
        // Line type, colour 0 and weight -2 all mean "by block", so these parts look like the
        // DIMENSION that shows them. The points on Defpoints skip this and follow their own layer.
        if (layer == "0") {
            o.Str(6, "ByBlock");
            o.Int(62, 0);
            o.Int(370, -2);
        }
        o.Str(100, subclass);
    }

    // Draws the dimension out of plain entities: extension lines, dimension line, arrows, text and
    // definition points. Readers that do not lay out dimensions themselves show this block.
    void DimensionBlock(const CadDimension& dim, const DimensionGeometry& g, unsigned record)
    {
        Out& o = *out_;
        std::vector<DimensionGeometry::Segment> lines(g.extensions.begin(), g.extensions.end());
        lines.push_back(g.line);
        for (const auto& line : lines) {
            BlockEntityHead("LINE", record, "0", "AcDbLine");
            o.Point(10, P(line.a));
            o.Point(11, P(line.b));
        }
        for (const auto& arrow : g.arrows) {
            BlockEntityHead("SOLID", record, "0", "AcDbTrace");
            o.Point(10, P(arrow[0]));
            o.Point(11, P(arrow[1]));
            o.Point(12, P(arrow[2]));
            // A SOLID has four corners; repeating the third one makes it a triangle.
            o.Point(13, P(arrow[2]));
        }
        if (!g.text.empty() && g.textHeight > 0) {
            BlockEntityHead("TEXT", record, "0", "AcDbText");
            const CadPoint at = P(g.textAt);
            o.Point(10, at);
            // The laid-out height is already in CAD units, so it takes factor_, whereas Text
            // starts from paper millimetres and takes unit_.
            o.Real(40, g.textHeight * factor_ * d_.textRatio);
            o.Str(1, Utf8ToDxfText(g.text));
            o.Real(50, RadToDeg(g.textAngle));
            o.Str(7, TEXT_STYLE);
            o.Int(72, 1);
            // For a text that is not left-aligned on its baseline, this second point sets the
            // position. Here 72 = 1 and 73 = 1 centre it on the bottom edge.
            o.Point(11, at);
            // The marker is repeated on purpose: the vertical alignment under 73 belongs to a
            // second AcDbText part.
            o.Str(100, "AcDbText");
            o.Int(73, 1);
        }
        // The three points a CAD program offers for dragging the dimension: both measured points
        // and one on the dimension line.
        for (const CadPoint& p : {dim.first, dim.second, dim.lineTo}) {
            BlockEntityHead("POINT", record, "Defpoints", "AcDbPoint");
            o.Point(10, P(p));
        }
    }

    // Common start of the entities in model space. The subclass data must follow directly.
    void EntityHead(std::string_view type, const CadElement& e)
    {
        Out& o = *out_;
        o.Str(0, type);
        o.Handle(5, New());
        o.Handle(330, modelRecord_);
        o.Str(100, "AcDbEntity");
        const DxfLayer& layer = layers_[static_cast<size_t>(LayerOf(e))];
        o.Str(8, layer.name);
        // A pen index the drawing does not have becomes -1, which also matches a layer without a
        // pen, so such an element inherits from its layer.
        const int pen = d_.PenAt(e.pen) ? e.pen : -1;
        // Leaving the properties out means "by layer". When the pens differ they are written in
        // full, including the defaults, since otherwise the layer's values would show through.
        if (pen != layer.pen) {
            const DxfPen& p = PenProperties(pen);
            o.Str(6, p.lineType);
            o.Int(62, p.colourIndex);
            o.Int(370, p.lineWeight);
            if (p.trueColour >= 0)
                o.Int(420, p.trueColour);
        }
    }

    // What `write` adds, unless a number of it overflowed (a point too far
    // for the save factor, a text too narrow for its height).
    template <class Write>
    void Keep(Write write)
    {
        // Calls must not be nested: the inner one would clear an overflow already noted by the
        // outer one.
        const size_t mark = out_->text.size();
        out_->overflow = false;
        write();
        // The element's text is the last thing in the buffer, so cutting back to the mark removes
        // it whole and leaves what came before untouched.
        if (out_->overflow)
            out_->text.resize(mark);
    }

    void Entities()
    {
        Out& o = *out_;
        o.Str(0, "SECTION");
        o.Str(2, "ENTITIES");
        // Counts the dimensions met so far. It advances even when Keep drops the dimension, so the
        // next one still finds its own geometry, style and block.
        size_t dimensions = 0;
        for (const CadElement& e : d_.elements) {
            Keep([&] {
                if (const auto* line = std::get_if<CadPolyline>(&e.shape))
                    Polyline(e, *line);
                else if (const auto* hatch = std::get_if<CadHatch>(&e.shape))
                    Hatch(e, *hatch);
                else if (const auto* text = std::get_if<CadText>(&e.shape))
                    Text(e, *text);
                else if (std::holds_alternative<CadDimension>(e.shape))
                    Dimension(e, dimensions++);
            });
        }
        o.Str(0, "ENDSEC");
    }

    void Polyline(const CadElement& e, const CadPolyline& line)
    {
        Out& o = *out_;
        EntityHead("LWPOLYLINE", e);
        o.Str(100, "AcDbPolyline");
        o.Int(90, static_cast<long long>(line.points.size()));
        // Flag 0 is an open polyline: a closed outline appears closed when its last point repeats
        // the first.
        o.Int(70, 0);
        for (const CadPoint& p : line.points)
            o.Point2(10, P(p));
    }

    void Hatch(const CadElement& e, const CadHatch& hatch)
    {
        Out& o = *out_;
        // The pitch is in paper millimetres and the level widens it: pitch 2 at level 1 gives 4
        // mm, then unit_ turns that into file units.
        const double spacing = hatch.pitch * (hatch.level + 1) * unit_;
        // A spacing that is zero, negative or NaN cannot make lines, so the area is filled solid
        // instead. An infinite spacing passes this test, but Real flags it and Keep drops the
        // hatch.
        const bool solid = hatch.pattern == 0 || !(spacing > 0);
        EntityHead("HATCH", e);
        o.Str(100, "AcDbHatch");
        o.Point(10, {0, 0});
        o.Real(210, 0.0);
        o.Real(220, 0.0);
        o.Real(230, 1.0);
        o.Str(2, solid ? "SOLID" : "_USER");
        o.Int(70, solid ? 1 : 0);
        o.Int(71, 0);
        o.Int(91, 1);
        o.Int(92, 3);  // external polyline path
        o.Int(72, 0);
        // The path is marked closed, so the first point need not be repeated at the end.
        o.Int(73, 1);
        o.Int(93, static_cast<long long>(hatch.points.size()));
        for (const CadPoint& p : hatch.points)
            o.Point2(10, P(p));
        o.Int(97, 0);
        o.Int(75, solid ? 0 : 1);
        o.Int(76, solid ? 1 : 0);
        if (!solid) {
            const bool crossed = hatch.pattern == 2;
            // The hatch angle is already in degrees, as DXF wants it, unlike the angles of texts,
            // which are converted from radians.
            o.Real(52, hatch.angle);
            o.Real(41, spacing);
            o.Int(77, crossed ? 1 : 0);
            o.Int(78, crossed ? 2 : 1);
            // Pattern 2 is written as two families of lines, the second turned by 90 degrees;
            // others have one. The number of turns must equal the count under 78.
            for (int i = 0; i < (crossed ? 2 : 1); ++i) {
                const double angle = hatch.angle + 90.0 * i;
                const double a = DegToRad(angle);
                o.Real(53, angle);
                // The line families start at the drawing's origin, not at the area, so
                // neighbouring areas with equal angle and spacing line up.
                o.Real(43, 0.0);
                o.Real(44, 0.0);
                // The step from one line to the next is perpendicular to the lines and as long as
                // the spacing: at angle 0 and spacing 4 it is (0, 4).
                o.Real(45, -std::sin(a) * spacing);
                o.Real(46, std::cos(a) * spacing);
                o.Int(79, 0);
            }
        }
        o.Int(98, 0);
    }

    void Text(const CadElement& e, const CadText& text)
    {
        Out& o = *out_;
        // Indexed by the enumerator's value, so the horizontal alignments must keep the order
        // left, centre, right that group 72 uses.
        static constexpr int horizontal[] = {0, 1, 2};
        const int h = horizontal[static_cast<int>(HorizontalAlign(text.alignment))];
        const VAlign va = VerticalAlign(text.alignment);
        // Group 73 numbers baseline 0, bottom 1 and top 3. Any other vertical alignment falls to
        // top.
        const int v = va == VAlign::Baseline ? 0 : va == VAlign::Bottom ? 1 : 3;
        const CadPoint at = P(text.at);
        EntityHead("TEXT", e);
        o.Str(100, "AcDbText");
        o.Point(10, at);
        o.Real(40, text.height * unit_ * d_.textRatio);
        o.Str(1, Utf8ToDxfText(text.text));
        o.Real(50, RadToDeg(text.angle));
        // The width factor is relative to the height: width 4 and height 5 give 0.8. Without a
        // width the factor is 1; a width with height 0 gives infinity, and Keep then drops the
        // text.
        o.Real(41, text.width > 0 ? text.width / text.height : 1.0);
        o.Str(7, TEXT_STYLE);
        // Left and baseline are the defaults, positioned by point 10. With another alignment
        // readers go by point 11, so it must be present.
        if (h != 0 || v != 0) {
            o.Int(72, h);
            o.Point(11, at);
        }
        o.Str(100, "AcDbText");
        if (v != 0)
            o.Int(73, v);
    }

    // The index is the dimension's position among all dimensions of the drawing; it selects the
    // geometry, the style and the block name together.
    void Dimension(const CadElement& e, size_t index)
    {
        Out& o = *out_;
        const CadDimension& dim = *dimensions_[index].source;
        const DimensionGeometry& g = dimensions_[index].g;
        // Unit vector at a right angle to the text. The layout anchors the text at its bottom
        // centre, but group 11 wants its middle, half a text height further up: at angle 0 and
        // height 2 that is 1 above the anchor.
        const CadPoint up{std::cos(g.textAngle + std::acos(-1.0) / 2), std::sin(g.textAngle + std::acos(-1.0) / 2)};
        const CadPoint middle{g.textAt.x + up.x * g.textHeight / 2, g.textAt.y + up.y * g.textHeight / 2};
        EntityHead("DIMENSION", e);
        o.Str(100, "AcDbDimension");
        o.Str(2, "*D" + std::to_string(index + 1));
        o.Point(10, P(dim.lineTo));
        o.Point(11, P(middle));
        o.Int(70, 32);  // rotated, its block used by this dimension only
        // Attachment 5 is middle centre, in agreement with the point under 11.
        o.Int(71, 5);
        o.Real(42, g.measurement * factor_);
        // A single space hides the text, while "<>" stands for the measured value. An empty string
        // would not hide it, as readers take that for the measured value too.
        if (dim.label.visible == 0)
            o.Str(1, " ");
        else
            o.Str(1, dim.label.mode == 1 ? Utf8ToDxfText(dim.label.text, true) : std::string("<>"));
        // styleOf is read by dimension number, so CollectDimensionStyles has to go through the
        // elements in the same order as Prepare.
        o.Str(3, dimStyles_.styles[dimStyles_.styleOf[index]].name);
        o.Str(100, "AcDbAlignedDimension");
        o.Point(13, P(dim.first));
        o.Point(14, P(dim.second));
        // Direction of the dimension line in degrees. A line from (0, 0) to (0, 5) gives 90, and
        // the distance is measured along that direction, not straight between the two points.
        o.Real(50, RadToDeg(std::atan2(dim.lineTo.y - dim.lineFrom.y, dim.lineTo.x - dim.lineFrom.x)));
        o.Str(100, "AcDbRotatedDimension");
    }

    // Leaves the dictionary open: the caller appends its entries as a name under 3 and a handle
    // under 350, or none for an empty dictionary.
    void DictionaryHead(unsigned handle, unsigned owner)
    {
        Out& o = *out_;
        o.Str(0, "DICTIONARY");
        o.Handle(5, handle);
        o.Handle(330, owner);
        o.Str(100, "AcDbDictionary");
        o.Int(281, 1);
    }

    // A layout is plot settings followed by the layout proper. Codes 1, 70 and 76 occur in both
    // parts with different meanings, so lines must not be moved across the AcDbLayout marker.
    void Layout(unsigned handle, std::string_view name, int order, unsigned record)
    {
        Out& o = *out_;
        o.Str(0, "LAYOUT");
        o.Handle(5, handle);
        o.Handle(330, layoutDict_);
        o.Str(100, "AcDbPlotSettings");
        o.Str(1, "");
        o.Str(2, "none_device");
        o.Str(4, "");
        o.Str(6, "");
        for (int code = 40; code <= 49; ++code)
            o.Real(code, 0.0);
        o.Real(140, 0.0);
        o.Real(141, 0.0);
        o.Real(142, 1.0);
        o.Real(143, 1.0);
        // The flag 1024 marks the plot settings of model space.
        o.Int(70, order == 0 ? 1024 : 0);
        o.Int(72, 1);
        o.Int(73, 0);
        o.Int(74, 5);
        o.Str(7, "");
        o.Int(75, 16);
        o.Int(76, 0);
        o.Int(77, 2);
        o.Int(78, 300);
        o.Real(147, 1.0);
        o.Real(148, 0.0);
        o.Real(149, 0.0);
        o.Str(100, "AcDbLayout");
        o.Str(1, name);
        o.Int(70, 1);
        o.Int(71, order);
        o.Point2(10, {0, 0});
        o.Point2(11, {420, 297});
        o.Point(12, {0, 0});
        o.Point(14, {0, 0});
        o.Point(15, {0, 0});
        o.Real(146, 0.0);
        o.Point(13, {0, 0});
        o.Point(16, {1, 0});
        o.Point(17, {0, 1});
        o.Int(76, 1);
        // Link back to the block record whose 340 names this layout; the two must agree.
        o.Handle(330, record);
    }

    // Each object written here uses a handle reserved by Prepare, so none is newly assigned.
    void Objects()
    {
        Out& o = *out_;
        o.Str(0, "SECTION");
        o.Str(2, "OBJECTS");
        // The root dictionary has to be the first object of the section, since readers start from
        // it, and it has no owner.
        DictionaryHead(rootDict_, 0);
        for (const auto& [name, handle] : {std::pair<std::string_view, unsigned>{"ACAD_GROUP", groupDict_},
                                           {"ACAD_LAYOUT", layoutDict_},
                                           {"ACAD_MLINESTYLE", mlineDict_},
                                           {"ACAD_PLOTSTYLENAME", plotDict_}}) {
            o.Str(3, name);
            o.Handle(350, handle);
        }
        DictionaryHead(groupDict_, rootDict_);
        DictionaryHead(layoutDict_, rootDict_);
        o.Str(3, "Layout1");
        o.Handle(350, paperLayout_);
        o.Str(3, "Model");
        o.Handle(350, modelLayout_);
        DictionaryHead(mlineDict_, rootDict_);
        o.Str(3, "Standard");
        o.Handle(350, mlineStandard_);

        o.Str(0, "ACDBDICTIONARYWDFLT");
        o.Handle(5, plotDict_);
        o.Handle(330, rootDict_);
        o.Str(100, "AcDbDictionary");
        o.Int(281, 1);
        o.Str(3, "Normal");
        o.Handle(350, plotNormal_);
        o.Str(100, "AcDbDictionaryWithDefault");
        // The default entry, used when a plot style name is not found.
        o.Handle(340, plotNormal_);
        o.Str(0, "ACDBPLACEHOLDER");
        o.Handle(5, plotNormal_);
        o.Handle(330, plotDict_);

        Layout(modelLayout_, "Model", 0, modelRecord_);
        Layout(paperLayout_, "Layout1", 1, paperRecord_);

        o.Str(0, "MLINESTYLE");
        o.Handle(5, mlineStandard_);
        // The reactor list names the dictionary that wants to be told of changes to the style; it
        // is the same object as the owner.
        o.Str(102, "{ACAD_REACTORS");
        o.Handle(330, mlineDict_);
        o.Str(102, "}");
        o.Handle(330, mlineDict_);
        o.Str(100, "AcDbMlineStyle");
        o.Str(2, "Standard");
        o.Int(70, 0);
        o.Str(3, "");
        o.Int(62, 256);
        o.Real(51, 90.0);
        o.Real(52, 90.0);
        o.Int(71, 2);
        // Two parallel lines, half a unit to either side; their number must match the 2 under 71.
        // Colour 256 means "by layer".
        for (double offset : {0.5, -0.5}) {
            o.Real(49, offset);
            o.Int(62, 256);
            o.Str(6, "BYLAYER");
        }
        o.Str(0, "ENDSEC");
    }

    const CadDrawing& d_;
    const double factor_;  // CAD units to file units
    const double unit_;    // paper mm to file units
    Out* out_ = nullptr;
    // Starts at 1 because 0 is used in the file for "no object".
    unsigned next_ = 1;
    unsigned vportTable_ = 0, ltypeTable_ = 0, layerTable_ = 0, styleTable_ = 0, viewTable_ = 0, ucsTable_ = 0,
             appidTable_ = 0, dimstyleTable_ = 0, blockTable_ = 0, rootDict_ = 0, groupDict_ = 0, layoutDict_ = 0,
             mlineDict_ = 0, mlineStandard_ = 0, plotDict_ = 0, plotNormal_ = 0, modelLayout_ = 0,
             paperLayout_ = 0, modelRecord_ = 0, paperRecord_ = 0;
    CadPoint lo_{0, 0}, hi_{0, 0};  // extents in file units
    // In the order of the LAYER table; LayerOf returns positions in this list.
    std::vector<DxfLayer> layers_;
    std::vector<int> layerOf_;
    // Parallel to the drawing's pens, so a pen index is valid in both.
    std::vector<DxfPen> pens_;
    std::vector<CadLineType> lineTypes_;
    std::vector<DxfDimension> dimensions_;  // in the order of the elements
    DimensionStyles dimStyles_;
    unsigned textStyle_ = 0;  // handle of the Japanese text style
};

}  // namespace

// The writer lives only for this call; the returned string holds the complete file and keeps
// nothing of the drawing.
std::string WriteDxf(const CadDrawing& drawing) { return Writer(drawing).Run(); }

}  // namespace cad
