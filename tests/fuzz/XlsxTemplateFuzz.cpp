// Opens any bytes as a workbook template and edits every sheet the way the
// writers do; a damaged template must fail or give a workbook, never crash.
// The first byte chooses what the rest is: 0 the whole package; 1, 2 or 3 the
// worksheet, the style sheet or the workbook part of a small package (inside a
// zip the fuzzer could not reach the XML through the compression).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/xlsx/XlsxBlank.h"
#include "platform/xlsx/XlsxBook.h"
#include "platform/xlsx/XlsxPackage.h"

namespace {

std::string PackageWith(int part, const std::string& xml)
{
    xlsx::Package package;
    for (const auto& [name, data] : xlsx::BlankPackageParts())
        package.Put(name, data);
    package.Put("[Content_Types].xml",
                R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                R"(<Default Extension="xml" ContentType="application/xml"/></Types>)");
    package.Put("xl/workbook.xml",
                R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                R"(<sheets><sheet name="#s" sheetId="1" r:id="rId2"/></sheets><definedNames>)"
                R"(<definedName name="n">'#s'!$A$1</definedName></definedNames></workbook>)");
    package.Put("xl/_rels/workbook.xml.rels",
                R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
                R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                R"(</Relationships>)");
    package.Put("xl/worksheets/sheet1.xml", xlsx::BlankWorksheet());
    const char* const names[] = {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/workbook.xml"};
    package.Put(names[part - 1], xml);
    std::string zip, error;
    package.Save(zip, error);
    return zip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int mode = data[0] % 4;
    xlsx::Book book;
    std::string error;
    if (!book.OpenTemplate(mode == 0 ? rest : PackageWith(mode, rest), error))
        return 0;
    for (int i = 0; i < book.SheetCount() && i < 4; ++i) {
        xlsx::Sheet* sheet = book.Edit(i, error);
        if (!sheet)
            continue;
        sheet->SetString(1, 1, "杭番号");
        sheet->SetFormula(2, 3, "SUMPRODUCT(ROUND(D2:F2,1))");
        xlsx::StyleChange change;
        change.fontName = "ＭＳ ゴシック";
        change.fontPoints = 9;
        change.numberFormat = "###0.0";
        change.horizontal = "center";
        change.box = xlsx::BorderLine{"thin", xlsx::Colour{true, 0}};
        sheet->ChangeStyle({1, 1, 3, 4}, change);
        sheet->Merge({5, 1, 5, 2});
        sheet->SetColumnWidth(2, 4, 10);
        sheet->SetRowHeight(2, 3, 18.5);
        sheet->AddRowBreak(3);
        sheet->SetActiveCell(1, 1);
        book.RenameSheet(i, "シート" + std::to_string(i), error);
        book.SetPrintArea(i, {1, 1, 3, 4});
    }
    std::string out;
    book.Save(out, error);
    return 0;
}
