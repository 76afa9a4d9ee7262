#pragma once
// Whole-file input and output for the program's own files. A write goes to a
// temporary file beside the target and replaces the target only once all of it
// is on disk, so a failed or interrupted save leaves the old file as it was.

#include <string>
#include <string_view>

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);

// False, with the target untouched, when any step fails (also when the target
// exists and may not be written).
bool WriteWholeFile(const std::string& path, std::string_view text);
