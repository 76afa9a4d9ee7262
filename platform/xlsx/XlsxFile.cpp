#include "platform/xlsx/XlsxFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xlsx {

namespace {

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileReplacing(const std::string& requested, const std::string& bytes, bool proveOnly, std::string& error)
{
    if (requested.empty() || requested.back() == '/') {
        error = "no file name";
        return false;
    }
    std::string path = requested;
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Write through a link to the file it names, not over the link.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    mode_t mode;
    struct stat target;
    if (::stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) {
            error = "the target is a folder: " + path;
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = SystemError("the target cannot be written: " + path);
            return false;
        }
        mode = target.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    struct stat lock;
    if (::stat((folder + "/.~lock." + name + "#").c_str(), &lock) == 0) {
        error = "the target is open in another program: " + path;
        return false;
    }

    std::string temporary = folder + "/." + name + ".XXXXXX";
    std::vector<char> buffer(temporary.begin(), temporary.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        error = SystemError("cannot create a file in " + folder);
        return false;
    }
    temporary = buffer.data();
    bool ok = WriteAll(fd, bytes);
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        error = SystemError("cannot write " + temporary);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot write " + temporary);
    }
    if (!ok || proveOnly) {
        ::unlink(temporary.c_str());
        return ok;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("cannot replace " + path);
        ::unlink(temporary.c_str());
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);  // best effort: the rename itself has happened
        ::close(dir);
    }
    return true;
}

}  // namespace xlsx
