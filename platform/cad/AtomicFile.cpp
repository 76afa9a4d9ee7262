/*
 * Replaces a file in one step by renaming a finished temporary file over it, and reads whole files
 * into memory. WriteFileAtomically first settles which file is the real target, then calls Write
 * and Replace on a TempFile in that order, so the target is not touched until all bytes are on
 * disk.
 */
#include "platform/cad/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <random>

#include "model/TextUtil.h"

namespace cad {

namespace {

class TempFile {
public:
    explicit TempFile(const std::string& target)
    {
        // The temporary file shares the target's folder because rename cannot cross file systems;
        // out/a.dxf gives a name such as out/.a.dxf.1234.tmp.
        const std::string folder = GetPathFolderOrEmpty(target);
        const std::string stem = (folder.empty() ? std::string() : folder + "/") + "." + GetPathFileName(target);
        std::random_device seed;
        // O_EXCL refuses an existing name, so EEXIST leads to another number; any other error ends
        // the loop with fd_ negative, and Write then fails.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = stem + "." + std::to_string(seed()) + ".tmp";
            // 0666 less the umask, as any new file of the user's.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!kept_)
            ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Write(const std::string& bytes)
    {
        if (fd_ < 0)
            return false;
        const char* p = bytes.data();
        size_t left = bytes.size();
        // One call may take only part: if 4 of 10 bytes are written, the loop goes on with 6.
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            left -= static_cast<size_t>(n);
        }
        return true;
    }

    bool Replace(const std::string& target)
    {
        if (::fsync(fd_) != 0)
            return false;
        const int fd = fd_;
        // Cleared before close so the destructor cannot close the same number twice.
        fd_ = -1;
        // A late write error can surface here, so it is checked before the rename.
        if (::close(fd) != 0)
            return false;
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        kept_ = true;
        return true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    if (path.empty() || GetPathFileName(path).empty())
        return false;
    std::string target = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // Only a regular file is replaced: never a folder, a device or a pipe.
        if (!S_ISREG(st.st_mode))
            return false;
        // Through a link, the file it names is replaced and the link stays.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    TempFile temp(target);
    return temp.Write(bytes) && temp.Replace(target);
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string data;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, n);
    // fread returns 0 both at the end and on an error, so ferror decides; bytes changes only on
    // success.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (ok)
        bytes = std::move(data);
    return ok;
}

}  // namespace cad
