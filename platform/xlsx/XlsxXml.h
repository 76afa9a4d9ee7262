#pragma once
// XML and text helpers shared by the parts of the package: loading and saving
// a part, children kept in the schema's order, cell text.

#include <initializer_list>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace xlsx {

// Parses a part whose root element must be `root` (no namespace prefix).
bool LoadXml(const std::string& data, pugi::xml_document& doc, const char* root);
// Compact UTF-8 with the standalone declaration, as Excel writes its parts.
std::string SaveXml(const pugi::xml_document& doc);

// Child `name` of `parent`, created when absent at its place among the
// siblings named in `order` (the schema's sequence); unknown siblings stay.
pugi::xml_node ChildInOrder(pugi::xml_node parent, const char* name,
                            std::initializer_list<const char*> order);

// Sets an attribute, creating it; returns whether the value changed.
bool SetAttribute(pugi::xml_node node, const char* name, const std::string& value);

// Cell text with the characters XML cannot carry written as _xHHHH_, and a
// literal "_xHHHH_" protected so that it reads back as itself.
std::string EscapeCellText(std::string_view text);
bool IsValidUtf8(std::string_view text);
// Length in UTF-16 units, the measure of Excel's limits.
size_t Utf16Length(std::string_view utf8);

// An element's text with its own attributes sorted, so that two elements that
// differ only in attribute order compare equal.
std::string CanonicalText(pugi::xml_node node);

// ASCII case-insensitive equality (part names, sheet names).
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace xlsx
