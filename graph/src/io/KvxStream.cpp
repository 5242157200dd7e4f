/*
 * Reads and writes a binary file format. The reader checks every read, skip and declared count
 * against the bytes left, and throws KvxFormatError rather than running past the end; scalars are
 * copied raw in host byte order. The writer sends bytes to a save file that replaces its target
 * only on commit. A write failure is sticky: it keeps the first errno and makes every later write
 * return false. setFailAfter sets a process-wide byte limit past which writes fail.
 */
#include "KvxStream.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace graph {

namespace {
std::atomic<int64_t> s_failAfter{-1};
}

void KvxReader::read(void* dst, int64_t n)
{
    if (n < 0 || n > remaining())
        throw KvxFormatError("record past the end of the file");
    if (n == 0)
        return;
    m_in.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    if (!m_in || m_in.gcount() != n)
        throw KvxFormatError("read failed");
    m_pos += n;
}

void KvxReader::skip(int64_t n)
{
    // The bounds are checked first because a seek past the end need not fail on the stream.
    if (n < 0 || n > remaining())
        throw KvxFormatError("skip past the end of the file");
    if (n == 0)
        return;
    m_in.seekg(static_cast<std::streamoff>(n), std::ios::cur);
    if (!m_in)
        throw KvxFormatError("seek failed");
    m_pos += n;
}

int32_t KvxReader::i32()
{
    int32_t v = 0;
    read(&v, 4);
    return v;
}

uint32_t KvxReader::u32()
{
    uint32_t v = 0;
    read(&v, 4);
    return v;
}

uint8_t KvxReader::u8()
{
    uint8_t v = 0;
    read(&v, 1);
    return v;
}

float KvxReader::f32()
{
    float v = 0.0f;
    read(&v, 4);
    return v;
}

std::string KvxReader::name()
{
    const int32_t n = i32();
    requireFits(n, 1, "name");
    std::string text(static_cast<size_t>(n), '\0');
    read(&text[0], n);
    // A length of 8 holding "abc" followed by five NULs gives "abc"; text with no NUL is kept
    // whole.
    const size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

void KvxReader::requireFits(int64_t count, int64_t minBytes, const char* what)
{
    if (count < 0)
        throw KvxFormatError(std::string("negative ") + what + " count");
    // count * minBytes <= remaining, without overflow
    if (minBytes > 0 && count > remaining() / minBytes)
        throw KvxFormatError(std::string(what) + " count beyond the file");
}

int32_t KvxReader::count(int64_t minBytes, const char* what)
{
    const int32_t n = i32();
    requireFits(n, minBytes, what);
    return n;
}

int KvxReader::percent() const
{
    // An empty or unknown size reports 0 instead of dividing by zero.
    if (m_size <= 0)
        return 0;
    return static_cast<int>(static_cast<float>(m_pos) / static_cast<float>(m_size) * 100.0f);
}

KvxWriter::KvxWriter(const QString& path) : m_file(path) {}

KvxWriter::~KvxWriter()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool KvxWriter::open()
{
    // errno is cleared so that fail records the errno from this call, not an older one.
    errno = 0;
    m_good = m_file.open(QIODevice::WriteOnly);
    if (!m_good)
        fail();
    return m_good;
}

void KvxWriter::fail()
{
    if (m_error == 0)
        m_error = errno;
    m_good = false;
}

bool KvxWriter::write(const void* data, int64_t n)
{
    if (!m_good)
        return false;
    const int64_t limit = s_failAfter.load();
    // With a limit of 100, a position of 96 and n of 8, 104 exceeds 100, so the write fails
    // without touching the file and m_error stays 0.
    if (limit >= 0 && m_pos + n > limit) {
        m_good = false;
        return false;
    }
    errno = 0;
    if (n > 0 && m_file.write(static_cast<const char*>(data), n) != n) {
        fail();
        return false;
    }
    m_pos += n;
    return true;
}

bool KvxWriter::string(const std::string& text)
{
    // Writes the length prefix and then the bytes, with no terminator; the bytes are skipped if
    // the prefix fails.
    return i32(static_cast<int32_t>(text.size())) && write(text.data(), static_cast<int64_t>(text.size()));
}

bool KvxWriter::commit()
{
    errno = 0;
    if (!m_good || !m_file.flush()) {
        if (m_good)
            fail();
        discard();
        return false;
    }
    // Writes the rest, closes and renames; on any failure the temporary file
    // is removed and the target is left alone.
    m_good = m_file.commit();
    if (!m_good)
        fail();
    return m_good;
}

void KvxWriter::discard()
{
    m_good = false;
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit();  // removes the temporary file
    }
}

void KvxWriter::setFailAfter(int64_t bytes) { s_failAfter.store(bytes); }

}  // namespace graph
