/*
 * Drives the writing of one workbook through a sequence of calls that check their arguments and
 * act on the current page and selection. A book is started from a template or blank, then each
 * sheet goes through PageBegin, Cell with value and style calls, and PageEnd, and OutFile saves
 * the result. Page blocks opened by PageStart let the same cell references be written again
 * further down the sheet. Row heights, values and styles also record how far a block reaches,
 * which the block's end and the fitting of the print scale rely on. Each refused call reports its
 * reason through Fail and returns false.
 */
#include "platform/xlsx/XlsxSession.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

#include "util/WholeFile.h"
#include "platform/xlsx/XlsxFile.h"
#include "platform/xlsx/XlsxXml.h"

namespace xlsx {

namespace {

constexpr long long kMaxCellsPerCall = 1000000;
constexpr std::uintmax_t kMaxTemplateBytes = 256u << 20;
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72;

// Paper codes of the file format (portrait width and height in mm).
struct Paper {
    int code;
    double width, height;
};
constexpr Paper kPapers[] = {{1, 215.9, 279.4}, {5, 215.9, 355.6}, {8, 297, 420}, {9, 210, 297},
                             {11, 148, 210},    {12, 250, 353},    {13, 176, 250}};

// Null for a code outside the table. PageAttrSize refuses such a code, but a template sheet may
// still carry one, and FitBlocks then does without measuring.
const Paper* FindPaper(int code)
{
    for (const Paper& p : kPapers)
        if (p.code == code)
            return &p;
    return nullptr;
}

// The system colour "window text" of the original library's callers.
constexpr std::uint32_t kWindowTextColour = 0x80000008;

// A colorref holds red in its lowest byte while the result holds it in the highest, so 0x0000FF
// becomes 0xFF0000. The system colour is accepted only where the caller allows it; any other value
// above 0xFFFFFF gives no colour.
std::optional<Colour> ColourOf(std::uint32_t colorref, bool allowSystem)
{
    if (allowSystem && colorref == kWindowTextColour)
        return Colour{true, 0};
    if (colorref > 0xFFFFFF)
        return std::nullopt;
    const std::uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
    return Colour{false, (r << 16) | (g << 8) | b};
}

// One member of a style change.
template <class Member, class Value>
StyleChange Change(Member StyleChange::*member, const Value& value)
{
    StyleChange change;
    change.*member = value;
    return change;
}

PageSetup Dpi(int dpi)
{
    PageSetup setup;
    setup.dpi = dpi;
    return setup;
}

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
// count as control characters.
bool HasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

Session::Session() = default;
Session::~Session() = default;

// Returns false in every case, so that callers can report and leave in one statement. Without a
// handler the message is dropped.
bool Session::Fail(const std::string& message)
{
    if (onError_)
        onError_(message);
    return false;
}

bool Session::NeedBook() { return book_ ? true : Fail("no workbook is started"); }

bool Session::NeedPage() { return sheet_ ? true : Fail("no page is begun"); }

// Only stores the path; whether the file exists and can be read shows in StartFile.
bool Session::PutFileName(const std::string& templatePath)
{
    if (book_)
        return Fail("the workbook is already started");
    templatePath_ = templatePath;
    return true;
}

// The book is built in a local pointer and moved to book_ only when it has opened, so a failed
// start leaves the session as it was and another template can be tried.
bool Session::StartFile()
{
    if (book_)
        return Fail("the workbook is already started");
    if (templatePath_.empty())
        return Fail("no template file is named");
    std::error_code unsized;  // such a file fails to be read below
    // This overload sets the error code instead of throwing. The size is tested before reading so
    // that a huge file is never pulled into memory.
    const std::uintmax_t size = std::filesystem::file_size(templatePath_, unsized);
    if (!unsized && size > kMaxTemplateBytes)
        return Fail("the template is too large: " + templatePath_);
    std::string bytes;
    if (!ReadWholeFile(templatePath_, bytes))
        return Fail("cannot read the template " + templatePath_);
    auto book = std::make_unique<Book>();
    std::string error;
    try {
        if (!book->OpenTemplate(bytes, error))
            return Fail("the template " + templatePath_ + " is damaged: " + error);
    } catch (const std::bad_alloc&) {
        return Fail("the template is too large for memory: " + templatePath_);
    }
    book_ = std::move(book);
    // PageBegin adds missing sheets only to a created book; with a template an unknown sheet name
    // is an error.
    created_ = false;
    return true;
}

bool Session::StartCreate(int version)
{
    if (book_)
        return Fail("the workbook is already started");
    // Every version from 2007 on reads the same Office Open XML workbook.
    if (version < 2007)
        return Fail("only Office Open XML workbooks are written");
    auto book = std::make_unique<Book>();
    std::string error;
    if (!book->OpenBlank(error))
        return Fail(error);
    book_ = std::move(book);
    created_ = true;
    return true;
}

bool Session::OptionPutExcelMode(int mode)
{
    return mode == 1 ? true : Fail("unknown workbook mode " + std::to_string(mode));
}

// Remembered for the whole session: PageEnd makes it the active cell of each page that ends from
// now on.
bool Session::OptionPutDefaultCell(const std::string& cell)
{
    int row, column;
    if (!ParseCell(cell, row, column))
        return Fail("not a cell: " + cell);
    defaultCell_ = {row, column};
    return true;
}

bool Session::OptionPutProgressDialog(int show)
{
    // There is no dialog to show: progress goes to the progress handler only.
    return show == 0 || show == 1 ? true : Fail("unknown progress option");
}

// An open page gets the value at once, and PageEnd sets it again on this and later pages.
bool Session::PrinterPutPrintQuality(int dpi)
{
    if (dpi < 1 || dpi > 9600)
        return Fail("unknown print quality " + std::to_string(dpi));
    printQuality_ = dpi;
    if (sheet_)
        sheet_->SetPageSetup(Dpi(dpi));
    return true;
}

// Opens a sheet for writing and resets the state that belongs to one page. Sheets are remembered
// by index, so one that PageName has renamed still counts as written under its new name.
bool Session::PageBegin(const std::string& name, const std::string& copy)
{
    if (!NeedBook())
        return false;
    if (sheet_)
        return Fail("the page " + book_->SheetName(sheetIndex_) + " is not ended");
    if (copy != "1")
        return Fail("each sheet is written once");
    std::string error;
    int index = book_->FindSheet(name);
    if (index >= 0 && begun_.count(index))
        return Fail("the sheet is already written: " + name);
    if (index < 0 && !created_)
        return Fail("the template has no sheet " + name);
    // The assignment runs only when the sheet was not found, which past the check above means a
    // created book.
    if (index < 0 && (index = book_->AddSheet(name, error)) < 0)
        return Fail(error);
    Sheet* sheet = book_->Edit(index, error);
    if (!sheet)
        return Fail(error);
    sheet_ = sheet;
    sheetIndex_ = index;
    // Recorded only after Edit has succeeded, so a page that failed to open can be begun again.
    begun_.insert(index);
    selection_.reset();
    fitMode_ = 0;
    fitScale_ = 100;
    blockOpen_ = false;
    blockExtent_ = 0;
    blocks_.clear();
    return true;
}

bool Session::PageName(const std::string& name)
{
    if (!NeedPage())
        return false;
    std::string error;
    return book_->RenameSheet(sheetIndex_, name, error) ? true : Fail(error);
}

bool Session::PageAttrMargin(int left, int right, int top, int bottom, int header, int footer)
{
    if (!NeedPage())
        return false;
    // All six values are checked before any is used, so a bad one leaves the old margins in place.
    for (const int mm : {left, right, top, bottom, header, footer})
        if (mm < 0 || mm > 500)
            return Fail("margins run from 0 to 500 mm");
    auto inches = [](int mm) { return mm / kMmPerInch; };
    sheet_->SetMargins({inches(left), inches(right), inches(top), inches(bottom), inches(header), inches(footer)});
    return true;
}

// The scale takes effect in two ways. With fit 1 it is set right away; with fit 2 it is kept as
// the upper limit for FitBlocks, which has to wait until PageEnd because rows and columns may
// still change size. It is checked even with fit 0, where it is not used.
bool Session::PageAttrSize(int fit, int scale, int paper)
{
    if (!NeedPage())
        return false;
    if (fit < 0 || fit > 2 || scale < 10 || scale > 400 || (paper != 0 && !FindPaper(paper)))
        return Fail("unknown page size codes");
    PageSetup setup;
    if (paper != 0)
        setup.paperSize = paper;
    if (fit == 1)
        setup.scale = scale;
    sheet_->SetPageSetup(setup);
    fitMode_ = fit;
    fitScale_ = scale;
    return true;
}

// The arguments count from 0 and name the column first, while Range counts from 1: 0, 0, 5, 42
// gives A1:F43. The corners may come in any order.
bool Session::PageAttrPrintArea(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    if (!NeedPage())
        return false;
    Range r{std::min(firstRow, lastRow) + 1, std::min(firstColumn, lastColumn) + 1,
            std::max(firstRow, lastRow) + 1, std::max(firstColumn, lastColumn) + 1};
    if (r.firstRow < 1 || r.firstColumn < 1 || r.lastRow > kMaxRows || r.lastColumn > kMaxColumns)
        return Fail("the print area lies outside the sheet");
    book_->SetPrintArea(sheetIndex_, r);
    return true;
}

// Opens a block whose rows are named from firstRow on. A count of -1 leaves the height open;
// EndBlock then takes it from the lowest row that was used. The old selection is dropped, as it
// was made for another position.
bool Session::PageStart(int firstRow, int rows)
{
    if (!NeedPage())
        return false;
    if (blockOpen_)
        return Fail("the page block is not ended");
    if (firstRow < 1 || firstRow > kMaxRows || (rows != -1 && (rows < 1 || rows > kMaxRows)) ||
        BlocksEnd() >= kMaxRows)
        return Fail("bad page block");
    blockOpen_ = true;
    blockFirst_ = firstRow;
    blockRows_ = rows;
    blockExtent_ = 0;
    selection_.reset();
    return true;
}

bool Session::PageNext(int pageBreak)
{
    if (!NeedPage())
        return false;
    if (!blockOpen_)
        return Fail("no page block is open");
    if (pageBreak != 0 && pageBreak != 1)
        return Fail("unknown page block end");
    EndBlock(pageBreak == 1);
    return true;
}

// Closes the block and records its sheet rows. With BlocksEnd() at 40, a block of 43 rows becomes
// 41 to 83, and a page break is put at 83 if asked for. A block of open height in which nothing
// was used leaves neither rows nor a break.
void Session::EndBlock(bool pageBreak)
{
    const int rows = blockRows_ > 0 ? blockRows_ : blockExtent_;
    if (rows > 0) {
        const int base = BlocksEnd();
        const int last = std::min(base + rows, kMaxRows);
        blocks_.emplace_back(base + 1, last);
        if (pageBreak)
            sheet_->AddRowBreak(last);
    }
    blockOpen_ = false;
    selection_.reset();
}

// Finds the largest whole percentage, up to fitScale_, at which the tallest block fits the height
// of one page and all used columns fit its width. If the sheet is empty or its paper is not in the
// table, fitScale_ is set as it is.
void Session::FitBlocks()
{
    const auto used = sheet_->UsedRange();
    const Paper* paper = FindPaper(sheet_->PaperSize());
    int scale = fitScale_;
    if (used && paper) {
        std::vector<std::pair<int, int>> blocks = blocks_;
        // A page written without blocks is measured as one block from row 1 to the last used row.
        if (blocks.empty())
            blocks.emplace_back(1, used->lastRow);
        double tallest = 0;
        for (const auto& [first, last] : blocks) {
            double height = 0;
            for (int r = first; r <= last; ++r)
                height += sheet_->RowHeightPoints(r);
            tallest = std::max(tallest, height);
        }
        double width = 0;
        // Counted from column 1 even if the first columns are empty.
        for (int c = 1; c <= used->lastColumn; ++c)
            width += sheet_->ColumnWidthPoints(c);
        const Margins m = sheet_->GetMargins();
        double paperWidth = paper->width, paperHeight = paper->height;
        // The table gives portrait sizes, so a landscape sheet swaps them.
        if (sheet_->Landscape())
            std::swap(paperWidth, paperHeight);
        // The paper is in millimetres, the margins in inches and the cells in points. A4 with 1
        // inch above and below leaves (297 / 25.4 - 2) * 72, about 698 points.
        const double across = (paperWidth / kMmPerInch - m.left - m.right) * kPointsPerInch;
        const double down = (paperHeight / kMmPerInch - m.top - m.bottom) * kPointsPerInch;
        // Rounded down, because rounding up could push the last row to another page: 698 points
        // for a block of 1000 gives 69. A height of 0, with all rows hidden for instance, must not
        // become a divisor.
        if (tallest > 0)
            scale = std::min(scale, static_cast<int>(std::floor(100 * down / tallest)));
        if (width > 0)
            scale = std::min(scale, static_cast<int>(std::floor(100 * across / width)));
        // 10 to 400 is the range PageAttrSize accepts too; content that needs less than 10 percent
        // will not fit on one page.
        scale = std::clamp(scale, 10, 400);
    }
    PageSetup setup;
    setup.scale = scale;
    sheet_->SetPageSetup(setup);
}

bool Session::PageEnd()
{
    if (!NeedPage())
        return false;
    // An open block has to be closed first, or FitBlocks would not see its rows.
    if (blockOpen_)
        EndBlock(false);
    if (fitMode_ == 2)
        FitBlocks();
    if (printQuality_ > 0)
        sheet_->SetPageSetup(Dpi(printQuality_));
    if (defaultCell_)
        sheet_->SetActiveCell(defaultCell_->first, defaultCell_->second);
    // From here NeedPage fails, so values and styles are refused until the next PageBegin.
    sheet_ = nullptr;
    sheetIndex_ = -1;
    selection_.reset();
    return true;
}

// Selects the range that the following value and style calls work on. The selection is cleared
// first, so after a failed call they report an error instead of writing to the previous range.
bool Session::Cell(const std::string& text, int columnShift, int rowShift)
{
    selection_.reset();
    if (!NeedPage())
        return false;
    auto range = ParseRange(text);
    if (!range)
        return Fail("not a range: " + text);
    Range r = *range;
    // A reference to whole rows has no column to move, and one to whole columns has no row, so
    // each shift applies only where it has a meaning.
    if (!r.AllColumns()) {
        r.firstColumn += columnShift;
        r.lastColumn += columnShift;
    }
    if (!r.AllRows()) {
        // Block limits are tested on the rows as the caller names them, before RowOffset() is
        // added. In a block of 43 rows from row 1, row 43 passes and row 44 is refused.
        if (blockOpen_ && r.firstRow + rowShift < blockFirst_)
            return Fail("the range lies above the page block: " + text);
        if (blockOpen_ && blockRows_ > 0 && r.lastRow + rowShift >= blockFirst_ + blockRows_)
            return Fail("the range lies below the page block: " + text);
        r.firstRow += rowShift + RowOffset();
        r.lastRow += rowShift + RowOffset();
    }
    if (r.firstRow < 1 || r.firstColumn < 1 || r.lastRow > kMaxRows || r.lastColumn > kMaxColumns)
        return Fail("the range lies outside the sheet: " + text);
    selection_ = r;
    return true;
}

// Gives the selection to calls that touch each cell, or null after the reason was reported. The
// pointer refers to selection_ itself, so it holds only until the selection changes.
const Range* Session::Cells()
{
    if (!NeedPage())
        return nullptr;
    if (!selection_) {
        Fail("no range is selected");
        return nullptr;
    }
    // Whole rows are refused whatever their number: a single one has just 16384 cells and would
    // pass the count.
    if (selection_->AllRows() || selection_->AllColumns() || selection_->CellCount() > kMaxCellsPerCall) {
        Fail("the range is too large for cell values and styles");
        return nullptr;
    }
    return &*selection_;
}

// Keeps the greatest depth reached in the open block: with BlocksEnd() at 40, a range ending in
// row 52 makes it 12. Whole columns are left out, as they would stretch the block to the bottom of
// the sheet.
void Session::Used(const Range& range)
{
    if (blockOpen_ && !range.AllRows())
        blockExtent_ = std::max(blockExtent_, range.lastRow - BlocksEnd());
}

// Calls put for each selected cell, row by row, so a range of several cells gets the same value in
// all of them.
bool Session::PutValues(const std::function<void(int row, int column)>& put)
{
    const Range* r = Cells();
    if (!r)
        return false;
    for (int row = r->firstRow; row <= r->lastRow; ++row)
        for (int column = r->firstColumn; column <= r->lastColumn; ++column)
            put(row, column);
    Used(*r);
    return true;
}

bool Session::PutValueString(const std::string& text)
{
    if (!IsValidUtf8(text))
        return Fail("the text is not UTF-8");
    // Text that starts with "=" is taken as a formula and cannot be written as plain text through
    // this call.
    const bool formula = !text.empty() && text[0] == '=';
    // The limit of 8193 is the "=" plus the 8192 characters Excel allows in a formula. Lengths
    // count UTF-16 units, so a character outside the basic plane counts as two.
    if (formula && (text.size() < 2 || Utf16Length(text) > 8193 || HasControlCharacter(text)))
        return Fail("not a formula Excel accepts: " + text);
    if (!formula && Utf16Length(text) > 32767)
        return Fail("a cell holds at most 32767 characters");
    // The sheet gets the formula without its "=".
    if (formula)
        return PutValues([&](int row, int column) { sheet_->SetFormula(row, column, text.substr(1)); });
    return PutValues([&](int row, int column) { sheet_->SetString(row, column, text); });
}

bool Session::PutValueLong(int value)
{
    return PutValues([&](int row, int column) { sheet_->SetInteger(row, column, value); });
}

bool Session::PutValueDouble(double value)
{
    if (!std::isfinite(value))
        return Fail("a cell cannot hold NaN or an infinity");
    return PutValues([&](int row, int column) { sheet_->SetNumber(row, column, value); });
}

bool Session::PutColWidth(double characters)
{
    if (!NeedPage())
        return false;
    // Reads the selection directly instead of through Cells, which would refuse whole columns such
    // as "C:F". Whole rows are refused, since they would set the width of the entire sheet.
    if (!selection_ || selection_->AllColumns())
        return Fail("no columns are selected");
    // Written as a negated range so that NaN, for which each comparison is false, is refused as
    // well.
    if (!(characters >= 0 && characters <= 255))
        return Fail("column widths run from 0 to 255");
    sheet_->SetColumnWidth(selection_->firstColumn, selection_->lastColumn, characters);
    return true;
}

bool Session::PutRowHeight(double points)
{
    if (!NeedPage())
        return false;
    if (!selection_ || selection_->AllRows())
        return Fail("no rows are selected");
    if (!(points >= 0 && points <= 409))
        return Fail("row heights run from 0 to 409 points");
    sheet_->SetRowHeight(selection_->firstRow, selection_->lastRow, points);
    // A row that only got a height still belongs to the block and counts towards its extent.
    Used(*selection_);
    return true;
}

// The common end of the style calls: it applies one change to the selected cells and counts their
// rows as used, so a cell with only a border still extends an open block.
bool Session::ApplyStyle(const StyleChange& change)
{
    const Range* r = Cells();
    if (!r)
        return false;
    sheet_->ChangeStyle(*r, change);
    Used(*r);
    return true;
}

bool Session::AttrPutFormat(const std::string& format)
{
    if (format.empty() || !IsValidUtf8(format) || Utf16Length(format) > 255 || HasControlCharacter(format))
        return Fail("not a number format: " + format);
    return ApplyStyle(Change(&StyleChange::numberFormat, format));
}

bool Session::AttrPutFontName(const std::string& name)
{
    if (name.empty() || !IsValidUtf8(name) || Utf16Length(name) > 31 || HasControlCharacter(name))
        return Fail("not a font name: " + name);
    return ApplyStyle(Change(&StyleChange::fontName, name));
}

bool Session::AttrPutFontPoint(double points)
{
    if (!(points >= 1 && points <= 409))
        return Fail("font sizes run from 1 to 409 points");
    return ApplyStyle(Change(&StyleChange::fontPoints, points));
}

bool Session::AttrPutFontColor(std::uint32_t colour)
{
    const auto c = ColourOf(colour, true);
    return c ? ApplyStyle(Change(&StyleChange::fontColour, c)) : Fail("not a colour");
}

bool Session::AttrPutBackColor(std::uint32_t colour)
{
    // The system colour is not accepted for a fill, unlike for fonts and borders.
    const auto c = ColourOf(colour, false);
    return c ? ApplyStyle(Change(&StyleChange::fill, c)) : Fail("not a colour");
}

bool Session::AttrPutPosHorz(int code)
{
    static const char* const names[] = {"general", "left", "center", "right"};
    if (code < 20 || code > 23)
        return Fail("unknown horizontal position " + std::to_string(code));
    // The codes start at 20, so 22 picks names[2], "center". The order of the names has to follow
    // the codes.
    return ApplyStyle(Change(&StyleChange::horizontal, names[code - 20]));
}

bool Session::AttrPutPosVert(int code)
{
    static const char* const names[] = {"top", "center", "bottom"};
    if (code < 1 || code > 3)
        return Fail("unknown vertical position " + std::to_string(code));
    return ApplyStyle(Change(&StyleChange::vertical, names[code - 1]));
}

bool Session::AttrPutOverReturn(int wrap)
{
    if (wrap != 0 && wrap != 1)
        return Fail("unknown wrap code");
    return ApplyStyle(Change(&StyleChange::wrap, wrap == 1));
}

bool Session::AttrPutJoint(int merge)
{
    const Range* r = Cells();
    if (!r)
        return false;
    if (merge != 1)
        return Fail("unknown merge code");
    // After a refused merge the rows are not counted as used.
    if (!sheet_->Merge(*r))
        return Fail("merged ranges may not overlap: " + RangeName(*r));
    Used(*r);
    return true;
}

bool Session::AttrPutBox(std::uint32_t lines, int style, std::uint32_t colour)
{
    const auto c = ColourOf(colour, true);
    // Just one combination of lines and style is accepted, and it becomes a "thin" line; only the
    // colour can vary.
    if (lines != 0x1000000 || style != 1 || !c)
        return Fail("unknown border codes");
    return ApplyStyle(Change(&StyleChange::box, BorderLine{"thin", *c}));
}

// Builds the complete package in memory before the target is touched. Mode 0 only proves that the
// target can be written, and mode -1 writes it. The book stays open, so a trial run can be
// followed by the real one.
bool Session::OutFile(const std::string& path, int mode)
{
    if (!NeedBook())
        return false;
    if (mode != -1 && mode != 0)
        return Fail("unknown output mode");
    // A page still open is ended first, so that its print scale, print quality and active cell
    // reach the saved file.
    if (sheet_)
        PageEnd();
    if (onProgress_)
        onProgress_(0);
    std::string bytes, error;
    if (!book_->Save(bytes, error))
        return Fail(error);
    // Progress stands at 50 once the bytes are built, and 100 is reported only after the target
    // step succeeded.
    if (onProgress_)
        onProgress_(50);
    if (!WriteFileReplacing(path, bytes, mode == 0, error))
        return Fail(error);
    if (onProgress_)
        onProgress_(100);
    return true;
}

bool Session::OutCancel()
{
    // OutFile leaves no temporary file behind, so there is nothing to undo.
    return true;
}

}  // namespace xlsx
