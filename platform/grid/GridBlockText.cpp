/*
 * Writes rows of cells as clipboard text and reads such text back, one tab between cells and one
 * line end per row.
 */
#include "platform/grid/GridBlockText.h"

#include <QRegularExpression>

QString BlockToText(const GridTextBlock& rows)
{
    static const QRegularExpression breaks(QStringLiteral("[\t\r\n]"));
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += QString(row[c]).replace(breaks, QStringLiteral(" "));
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

GridTextBlock TextToBlock(const QString& text)
{
    QString unified = text;
    // CR LF goes first; otherwise the lone CR step would make two line ends of it.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (unified.endsWith(QLatin1Char('\n')))
        unified.chop(1);
    GridTextBlock rows;
    // "\r\n" shrinks to nothing too, but is one row of one empty cell.
    if (unified.isEmpty() && text.isEmpty())
        return rows;
    for (const QString& line : unified.split(QLatin1Char('\n')))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}
