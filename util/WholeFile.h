#pragma once
// Whole-file input and output. A write goes to a temporary file beside the
// target and replaces the target only once all of it is on disk, so a failed
// or interrupted write leaves the old file as it was, and the new content is
// never readable by more people than the old file was. Only a regular file is
// replaced; a link stays a link and the file it names is written, made where
// it does not exist yet. A folder, device or pipe of that name, a loop of
// links, or a target the user may not write, fails.

#include <string>
#include <string_view>

// False when the file cannot be opened or read, or does not fit in memory.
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
