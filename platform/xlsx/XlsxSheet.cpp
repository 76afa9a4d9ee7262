/*
 * Keeps one worksheet as an XML tree together with row, column-width and merge indexes over it.
 * Load parses the XML and fills the indexes, and it has to succeed before anything else is called.
 * Cell values, row heights, margins, breaks and the active cell go straight into the tree, whereas
 * style changes, column widths and merges collect in members and reach the tree only in Save. Save
 * therefore has to come last, with the style sheet that the cells' "s" numbers refer to. The
 * editing methods report changes through Touch, so that the flags tell whether the sheet differs
 * from what was loaded.
 */
#include "platform/xlsx/XlsxSheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "util/TextUtil.h"
#include "platform/xlsx/XlsxXml.h"

namespace xlsx {

namespace {

// The worksheet schema is a fixed sequence, and Excel may refuse a file whose elements are out of
// it. ChildInOrder gets this list whenever a missing element has to be created.
const std::initializer_list<const char*> kWorksheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
    "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations",
    "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks",
    "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing",
    "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts",
    "extLst"};
const std::initializer_list<const char*> kSheetPrOrder = {"tabColor", "outlinePr", "pageSetUpPr"};

// Excel measures widths in digits of the standard font; the workbooks of this
// program use ＭＳ Ｐゴシック 11 pt, whose digits are 8 pixels wide.
constexpr double kDigitPixels = 8;
// Added once per column, not per digit: 10 characters take 10 * 8 + 5 = 85 pixels.
constexpr double kPaddingPixels = 5;
// 72 points to 96 pixels per inch.
constexpr double kPointsPerPixel = 0.75;

// The whole text has to be a number: "12a" and "" both give false. A missing attribute reads as ""
// in pugixml and so fails too. out may already be overwritten when the result is false.
bool ParseInt(const char* text, int& out)
{
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, out);
    return result.ec == std::errc() && result.ptr == end && end != text;
}

void SetPair(std::vector<std::pair<std::string, std::string>>& attributes, const char* name,
             const std::string& value)
{
    for (auto& [n, v] : attributes)
        if (n == name) {
            v = value;
            return;
        }
    attributes.emplace_back(name, value);
}

// Turns a stored width back into whole pixels. For 10.625: 256 * 10.625 + 16 = 2736, 2736 / 256 *
// 8 = 85.5, cut to 85. The added 16 makes up for the fraction that was cut off when the width was
// stored.
double PixelsOfFileWidth(double width)
{
    return std::trunc((256 * width + std::trunc(128 / kDigitPixels)) / 256 * kDigitPixels);
}

}  // namespace

// Strict on purpose: the editing methods rely on ordered rows and cells and on column ranges that
// don't overlap, so anything else is refused with a reason in error. After a false return the
// indexes may be only partly filled.
bool Sheet::Load(const std::string& xml, std::string& error)
{
    rows_.clear();
    columns_.clear();
    merges_.clear();
    pending_.clear();
    columnsChanged_ = mergesChanged_ = modified_ = cellsChanged_ = false;
    if (!LoadXml(xml, doc_, "worksheet")) {
        error = "the worksheet cannot be read";
        return false;
    }
    sheetData_ = Child("sheetData");
    int previousRow = 0;
    for (pugi::xml_node row : sheetData_.children("row")) {
        // A row without "r" follows the one before it, so after row 3 it becomes row 4. The number
        // is written into the node, so that later insertions can't shift its meaning.
        int r = previousRow + 1;
        if (pugi::xml_attribute a = row.attribute("r")) {
            if (!ParseInt(a.value(), r))
                r = 0;
        } else {
            row.append_attribute("r") = r;
        }
        // Unreadable numbers were set to 0 and fail here as well. Duplicates fail because the
        // numbers have to rise strictly.
        if (r <= previousRow || r > kMaxRows) {
            error = "worksheet rows out of order";
            return false;
        }
        RowEntry entry{row, {}};
        int previousColumn = 0;
        for (pugi::xml_node cell : row.children("c")) {
            // Cells follow the same scheme as rows: a missing "r" means the next column, and an
            // unreadable one sets cellRow to 0, which can't equal r. A reference naming another
            // row is refused by the same test.
            int cellRow = r, column = previousColumn + 1;
            if (pugi::xml_attribute a = cell.attribute("r")) {
                if (!ParseCell(a.value(), cellRow, column))
                    cellRow = 0;
            } else if (column <= kMaxColumns) {
                cell.append_attribute("r") = CellName(r, column).c_str();
            }
            if (cellRow != r || column <= previousColumn || column > kMaxColumns) {
                error = "worksheet cells out of order";
                return false;
            }
            entry.cells.emplace(column, cell);
            previousColumn = column;
        }
        rows_.emplace(r, entry);
        previousRow = r;
    }
    // More than one cols element is accepted; WriteColumns later joins them into one.
    for (pugi::xml_node cols : Root().children("cols")) {
        for (pugi::xml_node col : cols.children("col")) {
            ColumnRange range;
            if (!ParseInt(col.attribute("min").value(), range.min) ||
                !ParseInt(col.attribute("max").value(), range.max) || range.min < 1 || range.min > range.max ||
                range.max > kMaxColumns) {
                error = "damaged column widths";
                return false;
            }
            // Kept as plain text, known or not, so that style, hidden or outline settings survive
            // when the columns are rewritten.
            for (pugi::xml_attribute a : col.attributes())
                if (std::strcmp(a.name(), "min") != 0 && std::strcmp(a.name(), "max") != 0)
                    range.attributes.emplace_back(a.name(), a.value());
            columns_.push_back(std::move(range));
        }
    }
    // Once sorted by min, only neighbours need comparing: 1-3 and 4-5 pass, 1-3 and 3-5 fail.
    std::sort(columns_.begin(), columns_.end(), [](const auto& a, const auto& b) { return a.min < b.min; });
    for (size_t i = 1; i < columns_.size(); ++i)
        if (columns_[i].min <= columns_[i - 1].max) {
            error = "overlapping column widths";
            return false;
        }
    for (pugi::xml_node merge : Root().child("mergeCells").children("mergeCell")) {
        const auto range = ParseRange(merge.attribute("ref").value());
        if (!range || range->AllRows() || range->AllColumns()) {
            error = "damaged merged cells";
            return false;
        }
        merges_.push_back(*range);
    }
    // Child sets the flag if it had to create sheetData. Completing the tree while reading is not
    // a change to the sheet.
    modified_ = false;
    return true;
}

std::string Sheet::Save(StyleSheet& styles)
{
    // Each style is resolved from the base noted before the first change, not from the current
    // "s", so a second Save doesn't apply the changes twice. The at() calls find their cell
    // because ChangeStyle creates it before adding the entry.
    for (const auto& [key, pending] : pending_) {
        if (pending.change.Empty())
            continue;
        const int s = styles.Resolve(pending.base, pending.change);
        SetAttribute(rows_.at(key.first).cells.at(key.second), "s", std::to_string(s));
    }
    if (columnsChanged_)
        WriteColumns();
    if (mergesChanged_)
        WriteMerges();
    // Taken at the end, when the cells are final. An empty sheet is given as A1.
    const auto used = UsedRange();
    SetAttribute(Child("dimension"), "ref", used ? RangeName(*used) : "A1");
    return SaveXml(doc_);
}

// Creating the element counts as a modification, even if the caller then sets nothing in it. Use
// Root().child() for mere reading, as the getters do.
pugi::xml_node Sheet::Child(const char* name)
{
    if (pugi::xml_node existing = Root().child(name))
        return existing;
    modified_ = true;
    return ChildInOrder(Root(), name, kWorksheetOrder);
}

// cells is true only when cell content changes, which ClearValue reports. Once set, cellsChanged_
// stays set until the next Load.
void Sheet::Touch(bool cells)
{
    modified_ = true;
    cellsChanged_ = cellsChanged_ || cells;
}

// Finds the row or creates it in its place. With rows 2 and 5 present, row 3 goes before the node
// of row 5, which keeps the tree in the same order as rows_.
Sheet::RowEntry& Sheet::Row(int row)
{
    if (auto it = rows_.find(row); it != rows_.end())
        return it->second;
    const auto next = rows_.upper_bound(row);
    pugi::xml_node node = next == rows_.end() ? sheetData_.append_child("row")
                                              : sheetData_.insert_child_before("row", next->second.node);
    node.append_attribute("r") = row;
    Touch();
    return rows_.emplace(row, RowEntry{node, {}}).first->second;
}

pugi::xml_node Sheet::Cell(int row, int column)
{
    RowEntry& entry = Row(row);
    if (auto it = entry.cells.find(column); it != entry.cells.end())
        return it->second;
    const auto next = entry.cells.upper_bound(column);
    // A row's extLst has to stay behind its cells, so a new last cell goes before it and not at
    // the very end.
    pugi::xml_node before = next != entry.cells.end() ? next->second : entry.node.child("extLst");
    pugi::xml_node node = before ? entry.node.insert_child_before("c", before) : entry.node.append_child("c");
    node.append_attribute("r") = CellName(row, column).c_str();
    entry.node.remove_attribute("spans");  // a hint Excel trusts; drop it rather than keep it wrong
    entry.cells.emplace(column, node);
    Touch();
    return node;
}

// Empties the cell, or creates it, but leaves "s" alone so that the formatting stays. "t" has to
// go: a number written into a cell still marked t="s" would be read as an index into the shared
// strings.
pugi::xml_node Sheet::ClearValue(int row, int column)
{
    pugi::xml_node cell = Cell(row, column);
    cell.remove_children();
    for (const char* a : {"t", "vm", "cm"})
        cell.remove_attribute(a);
    Touch(true);
    return cell;
}

// The text is stored in the cell itself, so the workbook's shared string table needs no entry.
void Sheet::SetString(int row, int column, const std::string& text)
{
    pugi::xml_node cell = ClearValue(row, column);
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child("is").append_child("t");
    const std::string escaped = EscapeCellText(text);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    // Without xml:space="preserve" blanks at either end could be lost on opening. Tested on the
    // escaped text, since that is what gets written.
    if (!escaped.empty() && (blank(escaped.front()) || blank(escaped.back()) || escaped.find('\n') != std::string::npos))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(escaped.c_str());
}

void Sheet::SetNumber(int row, int column, double value)
{
    ClearValue(row, column).append_child("v").text().set(FormatShortest(value).c_str());
}

void Sheet::SetInteger(int row, int column, long long value)
{
    ClearValue(row, column).append_child("v").text().set(std::to_string(value).c_str());
}

// Written as given, with no result beside it; the program that opens the workbook has to calculate
// the value.
void Sheet::SetFormula(int row, int column, const std::string& formula)
{
    ClearValue(row, column).append_child("f").text().set(formula.c_str());
}

// The pointer leads into columns_ and is invalid once SetColumnWidth has replaced that vector.
const Sheet::ColumnRange* Sheet::FindColumn(int column) const
{
    for (const ColumnRange& c : columns_)
        if (column >= c.min && column <= c.max)
            return &c;
    return nullptr;
}

// Style number in force at a position: the cell's own if the cell exists (0 without "s"), else the
// row's if customFormat is set, else the column's, else 0.
int Sheet::BaseStyle(int row, int column, pugi::xml_node cell) const
{
    if (cell)
        return cell.attribute("s").as_int();
    if (auto it = rows_.find(row); it != rows_.end() && it->second.node.attribute("customFormat").as_bool())
        return it->second.node.attribute("s").as_int();
    if (const ColumnRange* c = FindColumn(column))
        for (const auto& [name, value] : c->attributes)
            if (name == "style")
                return std::atoi(value.c_str());
    return 0;
}

void Sheet::ChangeStyle(const Range& range, const StyleChange& change)
{
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
            auto it = pending_.find({r, c});
            if (it == pending_.end()) {
                pugi::xml_node existing;
                if (auto row = rows_.find(r); row != rows_.end())
                    if (auto cell = row->second.cells.find(c); cell != row->second.cells.end())
                        existing = cell->second;
                // Look up the base before Cell creates the node. A new cell has no "s" and would
                // count as style 0, losing the row's or column's formatting.
                const int base = BaseStyle(r, c, existing);
                Cell(r, c);
                it = pending_.emplace(std::make_pair(r, c), PendingStyle{base, {}}).first;
            }
            // Changes to one cell add up here and become a single style in Save. Setting a font
            // and then a border needs no style for the step between.
            it->second.change.Add(change);
        }
    }
    Touch();
}

// A single cell or a block already merged counts as done. With A1:B2 merged, B2:C3 is refused and
// nothing changes.
bool Sheet::Merge(const Range& range)
{
    if (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn)
        return true;
    for (const Range& m : merges_) {
        if (m == range)
            return true;
        if (m.Overlaps(range))
            return false;
    }
    merges_.push_back(range);
    mergesChanged_ = true;
    Touch();
    return true;
}

void Sheet::WriteMerges()
{
    while (Root().remove_child("mergeCells")) {
    }
    // The schema wants at least one mergeCell inside mergeCells, so an empty list is written as no
    // element.
    if (merges_.empty())
        return;
    pugi::xml_node node = ChildInOrder(Root(), "mergeCells", kWorksheetOrder);
    node.append_attribute("count") = static_cast<unsigned>(merges_.size());
    for (const Range& m : merges_)
        node.append_child("mergeCell").append_attribute("ref") = RangeName(m).c_str();
}

// Sets the width of columns first to last, splitting ranges that reach beyond them. With 1-5
// present, setting 3-4 gives 1-2, 3-4 and 5-5, where only 3-4 gets the new width and the other
// attributes stay on all three.
void Sheet::SetColumnWidth(int first, int last, double characters)
{
    // Characters to file width, in steps of 1/256: 10 gives 85 / 8 = 10.625. Zero or less gives
    // width 0.
    const double width =
        characters <= 0 ? 0 : std::trunc((characters * kDigitPixels + kPaddingPixels) / kDigitPixels * 256) / 256;
    auto sized = [&](ColumnRange c) {
        SetPair(c.attributes, "width", FormatShortest(width));
        SetPair(c.attributes, "customWidth", "1");
        return c;
    };
    std::vector<ColumnRange> out;
    // Relies on columns_ being sorted. With 2-3 and 6-7 present and 1-8 to be set, the gaps 1-1
    // and 4-5 are filled inside the loop and 8-8 after it.
    int cursor = first;  // the first column of [first, last] not yet covered
    for (const ColumnRange& c : columns_) {
        if (c.max < first || c.min > last) {
            out.push_back(c);
            continue;
        }
        if (c.min < first) {
            ColumnRange left = c;
            left.max = first - 1;
            out.push_back(left);
        }
        const int lo = std::max(c.min, first), hi = std::min(c.max, last);
        if (lo > cursor)
            out.push_back(sized({cursor, lo - 1, {}}));
        ColumnRange middle = c;
        middle.min = lo;
        middle.max = hi;
        out.push_back(sized(middle));
        cursor = hi + 1;
        if (c.max > last) {
            ColumnRange right = c;
            right.min = last + 1;
            out.push_back(right);
        }
    }
    if (cursor <= last)
        out.push_back(sized({cursor, last, {}}));
    // The final gap was appended behind ranges further right: with only 5-5 present, setting 1-2
    // gives 5-5, 1-2 before sorting.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.min < b.min; });
    columns_ = std::move(out);
    columnsChanged_ = true;
    Touch();
}

void Sheet::WriteColumns()
{
    while (Root().remove_child("cols")) {
    }
    if (columns_.empty())
        return;
    pugi::xml_node cols = ChildInOrder(Root(), "cols", kWorksheetOrder);
    for (const ColumnRange& c : columns_) {
        pugi::xml_node col = cols.append_child("col");
        col.append_attribute("min") = c.min;
        col.append_attribute("max") = c.max;
        for (const auto& [name, value] : c.attributes)
            col.append_attribute(name.c_str()) = value.c_str();
    }
}

// Rows that don't exist yet are created, since a height needs a row node to hold it. customHeight
// keeps Excel from fitting the height to the content.
void Sheet::SetRowHeight(int first, int last, double points)
{
    for (int r = first; r <= last; ++r) {
        pugi::xml_node row = Row(r).node;
        bool changed = SetAttribute(row, "ht", FormatShortest(points));
        changed |= SetAttribute(row, "customHeight", "1");
        if (changed)
            Touch();
    }
}

void Sheet::SetMargins(const Margins& m)
{
    pugi::xml_node node = Child("pageMargins");
    bool changed = false;
    const std::pair<const char*, double> values[] = {{"left", m.left}, {"right", m.right},   {"top", m.top},
                                                     {"bottom", m.bottom}, {"header", m.header}, {"footer", m.footer}};
    for (const auto& [name, value] : values)
        changed |= SetAttribute(node, name, FormatShortest(value));
    if (changed)
        Touch();
}

// Attributes that are absent keep the initial values of Margins.
Margins Sheet::GetMargins() const
{
    Margins m;
    pugi::xml_node node = Root().child("pageMargins");
    m.left = node.attribute("left").as_double(m.left);
    m.right = node.attribute("right").as_double(m.right);
    m.top = node.attribute("top").as_double(m.top);
    m.bottom = node.attribute("bottom").as_double(m.bottom);
    m.header = node.attribute("header").as_double(m.header);
    m.footer = node.attribute("footer").as_double(m.footer);
    return m;
}

// Only the values that are set get written; the others keep what the sheet had. dpi goes to both
// directions.
void Sheet::SetPageSetup(const PageSetup& setup)
{
    pugi::xml_node node = Child("pageSetup");
    bool changed = false;
    auto number = [&](const char* name, const std::optional<int>& value) {
        if (value)
            changed |= SetAttribute(node, name, std::to_string(*value));
    };
    number("paperSize", setup.paperSize);
    number("scale", setup.scale);
    number("fitToWidth", setup.fitToWidth);
    number("fitToHeight", setup.fitToHeight);
    if (setup.landscape)
        changed |= SetAttribute(node, "orientation", *setup.landscape ? "landscape" : "portrait");
    number("horizontalDpi", setup.dpi);
    number("verticalDpi", setup.dpi);
    if (changed)
        Touch();
}

int Sheet::PaperSize() const { return Root().child("pageSetup").attribute("paperSize").as_int(1); }

bool Sheet::Landscape() const
{
    return std::strcmp(Root().child("pageSetup").attribute("orientation").value(), "landscape") == 0;
}

// Switching off removes the attribute, as its default is false. Excel heeds fitToWidth and
// fitToHeight only while fitToPage is on, and uses scale otherwise.
void Sheet::SetFitToPage(bool fit)
{
    pugi::xml_node properties = ChildInOrder(Child("sheetPr"), "pageSetUpPr", kSheetPrOrder);
    if (fit ? SetAttribute(properties, "fitToPage", "1") : properties.remove_attribute("fitToPage"))
        Touch();
}

// The page ends below the given row. Breaks stay sorted by id: adding 20 to 10 and 30 puts it
// before 30, and a row that already has a break is left alone.
void Sheet::AddRowBreak(int row)
{
    pugi::xml_node breaks = Child("rowBreaks");
    pugi::xml_node before;
    for (pugi::xml_node brk : breaks.children("brk")) {
        const int id = brk.attribute("id").as_int();
        if (id == row)
            return;
        if (id > row && !before)
            before = brk;
    }
    pugi::xml_node brk = before ? breaks.insert_child_before("brk", before) : breaks.append_child("brk");
    brk.append_attribute("id") = row;
    brk.append_attribute("max") = kMaxColumns - 1;
    brk.append_attribute("man") = "1";
    // Counted afresh instead of adding one, so that missing or wrong counts in the loaded file
    // don't carry on.
    unsigned count = 0, manual = 0;
    for (pugi::xml_node b : breaks.children("brk")) {
        ++count;
        manual += b.attribute("man").as_bool() ? 1 : 0;
    }
    SetAttribute(breaks, "count", std::to_string(count));
    SetAttribute(breaks, "manualBreakCount", std::to_string(manual));
    Touch();
}

void Sheet::SetActiveCell(int row, int column)
{
    pugi::xml_node views = Child("sheetViews");
    pugi::xml_node view = views.child("sheetView");
    if (!view) {
        view = views.append_child("sheetView");
        view.append_attribute("workbookViewId") = "0";
    }
    // With a split or frozen pane the selection that counts is the active pane's.
    pugi::xml_node pane = view.child("pane");
    const std::string paneName = pane && pane.attribute("activePane") ? pane.attribute("activePane").value() : "topLeft";
    pugi::xml_node selection;
    // A new selection has to follow the pane and the selections already there; with neither, it
    // becomes the first child of the view.
    pugi::xml_node after = pane;
    for (pugi::xml_node s : view.children("selection")) {
        after = s;
        const pugi::xml_attribute p = s.attribute("pane");
        // A selection that names no pane belongs to topLeft, the format's default.
        if ((p ? std::string(p.value()) : std::string("topLeft")) == paneName && !selection)
            selection = s;
    }
    bool changed = false;
    if (!selection) {
        selection = after ? view.insert_child_after("selection", after) : view.prepend_child("selection");
        if (pane)
            selection.append_attribute("pane") = paneName.c_str();
        changed = true;
    }
    const std::string name = CellName(row, column);
    changed |= SetAttribute(selection, "activeCell", name);
    changed |= SetAttribute(selection, "sqref", name);
    if (changed)
        Touch();
}

// Width as shown, in points: 0 if hidden, else the column's own width, else the sheet's default. A
// stored 10.625 gives 85 pixels, or 63.75 points.
double Sheet::ColumnWidthPoints(int column) const
{
    double pixels;
    const ColumnRange* c = FindColumn(column);
    const auto attribute = [&](const char* name) -> const std::string* {
        if (c)
            for (const auto& [n, v] : c->attributes)
                if (n == name)
                    return &v;
        return nullptr;
    };
    if (const std::string* hidden = attribute("hidden"); hidden && (*hidden == "1" || *hidden == "true"))
        return 0;
    // With no defaultColWidth the width comes from baseColWidth, rounded up to whole digits: (8 *
    // 8 + 5) / 8 = 8.625, so 9 digits, 72 pixels, 54 points.
    pugi::xml_node format = Root().child("sheetFormatPr");
    if (const std::string* width = attribute("width"))
        pixels = PixelsOfFileWidth(std::atof(width->c_str()));
    else if (pugi::xml_attribute w = format.attribute("defaultColWidth"))
        pixels = PixelsOfFileWidth(w.as_double());
    else
        pixels = std::ceil((format.attribute("baseColWidth").as_double(8) * kDigitPixels + kPaddingPixels) /
                           kDigitPixels) * kDigitPixels;
    return pixels * kPointsPerPixel;
}

double Sheet::RowHeightPoints(int row) const
{
    if (auto it = rows_.find(row); it != rows_.end()) {
        if (it->second.node.attribute("hidden").as_bool())
            return 0;
        if (pugi::xml_attribute ht = it->second.node.attribute("ht"))
            return ht.as_double();
    }
    return Root().child("sheetFormatPr").attribute("defaultRowHeight").as_double(15);
}

// Cells that carry only formatting count too, while rows without cells don't. rows_ runs upwards,
// so the first row found is the top and each later one the new bottom: B2 and D5 give B2:D5.
std::optional<Range> Sheet::UsedRange() const
{
    std::optional<Range> used;
    for (const auto& [r, entry] : rows_) {
        if (entry.cells.empty())
            continue;
        const int first = entry.cells.begin()->first, last = entry.cells.rbegin()->first;
        if (!used) {
            used = Range{r, first, r, last};
        } else {
            used->lastRow = r;
            used->firstColumn = std::min(used->firstColumn, first);
            used->lastColumn = std::max(used->lastColumn, last);
        }
    }
    return used;
}

}  // namespace xlsx
