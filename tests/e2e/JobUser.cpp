/*
 * Drives Qt widgets with synthetic mouse, key and input method events, so a test passes through
 * the same event handlers as a person at the screen. The menu, button and tab helpers find their
 * target first and answer false when it is missing, hidden or disabled. ChooseMenu opens a popup
 * and hands it to ClickMenuItem; TypePoints and PastePoints fill a grid through griduser, the one
 * cell by cell, the other with a single paste.
 */
#include "tests/e2e/JobUser.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include "tests/support/GridUser.h"

namespace jobuser {

namespace {

// A menu text as it reads: without its mnemonic and its shortcut.
QString Plain(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    text = text.section(QLatin1Char('\t'), 0, 0);
    // Goes before the ampersands are removed: "Open(&O)" becomes "Open", while the other order
    // would leave "Open(O)".
    text.remove(mnemonic);
    text.remove(QLatin1Char('&'));
    return text;
}

bool Fail(std::string* why, const QString& reason)
{
    if (why)
        *why = reason.toStdString();
    return false;
}

bool IsAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

}  // namespace

bool ChooseMenu(QMainWindow& window, const QString& menu, const QString& item, std::string* why)
{
    QMenuBar* bar = window.menuBar();
    QAction* title = nullptr;
    for (QAction* action : bar->actions())
        if (Plain(action->text()) == menu)
            title = action;
    if (!title || !title->menu() || !title->isVisible())
        return Fail(why, QStringLiteral("no menu %1 in the menu bar").arg(menu));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu* popup = title->menu();
    // The popup may need some turns of the event loop to show, so this runs events for up to two
    // seconds.
    if (!QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000))
        return Fail(why, QStringLiteral("the menu %1 did not open").arg(menu));
    return ClickMenuItem(*popup, item, why);
}

bool ClickMenuItem(QMenu& menu, const QString& item, std::string* why)
{
    QAction* chosen = nullptr;
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && Plain(action->text()) == item)
            chosen = action;
    if (!chosen || !chosen->isVisible() || !chosen->isEnabled()) {
        // A popup left open would take the next click meant for another widget.
        menu.hide();
        return Fail(why, QStringLiteral("%1 is %2 in the menu %3")
                             .arg(item, chosen ? QStringLiteral("disabled or hidden") : QStringLiteral("missing"),
                                  Plain(menu.title())));
    }
    // The click is delivered at once, so an item whose handler runs a modal dialog with exec()
    // holds this call until that dialog closes.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(chosen).center());
    QApplication::processEvents();
    return true;
}

void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // An empty text counts as ASCII and sends no keys, which leaves the field cleared.
    if (IsAscii(text)) {
        QTest::keyClicks(&edit, text);
        return;
    }
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&edit, &event);
}

bool Click(QAbstractButton* button)
{
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    return true;
}

bool ClickTab(QTabBar& tabs, const QString& text)
{
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == text && tabs.isTabVisible(i) && tabs.isTabEnabled(i)) {
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(i).center());
            QApplication::processEvents();
            // A handler may switch back to another tab, so the click counts only if the tab is
            // still current afterwards.
            return tabs.currentIndex() == i;
        }
    return false;
}

QString DataText(const std::string& name)
{
    QFile file(QString::fromStdString(std::string(VANTRELLA_TEST_DATA) + "/" + name));
    // A file that can't be opened reads as empty text, so DataPoints then gives no rows.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

std::vector<PointRow> DataPoints(const std::string& name)
{
    std::vector<PointRow> rows;
    for (const QString& line : DataText(name).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // value() gives an empty string past the end: a line with just 10 and 25.5 becomes x 10, y
        // 25.5 and no label.
        rows.push_back({cells.value(0), cells.value(1), cells.value(2)});
    }
    return rows;
}

bool TypePoints(GridControl& grid, const std::vector<PointRow>& rows, int xColumn)
{
    int row = 1;
    for (const PointRow& point : rows) {
        const QString cells[] = {point.x, point.y, point.label};
        for (int k = 0; k < 3; ++k) {
            // An empty cell is passed over, so whatever the grid holds there stays.
            if (cells[k].isEmpty())
                continue;
            griduser::ClickCell(grid, xColumn + k, row);
            if (!(IsAscii(cells[k]) ? griduser::Type(grid, cells[k]) : griduser::Commit(grid, cells[k])))
                return false;
        }
        ++row;
    }
    griduser::ClickCell(grid, xColumn, row);
    return true;
}

// The data file must end its lines with LF alone, as a CR LF in it would turn into CR CR LF here.
void PastePoints(GridControl& grid, const std::string& name, int xColumn)
{
    griduser::ClickCell(grid, xColumn, 1);
    // A spreadsheet puts its block on the clipboard with CR LF.
    QApplication::clipboard()->setText(DataText(name).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    griduser::Key(grid, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace jobuser
