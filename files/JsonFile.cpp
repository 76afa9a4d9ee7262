/*
 * Loads and stores whole JSON files and gives readers checked access to single values. A reader
 * walks the parsed tree with the key lookups and passes what they return to a typed accessor. The
 * file functions report failure by returning false, the accessors by throwing.
 */
#include "files/JsonFile.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "util/WholeFile.h"

using nlohmann::json;

bool ReadJsonFile(const std::string& path, json& root)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    // The parser takes a NUL byte for the end of the text: whatever follows
    // it would be dropped unseen.
    if (text.find('\0') != std::string::npos)
        return false;
    try {
        // With false as the third argument malformed text yields a discarded value instead of an
        // exception, hence the check below; running out of memory still throws.
        root = json::parse(text, nullptr, false);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (root.is_discarded())
        return false;
    if (root.is_null()) {
        std::printf("can not open data file %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteJsonFile(const std::string& path, const json& root)
{
    std::string text;
    try {
        text = root.dump();
    } catch (const json::exception&) {
        return false;
    }
    text += "\r\n";
    return WriteWholeFile(path, text);
}

namespace JsonField {

void Fail(const char* what) { throw JsonFieldError(what); }

namespace {

void ExpectObject(const json& o)
{
    // find and contains simply miss on an array or a number, which would then pass for an object
    // without the key.
    if (!o.is_object())
        Fail("object expected");
}

}  // namespace

const json& Required(const json& o, const char* key)
{
    ExpectObject(o);
    const auto it = o.find(key);
    if (it == o.end())
        Fail(key);
    return *it;
}

const json* Optional(const json& o, const char* key)
{
    ExpectObject(o);
    const auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

bool Present(const json& o, const char* key)
{
    ExpectObject(o);
    return o.contains(key);
}

const json::array_t& OptionalArray(const json& o, const char* key)
{
    // Static because the function returns a reference, which has to outlive the call.
    static const json::array_t none;
    const json* v = Optional(o, key);
    return v ? Array(*v) : none;
}

double Number(const json& v)
{
    if (!v.is_number())
        Fail("number expected");
    return v.get<double>();
}

double WholeNumber(const json& v)
{
    // is_number is false for a boolean, so it is taken here before Number would refuse it.
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    return std::trunc(Number(v));
}

int Integer(const json& v)
{
    // Exact for every value near the int range, so the bounds hold.
    const double n = WholeNumber(v);
    // 2147483647.9 arrives as 2147483647 and fits, 2147483648 fails. The negated test also refuses
    // NaN, for which both comparisons are false, before the cast.
    if (!(n >= INT_MIN && n <= INT_MAX))
        Fail("integer out of range");
    return static_cast<int>(n);
}

bool Boolean(const json& v)
{
    if (!v.is_boolean())
        Fail("boolean expected");
    return v.get<bool>();
}

std::string Text(const json& v)
{
    if (!v.is_string())
        Fail("string expected");
    return v.get<std::string>();
}

const json::array_t& Array(const json& v)
{
    if (!v.is_array())
        Fail("array expected");
    return v.get_ref<const json::array_t&>();
}

const json& Element(const json::array_t& a, size_t i)
{
    if (i >= a.size())
        Fail("array too short");
    return a[i];
}

}  // namespace JsonField
