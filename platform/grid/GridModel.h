#pragma once
// The cells behind a GridControl: text, kind, lock, colours and combo items of
// every data cell, the header texts, and per-column formats that rows added
// later start from. Rows and columns here are Qt's, 0-based; GridControl
// turns the grid's 1-based addresses into them.

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

#include "util/TextUtil.h"

enum class GridCellType { Static, Edit, Combo, Check, Button };

struct GridCellFormat {
    GridCellType type = GridCellType::Edit;
    bool locked = false;
    std::optional<COLORREF> back;
    std::optional<COLORREF> fore;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

struct GridCell {
    QString text;        // a combo cell's text is its chosen item
    QStringList items;   // combo items by index
    int comboIndex = -1;
    GridCellFormat format;

    QString Shown() const;
    // A check box reads "1" as on; anything else is off.
    bool Checked() const { return text == QLatin1String("1"); }
    // What the user may change by typing, choosing or clicking.
    bool UserEditable() const;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { TypeRole = Qt::UserRole + 1, LockedRole, ComboItemsRole, ComboIndexRole };

    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    const GridCell& Cell(int row, int column) const { return cells_[row][column]; }

    // Changes the cells of a block through `change` and repaints them once.
    template <class Change>
    void ChangeBlock(int row1, int column1, int row2, int column2, Change change)
    {
        for (int r = row1; r <= row2; ++r)
            for (int c = column1; c <= column2; ++c)
                change(cells_[r][c]);
        emit dataChanged(index(row1, column1), index(row2, column2));
    }
    template <class Change>
    void ChangeCell(int row, int column, Change change)
    {
        ChangeBlock(row, column, row, column, change);
    }
    // The format a column's new rows start from.
    GridCellFormat& ColumnFormat(int column) { return columnFormats_[column]; }

    // Section -1 of either orientation is the corner.
    void SetHeaderText(Qt::Orientation orientation, int section, const QString& text);
    QString HeaderText(Qt::Orientation orientation, int section) const;
    void SetHeaderBackColor(COLORREF colour);
    void SetLockBackColor(COLORREF colour);
    std::optional<COLORREF> LockBackColor() const { return lockBack_; }

private:
    std::vector<std::vector<GridCell>> cells_;
    std::vector<GridCellFormat> columnFormats_;
    std::vector<std::optional<QString>> columnHeaders_;  // [0] is the corner
    std::vector<std::optional<QString>> rowHeaders_;
    std::optional<COLORREF> headerBack_;
    std::optional<COLORREF> lockBack_;
};
