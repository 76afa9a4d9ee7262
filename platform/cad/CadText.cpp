#include "platform/cad/CadText.h"

#include <cstdint>

#include "model/TextUtil.h"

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
    if (ascii && !control)
        return utf8;
    // Most texts map whole; "?" is never part of a CP932 double byte, so an
    // unchanged count of them shows that nothing was replaced.
    if (!control && !escapeBackslashTrail) {
        std::string whole = Utf8ToAnsi(utf8);
        size_t after = 0;
        for (char c : whole)
            after += c == '?';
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
        one.assign(utf8, start, i - start);
        const std::string mapped = cp == 0xFFFD ? std::string("?") : Utf8ToAnsi(one);
        const bool lacks = mapped == "?";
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

std::string DxfTextToUtf8(const std::string& cp932)
{
    std::string out;
    std::string run;
    auto flush = [&] {
        if (!run.empty())
            out += AnsiToUtf8(run);
        run.clear();
    };
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    unsigned pendingHigh = 0;
    for (size_t i = 0; i < cp932.size();) {
        const auto c = static_cast<unsigned char>(cp932[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 < cp932.size()) {
            run.append(cp932, i, 2);
            i += 2;
            continue;
        }
        if (c == '\\' && i + 7 <= cp932.size() && cp932[i + 1] == 'U' && cp932[i + 2] == '+') {
            unsigned unit = 0;
            bool ok = true;
            for (size_t k = 3; k < 7 && ok; ++k) {
                const int d = hex(cp932[i + k]);
                ok = d >= 0;
                unit = unit * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
            }
            if (ok) {
                flush();
                if (unit >= 0xD800 && unit < 0xDC00) {
                    pendingHigh = unit;
                } else if (unit >= 0xDC00 && unit < 0xE000 && pendingHigh) {
                    AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHigh = 0;
                } else {
                    AppendUtf8(out, unit);
                }
                i += 7;
                continue;
            }
        }
        run += static_cast<char>(c);
        ++i;
    }
    flush();
    return out;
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
            if (wide) {
                out += "\\X0\\";
                wide = false;
            }
            if (cp == '\'' || cp == '\\')
                out += static_cast<char>(cp);
            out += static_cast<char>(cp);
            continue;
        }
        if (!wide) {
            out += "\\X2\\";
            wide = true;
        }
        ForEachUtf16Unit(cp, [&](unsigned unit) { AppendHex4(out, unit); });
    }
    if (wide)
        out += "\\X0\\";
    out += '\'';
    return out;
}

}  // namespace cad
