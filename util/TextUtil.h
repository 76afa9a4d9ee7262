#pragma once
// Text helpers: paths (split on both '/' and '\'), field splitting, the CP932
// boundary, colour and integer text. Text in memory is UTF-8.

#include <cstdint>
#include <string>
#include <vector>

using COLORREF = std::uint32_t;  // 0x00BBGGRR

// Empty for INT_MIN and for `none`, else decimal digits.
std::string IntToText(int value, int none);

std::string GetPathFileName(const std::string& path);
// Lower-case extension without the dot; empty when the file name has none.
std::string GetPathExtension(const std::string& path);
std::string GetPathFolder(const std::string& path);
std::string GetPathFolderOrEmpty(const std::string& path);

// Inner and leading empty fields stay, a trailing delimiter adds no empty field.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);

// CP932 is the code page of the files that Japanese Windows programs exchange.
// Characters the target lacks (or bytes that do not decode) become "?".
std::string Utf8ToAnsi(const std::string& utf8);
std::string AnsiToUtf8(const std::string& cp932);
// Text in a Windows code page (932, 1252, 936 ..., CP_UTF8) to UTF-8, bytes
// that do not decode as "?"; a code page iconv does not know is read as CP932.
inline constexpr int CP_UTF8 = 65001;
std::string CodePageToUtf8(const std::string& bytes, int codePage);

// One character of UTF-8 text at `i`, which moves past it; a byte that starts
// no valid sequence gives U+FFFD and moves one byte.
char32_t NextUtf8CodePoint(const std::string& text, size_t& i);
// Appends a code point in UTF-8; one that is no character (0, a surrogate,
// beyond U+10FFFF) becomes "?".
void AppendUtf8(std::string& out, char32_t codePoint);

std::string ColorToHex(COLORREF colour);
COLORREF HexToColor(const std::string& text);

// Appends `suffix` unless `text` already ends with it (ASCII case ignored).
bool AppendSuffixNoCase(std::string& text, const std::string& suffix);

// Number text independent of the process locale.
std::string FormatDouble(double value, int decimals);  // fixed, like "%.*f"
std::string FormatShortest(double value);              // shortest round-trip text
bool ParseDouble(const std::string& text, double& out);  // whole text, blanks trimmed
