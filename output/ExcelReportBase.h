#pragma once
// The common part of the workbook writers: owns the report of one workbook
// at a time, opens a template or a new workbook, puts cell values, saves under
// the chosen folder and name, proves beforehand that the target can be
// written, and keeps the text that tells the user why a run failed. A writer
// lives for one output command; no operation throws.

#include <functional>
#include <memory>
#include <string>

class CXlsxReport;

class CExcelReportBase {
public:
    // The window the report belongs to; only carried, nothing is shown on it.
    using WindowHandle = void*;

    CExcelReportBase();
    explicit CExcelReportBase(WindowHandle owner);
    ~CExcelReportBase();
    CExcelReportBase(const CExcelReportBase&) = delete;
    CExcelReportBase& operator=(const CExcelReportBase&) = delete;

    // Closes the open report and empties the names and the error text.
    void Reset();

    void SetFileName(const std::string& name) { filename = name; }
    void SetFolder(const std::string& path) { folder = path; }
    const std::string& GetFileName() const { return filename; }
    const std::string& GetFolder() const { return folder; }
    const std::string& GetErrorText() const { return errortext; }

    // The spreadsheet name of the 1-based column n ("A", "Z", "AA" ...); empty below 1.
    static std::string ColumnLetters(int n);

    // 0 opened, 1 not. Any open report is closed first.
    int OpenTemplate(const std::string& templatePath);
    int OpenNew();
    void SetDefaultOptions();
    // Begins the template sheet `name` and names it without its leading "#": 0 or 1.
    int BeginSheet(const std::string& name);

    // Cell values; nothing happens without an open report. A number equal to
    // `none`, or not a finite normal number, leaves the cell empty.
    void PutString(const std::string& range, const std::string& text);
    void PutNumber(const std::string& range, double value, double none);

    // Saves the open report as folder/name(.xlsx) and closes it: 0; else 1 and it stays open.
    int Write(const std::string& name);

    // Prove that the target can be written, with a workbook of one sheet,
    // leaving an existing file as it is. False sets the error text.
    bool CheckWritableTemplate(const std::string& templatePath, const std::string& name, const std::string& sheet);
    bool CheckWritableNew(const std::string& name, const std::string& sheet);

    // Releases the open report. The report layer never uses the clipboard, so
    // the user's clipboard is left alone.
    void CloseSession();

protected:
    // The open report, or none.
    CXlsxReport* Report() const { return report.get(); }
    // Selects what the calls that follow act on; false without an open report.
    bool Select(const std::string& range);
    // A run's result: 0 and 3 are success; anything else sets its error text.
    bool FinishRun(int result);

private:
    int Open(const std::function<bool(CXlsxReport&)>& start);
    int Save(const std::string& name, int mode);
    bool CheckWritable(int opened, const std::string& name, const std::string& sheet);

    WindowHandle owner = nullptr;
    std::unique_ptr<CXlsxReport> report;
    std::string filename;
    std::string folder;
    std::string errortext;
};
