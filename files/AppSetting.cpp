/*
 * Keeps the program's settings in one JSON file: Save writes every field, and Load starts from the
 * defaults and overwrites what the file holds. Both use the same key names, so a renamed key must
 * change in both.
 */
#include "files/AppSetting.h"

#include "files/JsonFile.h"
#include "util/Runtime.h"

using nlohmann::json;

void CAppSetting::SetDefaults()
{
    path_prjfile.clear();
    path_output_excel.clear();
    path_output_pilepos.clear();
    path_output_cad.clear();
    show_sakukou_dim = true;
    show_scaffold = true;
}

namespace {

// The name is appended as it is, so the folder must come with its closing separator.
std::string FilePath() { return GetProgramFolder() + "setting.json"; }

}  // namespace

bool CAppSetting::Save() const
{
    json root;
    root["fileversion"] = fileversion;
    // The key is created here as null and becomes an object with the first assignment.
    json& path = root["path"];
    path["path_prjfile"] = path_prjfile;
    path["path_output_excel"] = path_output_excel;
    path["path_output_pilepos"] = path_output_pilepos;
    path["path_output_cad"] = path_output_cad;
    json& show = root["showflg"];
    show["show_sakukou_dim"] = show_sakukou_dim;
    show["show_scaffold"] = show_scaffold;
    return WriteJsonFile(FilePath(), root);
}

bool CAppSetting::Load()
{
    using namespace JsonField;
    SetDefaults();
    json root;
    if (!ReadJsonFile(FilePath(), root))
        return false;
    try {
        // Any version is read alike; it only has to be an integer.
        if (const json* v = Optional(root, "fileversion"))
            WholeNumber(*v);
        // A missing key leaves the default in place.
        const auto text = [](const json& object, const char* key, std::string& field) {
            if (const json* v = Optional(object, key))
                field = Text(*v);
        };
        if (const json* path = Optional(root, "path")) {
            text(*path, "path_prjfile", path_prjfile);
            text(*path, "path_output_excel", path_output_excel);
            text(*path, "path_output_pilepos", path_output_pilepos);
            text(*path, "path_output_cad", path_output_cad);
        }
        if (const json* show = Optional(root, "showflg")) {
            if (const json* v = Optional(*show, "show_sakukou_dim"))
                show_sakukou_dim = Boolean(*v);
            if (const json* v = Optional(*show, "show_scaffold"))
                show_scaffold = Boolean(*v);
        }
    } catch (const std::exception&) {
        // Fields read before the error are already set; resetting avoids a mix of file values and
        // defaults.
        SetDefaults();
        return false;
    }
    return true;
}
