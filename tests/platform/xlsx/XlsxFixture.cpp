/*
 * Builds an xlsx package in memory from a folder of parts. The files are first gathered into a map
 * by part name, the caller's changes are applied to that map, and libzip then writes the result to
 * a buffer whose bytes are returned.
 */
#include "tests/platform/xlsx/XlsxFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <zip.h>

#include "tests/support/TempFolder.h"

namespace xlsxfixture {

namespace fs = std::filesystem;

std::string TemplateFolder() { return std::string(VANTRELLA_TEST_DATA) + "/template"; }

std::string ZipFolder(const std::string& folder, const std::map<std::string, std::optional<std::string>>& changes)
{
    std::map<std::string, std::string> parts;
    // generic_string gives forward slashes, the separator that zip entry names use.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            parts[fs::relative(entry.path(), folder).generic_string()] = TempFolder::Read(entry.path().string());
    for (const auto& [name, data] : changes) {
        if (data)
            parts[name] = *data;
        else
            parts.erase(name);
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    // Closing the archive drops its reference to the buffer; this extra one keeps the finished
    // bytes readable until zip_source_free.
    zip_source_keep(target);
    for (const auto& [name, data] : parts) {
        // libzip does not copy the data and reads it at zip_close, so parts must stay unchanged
        // until then.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    EXPECT_EQ(zip_close(archive), 0);
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    std::string bytes(stat.size, '\0');
    zip_source_open(target);
    zip_source_read(target, bytes.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace xlsxfixture
