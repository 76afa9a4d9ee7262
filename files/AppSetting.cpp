#include "files/AppSetting.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "model/WholeFile.h"
#include "model/Runtime.h"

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

std::string CAppSetting::GetFilePath() { return GetProgramFolder() + "setting.json"; }

bool CAppSetting::Save() const
{
    try {
        json root;
        root["fileversion"] = fileversion;
        json& path = root["path"];
        path["path_prjfile"] = path_prjfile;
        path["path_output_excel"] = path_output_excel;
        path["path_output_pilepos"] = path_output_pilepos;
        path["path_output_cad"] = path_output_cad;
        json& show = root["showflg"];
        show["show_sakukou_dim"] = show_sakukou_dim;
        show["show_scaffold"] = show_scaffold;
        return WriteWholeFile(GetFilePath(), root.dump() + "\r\n");
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

struct BadSetting {};

const json* Find(const json& object, const char* key)
{
    if (!object.is_object())
        throw BadSetting();
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void ReadText(const json& object, const char* key, std::string& field)
{
    if (const json* value = Find(object, key)) {
        if (!value->is_string())
            throw BadSetting();
        field = value->get<std::string>();
    }
}

void ReadSwitch(const json& object, const char* key, bool& field)
{
    if (const json* value = Find(object, key)) {
        if (!value->is_boolean())
            throw BadSetting();
        field = value->get<bool>();
    }
}

}  // namespace

bool CAppSetting::Load()
{
    SetDefaults();
    const std::string file = GetFilePath();
    std::string text;
    if (!ReadWholeFile(file, text))
        return false;
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded())
        return false;
    if (root.is_null()) {
        std::printf("can not open data file %s\n", file.c_str());
        return false;
    }
    try {
        // Any version is read alike; it only has to be a number.
        if (const json* version = Find(root, "fileversion"); version && !version->is_number() && !version->is_boolean())
            throw BadSetting();
        if (const json* path = Find(root, "path")) {
            ReadText(*path, "path_prjfile", path_prjfile);
            ReadText(*path, "path_output_excel", path_output_excel);
            ReadText(*path, "path_output_pilepos", path_output_pilepos);
            ReadText(*path, "path_output_cad", path_output_cad);
        }
        if (const json* show = Find(root, "showflg")) {
            ReadSwitch(*show, "show_sakukou_dim", show_sakukou_dim);
            ReadSwitch(*show, "show_scaffold", show_scaffold);
        }
    } catch (const BadSetting&) {
        SetDefaults();
        return false;
    }
    return true;
}
