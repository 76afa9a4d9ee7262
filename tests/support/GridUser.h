#pragma once
// A user's mouse and keys on a shown grid: clicks on cells, typing into a
// cell's editor (ASCII by keys, Japanese as an input method commits it),
// moving with the keyboard.

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "platform/grid/GridControl.h"

namespace griduser {

inline QPoint CellCentre(GridControl& grid, int col, int row)
{
    grid.scrollTo(grid.model()->index(row - 1, col - 1));
    return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
}

inline void ClickCell(GridControl& grid, int col, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(grid.viewport(), button, modifiers, CellCentre(grid, col, row));
    QApplication::processEvents();
}

// A right click as the window system delivers it: the press, then the menu request.
inline void RightClickAt(QWidget* viewport, QPoint at)
{
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menu);
    QApplication::processEvents();
}

inline void RightClickCell(GridControl& grid, int col, int row)
{
    RightClickAt(grid.viewport(), CellCentre(grid, col, row));
}

inline void RightClickColumnHeader(GridControl& grid, int col)
{
    QHeaderView* header = grid.horizontalHeader();
    RightClickAt(header->viewport(), QPoint(header->sectionViewportPosition(col - 1) + 5, header->height() / 2));
}

inline QLineEdit* OpenLineEditor(const GridControl& grid)
{
    for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Opens the active cell's editor, empty; none when the cell takes no typing.
inline QLineEdit* OpenEmptyEditor(GridControl& grid)
{
    grid.setFocus();
    grid.edit(grid.currentIndex());
    QLineEdit* editor = OpenLineEditor(grid);
    if (editor)
        editor->clear();
    return editor;
}

// Types into the active cell and confirms with Enter; the cell stays active.
inline bool Type(GridControl& grid, const QString& text)
{
    QLineEdit* editor = OpenEmptyEditor(grid);
    if (!editor)
        return false;
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// What an input method sends when the user confirms a conversion, then Enter.
inline bool Commit(GridControl& grid, const QString& text)
{
    QLineEdit* editor = OpenEmptyEditor(grid);
    if (!editor)
        return false;
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(editor, &event);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

inline void Key(GridControl& grid, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    grid.setFocus();
    QTest::keyClick(&grid, key, modifiers);
    QApplication::processEvents();
}

}  // namespace griduser
