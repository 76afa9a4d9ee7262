#pragma once
// Text at the boundary of the CAD files. Memory holds UTF-8; DXF R2000 and
// SXF hold CP932, STEP strings hold ASCII with ISO 10303-21 escapes.

#include <string>

namespace cad {

// CP932 in which a character that CP932 lacks becomes "\U+XXXX" (UTF-16
// code units, so a character beyond the BMP takes two). With
// `escapeBackslashTrail` a character whose CP932 form ends in the byte 0x5C
// is escaped as well: in strings that a reader parses for backslash codes
// (dimension texts) that byte would start one. Control characters, which
// would break the line structure of the file, become blanks.
std::string Utf8ToDxfText(const std::string& utf8, bool escapeBackslashTrail = false);

// ASCII in which every other character is "\U+XXXX" (UTF-16 code units),
// the form that AutoCAD reads in any code page and that needs no code page
// to be read right; control characters become blanks.
std::string Utf8ToUnicodeEscapes(const std::string& utf8);

// A symbol-table name: the characters that DXF and DWG names may not hold
// become "_", trailing blanks go.
std::string SymbolName(const std::string& utf8);

// ASCII letters upper-cased, as symbol names compare.
std::string UpperAscii(std::string s);

// A STEP string literal with its quotes: ' and \ doubled, non-ASCII as
// \X2\hhhh...\X0\ (UTF-16, big-endian hex).
std::string StepString(const std::string& utf8);

}  // namespace cad
