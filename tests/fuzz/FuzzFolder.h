#pragma once
// A scratch folder for one fuzzing process, in memory where the system has
// one (the writers sync every file), removed when the process ends.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

// A property the harness checks: a failure is a finding, reported as a crash.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

class FuzzFolder {
public:
    static FuzzFolder& Get()
    {
        static FuzzFolder folder;
        return folder;
    }

    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // The input as a file, byte for byte.
    std::string WriteInput(const std::string& name, const std::uint8_t* data, size_t size) const
    {
        const std::string file = File(name);
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return file;
    }

    const std::string& Path() const { return path_; }

private:
    FuzzFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string root = base && *base ? base : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = root + "/vantrella-fuzz-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : root;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::string path_;
};
