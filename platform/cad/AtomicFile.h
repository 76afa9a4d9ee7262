#pragma once
// Whole-file writing that never leaves a half-written target: the bytes go to
// a new temporary file in the target's folder, which replaces the target only
// once it is complete and flushed to disk. On failure the temporary file is
// removed and the target is as it was. Only a regular file is replaced (a
// link keeps pointing at the new file); a folder, device or pipe of that name
// makes the write fail.

#include <string>

namespace cad {

bool WriteFileAtomically(const std::string& path, const std::string& bytes);
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace cad
