/*
 * Wraps pugixml for loading, editing and printing package parts, and supplies the text checks and
 * escapes that cell contents need. LoadXml and SaveXml work as a pair: loading keeps the XML
 * declaration as a node, and saving skips it and writes a fixed one. ChildInOrder and SetAttribute
 * edit the tree in place, and CanonicalText turns an element into a key for comparison. The
 * functions share no state.
 */
#include "platform/xlsx/XlsxXml.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cctype>
#include <utility>
#include <vector>

namespace xlsx {

namespace {

struct StringWriter : pugi::xml_writer {
    std::string text;
    // pugixml may deliver its output in several pieces, so each is appended; this also keeps a
    // prefix put into text beforehand.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool LoadXml(const std::string& data, pugi::xml_document& doc, const char* root)
{
    // Whitespace-only text is kept only where it is an element's sole content, so a cell text of
    // one space survives while indentation between elements is dropped.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(data.data(), data.size(), options))
        return false;
    return std::strcmp(doc.document_element().name(), root) == 0;
}

std::string SaveXml(const pugi::xml_document& doc)
{
    StringWriter writer;
    writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
        if (node.type() != pugi::node_declaration)
            node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.text;
}

// Inserts before the first sibling that ranks later. With the border order, "top" asked of a
// border holding left and bottom goes before bottom. Siblings missing from the list rank -1 and
// never stop the search. The name itself should be listed, or it lands before the first listed
// sibling.
pugi::xml_node ChildInOrder(pugi::xml_node parent, const char* name, std::initializer_list<const char*> order)
{
    if (pugi::xml_node existing = parent.child(name))
        return existing;
    auto rank = [&](const char* n) -> int {
        int i = 0;
        for (const char* o : order) {
            if (std::strcmp(o, n) == 0)
                return i;
            ++i;
        }
        return -1;
    };
    const int mine = rank(name);
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const int theirs = rank(child.name());
        if (theirs > mine)
            return parent.insert_child_before(name, child);
    }
    return parent.append_child(name);
}

// A newly created attribute counts as a change, even with an empty value.
bool SetAttribute(pugi::xml_node node, const char* name, const std::string& value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    else if (value == attribute.value())
        return false;
    attribute.set_value(value.c_str());
    return true;
}

std::string EscapeCellText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char hex[8];
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the leading underscore of such a sequence is escaped: "_x0041_" becomes
        // "_x005F_x0041_". The closing underscore is tested in its turn, as it may open another
        // sequence.
        const bool escapeLike = c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && IsHex(text[i + 2]) &&
                                IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5]) &&
                                text[i + 6] == '_';
        // A carriage return is escaped too, as "_x000D_", because an XML parser would turn a plain
        // one into a line feed.
        if ((c < 0x20 && c != '\t' && c != '\n') || escapeLike) {
            const auto end = std::to_chars(hex, hex + sizeof hex, static_cast<unsigned>(c), 16).ptr;
            std::string digits(hex, end);
            for (char& d : digits)
                d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
            // to_chars writes one or two lower-case digits here; the format wants four, so 0x07
            // becomes "_x0007_".
            out += "_x" + std::string(4 - digits.size(), '0') + digits + "_";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra;
        unsigned code;
        if (c < 0x80) {
            ++i;
            // The lead byte ranges leave out C0 and C1, which could only start overlong forms, and
            // F5 upwards, which lies beyond U+10FFFF.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size())
                return false;
            const unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E3 81 82 gives 3, then 0xC1, then 0x3042.
            code = (code << 6) | (n & 0x3F);
        }
        // Rejects overlong forms, surrogates and values past the end of Unicode: E0 80 80, ED A0
        // 80 and F4 90 80 80 all fail here. Two-byte forms need no test, since C2 80 is already
        // U+0080.
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

// Counts lead bytes and skips continuation bytes, so the input must be valid UTF-8. A four-byte
// character needs a surrogate pair and counts as 2.
size_t Utf16Length(std::string_view utf8)
{
    size_t length = 0;
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) != 0x80)
            length += c >= 0xF0 ? 2 : 1;
    }
    return length;
}

std::string CanonicalText(pugi::xml_node node)
{
    std::vector<std::pair<std::string, std::string>> attributes;
    for (pugi::xml_attribute a : node.attributes())
        attributes.emplace_back(a.name(), a.value());
    // Only this element's own attributes are sorted; children are printed as they stand, so their
    // attribute order and sequence still make a difference.
    std::sort(attributes.begin(), attributes.end());
    StringWriter writer;
    writer.text = std::string("<") + node.name();
    for (const auto& [name, value] : attributes)
        writer.text += " " + name + "=\"" + value + "\"";
    writer.text += ">";
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // The closing tag has no name: the result is a key for comparison, not XML to be parsed.
    writer.text += "</>";
    return writer.text;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal is given no end for b. The casts are needed
    // as tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace xlsx
