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

// Reads a regular file of at most `maxBytes`, for files in folders that other
// programs share: a link is not followed and a pipe without a writer does not
// block. The bytes are set only on success.
enum class SmallFileRead { OK, CANNOT_OPEN, LINK, NOT_REGULAR, TOO_LARGE, READ_ERROR };
SmallFileRead ReadSmallRegularFile(const std::string& path, size_t maxBytes, std::string& bytes);
