/*
 * A table view whose callers count cells from 1, with 0 for the headers and, in format and block
 * calls, -1 for a whole row or column; the numbers become Qt's zero-based indexes on the way to
 * the model, which holds texts and formats. Mouse and keys pass through handlers that commit an
 * open editor and ask leaveCell before the active cell moves, then report what was done. Setters
 * of cells, size and selection hold an Internal guard, so that their effects do not pass for the
 * user's. BlockEvents silences the reports as well, and moves are then approved unasked.
 */
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include "platform/grid/GridBlockText.h"
#include "platform/grid/GridDelegate.h"

// Marks the program's own changes, which the user's signals never report.
class GridControl::Internal {
public:
    // A count rather than a flag, so that guards can nest: the changes stay internal until the
    // outermost guard is gone. Above zero, OnSelectionChanged reports nothing and moveCursor
    // returns its target without asking.
    explicit Internal(GridControl& grid) : grid_(grid) { ++grid_.internal_; }
    ~Internal() { --grid_.internal_; }
    Internal(const Internal&) = delete;
    Internal& operator=(const Internal&) = delete;

private:
    GridControl& grid_;
};

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

QString KeyText(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt numbers the printable ASCII keys by their characters, letters as capitals: key 0x41 gives
    // "a", and "A" with Shift. Keys outside that range, such as the arrows, have no text.
    if (key < 0x20 || key > 0x7e)
        return {};
    const QChar c(key);
    return (modifiers & Qt::ShiftModifier) ? QString(c) : QString(c).toLower();
}

}  // namespace

GridControl::GridControl(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // A header gets its mouse events on its viewport, so the filter sits there. It sees a press
    // before the header does and can still stop it from moving the active cell.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridControl::OnSelectionChanged);
    // Qt counts sections from 0; a click on the third column's header is reported as column 3, row
    // 0.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!blocked_)
            emit cellClicked(section + 1, 0);
    });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!blocked_)
            emit cellClicked(0, section + 1);
    });
    connect(delegate_, &GridDelegate::comboChosen, this, [this](const QModelIndex& index) {
        if (!blocked_)
            emit comboChosen(index.column() + 1, index.row() + 1);
    });
}

GridControl::~GridControl() = default;

void GridControl::BlockEvents()
{
    // Calls nest. The outermost one blocks the Qt signals and remembers whether they were blocked
    // before; the class's own checks read the count.
    if (blocked_++ == 0)
        signalsWereBlocked_ = blockSignals(true);
}

void GridControl::UnblockEvents()
{
    // A call without a matching BlockEvents does nothing. The last matching one restores the
    // earlier state, so signals that someone else had blocked stay blocked.
    if (blocked_ > 0 && --blocked_ == 0)
        blockSignals(signalsWereBlocked_);
}

// ---- size and headers

int GridControl::MaxCols() const { return model_->columnCount(); }
int GridControl::MaxRows() const { return model_->rowCount(); }

void GridControl::SetMaxCols(int columns)
{
    // Removing columns can change the selection or the active cell; the guard keeps that from
    // being reported as the user's doing.
    Internal guard(*this);
    model_->SetColumnCount(columns);
}

void GridControl::SetMaxRows(int rows)
{
    Internal guard(*this);
    model_->SetRowCount(rows);
}

void GridControl::SetColWidth(int col, int width)
{
    // Column 0 is the column of row headers. Other numbers outside the grid are ignored.
    if (col == 0)
        verticalHeader()->setFixedWidth(width);
    else if (col >= 1 && col <= MaxCols())
        horizontalHeader()->resizeSection(col - 1, width);
}

void GridControl::SetColHeaderVisible(bool visible) { horizontalHeader()->setVisible(visible); }
void GridControl::SetRowHeaderVisible(bool visible) { verticalHeader()->setVisible(visible); }

bool GridControl::IsCell(int col, int row) const
{
    return col >= 1 && col <= MaxCols() && row >= 1 && row <= MaxRows();
}

QString GridControl::HeaderText(int col, int row) const
{
    // The model keeps the text of the corner as section -1 of the vertical header.
    if (col == 0 && row == 0)
        return model_->HeaderText(Qt::Vertical, -1);
    if (row == 0)
        return model_->HeaderText(Qt::Horizontal, col - 1);
    return model_->HeaderText(Qt::Vertical, row - 1);
}

// ---- text

QString GridControl::Text(int col, int row) const
{
    // Numbers below -1 count as the header, while -1 itself names no single cell: Text(-5, 2)
    // reads the header of row 2, Text(-1, 2) gives an empty string.
    col = col < -1 ? 0 : col;
    row = row < -1 ? 0 : row;
    if (col == 0 || row == 0)
        return col >= 0 && row >= 0 ? HeaderText(col, row) : QString();
    if (!IsCell(col, row))
        return {};
    return model_->Cell(row - 1, col - 1).Shown();
}

void GridControl::SetText(int col, int row, const QString& text)
{
    Internal guard(*this);
    col = col < -1 ? 0 : col;
    row = row < -1 ? 0 : row;
    if (col == 0 && row == 0)
        model_->SetHeaderText(Qt::Vertical, -1, text);
    else if (row == 0 && col > 0)
        model_->SetHeaderText(Qt::Horizontal, col - 1, text);
    else if (col == 0 && row > 0)
        model_->SetHeaderText(Qt::Vertical, row - 1, text);
    else if (IsCell(col, row))
        model_->ChangeCell(row - 1, col - 1, [&](GridCell& cell) {
            // In a combo cell the chosen index follows the text: the first equal item, or -1 when
            // no item has this text.
            cell.text = text;
            if (cell.format.type == GridCellType::Combo)
                cell.comboIndex = static_cast<int>(cell.items.indexOf(text));
        });
}

// ---- formats

template <class Change>
void GridControl::ChangeFormat(int col, int row, Change change)
{
    // -1 stands for all columns or all rows. Header numbers and numbers beyond the grid change
    // nothing, so a caller need not check them.
    const int cols = MaxCols(), rows = MaxRows();
    if (col < -1 || col == 0 || col > cols || row < -1 || row == 0 || row > rows)
        return;
    Internal guard(*this);
    const int c1 = col == -1 ? 1 : col, c2 = col == -1 ? cols : col;
    // A change to whole columns also goes into the format the model keeps per column, and does so
    // before the test for an empty block. In a grid without rows, (2, -1) still changes the format
    // of column 2, then returns because the rows run from 1 to 0.
    if (row == -1)
        for (int c = c1; c <= c2; ++c)
            change(model_->ColumnFormat(c - 1));
    const int r1 = row == -1 ? 1 : row, r2 = row == -1 ? rows : row;
    if (c1 > c2 || r1 > r2)
        return;
    model_->ChangeBlock(r1 - 1, c1 - 1, r2 - 1, c2 - 1, [&](GridCell& cell) { change(cell.format); });
}

void GridControl::SetCellType(int col, int row, GridCellType type)
{
    ChangeFormat(col, row, [type](GridCellFormat& f) { f.type = type; });
}

GridCellType GridControl::CellType(int col, int row) const
{
    return IsCell(col, row) ? model_->Cell(row - 1, col - 1).format.type : GridCellType::Static;
}

void GridControl::SetLock(int col, int row, bool locked)
{
    ChangeFormat(col, row, [locked](GridCellFormat& f) { f.locked = locked; });
}

bool GridControl::IsLocked(int col, int row) const
{
    return IsCell(col, row) && model_->Cell(row - 1, col - 1).format.locked;
}

void GridControl::SetBackColor(int col, int row, COLORREF colour)
{
    ChangeFormat(col, row, [colour](GridCellFormat& f) { f.back = colour; });
}

void GridControl::SetForeColor(int col, int row, COLORREF colour)
{
    ChangeFormat(col, row, [colour](GridCellFormat& f) { f.fore = colour; });
}

void GridControl::SetBlockBackColor(int col1, int row1, int col2, int row2, COLORREF colour)
{
    // In a grid of 4 columns and 5 rows, the block (3, -1, 9, -1) resolves to columns 3 to 4 and
    // rows 1 to 5. The colour goes to the existing cells alone; the formats kept per column stay
    // as they are, unlike in ChangeFormat.
    GridBlock block{col1, row1, col2, row2};
    ResolveBlock(block);
    if (block.col1 < 1 || block.row1 < 1 || block.col2 < block.col1 || block.row2 < block.row1)
        return;
    Internal guard(*this);
    model_->ChangeBlock(block.row1 - 1, block.col1 - 1, block.row2 - 1, block.col2 - 1,
                        [colour](GridCell& cell) { cell.format.back = colour; });
}

void GridControl::SetAlignment(int col, int row, Qt::Alignment align)
{
    ChangeFormat(col, row, [align](GridCellFormat& f) { f.align = align; });
}

COLORREF GridControl::BackColor(int col, int row) const
{
    if (!IsCell(col, row))
        return kWhite;
    const GridCellFormat& f = model_->Cell(row - 1, col - 1).format;
    // The cell's own colour wins over the colour for locked cells, and that one over white.
    if (f.back)
        return *f.back;
    return f.locked && model_->LockBackColor() ? *model_->LockBackColor() : kWhite;
}

COLORREF GridControl::ForeColor(int col, int row) const
{
    return IsCell(col, row) ? model_->Cell(row - 1, col - 1).format.fore.value_or(kBlack) : kBlack;
}

void GridControl::SetHeaderBackColor(COLORREF colour) { model_->SetHeaderBackColor(colour); }
void GridControl::SetLockBackColor(COLORREF colour) { model_->SetLockBackColor(colour); }

// ---- combo cells

void GridControl::SetComboItem(int col, int row, int index, const QString& text)
{
    if (!IsCell(col, row) || index < 0)
        return;
    Internal guard(*this);
    model_->ChangeCell(row - 1, col - 1, [&](GridCell& cell) {
        // A gap is filled with empty items: index 3 in a list of two appends items 2 and 3, then
        // item 3 gets the text. The chosen index and the cell's text are not touched.
        while (cell.items.size() <= index)
            cell.items.append(QString());
        cell.items[index] = text;
    });
}

void GridControl::SetComboItems(int col, int row, const QStringList& items)
{
    if (!IsCell(col, row))
        return;
    Internal guard(*this);
    model_->ChangeCell(row - 1, col - 1, [&](GridCell& cell) {
        cell.items = items;
        // The choice is kept by position as long as the new list reaches that far; beyond its end
        // it becomes -1, no choice. An empty list therefore drops any choice. The cell's text
        // stays.
        if (cell.comboIndex >= cell.items.size())
            cell.comboIndex = -1;
    });
}

void GridControl::ClearComboItems(int col, int row)
{
    SetComboItems(col, row, {});
}

QStringList GridControl::ComboItems(int col, int row) const
{
    return IsCell(col, row) ? model_->Cell(row - 1, col - 1).items : QStringList();
}

int GridControl::ComboIndex(int col, int row) const
{
    return IsCell(col, row) ? model_->Cell(row - 1, col - 1).comboIndex : -1;
}

void GridControl::SetComboIndex(int col, int row, int index)
{
    if (!IsCell(col, row))
        return;
    Internal guard(*this);
    model_->ChangeCell(row - 1, col - 1, [index](GridCell& cell) {
        // An index outside the list means no choice, so comboIndex is -1 or a valid position in
        // items.
        cell.comboIndex = index >= 0 && index < cell.items.size() ? index : -1;
    });
}

void GridControl::SetComboVisibleItems(int count) { delegate_->SetComboVisibleItems(std::max(count, 1)); }

// ---- clearing

void GridControl::ResolveBlock(GridBlock& block) const
{
    // -1 means the whole extent when both ends have it; a single -1 is clipped like any other
    // number. The result can be empty, with the second end below the first, as in a grid without
    // rows (1 to 0), so callers must test for that before they use the block.
    if (block.col1 == -1 && block.col2 == -1) {
        block.col1 = 1;
        block.col2 = MaxCols();
    }
    if (block.row1 == -1 && block.row2 == -1) {
        block.row1 = 1;
        block.row2 = MaxRows();
    }
    block.col1 = std::max(block.col1, 1);
    block.row1 = std::max(block.row1, 1);
    block.col2 = std::min(block.col2, MaxCols());
    block.row2 = std::min(block.row2, MaxRows());
}

void GridControl::ClearBlock(int col1, int row1, int col2, int row2)
{
    GridBlock block{col1, row1, col2, row2};
    if (col2 < col1 || row2 < row1)
        return;
    ResolveBlock(block);
    if (block.col2 < block.col1 || block.row2 < block.row1)
        return;
    Internal guard(*this);
    // Text and choice go; the format and the combo items stay, so the cells can be filled again as
    // they were set up.
    model_->ChangeBlock(block.row1 - 1, block.col1 - 1, block.row2 - 1, block.col2 - 1, [](GridCell& cell) {
        cell.text.clear();
        cell.comboIndex = -1;
    });
}

// ---- active cell, block, scrolling

bool GridControl::IsEditing() const { return state() == QAbstractItemView::EditingState; }

int GridControl::ActiveCol() const
{
    // Without an active cell the number is 0, which is no cell's number; PasteText and
    // SelectedBlock build on that.
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

int GridControl::ActiveRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void GridControl::SetActiveCell(int col, int row)
{
    // A cell beyond the last column or row leaves everything as it is, while numbers below 1 take
    // the active cell and the selection away.
    if (col > MaxCols() || row > MaxRows())
        return;
    Internal guard(*this);
    // OnSelectionChanged leaves sweep_ alone under a guard, so both are set here; an earlier
    // header click would otherwise make the single cell look like a whole column.
    inputSweep_ = sweep_ = Sweep::Cells;
    if (IsCell(col, row))
        selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

GridBlock GridControl::SelectedBlock() const
{
    // With no selection the block is the active cell, or all zeros if there is none either.
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return {ActiveCol(), ActiveRow(), ActiveCol(), ActiveRow()};
    // The block is the box around the selected ranges; the start values lie at the opposite ends,
    // so that the first range replaces them.
    int top = MaxRows(), left = MaxCols(), bottom = -1, right = -1;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    GridBlock block{left + 1, top + 1, right + 1, bottom + 1};
    // A selection made by whole columns reports its rows as -1: a click on the header of column 3
    // gives (3, -1, 3, -1), whatever the number of rows. ResolveBlock turns this back into cell
    // numbers.
    if (sweep_ == Sweep::Columns || sweep_ == Sweep::All)
        block.row1 = block.row2 = -1;
    if (sweep_ == Sweep::Rows || sweep_ == Sweep::All)
        block.col1 = block.col2 = -1;
    return block;
}

void GridControl::SetSelectedBlock(const GridBlock& wanted)
{
    GridBlock block = wanted;
    ResolveBlock(block);
    Internal guard(*this);
    // An empty block clears the selection but leaves the active cell.
    if (block.col2 < block.col1 || block.row2 < block.row1) {
        selectionModel()->clearSelection();
        sweep_ = Sweep::Cells;
        return;
    }
    selectionModel()->select(QItemSelection(model_->index(block.row1 - 1, block.col1 - 1),
                                            model_->index(block.row2 - 1, block.col2 - 1)),
                             QItemSelectionModel::ClearAndSelect);
    // Read from the block as it was asked for, since ResolveBlock has replaced the -1 values in
    // the copy.
    const bool wholeColumns = wanted.row1 == -1 && wanted.row2 == -1;
    const bool wholeRows = wanted.col1 == -1 && wanted.col2 == -1;
    sweep_ = wholeColumns && wholeRows ? Sweep::All
           : wholeColumns            ? Sweep::Columns
           : wholeRows               ? Sweep::Rows
                                     : Sweep::Cells;
    // select has already run OnSelectionChanged, which noted the block with the old sweep_. It is
    // noted again with the new one, so that the user's next change is compared with the right
    // block.
    reportedBlock_ = SelectedBlock();
}

int GridControl::TopRow() const
{
    // The view scrolls by whole rows, so the scroll bar's value is the index of the top row.
    return MaxRows() == 0 ? 0 : verticalScrollBar()->value() + 1;
}

void GridControl::SetTopRow(int row)
{
    // The scroll bar clamps a value to its range, and that range may be out of date just after the
    // number of rows has changed; it is brought up to date first.
    updateGeometries();
    verticalScrollBar()->setValue(row - 1);
}

// ---- clipboard

void GridControl::CopyBlock()
{
    // With neither a selection nor an active cell the block is all zeros; it resolves to columns 1
    // to 0 and leaves the clipboard as it was.
    GridBlock block = SelectedBlock();
    ResolveBlock(block);
    if (block.col2 < block.col1 || block.row2 < block.row1)
        return;
    GridTextBlock rows;
    for (int r = block.row1; r <= block.row2; ++r) {
        QStringList cells;
        for (int c = block.col1; c <= block.col2; ++c)
            cells.append(model_->Cell(r - 1, c - 1).Shown());
        rows.append(cells);
    }
    QApplication::clipboard()->setText(BlockToText(rows));
}

GridPasteResult GridControl::PasteBlock()
{
    return PasteText(QApplication::clipboard()->text());
}

GridPasteResult GridControl::PasteText(const QString& text)
{
    // What was typed is stored before the paste, so that the editor cannot write over a pasted
    // cell later. The active cell is read after this, since a textChanged handler may have moved
    // it.
    CommitOpenEditor();
    const GridTextBlock rows = TextToBlock(text);
    const int startCol = ActiveCol(), startRow = ActiveRow();
    GridPasteResult result;
    // The cells are noted by number and reported after the loop, when the whole block is written
    // and the guard is gone. A handler for the first cell already sees the last one, and may
    // change the grid without disturbing the paste.
    std::vector<std::pair<int, int>> changed;
    {
        Internal guard(*this);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            for (qsizetype j = 0; j < rows[i].size(); ++j) {
                const int col = startCol + static_cast<int>(j), row = startRow + static_cast<int>(i);
                // Without an active cell every value counts as outside. Two rows of three values
                // pasted at column 4 of a five-column grid with enough rows put two values
                // outside, one per row in column 6.
                if (startCol < 1 || startRow < 1 || !IsCell(col, row)) {
                    ++result.outside;
                    continue;
                }
                const GridCell& cell = model_->Cell(row - 1, col - 1);
                QString value = rows[i][j];
                const GridCellType type = cell.format.type;
                if (!cell.UserEditable() || type == GridCellType::Button) {
                    ++result.skipped;
                    continue;
                }
                // A combo cell takes just the texts in its list, compared exactly.
                if (type == GridCellType::Combo && !cell.items.contains(value)) {
                    ++result.skipped;
                    continue;
                }
                // A check cell stores "1" or "0"; any text but "1", blanks around it aside,
                // unchecks it.
                if (type == GridCellType::Check)
                    value = value.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
                // A value that the cell shows already counts as written, but it is neither stored
                // again nor reported.
                ++result.written;
                if (value == cell.Shown())
                    continue;
                model_->ChangeCell(row - 1, col - 1, [&](GridCell& target) {
                    target.text = value;
                    if (type == GridCellType::Combo)
                        target.comboIndex = static_cast<int>(target.items.indexOf(value));
                });
                changed.emplace_back(col, row);
            }
        }
    }
    for (const auto& [col, row] : changed)
        if (!blocked_)
            emit textChanged(col, row);
    return result;
}

// ---- the user's moves and clicks

bool GridControl::ApproveMove(int newRow, int newCol)
{
    CommitOpenEditor();
    // Without an active cell there is no cell to leave (the grid's first focus).
    if (blocked_ || !currentIndex().isValid())
        return true;
    // The handler answers through this local variable, so it has to be connected directly; a
    // queued one would run after the variable is gone.
    bool cancel = false;
    // The arguments came in Qt's order, row first and from 0: ApproveMove(2, 0) asks about column
    // 1, row 3.
    emit leaveCell(ActiveCol(), ActiveRow(), newCol + 1, newRow + 1, &cancel);
    return !cancel;
}

// A handler that reads the row must see what was typed, and an editor left
// open would later write its old text over whatever the handler filled in.
void GridControl::CommitOpenEditor()
{
    QWidget* editor = delegate_->OpenEditor();
    if (!editor || state() != QAbstractItemView::EditingState)
        return;
    commitData(editor);
    // Storing the text runs textChanged handlers, and one of them may have closed this editor or
    // opened another. The old pointer is therefore just compared, and the editor is closed only if
    // it is still the open one.
    if (delegate_->OpenEditor() == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridControl::commitData(QWidget* editor)
{
    const QModelIndex index = delegate_->OpenEditorIndex();
    // A combo box reports the user's choice through comboChosen, so its commit sends no
    // textChanged.
    if (qobject_cast<QComboBox*>(editor) || !index.isValid()) {
        QTableView::commitData(editor);
        return;
    }
    // A copy taken before the commit, for comparison: an editor that is opened and left without a
    // change reports nothing.
    const QString before = model_->Cell(index.row(), index.column()).text;
    QTableView::commitData(editor);
    if (!index.isValid() || model_->Cell(index.row(), index.column()).text == before)
        return;
    if (!blocked_)
        emit textChanged(index.column() + 1, index.row() + 1);
}

QModelIndex GridControl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    // The base class only works out the target; the caller then moves to the index returned here.
    // Returning the current index is thus how a refused key leaves the active cell in place.
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (!to.isValid() || to == from || internal_)
        return to;
    // Taken as plain numbers before the handler runs, because an index does not survive a change
    // of the grid's rows or columns.
    const int row = to.row(), column = to.column();
    if (!ApproveMove(row, column))
        return currentIndex();
    // The handler may have refilled the grid.
    return row < MaxRows() && column < MaxCols() ? model_->index(row, column) : currentIndex();
}

void GridControl::mousePressEvent(QMouseEvent* event)
{
    // Set before the base class handles the press, since OnSelectionChanged runs inside that call
    // and copies the value.
    inputSweep_ = Sweep::Cells;
    pressRefused_ = false;
    pressedCell_ = QPersistentModelIndex();
    if (event->button() == Qt::RightButton)
        CommitOpenEditor();
    // The right button keeps the active cell and the block for the menu that follows.
    const QPoint pos = event->position().toPoint();
    const QModelIndex target = indexAt(pos);
    // Other buttons, and a press beside the cells, end here without reaching Qt, which would
    // change the selection.
    if (event->button() != Qt::LeftButton || !target.isValid()) {
        event->accept();
        return;
    }
    // A press on the active cell leaves no cell, so no one is asked. After a refusal pressRefused_
    // swallows the rest of the gesture, up to and including the release.
    if (target != currentIndex() && !ApproveMove(target.row(), target.column())) {
        pressRefused_ = true;
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // Looked up again, because the press may have scrolled the view or a handler may have changed
    // the grid. Only a cell that did become active can be clicked by the release.
    const QModelIndex now = indexAt(pos);
    if (now.isValid() && now == currentIndex())
        pressedCell_ = now;
}

void GridControl::mouseMoveEvent(QMouseEvent* event)
{
    if (pressRefused_) {
        event->accept();
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        const QModelIndex target = indexAt(event->position().toPoint());
        // Qt moves the active cell along with a drag, so each new cell under the pointer is asked
        // for like a press. A refusal holds the selection where it is, while the drag itself goes
        // on and may enter another cell.
        if (target.isValid() && target != currentIndex() && !ApproveMove(target.row(), target.column())) {
            event->accept();
            return;
        }
    }
    QTableView::mouseMoveEvent(event);
}

void GridControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken over and cleared first, so that one press gives at most one click. The persistent
    // index turns invalid if its cell is removed in the meantime.
    const QPersistentModelIndex pressed = pressedCell_;
    pressedCell_ = QPersistentModelIndex();
    if (pressRefused_) {
        pressRefused_ = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
    // A click needs press and release on the same cell; a drag that ends elsewhere just selects.
    if (event->button() == Qt::LeftButton && pressed.isValid() && indexAt(event->position().toPoint()) == pressed)
        ClickCell(pressed);
}

void GridControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    // The second press of a double click arrives here and not in mousePressEvent. If the first was
    // refused, its cell is not the active one, and the second is dropped as well.
    if (event->button() != Qt::LeftButton || !target.isValid() || target != currentIndex()) {
        event->accept();
        return;
    }
    // A check box or button takes the second click as a click; a combo is open already.
    const GridCellType type = model_->Cell(target.row(), target.column()).format.type;
    if (type != GridCellType::Edit) {
        if (type != GridCellType::Combo)
            pressedCell_ = target;
        event->accept();
        return;
    }
    // pressedCell_ is empty by now, so the release that follows sends no second cellClicked for an
    // edit cell.
    QTableView::mouseDoubleClickEvent(event);
}

void GridControl::ClickCell(const QModelIndex& index)
{
    // The cellClicked handler may remove the row; the persistent index shows whether there is
    // still a cell to press.
    const QPersistentModelIndex cell(index);
    if (!blocked_)
        emit cellClicked(index.column() + 1, index.row() + 1);
    if (cell.isValid())
        PressCell(cell);
}

void GridControl::PressCell(const QModelIndex& index)
{
    const int col = index.column() + 1, row = index.row() + 1;
    const GridCell& cell = model_->Cell(index.row(), index.column());
    // Reached from a click and from the space bar. A cell the user may not edit has reported its
    // click by now, but does not switch, press or open.
    if (!cell.UserEditable())
        return;
    switch (cell.format.type) {
    case GridCellType::Check: {
        const bool on = !cell.Checked();
        {
            // The guard ends before the signal, so that the handler finds the new state stored and
            // the grid back in normal operation.
            Internal guard(*this);
            model_->ChangeCell(index.row(), index.column(),
                               [on](GridCell& c) { c.text = on ? QStringLiteral("1") : QStringLiteral("0"); });
        }
        if (!blocked_)
            emit buttonClicked(col, row, on ? 1 : 0);
        break;
    }
    case GridCellType::Button:
        if (!blocked_)
            emit buttonClicked(col, row, 1);
        break;
    case GridCellType::Combo:
        // One click opens both the editor and its list. With an editor already open nothing is
        // started over.
        if (!IsEditing()) {
            edit(index);
            if (auto* combo = qobject_cast<QComboBox*>(delegate_->OpenEditor()))
                combo->showPopup();
        }
        break;
    case GridCellType::Static:
    case GridCellType::Edit:
        break;
    }
}

void GridControl::contextMenuEvent(QContextMenuEvent* event)
{
    CommitOpenEditor();
    QPoint pos = event->pos();
    const bool mouse = event->reason() == QContextMenuEvent::Mouse;
    // A menu called up by key has no useful pointer position, so it is placed at the middle of the
    // active cell.
    if (!mouse && currentIndex().isValid())
        pos = visualRect(currentIndex()).center();
    // A position beside the cells gives -1 for the column, the row or both. The point handed on is
    // relative to the whole grid, headers included, and not to the viewport.
    const int c = columnAt(pos.x()), r = rowAt(pos.y());
    const QPoint at = viewport()->mapTo(this, pos);
    if (!blocked_)
        emit rightClicked(mouse ? 1 : 0, c < 0 ? -1 : c + 1, r < 0 ? -1 : r + 1, at.x(), at.y());
    event->accept();
}

void GridControl::selectAll()
{
    // The sweep must be known before the base class changes the selection, so that the block is
    // reported as -1 on all four sides.
    inputSweep_ = Sweep::All;
    QTableView::selectAll();
}

void GridControl::OnSelectionChanged()
{
    // For a change by the user the sweep comes from the last input; a setter under a guard sets
    // sweep_ itself.
    if (internal_ == 0)
        sweep_ = inputSweep_;
    const GridBlock block = SelectedBlock();
    if (block == reportedBlock_)
        return;
    // Noted even when nothing is sent, so that the next change by the user is compared with what
    // is selected now.
    reportedBlock_ = block;
    if (internal_ == 0 && !blocked_)
        emit blockSelectionChanged(block.col1, block.row1, block.col2, block.row2, ActiveCol(), ActiveRow());
}

// Qt moves the active cell to the first row (or column) shown when a column
// (or row) header is clicked.
QModelIndex GridControl::HeaderTarget(Qt::Orientation orientation, int section) const
{
    // Position 0 is the first row or column in view. In a grid without any, the index is invalid,
    // and the callers then ask nothing.
    if (orientation == Qt::Horizontal)
        return model_->index(verticalHeader()->logicalIndexAt(0), section);
    return model_->index(section, horizontalHeader()->logicalIndexAt(0));
}

bool GridControl::HeaderEvent(Qt::Orientation orientation, QEvent* event)
{
    // Returning true keeps the event from the header; false lets it act as usual.
    QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint pos = mouse->position().toPoint();
        const int along = orientation == Qt::Horizontal ? pos.x() : pos.y();
        const int section = header->logicalIndexAt(pos);
        if (section < 0)
            return false;
        // A press on a section's edge resizes it and moves nothing.
        const int start = header->sectionViewportPosition(section);
        const int end = start + header->sectionSize(section);
        const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
        if (header->sectionResizeMode(section) == QHeaderView::Interactive &&
            (along - start < grip || end - along <= grip))
            return false;
        headerPressRefused_ = false;
        // Set before the header selects anything, so that OnSelectionChanged reports whole columns
        // or rows.
        inputSweep_ = orientation == Qt::Horizontal ? Sweep::Columns : Sweep::Rows;
        const QModelIndex target = HeaderTarget(orientation, section);
        if (target.isValid() && target != currentIndex() && !ApproveMove(target.row(), target.column())) {
            headerPressRefused_ = true;
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        // The header never saw the refused press, so it must not see the moves that belong to it
        // either.
        if (headerPressRefused_)
            return true;
        const int section = header->logicalIndexAt(mouse->position().toPoint());
        if (section < 0)
            return false;
        // Sweeping over the headers moves the active cell too, so each change of target is asked
        // for; a refusal swallows just this move.
        const QModelIndex target = HeaderTarget(orientation, section);
        return target.isValid() && target != currentIndex() && !ApproveMove(target.row(), target.column());
    }
    case QEvent::MouseButtonRelease:
        if (!headerPressRefused_)
            return false;
        // The release of a refused press is swallowed as well, so that no sectionClicked follows.
        headerPressRefused_ = false;
        return true;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        CommitOpenEditor();
        const int section = header->logicalIndexAt(menu->pos());
        // The third column's header reports (3, 0), the third row's (0, 3); the space past the
        // last section gives -1 in place of the number.
        const int number = section < 0 ? -1 : section + 1;
        const QPoint at = header->viewport()->mapTo(this, menu->pos());
        if (!blocked_)
            emit rightClicked(menu->reason() == QContextMenuEvent::Mouse ? 1 : 0,
                              orientation == Qt::Horizontal ? number : 0,
                              orientation == Qt::Horizontal ? 0 : number, at.x(), at.y());
        return true;
    }
    default:
        return false;
    }
}

// ---- keys

int GridControl::ReportKey(QKeyEvent* event)
{
    // The handler gets the key by pointer: it may put another in its place, or 0 to have the key
    // dropped. While events are blocked the key comes back unchanged.
    int key = event->key();
    if (!blocked_)
        emit keyDown(&key, event->modifiers());
    return key;
}

void GridControl::keyPressEvent(QKeyEvent* event)
{
    inputSweep_ = Sweep::Cells;
    // While editing, keys reach the grid only when the editor passes them on;
    // the editor's filter has reported them.
    if (IsEditing()) {
        HandleKey(event);
        return;
    }
    const int key = ReportKey(event);
    if (key == 0) {
        event->accept();
        return;
    }
    if (key != event->key()) {
        // Editors insert an event's text and not its key code, so the replacement carries a text
        // that fits the new key.
        QKeyEvent replaced(event->type(), key, event->modifiers(), KeyText(key, event->modifiers()));
        HandleKey(&replaced);
        // Carried over to the real event, so that a key nobody used still goes on to the parent
        // widget.
        event->setAccepted(replaced.isAccepted());
        return;
    }
    HandleKey(event);
}

void GridControl::HandleKey(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // The space bar does what a click does on a check box or button, though without cellClicked.
    // With a modifier, or in other cells, it goes on to Qt.
    if (!IsEditing() && current.isValid() && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        const GridCellType type = model_->Cell(current.row(), current.column()).format.type;
        if (type == GridCellType::Check || type == GridCellType::Button) {
            PressCell(current);
            event->accept();
            return;
        }
    }
    if (!IsEditing() && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste))) {
        // With the automatic clipboard off, the key is left to the parent widget. It does not
        // reach QTableView either, whose own copy would take the active cell.
        if (!autoClipboard_) {
            event->ignore();
            return;
        }
        if (event->matches(QKeySequence::Copy))
            CopyBlock();
        else
            PasteBlock();
        event->accept();
        return;
    }
    // Arrow, Tab and page keys end up in moveCursor from here, which asks before the active cell
    // moves; printable keys start an editor.
    QTableView::keyPressEvent(event);
}

bool GridControl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    QWidget* editor = delegate_->OpenEditor();
    // This can be called again while the same editor is open; the filter is installed once per
    // editor.
    if (editor && editor != filteredEditor_) {
        // Installed after the delegate's own filter, so it sees the keys first.
        editor->installEventFilter(this);
        filteredEditor_ = editor;
    }
    return opened;
}

bool GridControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport())
        return HeaderEvent(Qt::Horizontal, event);
    if (watched == verticalHeader()->viewport())
        return HeaderEvent(Qt::Vertical, event);
    // The replacement event passes through this filter again on its way to the editor;
    // redelivering_ lets it through without a second report.
    if (watched == filteredEditor_ && event->type() == QEvent::KeyPress && !redelivering_) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = ReportKey(keyEvent);
        if (key == 0)
            return true;
        if (key != keyEvent->key()) {
            QKeyEvent replaced(keyEvent->type(), key, keyEvent->modifiers(), KeyText(key, keyEvent->modifiers()));
            redelivering_ = true;
            // sendEvent returns after the editor has handled the event, so the event can live on
            // the stack and the flag can be reset right away. The original key is then swallowed.
            QCoreApplication::sendEvent(watched, &replaced);
            redelivering_ = false;
            return true;
        }
        return false;
    }
    return QTableView::eventFilter(watched, event);
}
