#pragma once
// The program's two JSON files (the document file and "setting.json") share
// their form on disk: one compact line with the library's sorted keys and a
// CR LF, UTF-8 without byte-order mark. Their readers share the typed access to
// values, with the library's tolerance: a number takes an integer or a float;
// an integer field also a float (truncated) or true/false; a boolean or a text
// only itself. Every accessor throws JsonFieldError where the value does not
// fit, so a reader gives up on the first bad value.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

// False when the file cannot be read, is not one JSON value (a NUL byte or
// anything but white space after it included), does not fit in memory, or
// holds null (which also writes a diagnostic line to the standard output).
bool ReadJsonFile(const std::string& path, nlohmann::json& root);

// Replaces the file with the value's text; false, with the old file left, on
// any failure (also text that is not UTF-8).
bool WriteJsonFile(const std::string& path, const nlohmann::json& root);

class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace JsonField {

using nlohmann::json;

[[noreturn]] void Fail(const char* what);

// The object's key; fails when `object` is no object or lacks it.
const json& Required(const json& object, const char* key);
// The value when the key is present and not null.
const json* Optional(const json& object, const char* key);
// The key is there, null included.
bool Present(const json& object, const char* key);
// The elements of an array key; none when it is missing or null.
const json::array_t& OptionalArray(const json& object, const char* key);

double Number(const json& v);
// An integer field's value, truncated, before it has to fit an int.
double WholeNumber(const json& v);
int Integer(const json& v);
bool Boolean(const json& v);
std::string Text(const json& v);
const json::array_t& Array(const json& v);
const json& Element(const json::array_t& a, size_t i);

}  // namespace JsonField
