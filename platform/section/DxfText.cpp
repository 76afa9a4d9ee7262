/*
 * Turns raw DXF strings into UTF-8 in two stages: the bytes are converted from the encoding the
 * header declares, then the escapes in the result are resolved. The two setters choose that
 * encoding, so they have to run before the strings that depend on it are decoded. While the
 * version selects UTF-8, the code page is kept but not used.
 */
#include "platform/section/DxfText.h"

#include <cctype>
#include <cerrno>
#include <charconv>

#include "util/TextUtil.h"

namespace Section {

namespace {

bool IsAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Code pages of the \M+n escape.
int EscapeCodePage(char n)
{
    switch (n) {
    case '1': return 932;
    case '2': return 950;
    case '3': return 949;
    case '4': return 1361;
    case '5': return 936;
    default: return 0;
    }
}

// Needs exactly four hex digits at pos, and leaves value alone on failure. The digits are checked
// first because from_chars stops at the first character that does not fit: "12G4" would pass as
// 0x12.
bool ParseHex4(const std::string& text, size_t pos, unsigned& value)
{
    if (pos + 4 > text.size())
        return false;
    for (size_t i = pos; i < pos + 4; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    std::from_chars(text.data() + pos, text.data() + pos + 4, value, 16);
    return true;
}

}  // namespace

void CDxfTextDecoder::SetVersion(std::string_view acadver)
{
    int number = 0;
    // "AC1015" gives 1015 and stays with the code page, "AC1021" switches to UTF-8. Text without
    // the AC prefix leaves 0, which also means the code page.
    if (acadver.size() > 2 && (acadver[0] == 'A' || acadver[0] == 'a') && (acadver[1] == 'C' || acadver[1] == 'c'))
        std::from_chars(acadver.data() + 2, acadver.data() + acadver.size(), number);
    utf8_ = number >= 1021;
}

void CDxfTextDecoder::SetCodePage(std::string_view dwgcodepage)
{
    size_t i = 0;
    while (i < dwgcodepage.size() && !std::isdigit(static_cast<unsigned char>(dwgcodepage[i])))
        ++i;
    int number = 0;
    const auto [end, ec] = std::from_chars(dwgcodepage.data() + i, dwgcodepage.data() + dwgcodepage.size(), number);
    // The digits must run to the end of the name: "ANSI_932" gives 932, while a name without
    // digits keeps the earlier code page.
    if (ec == std::errc() && end == dwgcodepage.data() + dwgcodepage.size() && number > 0)
        codePage_ = number;
}

std::string CDxfTextDecoder::Decode(const std::string& raw) const
{
    if (IsAscii(raw) && raw.find('\\') == std::string::npos)
        return raw;
    // Decoding comes first: a CP932 double byte may end in 0x5C, the backslash.
    return ResolveDxfEscapes(CodePageToUtf8(raw, utf8_ ? CP_UTF8 : codePage_));
}

std::string ResolveDxfEscapes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned value = 0;
        if (text.compare(i, 3, "\\U+") == 0 && ParseHex4(text, i + 3, value)) {
            i += 7;
            unsigned low = 0;
            // A high surrogate joins the low one in the next escape: D83D and DE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600. If no low one follows, i has not moved past the next text,
            // which is then handled on its own.
            if (value >= 0xD800 && value <= 0xDBFF && text.compare(i, 3, "\\U+") == 0 && ParseHex4(text, i + 3, low) &&
                low >= 0xDC00 && low <= 0xDFFF) {
                value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                i += 7;
            }
            AppendUtf8(out, value);
        } else if (text.compare(i, 3, "\\M+") == 0 && i + 3 < text.size() && EscapeCodePage(text[i + 3]) != 0 &&
                   ParseHex4(text, i + 4, value)) {
            std::string bytes;
            // A zero high byte is left out, so \M+10041 yields one byte and not a NUL before it.
            if (value >> 8)
                bytes += static_cast<char>(value >> 8);
            bytes += static_cast<char>(value & 0xFF);
            out += CodePageToUtf8(bytes, EscapeCodePage(text[i + 3]));
            i += 8;
        } else {
            // An incomplete or unknown escape ends up here and is copied through as plain text.
            out += text[i++];
        }
    }
    return out;
}

}  // namespace Section
