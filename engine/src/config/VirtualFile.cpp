#include "VirtualFile.h"

#include <algorithm>
#include <climits>

namespace dezeduri {

VirtualFile::VirtualFile() : m_buf(std::make_unique<ZQStreamBuf>(this)) {}

VirtualFile::~VirtualFile() = default;

std::streambuf* VirtualFile::rdbuf() const { return m_buf.get(); }

void VirtualFile::discardBuffered() { m_buf->discard(); }

ZQStreamBuf::ZQStreamBuf(VirtualFile* file) : m_file(file) { discard(); }

void ZQStreamBuf::discard() { setg(m_buffer, m_buffer, m_buffer); }

ZQStreamBuf::int_type ZQStreamBuf::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const int got = m_file->read(m_buffer, kBufferSize);
    if (got <= 0) {
        discard();
        return traits_type::eof();
    }
    setg(m_buffer, m_buffer, m_buffer + got);
    return traits_type::to_int_type(m_buffer[0]);
}

std::streamsize ZQStreamBuf::xsputn(const char_type* data, std::streamsize count)
{
    // The file takes an int count: larger requests go in pieces, and a short piece ends the
    // request so that the stream sees how much was written.
    std::streamsize done = 0;
    while (done < count) {
        const int piece = static_cast<int>(std::min<std::streamsize>(count - done, INT_MAX));
        const int wrote = m_file->write(data + done, piece);
        if (wrote > 0) done += wrote;
        if (wrote != piece) break;
    }
    return done;
}

ZQStreamBuf::int_type ZQStreamBuf::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char byte = traits_type::to_char_type(ch);
    return m_file->write(&byte, 1) == 1 ? ch : traits_type::eof();
}

ZQStreamBuf::pos_type ZQStreamBuf::seekoff(off_type offset, std::ios_base::seekdir dir,
                                           std::ios_base::openmode)
{
    const pos_type failed(off_type(-1));
    VirtualFile::seek_dir_t to;
    if (dir == std::ios_base::beg) {
        to = VirtualFile::seek_begin;
    } else if (dir == std::ios_base::cur) {
        to = VirtualFile::seek_current;
        // The file stands past the input read ahead but not yet taken by the stream; a move
        // from the current position counts from what the stream has taken.
        offset -= egptr() - gptr();
    } else if (dir == std::ios_base::end) {
        to = VirtualFile::seek_end;
    } else {
        return failed;
    }
    discard();
    if (m_file->seek(offset, to) != 0) return failed;
    const long long position = m_file->tell();
    return position < 0 ? failed : pos_type(off_type(position));
}

ZQStreamBuf::pos_type ZQStreamBuf::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

} // namespace dezeduri
