#include "files/DocumentFile.h"

#include <exception>
#include <new>

#include "files/AppSetting.h"
#include "files/CaseJson.h"
#include "files/JsonFile.h"
#include "files/JsonWriter.h"
#include "model/Services.h"
#include "util/WholeFile.h"
#include "util/TextUtil.h"

using nlohmann::json;

namespace {

const std::string NOT_OPENED = "データファイルを開けません。";
const char* const DAMAGED = "データファイルが壊れているため開けません。";
const char* const TOO_LARGE = "データファイルが大きすぎるため開けません。";

std::string NotOurFile() { return std::string("このファイルは ") + PROGRAM_DISPLAY_NAME + " のデータファイルではありません。"; }

// -1 for a file without a version, 1 for any later one.
int VersionClass(const json& root)
{
    const json* v = JsonField::Optional(root, "fileversion");
    if (!v)
        return -1;
    const double version = JsonField::WholeNumber(*v);
    return version > 0 ? 1 : version < 0 ? -1 : 0;
}

// Where the read cases go; a failed read takes back what it made. A new case
// document comes after the open ones (documents keep the order they were
// made in), so its index is known without asking for the list.
class CaseSink {
public:
    CaseSink(int mode, std::vector<Dataset::CCase>& list)
        : mode_(mode), list_(list), listSize_(list.size()),
          firstDocument_(mode == READ_OPEN ? Services().GetCaseCount() : 0)
    {
    }

    void Reserve(size_t n)
    {
        if (mode_ == READ_LIST)
            list_.reserve(listSize_ + n);
    }

    Dataset::CCase* Add()
    {
        if (mode_ == READ_LIST)
            return &list_.emplace_back();
        Dataset::CCase* c = Services().NewCaseDocument();
        if (c)
            ++documents_;
        return c;
    }

    // The document's window follows its case: the case last added.
    void Opened(const Dataset::CCase& c)
    {
        if (mode_ != READ_OPEN)
            return;
        const int n = static_cast<int>(firstDocument_ + documents_ - 1);
        Services().SetCaseTitle(n, c.caseName);
        Services().SetCaseWorldRange(n, c.rangeMin, c.rangeMax);
    }

    void Undo()
    {
        list_.resize(listSize_);
        // The last first, so that the others keep their index.
        for (; documents_ > 0; --documents_)
            Services().RemoveCase(static_cast<int>(firstDocument_ + documents_ - 1));
    }

private:
    int mode_;
    std::vector<Dataset::CCase>& list_;
    size_t listSize_;
    size_t firstDocument_;
    size_t documents_ = 0;
};

}  // namespace

bool SaveDataFile(const std::string& path)
{
    if (path.empty())
        return false;
    const std::vector<Dataset::CCase*> cases = Services().GetCaseList();
    // Written straight from the cases, as the JSON library would dump them.
    JsonWriter w;
    w.BeginObject();
    if (!cases.empty()) {
        w.Key("casearray").BeginArray();
        for (const Dataset::CCase* c : cases)
            WriteCaseJson(w, *c);
        w.EndArray();
    }
    w.Key("filetype").Text(DOCUMENT_FILE_TYPE);
    w.Key("fileversion").Integer(DOCUMENT_FILE_VERSION);
    if (!cases.empty()) {
        w.Key("place").Text(cases.front()->place);
        w.Key("site").Text(cases.front()->site);
    }
    w.EndObject();
    if (w.Failed())
        return false;
    w.Output() += "\r\n";
    if (!WriteWholeFile(path, w.Output()))
        return false;

    for (Dataset::CCase* c : cases)
        MarkCaseSaved(*c);
    CServices& services = Services();
    services.AddRecentFile(path);
    services.SetCurrentPath(path);
    services.SetDocumentFileName(GetPathFileName(path));
    services.SetProjectModified(false);
    services.UpdateFrameTitle();
    return true;
}

bool CheckDataFile(const std::string& path)
{
    json root;
    if (!ReadJsonFile(path, root)) {
        Services().AppMessageBox(NOT_OPENED);
        return false;
    }
    const json* type = root.is_object() ? JsonField::Optional(root, "filetype") : nullptr;
    if (!type || !type->is_string() || type->get_ref<const std::string&>() != DOCUMENT_FILE_TYPE) {
        Services().AppMessageBox(NotOurFile());
        return false;
    }
    return true;
}

bool ReadDataFile(const std::string& path, int mode, std::string& message, std::vector<Dataset::CCase>& cases)
{
    using namespace JsonField;
    message.clear();
    if (mode != READ_OPEN && mode != READ_LIST)
        return false;
    json root;
    if (!ReadJsonFile(path, root))
        return false;

    CServices& services = Services();
    const std::string previousPath = services.GetCurrentPath();
    const bool previousModified = services.IsProjectModified();
    CaseSink sink(mode, cases);
    // Once the file is known to be ours, a refusal is the file's fault and
    // says so; before, the pre-check has told the user already.
    bool ours = false;
    const auto fail = [&](const char* refusal) {
        sink.Undo();
        if (mode == READ_OPEN) {
            services.SetCurrentPath(previousPath);
            services.SetProjectModified(previousModified);
        }
        message = ours && refusal ? refusal : "";
        return false;
    };
    try {
        const json* type = root.is_object() ? Optional(root, "filetype") : nullptr;
        if (!type || !type->is_string())
            return false;
        if (type->get_ref<const std::string&>() != DOCUMENT_FILE_TYPE) {
            message = std::string("このファイルは「") + PROGRAM_DISPLAY_NAME + "」のものではありません。";
            return false;
        }
        ours = true;
        const int version = VersionClass(root);
        if (version > 0) {
            message = "このファイルでは対応できません。";
            return false;
        }
        if (mode == READ_LIST && version < 0)
            message = "他ファイルからのケースコピーを行う場合、設定の確認と再計算を行ってください。";
        if (mode == READ_OPEN)
            services.SetCurrentPath(path);

        std::string site, place;
        if (const json* v = Optional(root, "site"))
            site = Text(*v);
        if (const json* v = Optional(root, "place"))
            place = Text(*v);

        const json::array_t& stored = OptionalArray(root, "casearray");
        sink.Reserve(stored.size());
        for (const json& object : stored) {
            Dataset::CCase* c = sink.Add();
            if (!c)
                return fail(nullptr);  // not the file's fault
            CaseFromJson(object, version < 0, *c);
            c->site = site;
            c->place = place;
            sink.Opened(*c);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return fail(TOO_LARGE);
    } catch (const std::exception&) {
        // A damaged file leaves nothing half-read behind.
        return fail(DAMAGED);
    }
}

bool OpenDataFile(const std::string& path)
{
    std::string message;
    std::vector<Dataset::CCase> none;
    CServices& services = Services();
    if (!ReadDataFile(path, READ_OPEN, message, none)) {
        if (!message.empty())
            services.ShowMessage(message, PROGRAM_DISPLAY_NAME, MB_OK | MB_ICONWARNING);
        return false;
    }
    services.AddRecentFile(path);
    services.ResetActiveView();
    services.SetDocumentFileName(GetPathFileName(path));
    if (CAppSetting* setting = services.GetAppSetting())
        setting->path_prjfile = path;
    // Only a list-mode read warns and goes on; an open that succeeds has nothing to say.
    return true;
}
