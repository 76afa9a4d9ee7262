// Writes the template of the quantity workbook, Systems/quantity.xlsx: the two
// pattern sheets "#総括表" and "#数量表" (the workbook writer renames them) with
// their two heading rows, fonts, borders, widths, heights and page set-up.
// The writer fills row 3 onwards and the pile columns from D.
//
// Usage: make_quantity_template OUTPUT.xlsx

#include <cstdio>
#include <string>

#include "platform/xlsx/XlsxBook.h"
#include "platform/xlsx/XlsxFile.h"

namespace {

using xlsx::Range;
using xlsx::StyleChange;

const char* const kFont = "ＭＳ ゴシック";

StyleChange Font(double points)
{
    StyleChange change;
    change.fontName = kFont;
    change.fontPoints = points;
    return change;
}

StyleChange Heading()
{
    StyleChange change = Font(11);
    change.horizontal = "center";
    change.vertical = "center";
    change.box = xlsx::BorderLine{"thin", xlsx::Colour{true, 0}};
    return change;
}

StyleChange Body()
{
    StyleChange change = Font(11);
    change.vertical = "center";
    change.box = xlsx::BorderLine{"thin", xlsx::Colour{true, 0}};
    return change;
}

xlsx::Margins MarginsMm(double left, double right, double top, double bottom, double header, double footer)
{
    auto inches = [](double mm) { return mm / 25.4; };
    return {inches(left), inches(right), inches(top), inches(bottom), inches(header), inches(footer)};
}

// One page wide, as many pages down as the rows need.
xlsx::PageSetup Page(int paper, bool landscape)
{
    xlsx::PageSetup setup;
    setup.paperSize = paper;
    setup.landscape = landscape;
    setup.fitToWidth = 1;
    setup.fitToHeight = 0;
    return setup;
}

constexpr int kA4 = 9, kA3 = 8;

// 総括表: one row per summary item from row 3, its columns pointing into
// 数量表. The form is ruled down to row 32.
void WriteSummary(xlsx::Sheet& s)
{
    s.SetString(1, 1, "総括表");
    s.ChangeStyle({1, 1, 1, 1}, Font(14));
    s.SetRowHeight(1, 1, 27);

    const char* const headings[] = {"工種", "規格", "単位", "数量", "備考"};
    for (int c = 1; c <= 5; ++c)
        s.SetString(2, c, headings[c - 1]);
    s.ChangeStyle({2, 1, 2, 5}, Heading());
    s.ChangeStyle({3, 1, 32, 5}, Body());
    s.SetRowHeight(2, 32, 22.5);

    const double widths[] = {24, 30, 7, 12, 20};
    for (int c = 1; c <= 5; ++c)
        s.SetColumnWidth(c, c, widths[c - 1]);
    s.SetMargins(MarginsMm(20, 15, 20, 15, 8, 8));
    s.SetPageSetup(Page(kA4, false));
    s.SetFitToPage(true);
}

// 数量表: the writer puts 工種, 規格 and 単位 into A3:C3, one column per pile
// from D with the pile labels in row 3, and merges D2 over the pile columns;
// D2 holds the heading of that merged cell.
void WriteQuantity(xlsx::Sheet& s)
{
    s.SetString(1, 1, "数量表");
    s.ChangeStyle({1, 1, 1, 1}, Font(14));
    s.SetRowHeight(1, 1, 27);

    s.SetString(2, 4, "杭No.");
    s.ChangeStyle({2, 1, 2, 4}, Heading());
    s.SetRowHeight(2, 8, 20.25);

    const double widths[] = {22, 26, 6};
    for (int c = 1; c <= 3; ++c)
        s.SetColumnWidth(c, c, widths[c - 1]);
    s.SetMargins(MarginsMm(15, 10, 15, 15, 8, 8));
    s.SetPageSetup(Page(kA3, true));
    s.SetFitToPage(true);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xlsx\n", argv[0]);
        return 2;
    }
    xlsx::Book book;
    std::string error;
    const bool opened = book.OpenBlank(error);
    const int summary = opened ? book.AddSheet("#総括表", error) : -1;
    const int quantity = summary >= 0 ? book.AddSheet("#数量表", error) : -1;
    xlsx::Sheet* summarySheet = quantity >= 0 ? book.Edit(summary, error) : nullptr;
    xlsx::Sheet* quantitySheet = summarySheet ? book.Edit(quantity, error) : nullptr;
    if (!quantitySheet) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    WriteSummary(*summarySheet);
    WriteQuantity(*quantitySheet);
    std::string bytes;
    if (!book.Save(bytes, error) || !xlsx::WriteFileReplacing(argv[1], bytes, false, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
