/*
 * Unpacks a zip held in memory into a list of named parts and packs that list into a new zip,
 * using libzip on memory buffers at both ends. Load fills the list in archive order, Find, Put and
 * Remove work on it, and Save writes it in the same order without changing it. Part names match
 * without regard to case throughout, so Load refuses two names that differ only in case. Failures
 * come back as false with a text in the caller's error string.
 */
#include "platform/xlsx/XlsxPackage.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <unordered_set>
#include <utility>

#include <zip.h>

#include "platform/xlsx/XlsxXml.h"

namespace xlsx {

namespace {

// A workbook of this program is a few hundred kilobytes; these bounds only
// stop a damaged or hostile file from exhausting memory.
constexpr zip_uint64_t kMaxParts = 10000;
// Both size limits count unpacked bytes, since a small zip can unpack to a huge one; 256u << 20 is
// 256 MiB.
constexpr zip_uint64_t kMaxPartSize = 256u << 20;
constexpr zip_uint64_t kMaxTotalSize = 512u << 20;

struct ArchiveCloser {
    // Discarding closes the archive without writing, which is right for one opened only to be
    // read.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

std::string ZipErrorText(zip_error_t* error)
{
    // The text is copied before zip_error_fini, which may free the memory it points to.
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

}  // namespace

// Replaces whatever was loaded before. After a failure the list holds only the parts read up to
// that point, so the package must not be used then.
bool Package::Load(const std::string& zipBytes, std::string& error)
{
    parts_.clear();
    zip_error_t zerror;
    zip_error_init(&zerror);
    // libzip reads straight from zipBytes without a copy, so the string has to outlive the
    // archive, which is local to this call.
    std::unique_ptr<zip_source_t, SourceFree> source(
        zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &zerror));
    if (!source) {
        error = ZipErrorText(&zerror);
        return false;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source.get(), ZIP_RDONLY, &zerror));
    if (!archive) {
        error = "not a zip package: " + ZipErrorText(&zerror);
        return false;
    }
    zip_error_fini(&zerror);
    // Released only after the open succeeded: on failure libzip leaves the source with the caller,
    // and the smart pointer frees it.
    source.release();  // the archive owns it now

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || static_cast<zip_uint64_t>(count) > kMaxParts) {
        error = "too many parts in the package";
        return false;
    }
    zip_uint64_t total = 0;
    std::unordered_set<std::string> seen;  // lower-case names
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            error = "unreadable entry in the package";
            return false;
        }
        std::string name = stat.name;
        if (name.empty() || name.back() == '/')
            continue;  // folders carry nothing
        // The first test bounds each addition to 256 MiB and the second stops at the first excess,
        // so the sum cannot wrap around.
        if (stat.size > kMaxPartSize || (total += stat.size) > kMaxTotalSize) {
            error = "part too large: " + name;
            return false;
        }
        std::string lower = name;
        // The cast to unsigned char matters for names with UTF-8 bytes, because tolower is
        // undefined for negative values.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Find returns the first match without regard to case, so a second such part could never
        // be reached or replaced.
        if (!seen.insert(lower).second) {
            error = "part stored twice: " + name;
            return false;
        }
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), i, 0));
        if (!file) {
            error = "cannot read part " + name + ": " + zip_strerror(archive.get());
            return false;
        }
        Part part;
        part.name = name;
        part.data.resize(static_cast<size_t>(stat.size));
        zip_uint64_t done = 0;
        // zip_fread may return less than was asked for, so reading goes on until the announced
        // size is reached or nothing more comes.
        while (done < stat.size) {
            const zip_int64_t n = zip_fread(file.get(), part.data.data() + done, stat.size - done);
            if (n <= 0)
                break;
            done += static_cast<zip_uint64_t>(n);
        }
        char probe;
        // One more byte must give exactly 0: a 1 means the part is longer than announced, and a
        // negative result an error, such as a checksum mismatch, which libzip finds only at the
        // end of the data.
        if (done != stat.size || zip_fread(file.get(), &probe, 1) != 0) {
            error = "damaged part " + name;
            return false;
        }
        part.keepTime = (stat.valid & ZIP_STAT_MTIME) != 0;
        part.time = part.keepTime ? static_cast<std::int64_t>(stat.mtime) : 0;
        parts_.push_back(std::move(part));
    }
    return true;
}

bool Package::Save(std::string& zipBytes, std::string& error) const
{
    zip_error_t zerror;
    zip_error_init(&zerror);
    // An empty buffer source that libzip lets grow as the archive is written into it.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!target) {
        error = ZipErrorText(&zerror);
        return false;
    }
    std::unique_ptr<zip_source_t, SourceFree> targetOwner(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerror);
    if (!archive) {
        error = ZipErrorText(&zerror);
        return false;
    }
    zip_error_fini(&zerror);
    // The archive takes over one reference and frees it on closing; this extra one belongs to
    // targetOwner and keeps the buffer readable afterwards.
    zip_source_keep(target);  // still ours after the archive closes

    for (const Part& part : parts_) {
        // The source refers to the part's data without copying it, so parts_ must stay unchanged
        // until zip_close has run.
        zip_source_t* data = zip_source_buffer(archive, part.data.data(), part.data.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        // A successful add hands the source to the archive; after a failed one it is still ours to
        // free.
        if (index < 0) {
            if (data)
                zip_source_free(data);
            error = zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
        const zip_uint64_t i = static_cast<zip_uint64_t>(index);
        // Excel stamps its own parts 1980-01-01 00:00; so do we, which keeps
        // our output the same from run to run.
        const int timed = part.keepTime ? zip_file_set_mtime(archive, i, static_cast<time_t>(part.time), 0)
                                        : zip_file_set_dostime(archive, i, 0, 0x21, 0);
        if (timed != 0 || zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 0) != 0) {
            error = zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
    }
    // Compression and writing happen here, not in the loop. A failed close leaves the archive
    // open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        error = zip_strerror(archive);
        zip_discard(archive);
        return false;
    }

    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is known only once the archive is closed, and the source has to be opened before it
    // can be read.
    if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) {
        error = "cannot read the written package";
        return false;
    }
    zipBytes.resize(static_cast<size_t>(stat.size));
    const zip_int64_t n = zip_source_read(target, zipBytes.data(), stat.size);
    zip_source_close(target);
    if (n < 0 || static_cast<zip_uint64_t>(n) != stat.size) {
        error = "cannot read the written package";
        return false;
    }
    return true;
}

const Package::Part* Package::Find(const std::string& name) const
{
    auto it = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return EqualNoCase(p.name, name); });
    return it == parts_.end() ? nullptr : &*it;
}

Package::Part* Package::Find(const std::string& name)
{
    // Dropping const is allowed because this overload runs only on a Package that is not const.
    return const_cast<Part*>(std::as_const(*this).Find(name));
}

// Equal data leaves the part and its time stamp untouched; changed data gives up the old time. An
// existing part keeps its spelling and place. Adding a part can move the others in memory, so
// pointers from Find do not survive it.
void Package::Put(const std::string& name, std::string data)
{
    if (Part* part = Find(name)) {
        if (part->data != data) {
            part->data = std::move(data);
            part->keepTime = false;
        }
        return;
    }
    Part part;
    part.name = name;
    part.data = std::move(data);
    parts_.push_back(std::move(part));
}

void Package::Remove(const std::string& name)
{
    std::erase_if(parts_, [&](const Part& p) { return EqualNoCase(p.name, name); });
}

}  // namespace xlsx
