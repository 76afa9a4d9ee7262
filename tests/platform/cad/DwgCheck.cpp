/*
 * Saves a drawing as DWG and DXF, has outside programs read the files back and reports where they
 * disagree. One path summarises the DXF, turns the summary into an expectation file and checks the
 * DWG against it; the other opens both files in LibreCAD and compares the two readings. Results of
 * the tools travel as JSON, with null for output that could not be parsed. The functions that
 * compare return text, and an empty string means agreement. A file name left empty marks a failed
 * save.
 */
#include "tests/platform/cad/DwgCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "util/TextUtil.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/support/ShellRun.h"

namespace dwgcheck {

namespace {

using nlohmann::json;

const std::string& Tools()
{
    // The path ends in a slash because the callers append the script names directly.
    static const std::string folder = std::string(VANTRELLA_SOURCE_DIR) + "/../shared/tools/dwg/";
    return folder;
}

json Parse(const std::string& output)
{
    // Parsing without exceptions turns missing or broken output into null, so that a tool that did
    // not run becomes a message and not a crash of the test.
    json read = json::parse(output, nullptr, false);
    return read.is_discarded() ? json() : read;
}

// "\U+XXXX" escapes (UTF-16 units) as the characters they stand for.
std::string Unescape(const std::string& text)
{
    std::string out;
    // Holds the first half of a surrogate pair until the second arrives; 0 means none is waiting.
    unsigned high = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned unit = 0;
        // The first character that is no hex digit must lie at i + 7 or later, which makes the
        // four after the plus sign digits. If there is none, npos is larger than either and passes
        // too.
        if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size() &&
            text.find_first_not_of("0123456789ABCDEFabcdef", i + 3) >= i + 7) {
            unit = static_cast<unsigned>(std::stoul(text.substr(i + 3, 4), nullptr, 16));
            // Six here and one from the loop skip the seven characters of the escape.
            i += 6;
        } else {
            out += text[i];
            continue;
        }
        if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
            continue;
        }
        // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Without a waiting half the
        // unit is the character itself.
        const char32_t cp = high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : unit;
        high = 0;
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

Saved SaveDwgAndDxf(void (*record)(CT_Lm4Gen7&), const std::string& stem)
{
    CT_Lm4Gen7 control;
    record(control);
    return SaveDwgAndDxf(control, stem);
}

Saved SaveDwgAndDxf(CT_Lm4Gen7& control, const std::string& stem)
{
    Saved saved{stem + ".dwg", stem + ".dxf"};
    // Anything but 1 is a failed save. Clearing the name tells the comparing functions, and the
    // DXF is still tried when the DWG fails.
    if (control.SaveFile(saved.dwg) != 1)
        saved.dwg.clear();
    if (control.SaveFile(saved.dxf) != 1)
        saved.dxf.clear();
    return saved;
}

json SummariseDxf(const std::string& dxf)
{
    std::string output;
    shellrun::Run("/usr/bin/python3 " + shellrun::Quote(Tools() + "count_dxf.py") + " " + shellrun::Quote(dxf), output);
    return Parse(output);
}

std::string WriteExpectation(const json& dxf, const std::string& dwg)
{
    json expect;
    // Kept in a variable because items() refers to the object it is called on, and a temporary
    // would be gone while the loop runs.
    const json layers = dxf.value("layers", json::object());
    for (const auto& [name, layer] : layers.items())
        expect["layers"][Unescape(name)] = {{"color", layer["color"]},
                                            {"on", layer["on"]},
                                            {"linetype", layer["linetype"]},
                                            {"lineweight", layer["lineweight"]}};
    expect["by_type"] = dxf.value("by_type", json::object());
    expect["only_types"] = true;
    // Set before the loop so that a drawing without texts expects an empty list and not a missing
    // one.
    expect["texts"] = json::array();
    for (const json& text : dxf.value("texts", json::array()))
        expect["texts"].push_back(Unescape(text.get<std::string>()));
    expect["styles"]["MS_GOTHIC"]["font"] = "msgothic.ttc";
    expect["codepage"] = "ANSI_932";
    const json extents = dxf.value("extents", json::object());
    expect["extents"] = json::object();
    // The readers round to 6 decimals, which overflows near the largest double.
    auto representable = [](const json& box) {
        // A missing corner reads as null and gives the inner loop nothing to visit, so the test
        // for min at the end is what refuses a box without corners. Boxes beyond 1e300 are left
        // out of the expectation.
        for (const char* end : {"min", "max"})
            for (const json& v : box.value(end, json()))
                if (!v.is_number() || std::abs(v.get<double>()) > 1e300)
                    return false;
        return !box.value("min", json()).is_null();
    };
    for (const auto& [type, box] : extents.items())
        if (representable(box))
            expect["extents"][type] = box;
    expect["extents_tolerance"] = 1e-9;
    const std::string path = dwg + ".expect.json";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a checker reads it.
    std::ofstream(path) << expect.dump(1);
    return path;
}

json Check(const std::string& dwg, const std::string& expectation, bool withLibreCad)
{
    // The command's own result is not looked at; success is judged by the JSON it prints. An empty
    // expectation leaves the argument out, and then the readers have nothing but each other to be
    // compared with.
    std::string output;
    // LibreCAD needs the X server its script starts, not a test's offscreen Qt.
    shellrun::Run("env -u QT_QPA_PLATFORM /usr/bin/python3 " + shellrun::Quote(Tools() + "check-dwg") + " --json " +
                   (withLibreCad ? "" : "--strict --no-librecad ") + shellrun::Quote(dwg) + " " +
                   (expectation.empty() ? std::string() : shellrun::Quote(expectation)) + " 2>/dev/null",
               output);
    return Parse(output);
}

json LibreCadSummary(const std::string& file)
{
    std::string output;
    shellrun::Run("env -u QT_QPA_PLATFORM bash " + shellrun::Quote(Tools() + "check_dwg.sh") + " " + shellrun::Quote(file) + " 2>/dev/null", output);
    return Parse(output);
}

std::string Failures(const json& check)
{
    // Must come first, because value() throws on null.
    if (check.is_null())
        return "check-dwg did not run";
    std::string out;
    const json readers = check.value("readers", json::object());
    for (const auto& [name, reader] : readers.items())
        if (reader.value("status", "") != "ok")
            out += name + ": " + reader.value("why", json::array()).dump() + "\n";
    // With every listed reader fine but the whole not ok, the readers disagree with each other.
    if (!check.value("ok", false) && out.empty())
        out = "cross-check: " + check.value("cross_check", json()).dump();
    return out;
}

std::string DisagreementsWithDxf(const Saved& saved)
{
    if (saved.dwg.empty() || saved.dxf.empty())
        return "not saved";
    const json summary = SummariseDxf(saved.dxf);
    // contains() is false for null as well, so this also catches a script that failed.
    // WriteExpectation must not be reached in that case, as its value() calls would throw.
    if (!summary.contains("by_type"))
        return "ezdxf did not read the DXF";
    const json check = Check(saved.dwg, WriteExpectation(summary, saved.dwg), false);
    std::string out = Failures(check);
    if (!out.empty())
        return out;
    // Failures looks at the readers listed in the result, so one that is absent would pass
    // unnoticed. These three are asked for by name.
    for (const char* reader : {"libredwg", "dwgpeek", "ezdwg"})
        if (check["readers"].value(reader, json::object()).value("status", "") != "ok")
            out += std::string(reader) + " did not run\n";
    const json libredwg = check["readers"].value("libredwg", json::object()).value("result", json::object());
    // A status of ok does not rule out entries in these lists, so both must be empty as well.
    for (const char* list : {"problems", "errors"})
        if (libredwg.value(list, json::array()) != json::array())
            out += std::string("libredwg ") + list + ": " + libredwg[list].dump() + "\n";
    return out;
}

std::string LibreCadDisagreements(const Saved& saved)
{
    if (saved.dwg.empty() || saved.dxf.empty())
        return "not saved";
    // No expectation is passed: LibreCAD reads both files itself, so the way it rounds or names
    // things affects both sides alike.
    const json check = Check(saved.dwg, "", true);
    if (!check.contains("readers"))
        return "check-dwg did not run";
    std::string out;
    for (const auto& [name, reader] : check["readers"].items())
        if (reader.value("status", "") != "ok")
            out += name + ": " + reader.dump() + "\n";
    // Stops before the LibreCAD result is used, since a reader that failed may not have one.
    if (!out.empty())
        return out;
    const json fromDwg = check["readers"]["librecad"]["result"];
    const json fromDxf = LibreCadSummary(saved.dxf);
    if (!fromDxf.contains("by_type"))
        return "LibreCAD did not open the DXF";
    auto differs = [&](const std::string& what, const json& dwg, const json& dxf) {
        if (dwg != dxf)
            out += what + ": DWG " + dwg.dump() + ", DXF " + dxf.dump() + "\n";
    };
    // Takes a copy and sorts it, so that a different order of the texts in the two files is no
    // disagreement.
    auto sorted = [](json list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    differs("by type", fromDwg["by_type"], fromDxf["by_type"]);
    differs("texts", sorted(fromDwg["texts"]), sorted(fromDxf["texts"]));
    // The DXF leads: a layer or a value that the DWG lacks reads as null and is reported as a
    // difference.
    for (const auto& [name, layer] : fromDxf["layers"].items())
        for (const char* key : {"color", "on", "linetype", "lineweight"})
            differs("layer " + name + " " + key, fromDwg["layers"].value(name, json::object()).value(key, json()),
                    layer[key]);
    // Boxes are compared exactly here, without the 1e-9 tolerance written into the expectation
    // file.
    for (const auto& [type, box] : fromDxf["extents"].items())
        differs("extents of " + type, fromDwg["extents"].value(type, json()), box);
    return out;
}

}  // namespace dwgcheck
