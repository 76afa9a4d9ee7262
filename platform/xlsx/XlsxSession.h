#pragma once
// What the report handle of CXlsxReport points at: one workbook being
// written, the page (sheet) being written, the selected range and the page
// blocks. One method per export, with the export's arguments and codes (they
// are described in CXlsxReport.h). Every method returns false on failure and
// then leaves the workbook as it was.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/xlsx/XlsxBook.h"
#include "platform/xlsx/XlsxRange.h"
#include "platform/xlsx/XlsxStyles.h"

namespace xlsx {

class Session {
public:
    using ErrorProc = std::function<void(const std::string& message)>;
    using ProgressProc = std::function<void(int percent)>;

    Session();
    ~Session();

    void SetOnErrorProc(ErrorProc proc) { onError_ = std::move(proc); }
    void SetOnProgressProc(ProgressProc proc) { onProgress_ = std::move(proc); }

    bool PutFileName(const std::string& templatePath);
    bool StartFile();
    bool StartCreate(int version);

    bool OptionPutExcelMode(int mode);
    bool OptionPutDefaultCell(const std::string& cell);
    bool OptionPutProgressDialog(int show);
    bool PrinterPutPrintQuality(int dpi);

    bool PageBegin(const std::string& name, const std::string& copy);
    bool PageName(const std::string& name);
    bool PageAttrMargin(int left, int right, int top, int bottom, int header, int footer);
    bool PageAttrSize(int fit, int scale, int paper);
    bool PageAttrPrintArea(int firstColumn, int firstRow, int lastColumn, int lastRow);
    bool PageStart(int firstRow, int rows);
    bool PageNext(int pageBreak);
    bool PageEnd();

    bool Cell(const std::string& range, int columnShift, int rowShift);
    bool PutValueString(const std::string& text);
    bool PutValueLong(int value);
    bool PutValueDouble(double value);
    bool PutColWidth(double characters);
    bool PutRowHeight(double points);

    bool AttrPutFormat(const std::string& format);
    bool AttrPutFontName(const std::string& name);
    bool AttrPutFontPoint(double points);
    bool AttrPutFontColor(std::uint32_t colour);
    bool AttrPutBackColor(std::uint32_t colour);
    bool AttrPutPosHorz(int code);
    bool AttrPutPosVert(int code);
    bool AttrPutOverReturn(int wrap);
    bool AttrPutJoint(int merge);
    bool AttrPutBox(std::uint32_t lines, int style, std::uint32_t colour);

    bool OutFile(const std::string& path, int mode);
    bool OutCancel();

private:
    bool Fail(const std::string& message);
    bool NeedBook();
    bool NeedPage();
    // The selection, when it is a bounded block of cells.
    const Range* Cells();
    bool PutValues(const std::function<void(int row, int column)>& put);
    bool ApplyStyle(const StyleChange& change);
    void Used(const Range& range);
    void EndBlock(bool pageBreak);
    // The last sheet row of the finished blocks (0 before the first).
    int BlocksEnd() const { return blocks_.empty() ? 0 : blocks_.back().second; }
    // Sheet row = row as the caller numbers it + RowOffset().
    int RowOffset() const { return blockOpen_ ? BlocksEnd() - (blockFirst_ - 1) : 0; }
    void FitBlocks();

    ErrorProc onError_;
    ProgressProc onProgress_;

    std::string templatePath_;
    std::unique_ptr<Book> book_;
    bool created_ = false;
    int printQuality_ = 0;
    std::optional<std::pair<int, int>> defaultCell_;

    // The page being written.
    Sheet* sheet_ = nullptr;
    int sheetIndex_ = -1;
    std::set<int> begun_;
    std::optional<Range> selection_;
    int fitMode_ = 0, fitScale_ = 100;

    // Page blocks: the open block begins below the finished ones, its rows
    // numbered from blockFirst_.
    bool blockOpen_ = false;
    int blockFirst_ = 1, blockRows_ = -1, blockExtent_ = 0;
    std::vector<std::pair<int, int>> blocks_;  // first and last sheet row of each finished block
};

}  // namespace xlsx
