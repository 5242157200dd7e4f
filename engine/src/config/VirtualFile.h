#ifndef DEZEDURI_VIRTUALFILE_H
#define DEZEDURI_VIRTUALFILE_H

#include <memory>
#include <streambuf>
#include <string>

namespace dezeduri {

// A file the configuration reader and writer open, stream through and close without knowing
// where its bytes live.
class IVirtualFile {
public:
    enum open_mode_t { mode_read = 0, mode_write = 1 }; // any value but 0 opens for writing

    virtual ~IVirtualFile() = default;
    // Throws std::runtime_error("fail to open file " + path) when the file cannot be opened.
    virtual void open(open_mode_t mode) = 0;
    // 0 on success; closing a closed file does nothing and succeeds.
    virtual int close() = 0;
    // 0 on success; flushing a closed file does nothing and succeeds.
    virtual int flush() = 0;
    virtual std::streambuf* rdbuf() const = 0;
    // The number of bytes read or written; -1 when the file is not open.
    virtual int read(void* buffer, int size) = 0;
    virtual int write(const void* buffer, int size) = 0;
    // What error messages call the file.
    virtual std::string path() const = 0;
};

class ZQStreamBuf;

// Owns the stream buffer that forwards a standard stream to the file.
class VirtualFile : public IVirtualFile {
public:
    enum seek_dir_t { seek_begin = 0, seek_current = 1, seek_end = 2 };

    VirtualFile();
    ~VirtualFile() override;
    VirtualFile(const VirtualFile&) = delete;
    VirtualFile& operator=(const VirtualFile&) = delete;

    std::streambuf* rdbuf() const override;
    // 0 on success, -1 when the file is not open, the direction is unknown or the position
    // cannot be reached.
    virtual int seek(long long offset, seek_dir_t dir) = 0;
    // The current position from the start of the file; -1 when the file is not open.
    virtual long long tell() = 0;

protected:
    // Forgets input read ahead, e.g. when the file is opened again.
    void discardBuffered();

private:
    std::unique_ptr<ZQStreamBuf> m_buf;
};

// A stream buffer over a VirtualFile: input is read in blocks of 4096 bytes, output is not
// buffered here (each write request of the stream is one write of the file).
class ZQStreamBuf : public std::streambuf {
public:
    static constexpr int kBufferSize = 4096;

    explicit ZQStreamBuf(VirtualFile* file);

    void discard();

protected:
    int_type underflow() override;
    std::streamsize xsputn(const char_type* data, std::streamsize count) override;
    int_type overflow(int_type ch) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    VirtualFile* m_file; // owns this buffer
    char m_buffer[kBufferSize];
};

} // namespace dezeduri

#endif
