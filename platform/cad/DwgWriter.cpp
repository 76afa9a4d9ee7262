/*
 * Turns a CadDrawing into the bytes of a DWG release 2000 file. The writer first reserves handles
 * for the fixed objects, layers and line types, so that objects can point at one another before
 * they are written. Tables, dictionaries, entities and blocks are then drafted as separate data
 * and handle bits, closed with size and CRC, and gathered in one buffer with a note of where each
 * landed. The last step sorts them by handle, puts the header variables, classes, object map and
 * remaining sections around them, and fills in the file header when the addresses are known. The
 * steps share the handle counters and must run in that order.
 */
#include "platform/cad/DwgWriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
#include <tuple>

#include "util/Geometry.h"
#include "platform/cad/CadFileTables.h"
#include "platform/cad/CadText.h"
#include "platform/cad/DwgBits.h"
#include "platform/cad/DxfWriter.h"

namespace cad {

namespace {

using Handle = std::uint32_t;
constexpr unsigned SOFT_OWNER = DwgBits::SOFT_OWNER, HARD_OWNER = DwgBits::HARD_OWNER,
                   SOFT_POINTER = DwgBits::SOFT_POINTER, HARD_POINTER = DwgBits::HARD_POINTER;

// Object types; the last three are the classes of the classes section.
enum Type : int {
    // The values are the type numbers that Start writes in front of an object, so they belong to
    // the format and cannot be renumbered. Those from 500 up must agree with the entries of
    // CLASSES.
    TEXT = 1, BLOCK = 4, ENDBLK = 5, LINE = 19, DIMENSION_LINEAR = 21, POINT = 27, SOLID = 31,
    DICTIONARY = 42, BLOCK_CONTROL = 48, BLOCK_HEADER = 49, LAYER_CONTROL = 50, LAYER = 51,
    STYLE_CONTROL = 52, STYLE = 53, LTYPE_CONTROL = 56, LTYPE = 57, VIEW_CONTROL = 60, UCS_CONTROL = 62,
    VPORT_CONTROL = 64, VPORT = 65, APPID_CONTROL = 66, APPID = 67, DIMSTYLE_CONTROL = 68, DIMSTYLE = 69,
    VX_CONTROL = 70, MLINESTYLE = 73, LWPOLYLINE = 77, HATCH = 78,
    DICTIONARYWDFLT = 500, PLACEHOLDER = 501, LAYOUT = 502,
};

// `number` is the type that objects of the class carry; Layout writes one record per entry, with
// the C++ name before the DXF name.
struct ClassEntry {
    int number;
    const char* dxfName;
    const char* cppName;
};
constexpr ClassEntry CLASSES[] = {{DICTIONARYWDFLT, "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
                                  {PLACEHOLDER, "ACDBPLACEHOLDER", "AcDbPlaceHolder"},
                                  {LAYOUT, "LAYOUT", "AcDbLayout"}};

// The format's own index for the code page, not the page number itself. The file headers and the
// DSTYLE strings both use it.
constexpr int CODE_PAGE_932 = 38;
// The first 24 indices are real widths, see WeightIndex; these three follow the layer, the block
// or the default.
constexpr int WEIGHT_BY_LAYER = 29, WEIGHT_BY_BLOCK = 30, WEIGHT_DEFAULT = 31;
constexpr int COLOUR_BY_BLOCK = 0, COLOUR_BY_LAYER = 256;
constexpr std::string_view JAPANESE_STYLE = "MS_GOTHIC";

constexpr unsigned char SENTINEL_FILE_HEADER[] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                                  0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
// In the two-row tables row 0 goes before the section and row 1 behind it.
constexpr unsigned char SENTINEL_HEADER[2][16] = {
    {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F},
    {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56, 0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0}};
constexpr unsigned char SENTINEL_CLASSES[2][16] = {
    {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5, 0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A},
    {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A, 0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75}};
constexpr unsigned char SENTINEL_SECOND_HEADER[2][16] = {
    {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF, 0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01},
    {0x2B, 0x84, 0xDE, 0x31, 0xD7, 0x6C, 0x60, 0x40, 0xAC, 0xDB, 0xBF, 0xF6, 0xED, 0xC3, 0x55, 0xFE}};
constexpr unsigned char SENTINEL_IMAGE[2][16] = {
    {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28, 0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B},
    {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7, 0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4}};

// A view of the static table, without a copy. The array reference makes the compiler refuse a
// sentinel that is not 16 bytes long.
std::string_view Bytes(const unsigned char (&sentinel)[16])
{
    return {reinterpret_cast<const char*>(sentinel), 16};
}

// The lineweight index of a width in hundredths of a millimetre (DXF's
// standard set, -3 for the default).
int WeightIndex(int hundredths)
{
    // The position in this list is the index the file stores, so the order matters: 25 (0.25 mm)
    // is found at position 7.
    static constexpr int weights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50,
                                      53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    for (int i = 0; i < static_cast<int>(std::size(weights)); ++i)
        if (weights[i] == hundredths)
            return i;
    // Reached by -3 and by widths outside the standard set.
    return WEIGHT_DEFAULT;
}

// One object on its way into the file: the data bits, and the handle bits
// before and after an entity's links to the previous and next entity, which
// are known only when the entities of a block are all drafted.
struct Draft {
    // Zero until Start runs; FinishChain reads it from the neighbouring drafts to make the links.
    Handle handle = 0;
    // The file wants the handles behind the data, yet the drafting methods come upon both in turn,
    // so they are collected apart and joined in Finish.
    DwgBits data, head, tail;
    // Bit position of the size placeholder in `data`, set by Start and patched by Finish.
    std::size_t sizeAt = 0;
    bool linked = false;  // an entity, with links to its neighbours

    // An overflow in one of the three streams spoils the object, so callers drop the whole draft.
    bool Overflowed() const { return data.Overflowed() || head.Overflowed() || tail.Overflowed(); }
};

// What an entity shows: by layer, by block, or a pen of its own.
struct Look {
    // The defaults make an entity that follows its layer throughout, which is what Look{} stands
    // for in the callers.
    int colour = COLOUR_BY_LAYER;
    int lineTypeFlags = 0;  // 0 by layer, 1 by block, 3 the handle below
    Handle lineType = 0;
    int weight = WEIGHT_BY_LAYER;
};

// A pen translated to file terms. The defaults serve elements and layers without a pen: foreground
// colour, Continuous and the default weight.
struct DwgPen {
    int colour = 7;
    Handle lineType = 0;  // 0: Continuous
    int weight = WEIGHT_DEFAULT;
};

struct DwgLayer {
    std::string name;  // as the file holds it
    // Prepare looks for the Defpoints layer by this key, so that the spelling in the drawing does
    // not matter.
    std::string key;   // upper-case UTF-8
    // An index into the drawing's pens; -1 means the layer has none.
    int pen = -1;
    bool plots = true;
    Handle handle = 0;
};

struct DwgLineType {
    CadLineType type;
    Handle handle = 0;
};

// The entities of one block in drawing order. They wait here because the link to the next entity
// needs a handle that is not yet given when an entity is drafted.
struct Chain {
    std::vector<Draft> drafts;
};

// Good for one file: Run adds to the counters, tables and buffers and does not reset them. Handles
// are given out first and written later, and `placed_` tells Layout where each finished object
// lies.
class Writer {
public:
    // With a PaperUnit of 100 and a saveFactor of 0.001, a drawing coordinate of 5000 becomes 5 in
    // the file and one paper millimetre becomes 0.1.
    explicit Writer(const CadDrawing& d) : d_(d), factor_(d.saveFactor), unit_(d.PaperUnit() * d.saveFactor) {}

    std::string Run()
    {
        // Must come first, since the later steps refer to its handles, layers and pens.
        Prepare();
        Tables();
        Dictionaries();
        // Blocks needs the first and last model entity and the dimension blocks that this step
        // leaves behind.
        Entities();
        Blocks();
        // Comes last because the handle seed and the object map depend on the final value of
        // `next_`, which Blocks may still raise.
        return Layout();
    }

private:
    // Handles count up from 1; 0 is kept as the null handle. Those reserved in Prepare come
    // without gaps.
    Handle New() { return next_++; }
    CadPoint P(const CadPoint& p) const { return {p.x * factor_, p.y * factor_}; }

    // ------------------------------------------------------------ preparing

    void Prepare()
    {
        // The list order fixes the numbers: the block control gets 1, the root dictionary 11 and
        // the standard dimension style 34, so the first layer starts at 35. The second file header
        // and the header variables name these members, not the numbers.
        for (Handle* h : {&blockControl_, &layerControl_, &styleControl_, &ltypeControl_, &viewControl_,
                          &ucsControl_, &vportControl_, &appidControl_, &dimstyleControl_, &vxControl_,
                          &rootDict_, &groupDict_, &layoutDict_, &mlineDict_, &plotSettingsDict_,
                          &plotStyleDict_, &plotNormal_, &mlineStandard_, &modelLayout_, &paperLayout_,
                          &modelRecord_, &modelBlock_, &modelEnd_, &paperRecord_, &paperBlock_, &paperEnd_,
                          &ltByBlock_, &ltByLayer_, &ltContinuous_, &styleStandard_, &styleJapanese_,
                          &vportActive_, &appidAcad_, &dimstyleStandard_})
            *h = New();

        // The definition points in a dimension's block lie on the Defpoints layer, which must
        // therefore exist as soon as the drawing holds a dimension.
        bool dimensions = false;
        for (const CadElement& e : d_.elements)
            dimensions = dimensions || std::holds_alternative<CadDimension>(e.shape);
        // This call also fills `layerOf_`, on which LayerOf depends. Later code takes the first
        // entry of `layers_` as the layer for block contents without a check, so the list must not
        // be empty.
        for (const CadFileLayer& layer : FileLayers(d_, layerOf_))
            layers_.push_back({Utf8ToDxfText(layer.name), layer.key, layer.pen, true, New()});
        // Zero means that there is no such layer; index 0 is the layer of the block contents and
        // cannot stand for it.
        defpoints_ = 0;
        for (size_t i = 0; i < layers_.size(); ++i)
            if (layers_[i].key == "DEFPOINTS")
                defpoints_ = i;
        // With three layers at 0 to 2 and no Defpoints among them, the new one becomes index 3. A
        // layer that the drawing brings along is used as it is.
        if (dimensions && defpoints_ == 0) {
            defpoints_ = layers_.size();
            layers_.push_back({"Defpoints", "DEFPOINTS", -1, false, New()});
        }
        // Applies to the drawing's own Defpoints layer as well as to an added one.
        if (defpoints_ != 0)
            layers_[defpoints_].plots = false;

        // The bounds arrive in drawing units and are scaled in place; the viewport and the header
        // variables then use them as file units.
        if (DrawingBounds(d_, lo_, hi_)) {
            lo_ = P(lo_);
            hi_ = P(hi_);
        }

        // Holds for each pen an index into `lineTypes_`, or a negative number for a pen without a
        // pattern.
        std::vector<int> lineTypeOf;
        for (CadLineType& t : PenLineTypes(d_.pens, unit_, lineTypeOf))
            lineTypes_.push_back({std::move(t), New()});
        for (size_t i = 0; i < d_.pens.size(); ++i) {
            const CadPen& pen = d_.pens[i];
            DwgPen out;
            // Black is the drawing's foreground: colour 7, as in DXF.
            out.colour = pen.colour == 0 ? 7 : DxfColourIndex(pen.colour);
            out.weight = WeightIndex(DxfLineWeight(pen.widthMm));
            // A negative index leaves the handle 0, which PenLineType later turns into Continuous.
            if (lineTypeOf[i] >= 0)
                out.lineType = lineTypes_[static_cast<size_t>(lineTypeOf[i])].handle;
            // One entry per pen in the same order, so the drawing's pen numbers index `pens_`
            // directly.
            pens_.push_back(out);
        }
    }

    int LayerOf(const CadElement& e) const { return FileLayerOf(e, layerOf_); }

    // Takes whatever number a layer or element carries. One outside the list, -1 included, gives
    // the default pen, which is static so that the returned reference stays valid.
    const DwgPen& PenProperties(int pen) const
    {
        static const DwgPen none;
        return pen >= 0 && pen < static_cast<int>(pens_.size()) ? pens_[static_cast<size_t>(pen)] : none;
    }

    Handle PenLineType(const DwgPen& pen) const { return pen.lineType != 0 ? pen.lineType : ltContinuous_; }

    // An element that shares its layer's pen is written as by layer, so that it follows later
    // changes of the layer. On a layer with pen 2, an element with pen 2 gets the default look,
    // while one with pen 5 carries its own colour, line type handle and weight.
    Look LookOf(const CadElement& e) const
    {
        const DwgLayer& layer = layers_[static_cast<size_t>(LayerOf(e))];
        // A pen that the drawing does not have counts as no pen, and so matches a layer whose pen
        // is -1.
        const int pen = d_.PenAt(e.pen) ? e.pen : -1;
        if (pen == layer.pen)
            return {};
        const DwgPen& p = PenProperties(pen);
        return {p.colour, 3, PenLineType(p), p.weight};
    }

    // ------------------------------------------------------------ objects

    void Keep(Draft& draft) { Finish(draft, 0, 0); }

    // The object's bytes, its size in front and its CRC behind, go to the
    // end of `objects_`.
    void Finish(Draft& d, Handle prev, Handle next)
    {
        DwgBits& s = d.data;
        // Must happen before any handles are appended: the size field counts the data bits and
        // thereby tells a reader where the handles begin.
        s.PatchRL(d.sizeAt, static_cast<std::uint32_t>(s.BitCount()));
        s.Append(d.head);
        // Explicit links even where they are the handles next door: LibreDWG
        // 0.13 misreads some entities (a single-line hatch of spacing 1)
        // whose links are implied.
        if (d.linked) {
            s.H(SOFT_POINTER, prev);
            s.H(SOFT_POINTER, next);
        }
        s.Append(d.tail);
        // The start is noted before the size field goes in, because both the CRC and the entry in
        // `placed_` include that field.
        const size_t at = objects_.size();
        // Counts the bytes of the object's bits alone, without this field and the CRC.
        AppendModularShort(objects_, static_cast<std::uint32_t>(s.Bytes().size()));
        objects_ += s.Bytes();
        // The CRC runs over the size field and the object, from `at` to the current end of the
        // buffer, and is computed before its own two bytes are added.
        AppendLE(objects_, DwgCrc(std::string_view(objects_).substr(at), 0xC0C1), 2);
        placed_.push_back({d.handle, at, objects_.size() - at});
    }

    // Opens each draft: type, a 32-bit hole for the size, then the object's own handle with code
    // 0. The hole is a raw long because its width stays fixed, so that patching it moves no later
    // bits.
    static void Start(Draft& d, int type, Handle handle)
    {
        d.handle = handle;
        d.data.BS(type);
        d.sizeAt = d.data.BitCount();
        d.data.RL(0);
        d.data.H(0, handle);
    }

    // For objects that are not entities. The reactor count goes to the data and the handles to
    // `head`, in the order owner, reactors and a null extension dictionary; handles added by the
    // caller come after these.
    static void StartObject(Draft& d, int type, Handle handle, Handle owner, std::initializer_list<Handle> reactors = {})
    {
        Start(d, type, handle);
        d.data.BS(0);  // no extended data
        d.data.BL(static_cast<std::int64_t>(reactors.size()));
        d.head.H(SOFT_POINTER, owner);
        for (Handle r : reactors)
            d.head.H(SOFT_POINTER, r);
        d.head.H(HARD_OWNER, 0);
    }

    // The part that the table entries share: name, flags for external references, and a null
    // handle for the external block. What a caller adds to `head` follows that null.
    static void StartRecord(Draft& d, int type, Handle handle, Handle table, std::string_view name)
    {
        StartObject(d, type, handle, table);
        d.data.TV(name);
        d.data.B(false);  // not from an xref
        d.data.BS(0);
        d.data.B(false);
        d.head.H(HARD_POINTER, 0);
    }

    // The mode tells where the entity lives: 2 model space, 1 paper space, 0 a block whose record
    // is then named by `owner`. Handles that belong to a particular entity type must go to `tail`
    // after this call, since layer and line type come first there.
    void StartEntity(Draft& d, int type, Handle handle, int mode, Handle owner, Handle layer, const Look& look,
                     std::string_view eed = {})
    {
        Start(d, type, handle);
        // Extended data is a byte count, the application's handle and the bytes. The zero count
        // that follows ends the list, and stands alone when there is nothing to list.
        if (!eed.empty()) {
            d.data.BS(static_cast<int>(eed.size()));
            d.data.H(HARD_POINTER, appidAcad_);
            d.data.Raw(eed);
        }
        d.data.BS(0);
        d.data.B(false);  // no preview
        d.data.BB(static_cast<unsigned>(mode));
        d.data.BL(0);
        d.linked = true;
        d.data.B(false);  // links follow
        d.data.CMC(look.colour);
        d.data.BD(1.0);
        d.data.BB(static_cast<unsigned>(look.lineTypeFlags));
        d.data.BB(0);  // plot style by layer
        d.data.BS(0);
        d.data.RC(static_cast<unsigned>(look.weight));
        // The two layout spaces are known from the mode, so the owner handle is written just for
        // entities inside other blocks.
        if (mode == 0)
            d.head.H(SOFT_POINTER, owner);
        d.head.H(HARD_OWNER, 0);
        d.tail.H(HARD_POINTER, layer);
        // A reader expects this handle for flag value 3 alone; with the other values an extra
        // handle would shift those behind it.
        if (look.lineTypeFlags == 3)
            d.tail.H(HARD_POINTER, look.lineType);
    }

    // Drafts finished with the links of a chain; returns its first and last handle.
    std::pair<Handle, Handle> FinishChain(Chain& chain)
    {
        // Drafts with handles 40, 41 and 42 get the links (0, 41), (40, 42) and (41, 0), and the
        // result is {40, 42}. An empty chain gives {0, 0}, which the block record takes as no
        // entities.
        auto& drafts = chain.drafts;
        for (size_t i = 0; i < drafts.size(); ++i) {
            const Handle prev = i > 0 ? drafts[i - 1].handle : 0;
            const Handle next = i + 1 < drafts.size() ? drafts[i + 1].handle : 0;
            Finish(drafts[i], prev, next);
        }
        if (drafts.empty())
            return {0, 0};
        const std::pair<Handle, Handle> ends{drafts.front().handle, drafts.back().handle};
        drafts.clear();
        return ends;
    }

    // ------------------------------------------------------------ tables

    void Control(int type, Handle handle, const std::vector<Handle>& entries, bool wideCount,
                 std::initializer_list<Handle> owned = {}, bool dimstyle = false)
    {
        // A control object lists the records of one table. The handles in `owned` come after the
        // entries and are not part of the count, as the format wants for its built-in records.
        // Whether the count is a long or a short depends on the table.
        Draft d;
        StartObject(d, type, handle, 0);
        if (wideCount)
            d.data.BL(static_cast<std::int64_t>(entries.size()));
        else
            d.data.BS(static_cast<int>(entries.size()));
        if (dimstyle)
            d.data.RC(0);
        for (Handle h : entries)
            d.head.H(SOFT_OWNER, h);
        for (Handle h : owned)
            d.head.H(HARD_OWNER, h);
        Keep(d);
    }

    // Control objects and records may be written in any order, as their handles are reserved
    // already and Layout sorts by handle.
    void Tables()
    {
        std::vector<Handle> layerHandles;
        for (const DwgLayer& l : layers_)
            layerHandles.push_back(l.handle);
        Control(LAYER_CONTROL, layerControl_, layerHandles, true);
        Control(STYLE_CONTROL, styleControl_, {styleStandard_, styleJapanese_}, true);
        // Continuous counts as an ordinary entry, while ByBlock and ByLayer go in the owned list.
        // Two pen patterns thus make a count of 3 and five handles.
        std::vector<Handle> lineTypes{ltContinuous_};
        for (const DwgLineType& t : lineTypes_)
            lineTypes.push_back(t.handle);
        Control(LTYPE_CONTROL, ltypeControl_, lineTypes, false, {ltByBlock_, ltByLayer_});
        Control(VIEW_CONTROL, viewControl_, {}, true);
        Control(UCS_CONTROL, ucsControl_, {}, false);
        Control(VPORT_CONTROL, vportControl_, {vportActive_}, false);
        Control(APPID_CONTROL, appidControl_, {appidAcad_}, false);
        Control(DIMSTYLE_CONTROL, dimstyleControl_, {dimstyleStandard_}, false, {}, true);
        Control(VX_CONTROL, vxControl_, {}, false);

        LineType(ltByBlock_, "ByBlock", "", {});
        LineType(ltByLayer_, "ByLayer", "", {});
        LineType(ltContinuous_, "Continuous", "Solid line", {});
        for (const DwgLineType& t : lineTypes_)
            LineType(t.handle, t.type.name, t.type.description, t.type.elements);

        for (const DwgLayer& layer : layers_) {
            const DwgPen& pen = PenProperties(layer.pen);
            Draft d;
            StartRecord(d, LAYER, layer.handle, layerControl_, layer.name);
            // Bit 4 says that the layer plots and the weight index sits from bit 5 up. A plotting
            // layer with weight index 7 gives 16 + 224 = 240, and one with the default weight 31
            // gives 1008.
            d.data.BS((layer.plots ? 16 : 0) | (pen.weight << 5));
            d.data.CMC(pen.colour);
            d.head.H(HARD_POINTER, plotNormal_);
            d.head.H(HARD_POINTER, PenLineType(pen));
            d.head.H(HARD_POINTER, 0);
            Keep(d);
        }

        TextStyle(styleStandard_, "Standard", "txt");
        TextStyle(styleJapanese_, JAPANESE_STYLE, "msgothic.ttc");
        Viewport();
        {
            Draft d;
            StartRecord(d, APPID, appidAcad_, appidControl_, "ACAD");
            d.data.RC(0);
            Keep(d);
        }
        DimensionStyle();
    }

    void LineType(Handle handle, std::string_view name, std::string_view description,
                  std::vector<double> elements)
    {
        // LibreCAD's reader fails the tables on a one-element pattern (it reads
        // a second shape handle); a zero gap after the dash draws the same.
        if (elements.size() == 1)
            elements.push_back(0.0);
        Draft d;
        StartRecord(d, LTYPE, handle, ltypeControl_, name);
        d.data.TV(description);
        // Gaps are negative, so the pattern length adds absolute values: a dash of 5 and a gap of
        // -2.5 make 7.5. An empty pattern gives 0 and no elements, which is a solid line.
        double total = 0;
        for (double e : elements)
            total += std::abs(e);
        d.data.BD(total);
        d.data.RC('A');
        d.data.RC(static_cast<unsigned>(elements.size()));
        // An element is its length followed by the fields for an embedded shape, left neutral
        // here. The null shape handle must be written for each element too, so that the handles
        // keep step with the count.
        for (double e : elements) {
            d.data.BD(e);
            d.data.BS(0);
            d.data.RD(0.0);
            d.data.RD(0.0);
            d.data.BD(1.0);
            d.data.BD(0.0);
            d.data.BS(0);
            d.head.H(HARD_POINTER, 0);
        }
        d.data.Raw(std::string(256, '\0'));  // text area of complex line types
        Keep(d);
    }

    void TextStyle(Handle handle, std::string_view name, std::string_view font)
    {
        Draft d;
        StartRecord(d, STYLE, handle, styleControl_, name);
        d.data.B(false);  // not vertical
        d.data.B(false);  // a font, not shapes
        // A fixed height of 0 leaves the height to the individual text; the 2.5 further down is
        // merely the last height used.
        d.data.BD(0.0);
        d.data.BD(1.0);
        d.data.BD(0.0);
        d.data.RC(0);
        d.data.BD(2.5);
        d.data.TV(font);
        d.data.TV("");
        Keep(d);
    }

    void Viewport()
    {
        // The floor keeps the view size above zero when the drawing is empty or is a single
        // horizontal or vertical line.
        const double width = std::max(hi_.x - lo_.x, 1e-6);
        const double height = std::max(hi_.y - lo_.y, 1e-6);
        // Picks the height at which the extents fit a window of aspect 1.34, with a tenth to
        // spare. For 200 by 100 the width decides: 200 / 1.34 * 1.1 is about 164.2, and the view
        // is then 220 wide.
        const double view = std::max(height, width / 1.34) * 1.1;
        Draft d;
        StartRecord(d, VPORT, vportActive_, vportControl_, "*Active");
        DwgBits& b = d.data;
        b.BD(view);
        b.BD(view * 1.34);
        b.RD((lo_.x + hi_.x) / 2);
        b.RD((lo_.y + hi_.y) / 2);
        for (double v : {0.0, 0.0, 0.0, 0.0, 0.0, 1.0})  // target, direction
            b.BD(v);
        b.BD(0.0);   // twist
        b.BD(50.0);  // lens
        b.BD(0.0);
        b.BD(0.0);
        b.Put(0b0001, 4);  // view mode: front clip at the eye
        b.RC(0);           // render mode
        // Lower left and upper right corner as fractions of the screen: the viewport fills it.
        b.RD(0.0);
        b.RD(0.0);
        b.RD(1.0);
        b.RD(1.0);
        b.B(false);  // UCS follow
        b.BS(1000);  // circle zoom
        b.B(true);   // fast zoom
        b.BB(3);     // UCS icon
        b.B(false);  // grid
        b.RD(10.0);
        b.RD(10.0);
        b.B(false);  // snap
        b.B(false);
        b.BS(0);
        b.BD(0.0);
        b.RD(0.0);
        b.RD(0.0);
        b.RD(10.0);
        b.RD(10.0);
        b.B(false);
        b.B(false);  // UCS per viewport
        for (double v : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0})
            b.BD(v);
        b.BD(0.0);
        b.BS(0);
        d.head.H(HARD_POINTER, 0);
        d.head.H(HARD_POINTER, 0);
        Keep(d);
    }

    // The standard style's values from DIMPOST to DIMATFIT, in the order
    // that the header variables and the style record share; sizes are
    // paper millimetres, scaled by DIMSCALE.
    void DimensionVariables(DwgBits& b) const
    {
        b.TV("");  // DIMPOST
        b.TV("");  // DIMAPOST
        // The first value is DIMSCALE. With `unit_` at 0.1, the arrow size and text height of 2.5
        // come out as 0.25 file units.
        for (double v : {unit_, 2.5, 0.625, 3.75, 1.25, 0.0, 0.0, 0.0, 0.0})  // DIMSCALE .. DIMTM
            b.BD(v);
        for (int i = 0; i < 6; ++i)  // DIMTOL .. DIMSE2
            b.B(false);
        for (int v : {1, 8, 0})  // DIMTAD DIMZIN DIMAZIN
            b.BS(v);
        for (double v : {2.5, 2.5, 0.0, 25.4, 1.0, 0.0, 1.0, 0.625, 0.0})  // DIMTXT .. DIMALTRND
            b.BD(v);
        b.B(false);  // DIMALT
        b.BS(2);     // DIMALTD
        b.B(true);   // DIMTOFL
        b.B(false);  // DIMSAH
        b.B(false);  // DIMTIX
        b.B(false);  // DIMSOXD
        // Colour 0 is by block, so lines and text take the colour of the dimension itself.
        for (int colour : {0, 0, 0})
            b.CMC(colour);
        // Two decimals for lengths, with a point as the decimal separator, stored as its character
        // code 46.
        for (int v : {0, 2, 2, 2, 2, 0, 0, 2, int{'.'}, 0, 0})  // DIMADEC .. DIMJUST
            b.BS(v);
        b.B(false);  // DIMSD1
        b.B(false);  // DIMSD2
        for (int v : {1, 0, 0, 0})  // DIMTOLJ .. DIMALTTZ
            b.BS(v);
        b.B(false);  // DIMUPT
        b.BS(3);     // DIMATFIT
    }

    void DimensionStyle()
    {
        Draft d;
        StartRecord(d, DIMSTYLE, dimstyleStandard_, dimstyleControl_, "Standard");
        DimensionVariables(d.data);
        // Weight -2 means by block. The style record keeps its handles in `head`, whereas
        // HeaderVariables has one stream and must write them between the shared values and these
        // weights.
        d.data.BS(-2);  // DIMLWD
        d.data.BS(-2);  // DIMLWE
        d.data.B(false);
        d.head.H(HARD_POINTER, styleJapanese_);  // DIMTXSTY
        for (int i = 0; i < 4; ++i)              // leader and dimension arrows: the defaults
            d.head.H(HARD_POINTER, 0);
        Keep(d);
    }

    // ------------------------------------------------------------ dictionaries

    void Dictionary(Handle handle, Handle owner, std::initializer_list<std::pair<std::string_view, Handle>> items,
                    int type = DICTIONARY, Handle fallback = 0)
    {
        // Names go to the data and handles to `head` in the same order, because a reader pairs the
        // first name with the first handle and so on. The count covers both.
        Draft d;
        StartObject(d, type, handle, owner);
        d.data.BL(static_cast<std::int64_t>(items.size()));
        d.data.BS(1);  // cloning: keep existing
        d.data.RC(0);
        for (const auto& item : items) {
            d.data.TV(item.first);
            d.head.H(SOFT_OWNER, item.second);
        }
        // The class with a default has one more handle at the end, the entry to use for a name
        // that is not found.
        if (type == DICTIONARYWDFLT)
            d.head.H(HARD_POINTER, fallback);
        Keep(d);
    }

    void Dictionaries()
    {
        Dictionary(rootDict_, 0,
                   {{"ACAD_GROUP", groupDict_}, {"ACAD_LAYOUT", layoutDict_}, {"ACAD_MLINESTYLE", mlineDict_},
                    {"ACAD_PLOTSETTINGS", plotSettingsDict_}, {"ACAD_PLOTSTYLENAME", plotStyleDict_}});
        Dictionary(groupDict_, rootDict_, {});
        Dictionary(layoutDict_, rootDict_, {{"Layout1", paperLayout_}, {"Model", modelLayout_}});
        Dictionary(mlineDict_, rootDict_, {{"Standard", mlineStandard_}});
        Dictionary(plotSettingsDict_, rootDict_, {});
        Dictionary(plotStyleDict_, rootDict_, {{"Normal", plotNormal_}}, DICTIONARYWDFLT, plotNormal_);
        {
            Draft d;
            StartObject(d, PLACEHOLDER, plotNormal_, plotStyleDict_);
            Keep(d);
        }
        {
            Draft d;
            // The owning dictionary is listed as a reactor too, so that it learns of changes to
            // the style.
            StartObject(d, MLINESTYLE, mlineStandard_, mlineDict_, {mlineDict_});
            d.data.TV("Standard");
            d.data.TV("");
            d.data.BS(0);
            d.data.CMC(COLOUR_BY_LAYER);
            // Start and end angle of a quarter turn, in radians, which gives square ends.
            d.data.BD(std::acos(-1.0) / 2);
            d.data.BD(std::acos(-1.0) / 2);
            d.data.RC(2);
            for (double offset : {0.5, -0.5}) {
                d.data.BD(offset);
                d.data.CMC(COLOUR_BY_LAYER);
                d.data.BS(0x7FFF);  // line type by layer
            }
            Keep(d);
        }
        LayoutObject(modelLayout_, "Model", 0, modelRecord_);
        LayoutObject(paperLayout_, "Layout1", 1, paperRecord_);
    }

    void LayoutObject(Handle handle, std::string_view name, int order, Handle record)
    {
        Draft d;
        StartObject(d, LAYOUT, handle, layoutDict_);
        DwgBits& b = d.data;
        b.TV("");
        b.TV("none_device");
        // The flag 1024 marks the layout as the model tab.
        b.BS(order == 0 ? 1024 : 0);
        for (int i = 0; i < 6; ++i)  // margins, paper size
            b.BD(0.0);
        b.TV("");
        b.BD(0.0);
        b.BD(0.0);   // plot origin
        b.BS(1);     // millimetres
        b.BS(0);     // rotation
        b.BS(5);     // plot the layout
        for (int i = 0; i < 4; ++i)  // window
            b.BD(0.0);
        b.TV("");    // view
        b.BD(1.0);
        b.BD(1.0);
        b.TV("");    // style sheet
        b.BS(16);    // scale type
        b.BD(1.0);
        b.BD(0.0);
        b.BD(0.0);   // paper image origin
        b.TV(name);
        b.BS(order);
        b.BS(1);
        for (double v : {0.0, 0.0, 0.0})  // UCS origin
            b.BD(v);
        b.RD(0.0);
        b.RD(0.0);
        // The limits of the sheet, 420 by 297 millimetres.
        b.RD(420.0);
        b.RD(297.0);
        for (double v : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0})  // insertion, UCS axes
            b.BD(v);
        b.BD(0.0);
        b.BS(1);
        for (int i = 0; i < 6; ++i)  // extents
            b.BD(0.0);
        // The block record this layout shows. BlockObjects writes the handle for the opposite
        // direction, and the two must name the same pair.
        d.head.H(SOFT_POINTER, record);
        d.head.H(SOFT_POINTER, 0);  // viewport
        d.head.H(HARD_POINTER, 0);
        d.head.H(HARD_POINTER, 0);
        Keep(d);
    }

    // ------------------------------------------------------------ entities

    void Entities()
    {
        // Model space entities take the handles after the tables, in order;
        // the dimension blocks come after.
        Handle model = next_;
        // One handle is set aside per element before drafting starts, because dimension blocks
        // take theirs in the same loop and must not land in between. With `next_` at 40 and three
        // elements, the entities get 40 to 42 and the blocks start at 43.
        next_ += static_cast<Handle>(d_.elements.size());
        nextBlock_ = next_;
        Chain chain;
        chain.drafts.reserve(d_.elements.size());
        for (const CadElement& e : d_.elements) {
            Draft d;
            const Handle handle = model;
            if (const auto* line = std::get_if<CadPolyline>(&e.shape))
                Polyline(d, handle, e, *line);
            else if (const auto* hatch = std::get_if<CadHatch>(&e.shape))
                Hatch(d, handle, e, *hatch);
            else if (const auto* text = std::get_if<CadText>(&e.shape))
                Text(d, handle, e, *text);
            else if (const auto* dim = std::get_if<CadDimension>(&e.shape)) {
                // False means that a value did not fit the format. The dimension is then skipped
                // before its block exists, so no block is left without a user.
                if (!Dimension(d, handle, e, *dim))
                    continue;
            }
            // A dropped draft does not use up its handle: the next element takes it, and the spare
            // numbers at the end of the reserved range stay unused.
            if (d.Overflowed())
                continue;
            ++model;
            chain.drafts.push_back(std::move(d));
        }
        std::tie(modelFirst_, modelLast_) = FinishChain(chain);
    }

    // The first vertex is raw and the later ones are stored relative to the one before, which is
    // short when a coordinate repeats. The flag word of 0 announces no optional fields and an open
    // line, so a closed outline has to repeat its first point.
    void Polyline(Draft& d, Handle handle, const CadElement& e, const CadPolyline& line)
    {
        StartEntity(d, LWPOLYLINE, handle, 2, 0, layers_[static_cast<size_t>(LayerOf(e))].handle, LookOf(e));
        DwgBits& b = d.data;
        b.BS(0);
        b.BL(static_cast<std::int64_t>(line.points.size()));
        CadPoint last{};
        for (size_t i = 0; i < line.points.size(); ++i) {
            const CadPoint p = P(line.points[i]);
            if (i == 0) {
                b.RD(p.x);
                b.RD(p.y);
            } else {
                b.DD(p.x, last.x);
                b.DD(p.y, last.y);
            }
            // Kept in file units, since a reader has just the scaled numbers to work from.
            last = p;
        }
    }

    void Hatch(Draft& d, Handle handle, const CadElement& e, const CadHatch& hatch)
    {
        // A pitch of 2 at level 1 with `unit_` at 0.1 gives a spacing of 2 * 2 * 0.1 = 0.4 file
        // units.
        const double spacing = hatch.pitch * (hatch.level + 1) * unit_;
        // Written as a negation so that a spacing that is not a number also ends up solid, along
        // with zero and negative ones.
        const bool solid = hatch.pattern == 0 || !(spacing > 0);
        StartEntity(d, HATCH, handle, 2, 0, layers_[static_cast<size_t>(LayerOf(e))].handle, LookOf(e));
        DwgBits& b = d.data;
        // Elevation 0, then the extrusion direction (0, 0, 1).
        b.BD(0.0);
        b.BD(0.0);
        b.BD(0.0);
        b.BD(1.0);
        b.TV(solid ? "SOLID" : "_USER");
        b.B(solid);
        b.B(false);  // not associative
        b.BL(1);
        b.BL(3);     // the outer path, a polyline
        b.B(false);  // no bulges
        b.B(true);   // closed
        b.BL(static_cast<std::int64_t>(hatch.points.size()));
        for (const CadPoint& p : hatch.points) {
            const CadPoint q = P(p);
            b.RD(q.x);
            b.RD(q.y);
        }
        b.BL(0);  // boundary objects
        b.BS(0);  // odd parity
        // Pattern type 1 is a predefined name, 0 a user-defined pattern. The line definitions
        // below belong to the second kind, and a solid fill must leave them out.
        b.BS(solid ? 1 : 0);
        if (!solid) {
            const bool crossed = hatch.pattern == 2;
            b.BD(DegToRad(hatch.angle));
            b.BD(spacing);
            b.B(crossed);
            b.BS(crossed ? 2 : 1);
            // A crossed hatch is two families of lines, the second turned by 90 degrees. The
            // number of rounds must equal the count written just before.
            for (int i = 0; i < (crossed ? 2 : 1); ++i) {
                const double a = DegToRad(hatch.angle + 90.0 * i);
                b.BD(a);
                b.BD(0.0);
                b.BD(0.0);
                // The step from one line to the next is at right angles to the line: at angle 0
                // and spacing 0.4 it is (0, 0.4), at 90 degrees (-0.4, 0).
                b.BD(-std::sin(a) * spacing);
                b.BD(std::cos(a) * spacing);
                b.BS(0);
            }
        }
        b.BL(0);  // seed points
    }

    // A TEXT in the Japanese style; `h` and `v` are DXF's 72 and 73.
    void TextData(Draft& d, const CadPoint& at, double height, double widthFactor, double rotation,
                  const std::string& text, int h, int v)
    {
        // The common part of text entities and dimension texts, to be called after StartEntity. A
        // text that is not left on the baseline needs its alignment point in the file.
        const bool aligned = h != 0 || v != 0;
        DwgBits& b = d.data;
        // A set bit says that the field is left out, so the flags must match what is written
        // below. An aligned text has 0x25; a plain one has 0x27, whose extra bit drops the
        // alignment point.
        b.RC(0x01 | 0x04 | 0x20 | (aligned ? 0 : 0x02));  // no elevation, oblique, generation
        b.RD(at.x);
        b.RD(at.y);
        if (aligned) {
            // The alignment point equals the insertion point, and with that as the fallback it
            // takes the shortest form.
            b.DD(at.x, at.x);
            b.DD(at.y, at.y);
        }
        b.BE();
        b.BT(0.0);
        b.RD(rotation);
        b.RD(height);
        b.RD(widthFactor);
        b.TV(Utf8ToUnicodeEscapes(text));
        b.BS(h);
        b.BS(v);
        d.tail.H(HARD_POINTER, styleJapanese_);
    }

    void Text(Draft& d, Handle handle, const CadElement& e, const CadText& text)
    {
        static constexpr int horizontal[] = {0, 1, 2};
        const int h = horizontal[static_cast<int>(HorizontalAlign(text.alignment))];
        const VAlign va = VerticalAlign(text.alignment);
        // DXF's vertical codes: 0 baseline, 1 bottom, and 3 (top) for the rest.
        const int v = va == VAlign::Baseline ? 0 : va == VAlign::Bottom ? 1 : 3;
        StartEntity(d, TEXT, handle, 2, 0, layers_[static_cast<size_t>(LayerOf(e))].handle, LookOf(e));
        // The width factor is width over height: a width of 3 at height 4 gives 0.75. A width of 0
        // or less means natural width and gives 1.
        TextData(d, P(text.at), text.height * unit_ * d_.textRatio,
                 text.width > 0 ? text.width / text.height : 1.0, text.angle, text.text, h, v);
    }

    // The overrides of the standard dimension style that this dimension
    // draws with: extended data of "ACAD", {DSTYLE {code value ...}}.
    std::string DimensionOverrides(const CadDimension& dim) const
    {
        // Built as bytes, not bits: ten for the DSTYLE string, two for each brace and twelve for
        // each of the five overrides, 74 in all, which StartEntity writes as the length.
        std::string eed;
        eed += '\0';  // a string
        eed += static_cast<char>(6);
        // The code page has its high byte first here, unlike the little-endian values further
        // down.
        eed += static_cast<char>(CODE_PAGE_932 >> 8);
        eed += static_cast<char>(CODE_PAGE_932 & 0xFF);
        eed += "DSTYLE";
        eed += '\x02';
        eed += '\0';  // "{"
        // The numbers are DXF group codes of the style: 41 arrow size, 42 extension offset, 44
        // extension beyond the line, 140 text height, 147 text gap. They stay in paper millimetres
        // because DIMSCALE still applies to them.
        const std::pair<int, double> values[] = {{41, dim.sizes[2]}, {42, dim.sizes[1]}, {44, dim.sizes[0]},
                                                  {140, dim.sizes[4] * d_.textRatio}, {147, dim.sizes[3]}};
        for (const auto& [code, value] : values) {
            // An override is a pair of tagged values: 70 with the group code as a short, then 40
            // with the value as a double.
            eed += static_cast<char>(70);
            AppendLE(eed, static_cast<std::uint64_t>(code), 2);
            eed += static_cast<char>(40);
            std::uint64_t bits;
            // These bytes bypass the check for finite numbers that the bit stream makes for
            // doubles, so it is repeated here.
            const double clean = std::isfinite(value) ? value : 0.0;
            std::memcpy(&bits, &clean, sizeof bits);
            AppendLE(eed, bits, 8);
        }
        eed += '\x02';
        eed += '\x01';  // "}"
        return eed;
    }

    bool Dimension(Draft& d, Handle handle, const CadElement& e, const CadDimension& dim)
    {
        // Laid out without the save factor, thus in drawing units; P() and `factor_` convert the
        // results afterwards.
        const DimensionGeometry g = LayOutDimension(dim, d_.PaperUnit());
        // The unit vector at right angles to the text direction. The layout gives the text's base
        // point while the file wants its middle, half a text height along this vector: at angle 0
        // and height 4, that is 2 further up.
        const CadPoint up{std::cos(g.textAngle + std::acos(-1.0) / 2), std::sin(g.textAngle + std::acos(-1.0) / 2)};
        const CadPoint middle = P({g.textAt.x + up.x * g.textHeight / 2, g.textAt.y + up.y * g.textHeight / 2});
        // A look ahead, not a reservation: DimensionBlock takes this very number for its record.
        // Nothing between here and that call may advance `nextBlock_`.
        const Handle record = nextBlock_;
        StartEntity(d, DIMENSION_LINEAR, handle, 2, 0, layers_[static_cast<size_t>(LayerOf(e))].handle, LookOf(e),
                    DimensionOverrides(dim));
        DwgBits& b = d.data;
        b.BD(0.0);
        b.BD(0.0);
        b.BD(1.0);
        b.RD(middle.x);
        b.RD(middle.y);
        b.BD(0.0);
        b.RC(3);  // text at its default place; block used by this dimension only
        // A single blank hides the text, "<>" shows the measured value, and mode 1 shows the
        // label's own wording.
        if (dim.label.visible == 0)
            b.TV(" ");
        else
            b.TV(dim.label.mode == 1 ? Utf8ToUnicodeEscapes(dim.label.text) : std::string("<>"));
        b.BD(0.0);
        b.BD(0.0);
        b.BD(1.0);
        b.BD(1.0);
        b.BD(1.0);
        b.BD(0.0);
        b.BS(5);  // middle centre
        b.BS(1);
        b.BD(1.0);
        b.BD(g.measurement * factor_);
        b.RD(0.0);
        b.RD(0.0);
        for (const CadPoint& p : {dim.first, dim.second, dim.lineTo}) {
            const CadPoint q = P(p);
            b.BD(q.x);
            b.BD(q.y);
            b.BD(0.0);
        }
        b.BD(0.0);
        // Direction of the dimension line in radians: from (0, 0) to (0, 5) it is a quarter turn.
        b.BD(std::atan2(dim.lineTo.y - dim.lineFrom.y, dim.lineTo.x - dim.lineFrom.x));
        d.tail.H(HARD_POINTER, dimstyleStandard_);
        d.tail.H(HARD_POINTER, record);
        // Checked before DimensionBlock runs, because that call uses up handles and stores a
        // record that cannot be taken back here.
        if (d.Overflowed())
            return false;
        DimensionBlock(dim, g);
        return true;
    }

    // ------------------------------------------------------------ blocks

    struct BlockRecord {
        Handle record, block, end;
        std::string name;
        Handle first = 0, last = 0;
    };

    void DimensionBlock(const CadDimension& dim, const DimensionGeometry& g)
    {
        // The braces evaluate from left to right, so the record gets the number that Dimension has
        // already pointed at. Starting at 43, the record is 43 and the block 44; with nine
        // entities drawn, these take 45 to 53 and the end is 54.
        BlockRecord r{nextBlock_++, nextBlock_++, 0, "*D" + std::to_string(dimBlocks_.size() + 1)};
        Chain chain;
        // By block throughout, so that the parts show the colour, line type and weight of the
        // dimension that uses them.
        const Look byBlock{COLOUR_BY_BLOCK, 1, 0, WEIGHT_BY_BLOCK};
        const Handle zero = layers_[0].handle;
        // Drafts one entity with the next free handle. If a value does not fit, the entity is left
        // out and the handle goes to the one after it.
        auto add = [&](auto write) {
            Draft d;
            write(d, nextBlock_);
            if (d.Overflowed())
                return;
            ++nextBlock_;
            chain.drafts.push_back(std::move(d));
        };
        std::vector<DimensionGeometry::Segment> lines(g.extensions.begin(), g.extensions.end());
        lines.push_back(g.line);
        for (const auto& line : lines)
            add([&](Draft& d, Handle h) {
                StartEntity(d, LINE, h, 0, r.record, zero, byBlock);
                const CadPoint a = P(line.a), z = P(line.b);
                d.data.B(true);  // flat
                d.data.RD(a.x);
                d.data.DD(z.x, a.x);
                d.data.RD(a.y);
                d.data.DD(z.y, a.y);
                d.data.BT(0.0);
                d.data.BE();
            });
        for (const auto& arrow : g.arrows)
            add([&](Draft& d, Handle h) {
                StartEntity(d, SOLID, h, 0, r.record, zero, byBlock);
                d.data.BT(0.0);
                d.data.BD(0.0);
                // A SOLID has four corners; repeating the third makes it the triangle of an
                // arrowhead.
                for (const CadPoint& p : {arrow[0], arrow[1], arrow[2], arrow[2]}) {
                    const CadPoint q = P(p);
                    d.data.RD(q.x);
                    d.data.RD(q.y);
                }
                d.data.BE();
            });
        if (!g.text.empty() && g.textHeight > 0)
            add([&](Draft& d, Handle h) {
                StartEntity(d, TEXT, h, 0, r.record, zero, byBlock);
                TextData(d, P(g.textAt), g.textHeight * factor_ * d_.textRatio, 1.0, g.textAngle, g.text, 1, 1);
            });
        // The definition points sit on the layer that does not plot. Prepare has made sure of that
        // layer whenever the drawing holds a dimension.
        for (const CadPoint& p : {dim.first, dim.second, dim.lineTo})
            add([&](Draft& d, Handle h) {
                StartEntity(d, POINT, h, 0, r.record, layers_[defpoints_].handle, Look{});
                const CadPoint q = P(p);
                d.data.BD(q.x);
                d.data.BD(q.y);
                d.data.BD(0.0);
                d.data.BT(0.0);
                d.data.BE();
                d.data.BD(0.0);
            });
        std::tie(r.first, r.last) = FinishChain(chain);
        // Taken after the entities, so the handles of a block form one run from record to end.
        r.end = nextBlock_++;
        dimBlocks_.push_back(std::move(r));
    }

    // Writes the three objects that frame a block: its begin, its end and its record. The entities
    // themselves have been finished before, and their ends come in through `r.first` and `r.last`.
    void BlockObjects(const BlockRecord& r, int mode, Handle layout, bool anonymous)
    {
        {
            Draft d;
            StartEntity(d, BLOCK, r.block, mode, r.record, layers_[0].handle, Look{});
            d.data.TV(r.name);
            Keep(d);  // not on a chain: empty links
        }
        {
            Draft d;
            StartEntity(d, ENDBLK, r.end, mode, r.record, layers_[0].handle, Look{});
            Keep(d);
        }
        Draft d;
        StartRecord(d, BLOCK_HEADER, r.record, blockControl_, r.name);
        d.data.B(anonymous);
        d.data.B(false);  // no attributes
        d.data.B(false);  // no xref
        d.data.B(false);
        d.data.B(false);  // loaded
        d.data.BD(0.0);
        d.data.BD(0.0);
        d.data.BD(0.0);
        d.data.TV("");
        d.data.RC(0);  // no inserts
        d.data.TV("");
        d.data.BL(0);  // no preview
        // After the null from StartRecord the order is begin, first and last entity, end, layout.
        // An empty block has null entity handles, and dimension blocks have a null layout.
        d.head.H(HARD_OWNER, r.block);
        d.head.H(SOFT_POINTER, r.first);
        d.head.H(SOFT_POINTER, r.last);
        d.head.H(HARD_OWNER, r.end);
        d.head.H(HARD_POINTER, layout);
        Keep(d);
    }

    void Blocks()
    {
        BlockObjects({modelRecord_, modelBlock_, modelEnd_, "*Model_Space", modelFirst_, modelLast_}, 2,
                     modelLayout_, false);
        BlockObjects({paperRecord_, paperBlock_, paperEnd_, "*Paper_Space", 0, 0}, 1, paperLayout_, false);
        std::vector<Handle> records;
        for (const BlockRecord& r : dimBlocks_) {
            BlockObjects(r, 0, 0, true);
            records.push_back(r.record);
        }
        // Model and paper space are passed as owned handles, outside the count, so a drawing
        // without dimensions has a count of 0.
        Control(BLOCK_CONTROL, blockControl_, records, true, {modelRecord_, paperRecord_});
        // The dimension blocks used their own counter. Without this step the handle seed would
        // name handles already in use, and the table in Layout that is indexed by handle would be
        // too short.
        if (nextBlock_ > next_)
            next_ = nextBlock_;
    }

    // ------------------------------------------------------------ sections

    void HeaderVariables(DwgBits& b) const;
    std::string Layout();

    // A reference, so the drawing must outlive the writer.
    const CadDrawing& d_;
    const double factor_;  // CAD units to file units
    const double unit_;    // paper mm to file units
    Handle next_ = 1;
    // Next handle for dimension blocks, valid from Entities on and merged back into `next_` by
    // Blocks.
    Handle nextBlock_ = 0;
    Handle blockControl_ = 0, layerControl_ = 0, styleControl_ = 0, ltypeControl_ = 0, viewControl_ = 0,
           ucsControl_ = 0, vportControl_ = 0, appidControl_ = 0, dimstyleControl_ = 0, vxControl_ = 0,
           rootDict_ = 0, groupDict_ = 0, layoutDict_ = 0, mlineDict_ = 0, plotSettingsDict_ = 0,
           plotStyleDict_ = 0, plotNormal_ = 0, mlineStandard_ = 0, modelLayout_ = 0, paperLayout_ = 0,
           modelRecord_ = 0, modelBlock_ = 0, modelEnd_ = 0, paperRecord_ = 0, paperBlock_ = 0, paperEnd_ = 0,
           ltByBlock_ = 0, ltByLayer_ = 0, ltContinuous_ = 0, styleStandard_ = 0, styleJapanese_ = 0,
           vportActive_ = 0, appidAcad_ = 0, dimstyleStandard_ = 0;
    Handle modelFirst_ = 0, modelLast_ = 0;
    CadPoint lo_{0, 0}, hi_{0, 0};  // extents in file units
    std::vector<DwgLayer> layers_;
    std::vector<int> layerOf_;
    size_t defpoints_ = 0;
    std::vector<DwgPen> pens_;
    std::vector<DwgLineType> lineTypes_;
    std::vector<BlockRecord> dimBlocks_;
    struct Placed {
        Handle handle;
        size_t at, size;  // in objects_
    };
    std::string objects_;          // the finished objects, as they came
    // One entry per finished object, in the order of writing and not of the handles.
    std::vector<Placed> placed_;
};

struct JulianTime {
    std::uint32_t day;
    std::uint32_t ms;
};

// UTC time as day number and milliseconds of the day. 2440588 is the Julian day of the Unix epoch,
// so 90,000,000 ms after it give day 2440589 and 3,600,000 ms.
JulianTime Now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return {static_cast<std::uint32_t>(2440588 + ms / 86'400'000), static_cast<std::uint32_t>(ms % 86'400'000)};
}

// Thirty-two random hexadecimal digits in braces, with hyphens in groups of 8, 4, 4, 4 and 12. Two
// files made from the same drawing therefore differ.
std::string NewGuid()
{
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string guid = "{";
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            guid += '-';
        guid += digits[random() & 0xF];
    }
    return guid + "}";
}

// The values have no names in the file: a reader knows them by position alone, so one value too
// many or too few shifts all that follow. Handles stand in line with the data here.
void Writer::HeaderVariables(DwgBits& b) const
{
    const JulianTime now = Now();
    auto point = [&](double x, double y, double z) {
        b.BD(x);
        b.BD(y);
        b.BD(z);
    };
    auto ucs = [&] {  // origin, axes and name, then the orthographic UCS of release 2000
        point(0, 0, 0);
        point(1, 0, 0);
        point(0, 1, 0);
        b.H(HARD_POINTER, 0);
        b.H(HARD_POINTER, 0);
        b.BS(0);
        b.H(HARD_POINTER, 0);
        for (int i = 0; i < 6; ++i)
            point(0, 0, 0);
    };

    for (double v : {412148564080.0, 1.0, 1.0, 1.0})
        b.BD(v);
    b.TV("m");
    b.TV("");
    b.TV("");
    b.TV("");
    b.BL(24);
    b.BL(0);
    b.H(HARD_POINTER, 0);  // current viewport entity header
    // DIMASO DIMSHO PLINEGEN ORTHOMODE REGENMODE FILLMODE QTEXTMODE PSLTSCALE
    // LIMCHECK USRTIMER SKPOLY ANGDIR SPLFRAME MIRRTEXT WORLDVIEW TILEMODE
    // PLIMCHECK VISRETAIN DISPSILH PELLIPSE
    for (bool v : {true, true, false, false, true, true, false, true, false, true, false, false, false, false, true,
                   true, false, true, false, false})
        b.B(v);
    // PROXYGRAPHICS TREEDEPTH LUNITS LUPREC AUNITS AUPREC ATTMODE PDMODE
    // USERI1-5 SPLINESEGS SURFU SURFV SURFTYPE SURFTAB1 SURFTAB2 SPLINETYPE
    // SHADEDGE SHADEDIF UNITMODE MAXACTVP ISOLINES CMLJUST TEXTQLTY
    for (int v : {1, 3020, 2, 4, 0, 0, 1, 0, 0, 0, 0, 0, 0, 8, 6, 6, 6, 6, 6, 6, 3, 70, 0, 64, 4, 0, 50})
        b.BS(v);
    // LTSCALE TEXTSIZE TRACEWID SKETCHINC FILLETRAD THICKNESS ANGBASE PDSIZE
    // PLINEWID USERR1-5 CHAMFERA-D FACETRES CMLSCALE CELTSCALE
    for (double v : {1.0, 2.5, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5,
                     20.0, 1.0})
        b.BD(v);
    b.TV("acad");
    for (int i = 0; i < 2; ++i) {  // TDCREATE, TDUPDATE
        b.BL(now.day);
        b.BL(now.ms);
    }
    for (int i = 0; i < 4; ++i)  // TDINDWG, TDUSRTIMER
        b.BL(0);
    b.CMC(COLOUR_BY_LAYER);
    // The next free handle, for programs that add objects later. It must lie above the handles
    // used in this file.
    b.H(0, next_);  // HANDSEED
    // The current layer, text style, line type, dimension style and multiline style, in this
    // order.
    b.H(HARD_POINTER, layers_[0].handle);
    b.H(HARD_POINTER, styleJapanese_);
    b.H(HARD_POINTER, ltByLayer_);
    b.H(HARD_POINTER, dimstyleStandard_);
    b.H(HARD_POINTER, mlineStandard_);
    b.BD(0.0);  // PSVPSCALE
    // Paper space: nothing drawn.
    point(0, 0, 0);
    // The minimum lies above the maximum, which is how the format marks extents that hold nothing.
    point(1e20, 1e20, 1e20);
    point(-1e20, -1e20, -1e20);
    b.RD(0.0);
    b.RD(0.0);
    b.RD(420.0);
    b.RD(297.0);
    b.BD(0.0);
    ucs();
    point(0, 0, 0);
    // Model space extents, written as points with z; the limits below repeat them in the plane.
    point(lo_.x, lo_.y, 0);
    point(hi_.x, hi_.y, 0);
    b.RD(lo_.x);
    b.RD(lo_.y);
    b.RD(hi_.x);
    b.RD(hi_.y);
    b.BD(0.0);
    ucs();
    DimensionVariables(b);
    b.H(HARD_POINTER, styleJapanese_);  // DIMTXSTY
    for (int i = 0; i < 4; ++i)
        b.H(HARD_POINTER, 0);
    b.BS(-2);  // DIMLWD
    b.BS(-2);  // DIMLWE
    for (Handle h : {blockControl_, layerControl_, styleControl_, ltypeControl_, viewControl_, ucsControl_,
                     vportControl_, appidControl_, dimstyleControl_, vxControl_})
        b.H(HARD_OWNER, h);
    b.H(HARD_POINTER, groupDict_);
    b.H(HARD_POINTER, mlineDict_);
    b.H(HARD_OWNER, rootDict_);
    b.BS(1);   // TSTACKALIGN
    b.BS(70);  // TSTACKSIZE
    b.TV("");  // HYPERLINKBASE
    b.TV("");  // STYLESHEET
    b.H(HARD_POINTER, layoutDict_);
    b.H(HARD_POINTER, plotSettingsDict_);
    b.H(HARD_POINTER, plotStyleDict_);
    // Line weight by layer, shown; names of release 2000; plot styles by colour.
    b.BL(WEIGHT_BY_LAYER | 0x800 | 0x2000);
    b.BS(6);  // INSUNITS: metres
    b.BS(0);  // CEPSNTYPE: by layer
    b.TV(NewGuid());
    b.TV(NewGuid());
    b.H(HARD_POINTER, paperRecord_);
    b.H(HARD_POINTER, modelRecord_);
    b.H(HARD_POINTER, ltByLayer_);
    b.H(HARD_POINTER, ltByBlock_);
    b.H(HARD_POINTER, ltContinuous_);
    for (int i = 0; i < 4; ++i)
        b.BS(0);
}

// A section with begin and end sentinels around its size, data and CRC.
std::string Framed(const unsigned char (&sentinels)[2][16], const DwgBits& data)
{
    // The CRC covers the size field and the data but not the sentinels. For 100 bytes of data the
    // section is 16 + 4 + 100 + 2 + 16 = 138 bytes long.
    std::string body;
    AppendLE(body, data.Bytes().size(), 4);
    body += data.Bytes();
    AppendLE(body, DwgCrc(body, 0xC0C1), 2);
    return std::string(Bytes(sentinels[0])) + body + std::string(Bytes(sentinels[1]));
}

// Builds the file front to back. Sections record their address as they are appended, and the
// header, which needs all the addresses, is put into the space kept for it at the end.
std::string Writer::Layout()
{
    // Handles are dense: the objects in handle order without a sort.
    std::vector<std::int64_t> slot(next_ + 1, -1);
    // A table from handle to place in `placed_`, with -1 for handles that were reserved and not
    // used. Reading it from the front gives ascending handles, which the differences in the object
    // map rely on.
    for (size_t i = 0; i < placed_.size(); ++i)
        slot[placed_[i].handle] = static_cast<std::int64_t>(i);
    std::vector<const Placed*> order;
    order.reserve(placed_.size());
    for (std::int64_t i : slot)
        if (i >= 0)
            order.push_back(&placed_[static_cast<size_t>(i)]);

    struct Locator {
        std::uint32_t address = 0, size = 0;
    };
    // In the order of the locator table: header variables, classes, object map, free space,
    // template.
    Locator sections[5];
    // 25 bytes up to the locator count, five locators of 9 bytes, the CRC and the sentinel: 88
    // bytes.
    constexpr size_t fileHeader = 0x19 + 5 * 9 + 2 + 16;

    std::string file(fileHeader, '\0');
    DwgBits vars;
    HeaderVariables(vars);
    sections[0] = {static_cast<std::uint32_t>(file.size()), 0};
    file += Framed(SENTINEL_HEADER, vars);
    sections[0].size = static_cast<std::uint32_t>(file.size() - sections[0].address);

    DwgBits classes;
    for (const ClassEntry& c : CLASSES) {
        classes.BS(c.number);
        classes.BS(0);
        classes.TV("ObjectDBX Classes");
        classes.TV(c.cppName);
        classes.TV(c.dxfName);
        classes.B(false);
        classes.BS(0x1F3);  // an object, not an entity
    }
    sections[1] = {static_cast<std::uint32_t>(file.size()), 0};
    file += Framed(SENTINEL_CLASSES, classes);
    sections[1].size = static_cast<std::uint32_t>(file.size() - sections[1].address);
    file.append(0x200, '\0');  // padding that release 13c3 and later keep here

    const size_t objectsStart = file.size();
    file.reserve(file.size() + objects_.size() + 6 * placed_.size() + 4096);
    std::vector<size_t> offsets;
    offsets.reserve(order.size());
    for (const Placed* p : order) {
        // File position of the object at the same index in `order`; the map below pairs the two.
        offsets.push_back(file.size());
        file.append(objects_, p->at, p->size);
    }

    // The object map, in sections of at most 2032 bytes that each start
    // from handle 0 and offset 0 again.
    sections[2].address = static_cast<std::uint32_t>(file.size());
    std::string section;
    Handle lastHandle = 0;
    std::int64_t lastOffset = 0;
    // Closes a map section. Its size counts its own two bytes but not the CRC, and both numbers
    // have the high byte first, unlike the rest of the file. The reset lets the next section start
    // from zero.
    auto flush = [&] {
        std::string out;
        const size_t size = section.size() + 2;
        out += static_cast<char>(size >> 8);
        out += static_cast<char>(size & 0xFF);
        out += section;
        const std::uint16_t crc = DwgCrc(out, 0xC0C1);
        out += static_cast<char>(crc >> 8);
        out += static_cast<char>(crc & 0xFF);
        file += out;
        section.clear();
        lastHandle = 0;
        lastOffset = 0;
    };
    for (size_t k = 0; k < order.size(); ++k) {
        const Handle handle = order[k]->handle;
        std::string entry;
        // Entries hold differences: handles 1 and 2 at offsets 1000 and 1044 become (1, 1000) and
        // (1, 44).
        AppendModularChar(entry, handle - lastHandle);
        AppendSignedModularChar(entry, static_cast<std::int64_t>(offsets[k]) - lastOffset);
        // The entry was encoded relative to the section that is now full, so it has to be made
        // again from absolute values for the new one. With 2026 bytes collected, a 5-byte entry
        // would make 2033 and starts a new section.
        if (section.size() + entry.size() + 2 > 2032) {
            flush();
            entry.clear();
            AppendModularChar(entry, handle);
            AppendSignedModularChar(entry, static_cast<std::int64_t>(offsets[k]));
        }
        section += entry;
        lastHandle = handle;
        lastOffset = static_cast<std::int64_t>(offsets[k]);
    }
    if (!section.empty())
        flush();
    // A section of size 2 without entries tells a reader that the map ends here.
    flush();  // the last, empty section
    sections[2].size = static_cast<std::uint32_t>(file.size() - sections[2].address);

    // Free-space record (section 3), as the format's description gives it.
    const JulianTime now = Now();
    // The size is written down in advance: five longs, one byte and four 8-byte values make 20 + 1
    // + 32 = 53.
    sections[3] = {static_cast<std::uint32_t>(file.size()), 53};
    AppendLE(file, 0, 4);
    AppendLE(file, order.size() + 3, 4);
    AppendLE(file, now.day, 4);
    AppendLE(file, now.ms, 4);
    AppendLE(file, objectsStart, 4);
    // The number of 8-byte values that follow.
    file += static_cast<char>(4);
    for (std::uint64_t v : {0x32ull, 0x64ull, 0x200ull, 0xFFFFFFFFull})
        AppendLE(file, v, 8);

    // Template (section 4): no description, metric.
    sections[4] = {static_cast<std::uint32_t>(file.size()), 4};
    AppendLE(file, 0, 2);
    AppendLE(file, 1, 2);

    // The second file header repeats the locators and the table handles.
    const size_t second = file.size();
    DwgBits h;
    // This header starts with its own address, taken before its sentinel is written.
    h.BL(static_cast<std::int64_t>(second));
    // The length is given because the zero bytes would otherwise end the string after the release
    // name.
    h.Raw(std::string_view("AC1015\0\0\0\0\0", 11));
    h.RC(0x0F);
    h.RC(1);
    h.BS(0x17);
    h.RS(CODE_PAGE_932);
    h.BS(5);
    for (int i = 0; i < 5; ++i) {
        h.RC(static_cast<unsigned>(i));
        h.BL(sections[i].address);
        h.BL(sections[i].size);
    }
    // The position in this list is written as the record's number, so the order is part of the
    // format. The handle seed comes first.
    const Handle tableHandles[14] = {next_,        blockControl_, layerControl_,    styleControl_, ltypeControl_,
                                     viewControl_, ucsControl_,   vportControl_,    appidControl_, dimstyleControl_,
                                     vxControl_,   rootDict_,     mlineStandard_,   groupDict_};
    h.BS(14);
    for (int i = 0; i < 14; ++i) {
        std::string value;
        // The handle without leading zero bytes, high byte first: 0x1234 becomes the two bytes 12
        // 34, and the length byte in front is 2.
        for (Handle rest = tableHandles[i]; rest != 0; rest >>= 8)
            value.insert(value.begin(), static_cast<char>(rest & 0xFF));
        h.RC(static_cast<unsigned>(value.size()));
        h.RC(static_cast<unsigned>(i));
        h.Raw(value);
    }
    std::string body;
    AppendLE(body, h.Bytes().size(), 4);
    body += h.Bytes();
    AppendLE(body, DwgCrc(body, 0xC0C1), 2);
    file += std::string(Bytes(SENTINEL_SECOND_HEADER[0])) + body + std::string(Bytes(SENTINEL_SECOND_HEADER[1]));

    // No preview image.
    const size_t image = file.size();
    file += Bytes(SENTINEL_IMAGE[0]);
    // The size 1 covers the single zero byte after it, the number of images.
    AppendLE(file, 1, 4);
    file += '\0';
    file += Bytes(SENTINEL_IMAGE[1]);

    // The file header, now that every locator is known.
    std::string head = "AC1015";
    head.append(5, '\0');
    head += static_cast<char>(0x0F);  // maintenance release
    head += static_cast<char>(1);
    AppendLE(head, image, 4);
    head += static_cast<char>(0x17);  // the release that wrote the file
    head += '\0';
    AppendLE(head, CODE_PAGE_932, 2);
    AppendLE(head, 5, 4);
    for (int i = 0; i < 5; ++i) {
        head += static_cast<char>(i);
        AppendLE(head, sections[i].address, 4);
        AppendLE(head, sections[i].size, 4);
    }
    // Covers the 70 bytes before it, up to the end of the locators.
    AppendLE(head, DwgCrc(head, 0xC0C1), 2);
    head += Bytes(SENTINEL_FILE_HEADER);
    // Has exactly the length reserved at the start, so the addresses recorded above stay right.
    file.replace(0, head.size(), head);
    return file;
}

}  // namespace

// Makes a new writer for every call, since one cannot be run twice.
std::string WriteDwg(const CadDrawing& drawing) { return Writer(drawing).Run(); }

}  // namespace cad
