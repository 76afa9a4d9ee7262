#pragma once
// A block of cells as text, the way spreadsheets put it on the clipboard:
// columns separated by tabs, every row ended by CR LF.

#include <QList>
#include <QStringList>

using GridTextBlock = QList<QStringList>;  // rows of cells

// A tab or line end inside a cell would split it; it becomes a blank.
QString BlockToText(const GridTextBlock& rows);
// Rows end at CR LF, LF or a lone CR; the line end after the last row adds
// no row, so text without one and text with one read alike.
GridTextBlock TextToBlock(const QString& text);
