/*
 * Holds the XML of a minimal workbook package as string literals, so a new workbook needs no
 * template file. BlankPackageParts gives the fixed parts, which refer to each other by name;
 * BlankWorksheet gives the content of one sheet. The package lists no sheet, so whoever adds one
 * must also enter it in the content types, the relationships and the workbook part.
 */
#include "platform/xlsx/XlsxBlank.h"

namespace xlsx {

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

}  // namespace

std::vector<std::pair<std::string, std::string>> BlankPackageParts()
{
    const std::string d = kDeclaration;
    // Part names must agree across the entries: _rels/.rels leads to xl/workbook.xml, whose
    // relationships lead to styles.xml in the same folder, and the content types list both. The
    // workbook part declares xmlns:r without using it, because Book::AddSheet refuses to work
    // without that prefix. rId1 is taken by the style sheet, so the first added sheet gets rId2.
    return {
        {"[Content_Types].xml",
         d + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
             R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
             R"(<Default Extension="xml" ContentType="application/xml"/>)"
             R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
             R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
             R"(</Types>)"},
        {"_rels/.rels",
         d + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
             R"(</Relationships>)"},
        {"xl/workbook.xml",
         d + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
             R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
             R"(<bookViews><workbookView/></bookViews><sheets/><calcPr calcId="191029"/></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         d + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
             R"(</Relationships>)"},
        {"xl/styles.xml", d + R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"},
    };
}

std::string BlankWorksheet()
{
    // The elements follow the order that the worksheet schema demands, so a new one must go in its
    // place and not simply at the end. Margins are in inches, the row height in points.
    return std::string(kDeclaration) +
           R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
           R"(<dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>)"
           R"(<sheetFormatPr defaultRowHeight="13.5"/><sheetData/>)"
           R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
           R"(</worksheet>)";
}

}  // namespace xlsx
