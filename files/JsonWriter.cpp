/*
 * Builds compact JSON text piece by piece in one growing string. A comma flag carries over from
 * one call to the next, and a stack with one entry per open object remembers its last key. Bad key
 * order or malformed UTF-8 sets a failure flag that nothing here clears, so a caller can write
 * everything and test once before using the text.
 */
#include "files/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

// The flag is true after a finished value and false after an opening bracket or a key:
// {"a":1,"b":2} gets its one comma when the key b is written.
void JsonWriter::Separate()
{
    if (comma_)
        out_ += ',';
}

void JsonWriter::BeginObject()
{
    Separate();
    out_ += '{';
    comma_ = false;
    lastKeys_.emplace_back();
}

void JsonWriter::EndObject()
{
    out_ += '}';
    comma_ = true;
    if (!lastKeys_.empty())
        lastKeys_.pop_back();
}

void JsonWriter::BeginArray()
{
    Separate();
    out_ += '[';
    // Arrays push no stack entry: an object inside pushes its own, and after the array the
    // surrounding object's last key is still on top.
    comma_ = false;
}

void JsonWriter::EndArray()
{
    out_ += ']';
    comma_ = true;
}

// Keys have to rise strictly, so a repeated key fails as well as a late one, and so does a key
// with no object open.
JsonWriter& JsonWriter::Key(std::string_view key)
{
    // The library keeps an object's keys sorted; a file in any other order
    // would not be the same bytes.
    if (lastKeys_.empty() || (!lastKeys_.back().empty() && !(lastKeys_.back() < key)))
        failed_ = true;
    else
        lastKeys_.back() = key;
    Separate();
    Escaped(key);
    out_ += ':';
    comma_ = false;
    return *this;
}

void JsonWriter::Number(double value)
{
    Separate();
    comma_ = true;
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    // The library's own shortest form, so that the bytes are its bytes.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, static_cast<size_t>(end - digits));
}

void JsonWriter::Integer(long long value)
{
    Separate();
    comma_ = true;
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    out_.append(digits, static_cast<size_t>(end - digits));
}

void JsonWriter::Boolean(bool value)
{
    Separate();
    comma_ = true;
    out_ += value ? "true" : "false";
}

void JsonWriter::Text(std::string_view text)
{
    Separate();
    comma_ = true;
    Escaped(text);
}

namespace {

// Length of the well-formed UTF-8 sequence that starts at `i`, 0 for none.
size_t Utf8Length(std::string_view s, size_t i)
{
    // Past the end this gives 0, which lies in no range below, so a cut-off sequence counts as
    // malformed.
    const auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const auto in = [](unsigned c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
    const unsigned c = byte(i), c1 = byte(i + 1), c2 = byte(i + 2), c3 = byte(i + 3);
    if (in(c, 0xC2, 0xDF))
        return in(c1, 0x80, 0xBF) ? 2 : 0;
    if (in(c, 0xE0, 0xEF)) {
        // The second byte's range shuts out overlong forms after E0 and surrogates after ED; E3 81
        // 82 passes with length 3.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return in(c1, lo, hi) && in(c2, 0x80, 0xBF) ? 3 : 0;
    }
    if (in(c, 0xF0, 0xF4)) {
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return in(c1, lo, hi) && in(c2, 0x80, 0xBF) && in(c3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

}  // namespace

void JsonWriter::Escaped(std::string_view text)
{
    out_ += '"';
    size_t plain = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = Utf8Length(text, i);
            if (n == 0) {
                failed_ = true;
                return;
            }
            i += n;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        // Copies the run before the escape: for a"b the a goes out at i = 1, then the escaped
        // quote, and plain becomes 2, so that b follows after the loop.
        out_.append(text.substr(plain, i - plain));
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\t': out_ += "\\t"; break;
        case '\n': out_ += "\\n"; break;
        case '\f': out_ += "\\f"; break;
        case '\r': out_ += "\\r"; break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += hex[c >> 4];
            out_ += hex[c & 0xF];
        }
        }
        plain = ++i;
    }
    out_.append(text.substr(plain));
    out_ += '"';
}
