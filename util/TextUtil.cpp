/*
 * Converts text between encodings and between values and their written form, and takes paths and
 * delimited lines apart. Conversions between code pages go through one iconv wrapper, which
 * replaces what it cannot convert and carries on, so bad input costs single characters and not the
 * whole text. The UTF-8 reader and writer at code point level work without iconv. Number
 * conversions use std::to_chars and std::from_chars, which ignore the locale.
 */
#include "util/TextUtil.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>

std::string IntToText(int value, int none)
{
    if (value == INT_MIN || value == none)
        return {};
    return std::to_string(value);
}

namespace {

std::string::size_type LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

}  // namespace

std::string GetPathFileName(const std::string& path)
{
    const auto pos = LastSeparator(path);
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// The dot is sought in the file name alone, so "v1.2/readme" has no extension. A leading dot
// counts like the others: ".profile" gives "profile".
std::string GetPathExtension(const std::string& path)
{
    const std::string name = GetPathFileName(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Without a separator the path itself comes back, where GetPathFolderOrEmpty gives an empty
// string. The separator is dropped, so "/file" gives an empty string in both.
std::string GetPathFolder(const std::string& path)
{
    const auto pos = LastSeparator(path);
    return pos == std::string::npos ? path : path.substr(0, pos);
}

std::string GetPathFolderOrEmpty(const std::string& path)
{
    const auto pos = LastSeparator(path);
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> fields;
    // find matches an empty delimiter at `pos` itself, so the loop below would never advance.
    if (delimiter.empty()) {
        if (!text.empty())
            fields.push_back(text);
        return fields;
    }
    std::string::size_type pos = 0;
    // "a,,b," gives "a", "" and "b": after the last comma `pos` equals the size and the loop ends
    // without another field.
    while (pos < text.size()) {
        const auto found = text.find(delimiter, pos);
        if (found == std::string::npos) {
            fields.push_back(text.substr(pos));
            break;
        }
        fields.push_back(text.substr(pos, found - pos));
        pos = found + delimiter.size();
    }
    return fields;
}

namespace {

// Owns one iconv descriptor, closed in the destructor; a copy would close it twice. When
// iconv_open fails, Run hands its input back unchanged, so a caller that needs to know must ask
// Valid() first.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // `skip` tells how many input bytes an undecodable or unmappable character spans.
    template <class Skip>
    std::string Run(const std::string& in, Skip skip)
    {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return in;
        // Returns the descriptor to its initial state, since the same converter serves many calls.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.reserve(in.size() * 3 / 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            // Appended before the result is looked at: on an error too, iconv has already written
            // what it converted up to that point and moved `src` there.
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1))
                continue;
            // Only the buffer was full; the next round goes on from `src` with an empty one.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace one character and go on.
            out += '?';
            // `skip` must return at least 1, or the loop would stand still. The limit keeps
            // `srcLeft` from wrapping below zero.
            const size_t n = std::min(srcLeft, skip(reinterpret_cast<const unsigned char*>(src), srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

// Covers a whole well-formed character, so an unmappable four-byte one becomes a single "?". For a
// broken one it stops early: E3 81 41 gives 2, and the 'A' is still converted. `left` must be at
// least 1.
size_t Utf8SequenceLength(const unsigned char* p, size_t left)
{
    size_t n = 1;
    if (p[0] >= 0xF0)
        n = 4;
    else if (p[0] >= 0xE0)
        n = 3;
    else if (p[0] >= 0xC0)
        n = 2;
    // Stop at the first byte that is not a continuation byte.
    for (size_t i = 1; i < n; ++i)
        if (i >= left || (p[i] & 0xC0) != 0x80)
            return i;
    return n;
}

// A lead byte takes its neighbour along only when that is a possible trail byte; 82 0A gives 1, so
// the line break survives.
size_t Cp932SequenceLength(const unsigned char* p, size_t left)
{
    const bool lead = (p[0] >= 0x81 && p[0] <= 0x9F) || (p[0] >= 0xE0 && p[0] <= 0xFC);
    return lead && left >= 2 && p[1] >= 0x40 && p[1] != 0x7F && p[1] <= 0xFC ? 2 : 1;
}

}  // namespace

std::string Utf8ToAnsi(const std::string& utf8)
{
    // Opened once per thread: this saves iconv_open on each call, and a descriptor carries
    // conversion state that threads must not share.
    thread_local Converter converter("CP932", "UTF-8");
    return converter.Run(utf8, Utf8SequenceLength);
}

std::string AnsiToUtf8(const std::string& cp932)
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Run(cp932, Cp932SequenceLength);
}

// `i` must be below the size on entry. For C3 A9 the lead byte gives 3 and the next adds six bits:
// (3 << 6) | 0x29 = 0xE9.
char32_t NextUtf8CodePoint(const std::string& s, size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cc & 0xC0) != 0x80) {
            // Passes the lead byte alone, so the byte that broke the sequence is read afresh by
            // the next call.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(n);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        out += '?';
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+3002 gives E3 80 82: the top four bits, then two groups of six.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string CodePageToUtf8(const std::string& bytes, int codePage)
{
    // Code page 932 uses the per-thread converter of AnsiToUtf8; others open one for this call.
    // They skip a single byte on an error, so each byte that fails gives its own "?".
    if (codePage != 932) {
        const std::string name = codePage == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(codePage);
        Converter converter("UTF-8", name.c_str());
        if (converter.Valid())
            return converter.Run(bytes, [](const unsigned char*, size_t) { return size_t{1}; });
    }
    return AnsiToUtf8(bytes);
}

// Digits follow the order of the value, blue first: pure red, 0x0000FF, gives "0000ff". A non-zero
// top byte makes the text longer than six digits.
std::string ColorToHex(COLORREF colour)
{
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, colour, 16);
    (void)ec;
    std::string text(digits, end);
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), '0');
    return text;
}

// Reads blanks, an optional "0x" and hex digits up to the first other character; without digits
// the result is 0.
COLORREF HexToColor(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Capped at each step, so long input cannot overflow: "1FFFFFFFF" ends as 0xFFFFFFFF.
        value = std::min<unsigned long long>(value * 16 + static_cast<unsigned>(digit), 0xFFFFFFFFull);
    }
    return static_cast<COLORREF>(value);
}

// Returns whether `text` was changed. An empty suffix counts as already there.
bool AppendSuffixNoCase(std::string& text, const std::string& suffix)
{
    if (text.size() >= suffix.size()) {
        bool same = true;
        const size_t offset = text.size() - suffix.size();
        for (size_t i = 0; i < suffix.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[offset + i])) ==
                   std::tolower(static_cast<unsigned char>(suffix[i]));
        if (same)
            return false;
    }
    text += suffix;
    return true;
}

std::string FormatDouble(double value, int decimals)
{
    char buffer[400];
    // A negative `decimals` counts as 0, so 2.6 gives "3".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   decimals < 0 ? 0 : decimals);
    if (ec != std::errc())
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer, end);
}

std::string FormatShortest(double value)
{
    // The shortest form of a double is far below 64 characters, so the error code needs no check.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

bool ParseDouble(const std::string& text, double& out)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    // from_chars accepts a minus but no plus, so the plus is passed here.
    if (b < e && text[b] == '+')
        ++b;
    if (b == e)
        return false;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // Stopping short of the end is a failure: "12 mm" is refused, where ReadLeadingDouble would
    // give 12.
    if (ec != std::errc() || ptr != text.data() + e)
        return false;
    out = value;
    return true;
}
