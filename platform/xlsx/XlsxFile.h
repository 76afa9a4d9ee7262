#pragma once
// Writing a finished file in place of another without ever leaving a half
// file behind.

#include <string>

namespace xlsx {

// Writes `bytes` to a temporary file in the target's folder and renames it
// over `path` only when it is complete; on failure an existing file stays as
// it was. With `proveOnly` the temporary file is removed instead: the call
// then only proves that `path` could be written. A target that is a folder,
// that the user may not write, or that LibreOffice holds open (its lock file
// lies beside it) is a failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, bool proveOnly, std::string& error);

}  // namespace xlsx
