/*
 * Runs one workbook session at a time for the report writers: open, fill cells, save, close. Every
 * open step goes through Open, which first closes any earlier report, and every save through Save,
 * which closes the report when it succeeds. CheckWritable passes through both as a rehearsal and
 * ends with the session closed, so a writer must open the workbook again before writing. Failures
 * come back as codes or false, and errortext holds the message for the user.
 */
#include "output/ExcelReportBase.h"

#include <climits>
#include <cmath>

#include "util/Geometry.h"
#include "util/Runtime.h"
#include "util/TextUtil.h"
#include "platform/xlsx/CXlsxReport.h"
#include "platform/xlsx/XlsxRange.h"

namespace {

const char* const kCannotStart = "Excel出力モジュールが起動できません";
const char* const kCannotWrite =
    "Excelが出力できませんでした。\n出力済みのExcelが開いている可能性があります。\n"
    "Excelを全て閉じてから再度お試しください。\n\n";

}  // namespace

CExcelReportBase::CExcelReportBase() { Reset(); }

CExcelReportBase::CExcelReportBase(WindowHandle owner_) : owner(owner_) { Reset(); }

CExcelReportBase::~CExcelReportBase() { CloseSession(); }

void CExcelReportBase::Reset()
{
    CloseSession();
    filename.clear();
    folder.clear();
    errortext.clear();
}

std::string CExcelReportBase::ColumnLetters(int n) { return xlsx::ColumnName(n); }

// If start fails, errortext is left as it was and CheckWritable supplies the general message; a
// failed Create sets its own.
int CExcelReportBase::Open(const std::function<bool(CXlsxReport&)>& start)
{
    CloseSession();
    report = std::make_unique<CXlsxReport>();
    report->SetOnErrorProc([](const std::string&) {});
    report->SetOnProgressProc([](int) {});
    if (!report->Create(owner)) {
        CloseSession();
        errortext = kCannotStart;
        return 1;
    }
    if (!start(*report)) {
        CloseSession();
        return 1;
    }
    SetDefaultOptions();
    return 0;
}

int CExcelReportBase::OpenTemplate(const std::string& templatePath)
{
    return Open([&](CXlsxReport& x) { return x.start.PutFileName(templatePath) && x.start.File(); });
}

int CExcelReportBase::OpenNew()
{
    return Open([](CXlsxReport& x) { return x.start.Create(2013); });
}

void CExcelReportBase::SetDefaultOptions()
{
    if (!report)
        return;
    report->option.PutExcelMode(1);
    report->option.PutDefaultCellW("A1");
    report->printer.PutPrintQuality(600);
}

int CExcelReportBase::BeginSheet(const std::string& name)
{
    if (!report || !report->page.Begin(name, "1"))
        return 1;
    // Drops the one-character mark, so "#数量表" becomes "数量表". The empty test is needed because
    // substr(1) throws on an empty string.
    return report->page.Name(name.empty() ? name : name.substr(1)) ? 0 : 1;
}

bool CExcelReportBase::Select(const std::string& range) { return report && report->cell.Select(range, 0, 0); }

void CExcelReportBase::PutString(const std::string& range, const std::string& text)
{
    if (Select(range))
        report->cell.PutValueString(text);
}

void CExcelReportBase::PutNumber(const std::string& range, double value, double none)
{
    // The comparison with none is exact, so callers must pass the very marker value.
    if (value == none || !IsFiniteNumber(value) || !Select(range))
        return;
    // Whole values within int range go in as integers: 12.0 is stored as 12, while 12.5 and
    // 3000000000 stay double. The limit keeps the cast in range.
    if (value == std::trunc(value) && std::fabs(value) <= INT_MAX)
        report->cell.PutValueLong(static_cast<int>(value));
    else
        report->cell.PutValueDouble(value);
}

int CExcelReportBase::Save(const std::string& name, int mode)
{
    PumpMessages();
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    AppendSuffixNoCase(path, ".xlsx");
    PumpMessages();
    if (!report)
        return 1;
    // Cancel follows whether or not the write worked, so the result is kept first.
    const bool ok = report->out.File(path, mode);
    report->out.Cancel();
    if (!ok)
        return 1;
    CloseSession();
    return 0;
}

int CExcelReportBase::Write(const std::string& name) { return Save(name, kXlsxOutReplace); }

// When opened is not 0 the report is already gone, so that test must come before any use of it.
bool CExcelReportBase::CheckWritable(int opened, const std::string& name, const std::string& sheet)
{
    // The proof writes the whole package beside the target and removes it, so a
    // run that fails later leaves the user's previous workbook in place.
    if (opened == 0 && report->page.Begin(sheet, "1") && report->page.End()) {
        report->option.PutProgressDialog(0);
        if (Save(name, kXlsxOutProve) == 0)
            return true;
    }
    CloseSession();
    // A text already set, such as kCannotStart from Open, is more exact and is kept.
    if (errortext.empty()) {
        std::string shown = name;
        AppendSuffixNoCase(shown, ".xlsx");
        errortext = kCannotWrite + shown;
    }
    return false;
}

bool CExcelReportBase::CheckWritableTemplate(const std::string& templatePath, const std::string& name,
                                             const std::string& sheet)
{
    return CheckWritable(OpenTemplate(templatePath), name, sheet);
}

bool CExcelReportBase::CheckWritableNew(const std::string& name, const std::string& sheet)
{
    return CheckWritable(OpenNew(), name, sheet);
}

void CExcelReportBase::CloseSession()
{
    if (!report)
        return;
    report->Release();
    report.reset();
}

bool CExcelReportBase::FinishRun(int result)
{
    switch (result) {
    case 0:
    case 3: return true;
    case 1: errortext = "Excel出力に失敗しました。"; break;
    case 2: errortext = "Excel出力がキャンセルされました。"; break;
    default: errortext = "Excel出力:処理値が異常です。"; break;
    }
    return false;
}
