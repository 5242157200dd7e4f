#ifndef DEZEDURI_DISKFILE_H
#define DEZEDURI_DISKFILE_H

#include <cstdio>
#include <string>

#include "VirtualFile.h"

namespace dezeduri {

// A file on disk through the C standard I/O functions. The path is handed to fopen as it is.
class DiskFile : public VirtualFile {
public:
    explicit DiskFile(const std::string& path);
    ~DiskFile() override;

    void open(open_mode_t mode) override;
    int close() override;
    int flush() override;
    int read(void* buffer, int size) override;
    int write(const void* buffer, int size) override;
    int seek(long long offset, seek_dir_t dir) override;
    long long tell() override;
    std::string path() const override { return m_path; }

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
};

} // namespace dezeduri

#endif
