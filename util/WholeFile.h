#pragma once
// Whole-file input and output. A write goes to a temporary file beside the
// target and replaces the target only once all of it is on disk, so a failed
// or interrupted write leaves the old file as it was. Only a regular file is
// replaced (through a link, the file it names, and the link stays); a folder,
// device or pipe of that name, or a target the user may not write, fails.

#include <string>
#include <string_view>

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// False, with the target untouched, when any step fails; `error` then says why.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Proves that WriteWholeFile could replace `path` by writing the temporary
// file and removing it again; an existing file is not touched.
bool ProveWritable(const std::string& path, std::string_view bytes, std::string* error = nullptr);
