// A temporary folder removed with its files at the end of a test.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include <ftw.h>
#include <unistd.h>

class TempDir {
public:
    TempDir()
    {
        std::string pattern = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") +
                              "/comdev-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be writable storage. If it
        // fails, path_ stays empty and the destructor removes nothing.
        char* made = mkdtemp(&pattern[0]);
        path_ = made ? made : "";
    }
    ~TempDir()
    {
        // FTW_DEPTH visits a folder's files before the folder, so remove() finds each folder
        // already empty. FTW_PHYS removes links themselves instead of following them.
        if (!path_.empty())
            nftw(path_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); },
                 8, FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::string& content) const
    {
        std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::string path_;
};
