#pragma once
// The grid of every dialog table: a table view over its own model, addressed
// as the dialogs address their grids. Data cells are 1-based (column, row);
// row 0 holds the column headers, column 0 the row headers, and a number
// below -1 (kHeader) names a header too, in Text and SetText only. In the
// format setters and ClearBlock a column or row of -1 means every data column
// or row; a column's format also holds for rows added later. Addresses
// outside the grid are ignored by setters and read as empty.
//
// Signals report what the user does, never what the program writes; none is
// emitted while events are blocked (BlockEvents/UnblockEvents nest, or a
// GridEventBlocker for a scope), so a fill inside a handler stays quiet.
//
// What the dialogs use (CAD export, strata, placement, range settings, joint
// adjustment, final check, terrain input, plan coordinates, scaffold):
//   SetMaxCols, SetColWidth, header texts,
//   SetHeaderBackColor                       every grid, at set-up
//   SetLockBackColor                         range settings, final check, plan
//                                            coordinates, scaffold, CAD
//   SetMaxRows / MaxRows                     every grid
//   Text / SetText                           every grid, through the cell functions
//   SetCellType                              check box: CAD, strata, range settings,
//                                            joints; button: final check; combo: scaffold
//   SetLock / IsLocked                       CAD (all on), scaffold (last row)
//   SetBackColor / SetForeColor              strata, joints / final check
//   SetBlockBackColor                        CAD
//   SetComboItem, ClearComboItems,
//   ComboIndex / SetComboIndex,
//   SetComboVisibleItems                     scaffold
//   IsEditing                                terrain (Delete), every edit dialog's Enter
//   ActiveCol / ActiveRow                    placement, terrain, scaffold
//   SetActiveCell                            strata, placement, joints, final check
//                                            (0, 0), terrain, scaffold
//   SelectedBlock                            terrain (delete rows)
//   TopRow / SetTopRow                       terrain (insert row)
//   ClearBlock                               strata, terrain
//   CopyBlock / PasteBlock                   terrain
//   BlockEvents / UnblockEvents              strata, range settings, joints
// Signals and their users:
//   buttonClicked          CAD, strata, range settings, joints, final check
//   textChanged            strata, scaffold
//   cellClicked            CAD (header row 0), strata (colour column)
//   leaveCell              terrain, plan coordinates, final check, scaffold
//   rightClicked           strata, terrain
//   blockSelectionChanged  final check
//   comboChosen            scaffold
//   keyDown                terrain

#include <QPointer>
#include <QStringList>
#include <QTableView>

#include "platform/grid/GridModel.h"

class GridDelegate;

struct GridBlock {
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    bool operator==(const GridBlock&) const = default;
};

// What a paste did with the cells of the clipboard block.
struct GridPasteResult {
    int written = 0;  // cells that took the text
    int skipped = 0;  // cells the user cannot change (locked, static, button, no such combo item)
    int outside = 0;  // cells past the last row or column, dropped
};

class GridControl : public QTableView {
    Q_OBJECT
public:
    static constexpr int kHeader = -1000;

    explicit GridControl(QWidget* parent = nullptr);
    ~GridControl() override;

    int MaxCols() const;
    void SetMaxCols(int columns);
    int MaxRows() const;
    void SetMaxRows(int rows);
    void SetColWidth(int col, int width);  // column 0: the row headers
    void SetColHeaderVisible(bool visible);
    void SetRowHeaderVisible(bool visible);

    QString Text(int col, int row) const;
    // A combo cell takes the text as the choice of the item that has it.
    void SetText(int col, int row, const QString& text);

    void SetCellType(int col, int row, GridCellType type);
    GridCellType CellType(int col, int row) const;
    void SetLock(int col, int row, bool locked);
    bool IsLocked(int col, int row) const;
    void SetBackColor(int col, int row, COLORREF colour);
    void SetForeColor(int col, int row, COLORREF colour);
    void SetBlockBackColor(int col1, int row1, int col2, int row2, COLORREF colour);
    void SetAlignment(int col, int row, Qt::Alignment align);
    // As shown: a locked cell without its own colour shows the lock colour.
    COLORREF BackColor(int col, int row) const;
    COLORREF ForeColor(int col, int row) const;
    void SetHeaderBackColor(COLORREF colour);
    // The back colour of locked cells that have none of their own.
    void SetLockBackColor(COLORREF colour);

    // An item at the next free index is appended; a later index pads with empty items.
    void SetComboItem(int col, int row, int index, const QString& text);
    void SetComboItems(int col, int row, const QStringList& items);
    void ClearComboItems(int col, int row);
    QStringList ComboItems(int col, int row) const;
    int ComboIndex(int col, int row) const;  // -1: nothing chosen
    void SetComboIndex(int col, int row, int index);
    void SetComboVisibleItems(int count);

    // Text and combo choices only, locked cells included; formats stay.
    void ClearBlock(int col1, int row1, int col2, int row2);

    bool IsEditing() const;
    // 0 when no cell is active.
    int ActiveCol() const;
    int ActiveRow() const;
    // (0, 0) or any header address leaves no cell active; an address past
    // the last row or column is ignored.
    void SetActiveCell(int col, int row);
    // Rows are -1 when whole columns are selected, columns -1 for whole rows;
    // without a block, the active cell.
    GridBlock SelectedBlock() const;
    void SetSelectedBlock(const GridBlock& block);
    int TopRow() const;  // first row shown; 0 without rows
    void SetTopRow(int row);

    // Tab-separated columns, CR LF after every row, as a spreadsheet takes them.
    void CopyBlock();
    // From the active cell on, skipping cells the user cannot change; emits
    // textChanged for every cell whose text changed.
    GridPasteResult PasteBlock();
    GridPasteResult PasteText(const QString& text);
    // Ctrl+C and Ctrl+V copy and paste by themselves unless switched off.
    void SetAutoClipboard(bool on) { autoClipboard_ = on; }

    // Qt's own signals of the view are blocked with ours.
    void BlockEvents();
    void UnblockEvents();
    bool EventsBlocked() const { return blocked_ > 0; }

    using QTableView::edit;

signals:
    // Button cells report 1; check boxes their new state, 1 on or 0 off.
    void buttonClicked(int col, int row, int buttonDown);
    // After the text is in the cell.
    void textChanged(int col, int row);
    // Row 0 for a column header, column 0 for a row header.
    void cellClicked(int col, int row);
    // Before the user moves the active cell (not when there is none); the
    // typed text is already in the cell. Setting *cancel refuses the move.
    void leaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    // Kind 1 for the mouse, 0 for the keyboard's menu key; x and y in the
    // grid's coordinates; -1 for a column or row outside the cells.
    void rightClicked(int clickKind, int col, int row, int x, int y);
    void blockSelectionChanged(int col1, int row1, int col2, int row2, int activeCol, int activeRow);
    void comboChosen(int col, int row);
    // Qt's key code and modifiers. Setting *key to 0 swallows the key, to
    // another key replaces it.
    void keyDown(int* key, Qt::KeyboardModifiers modifiers);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void selectAll() override;

private:
    enum class Sweep { Cells, Columns, Rows, All };
    class Internal;

    bool IsCell(int col, int row) const;
    template <class Change>
    void ChangeFormat(int col, int row, Change change);
    void ResolveBlock(GridBlock& block) const;
    QString HeaderText(int col, int row) const;

    bool ApproveMove(int newRow, int newCol);
    void CommitOpenEditor();
    void ClickCell(const QModelIndex& index);
    void PressCell(const QModelIndex& index);
    QModelIndex HeaderTarget(Qt::Orientation orientation, int section) const;
    void OnSelectionChanged();
    bool HeaderEvent(Qt::Orientation orientation, QEvent* event);
    int ReportKey(QKeyEvent* event);
    void HandleKey(QKeyEvent* event);

    GridModel* model_;
    GridDelegate* delegate_;
    int blocked_ = 0;
    bool signalsWereBlocked_ = false;
    int internal_ = 0;
    bool autoClipboard_ = true;
    Sweep sweep_ = Sweep::Cells;       // how the block now selected was made
    Sweep inputSweep_ = Sweep::Cells;  // what the user's input under way selects
    GridBlock reportedBlock_;
    QPersistentModelIndex pressedCell_;
    bool pressRefused_ = false;
    bool headerPressRefused_ = false;
    bool redelivering_ = false;
    QPointer<QWidget> filteredEditor_;
};

// Keeps a grid's events off for a scope, as the dialogs' fills do.
class GridEventBlocker {
public:
    explicit GridEventBlocker(GridControl& grid) : grid_(grid) { grid_.BlockEvents(); }
    ~GridEventBlocker() { grid_.UnblockEvents(); }
    GridEventBlocker(const GridEventBlocker&) = delete;
    GridEventBlocker& operator=(const GridEventBlocker&) = delete;

private:
    GridControl& grid_;
};
