#include "util/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

enum class ReadEnd { DONE, TOO_LARGE, FAILED };

// Everything from the descriptor to its end, at most `maxBytes`.
ReadEnd ReadAll(int fd, size_t maxBytes, std::string& content)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return ReadEnd::DONE;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ReadEnd::FAILED;  // a folder, or a read error
        }
        // The file may grow while it is read.
        if (static_cast<size_t>(n) > maxBytes - content.size())
            return ReadEnd::TOO_LARGE;
        content.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    try {
        std::string content;
        struct stat st {};
        // Room for all of it at once; a file too large for memory fails here.
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            content.reserve(static_cast<size_t>(st.st_size));
        if (ReadAll(fd.get(), content.max_size(), content) != ReadEnd::DONE)
            return false;
        bytes = std::move(content);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

namespace {

// Closes the descriptor and removes the temporary file unless it was renamed.
class TemporaryFile {
public:
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }

    // A short hidden name beside the target: on the same file system, and
    // never too long where the target's own name is at the limit.
    // `mode` is the replaced file's, so that no one may read what its owner
    // kept private, not even for the moment of the write; none for a new file.
    bool Create(const std::string& target, const mode_t* mode)
    {
        const auto slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = folder + ".~" + std::to_string(::getpid()) + "_" + std::to_string(attempt) + ".tmp";
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? *mode : 0666);
            if (fd_ >= 0) {
                name_ = std::move(name);
                // The umask narrowed the mode; the replaced file's is set exactly.
                if (mode)
                    (void)::fchmod(fd_, *mode);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    // Everything on disk and the descriptor closed; the file is still removed
    // unless it is committed.
    bool Flush()
    {
        if (::fsync(fd_) != 0)
            return false;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    bool Commit(const std::string& target)
    {
        if (!Flush())
            return false;
        if (::rename(name_.c_str(), target.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    int fd_ = -1;
    std::string name_;
};

// Makes the rename itself durable.
void SyncFolder(const std::string& file)
{
    const auto slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        (void)::fsync(fd.get());
}

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
}

// The file that `path` names once every link on the way is followed: the
// path itself when it is no link, the link's target even where that does
// not exist yet. False for a loop of links.
bool FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    // As many links as the system itself follows before it calls it a loop.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return false;
        link.resize(static_cast<size_t>(n));
        const auto slash = target.rfind('/');
        target = link.front() == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

bool WriteReplacing(const std::string& path, std::string_view bytes, bool proveOnly, std::string* error)
{
    errno = 0;
    if (path.empty() || path.back() == '/')
        return Fail(error, "no file name");
    // A link stays a link: the file it names is the one replaced, or made.
    std::string target;
    if (!FollowLinks(path, target))
        return Fail(error, "a link that leads nowhere: " + path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    mode_t mode = 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode))
            return Fail(error, "not a regular file: " + path);
        if (::access(target.c_str(), W_OK) != 0)
            return Fail(error, "cannot be written: " + path);
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved))
            target = resolved;
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fail(error, "cannot be reached: " + path);
    }
    TemporaryFile temporary;
    if (!temporary.Create(target, exists ? &mode : nullptr))
        return Fail(error, "cannot create a file beside " + target);
    if (!temporary.Write(bytes))
        return Fail(error, "cannot write beside " + target);
    if (proveOnly)
        return temporary.Flush() || Fail(error, "cannot write beside " + target);
    if (!temporary.Commit(target))
        return Fail(error, "cannot replace " + target);
    SyncFolder(target);
    return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error)
{
    return WriteReplacing(path, bytes, false, error);
}

bool ProveWritable(const std::string& path, std::string_view bytes, std::string* error)
{
    return WriteReplacing(path, bytes, true, error);
}

SmallFileRead ReadSmallRegularFile(const std::string& path, size_t maxBytes, std::string& bytes)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ELOOP ? SmallFileRead::LINK : SmallFileRead::CANNOT_OPEN;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return SmallFileRead::NOT_REGULAR;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return SmallFileRead::TOO_LARGE;
    std::string content;
    switch (ReadAll(fd.get(), maxBytes, content)) {
    case ReadEnd::DONE: break;
    case ReadEnd::TOO_LARGE: return SmallFileRead::TOO_LARGE;
    case ReadEnd::FAILED: return SmallFileRead::READ_ERROR;
    }
    bytes = std::move(content);
    return SmallFileRead::OK;
}
