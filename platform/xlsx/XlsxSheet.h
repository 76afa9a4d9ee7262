#pragma once
// One worksheet part being edited. The part's XML stays as it came; edits go
// into it in place, rows and cells in ascending order and every child of the
// worksheet at its place in the schema. Styles are settled when it is saved.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/xlsx/XlsxRange.h"
#include "platform/xlsx/XlsxStyles.h"

namespace xlsx {

// Page margins in inches, as the file keeps them.
struct Margins {
    double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
};

// Members left unset keep what the sheet has.
struct PageSetup {
    std::optional<int> paperSize;           // the file's paper codes (9 = A4)
    std::optional<bool> landscape;
    std::optional<int> scale;               // percent
    std::optional<int> fitToWidth, fitToHeight;  // pages; 0 = as many as needed
    std::optional<int> dpi;
};

class Sheet {
public:
    bool Load(const std::string& xml, std::string& error);
    // Settles the styles of changed cells in `styles` and writes the part.
    std::string Save(StyleSheet& styles);
    bool Modified() const { return modified_; }
    bool CellsChanged() const { return cellsChanged_; }

    // Texts must be valid UTF-8; the caller checks limits.
    void SetString(int row, int column, const std::string& text);
    void SetNumber(int row, int column, double value);
    void SetInteger(int row, int column, long long value);
    // Without the leading "=" and without a cached result.
    void SetFormula(int row, int column, const std::string& formula);
    void ChangeStyle(const Range& range, const StyleChange& change);
    // False when the range overlaps a merge other than itself.
    bool Merge(const Range& range);
    // Widths in the characters Excel shows for the standard font.
    void SetColumnWidth(int first, int last, double characters);
    void SetRowHeight(int first, int last, double points);
    void SetMargins(const Margins& margins);
    Margins GetMargins() const;
    void SetPageSetup(const PageSetup& setup);
    int PaperSize() const;
    bool Landscape() const;
    // Printing shrinks or widens to the page counts of the page setup.
    void SetFitToPage(bool fit);
    // A manual page break below `row`.
    void AddRowBreak(int row);
    void SetActiveCell(int row, int column);

    double ColumnWidthPoints(int column) const;
    double RowHeightPoints(int row) const;
    std::optional<Range> UsedRange() const;

private:
    struct RowEntry {
        pugi::xml_node node;
        std::map<int, pugi::xml_node> cells;
    };
    struct ColumnRange {
        int min = 0, max = 0;
        std::vector<std::pair<std::string, std::string>> attributes;  // all but min and max
    };
    struct PendingStyle {
        int base = 0;
        StyleChange change;
    };

    pugi::xml_node Root() const { return doc_.document_element(); }
    pugi::xml_node Child(const char* name);
    RowEntry& Row(int row);
    pugi::xml_node Cell(int row, int column);
    pugi::xml_node ClearValue(int row, int column);
    int BaseStyle(int row, int column, pugi::xml_node cell) const;
    const ColumnRange* FindColumn(int column) const;
    void WriteColumns();
    void WriteMerges();
    void Touch(bool cells = false);

    pugi::xml_document doc_;
    pugi::xml_node sheetData_;
    std::map<int, RowEntry> rows_;
    std::vector<ColumnRange> columns_;
    std::vector<Range> merges_;
    std::map<std::pair<int, int>, PendingStyle> pending_;
    bool columnsChanged_ = false, mergesChanged_ = false;
    bool modified_ = false, cellsChanged_ = false;
};

}  // namespace xlsx
