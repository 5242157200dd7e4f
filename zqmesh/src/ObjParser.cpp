/*
 * Reads and writes Wavefront OBJ text for meshes. Loading makes two passes: getStatCount counts
 * lines, vertex lines and triangles to reserve storage and size the progress step, then rewinds.
 * The second pass parses "v" and "f" lines, remembering faces whose indices reach beyond the
 * vertices read so far, and checks them against the complete vertex list at the end. Saving writes
 * every mesh's vertices, placed by its matrix, then all faces, with indices shifted by the
 * vertices written before them. The output goes through a TextWriter that buffers it in large
 * blocks.
 */
#include "ObjParser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "LineReader.h"
#include "MeshUtils.h"
#include "Log.h"

namespace zqmesh {

namespace {

// At least three characters (up to the terminating zero).
inline bool atLeastThree(const char* line)
{
    // Short-circuit: a later character is read only when the earlier ones are not the terminator,
    // so a one-character line is never read past its end.
    return line[0] && line[1] && line[2];
}

// Face tokens end only at space or tab, unlike MeshUtils::isSpace.
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The leading integer of [p, end) the way atoi reads it; saturates far outside the 32-bit
// range so that huge values stay recognisably out of range instead of wrapping.
long long leadingInt(const char* p, const char* end)
{
    // Once the value reaches 2^40 further digits are ignored, so it stays far above UINT32_MAX yet
    // still fits a long long after the last multiply.
    const long long cap = 1LL << 40;
    while (p < end && MeshUtils::isSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (value < cap) value = value * 10 + (*p - '0');
    // Stops at the first non-digit, so a token such as "7/2/5" reads as 7 and an empty or
    // sign-only token as 0.
    return negative ? -value : value;
}

// Zero-based index of an OBJ index value; negative values count back from `count`.
bool resolveIndex(long long value, size_t count, uint32_t& index)
{
    // OBJ counts from 1: value 1 is index 0, and 4294967295 is the largest value accepted.
    if (value > 0) {
        if (value > static_cast<long long>(UINT32_MAX)) return false;
        index = static_cast<uint32_t>(value - 1);
        return true;
    }
    // With 10 vertices read, -1 gives index 9 and -10 gives 0; -11 and 0 are refused.
    if (value == 0 || static_cast<unsigned long long>(-value) > count) return false;
    index = static_cast<uint32_t>(static_cast<long long>(count) + value);
    return true;
}

inline void countUp(int& counter, int by)
{
    // Saturates at INT_MAX instead of overflowing on huge files.
    counter = counter > INT_MAX - by ? INT_MAX : counter + by;
}

// Buffers the written text and hands it to the stream in large blocks.
class TextWriter {
public:
    explicit TextWriter(std::ostream& out) : m_out(out), m_buf(new char[kBlock]) {}

    void put(const char* text, size_t length)
    {
        // Flushes first when the text would not fit in the rest of the block; callers here pass
        // only short pieces.
        if (m_used + length > kBlock) flush();
        std::memcpy(m_buf.get() + m_used, text, length);
        m_used += length;
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    // Six significant digits in the shortest of fixed and exponent form, as the stream's
    // default format prints, and independent of the C locale.
    void putFloat(float value)
    {
        // 32 bytes hold any float in this format, so to_chars does not run out of room.
        reserve(32);
        auto res = std::to_chars(m_buf.get() + m_used, m_buf.get() + kBlock, value,
                                 std::chars_format::general, 6);
        // to_chars reports where it stopped, which becomes the new fill level.
        m_used = static_cast<size_t>(res.ptr - m_buf.get());
    }
    void putUInt(unsigned long long value)
    {
        reserve(24);
        auto res = std::to_chars(m_buf.get() + m_used, m_buf.get() + kBlock, value);
        m_used = static_cast<size_t>(res.ptr - m_buf.get());
    }
    // TextWriter has no destructor that flushes; saveMesh calls this before testing the stream.
    void flush()
    {
        if (m_used) m_out.write(m_buf.get(), static_cast<std::streamsize>(m_used));
        m_used = 0;
    }

private:
    static constexpr size_t kBlock = size_t(1) << 18;

    void reserve(size_t length)
    {
        if (m_used + length > kBlock) flush();
    }

    std::ostream& m_out;
    std::unique_ptr<char[]> m_buf;
    size_t m_used = 0;
};

} // namespace

ObjParser::ObjParser(void* userData) : m_userData(userData) {}

ObjParser::~ObjParser() {}

bool ObjParser::checkFileType(const std::string& path) const
{
    // Case does not matter: "part.Obj" passes, "part.obj.bak" does not.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        logText("ObjParser: Unsupport File Type!\n");
        return false;
    }
    std::string ext = path.substr(dot + 1);
    if (MeshUtils::toUpper(ext) != "OBJ") {
        logText("ObjParser: Unsupport File Type (%s)!\n", ext.c_str());
        return false;
    }
    return true;
}

bool ObjParser::openStream(std::fstream& stream, const std::string& path, bool write)
{
    return MeshUtils::openFileStream(stream, path, false, write);
}

void ObjParser::getStatCount(std::fstream& stream, int& lines, int& vertices, int& faces) const
{
    lines = vertices = faces = 0;
    LineReader reader(stream);
    char* line = nullptr;
    for (;;) {
        LineReader::Status status = reader.next(line);
        if (status == LineReader::End || status == LineReader::Error) break;
        // Lines the reader reports as too long are not counted.
        if (status == LineReader::TooLong) continue;
        countUp(lines, 1);
        while (MeshUtils::isSpace(*line)) ++line;
        // "vn " and "vt " fail the line[1] check, so only position lines count as vertices.
        if (!atLeastThree(line) || line[1] != ' ') continue;
        if (line[0] == 'v' || line[0] == 'V') {
            countUp(vertices, 1);
        } else if (line[0] == 'f' || line[0] == 'F') {
            int words = 0;
            for (const char* p = line + 2; *p;) {
                while (isBlank(*p)) ++p;
                if (!*p) break;
                ++words;
                while (*p && !isBlank(*p)) ++p;
            }
            // Triangles as loadMesh splits them: three words make one, four make two, other word
            // counts add none.
            if (words == 3) countUp(faces, 1);
            else if (words == 4) countUp(faces, 2);
        }
    }
    // clear resets the bits the first pass left at the end of the file, so the rewound stream can
    // be read again.
    stream.clear();
    stream.seekg(0, std::ios::beg);
}

bool ObjParser::insertVertex(std::vector<Vector3>& vertices, char* text, unsigned long line) const
{
    Vector3 corner;
    if (!MeshUtils::readVertex(text, line, corner)) return false;
    vertices.push_back(corner);
    return true;
}

int ObjParser::insertIndex(std::vector<unsigned int>& indices, char* text,
                           size_t vertexCount) const
{
    long long value[4];
    int count = 0;
    // At most four tokens are read; any after the fourth are not looked at, so a longer polygon
    // keeps its first four corners.
    for (const char* p = text; count < 4;) {
        while (isBlank(*p)) ++p;
        if (!*p) break;
        const char* end = p;
        while (*end && !isBlank(*end)) ++end;
        value[count++] = leadingInt(p, end);
        p = end;
    }
    if (count < 3) return 0;
    // A fourth value of 0 means no second triangle rather than a bad index.
    int corners = (count == 4 && value[3] != 0) ? 4 : 3;
    uint32_t index[4];
    for (int k = 0; k < corners; ++k)
        if (!resolveIndex(value[k], vertexCount, index[k])) return FaceDropped;
    // A quad a b c d becomes (a, b, c) and (a, c, d): "f 1 2 3 4" appends 0 1 2 and 0 2 3.
    indices.insert(indices.end(), {index[0], index[1], index[2]});
    if (corners == 3) return 1;
    indices.insert(indices.end(), {index[0], index[2], index[3]});
    return 2;
}

void ObjParser::generateNormals(std::vector<Vector3>& normals,
                                const std::vector<Vector3>& vertices,
                                const std::vector<unsigned int>& indices) const
{
    computeFaceNormals(normals, vertices, indices);
}

int ObjParser::loadMesh(const std::string& path, Mesh& mesh, ProgressCallback progress)
{
    if (!checkFileType(path)) return -1;
    std::fstream stream;
    if (!openStream(stream, path, false)) return -1;

    int lines = 0, vertexLines = 0, faces = 0;
    getStatCount(stream, lines, vertexLines, faces);
    // Reservations add to what the mesh already holds, since vertices and indices are appended.
    mesh.m_vertices.reserve(mesh.m_vertices.size() + static_cast<size_t>(vertexLines));
    mesh.m_indices.reserve(mesh.m_indices.size() + 3 * static_cast<size_t>(faces));

    // One step per counted line: 200 lines advance the progress by 0.5 each.
    const float step = lines > 0 ? 100.0f / static_cast<float>(lines) : 0.0f;
    ProgressReporter reporter(progress, m_userData, step);

    // Faces that name vertices not read yet; checked once the whole vertex list is known.
    struct Pending {
        size_t offset;
        int triangles;
        unsigned long line;
    };
    std::vector<Pending> pending;
    unsigned long lineNo = 0, dropped = 0, firstDropped = 0;
    auto noteDropped = [&](unsigned long line) {
        // Keeps the minimum rather than the latest, because pending faces are noted after the
        // read, with lines earlier than drops already seen.
        if (dropped == 0 || line < firstDropped) firstDropped = line;
        ++dropped;
    };

    LineReader reader(stream);
    char* line = nullptr;
    for (;;) {
        LineReader::Status status = reader.next(line);
        if (status == LineReader::End) break;
        if (status == LineReader::Error) {
            stream.close();
            return -1;
        }
        ++lineNo;
        // Too long lines still take a line number so later messages name the right line, but they
        // are not parsed.
        if (status == LineReader::TooLong) continue;
        // "v " with nothing after it is a vertex line too, refused as short of coordinates.
        if ((line[0] == 'v' || line[0] == 'V') && line[1] == ' ') {
            // line + 1 starts at the space after "v", which readVertex skips.
            if (!insertVertex(mesh.m_vertices, line + 1, lineNo)) {
                stream.close();
                return -1;
            }
        } else if (!atLeastThree(line)) {
            continue;
        } else if (line[1] == ' ') {
            if (line[0] == 'f' || line[0] == 'F') {
                const size_t offset = mesh.m_indices.size();
                int added = insertIndex(mesh.m_indices, line + 1, mesh.m_vertices.size());
                if (added == FaceDropped) {
                    noteDropped(lineNo);
                } else if (added > 0) {
                    // Positive indices are first compared with the vertex count here, after the
                    // face is appended: any index beyond the vertices read so far makes it
                    // pending.
                    const size_t count = mesh.m_vertices.size();
                    auto first = mesh.m_indices.begin() + static_cast<std::ptrdiff_t>(offset);
                    if (std::any_of(first, mesh.m_indices.end(),
                                    [count](uint32_t i) { return i >= count; }))
                        pending.push_back({offset, added, lineNo});
                }
            }
        }
        reporter.advance();
    }
    stream.close();

    // Compacts the index list in one forward pass: ranges between pending faces slide down to out,
    // and a pending face is kept if all its indices now fit the vertex count and skipped
    // otherwise. With 9 indices and only the face at offset 3 failing, indices 3 to 5 are dropped
    // and 6 to 8 move to 3, leaving 6.
    if (!pending.empty()) {
        // Drop the forward references that never got their vertex, keeping the order.
        std::vector<uint32_t>& ix = mesh.m_indices;
        const size_t count = mesh.m_vertices.size();
        size_t out = pending.front().offset;
        size_t in = out;
        for (const Pending& p : pending) {
            std::copy(ix.begin() + in, ix.begin() + p.offset, ix.begin() + out);
            out += p.offset - in;
            const size_t length = 3 * static_cast<size_t>(p.triangles);
            auto first = ix.begin() + p.offset;
            if (std::any_of(first, first + length, [count](uint32_t i) { return i >= count; })) {
                noteDropped(p.line);
            } else {
                std::copy(first, first + length, ix.begin() + out);
                out += length;
            }
            in = p.offset + length;
        }
        // The tail after the last pending face moves down too.
        std::copy(ix.begin() + in, ix.end(), ix.begin() + out);
        out += ix.size() - in;
        ix.resize(out);
    }
    if (dropped)
        logText("ObjParser: %lu face(s) dropped, vertex index outside the vertex list "
               "(first at line %lu)\n",
               dropped, firstDropped);

    // Fails when no vertex or no surviving triangle remains, before the coordinates are checked.
    if (mesh.m_vertices.empty() || mesh.m_indices.empty()) return -1;
    if (!MeshUtils::validPoints(mesh.m_vertices, path)) return -1;
    // Normals are built from the final index list, after dropped faces are removed.
    generateNormals(mesh.m_normals, mesh.m_vertices, mesh.m_indices);
    reporter.finish();
    return 0;
}

unsigned long ObjParser::getInsertLines(
    const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes) const
{
    unsigned long total = 0;
    for (const auto& item : meshes)
        total += item.first->m_vertices.size() + item.first->m_normals.size() +
                 item.first->m_indices.size() / 3;
    return total;
}

int ObjParser::saveMesh(const std::string& path,
                        const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes,
                        ProgressCallback progress)
{
    if (!checkFileType(path)) return -1;
    std::fstream stream;
    if (!openStream(stream, path, true)) return -1;

    const unsigned long total = getInsertLines(meshes);
    // A zero total gives a zero step; with 400 lines each advance adds 0.25.
    ProgressReporter reporter(progress, m_userData, total ? 100.0 / total : 0.0);

    TextWriter out(stream);
    out.put("# solid Quillon export OBJ\n\n# begin vertex\n");
    for (const auto& item : meshes) {
        const Matrix4& m = item.second;
        for (const Vector3& v : item.first->m_vertices) {
            const Vector3 p = m * v;
            out.put("v ", 2);
            out.putFloat(p.x);
            out.put(" ", 1);
            out.putFloat(p.y);
            out.put(" ", 1);
            out.putFloat(p.z);
            out.put("\n", 1);
            reporter.advance();
        }
    }
    out.put("# end vertex\n# begin facet\n");
    // OBJ indices start at 1; each mesh's indices are shifted by the vertices written before it,
    // so index 0 of a mesh following an 8-vertex one is written as 9. The 64-bit type keeps the
    // sum from wrapping.
    unsigned long long base = 1;
    for (const auto& item : meshes) {
        const std::vector<uint32_t>& ix = item.first->m_indices;
        // A mirroring placement turns the faces inside out unless the winding flips too.
        const bool mirrored = item.second.determinant() < 0.0f;
        if (ix.size() >= 3) {
            const size_t triangles = ix.size() / 3;
            for (size_t t = 0; t < triangles; ++t) {
                const uint32_t i0 = ix[3 * t];
                // Swapping the last two corners reverses the winding.
                const uint32_t i1 = mirrored ? ix[3 * t + 2] : ix[3 * t + 1];
                const uint32_t i2 = mirrored ? ix[3 * t + 1] : ix[3 * t + 2];
                out.put("f ", 2);
                out.putUInt(i0 + base);
                // Each corner is written as "index//", which leadingInt reads back as the index.
                out.put("// ", 3);
                out.putUInt(i1 + base);
                out.put("// ", 3);
                out.putUInt(i2 + base);
                out.put("// \n", 4);
                reporter.advance();
            }
        }
        base += item.first->m_vertices.size();
    }
    out.put("# end facet\n");
    // Must come before the state check: until then the tail of the text is only in the buffer.
    out.flush();

    // The state is read before close, and fail() after close also catches an error while closing.
    bool written = static_cast<bool>(stream);
    stream.close();
    if (!written || stream.fail()) {
        logText("ObjParser: Fail to write file (%s)!\n", path.c_str());
        return -1;
    }
    reporter.finish();
    return 0;
}

} // namespace zqmesh
