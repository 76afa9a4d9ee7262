#pragma once
// Small text files that Windows programs exchange with us: CP932 with CR LF,
// numbers in the C locale whatever the user's locale is. Reading such a file
// never blocks on a pipe or device of that name and never follows a link, so
// a hostile name in a shared folder can neither hang the program nor point it
// elsewhere.

#include <cstddef>
#include <string>
#include <vector>

// The whole of a regular file of at most `maxBytes`; false, with the reason in
// the user's words, for a link, a folder, a pipe, a larger file or a read error.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& reason);

// The lines of a text, each without its line end (LF or CR LF).
std::vector<std::string> SplitTextLines(const std::string& text);

// As "%g" in the C locale: six significant digits, no trailing zeros.
std::string FormatGeneral(double value);

// A number at the start of a field after blanks, the rest ignored, as the
// Windows programs' own readers take it; false when none starts there or it
// overflows. The double may still be infinite or NaN when the text says so.
bool ParseLeadingDouble(const std::string& field, double& out);
bool ParseLeadingInt(const std::string& field, int& out);
// The whole field, blanks around it allowed.
bool ParseWholeInt(const std::string& field, int& out);
