#pragma once
// The report library's binding: CXlsxReport holds the report handle and one
// member object per group of exports; each member function forwards to one
// export and returns true when it succeeded. Until Create succeeds, and after
// Release, every export fails. The library writes .xlsx packages itself (no
// spreadsheet program, no clipboard, no window).
//
// Exports and what their codes mean here:
//
//   Create(owner)                  XlsxReportCreate. `owner` is only carried: nothing is shown.
//   start.PutFileName(path)        the template that File opens.
//   start.File()                   XlsxReportStartFile: opens the template. Its parts are kept
//                                  byte for byte unless a call below changes them.
//   start.Create(version)          XlsxReportStartCreate: a new, empty workbook. `version` is
//                                  the Excel version to write for; 2007 and later (2013) all
//                                  mean the same Office Open XML workbook.
//   option.PutExcelMode(1)         1: an Office Open XML workbook, the only kind written.
//   option.PutDefaultCellW(cell)   the cell selected when the workbook opens ("A1"); set on
//                                  every page ended afterwards. (UTF-8 like every text here.)
//   option.PutProgressDialog(0|1)  accepted; no dialog is ever shown.
//   printer.PutPrintQuality(dpi)   the printer resolution of every page (600).
//
//   page.Begin(name, "1")          begins writing the sheet `name`: a sheet of the template, or
//                                  in a new workbook a new sheet of that name. Each sheet is
//                                  written once ("1"). Sheets not begun stay as they are.
//   page.Name(name)                renames the page's sheet (its defined names follow).
//   page.End()                     the page is done (settles page blocks and page fitting).
//   page.attr.Margin(l, r, t, b, header, footer)
//                                  page margins in millimetres.
//   page.attr.Size(fit, scale, paper)
//                                  fit 0: keep the sheet's scale; 1: print at `scale` percent;
//                                  2: print at `scale` percent or smaller, so that each page
//                                  block (or the whole sheet) fits on one sheet of paper.
//                                  paper: the file's paper code (9 = A4), 0 keeps it.
//   page.attr.PrintArea(c1, r1, c2, r2)
//                                  the print area, columns and rows counted from 0 from the
//                                  sheet's top-left cell (0, 0, 17, 16 is A1:R17).
//   page.Start(first, rows)        a page block begins below the previous one (or at the top
//                                  of the sheet); its rows are numbered from `first` (1).
//                                  rows: the block's height, -1 as far as it is written.
//   page.Next(1)                   the block ends; 1 puts a manual page break below it, so
//                                  it prints as one page (0 no break). Outside a block, row
//                                  numbers are those of the sheet.
//
//   cell.Select(range, dx, dy)     XlsxReportCell: selects "A1", "A1:F43", "C:F" or "1" (rows
//                                  of the open page block), moved by dx columns and dy rows.
//   cell.PutValueString(text)      text; a text beginning "=" is a formula, written without a
//                                  result, so that the spreadsheet computes it on opening.
//   cell.PutValueLong / PutValueDouble
//                                  numbers (every cell of the selection gets the value).
//   cell.PutColWidth(w)            widths in characters as Excel shows them for the standard
//                                  font ＭＳ Ｐゴシック 11 pt.
//   cell.PutRowHeight(pt)          heights in points.
//   cell.attr.PutFormat(code)      a number format code ("###0.0").
//   cell.attr.PutFontName / PutFontPoint
//   cell.attr.PutFontColor(c), PutBackColor(c)
//                                  COLORREF 0x00BBGGRR; for the font also 0x80000008, the
//                                  system's window-text colour (automatic).
//   cell.attr.PutPosHorz(code)     20 general, 21 left, 22 centre, 23 right.
//   cell.attr.PutPosVert(code)     1 top, 2 centre, 3 bottom.
//   cell.attr.PutOverReturn(1)     1 wraps lines, 0 does not.
//   cell.attr.PutJoint(1)          merges the selection; fails when it overlaps another merge.
//   cell.attr.PutBox(0x1000000, 1, colour)
//                                  0x1000000: every edge of every cell of the selection;
//                                  1: thin line; colour as for the font.
//
//   out.File(path, mode)           writes the workbook: mode -1 replaces `path` once the file
//                                  is complete (kXlsxOutReplace); mode 0 only proves that it
//                                  could be written and leaves `path` untouched
//                                  (kXlsxOutProve). The workbook stays open either way.
//   out.Cancel()                   ends an output; nothing is left to undo.
//   Release()                      closes the workbook and the handle.
//   SetOnErrorProc(f)              f(message) on every failing export.
//   SetOnProgressProc(f)           f(percent) while a file is written.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace xlsx {
class Session;
}

class CXlsxReport;

inline constexpr int kXlsxOutReplace = -1;
inline constexpr int kXlsxOutProve = 0;

// Members forward to the handle of the report that holds them.
class CXlsxMember {
public:
    explicit CXlsxMember(CXlsxReport& report) : report_(report) {}

protected:
    xlsx::Session* Handle() const;

private:
    CXlsxReport& report_;
};

class CXlsxStart : CXlsxMember {
public:
    using CXlsxMember::CXlsxMember;
    bool PutFileName(const std::string& templatePath);
    bool File();
    bool Create(int version);
};

class CXlsxOut : CXlsxMember {
public:
    using CXlsxMember::CXlsxMember;
    bool File(const std::string& path, int mode);
    bool Cancel();
};

class CXlsxPageAttr : CXlsxMember {
public:
    using CXlsxMember::CXlsxMember;
    bool Margin(int left, int right, int top, int bottom, int header, int footer);
    bool Size(int fit, int scale, int paper);
    bool PrintArea(int firstColumn, int firstRow, int lastColumn, int lastRow);
};

class CXlsxPage : CXlsxMember {
public:
    explicit CXlsxPage(CXlsxReport& report) : CXlsxMember(report), attr(report) {}
    bool Begin(const std::string& name, const std::string& copy);
    bool Name(const std::string& name);
    bool Start(int firstRow, int rows);
    bool Next(int pageBreak);
    bool End();

    CXlsxPageAttr attr;
};

class CXlsxOption : CXlsxMember {
public:
    using CXlsxMember::CXlsxMember;
    bool PutExcelMode(int mode);
    bool PutDefaultCellW(const std::string& cell);
    bool PutProgressDialog(int show);
};

class CXlsxPrinter : CXlsxMember {
public:
    using CXlsxMember::CXlsxMember;
    bool PutPrintQuality(int dpi);
};

class CXlsxAttr : CXlsxMember {
public:
    using CXlsxMember::CXlsxMember;
    bool PutFormat(const std::string& format);
    bool PutFontName(const std::string& name);
    bool PutFontPoint(double points);
    bool PutFontColor(std::uint32_t colour);
    bool PutBackColor(std::uint32_t colour);
    bool PutPosHorz(int code);
    bool PutPosVert(int code);
    bool PutOverReturn(int wrap);
    bool PutJoint(int merge);
    bool PutBox(std::uint32_t lines, int style, std::uint32_t colour);
};

class CXlsxCell : CXlsxMember {
public:
    explicit CXlsxCell(CXlsxReport& report) : CXlsxMember(report), attr(report) {}
    bool Select(const std::string& range, int columnShift, int rowShift);
    bool PutValueString(const std::string& text);
    bool PutValueLong(int value);
    bool PutValueDouble(double value);
    bool PutColWidth(double characters);
    bool PutRowHeight(double points);

    CXlsxAttr attr;
};

class CXlsxReport {
public:
    using ErrorProc = std::function<void(const std::string& message)>;
    using ProgressProc = std::function<void(int percent)>;

    CXlsxReport();
    ~CXlsxReport();
    CXlsxReport(const CXlsxReport&) = delete;
    CXlsxReport& operator=(const CXlsxReport&) = delete;

    bool Create(void* owner);
    bool Release();
    void SetOnErrorProc(ErrorProc proc);
    void SetOnProgressProc(ProgressProc proc);

    CXlsxStart start;
    CXlsxOut out;
    CXlsxPage page;
    CXlsxOption option;
    CXlsxPrinter printer;
    CXlsxCell cell;

private:
    friend class CXlsxMember;

    std::unique_ptr<xlsx::Session> handle_;
    ErrorProc onError_;
    ProgressProc onProgress_;
};
