/*
 * Reads and writes a disk file through C stdio behind the VirtualFile interface, whose stream
 * buffer calls read, write, seek and tell. open may be called again to reopen the same path in the
 * other mode.
 */
#include "DiskFile.h"

#include <stdexcept>
#include <sys/types.h>

namespace dezeduri {

DiskFile::DiskFile(const std::string& path) : m_path(path) {}

DiskFile::~DiskFile() { close(); }

void DiskFile::open(open_mode_t mode)
{
    // Reopening first closes the old handle and drops the stream buffer's read-ahead, which
    // belongs to the old position.
    close();
    discardBuffered();
    m_file = std::fopen(m_path.c_str(), mode == mode_read ? "rb" : "wb");
    if (!m_file) throw std::runtime_error("fail to open file " + m_path);
}

int DiskFile::close()
{
    if (!m_file) return 0;
    const int result = std::fclose(m_file);
    m_file = nullptr;
    return result == 0 ? 0 : -1;
}

int DiskFile::flush()
{
    if (!m_file) return 0;
    return std::fflush(m_file) == 0 ? 0 : -1;
}

int DiskFile::read(void* buffer, int size)
{
    if (!m_file || size < 0) return -1;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), m_file));
}

int DiskFile::write(const void* buffer, int size)
{
    if (!m_file || size < 0) return -1;
    return static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(size), m_file));
}

int DiskFile::seek(long long offset, seek_dir_t dir)
{
    if (!m_file) return -1;
    long long target = offset;
    switch (dir) {
    case seek_begin:
        break;
    case seek_end:
        // seek_end moves to the end first and then counts the offset from there, like
        // seek_current. For a 100-byte file, seek(-10, seek_end) gets 100 from tell and ends at
        // 90.
        if (fseeko(m_file, 0, SEEK_END) != 0) return -1;
        [[fallthrough]];
    case seek_current: {
        const long long here = tell();
        if (here < 0 || __builtin_add_overflow(here, offset, &target)) return -1;
        break;
    }
    default:
        return -1;
    }
    // A target before the start, or a sum that overflows, fails without moving.
    if (target < 0) return -1;
    return fseeko(m_file, static_cast<off_t>(target), SEEK_SET) == 0 ? 0 : -1;
}

long long DiskFile::tell()
{
    if (!m_file) return -1;
    return static_cast<long long>(ftello(m_file));
}

} // namespace dezeduri
