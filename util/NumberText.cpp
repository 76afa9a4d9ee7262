/*
 * Reads a number off the front of typed text in two stages. The text is first decoded to code
 * points, narrowed to ASCII where possible and written back as UTF-8. The two readers then step
 * past blanks and a sign themselves and hand the rest to std::from_chars, assigning `out` just
 * before they return true.
 */
#include "util/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "util/TextUtil.h"

namespace {

constexpr char32_t KANA_LONG_MARK = U'ー';
constexpr char32_t IDEOGRAPHIC_STOP = U'。';

// The full-width block keeps ASCII order, so one offset serves it: U+FF11 gives 0xFF11 - 0xFF01 +
// 0x21 = 0x31, '1'.
char32_t Narrow(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFF01 + 0x21;
    if (c == 0x3000)
        return ' ';
    if (c == 0x2212)
        return '-';
    return c;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The C locale's white space, whatever the process locale says.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Past the blanks and one sign; `negative` tells which sign it was.
const char* SkipBlanksAndSign(const char* p, const char* end, bool& negative)
{
    while (p < end && IsBlank(*p))
        ++p;
    negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    return p;
}

}  // namespace

std::string NormalizeNumberText(const std::string& text)
{
    // Decoded as a whole first, because the kana marks are judged by neighbours that must already
    // be narrowed: in "３。５" both sides of the stop are ASCII digits by then.
    std::vector<char32_t> chars;
    for (size_t i = 0; i < text.size();)
        chars.push_back(Narrow(NextUtf8CodePoint(text, i)));

    std::string out;
    out.reserve(text.size());
    bool onlyBlanksSoFar = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        const char32_t next = i + 1 < chars.size() ? chars[i + 1] : 0;
        if (c == KANA_LONG_MARK && onlyBlanksSoFar && (IsDigit(next) || next == '.'))
            c = '-';
        else if (c == IDEOGRAPHIC_STOP && i > 0 && IsDigit(chars[i - 1]) && IsDigit(next))
            c = '.';
        if (c != ' ' && c != '\t')
            onlyBlanksSoFar = false;
        AppendUtf8(out, c);
    }
    return out;
}

bool ReadLeadingDouble(const std::string& text, double& out)
{
    const std::string s = NormalizeNumberText(text);
    const char* end = s.data() + s.size();
    bool negative = false;
    const char* p = SkipBlanksAndSign(s.data(), end, negative);
    // from_chars would take "inf", "nan" or a minus of its own, so a digit must come first, or a
    // point with a digit behind it; "--5" and "." fail here.
    const bool startsNumber = p < end && (IsDigit(*p) || (*p == '.' && p + 1 < end && IsDigit(p[1])));
    if (!startsNumber)
        return false;
    double value = 0;
    const auto [stop, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(value))
        return false;
    out = negative ? -value : value;
    return true;
}

bool ReadLeadingInt(const std::string& text, int& out)
{
    const std::string s = NormalizeNumberText(text);
    const char* end = s.data() + s.size();
    bool negative = false;
    const char* p = SkipBlanksAndSign(s.data(), end, negative);
    if (p == end || !IsDigit(*p))
        return false;
    // Wider than int because the sign is applied later: "-2147483648" has the magnitude
    // 2147483648, which is above INT_MAX.
    long long magnitude = 0;
    const auto [stop, ec] = std::from_chars(p, end, magnitude);
    if (ec != std::errc())
        return false;
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}
