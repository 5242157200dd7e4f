/*
 * Two test helpers for the binary project files. KvxBytes appends typed fields to its public
 * `bytes` string in call order, and each writer returns the builder so calls chain. KvxCursor
 * walks such a string from offset 0, copying out one field per call and advancing `pos`. Both copy
 * each value's in-memory bytes unchanged, so reading in the order written gives the same values
 * back.
 */
#ifndef GRAPH_TESTS_KVXBYTES_H
#define GRAPH_TESTS_KVXBYTES_H

// Builds project files byte by byte, little-endian and packed, as the file
// layout tables describe them, and reads written files back field by field.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Matrix4.h"
#include "base/Vector.h"

namespace testutil {

class KvxBytes {
public:
    KvxBytes& raw(const void* data, size_t n)
    {
        bytes.append(static_cast<const char*>(data), n);
        return *this;
    }
    KvxBytes& i32(int32_t v) { return raw(&v, 4); }
    KvxBytes& u32(uint32_t v) { return raw(&v, 4); }
    KvxBytes& u16(uint16_t v) { return raw(&v, 2); }
    KvxBytes& u8(uint8_t v) { return raw(&v, 1); }
    KvxBytes& f32(float v) { return raw(&v, 4); }
    // Appends n zero bytes, taken from a temporary string of that length.
    KvxBytes& zeros(size_t n) { return raw(std::string(n, '\0').data(), n); }
    // int32 length and the bytes.
    KvxBytes& str(const std::string& s)
    {
        i32(static_cast<int32_t>(s.size()));
        return raw(s.data(), s.size());
    }
    // A fixed text field padded with zeros.
    KvxBytes& text(const std::string& s, size_t width)
    {
        // Longer text is cut to `width` and shorter text is padded, so the field always takes
        // `width` bytes: text("ab", 4) gives a, b, 0, 0. A text of exactly `width` characters ends
        // with no zero.
        std::string field = s.substr(0, width);
        field.resize(width, '\0');
        return raw(field.data(), width);
    }
    KvxBytes& header(const std::string& prefix) { return text(prefix + "Project File: 20260101 01:02:03", 64); }
    // Appends the 16 entries of m.m as they lie in memory, row 0 first, 64 bytes in all.
    KvxBytes& matrix(const zqmesh::Matrix4& m) { return raw(&m.m[0][0], 64); }
    KvxBytes& point(const zqmesh::Vector3& p) { return f32(p.x).f32(p.y).f32(p.z); }
    // Vertices and indices of a mesh body.
    KvxBytes& body(const std::vector<zqmesh::Vector3>& vertices, const std::vector<uint32_t>& indices)
    {
        // Writes all vertices first, then all indices, with no counts, so the caller writes the
        // counts where the layout wants them.
        for (const zqmesh::Vector3& v : vertices)
            point(v);
        for (uint32_t i : indices)
            u32(i);
        return *this;
    }
    size_t size() const { return bytes.size(); }

    std::string bytes;
};

// Sequential reads of a written file; throws past the end.
class KvxCursor {
public:
    // Only a reference is kept, so `data` must outlive the cursor.
    explicit KvxCursor(const std::string& data) : bytes(data) {}

    void read(void* out, size_t n)
    {
        // When the read would run past the end, nothing is copied and pos stays where it was.
        if (pos + n > bytes.size())
            throw std::out_of_range("past the end of the file");
        std::memcpy(out, bytes.data() + pos, n);
        pos += n;
    }
    template <typename T>
    T get()
    {
        // T must be trivially copyable, because read fills v byte for byte.
        T v;
        read(&v, sizeof(T));
        return v;
    }
    int32_t i32() { return get<int32_t>(); }
    uint32_t u32() { return get<uint32_t>(); }
    uint16_t u16() { return get<uint16_t>(); }
    uint8_t u8() { return get<uint8_t>(); }
    float f32() { return get<float>(); }
    std::string str()
    {
        const int32_t n = i32();
        std::string s(static_cast<size_t>(n), '\0');
        read(&s[0], s.size());
        return s;
    }
    std::string raw(size_t n)
    {
        std::string s(n, '\0');
        read(&s[0], n);
        return s;
    }
    zqmesh::Matrix4 matrix()
    {
        zqmesh::Matrix4 m;
        read(&m.m[0][0], 64);
        return m;
    }
    zqmesh::Vector3 point()
    {
        const float x = f32(), y = f32(), z = f32();
        return zqmesh::Vector3(x, y, z);
    }
    // True only when pos is exactly at the end, so a test can check that no byte was left unread.
    bool atEnd() const { return pos == bytes.size(); }

    const std::string& bytes;
    size_t pos = 0;
};

}  // namespace testutil

#endif
