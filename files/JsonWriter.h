#pragma once
// JSON text written straight from the records, byte for byte what the JSON
// library's compact dump writes for the same value: numbers in its shortest
// form (2.0, -9e+32, and null for what is not finite), texts escaped as it
// escapes them. The caller gives each object's keys in the library's sorted
// order (byte-wise ascending). Text that is not UTF-8, or a key out of order,
// makes the writer fail, where the library's dump would throw.

#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next value in the open object.
    JsonWriter& Key(std::string_view key);
    void Number(double value);
    void Integer(long long value);
    void Boolean(bool value);
    void Text(std::string_view text);

    bool Failed() const { return failed_; }
    // The text so far.
    std::string& Output() { return out_; }

private:
    void Separate();
    void Escaped(std::string_view text);

    std::string out_;
    bool comma_ = false;  // a value precedes at this level
    bool failed_ = false;
    std::vector<std::string_view> lastKeys_;  // per open object; keys outlive the writer's calls
};
