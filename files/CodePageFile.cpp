/*
 * Loads a small file as raw bytes, cuts text into lines, and converts fields to numbers and
 * numbers to text. The three field parsers are thin fronts for one template over from_chars, which
 * knows no locale, so the decimal separator stays a point.
 */
#include "files/CodePageFile.h"

#include <charconv>

#include "util/TextUtil.h"
#include "util/WholeFile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

// from_chars takes a minus sign but no plus: one sign in all.
const char* SkipPlus(const char* p, const char* end)
{
    // "+5" moves on to "5", while "+-5", "++5" and a lone "+" stay put, so from_chars then meets
    // the plus and finds no number.
    return p + 1 < end && *p == '+' && *(p + 1) != '-' && *(p + 1) != '+' ? p + 1 : p;
}

// The number after blanks and one plus sign; `whole` demands that nothing but
// blanks follows it.
template <class T>
bool ParseNumber(const std::string& field, bool whole, T& out)
{
    const char* end = field.data() + field.size();
    // from_chars stops at the first character it cannot use, so trailing blanks have to go first
    // for "12 " to count as whole. "12x" stops at the x: refused here, 12 for the leading parsers.
    if (whole)
        while (end > field.data() && IsBlank(*(end - 1)))
            --end;
    const char* p = SkipPlus(SkipBlanks(field.data(), end), end);
    T value{};
    const auto [stop, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || (whole && stop != end))
        return false;
    // Written only on success: a failed parse leaves the caller's value as it was.
    out = value;
    return true;
}

}  // namespace

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& reason)
{
    switch (ReadSmallRegularFile(path, maxBytes, bytes)) {
    case SmallFileRead::OK: return true;
    case SmallFileRead::CANNOT_OPEN: reason = "ファイルを開けません"; break;
    case SmallFileRead::LINK: reason = "ファイルではなくリンクです"; break;
    case SmallFileRead::NOT_REGULAR: reason = "通常のファイルではありません"; break;
    case SmallFileRead::TOO_LARGE: reason = "ファイルが大きすぎます（" + std::to_string(maxBytes) + " バイトまで）"; break;
    case SmallFileRead::READ_ERROR: reason = "ファイルを読めません"; break;
    }
    return false;
}

std::vector<std::string> SplitTextLines(const std::string& text)
{
    std::vector<std::string> lines = SplitString(text, "\n");
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

std::string FormatGeneral(double value)
{
    char buffer[64];
    // 1234567 becomes "1.23457e+06" and 0.5 stays "0.5", both far shorter than the buffer.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc())
        return {};
    return std::string(buffer, end);
}

bool ParseLeadingDouble(const std::string& field, double& out) { return ParseNumber(field, false, out); }
bool ParseLeadingInt(const std::string& field, int& out) { return ParseNumber(field, false, out); }
bool ParseWholeInt(const std::string& field, int& out) { return ParseNumber(field, true, out); }
