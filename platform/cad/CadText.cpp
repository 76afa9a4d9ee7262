/*
 * Converts UTF-8 text into the forms that CAD files hold: CP932 with escapes, pure ASCII with
 * escapes, symbol names and STEP literals. The converters that escape walk the text by code point
 * and share one splitter into UTF-16 units, so a character beyond the BMP comes out as two
 * surrogates in each of them. They replace control characters with blanks.
 */
#include "platform/cad/CadText.h"

#include <string_view>

#include "util/TextUtil.h"

namespace cad {

namespace {

void AppendHex4(std::string& out, unsigned value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 0xF];
}

template <class Emit>
void ForEachUtf16Unit(char32_t cp, Emit emit)
{
    // U+20BB7 less 0x10000 is 0x10BB7; its upper bits give 0xD842 and its lower ten bits 0xDFB7.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        emit(static_cast<unsigned>(0xD800 + (cp >> 10)));
        emit(static_cast<unsigned>(0xDC00 + (cp & 0x3FF)));
    } else {
        emit(static_cast<unsigned>(cp));
    }
}

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

}  // namespace

std::string Utf8ToDxfText(const std::string& utf8, bool escapeBackslashTrail)
{
    bool ascii = true;
    bool control = false;
    size_t questionMarks = 0;
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            ascii = false;
        else if (c < 0x20 || c == 0x7F)
            control = true;
        else if (c == '?')
            ++questionMarks;
    }
    // Text in printable ASCII needs no conversion and returns byte for byte, backslashes included.
    if (ascii && !control)
        return utf8;
    // Most texts map whole; "?" is never part of a CP932 double byte, so an
    // unchanged count of them shows that nothing was replaced.
    if (!control && !escapeBackslashTrail) {
        std::string whole = Utf8ToAnsi(utf8);
        size_t after = 0;
        for (char c : whole)
            after += c == '?';
        // A higher count means that some character was replaced by "?", so the loop below has to
        // find and escape it.
        if (after == questionMarks)
            return whole;
    }

    std::string out;
    out.reserve(utf8.size() + 8);
    std::string one;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const char32_t cp = NextUtf8CodePoint(utf8, i);
        if (IsControl(cp)) {
            out += ' ';
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        // NextUtf8CodePoint has moved i past the character, so start to i are exactly its bytes.
        one.assign(utf8, start, i - start);
        // U+FFFD becomes a plain "?" and is exempt from the escape below.
        const std::string mapped = cp == 0xFFFD ? std::string("?") : Utf8ToAnsi(one);
        const bool lacks = mapped == "?";
        // For example, U+8868 is 0x95 0x5C in CP932, and its second byte would read as a
        // backslash.
        const bool trail = mapped.size() == 2 && mapped[1] == '\\';
        if (cp != 0xFFFD && (lacks || (escapeBackslashTrail && trail))) {
            ForEachUtf16Unit(cp, [&](unsigned unit) {
                out += "\\U+";
                AppendHex4(out, unit);
            });
        } else {
            out += mapped;
        }
    }
    return out;
}

std::string Utf8ToUnicodeEscapes(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextUtf8CodePoint(utf8, i);
        if (IsControl(cp))
            out += ' ';
        else if (cp < 0x80)
            out += static_cast<char>(cp);
        else
            ForEachUtf16Unit(cp, [&](unsigned unit) {
                out += "\\U+";
                AppendHex4(out, unit);
            });
    }
    return out;
}

std::string SymbolName(const std::string& utf8)
{
    std::string name;
    for (char c : utf8) {
        // Bytes of multi-byte characters are 0x80 or above, so none matches the ASCII list. The
        // unsigned cast keeps them from counting as negative and hence below 0x20.
        const bool bad = std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos ||
                         static_cast<unsigned char>(c) < 0x20;
        name += bad ? '_' : c;
    }
    // A name made only of blanks ends up empty, which callers must handle; FileLayers skips it.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string UpperAscii(std::string s)
{
    // Bytes outside a to z pass unchanged, so UTF-8 sequences survive. The fixed range also avoids
    // any dependence on the locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string StepString(const std::string& utf8)
{
    std::string out = "'";
    bool wide = false;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextUtf8CodePoint(utf8, i);
        if (IsControl(cp))
            cp = ' ';
        if (cp < 0x80) {
            // An ASCII character ends the open run of hex digits, since it must stand outside the
            // escape. "A", U+8868, "B" becomes 'A\X2\8868\X0\B'.
            if (wide) {
                out += "\\X0\\";
                wide = false;
            }
            if (cp == '\'' || cp == '\\')
                out += static_cast<char>(cp);
            out += static_cast<char>(cp);
            continue;
        }
        // Neighbouring non-ASCII characters share one run, so the opening mark is written only at
        // its start.
        if (!wide) {
            out += "\\X2\\";
            wide = true;
        }
        ForEachUtf16Unit(cp, [&](unsigned unit) { AppendHex4(out, unit); });
    }
    // A text that ends in a non-ASCII character still has its run open here, and it must close
    // before the quote.
    if (wide)
        out += "\\X0\\";
    out += '\'';
    return out;
}

}  // namespace cad
