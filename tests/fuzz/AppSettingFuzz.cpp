// The settings file on any bytes: either every field is read or every field
// has its default; what was read saves and loads back the same.

#include <cstdint>

#include "files/AppSetting.h"
#include "util/Runtime.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

bool Same(const CAppSetting& a, const CAppSetting& b)
{
    return a.path_prjfile == b.path_prjfile && a.path_output_excel == b.path_output_excel &&
           a.path_output_pilepos == b.path_output_pilepos && a.path_output_cad == b.path_output_cad &&
           a.show_sakukou_dim == b.show_sakukou_dim && a.show_scaffold == b.show_scaffold;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const FuzzFolder& folder = FuzzFolder::Get();
    SetProgramFolderOverride(folder.Path());
    folder.WriteInput("setting.json", data, size);

    CAppSetting setting;
    setting.show_scaffold = false;
    if (!setting.Load()) {
        FUZZ_CHECK(Same(setting, CAppSetting()));
        return 0;
    }
    FUZZ_CHECK(setting.Save());
    CAppSetting again;
    FUZZ_CHECK(again.Load());
    FUZZ_CHECK(Same(setting, again));
    return 0;
}
