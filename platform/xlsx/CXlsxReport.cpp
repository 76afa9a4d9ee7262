/*
 * Binds the groups of report calls to the one session that CXlsxReport owns. Each group object
 * keeps a reference to its report and looks the session up on every call, so it follows Create and
 * Release without being told. Before Create and after Release the calls return false and run no
 * callback. Callbacks are stored in the report as well as handed to the session, so they can be
 * set at any time.
 */
#include "platform/xlsx/CXlsxReport.h"

#include "platform/xlsx/XlsxSession.h"

// Looked up per call and not cached, because Create and Release replace the session while the
// member objects live on.
xlsx::Session* CXlsxMember::Handle() const { return report_.handle_.get(); }

// Without a handle every export fails.
#define XLSX_FORWARD(call) \
    do { \
        xlsx::Session* h = Handle(); \
        return h && h->call; \
    } while (false)

// The macro contains the return statement, so these bodies have none of their own. Its argument is
// evaluated only when there is a session.
bool CXlsxStart::PutFileName(const std::string& templatePath) { XLSX_FORWARD(PutFileName(templatePath)); }
bool CXlsxStart::File() { XLSX_FORWARD(StartFile()); }
bool CXlsxStart::Create(int version) { XLSX_FORWARD(StartCreate(version)); }

bool CXlsxOut::File(const std::string& path, int mode) { XLSX_FORWARD(OutFile(path, mode)); }
bool CXlsxOut::Cancel() { XLSX_FORWARD(OutCancel()); }

bool CXlsxPageAttr::Margin(int left, int right, int top, int bottom, int header, int footer)
{
    // Commas inside the call's own parentheses do not split the macro argument.
    XLSX_FORWARD(PageAttrMargin(left, right, top, bottom, header, footer));
}
bool CXlsxPageAttr::Size(int fit, int scale, int paper) { XLSX_FORWARD(PageAttrSize(fit, scale, paper)); }
bool CXlsxPageAttr::PrintArea(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    XLSX_FORWARD(PageAttrPrintArea(firstColumn, firstRow, lastColumn, lastRow));
}

bool CXlsxPage::Begin(const std::string& name, const std::string& copy) { XLSX_FORWARD(PageBegin(name, copy)); }
bool CXlsxPage::Name(const std::string& name) { XLSX_FORWARD(PageName(name)); }
bool CXlsxPage::Start(int firstRow, int rows) { XLSX_FORWARD(PageStart(firstRow, rows)); }
bool CXlsxPage::Next(int pageBreak) { XLSX_FORWARD(PageNext(pageBreak)); }
bool CXlsxPage::End() { XLSX_FORWARD(PageEnd()); }

bool CXlsxOption::PutExcelMode(int mode) { XLSX_FORWARD(OptionPutExcelMode(mode)); }
bool CXlsxOption::PutDefaultCellW(const std::string& cell) { XLSX_FORWARD(OptionPutDefaultCell(cell)); }
bool CXlsxOption::PutProgressDialog(int show) { XLSX_FORWARD(OptionPutProgressDialog(show)); }

bool CXlsxPrinter::PutPrintQuality(int dpi) { XLSX_FORWARD(PrinterPutPrintQuality(dpi)); }

bool CXlsxAttr::PutFormat(const std::string& format) { XLSX_FORWARD(AttrPutFormat(format)); }
bool CXlsxAttr::PutFontName(const std::string& name) { XLSX_FORWARD(AttrPutFontName(name)); }
bool CXlsxAttr::PutFontPoint(double points) { XLSX_FORWARD(AttrPutFontPoint(points)); }
bool CXlsxAttr::PutFontColor(std::uint32_t colour) { XLSX_FORWARD(AttrPutFontColor(colour)); }
bool CXlsxAttr::PutBackColor(std::uint32_t colour) { XLSX_FORWARD(AttrPutBackColor(colour)); }
bool CXlsxAttr::PutPosHorz(int code) { XLSX_FORWARD(AttrPutPosHorz(code)); }
bool CXlsxAttr::PutPosVert(int code) { XLSX_FORWARD(AttrPutPosVert(code)); }
bool CXlsxAttr::PutOverReturn(int wrap) { XLSX_FORWARD(AttrPutOverReturn(wrap)); }
bool CXlsxAttr::PutJoint(int merge) { XLSX_FORWARD(AttrPutJoint(merge)); }
bool CXlsxAttr::PutBox(std::uint32_t lines, int style, std::uint32_t colour)
{
    XLSX_FORWARD(AttrPutBox(lines, style, colour));
}

bool CXlsxCell::Select(const std::string& range, int columnShift, int rowShift)
{
    // The range goes to the session and is not kept here; the value, size and attr calls that
    // follow carry no range and act on that selection.
    XLSX_FORWARD(Cell(range, columnShift, rowShift));
}
bool CXlsxCell::PutValueString(const std::string& text) { XLSX_FORWARD(PutValueString(text)); }
bool CXlsxCell::PutValueLong(int value) { XLSX_FORWARD(PutValueLong(value)); }
bool CXlsxCell::PutValueDouble(double value) { XLSX_FORWARD(PutValueDouble(value)); }
bool CXlsxCell::PutColWidth(double characters) { XLSX_FORWARD(PutColWidth(characters)); }
bool CXlsxCell::PutRowHeight(double points) { XLSX_FORWARD(PutRowHeight(points)); }

#undef XLSX_FORWARD

// The members only store the reference while the report is still being built; their constructors
// must not use it.
CXlsxReport::CXlsxReport()
    : start(*this), out(*this), page(*this), option(*this), printer(*this), cell(*this)
{
}

// Defined here because deleting the session needs its full type, which the header only declares.
CXlsxReport::~CXlsxReport() = default;

bool CXlsxReport::Create(void* /*owner*/)
{
    // A second Create fails and leaves the open session as it is; Release has to come first.
    if (handle_)
        return false;
    handle_ = std::make_unique<xlsx::Session>();
    // Callbacks set before Create, or kept from an earlier session, reach the new one here.
    handle_->SetOnErrorProc(onError_);
    handle_->SetOnProgressProc(onProgress_);
    return true;
}

bool CXlsxReport::Release()
{
    // The result tells whether a session was open, so a second Release in a row returns false.
    const bool had = handle_ != nullptr;
    handle_.reset();
    return had;
}

void CXlsxReport::SetOnErrorProc(ErrorProc proc)
{
    onError_ = std::move(proc);
    if (handle_)
        handle_->SetOnErrorProc(onError_);
}

void CXlsxReport::SetOnProgressProc(ProgressProc proc)
{
    onProgress_ = std::move(proc);
    if (handle_)
        handle_->SetOnProgressProc(onProgress_);
}
