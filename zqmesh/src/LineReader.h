#ifndef ZQMESH_LINEREADER_H
#define ZQMESH_LINEREADER_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>

namespace zqmesh {

// Hands out the lines of a text stream in place, without their line feed and zero-terminated,
// from one large block buffer, so that reading allocates nothing per line. Lines are judged as
// getline with a 1,024-byte buffer sees them: one of more than 1,023 bytes is too long and is
// skipped whole. Shared by the text mesh readers.
class LineReader {
public:
    enum Status { Line, TooLong, End, Error };

    static constexpr size_t kMaxLine = 1023;

    // The block is no larger than what is left of the stream, so small files stay cheap.
    explicit LineReader(std::istream& in)
        : m_in(in), m_size(blockSize(in)), m_buf(new char[m_size + 1])
    {
    }

    Status next(char*& line)
    {
        size_t length;
        return next(line, length);
    }

    // `length` excludes the terminating zero, which may come after zero bytes of the line.
    Status next(char*& line, size_t& length)
    {
        bool skipping = false;
        for (;;) {
            char* begin = m_buf.get() + m_pos;
            char* feed = static_cast<char*>(std::memchr(begin, '\n', m_end - m_pos));
            if (feed) {
                length = static_cast<size_t>(feed - begin);
                m_pos += length + 1;
                if (skipping || length > kMaxLine) return TooLong;
                *feed = '\0';
                line = begin;
                return Line;
            }
            // The buffered rest has no line feed: when it is already too long, drop it and
            // keep skipping up to the next line feed.
            if (m_end - m_pos > kMaxLine) {
                skipping = true;
                m_pos = m_end;
            }
            if (m_eof) {
                if (m_pos == m_end) return skipping ? TooLong : End;
                // A last line without a line feed.
                length = m_end - m_pos;
                m_buf[m_end] = '\0';
                line = begin;
                m_pos = m_end;
                return Line;
            }
            if (!fill()) return Error;
        }
    }

private:
    static constexpr size_t kReadBlock = size_t(1) << 20;

    static size_t blockSize(std::istream& in)
    {
        const std::streampos start = in.tellg();
        if (start == std::streampos(-1)) return kReadBlock;
        in.seekg(0, std::ios::end);
        const std::streampos end = in.tellg();
        in.clear();
        in.seekg(start);
        if (end == std::streampos(-1) || end < start) return kReadBlock;
        // Never below a whole line of the longest length plus its line feed.
        return std::min(kReadBlock, std::max<size_t>(static_cast<size_t>(end - start), 4096));
    }

    bool fill()
    {
        size_t rest = m_end - m_pos;
        if (rest && m_pos) std::memmove(m_buf.get(), m_buf.get() + m_pos, rest);
        m_pos = 0;
        m_end = rest;
        m_in.read(m_buf.get() + m_end, static_cast<std::streamsize>(m_size - m_end));
        const size_t got = static_cast<size_t>(m_in.gcount());
        m_end += got;
        if (m_in.bad()) return false;
        // A failed stream that is not at its end would otherwise be read again forever.
        if (!m_in || got == 0) m_eof = true;
        return true;
    }

    std::istream& m_in;
    size_t m_size;
    std::unique_ptr<char[]> m_buf;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_eof = false;
};

} // namespace zqmesh

#endif
