#pragma once
// The style sheet of a workbook (xl/styles.xml). Cells ask for "their style
// changed so"; every distinct result is added once and then shared, and the
// part is rewritten only when something was added.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace xlsx {

struct Colour {
    bool automatic = false;  // the viewer's window-text colour
    std::uint32_t rgb = 0;   // 0xRRGGBB
    bool operator==(const Colour&) const = default;
};

struct BorderLine {
    std::string style;  // "thin", ...
    Colour colour;
    bool operator==(const BorderLine&) const = default;
};

// Unset members leave that side of the cell's style as it is.
struct StyleChange {
    std::optional<std::string> numberFormat;
    std::optional<std::string> fontName;
    std::optional<double> fontPoints;
    std::optional<Colour> fontColour;
    std::optional<Colour> fill;
    std::optional<std::string> horizontal;  // "left", "center", ...
    std::optional<std::string> vertical;    // "top", "center", "bottom"
    std::optional<bool> wrap;
    std::optional<BorderLine> box;  // all four edges of the cell

    // Members set in `later` replace ours.
    void Add(const StyleChange& later);
    bool Empty() const;
    std::string Key() const;
    bool operator==(const StyleChange&) const = default;
};

class StyleSheet {
public:
    bool Load(const std::string& xml, std::string& error);
    // Gives every empty list its default entry: the standard font ＭＳ Ｐゴシック
    // 11 pt, the two reserved fills, an empty border, the style 標準.
    void AddMissingDefaults();
    // Index into cellXfs of the style `base` with `change` applied.
    int Resolve(int base, const StyleChange& change);
    bool Modified() const { return modified_; }
    std::string Save() const;

private:
    struct List {
        pugi::xml_node parent;
        std::vector<pugi::xml_node> items;
        std::map<std::string, int> byText;  // filled on first use
        bool indexed = false;
    };

    List& ListOf(const char* parent, const char* item);
    pugi::xml_node Item(List& list, int index);
    int Intern(List& list, const char* item, pugi::xml_node candidate);
    int NumberFormatId(const std::string& code);

    pugi::xml_document doc_;
    pugi::xml_document scratch_;
    std::map<std::string, List> lists_;
    std::map<std::string, int> resolved_;
    bool modified_ = false;
    bool defaultsChecked_ = false;
};

}  // namespace xlsx
