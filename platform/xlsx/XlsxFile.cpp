/*
 * Puts finished bytes in place at a path, or only proves that this would work, after refusing a
 * target that has a LibreOffice lock file beside it.
 */
#include "platform/xlsx/XlsxFile.h"

#include <sys/stat.h>

#include "util/WholeFile.h"

namespace xlsx {

bool WriteFileReplacing(const std::string& path, const std::string& bytes, bool proveOnly, std::string& error)
{
    // LibreOffice keeps a workbook it has open and may save it over ours.
    const size_t slash = path.rfind('/');
    // A file in the root keeps "/" as its folder; for "out/a.xlsx" the lock looked for is
    // "out/.~lock.a.xlsx#".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat lock;
    if (!name.empty() && ::stat((folder + "/.~lock." + name + "#").c_str(), &lock) == 0) {
        error = "the target is open in another program: " + path;
        return false;
    }
    return proveOnly ? ProveWritable(path, bytes, &error) : WriteWholeFile(path, bytes, &error);
}

}  // namespace xlsx
