#pragma once
// A workbook package being edited: its workbook part, relationships, content
// types, style sheet and the worksheets that are edited. A part nobody edits is
// written back exactly as it was read.

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/xlsx/XlsxPackage.h"
#include "platform/xlsx/XlsxRange.h"
#include "platform/xlsx/XlsxSheet.h"
#include "platform/xlsx/XlsxStyles.h"

namespace xlsx {

class Book {
public:
    Book();
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    bool OpenTemplate(const std::string& zipBytes, std::string& error);
    // The built-in blank package; it has no sheet until one is added.
    bool OpenBlank(std::string& error);

    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    const std::string& SheetName(int index) const { return sheets_[static_cast<size_t>(index)].name; }
    // -1 when there is none; ASCII case is ignored, as Excel does.
    int FindSheet(const std::string& name) const;
    // Appends an empty worksheet; -1 on failure.
    int AddSheet(const std::string& name, std::string& error);
    // The worksheet for editing, read on first use.
    Sheet* Edit(int index, std::string& error);
    // Renames the sheet in the workbook, its defined names and the document
    // properties' list of titles.
    bool RenameSheet(int index, const std::string& name, std::string& error);
    void SetPrintArea(int index, const Range& range);

    // The whole package as zip bytes; the book stays open and can be saved again.
    bool Save(std::string& zipBytes, std::string& error);

    static bool CheckSheetName(const std::string& name, std::string& error);

private:
    struct SheetEntry {
        std::string name;
        std::string part;
        bool worksheet = false;
        bool added = false;
        pugi::xml_node node;  // <sheet> in the workbook part
        std::unique_ptr<Sheet> sheet;
    };

    bool OpenPackage(std::string& error);
    bool LoadPart(const std::string& name, pugi::xml_document& doc, const char* root, std::string& error) const;
    std::string RelationshipTarget(const pugi::xml_document& rels, const std::string& folder,
                                   const std::string& type) const;
    void RenameInTitles(const std::string& from, const std::string& to);
    void RemoveCalcChain();

    Package package_;
    StyleSheet styles_;
    pugi::xml_document types_, workbook_, workbookRels_, app_;
    std::string workbookPart_, workbookRelsPart_, stylesPart_, calcChainPart_, appPart_;
    std::string relsPrefix_;  // the prefix of r:id in the workbook part
    std::vector<SheetEntry> sheets_;
    bool typesChanged_ = false, workbookChanged_ = false, relsChanged_ = false, appChanged_ = false;
};

}  // namespace xlsx
