/*
 * Hands a DXF file to a Python script and returns the JSON it prints; a failed run or unreadable
 * output fails the test and gives a null value, which Render turns into false.
 */
#include "tests/support/DxfCheck.h"

#include <gtest/gtest.h>

#include "tests/support/ShellRun.h"

namespace dxfcheck {

namespace {

// The arguments go into the shell command as they are, so callers quote each path themselves.
nlohmann::json RunScript(const std::string& arguments)
{
    const std::string script = std::string(VANTRELLA_SOURCE_DIR) + "/tests/support/dxf_check.py";
    std::string output;
    const std::string command = std::string(VANTRELLA_DEBIAN_PYTHON) + " " + shellrun::Quote(script) + " " + arguments;
    if (!shellrun::Run(command, output)) {
        ADD_FAILURE() << "ezdxf could not read the file: " << command << "\n" << output;
        return nullptr;
    }
    // The false turns parse exceptions off, so bad text comes back as a discarded value.
    nlohmann::json read = nlohmann::json::parse(output, nullptr, false);
    if (read.is_discarded()) {
        ADD_FAILURE() << "dxf_check.py said: " << output;
        return nullptr;
    }
    return read;
}

}  // namespace

nlohmann::json Audit(const std::string& dxf) { return RunScript("audit " + shellrun::Quote(dxf)); }

bool Render(const std::string& dxf, const std::string& png)
{
    return !RunScript("render " + shellrun::Quote(dxf) + " " + shellrun::Quote(png)).is_null();
}

}  // namespace dxfcheck
