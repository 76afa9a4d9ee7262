/*
 * Turns the text of a pipe table into checked pipe records by decoding the bytes once and then
 * keeping the lines that pass each test in turn.
 */
#include "files/PipeTable.h"

#include "files/CodePageFile.h"
#include "model/PlacementRules.h"
#include "util/Runtime.h"
#include "util/TextUtil.h"

using Dataset::CPipeMaterial;

std::string GetPipeTablePath() { return GetProgramFolder() + PIPE_TABLE_FILE; }

std::vector<CPipeMaterial> ParsePipeTable(const std::string& cp932)
{
    std::vector<CPipeMaterial> pipes;
    for (const std::string& line : SplitTextLines(AnsiToUtf8(cp932))) {
        const std::vector<std::string> fields = SplitString(line, ",");
        // The count comes first because fixed indexes are read below, and the empty test guards
        // fields[0][0]. A marker such as "2A" passes, as its first character alone decides.
        if (fields.size() < 7 || fields[0].empty() || fields[0][0] < '2' || fields[0][0] > '9')
            continue;
        CPipeMaterial pipe;
        if (!ParseDouble(fields[1], pipe.d) || !ParseDouble(fields[2], pipe.t) || !ParseWholeInt(fields[3], pipe.innormal) ||
            !ParseWholeInt(fields[4], pipe.code) || !Dataset::CheckPipe(pipe).empty())
            continue;
        pipe.MakeLabel();
        pipes.push_back(std::move(pipe));
    }
    return pipes;
}

bool LoadPipeTable(const std::string& path, std::vector<CPipeMaterial>& pipes)
{
    // Cleared before the read, so a failure cannot leave an earlier table in the list.
    pipes.clear();
    std::string bytes, reason;
    if (!ReadSmallFile(path, PIPE_TABLE_MAX_BYTES, bytes, reason))
        return false;
    pipes = ParsePipeTable(bytes);
    return true;
}
