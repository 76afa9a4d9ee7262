/*
 * Turns a base cell style plus a set of changes into an index in the cellXfs list, adding fonts,
 * fills, borders and number formats only when no equal entry exists. Resolve first looks in a
 * cache keyed by base and change. On a miss it edits copies in a scratch document, interns the
 * changed parts and, last, the xf that refers to them by index. ListOf gathers a list's nodes once
 * and keeps the handles, so Load has to drop them along with the cache. Entries are only appended,
 * so indexes that cells already hold stay valid.
 */
#include "platform/xlsx/XlsxStyles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "util/TextUtil.h"
#include "platform/xlsx/XlsxXml.h"

namespace xlsx {

namespace {

// ChildInOrder places a new element by its position in these lists; Excel may refuse a part whose
// children are out of sequence.
const std::initializer_list<const char*> kStyleSheetOrder = {
    "numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
    "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};
const std::initializer_list<const char*> kFontOrder = {
    "b", "i", "strike", "condense", "extend", "outline", "shadow", "u",
    "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};
const std::initializer_list<const char*> kBorderOrder = {
    "start", "end", "left", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};
const std::initializer_list<const char*> kXfOrder = {"alignment", "protection", "extLst"};

// Codes that Excel knows by number; writing them as custom formats would work
// but reads oddly in Excel's dialog.
struct BuiltInFormat {
    int id;
    const char* code;
};
constexpr BuiltInFormat kBuiltInFormats[] = {
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"},
    {9, "0%"}, {10, "0.00%"}, {11, "0.00E+00"}, {49, "@"}};

void SetColour(pugi::xml_node node, const Colour& colour)
{
    // Attributes such as theme or tint would otherwise stay beside the new colour and compete with
    // it.
    node.remove_attributes();
    if (colour.automatic) {
        node.append_attribute("indexed") = "64";
        return;
    }
    char argb[9];
    // The mask limits the value to six digits, so alpha, colour and terminator just fill the nine
    // bytes: 0x1F4E79 becomes "FF1F4E79".
    std::snprintf(argb, sizeof argb, "FF%06X", static_cast<unsigned>(colour.rgb & 0xFFFFFF));
    node.append_attribute("rgb") = argb;
}

void SetBool(pugi::xml_node node, const char* name)
{
    SetAttribute(node, name, "1");
}

}  // namespace

void StyleChange::Add(const StyleChange& later)
{
    // Tests whether a value is present, not what it is: a later wrap of false replaces an earlier
    // true. A box is taken whole, style and colour together.
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs)
            mine = theirs;
    };
    take(numberFormat, later.numberFormat);
    take(fontName, later.fontName);
    take(fontPoints, later.fontPoints);
    take(fontColour, later.fontColour);
    take(fill, later.fill);
    take(horizontal, later.horizontal);
    take(vertical, later.vertical);
    take(wrap, later.wrap);
    take(box, later.box);
}

// A member set to false or zero still counts as a change; only unset members are empty.
bool StyleChange::Empty() const { return *this == StyleChange{}; }

// Writes the members in a fixed order, "+value" or "-" when unset, each ended by 0x1F. A change
// with only wrap set to true gives seven "-" fields, then "+1", then "-" for the box.
std::string StyleChange::Key() const
{
    std::string key;
    auto text = [&](const std::optional<std::string>& v) { key += v ? "+" + *v + "\x1f" : "-\x1f"; };
    auto colour = [&](const std::optional<Colour>& v) {
        // An automatic colour leaves out its rgb because SetColour ignores it too, so such colours
        // share one key.
        key += v ? (v->automatic ? "+auto" : "+" + std::to_string(v->rgb)) + "\x1f" : "-\x1f";
    };
    text(numberFormat);
    text(fontName);
    key += fontPoints ? "+" + FormatShortest(*fontPoints) + "\x1f" : "-\x1f";
    colour(fontColour);
    colour(fill);
    text(horizontal);
    text(vertical);
    key += wrap ? (*wrap ? "+1\x1f" : "+0\x1f") : "-\x1f";
    // A set box writes two fields and an unset one a single field; being last, it shifts no other
    // member.
    if (box) {
        text(box->style);
        colour(box->colour);
    } else {
        key += "-\x1f";
    }
    return key;
}

bool StyleSheet::Load(const std::string& xml, std::string& error)
{
    // The lists hold node handles into the old tree, and the cached indexes belong to the old
    // cellXfs, so neither may survive a reload.
    lists_.clear();
    resolved_.clear();
    modified_ = defaultsChecked_ = false;
    if (!LoadXml(xml, doc_, "styleSheet")) {
        error = "the style sheet cannot be read";
        return false;
    }
    return true;
}

std::string StyleSheet::Save() const { return SaveXml(doc_); }

// Has to run before the first Intern: it adds to items but not to byText, which Intern fills once
// from whatever items holds then. Resolve keeps that order by calling this first.
void StyleSheet::AddMissingDefaults()
{
    if (defaultsChecked_)
        return;
    defaultsChecked_ = true;
    const struct {
        const char* parent;
        const char* item;
        std::vector<const char*> entries;
    } defaults[] = {
        {"fonts", "font", {R"(<font><sz val="11"/><name val="ＭＳ Ｐゴシック"/><family val="3"/><charset val="128"/></font>)"}},
        {"fills", "fill", {R"(<fill><patternFill patternType="none"/></fill>)",
                           R"(<fill><patternFill patternType="gray125"/></fill>)"}},
        {"borders", "border", {"<border><left/><right/><top/><bottom/><diagonal/></border>"}},
        {"cellStyleXfs", "xf", {R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"}},
        {"cellXfs", "xf", {R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"}},
        {"cellStyles", "cellStyle", {R"(<cellStyle name="標準" xfId="0" builtinId="0"/>)"}},
    };
    for (const auto& d : defaults) {
        List& list = ListOf(d.parent, d.item);
        // Only a list with no entries is filled; existing ones keep their own first entries,
        // whatever they are.
        if (!list.items.empty())
            continue;
        for (const char* entry : d.entries) {
            list.parent.append_buffer(entry, std::strlen(entry));
            list.items.push_back(list.parent.last_child());
        }
        SetAttribute(list.parent, "count", std::to_string(list.items.size()));
        modified_ = true;
    }
}

// Creates the parent element at its place if the part lacks it. The returned reference stays valid
// while other lists are added, since std::map does not move its elements; Resolve relies on this.
StyleSheet::List& StyleSheet::ListOf(const char* parent, const char* item)
{
    List& list = lists_[parent];
    if (!list.parent) {
        list.parent = ChildInOrder(doc_.document_element(), parent, kStyleSheetOrder);
        for (pugi::xml_node n : list.parent.children(item))
            list.items.push_back(n);
    }
    return list;
}

// Gives an empty node for an index outside the list, so a bad reference in the part can be tested
// for instead of read.
pugi::xml_node StyleSheet::Item(List& list, int index)
{
    if (index >= 0 && index < static_cast<int>(list.items.size()))
        return list.items[static_cast<size_t>(index)];
    return {};
}

// Returns the index of the entry equal to the candidate, or appends a copy. The candidate may
// belong to another document, as it does when it comes from the scratch one.
int StyleSheet::Intern(List& list, const char* item, pugi::xml_node candidate)
{
    if (!list.indexed) {
        // emplace keeps the first of several equal entries, so duplicates in the part resolve to
        // the lowest index.
        for (size_t i = 0; i < list.items.size(); ++i)
            list.byText.emplace(CanonicalText(list.items[i]), static_cast<int>(i));
        list.indexed = true;
    }
    const std::string text = CanonicalText(candidate);
    if (auto it = list.byText.find(text); it != list.byText.end())
        return it->second;
    pugi::xml_node added = list.parent.append_copy(candidate);
    added.set_name(item);
    const int index = static_cast<int>(list.items.size());
    list.items.push_back(added);
    list.byText.emplace(text, index);
    SetAttribute(list.parent, "count", std::to_string(list.items.size()));
    modified_ = true;
    return index;
}

int StyleSheet::NumberFormatId(const std::string& code)
{
    for (const BuiltInFormat& f : kBuiltInFormats)
        if (code == f.code)
            return f.id;
    List& list = ListOf("numFmts", "numFmt");
    // Custom number formats start at id 164. The ids are values of their own, not positions: a
    // list holding 164 and 170 gives 171 to the next code.
    int last = 163;
    for (pugi::xml_node n : list.items) {
        if (code == n.attribute("formatCode").value())
            return n.attribute("numFmtId").as_int();
        last = std::max(last, n.attribute("numFmtId").as_int());
    }
    pugi::xml_node added = list.parent.append_child("numFmt");
    added.append_attribute("numFmtId") = last + 1;
    added.append_attribute("formatCode") = code.c_str();
    list.items.push_back(added);
    SetAttribute(list.parent, "count", std::to_string(list.items.size()));
    modified_ = true;
    return last + 1;
}

// The order matters: the font, fill, border and number format come first, because the xf's text,
// by which it is compared, contains their ids.
int StyleSheet::Resolve(int base, const StyleChange& change)
{
    const std::string key = std::to_string(base) + "\x1e" + change.Key();
    if (auto it = resolved_.find(key); it != resolved_.end())
        return it->second;

    AddMissingDefaults();
    List& xfs = ListOf("cellXfs", "xf");
    // Work goes on in copies because the original entries may be shared by cells that are not
    // being changed. The reset discards the copies of the previous call.
    scratch_.reset();
    pugi::xml_node xf = Item(xfs, base);
    // An unknown base falls back to the first style.
    if (!xf)
        xf = Item(xfs, 0);
    xf = xf ? scratch_.append_copy(xf) : scratch_.append_child("xf");
    // Missing ids are written out as 0, so that the lookups below and the finished xf have all
    // four.
    for (const char* id : {"numFmtId", "fontId", "fillId", "borderId"})
        if (!xf.attribute(id))
            xf.append_attribute(id) = "0";

    if (change.numberFormat) {
        SetAttribute(xf, "numFmtId", std::to_string(NumberFormatId(*change.numberFormat)));
        SetBool(xf, "applyNumberFormat");
    }
    if (change.fontName || change.fontPoints || change.fontColour) {
        List& fonts = ListOf("fonts", "font");
        pugi::xml_node old = Item(fonts, xf.attribute("fontId").as_int());
        // Starting from the present font keeps what the change does not mention, such as bold or
        // underline.
        pugi::xml_node font = old ? scratch_.append_copy(old) : scratch_.append_child("font");
        if (change.fontName) {
            ChildInOrder(font, "name", kFontOrder).remove_attributes();
            font.child("name").append_attribute("val") = change.fontName->c_str();
            font.remove_child("scheme");  // a theme font would override the name
        }
        if (change.fontPoints)
            SetAttribute(ChildInOrder(font, "sz", kFontOrder), "val", FormatShortest(*change.fontPoints));
        if (change.fontColour) {
            // Here automatic means no color element at all, unlike in fills and borders, where
            // SetColour writes the indexed colour.
            if (change.fontColour->automatic)
                font.remove_child("color");
            else
                SetColour(ChildInOrder(font, "color", kFontOrder), *change.fontColour);
        }
        SetAttribute(xf, "fontId", std::to_string(Intern(fonts, "font", font)));
        SetBool(xf, "applyFont");
    }
    // The fill is built anew, not copied, so nothing of an old pattern or gradient remains. A
    // solid pattern is painted in its foreground colour.
    if (change.fill) {
        List& fills = ListOf("fills", "fill");
        pugi::xml_node fill = scratch_.append_child("fill");
        pugi::xml_node pattern = fill.append_child("patternFill");
        pattern.append_attribute("patternType") = "solid";
        SetColour(pattern.append_child("fgColor"), *change.fill);
        SetColour(pattern.append_child("bgColor"), Colour{true, 0});
        SetAttribute(xf, "fillId", std::to_string(Intern(fills, "fill", fill)));
        SetBool(xf, "applyFill");
    }
    if (change.box) {
        List& borders = ListOf("borders", "border");
        pugi::xml_node old = Item(borders, xf.attribute("borderId").as_int());
        pugi::xml_node border = old ? scratch_.append_copy(old) : scratch_.append_child("border");
        // Each edge is emptied before it is written, so an old line's style and colour cannot
        // remain. A diagonal copied from the old border is kept.
        for (const char* edge : {"left", "right", "top", "bottom"}) {
            pugi::xml_node line = ChildInOrder(border, edge, kBorderOrder);
            line.remove_attributes();
            line.remove_children();
            line.append_attribute("style") = change.box->style.c_str();
            SetColour(line.append_child("color"), change.box->colour);
        }
        // Makes sure the element exists, which gives a border built from nothing the same five
        // children as the default one.
        ChildInOrder(border, "diagonal", kBorderOrder);
        SetAttribute(xf, "borderId", std::to_string(Intern(borders, "border", border)));
        SetBool(xf, "applyBorder");
    }
    if (change.horizontal || change.vertical || change.wrap) {
        pugi::xml_node alignment = ChildInOrder(xf, "alignment", kXfOrder);
        if (change.horizontal)
            SetAttribute(alignment, "horizontal", *change.horizontal);
        if (change.vertical)
            SetAttribute(alignment, "vertical", *change.vertical);
        if (change.wrap) {
            // No wrapText attribute means no wrapping, so turning it off removes the attribute
            // instead of writing 0.
            if (*change.wrap)
                SetAttribute(alignment, "wrapText", "1");
            else
                alignment.remove_attribute("wrapText");
        }
        SetBool(xf, "applyAlignment");
    }
    // Different changes can lead to the same xf; Intern then returns one index for them, and the
    // cache remembers it under each key.
    const int index = Intern(xfs, "xf", xf);
    resolved_.emplace(key, index);
    return index;
}

}  // namespace xlsx
