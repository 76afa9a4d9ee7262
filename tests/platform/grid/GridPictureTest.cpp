// What a grid shows: headers in the grid colour, a locked column in the lock
// colour, colour cells, centred check boxes, a combo and a button. Set
// VANTRELLA_GRID_PNG to a file name to keep the picture for a look.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>

#include <cstdlib>

#include "platform/grid/GridControl.h"

namespace {

// A strata-like table with every kind of cell.
void FillSample(GridControl& grid)
{
    grid.SetMaxCols(6);
    grid.SetMaxRows(4);
    // The colours are COLORREF values, whose bytes read blue, green, red: 0xFFFFDB is a pale cyan
    // with red 0xDB, and 0xCFFFFF below is the pale yellow that the test looks for as QColor(0xFF,
    // 0xFF, 0xCF).
    grid.SetHeaderBackColor(0xFFFFDB);
    grid.SetLockBackColor(0xCFFFFF);
    const QStringList headers{"地層名", "表示色", "まるめ調整", "杭長", "杭No.", "計算"};
    for (int c = 1; c <= 6; ++c)
        grid.SetText(c, 0, headers[c - 1]);
    // Row -1 gives the setting to the whole column; the test relies on this when it finds the lock
    // colour in row 3 of column 4.
    grid.SetCellType(3, -1, GridCellType::Check);
    grid.SetLock(4, -1, true);
    grid.SetAlignment(4, -1, Qt::AlignRight | Qt::AlignVCenter);
    grid.SetCellType(5, -1, GridCellType::Combo);
    grid.SetCellType(6, -1, GridCellType::Button);
    const QStringList names{"砂質土", "粘性土", "軟岩(Ⅰ)", "硬岩"};
    const COLORREF fills[] = {0x80C0FF, 0x8CFFFF, 0x8C8CFF, 0x80FF80};
    for (int r = 1; r <= 4; ++r) {
        grid.SetText(0, r, QString::number(r));
        grid.SetText(1, r, names[r - 1]);
        grid.SetBackColor(2, r, fills[r - 1]);
        // Row 2 alone is checked, so that its box can be compared with the empty one in row 1.
        grid.SetText(3, r, r == 2 ? "1" : "0");
        grid.SetText(4, r, QString::number(6.0 + r * 0.5, 'f', 4));
        grid.SetComboItems(5, r, {"No.1", "No.2", "No.3"});
        // Rows 1 to 3 choose items 0 to 2, so row 2 shows No.2. Row 4 gets -1, since the three
        // items have no index 3.
        grid.SetComboIndex(5, r, r - 1 < 3 ? r - 1 : -1);
        grid.SetText(6, r, "・・・");
    }
    grid.SetForeColor(1, 3, 0x0000FF);
    grid.SetColWidth(0, 30);
    for (int c = 1; c <= 6; ++c)
        grid.SetColWidth(c, c == 3 ? 90 : 80);
    grid.resize(560, 150);
}

QRect CellRect(const GridControl& grid, int col, int row)
{
    // visualRect answers in viewport coordinates, while the grabbed picture starts at the corner
    // of the whole widget, headers included; the viewport's position makes up the difference.
    // Columns and rows count from 1 here, from 0 in the model.
    return grid.visualRect(grid.model()->index(row - 1, col - 1)).translated(grid.viewport()->pos());
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // QRect's right() and bottom() are the last pixels inside the area, hence the <= in both
    // loops.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

int CountDark(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

TEST(GridPicture, ShowsEveryKindOfCell)
{
    GridControl grid;
    FillSample(grid);
    grid.show();
    // The active cell may be drawn differently from the others, so it goes to (1, 1), which no
    // check below measures.
    grid.SetActiveCell(1, 1);
    QApplication::processEvents();
    const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* keep = std::getenv("VANTRELLA_GRID_PNG"))
        image.save(QString::fromLocal8Bit(keep));

    QHeaderView* columns = grid.horizontalHeader();
    // The strip ends with section 5, the sixth column. The columns ask for 490 pixels of a grid
    // 560 wide, and the stretch to their right must not count as header.
    const QRect header(columns->pos(), QSize(columns->sectionViewportPosition(5) + columns->sectionSize(5), columns->height()));
    // The style shades the colour, so the headers hold tints of it: cyan, not grey.
    int cyan = 0;
    for (int y = header.top(); y <= header.bottom(); ++y)
        for (int x = header.left(); x <= header.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // For the unshaded header colour both differences are 255 - 219 = 36; a grey pixel
            // gives 0.
            cyan += c.blue() - c.red() > 20 && c.green() - c.red() > 20;
        }
    EXPECT_GT(cyan, header.width() * header.height() / 3) << "the headers take the grid colour";
    const QRect locked = CellRect(grid, 4, 3);
    EXPECT_GT(CountColour(image, locked, QColor(0xFF, 0xFF, 0xCF)), locked.width() * locked.height() / 2)
        << "a locked cell shows the lock colour";
    EXPECT_GT(CountDark(image, locked), 20) << "and its number";
    const QRect fill = CellRect(grid, 2, 4);
    EXPECT_GT(CountColour(image, fill, QColor(0x80, 0xFF, 0x80)), fill.width() * fill.height() * 3 / 4)
        << "a colour cell is its colour";
    EXPECT_GT(CountDark(image, CellRect(grid, 3, 2)), CountDark(image, CellRect(grid, 3, 1)) + 5)
        << "a checked box carries a mark the empty one lacks";
    EXPECT_GT(CountDark(image, CellRect(grid, 5, 2)), 20) << "the combo shows its choice";
    EXPECT_GT(CountDark(image, CellRect(grid, 1, 2)), 40) << "kanji are drawn, not blank";
    const QRect red = CellRect(grid, 1, 3);
    int reddish = 0;
    for (int y = red.top(); y <= red.bottom(); ++y)
        for (int x = red.left(); x <= red.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // 0x0000FF is pure red in COLORREF order; the loose bounds also admit glyph edges
            // blended with the background.
            reddish += c.red() > 180 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_GT(reddish, 10) << "the fore colour paints the text";
}

}  // namespace
