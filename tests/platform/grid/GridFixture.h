#pragma once
// A shown grid of three columns and six rows, and the user's mouse and keys
// on it: clicks on cells and headers, typing into a cell's editor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include "platform/grid/GridControl.h"

class GridFixture : public testing::Test {
protected:
    GridControl grid;

    void SetUp() override
    {
        grid.SetMaxCols(3);
        grid.SetMaxRows(6);
        grid.resize(420, 260);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint CellCentre(int col, int row) const
    {
        return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
    }

    // `rows` rows, row r column c holding "rc".
    void FillNumbered(int rows)
    {
        grid.SetMaxRows(rows);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= grid.MaxCols(); ++c)
                grid.SetText(c, r, QString("%1%2").arg(r).arg(c));
    }

    std::vector<QStringList> Contents() const
    {
        std::vector<QStringList> rows;
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            QStringList row;
            for (int c = 1; c <= grid.MaxCols(); ++c)
                row.append(grid.Text(c, r));
            rows.push_back(row);
        }
        return rows;
    }

    void ClickCell(int col, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, CellCentre(col, row));
        QApplication::processEvents();
    }

    void ClickHeader(Qt::Orientation orientation, int number)
    {
        QHeaderView* header = orientation == Qt::Horizontal ? grid.horizontalHeader() : grid.verticalHeader();
        const int middle = header->sectionViewportPosition(number - 1) + header->sectionSize(number - 1) / 2;
        const QPoint at = orientation == Qt::Horizontal ? QPoint(middle, header->height() / 2)
                                                        : QPoint(header->width() / 2, middle);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&grid, key, modifiers);
        QApplication::processEvents();
    }

    QLineEdit* OpenLineEditor() const
    {
        for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // Opens the active cell's editor and types ASCII text into it; the text
    // stays in the editor until something commits it.
    void TypeIntoActiveCell(const QString& text)
    {
        grid.edit(grid.currentIndex());
        QLineEdit* editor = OpenLineEditor();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, text);
    }

    // What an input method sends when the user confirms a conversion.
    void CommitInputMethodText(const QString& text)
    {
        grid.edit(grid.currentIndex());
        QLineEdit* editor = OpenLineEditor();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(editor, &event);
    }

    void PressEnterInEditor()
    {
        QLineEdit* editor = OpenLineEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};
