#ifndef GRAPH_KVXSTREAM_H
#define GRAPH_KVXSTREAM_H

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

#include <QSaveFile>
#include <QString>

namespace graph {

// A project file that breaks its own layout: a count, size or index the file
// cannot hold, or a record cut short. The open is refused.
class KvxFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Little-endian reads of a project file that never go past its end: every
// count and size is tested against the bytes left before anything is
// allocated or skipped.
class KvxReader {
public:
    KvxReader(std::istream& in, int64_t size) : m_in(in), m_size(size) {}

    void read(void* dst, int64_t n);
    void skip(int64_t n);
    int32_t i32();
    uint32_t u32();
    uint8_t u8();
    float f32();
    // An int32 byte count and that many bytes; the text ends at a zero byte.
    std::string name();
    // `count` records of at least `minBytes` each must fit in the bytes left.
    void requireFits(int64_t count, int64_t minBytes, const char* what);
    // A count read from the file: not negative, and its records fit.
    int32_t count(int64_t minBytes, const char* what);

    int64_t pos() const { return m_pos; }
    int64_t size() const { return m_size; }
    int64_t remaining() const { return m_size - m_pos; }
    // int(pos / size * 100)
    int percent() const;

private:
    std::istream& m_in;
    int64_t m_size;
    int64_t m_pos = 0;
};

// Writes a project file atomically: into a temporary file beside the target,
// renamed over it only when every write, the flush and the close succeeded.
class KvxWriter {
public:
    explicit KvxWriter(const QString& path);
    ~KvxWriter();

    bool open();
    // False once any write failed; later writes are dropped.
    bool write(const void* data, int64_t n);
    bool i32(int32_t v) { return write(&v, 4); }
    bool u32(uint32_t v) { return write(&v, 4); }
    bool u8(uint8_t v) { return write(&v, 1); }
    bool f32(float v) { return write(&v, 4); }
    bool string(const std::string& text);
    bool good() const { return m_good; }
    // The errno of the first failed step (ENOSPC for a full disk); 0 when none
    // failed or the cause is unknown.
    int error() const { return m_error; }
    int64_t pos() const { return m_pos; }
    // Renames the finished file over the target; false (and nothing left
    // behind) when any step failed.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void discard();

    // Test seam: every write after this many bytes fails; negative turns it off.
    static void setFailAfter(int64_t bytes);

private:
    // Keeps errno of the first failure, before clean-up calls change it.
    void fail();

    QSaveFile m_file;
    bool m_good = false;
    int m_error = 0;
    int64_t m_pos = 0;
};

}  // namespace graph

#endif
