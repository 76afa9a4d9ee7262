#pragma once
// The terrain input dialog: the points of the planned terrain, the stratum
// boundaries, the slip line, the embedment line and the existing terrain,
// one tab each, over one grid of 1000 rows (x, elevation, flag label). The
// points are typed, pasted from a spreadsheet or clicked in the view; every
// row left goes into the case at once. Boundary lines are added, renamed and
// deleted here; the slip line can be copied onto the embedment line; the
// plan coordinates of the planned terrain have a dialog of their own.
//
// The grid shows at most its 1000 rows: of a longer line only the first 1000
// points are shown and changed, and the dialog says so.

#include "dialogs/EditDialog.h"

class GridControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;

class DlgInputShapes : public CEditDialog {
    Q_OBJECT
public:
    enum Tab { TAB_TERRAIN, TAB_BOUNDARY, TAB_SLIP, TAB_EMBEDMENT, TAB_EXISTING, TAB_COUNT };
    enum Column { COL_X = 1, COL_Y = 2, COL_LABEL = 3 };
    static constexpr int GRID_ROWS = 1000;

    DlgInputShapes(Dataset::CCase* edited, QWidget* parent);

    // The line a tab edits; the boundary tab gives the first boundary line.
    static int GetLineIndexOfTab(int tab);
    // The line the grid shows, none on the boundary tab of a case without
    // boundary lines.
    Dataset::CLine* GetCurrentLine() const;
    int GetCurrentLineIndex() const;
    // The point of the grid's active row; -1 without one.
    int GetSelectedVertex() const;
    // A point picked in the view, while マウス入力 is on: it replaces the point
    // of the active row, or is appended from the row after the last point.
    void AddPoint(const Dataset::CVertex& point);

    // The grid's right-click menu, and what its items do.
    void OnInsertRow();
    void DeleteRows();
    void OnCopy();
    void Paste();

    QTabBar* Tabs() const { return tabs_; }
    GridControl* Grid() const { return grid_; }
    QCheckBox* MouseInput() const { return mouse_; }
    QComboBox* StratumList() const { return strata_; }
    QMenu* RowMenu() const { return rowMenu_; }
    QLabel* LongLineNote() const { return longLine_; }

protected:
    bool Validate() override;
    // Only the lines: what other dialogs changed in the case meanwhile stays.
    void RestoreCopy() override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillGrid();
    // Every row into the shown line; a change counts as an edit.
    void ReadGrid();
    // Row r into the shown line as far as it is a point or becomes the next
    // one; true when the line changed.
    bool ReadRow(int r);
    void ShowRow(int r);
    void FillStratumCombo();
    void RefreshView();

    void OnTabChanged();
    void OnStratumChosen();
    void OnGridLeaveCell(int row, int newRow, bool* cancel);
    void OnGridKeyDown(int* key, Qt::KeyboardModifiers modifiers);
    void OnGridRightClick();
    void OnAddStratum();
    void OnRename();
    void OnDeleteStratum();
    void OnCopySlip();
    void OnPlanCoord();

    int shownLine_ = -1;  // the line the grid shows; the tab bar has moved on when it tells
    bool filled_ = false;
    QTabBar* tabs_;
    GridControl* grid_;
    QCheckBox* mouse_;
    QStackedWidget* tools_;  // a page of buttons for each tab
    QComboBox* strata_;
    QWidget* rename_;
    QWidget* deleteLine_;
    QLabel* longLine_;
    QMenu* rowMenu_;
};
