#pragma once
// Workbook fixtures kept as readable XML parts in a folder, zipped on demand.

#include <map>
#include <optional>
#include <string>

namespace xlsxfixture {

// The folder of the template fixture.
std::string TemplateFolder();

// Zips every file below `folder` as a package. `changes` gives parts other
// data, or leaves them out when the data is empty (std::nullopt).
std::string ZipFolder(const std::string& folder,
                      const std::map<std::string, std::optional<std::string>>& changes = {});

}  // namespace xlsxfixture
