#pragma once
// 継手位置の調整: the modeless dialog of the joint command. It lists every
// segment length of the case's piles with its count, coloured by length
// class, and the total number of joints; a ハイライト check marks every
// segment of that length in the view. The joints themselves are edited in
// the view by the command, which refreshes the list after every edit.
// Cancel puts the placement back as it was when the dialog opened.

#include <map>

#include "dialogs/EditDialog.h"

class GridControl;
class QLineEdit;

class DlgEditJoint : public CEditDialog {
    Q_OBJECT
public:
    enum Control : int { IDC_LENGTH_GRID = 1058, IDC_JOINT_TOTAL = 1066, IDC_OK = 1, IDC_CANCEL = 2 };
    enum Column : int { COL_LENGTH = 1, COL_COUNT = 2, COL_HIGHLIGHT = 3 };
    // Rows the list shows at least; more lengths add rows.
    static constexpr int MIN_ROWS = 12;

    // `edited` is the command's case.
    DlgEditJoint(Dataset::CCase* edited, QWidget* parent);
    ~DlgEditJoint() override;

    QWidget* GetControl(int id) const;
    GridControl* Grid() const { return grid_; }

    // The lengths of the case again, the current length made the current row.
    void FillGrid();
    // After an edit of the joints: `length` is the segment length the edit
    // made; the ハイライト marks of lengths that still occur stay. The case
    // counts as changed when `changed`.
    void Refresh(double length, bool changed = true);
    // The segment length of the last edit; 0 at opening.
    double CurrentLength() const { return currentLength_; }
    // A row of that length (within 1e-5) has its ハイライト checked.
    bool IsHighlighted(double length) const;

    void OnGridButtonClicked(int col, int row, int buttonDown);

    // The background of a length's row by its length class.
    static COLORREF LengthColour(double length);

private:
    GridControl* grid_ = nullptr;
    QLineEdit* total_ = nullptr;
    double currentLength_ = 0;
    std::map<double, int> lengths_;
};
