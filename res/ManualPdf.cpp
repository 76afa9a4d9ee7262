// Writes the user's manual, Systems/manual.pdf, from its text source with Qt's
// own PDF writer: A4 portrait, every glyph from IPAGothic, embedded.
//
// The source holds one block a line; blank lines only separate:
//   # Title        the manual's title, at the top of the first page
//   ## Chapter     listed in the contents with its page
//   ### Section
//   1. Text        a numbered step; numbers run on until another kind of block
//   - Text         a bullet
//   | a | b |      a table row; the first row of a table is its heading
//   [contents]     the list of chapters with their pages
//   anything else  a paragraph
// Inside a line, **text** is set in bold.
//
// Usage: make_manual SOURCE.txt OUTPUT.pdf

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

const QString kFamily = QStringLiteral("IPAGothic");
constexpr double kBodyPoints = 10.5;

// Page in millimetres: A4 portrait with the body inside these margins.
constexpr double kPageWidth = 210, kPageHeight = 297;
constexpr double kLeft = 22, kRight = 22, kTop = 20, kBottom = 22;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kAccent(0x1f, 0x4e, 0x79);
const QColor kRule(0xb0, 0xb8, 0xc4);
const QColor kTableHead(0xe4, 0xea, 0xf1);

enum class Kind { Title, Chapter, Section, Step, Bullet, Row, Contents, Paragraph };

struct Block {
    Kind kind;
    QString text;
    QStringList cells;  // of a table row
    int line;
};

std::vector<Block> Parse(const QString& source)
{
    std::vector<Block> blocks;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        Block b{Kind::Paragraph, line, {}, i + 1};
        auto take = [&](Kind kind, qsizetype prefix) {
            b.kind = kind;
            b.text = line.mid(prefix).trimmed();
        };
        const qsizetype dot = line.indexOf(QLatin1String(". "));
        const bool numbered = dot > 0 && std::all_of(line.begin(), line.begin() + dot, [](QChar c) { return c.isDigit(); });
        if (line.startsWith(QLatin1String("### "))) {
            take(Kind::Section, 4);
        } else if (line.startsWith(QLatin1String("## "))) {
            take(Kind::Chapter, 3);
        } else if (line.startsWith(QLatin1String("# "))) {
            take(Kind::Title, 2);
        } else if (line.startsWith(QLatin1String("- "))) {
            take(Kind::Bullet, 2);
        } else if (numbered) {
            take(Kind::Step, dot + 2);
        } else if (line == QLatin1String("[contents]")) {
            take(Kind::Contents, line.size());
        } else if (line.size() > 1 && line.startsWith(QLatin1Char('|')) && line.endsWith(QLatin1Char('|'))) {
            b.kind = Kind::Row;
            for (const QString& cell : line.mid(1, line.size() - 2).split(QLatin1Char('|')))
                b.cells << cell.trimmed();
        }
        blocks.push_back(b);
    }
    return blocks;
}

QTextCharFormat Chars(double points, const QColor& colour = kInk, bool bold = false)
{
    QTextCharFormat format;
    format.setFontFamilies({kFamily});
    format.setFontPointSize(points);
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Text with its **bold** runs.
void InsertRich(QTextCursor& cursor, const QString& text, const QTextCharFormat& plain)
{
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    const QStringList parts = text.split(QLatin1String("**"));
    for (int i = 0; i < parts.size(); ++i)
        cursor.insertText(parts[i], i % 2 ? bold : plain);
}

// Margins, paddings and borders of the layout are pixels of a 96 dpi screen,
// which it scales to the device.
double Points(double pt) { return pt * 96.0 / 72.0; }

QTextBlockFormat Spaced(double beforePt, double afterPt, double lineHeightPercent = 135)
{
    QTextBlockFormat format;
    format.setTopMargin(Points(beforePt));
    format.setBottomMargin(Points(afterPt));
    format.setLineHeight(lineHeightPercent, QTextBlockFormat::ProportionalHeight);
    return format;
}

// What one layout pass learns and the next one uses.
struct Pagination {
    std::map<int, int> chapterPage;  // by source line, from 1
    std::set<int> breakBefore;       // headings moved to the next page to stay with their text
    bool operator==(const Pagination&) const = default;
};

struct Built {
    std::map<int, QTextBlock> headings;  // by source line
    std::map<int, QTextBlock> followers; // the first block after each heading
    std::map<int, int> leadingHeading;   // a heading right below another: the first of them
};

// Fills the document from the blocks, with what the last layout pass learned.
class Builder {
public:
    explicit Builder(QTextDocument& doc) : doc_(doc) {}

    Built Build(const std::vector<Block>& blocks, const Pagination& pages)
    {
        doc_.clear();
        QTextCursor cursor(&doc_);
        Built built;
        QTextList* steps = nullptr;
        QTextList* bullets = nullptr;
        QTextTable* table = nullptr;
        int pendingHeading = 0;
        bool first = true;
        for (const Block& b : blocks) {
            if (b.kind != Kind::Step)
                steps = nullptr;
            if (b.kind != Kind::Bullet)
                bullets = nullptr;
            if (b.kind != Kind::Row && table) {
                cursor.movePosition(QTextCursor::End);
                table = nullptr;
            }
            if (b.kind == Kind::Row && table) {
                table->appendRows(1);
                FillRow(*table, table->rows() - 1, b.cells, false);
                continue;
            }
            QTextBlockFormat format;
            switch (b.kind) {
            case Kind::Title: format = Spaced(0, 10, 120); break;
            case Kind::Chapter: format = Spaced(16, 6, 120); break;
            case Kind::Section: format = Spaced(10, 3, 120); break;
            case Kind::Step:
            case Kind::Bullet: format = Spaced(1, 1); break;
            case Kind::Paragraph: format = Spaced(2, 3); break;
            case Kind::Row:
            case Kind::Contents: format = Spaced(4, 4); break;
            }
            if (pages.breakBefore.count(b.line))
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            // List numbers and bullets take the block's own character format.
            if (first) {
                cursor.setBlockFormat(format);
                cursor.setBlockCharFormat(Chars(kBodyPoints));
            } else {
                cursor.insertBlock(format, Chars(kBodyPoints));
            }
            first = false;
            const bool heading = b.kind == Kind::Title || b.kind == Kind::Chapter || b.kind == Kind::Section;
            if (pendingHeading) {
                built.followers[pendingHeading] = cursor.block();
                if (heading) {
                    const auto above = built.leadingHeading.find(pendingHeading);
                    built.leadingHeading[b.line] = above == built.leadingHeading.end() ? pendingHeading : above->second;
                }
                pendingHeading = 0;
            }
            switch (b.kind) {
            case Kind::Title:
                InsertRich(cursor, b.text, Chars(20, kAccent, true));
                break;
            case Kind::Chapter:
                InsertRich(cursor, b.text, Chars(14, kAccent, true));
                break;
            case Kind::Section:
                InsertRich(cursor, b.text, Chars(11.5, kAccent, true));
                break;
            case Kind::Step:
                AddToList(cursor, steps, QTextListFormat::ListDecimal);
                InsertRich(cursor, b.text, Chars(kBodyPoints));
                break;
            case Kind::Bullet:
                AddToList(cursor, bullets, QTextListFormat::ListDisc);
                InsertRich(cursor, b.text, Chars(kBodyPoints));
                break;
            case Kind::Paragraph:
                InsertRich(cursor, b.text, Chars(kBodyPoints));
                break;
            case Kind::Row:
                table = NewTable(cursor, static_cast<int>(b.cells.size()));
                FillRow(*table, 0, b.cells, true);
                break;
            case Kind::Contents:
                InsertContents(cursor, blocks, pages);
                break;
            }
            if (heading) {
                built.headings[b.line] = cursor.block();
                pendingHeading = b.line;
            }
        }
        return built;
    }

private:
    // The cursor's block joins the list, which starts with it when there is none.
    static void AddToList(QTextCursor& cursor, QTextList*& list, QTextListFormat::Style style)
    {
        if (list) {
            list->add(cursor.block());
            return;
        }
        QTextListFormat format;
        format.setStyle(style);
        format.setIndent(1);
        list = cursor.createList(format);
    }

    QTextTable* NewTable(QTextCursor& cursor, int columns)
    {
        QTextTableFormat format;
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellPadding(Points(3));
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setTopMargin(Points(3));
        format.setBottomMargin(Points(5));
        format.setHeaderRowCount(1);
        return cursor.insertTable(1, columns, format);
    }

    // Rows are ruled across, with no lines between the columns.
    static void FillRow(QTextTable& table, int row, const QStringList& cells, bool heading)
    {
        for (int c = 0; c < table.columns(); ++c) {
            QTextTableCell cell = table.cellAt(row, c);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            if (heading) {
                format.setBackground(kTableHead);
                format.setTopBorder(Points(0.8));
                format.setTopBorderBrush(kAccent);
                format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            }
            format.setBottomBorder(Points(heading ? 0.8 : 0.5));
            format.setBottomBorderBrush(heading ? kAccent : kRule);
            format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cell.setFormat(format);
            if (c >= cells.size())
                continue;
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setBlockFormat(Spaced(0, 0, 125));
            InsertRich(cursor, cells[c], Chars(heading ? 10 : 9.5, kInk, heading));
        }
    }

    void InsertContents(QTextCursor& cursor, const std::vector<Block>& blocks, const Pagination& pages)
    {
        InsertRich(cursor, QStringLiteral("目次"), Chars(12, kAccent, true));
        QTextTableFormat format;
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setBorder(0);
        format.setCellPadding(Points(1.5));
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 70));
        format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 88),
                                          QTextLength(QTextLength::PercentageLength, 12)});
        format.setBottomMargin(Points(6));
        std::vector<const Block*> chapters;
        for (const Block& b : blocks)
            if (b.kind == Kind::Chapter)
                chapters.push_back(&b);
        if (chapters.empty())
            return;
        QTextTable* table = cursor.insertTable(static_cast<int>(chapters.size()), 2, format);
        for (size_t r = 0; r < chapters.size(); ++r) {
            QTextCursor text = table->cellAt(static_cast<int>(r), 0).firstCursorPosition();
            InsertRich(text, chapters[r]->text, Chars(kBodyPoints));
            QTextCursor page = table->cellAt(static_cast<int>(r), 1).firstCursorPosition();
            QTextBlockFormat right;
            right.setAlignment(Qt::AlignRight);
            page.setBlockFormat(right);
            const auto found = pages.chapterPage.find(chapters[r]->line);
            page.insertText(found == pages.chapterPage.end() ? QStringLiteral("–") : QString::number(found->second),
                            Chars(kBodyPoints));
        }
        cursor.movePosition(QTextCursor::End);
    }

    QTextDocument& doc_;
};

double Millimetres(double mm, int dpi) { return mm * dpi / 25.4; }

// Every character must come from IPAGothic: a fallback face would print, but
// from a font that the manual does not embed on purpose, or as boxes.
bool AllGlyphsPresent(const QTextDocument& doc)
{
    const QFont font(kFamily);
    if (QFontInfo(font).family() != kFamily) {
        std::fprintf(stderr, "make_manual: the font %s is not installed (fonts-ipafont-gothic)\n", qPrintable(kFamily));
        return false;
    }
    // The face itself: QFontMetrics would also answer for the fallback faces.
    const QRawFont face = QRawFont::fromFont(font);
    const QString text = doc.toPlainText();
    bool ok = true;
    for (const uint c : text.toUcs4()) {
        if (c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0xfffc)
            continue;
        if (!face.supportsCharacter(c)) {
            std::fprintf(stderr, "make_manual: %s has no glyph for U+%04X\n", qPrintable(kFamily), c);
            ok = false;
        }
    }
    return ok;
}

class PageDecoration {
public:
    PageDecoration(QString title, int dpi) : title_(std::move(title)), dpi_(dpi) {}

    void Draw(QPainter& painter, int page, int pages) const
    {
        const double left = Millimetres(kLeft, dpi_), right = Millimetres(kPageWidth - kRight, dpi_);
        QFont font(kFamily);
        font.setPointSizeF(8.5);
        painter.setFont(font);
        painter.setPen(QPen(kRule, Millimetres(0.2, dpi_)));
        if (page > 1) {
            const double y = Millimetres(kTop - 6, dpi_);
            painter.drawLine(QPointF(left, y), QPointF(right, y));
            painter.setPen(kAccent);
            painter.drawText(QRectF(left, y - Millimetres(6, dpi_), right - left, Millimetres(5.5, dpi_)),
                             Qt::AlignRight | Qt::AlignBottom, title_);
        }
        painter.setPen(kInk);
        const double y = Millimetres(kPageHeight - kBottom + 8, dpi_);
        painter.drawText(QRectF(left, y, right - left, Millimetres(6, dpi_)), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("%1 / %2").arg(page).arg(pages));
    }

private:
    QString title_;
    int dpi_;
};

int PageOf(const QTextDocument& doc, const QTextBlock& block)
{
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    return static_cast<int>(rect.top() / doc.pageSize().height()) + 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manual SOURCE.txt OUTPUT.pdf\n");
        return 2;
    }
    // A build tool shows no window and must run where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFile sourceFile(QString::fromLocal8Bit(argv[1]));
    if (!sourceFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<Block> blocks = Parse(QString::fromUtf8(sourceFile.readAll()));
    QString title;
    for (const Block& b : blocks)
        if (b.kind == Kind::Title && title.isEmpty())
            title = b.text;

    // A failed run must not leave a PDF that looks newer than its source.
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    QPdfWriter writer(&output);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vantrella"));
    const int dpi = writer.resolution();

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDocumentMargin(0);
    QFont base(kFamily);
    base.setPointSizeF(kBodyPoints);
    doc.setDefaultFont(base);
    const QSizeF body(Millimetres(kPageWidth - kLeft - kRight, dpi), Millimetres(kPageHeight - kTop - kBottom, dpi));
    doc.setPageSize(body);

    // Headings that end a page move to the next one, the first of them in each
    // pass, since a move shifts only what follows it. Then the contents take the
    // chapters' pages, which changes no page: the contents keep their size.
    Builder builder(doc);
    Pagination pages;
    for (int pass = 0;; ++pass) {
        const Built built = builder.Build(blocks, pages);
        Pagination next = pages;
        for (const auto& [line, heading] : built.headings) {
            const auto follower = built.followers.find(line);
            if (follower == built.followers.end() || PageOf(doc, follower->second) == PageOf(doc, heading))
                continue;
            // Headings one below the other move together.
            const auto leading = built.leadingHeading.find(line);
            if (next.breakBefore.insert(leading == built.leadingHeading.end() ? line : leading->second).second)
                break;
        }
        if (next.breakBefore == pages.breakBefore)
            for (const Block& b : blocks)
                if (b.kind == Kind::Chapter)
                    next.chapterPage[b.line] = PageOf(doc, built.headings.at(b.line));
        if (next == pages)
            break;
        if (pass == 200) {
            std::fprintf(stderr, "make_manual: the pages do not settle\n");
            return 1;
        }
        pages = next;
    }
    if (!AllGlyphsPresent(doc))
        return 1;

    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    const PageDecoration decoration(title, dpi);
    const int pageCount = doc.pageCount();
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        decoration.Draw(painter, page + 1, pageCount);
        painter.save();
        painter.translate(Millimetres(kLeft, dpi), Millimetres(kTop, dpi) - page * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end() || !output.commit()) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
