/*
 * Writes output through one stdio stream and keeps the first error text. Call open first, then
 * write, then close or discard. Once anything fails, later writes return false and close removes
 * the file.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace dezeduri {

OutputFile::~OutputFile()
{
    // A file still open when the object dies was never closed, so it is treated as given up and
    // removed.
    if (m_file) discard();
}

bool OutputFile::open(const std::string& path)
{
    m_path = path;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        m_failed = true;
        m_error = "cannot open output file " + path + ": " + std::strerror(errno);
        return false;
    }
    m_opened = true;
    return true;
}

void OutputFile::fail(const char* what)
{
    // Only the first failure sets the message, so a close error cannot overwrite the flush error
    // before it.
    if (!m_failed) m_error = std::string(what) + " output file " + m_path + ": " + std::strerror(errno);
    m_failed = true;
}

bool OutputFile::write(const char* data, size_t size)
{
    if (m_failed || !m_file) return false;
    if (size == 0) return true;
    // Cleared so that strerror reports this call's failure rather than an older errno.
    errno = 0;
    if (std::fwrite(data, 1, size, m_file) != size) {
        fail("cannot write");
        return false;
    }
    return true;
}

bool OutputFile::close()
{
    if (!m_file) return !m_failed;
    errno = 0;
    if (std::fflush(m_file) != 0) fail("cannot flush");
    const int rc = std::fclose(m_file);
    m_file = nullptr;
    if (rc != 0) fail("cannot close");
    if (m_failed) discard();
    return !m_failed;
}

void OutputFile::discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    struct stat st;
    if (m_opened && ::stat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        std::remove(m_path.c_str());
}

} // namespace dezeduri
