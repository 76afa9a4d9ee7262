#pragma once
// The zip container of a workbook, held in memory part by part. Parts that no
// one replaces are written back with the same bytes and time stamps.

#include <cstdint>
#include <string>
#include <vector>

namespace xlsx {

class Package {
public:
    struct Part {
        std::string name;  // as in the zip, without a leading "/"
        std::string data;
        bool keepTime = false;  // a part read from the template keeps its time
        std::int64_t time = 0;
    };

    // Fails on anything that is not a readable zip within sane limits.
    bool Load(const std::string& zipBytes, std::string& error);
    bool Save(std::string& zipBytes, std::string& error) const;

    // Part names compare without ASCII case, as the packaging rules say.
    const Part* Find(const std::string& name) const;
    Part* Find(const std::string& name);
    // Replaces the data of an existing part, or adds the part at the end.
    void Put(const std::string& name, std::string data);
    void Remove(const std::string& name);
    const std::vector<Part>& Parts() const { return parts_; }

private:
    std::vector<Part> parts_;
};

}  // namespace xlsx
