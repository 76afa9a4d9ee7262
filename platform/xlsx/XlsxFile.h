#pragma once
// Writing a finished file in place of another without ever leaving a half
// file behind.

#include <string>

namespace xlsx {

// WriteWholeFile, or with `proveOnly` ProveWritable (util/WholeFile.h); a
// target that LibreOffice holds open (its lock file lies beside it) fails too.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, bool proveOnly, std::string& error);

}  // namespace xlsx
