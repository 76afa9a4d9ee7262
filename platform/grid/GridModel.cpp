/*
 * Feeds a Qt table view from rows of cells held in memory and takes the user's edits back. A view
 * asks flags() whether a cell may be edited, reads it by role through data() and writes it through
 * setData(), which announces the change. The size setters keep cells, column formats and header
 * texts in step, with one extra column header at the front for the corner; the index arithmetic
 * elsewhere relies on that.
 */
#include "platform/grid/GridModel.h"

#include <QBrush>
#include <QColor>

#include "platform/colour/QtColour.h"

// A combo cell shows the item its index points at, not its text; an index of -1 or past the end of
// the items shows as empty.
QString GridCell::Shown() const
{
    if (format.type == GridCellType::Combo)
        return comboIndex >= 0 && comboIndex < items.size() ? items[comboIndex] : QString();
    return text;
}

// Holds for unlocked check boxes and buttons too; flags() narrows it to the kinds that open an
// editor.
bool GridCell::UserEditable() const
{
    return !format.locked && format.type != GridCellType::Static;
}

namespace {

// Spreadsheet column names: A .. Z, AA, AB ...
QString ColumnLetters(int column)
{
    QString name;
    // There is no zero digit, hence the n - 1: column 27 gives n = 28, 27 % 26 = 1 puts B, then n
    // = 1 puts A in front, so AB.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

}  // namespace

// The corner's entry exists from the start, so HeaderText(-1) can read it before there are
// columns.
GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), columnHeaders_(1) {}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnFormats_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridCell& cell = Cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.Shown();
    case Qt::BackgroundRole:
        // A cell's own colour wins over the common colour of locked cells.
        if (cell.format.back)
            return QBrush(ToQColor(*cell.format.back));
        if (cell.format.locked && lockBack_)
            return QBrush(ToQColor(*lockBack_));
        return {};
    case Qt::ForegroundRole:
        return cell.format.fore ? QVariant(QBrush(ToQColor(*cell.format.fore))) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cell.format.align);
    case TypeRole:
        return static_cast<int>(cell.format.type);
    case LockedRole:
        return cell.format.locked;
    case ComboItemsRole:
        return cell.items;
    case ComboIndexRole:
        return cell.comboIndex;
    default:
        return {};
    }
}

// Returns false, without a signal, when the value is already there, so a repeated write causes no
// repaint.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    GridCell& cell = cells_[index.row()][index.column()];
    if (role == ComboIndexRole) {
        const int chosen = value.toInt();
        // -1 is accepted and clears the choice.
        if (chosen < -1 || chosen >= cell.items.size() || chosen == cell.comboIndex)
            return false;
        cell.comboIndex = chosen;
    } else if (role == Qt::EditRole) {
        const QString text = value.toString();
        if (text == cell.text)
            return false;
        cell.text = text;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const GridCell& cell = Cell(index.row(), index.column());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridCellType type = cell.format.type;
    if (cell.UserEditable() && (type == GridCellType::Edit || type == GridCellType::Combo))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole)
        return HeaderText(orientation, section);
    if (role == Qt::BackgroundRole && headerBack_)
        return QBrush(ToQColor(*headerBack_));
    return {};
}

void GridModel::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int old = rowCount();
    if (rows > old) {
        // Qt must hear of the change before it happens, with the first and last new row: growing
        // from 3 to 5 announces 3 to 4.
        beginInsertRows({}, old, rows - 1);
        cells_.resize(rows);
        for (int r = old; r < rows; ++r) {
            cells_[r].resize(columnFormats_.size());
            for (size_t c = 0; c < columnFormats_.size(); ++c)
                cells_[r][c].format = columnFormats_[c];
        }
        rowHeaders_.resize(rows);
        endInsertRows();
    } else if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        cells_.resize(rows);
        rowHeaders_.resize(rows);
        endRemoveRows();
    }
}

void GridModel::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    const int old = columnCount();
    if (columns > old) {
        beginInsertColumns({}, old, columns - 1);
        columnFormats_.resize(columns);
        // One more than the columns, as entry 0 is the corner.
        columnHeaders_.resize(columns + 1);
        for (auto& row : cells_)
            row.resize(columns);
        endInsertColumns();
    } else if (columns < old) {
        beginRemoveColumns({}, columns, old - 1);
        columnFormats_.resize(columns);
        columnHeaders_.resize(columns + 1);
        for (auto& row : cells_)
            row.resize(columns);
        endRemoveColumns();
    }
}

void GridModel::SetHeaderText(Qt::Orientation orientation, int section, const QString& text)
{
    if (orientation == Qt::Horizontal) {
        if (section < -1 || section >= columnCount())
            return;
        columnHeaders_[section + 1] = text;
    } else {
        if (section == -1) {
            columnHeaders_[0] = text;
            return;
        }
        if (section < 0 || section >= rowCount())
            return;
        rowHeaders_[section] = text;
    }
    // The corner is no section of a Qt header, so its change is stored without a signal.
    if (section >= 0)
        emit headerDataChanged(orientation, section, section);
}

QString GridModel::HeaderText(Qt::Orientation orientation, int section) const
{
    if (section == -1)
        return columnHeaders_[0].value_or(QString());
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        // Only a header never set falls back to letters; one set to an empty text stays empty.
        return columnHeaders_[section + 1].value_or(ColumnLetters(section));
    }
    if (section < 0 || section >= rowCount())
        return {};
    return rowHeaders_[section].value_or(QString::number(section + 1));
}

void GridModel::SetHeaderBackColor(COLORREF colour)
{
    headerBack_ = colour;
    // An empty table would give the range 0 to -1, which is no valid range of sections.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void GridModel::SetLockBackColor(COLORREF colour)
{
    lockBack_ = colour;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
