#ifndef DEZEDURI_OUTPUTFILE_H
#define DEZEDURI_OUTPUTFILE_H

#include <cstdio>
#include <string>

namespace dezeduri {

// The engine's output file. Every write, the flush and the close are checked: a full disk
// must never leave a truncated file that looks finished. A file that failed (or is given
// up) is removed, but only when it is a regular file: writing to a device such as
// /dev/full must not unlink the device.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    bool open(const std::string& path);
    // False once any write has failed; later writes are skipped.
    bool write(const char* data, size_t size);
    // Flushes and closes; false when either fails (the file is then removed).
    bool close();
    // Closes and removes the file.
    void discard();
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }

private:
    void fail(const char* what);
    std::string m_path;
    std::FILE* m_file = nullptr;
    bool m_opened = false;  // only a file this object created is ever removed
    bool m_failed = false;
    std::string m_error;
};

} // namespace dezeduri

#endif
