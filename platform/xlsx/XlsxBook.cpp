/*
 * Keeps a spreadsheet package in memory, finds its parts through relationships and edits its sheet
 * list, defined names and print areas. Opening parses the package-level parts into XML trees and
 * makes an entry per sheet; a template's worksheet is parsed only when Edit asks for it. Changes
 * go into the trees and set a flag per part, and Save puts back only parts that report a change,
 * so the others stay as loaded. The sheet entries hold nodes of the workbook tree, so the two must
 * be rebuilt together.
 */
#include "platform/xlsx/XlsxBook.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/xlsx/XlsxBlank.h"
#include "platform/xlsx/XlsxXml.h"

namespace xlsx {

namespace {

// Both the stem of the relationship types below and the namespace of the id attribute on sheet
// elements. It has to be defined first, since globals of one file are initialised from top to
// bottom.
const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kOfficeDocument = kRelationships + "/officeDocument";
const std::string kWorksheetType = kRelationships + "/worksheet";
const std::string kStylesType = kRelationships + "/styles";
const std::string kCalcChainType = kRelationships + "/calcChain";
const std::string kAppType = kRelationships + "/extended-properties";
const char* const kWorksheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// The schema's order of the workbook's children, given to ChildInOrder so that a new element lands
// in its place, for example definedNames before calcPr.
const std::initializer_list<const char*> kWorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
    "functionGroups", "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews",
    "pivotCaches", "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects",
    "extLst"};

std::string FolderOf(const std::string& part)
{
    // The slash is kept so that a name can be appended directly: "xl/workbook.xml" gives "xl/",
    // and a name without a slash gives an empty folder.
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string RelsPartOf(const std::string& part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    const std::string folder = FolderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// A relationship target as a part name: relative to the source's folder, or
// absolute from the package root, with "." and ".." resolved.
std::string ResolveTarget(const std::string& folder, const std::string& target)
{
    // With the folder "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" becomes "docProps/app.xml", and "/xl/styles.xml" ignores the folder.
    const std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // More ".." than there are folders stops at the package root instead of failing.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& s : segments)
        resolved += (resolved.empty() ? "" : "/") + s;
    return resolved;
}

std::string QuoteSheetName(const std::string& name)
{
    // Quotes are added even to names that could do without them, which formulas allow. An
    // apostrophe inside is doubled: A'B becomes 'A''B'.
    std::string quoted = "'";
    for (char c : name) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

bool IsNamePart(unsigned char c)
{
    // Bytes from 0x80 up count as letters, so a UTF-8 name stays in one piece. The parameter is
    // unsigned because isalnum is undefined for negative values.
    return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80;
}

// The formula with every reference to sheet `from` pointing at sheet `to`.
// Texts in double quotes are left alone.
std::string RenameInFormula(const std::string& f, const std::string& from, const std::string& to)
{
    // Copies the formula token by token: quoted text, quoted name, bare name, or a single other
    // character. Renaming Data to My Data turns Data!$A$1&"Data!" into 'My Data'!$A$1&"Data!".
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"') {
            size_t j = i + 1;
            // Inside a text two quotes stand for one and are skipped as a pair; a lone quote ends
            // it. Without an end quote j stops at the end of the formula, and append cuts the
            // length to what is there.
            while (j < f.size() && !(f[j] == '"' && (j + 1 >= f.size() || f[j + 1] != '"')))
                j += f[j] == '"' ? 2 : 1;
            out.append(f, i, j + 1 - i);
            i = j + 1;
        } else if (c == '\'') {
            std::string name;
            size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == '\'') {
                    if (j + 1 < f.size() && f[j + 1] == '\'') {
                        name += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += f[j++];
            }
            // A quoted token is a sheet reference only when "!" follows it directly. The name was
            // collected with doubled apostrophes undone, so it compares with the plain sheet name;
            // tokens that do not match are copied as they were written.
            if (j + 1 < f.size() && f[j + 1] == '!' && EqualNoCase(name, from))
                out += QuoteSheetName(to);
            else
                out.append(f, i, std::min(j + 1, f.size()) - i);
            i = j + 1;
        } else if (IsNamePart(static_cast<unsigned char>(c)) &&
                   (i == 0 || !IsNamePart(static_cast<unsigned char>(f[i - 1])))) {
            size_t j = i;
            while (j < f.size() && IsNamePart(static_cast<unsigned char>(f[j])))
                ++j;
            // The whole run of name characters is compared, so renaming Data leaves Data2!A1
            // alone.
            const std::string name = f.substr(i, j - i);
            if (j < f.size() && f[j] == '!' && EqualNoCase(name, from))
                out += QuoteSheetName(to);
            else
                out += name;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

Book::Book() = default;
Book::~Book() = default;

bool Book::OpenTemplate(const std::string& zipBytes, std::string& error)
{
    return package_.Load(zipBytes, error) && OpenPackage(error);
}

bool Book::OpenBlank(std::string& error)
{
    // Starts from an empty package, so no part of a workbook opened before remains.
    package_ = Package();
    for (auto& [name, xml] : BlankPackageParts())
        package_.Put(name, xml);
    if (!OpenPackage(error))
        return false;
    // The blank style sheet is a bare root element, so its defaults are added once it is loaded. A
    // template keeps its own styles and skips this step.
    styles_.AddMissingDefaults();
    return true;
}

bool Book::LoadPart(const std::string& name, pugi::xml_document& doc, const char* root, std::string& error) const
{
    const Package::Part* part = package_.Find(name);
    if (!part) {
        error = "the package has no part " + name;
        return false;
    }
    if (!LoadXml(part->data, doc, root)) {
        error = "the part " + name + " cannot be read";
        return false;
    }
    return true;
}

std::string Book::RelationshipTarget(const pugi::xml_document& rels, const std::string& folder,
                                     const std::string& type) const
{
    // The first match wins. Targets marked External lie outside the package and name no part, so
    // they are passed over. The result is empty when nothing matches, which callers must test.
    for (pugi::xml_node r : rels.document_element().children("Relationship"))
        if (type == r.attribute("Type").value() && std::strcmp(r.attribute("TargetMode").value(), "External") != 0)
            return ResolveTarget(folder, r.attribute("Target").value());
    return {};
}

bool Book::OpenPackage(std::string& error)
{
    // The entries go first, because their nodes belong to the workbook tree that is parsed anew
    // below.
    sheets_.clear();
    typesChanged_ = workbookChanged_ = relsChanged_ = appChanged_ = false;
    pugi::xml_document rootRels;
    if (!LoadPart("[Content_Types].xml", types_, "Types", error) ||
        !LoadPart("_rels/.rels", rootRels, "Relationships", error))
        return false;
    // The workbook is found by its relationship type and not by a fixed name, so a package that
    // calls it something other than xl/workbook.xml opens too.
    workbookPart_ = RelationshipTarget(rootRels, "", kOfficeDocument);
    appPart_ = RelationshipTarget(rootRels, "", kAppType);
    if (workbookPart_.empty()) {
        error = "the package holds no workbook";
        return false;
    }
    workbookRelsPart_ = RelsPartOf(workbookPart_);
    if (!LoadPart(workbookPart_, workbook_, "workbook", error) ||
        !LoadPart(workbookRelsPart_, workbookRels_, "Relationships", error))
        return false;
    // The part with the titles is optional. If its name is empty, RenameInTitles returns at once;
    // if it names a part the package lacks, the tree stays empty and there is nothing to rename.
    app_.reset();
    if (!appPart_.empty() && package_.Find(appPart_)) {
        std::string ignored;
        if (!LoadPart(appPart_, app_, "Properties", ignored))
            appPart_.clear();  // only titles live there; a damaged one is left alone
    }

    // A file may bind any prefix to the relationships namespace, though r is usual, so sheet ids
    // are read and written with the one declared here. If the root declares none, sheets cannot be
    // tied to their parts and AddSheet refuses.
    relsPrefix_.clear();
    for (pugi::xml_attribute a : workbook_.document_element().attributes())
        if (std::strncmp(a.name(), "xmlns:", 6) == 0 && kRelationships == a.value())
            relsPrefix_ = a.name() + 6;
    const std::string idName = relsPrefix_ + ":id";
    const std::string folder = FolderOf(workbookPart_);
    // Sheets of other types, such as chart sheets, get an entry too, so that an index here equals
    // the sheet's position in the workbook, which SetPrintArea relies on. Only worksheets must
    // have their part present and can be edited.
    for (pugi::xml_node s : workbook_.document_element().child("sheets").children("sheet")) {
        SheetEntry entry;
        entry.name = s.attribute("name").value();
        entry.node = s;
        const std::string id = relsPrefix_.empty() ? std::string() : s.attribute(idName.c_str()).value();
        for (pugi::xml_node r : workbookRels_.document_element().children("Relationship"))
            if (!id.empty() && id == r.attribute("Id").value()) {
                entry.part = ResolveTarget(folder, r.attribute("Target").value());
                entry.worksheet = kWorksheetType == r.attribute("Type").value();
            }
        if (entry.worksheet && !package_.Find(entry.part)) {
            error = "the worksheet " + entry.name + " is missing";
            return false;
        }
        sheets_.push_back(std::move(entry));
    }
    stylesPart_ = RelationshipTarget(workbookRels_, folder, kStylesType);
    calcChainPart_ = RelationshipTarget(workbookRels_, folder, kCalcChainType);
    // A workbook without a style sheet is refused, since Save hands styles_ to the sheets it
    // writes and needs a part to put changed styles in.
    const Package::Part* styles = stylesPart_.empty() ? nullptr : package_.Find(stylesPart_);
    if (!styles) {
        error = "the workbook has no style sheet";
        return false;
    }
    return styles_.Load(styles->data, error);
}

int Book::FindSheet(const std::string& name) const
{
    // Case is ignored because Excel takes Data and DATA for the same sheet.
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (EqualNoCase(sheets_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

bool Book::CheckSheetName(const std::string& name, std::string& error)
{
    // The limit counts UTF-16 units as Excel does, so a character beyond U+FFFF takes two of the
    // 31. Validity is tested before the length is measured.
    if (name.empty() || !IsValidUtf8(name) || Utf16Length(name) > 31) {
        error = "a sheet name has 1 to 31 characters";
        return false;
    }
    // The cast keeps UTF-8 bytes, which are negative where char is signed, from counting as
    // control characters.
    for (const char c : name)
        if (std::strchr(":\\/?*[]", c) || static_cast<unsigned char>(c) < 0x20) {
            error = "a sheet name cannot hold : \\ / ? * [ ]";
            return false;
        }
    // Excel reserves the name History and rejects an apostrophe at either end, though it accepts
    // one inside.
    if (name.front() == '\'' || name.back() == '\'' || EqualNoCase(name, "History")) {
        error = "not a sheet name Excel accepts: " + name;
        return false;
    }
    return true;
}

int Book::AddSheet(const std::string& name, std::string& error)
{
    if (!CheckSheetName(name, error))
        return -1;
    if (FindSheet(name) >= 0 || relsPrefix_.empty()) {
        error = relsPrefix_.empty() ? "the workbook part cannot take sheets" : "the sheet exists: " + name;
        return -1;
    }
    const std::string folder = FolderOf(workbookPart_);
    std::string part;
    // Takes the first free number: with sheet1.xml and sheet3.xml in use the part becomes
    // sheet2.xml. Added sheets are not in the package before Save, so the entries are searched as
    // well.
    for (int n = 1;; ++n) {
        part = folder + "worksheets/sheet" + std::to_string(n) + ".xml";
        bool used = package_.Find(part) != nullptr;
        for (const SheetEntry& s : sheets_)
            used = used || EqualNoCase(s.part, part);
        if (!used)
            break;
    }
    std::string id;
    for (int n = 1; id.empty(); ++n) {
        const std::string candidate = "rId" + std::to_string(n);
        bool used = false;
        for (pugi::xml_node r : workbookRels_.document_element().children("Relationship"))
            used = used || candidate == r.attribute("Id").value();
        if (!used)
            id = candidate;
    }
    // One above the highest id in use, not the first gap: ids 1 and 5 give 6.
    unsigned sheetId = 0;
    for (const SheetEntry& s : sheets_)
        sheetId = std::max(sheetId, s.node.attribute("sheetId").as_uint());

    // A sheet has to be entered in three places: its content type under the absolute part name, a
    // relationship with a target relative to the workbook's folder, and a sheet element that
    // carries the relationship's id. Without any one of them Excel cannot tie the sheet to its
    // part.
    pugi::xml_node override = types_.document_element().append_child("Override");
    override.append_attribute("PartName") = ("/" + part).c_str();
    override.append_attribute("ContentType") = kWorksheetContent;
    pugi::xml_node rel = workbookRels_.document_element().append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = kWorksheetType.c_str();
    rel.append_attribute("Target") = part.substr(folder.size()).c_str();
    pugi::xml_node sheets = ChildInOrder(workbook_.document_element(), "sheets", kWorkbookOrder);
    pugi::xml_node node = sheets.append_child("sheet");
    node.append_attribute("name") = name.c_str();
    node.append_attribute("sheetId") = sheetId + 1;
    node.append_attribute((relsPrefix_ + ":id").c_str()) = id.c_str();
    typesChanged_ = relsChanged_ = workbookChanged_ = true;

    SheetEntry entry;
    entry.name = name;
    entry.part = part;
    entry.worksheet = true;
    // Makes Save write the part even if no cell was ever touched, since the package does not hold
    // it yet.
    entry.added = true;
    entry.node = node;
    entry.sheet = std::make_unique<Sheet>();
    if (!entry.sheet->Load(BlankWorksheet(), error))
        return -1;
    sheets_.push_back(std::move(entry));
    return SheetCount() - 1;
}

Sheet* Book::Edit(int index, std::string& error)
{
    // A -1 from a failed FindSheet turns into a huge index here, on which at throws
    // std::out_of_range.
    SheetEntry& entry = sheets_.at(static_cast<size_t>(index));
    if (!entry.worksheet) {
        error = "not a worksheet: " + entry.name;
        return nullptr;
    }
    // A sheet is parsed once and later calls return the same object, so edits add up. It is stored
    // only after a successful load; after a failure the next call tries again.
    if (!entry.sheet) {
        auto sheet = std::make_unique<Sheet>();
        if (!sheet->Load(package_.Find(entry.part)->data, error)) {
            error += " (" + entry.name + ")";
            return nullptr;
        }
        entry.sheet = std::move(sheet);
    }
    // The entry owns the sheet through a pointer, so this address stays valid when AddSheet makes
    // the list grow, but not once another workbook is opened.
    return entry.sheet.get();
}

bool Book::RenameSheet(int index, const std::string& name, std::string& error)
{
    SheetEntry& entry = sheets_.at(static_cast<size_t>(index));
    if (!CheckSheetName(name, error))
        return false;
    if (name == entry.name)
        return true;
    const int other = FindSheet(name);
    // Finding the sheet itself means that only the case changes, as from data to Data, which is
    // allowed.
    if (other >= 0 && other != index) {
        error = "the sheet exists: " + name;
        return false;
    }
    const std::string old = entry.name;
    SetAttribute(entry.node, "name", name);
    // Defined names follow the new name; formulas in cells are not touched here. A text is set
    // only if it changed.
    for (pugi::xml_node defined : workbook_.document_element().child("definedNames").children("definedName")) {
        const std::string formula = defined.text().get();
        const std::string renamed = RenameInFormula(formula, old, name);
        if (renamed != formula)
            defined.text().set(renamed.c_str());
    }
    entry.name = name;
    workbookChanged_ = true;
    RenameInTitles(old, name);
    return true;
}

void Book::RenameInTitles(const std::string& from, const std::string& to)
{
    if (appPart_.empty())
        return;
    // TitlesOfParts holds a single vector element whose children are the titles, of sheets as well
    // as of named ranges.
    pugi::xml_node vector = app_.document_element().child("TitlesOfParts").first_child();
    for (pugi::xml_node title : vector.children()) {
        if (title.type() != pugi::node_element)
            continue;
        // A title is the sheet name alone or a range such as Data!Print_Area, with the sheet name
        // bare or quoted. The part from "!" on is kept: renaming Data to Total gives
        // Total!Print_Area.
        const std::string text = title.text().get();
        std::string renamed;
        if (text == from)
            renamed = to;
        else if (text.rfind(from + "!", 0) == 0)
            renamed = to + text.substr(from.size());
        else if (text.rfind(QuoteSheetName(from) + "!", 0) == 0)
            renamed = QuoteSheetName(to) + text.substr(QuoteSheetName(from).size());
        if (!renamed.empty()) {
            title.text().set(renamed.c_str());
            appChanged_ = true;
        }
    }
}

void Book::SetPrintArea(int index, const Range& range)
{
    pugi::xml_node names = ChildInOrder(workbook_.document_element(), "definedNames", kWorkbookOrder);
    pugi::xml_node area;
    // A print area is a defined name tied to a sheet by its position. The attribute's presence is
    // tested as well, because as_int gives 0 when it is missing and a workbook-wide name would
    // then pass for the first sheet's.
    for (pugi::xml_node d : names.children("definedName"))
        if (std::strcmp(d.attribute("name").value(), "_xlnm.Print_Area") == 0 &&
            d.attribute("localSheetId") && d.attribute("localSheetId").as_int() == index)
            area = d;
    if (!area) {
        area = names.append_child("definedName");
        area.append_attribute("name") = "_xlnm.Print_Area";
        area.append_attribute("localSheetId") = index;
    }
    // Gives a text such as 'Data'!$A$1:$R$17. An earlier area of the same sheet is overwritten, so
    // a sheet does not gather several.
    const std::string text = QuoteSheetName(SheetName(index)) + "!" + AbsoluteRangeName(range);
    area.text().set(text.c_str());
    workbookChanged_ = true;
}

void Book::RemoveCalcChain()
{
    if (calcChainPart_.empty())
        return;
    // Excel rebuilds the chain; a stale one makes it report a damaged file.
    package_.Remove(calcChainPart_);
    const std::string folder = FolderOf(workbookPart_);
    pugi::xml_node rels = workbookRels_.document_element();
    for (pugi::xml_node r = rels.first_child(); r;) {
        // The next node is fetched before the removal, since a removed node leads nowhere.
        pugi::xml_node next = r.next_sibling();
        if (kCalcChainType == r.attribute("Type").value()) {
            rels.remove_child(r);
            relsChanged_ = true;
        }
        r = next;
    }
    pugi::xml_node types = types_.document_element();
    for (pugi::xml_node o = types.first_child(); o;) {
        pugi::xml_node next = o.next_sibling();
        // Content types write part names with a leading slash, so one is added for the comparison.
        // The entry must go along with the part, or it would name one that no longer exists.
        if (EqualNoCase(o.attribute("PartName").value(), "/" + calcChainPart_)) {
            types.remove_child(o);
            typesChanged_ = true;
        }
        o = next;
    }
    // An empty name makes the call from a later Save return at once.
    calcChainPart_.clear();
}

bool Book::Save(std::string& zipBytes, std::string& error)
{
    if (sheets_.empty()) {
        error = "a workbook needs at least one sheet";
        return false;
    }
    bool cellsChanged = false;
    for (SheetEntry& entry : sheets_) {
        // Sheets never opened, or opened and left unchanged, keep the bytes they were loaded with.
        if (!entry.sheet || !(entry.sheet->Modified() || entry.added))
            continue;
        package_.Put(entry.part, entry.sheet->Save(styles_));
        cellsChanged = cellsChanged || entry.sheet->CellsChanged();
    }
    // Styles come after the sheets, so that whatever saving a sheet adds to styles_ is still
    // written.
    if (styles_.Modified())
        package_.Put(stylesPart_, styles_.Save());
    if (cellsChanged) {
        // No cached results are written: both Excel and LibreOffice compute on opening.
        pugi::xml_node calc = ChildInOrder(workbook_.document_element(), "calcPr", kWorkbookOrder);
        if (SetAttribute(calc, "fullCalcOnLoad", "1"))
            workbookChanged_ = true;
        RemoveCalcChain();
    }
    // These tests have to follow the recalculation step, which can itself change the workbook, the
    // relationships and the content types.
    if (workbookChanged_)
        package_.Put(workbookPart_, SaveXml(workbook_));
    if (relsChanged_)
        package_.Put(workbookRelsPart_, SaveXml(workbookRels_));
    if (typesChanged_)
        package_.Put("[Content_Types].xml", SaveXml(types_));
    if (appChanged_)
        package_.Put(appPart_, SaveXml(app_));
    // The flags stay set and the trees stay loaded, so the book can be edited further and saved
    // again.
    return package_.Save(zipBytes, error);
}

}  // namespace xlsx
