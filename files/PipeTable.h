#pragma once
// The steel-pipe table "Tubelist7_01.tbl" in the program folder: the pipes the
// range settings dialog offers. CP932 text, one pipe a line, fields split at
// ",": [0] a record marker starting with a digit 2 to 9, [1] outer diameter d
// (mm), [2] wall thickness t (mm), [3] method flag (not 0: a size to confirm
// with the maker), [4] grade 0..3, [5] and later free. Every other line is a
// comment. The program ships the table; users may edit it.

#include <string>
#include <vector>

#include "model/PipeMaterial.h"

inline constexpr const char* PIPE_TABLE_FILE = "Tubelist7_01.tbl";
// No table comes near this; it keeps a stray file from filling memory.
inline constexpr size_t PIPE_TABLE_MAX_BYTES = 4 * 1024 * 1024;

// The table beside the program.
std::string GetPipeTablePath();

// The pipes of a table's text in file order, each labelled by MakeLabel. A
// line is skipped, never listed, when it has fewer than 7 fields, its marker
// is not 2 to 9, a number does not parse whole, or the pipe is none
// (CheckPipe: a diameter, wall or grade out of bounds).
std::vector<Dataset::CPipeMaterial> ParsePipeTable(const std::string& cp932);
// False, with the list empty, when the file cannot be read; nothing is reported.
bool LoadPipeTable(const std::string& path, std::vector<Dataset::CPipeMaterial>& pipes);
