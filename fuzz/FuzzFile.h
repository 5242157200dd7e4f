#ifndef FUZZ_FUZZFILE_H
#define FUZZ_FUZZFILE_H

// The readers take paths, so each input is written to a scratch file first.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline std::string fuzzWriteTemp(const uint8_t* data, size_t size, const char* ext)
{
    static std::string path;
    if (path.empty()) {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/zqfuzz-" + std::to_string(getpid());
    }
    std::string file = path + "." + ext;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return std::string();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return file;
}

#endif
