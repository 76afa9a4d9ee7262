#pragma once
// 配置の最終チェック: the modeless dialog of the final-check command. It lists
// every pile of its case with the four results of the final check (OK, NG,
// -) and their overall result, outlines the piles of the selected rows in
// the view, writes the final-check workbook and opens it with the desktop's
// program, sends one pile to the design program (・・・) and hands over to
// the joint command. It edits nothing and keeps no copy; Esc and Enter
// work as in any dialog.

#include <QPointer>

#include <string>

#include "dialogs/EditDialog.h"

class GridControl;
class QPushButton;

class DlgCheckCommand : public CEditDialog {
    Q_OBJECT
public:
    enum Control : int {
        IDC_CHECK_GRID = 1107,
        IDC_TOTAL_GRID = 1109,
        IDC_EXCEL = 1120,
        IDC_ADJUST_JOINT = 1130,
        IDC_CLOSE = 1,
    };
    enum Column : int {
        COL_LABEL = 1,
        COL_LENGTH = 2,
        COL_FIRST_RESULT = 3,  // to 6, in the order of the check's results
        COL_SEND = 7,
    };

    // `edited` is the command's case.
    DlgCheckCommand(Dataset::CCase* edited, QWidget* parent);
    ~DlgCheckCommand() override;

    QWidget* GetControl(int id) const;
    GridControl* CheckGrid() const { return grid_; }
    GridControl* TotalGrid() const { return totals_; }

    // The rows of every pile and the totals.
    void FillGrid();
    // The selected rows as flat pile indices; -1 when nothing is selected.
    void GetSelectedRows(int& first, int& last) const;
    // True while the workbook is being written.
    bool IsWriting() const { return writing_; }

    // The handlers, as the controls call them.
    void SendPileToRox(int col, int row, int buttonDown);
    void OnGridSelChange(int col1, int row1, int col2, int row2, int activeCol, int activeRow);
    void OnGridLeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    void OnBnClickedExcelOutput();
    void OnBnClickedAdjustJoint();

    // The look of a check result: its text and its colour.
    static const char* ResultText(int result);
    static COLORREF ResultColour(int result);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetResult(GridControl& grid, int col, int row, int result);
    // The workbook's path from the save dialog; empty when the user cancels.
    std::string ChooseWorkbookPath();
    void EnableControls(bool enable);

    GridControl* grid_ = nullptr;
    GridControl* totals_ = nullptr;
    QPushButton* excel_ = nullptr;
    QPushButton* adjust_ = nullptr;
    QPushButton* close_ = nullptr;
    int first_ = -1;
    int last_ = -1;
    bool writing_ = false;
    bool deleteWhenDone_ = false;
};
