#pragma once
// What the end-to-end job does with the mouse and the keys beyond a grid
// (tests/support/GridUser.h): menus chosen from the menu bar, fields typed,
// buttons and tabs clicked, only where a user could reach them; and the
// job's own data, the points of each line as tab-separated rows of
// tests/e2e/data.

#include <QString>

#include <string>
#include <vector>

class GridControl;
class QAbstractButton;
class QLineEdit;
class QMainWindow;
class QMenu;
class QTabBar;

namespace jobuser {

// The menu bar's menu titled `menu` (its mnemonic left out) is clicked open,
// then its item `item`; false, with the reason, when either is missing,
// hidden or disabled.
bool ChooseMenu(QMainWindow& window, const QString& menu, const QString& item, std::string* why);
// An item of a popup menu that shows, clicked.
bool ClickMenuItem(QMenu& menu, const QString& item, std::string* why);

// The field's text selected and replaced: ASCII typed key by key, other text
// confirmed from a Japanese input method.
void TypeInto(QLineEdit& edit, const QString& text);
// A click on a button the user can see and press; false otherwise.
bool Click(QAbstractButton* button);
bool ClickTab(QTabBar& tabs, const QString& text);

// One row of a line's points as a spreadsheet holds it.
struct PointRow {
    QString x, y, label;
};
// The job's data file `name` (UTF-8, tab-separated rows of x, elevation and
// an optional flag label).
QString DataText(const std::string& name);
std::vector<PointRow> DataPoints(const std::string& name);
// Types the rows into the grid from its first row, label too where there is
// one, and leaves the row after the last, as a user does to finish a line.
bool TypePoints(GridControl& grid, const std::vector<PointRow>& rows, int xColumn);
// The file's rows pasted from the clipboard into the grid's first row (Ctrl+V).
void PastePoints(GridControl& grid, const std::string& name, int xColumn);

}  // namespace jobuser
