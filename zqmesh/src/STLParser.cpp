#include "STLParser.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "LineReader.h"
#include "MeshUtils.h"
#include "Log.h"

namespace zqmesh {

namespace {

// The getline buffer of the encoding check, which judges overlong lines as the line reader does.
const size_t kLineBuffer = LineReader::kMaxLine + 1;
const size_t kBlockBytes = size_t(1) << 20;
const size_t kRecordSize = 50;
const size_t kRecordsPerBlock = 20000;
// Corners keyed and prefetched ahead of welding, so table misses overlap.
const size_t kWeldAhead = 48;
const uint32_t kNoIndex = 0xFFFFFFFFu;

uint64_t mix64(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int64_t axisKey(float c)
{
    const double v = (static_cast<double>(c) + 5e-9) * 1e8;
    // Truncation is only defined in range. Floats this large (or infinite, or NaN) are far
    // coarser than the grid, so only identical values could share a cell anyway: key them by
    // their bits, offset below -2^62 where no grid key lies.
    const double limit = 4611686018427387904.0; // 2^62
    if (v > -limit && v < limit) return static_cast<int64_t>(v);
    uint32_t bits;
    std::memcpy(&bits, &c, sizeof(bits));
    return std::numeric_limits<int64_t>::min() + static_cast<int64_t>(bits);
}

uint32_t getLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putLE32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

float getFloat(const unsigned char* p)
{
    const uint32_t bits = getLE32(p);
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

unsigned char* putVector(unsigned char* p, const Vector3& v)
{
    const float values[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof(bits));
        putLE32(p + 4 * i, bits);
    }
    return p + 12;
}

// The current locale's toupper of every byte, taken once per read instead of per character.
class UpperCase {
public:
    UpperCase()
    {
        for (int c = 0; c < 256; ++c) m_table[c] = static_cast<char>(std::toupper(c));
    }
    // Whether the word, upper-cased, is `upper`.
    bool is(const char* word, size_t length, const char* upper) const
    {
        if (length != std::strlen(upper)) return false;
        for (size_t i = 0; i < length; ++i)
            if (m_table[static_cast<unsigned char>(word[i])] != upper[i]) return false;
        return true;
    }

private:
    char m_table[256];
};

// Whether a face's corners span an area. Computed in double from the file's own
// floats, so only a face that is exactly flat counts as none.
bool spansArea(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return !(cx == 0.0 && cy == 0.0 && cz == 0.0);
}

// Whether a face of the welded mesh spans an area; a mesh without faces is left to
// the readers' own verdict.
bool keptMeshHasArea(const Mesh& mesh)
{
    const std::vector<uint32_t>& f = mesh.m_indices;
    const std::vector<Vector3>& v = mesh.m_vertices;
    if (f.size() < 3) return true;
    for (size_t i = 0; i + 2 < f.size(); i += 3)
        if (f[i] < v.size() && f[i + 1] < v.size() && f[i + 2] < v.size() &&
            spansArea(v[f[i]], v[f[i + 1]], v[f[i + 2]]))
            return true;
    return false;
}

enum class AsciiLine { Other, Vertex, EndSolid, Refused };

// One line of an ASCII STL: a corner from a "vertex" line, or the refusal of the file (naming
// `lineNo`) when that line lacks three numbers; "endsolid" followed by three more words ends
// the mesh, where one with a name alone may be followed by another solid. Words end at white
// space; the text ends at a zero byte as the C string would.
AsciiLine readAsciiLine(char* line, const UpperCase& upper, unsigned long lineNo, Vector3& corner)
{
    char* p = line;
    while (MeshUtils::isSpace(*p)) ++p;
    const char* word = p;
    while (*p && !MeshUtils::isSpace(*p)) ++p;
    const size_t length = static_cast<size_t>(p - word);
    if (upper.is(word, length, "VERTEX"))
        return MeshUtils::readVertex(p, lineNo, corner) ? AsciiLine::Vertex : AsciiLine::Refused;
    if (!upper.is(word, length, "ENDSOLID")) return AsciiLine::Other;
    for (int words = 0; words < 3; ++words) {
        while (MeshUtils::isSpace(*p)) ++p;
        if (!*p) return AsciiLine::Other;
        while (*p && !MeshUtils::isSpace(*p)) ++p;
    }
    return AsciiLine::EndSolid;
}

// Welds a corner whose key and hash are already known.
void weldCorner(std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                STLParser::WeldTable& table, const Vector3& corner, const _Vertex3& key,
                uint64_t hash)
{
    uint32_t index = table.find(key, hash, corner, vertices);
    if (index == kNoIndex) {
        if (table.size() >= kNoIndex) throw std::length_error("STL mesh has too many vertices");
        index = static_cast<uint32_t>(table.size());
        table.insert(hash, index, vertices);
        vertices.push_back(corner);
    }
    indices.push_back(index);
}

// Keys a few dozen corners and prefetches their table slots before welding them in order,
// so the lookups rarely wait for memory.
class CornerQueue {
public:
    CornerQueue(std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                STLParser::WeldTable& table)
        : m_vertices(vertices), m_indices(indices), m_table(table)
    {
    }
    bool full() const { return m_count == kWeldAhead; }
    void push(const Vector3& corner)
    {
        m_corners[m_count] = corner;
        m_keys[m_count] = STLParser::weldKey(corner);
        m_hashes[m_count] = m_hash(m_keys[m_count]);
        m_table.prefetch(m_hashes[m_count]);
        ++m_count;
    }
    // Welds the queued corners in order, calling afterEach() after each one.
    template <class AfterEach>
    void weld(AfterEach afterEach)
    {
        for (size_t k = 0; k < m_count; ++k) {
            weldCorner(m_vertices, m_indices, m_table, m_corners[k], m_keys[k], m_hashes[k]);
            afterEach();
        }
        m_count = 0;
    }

private:
    std::vector<Vector3>& m_vertices;
    std::vector<uint32_t>& m_indices;
    STLParser::WeldTable& m_table;
    STLParser::HashFunc m_hash;
    size_t m_count = 0;
    Vector3 m_corners[kWeldAhead];
    _Vertex3 m_keys[kWeldAhead];
    uint64_t m_hashes[kWeldAhead];
};

// Room for a closed surface of genus 0 (V = F/2 + 2), the common case of printable models:
// no growth while reading and nothing to shrink afterwards.
void reserveMesh(Mesh& mesh, uint64_t triangles)
{
    mesh.m_vertices.reserve(triangles / 2 + 2);
    mesh.m_indices.reserve(3 * triangles);
}

// Percent per written triangle; nothing is advanced when there are none.
double stepOf(uint64_t triangles)
{
    return triangles ? 100.0 / static_cast<double>(triangles) : 0.0;
}

uint64_t countTriangles(const STLParser::MeshList& meshes)
{
    uint64_t total = 0;
    for (const auto& entry : meshes)
        if (entry.first) total += entry.first->m_indices.size() / 3;
    return total;
}

// Calls emit(normal, p0, p1, p2) for every triangle of every placed mesh, in file order, and
// advances the progress after each; stops early when emit returns false.
template <class Emit>
bool forEachPlacedTriangle(const STLParser::MeshList& meshes, ProgressReporter& progress,
                           Emit emit)
{
    std::vector<Vector3> placed;
    for (const auto& entry : meshes) {
        const Mesh* mesh = entry.first.get();
        if (!mesh) continue;
        STLParser::transformVertex(placed, mesh->m_vertices, entry.second);
        // A mirroring placement turns the triangles inside out unless two corners swap.
        const bool mirrored = entry.second.determinant() < 0.0f;
        const size_t second = mirrored ? 2 : 1;
        const size_t third = mirrored ? 1 : 2;
        const std::vector<uint32_t>& ix = mesh->m_indices;
        const size_t triangles = ix.size() / 3;
        for (size_t t = 0; t < triangles; ++t) {
            const uint32_t* tri = &ix[3 * t];
            assert(tri[0] < placed.size() && tri[1] < placed.size() && tri[2] < placed.size());
            const Vector3& p0 = placed[tri[0]];
            const Vector3& p1 = placed[tri[second]];
            const Vector3& p2 = placed[tri[third]];
            Vector3 normal = (p1 - p0).crossProduct(p2 - p1);
            normal.normalise();
            if (!emit(normal, p0, p1, p2)) return false;
            progress.advance();
        }
    }
    return true;
}

// Appends numbers in an output stream's default float format (printf's %g).
char* putNumber(char* out, float value)
{
    return std::to_chars(out, out + 32, value, std::chars_format::general, 6).ptr;
}

char* putText(char* out, const char* text, size_t length)
{
    std::memcpy(out, text, length);
    return out + length;
}

template <size_t N>
char* putText(char* out, const char (&text)[N])
{
    return putText(out, text, N - 1);
}

char* putTriple(char* out, const Vector3& v)
{
    out = putNumber(out, v.x);
    *out++ = ' ';
    out = putNumber(out, v.y);
    *out++ = ' ';
    out = putNumber(out, v.z);
    *out++ = '\n';
    return out;
}

} // namespace

size_t STLParser::HashFunc::operator()(const _Vertex3& key) const
{
    // Odd multipliers spread the axes before one full avalanche step; a plain sum would put
    // every corner of a plane x+y+z=c into one bucket.
    const uint64_t h = static_cast<uint64_t>(key.x) * 0x9E3779B97F4A7C15ull +
                       static_cast<uint64_t>(key.y) * 0xC2B2AE3D27D4EB4Full +
                       static_cast<uint64_t>(key.z) * 0x165667B19E3779F9ull;
    return static_cast<size_t>(mix64(h));
}

void STLParser::WeldTable::Free::operator()(uint64_t* p) const
{
    std::free(p);
}

void STLParser::WeldTable::allocate(size_t capacity)
{
    const size_t bytes = capacity * sizeof(uint64_t);
    uint64_t* slots = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Lookups jump all over a large table: huge pages spare most of the TLB misses and
    // page faults.
    const size_t hugePage = size_t(2) << 20;
    if (bytes >= hugePage) {
        slots = static_cast<uint64_t*>(std::aligned_alloc(hugePage, bytes));
        if (!slots) throw std::bad_alloc();
        madvise(slots, bytes, MADV_HUGEPAGE);
        std::memset(slots, 0, bytes);
    }
#endif
    if (!slots) {
        slots = static_cast<uint64_t*>(std::calloc(capacity, sizeof(uint64_t)));
        if (!slots) throw std::bad_alloc();
    }
    m_slots.reset(slots);
    m_capacity = capacity;
}

void STLParser::WeldTable::reserve(size_t vertices)
{
    assert(m_size == 0);
    size_t capacity = 16;
    while (capacity < 2 * vertices) capacity *= 2;
    if (capacity > m_capacity) allocate(capacity);
}

uint32_t STLParser::WeldTable::find(const _Vertex3& key, uint64_t hash, const Vector3& corner,
                                    const std::vector<Vector3>& vertices) const
{
    if (m_capacity == 0) return kNoIndex;
    const size_t mask = m_capacity - 1;
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = m_slots[i];
        if (slot == 0) return kNoIndex;
        if (static_cast<uint32_t>(slot >> 32) == tag) {
            const uint32_t index = static_cast<uint32_t>(slot) - 1;
            const Vector3& v = vertices[index];
            if (std::memcmp(&v, &corner, sizeof(Vector3)) == 0 || weldKey(v) == key)
                return index;
        }
    }
}

void STLParser::WeldTable::insert(uint64_t hash, uint32_t index,
                                  const std::vector<Vector3>& vertices)
{
    // Load factor at most one half keeps linear probe runs short.
    if (2 * (m_size + 1) > m_capacity) grow(std::max<size_t>(16, 2 * m_capacity), vertices);
    const size_t mask = m_capacity - 1;
    size_t i = hash & mask;
    while (m_slots[i] != 0) i = (i + 1) & mask;
    m_slots[i] = (hash >> 32) << 32 | (uint64_t(index) + 1);
    ++m_size;
}

void STLParser::WeldTable::prefetch(uint64_t hash) const
{
    if (m_capacity) __builtin_prefetch(&m_slots[hash & (m_capacity - 1)]);
}

void STLParser::WeldTable::clear()
{
    m_slots.reset();
    m_capacity = 0;
    m_size = 0;
}

void STLParser::WeldTable::grow(size_t capacity, const std::vector<Vector3>& vertices)
{
    std::unique_ptr<uint64_t[], Free> old(m_slots.release());
    const size_t oldCapacity = m_capacity;
    allocate(capacity);
    const size_t mask = capacity - 1;
    HashFunc hashFunc;
    for (size_t k = 0; k < oldCapacity; ++k) {
        const uint64_t slot = old[k];
        if (slot == 0) continue;
        const uint32_t index = static_cast<uint32_t>(slot) - 1;
        const uint64_t hash = hashFunc(weldKey(vertices[index]));
        size_t i = hash & mask;
        while (m_slots[i] != 0) i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

STLParser::STLParser(void* userData) : m_userData(userData) {}

STLParser::~STLParser()
{
    closeStream();
}

int STLParser::loadMesh(Mesh& mesh, const std::string& path, ProgressCallback progress)
{
    if (!isSTLFile(path)) return -1;

    const bool binary = isBinary(path);
    openStream(path, binary, false);
    int result = binary ? loadBinaryMesh(mesh, progress) : loadAsciiMesh(mesh, progress);
    closeStream();
    // Numbers that are no coordinates (NaN, infinite, or beyond any build volume, as in
    // random bytes read as floats) never reach a scene.
    if (result == 0 && !MeshUtils::validPoints(mesh.m_vertices, path)) {
        mesh.clear();
        result = -1;
    }
    // Corners that weld into one can leave every face flat although the file's own
    // floats were not (a difference of 1e-38): what is kept must be a mesh too, or it
    // would save as a file this reader refuses.
    if (result == 0 && !keptMeshHasArea(mesh)) {
        logText("no face of the file spans an area\n");
        mesh.clear();
        result = -1;
    }

    return result;
}

int STLParser::saveMesh(const std::string& path, const MeshList& meshes, bool binary,
                        ProgressCallback progress)
{
    if (meshes.empty()) return 0;
    if (!isSTLFile(path)) return -1;

    openStream(path, binary, true);
    int result = binary ? writeBinaryMesh(meshes, progress) : writeAsciiMesh(meshes, progress);
    closeStream();
    // Closing flushes the last block: a failure there means a truncated file.
    if (m_fileStream.fail()) result = -1;
    return result;
}

bool STLParser::isSTLFile(const std::string& path) const
{
    if (path.size() >= 4 && MeshUtils::toUpper(path.substr(path.size() - 4)) == ".STL")
        return true;
    logText("File (%s) Is Not STL!\n", path.c_str());
    return false;
}

bool STLParser::isBinary(const std::string& path)
{
    // An unreadable file counts as binary; the binary reader then fails on the closed stream.
    if (!openStream(path, false, false)) return true;
    const std::string first = readLine();
    const std::string second = readLine();
    closeStream();
    return !(MeshUtils::toUpper(first.substr(0, 5)) == "SOLID" &&
             MeshUtils::toUpper(second.substr(0, 5)) == "FACET");
}

bool STLParser::openStream(const std::string& path, bool binary, bool write)
{
    return MeshUtils::openFileStream(m_fileStream, path, binary, write);
}

void STLParser::closeStream()
{
    if (m_fileStream.is_open()) m_fileStream.close();
}

std::string STLParser::readLine()
{
    char buffer[kLineBuffer];
    for (;;) {
        buffer[0] = '\0';
        m_fileStream.getline(buffer, sizeof(buffer));
        if (m_fileStream.eof()) return std::string(buffer);
        // Also the way out once an overlong line has failed the stream.
        if (buffer[0] == '\0') return std::string();
        std::string line(buffer);
        MeshUtils::trim(line);
        if (!line.empty()) return line;
    }
}

unsigned int STLParser::getAsciiFacetNumber()
{
    if (!m_fileStream.is_open()) return 0;
    m_fileStream.clear();
    m_fileStream.seekg(0);

    unsigned int count = 0;
    const UpperCase upper;
    LineReader reader(m_fileStream);
    char* line;
    size_t length;
    LineReader::Status status;
    while ((status = reader.next(line, length)) != LineReader::End && status != LineReader::Error) {
        if (status == LineReader::TooLong) continue;
        const char* p = line;
        const char* end = line + length;
        while (p < end && MeshUtils::isSpace(*p)) ++p;
        // "FACET" holds no blank or zero byte, so comparing here equals comparing the
        // trimmed text; "endfacet" never matches.
        if (end - p >= 5 && upper.is(p, 5, "FACET")) ++count;
    }

    m_fileStream.clear();
    m_fileStream.seekg(0);
    return count;
}

bool STLParser::binaryHasArea(uint64_t count)
{
    m_fileStream.clear();
    m_fileStream.seekg(84);
    std::vector<unsigned char> block(std::min<uint64_t>(count, kRecordsPerBlock) * kRecordSize);
    uint64_t done = 0;
    while (done < count) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count - done, kRecordsPerBlock));
        m_fileStream.read(reinterpret_cast<char*>(block.data()),
                          static_cast<std::streamsize>(wanted * kRecordSize));
        const size_t got = static_cast<size_t>(m_fileStream.gcount()) / kRecordSize;
        for (size_t r = 0; r < got; ++r) {
            const unsigned char* p = block.data() + r * kRecordSize + 12;
            if (spansArea(Vector3(getFloat(p), getFloat(p + 4), getFloat(p + 8)),
                          Vector3(getFloat(p + 12), getFloat(p + 16), getFloat(p + 20)),
                          Vector3(getFloat(p + 24), getFloat(p + 28), getFloat(p + 32))))
                return true;
        }
        done += got;
        if (got < wanted) break;
    }
    return false;
}

bool STLParser::asciiHasArea()
{
    m_fileStream.clear();
    m_fileStream.seekg(0);
    const UpperCase upper;
    LineReader reader(m_fileStream);
    char* line;
    LineReader::Status status;
    unsigned long lineNo = 0;
    Vector3 corners[3];
    int have = 0;
    uint64_t faces = 0;
    bool found = false;
    bool refused = false;
    while (!found && (status = reader.next(line)) != LineReader::End && status != LineReader::Error) {
        ++lineNo;
        if (status == LineReader::TooLong) continue;
        const AsciiLine read = readAsciiLine(line, upper, lineNo, corners[have]);
        if (read == AsciiLine::Refused) {
            refused = true;
            break;
        }
        if (read != AsciiLine::Vertex) continue;
        if (++have == 3) {
            found = spansArea(corners[0], corners[1], corners[2]);
            have = 0;
            ++faces;
        }
    }
    m_fileStream.clear();
    m_fileStream.seekg(0);
    if (!found && faces > 0 && !refused) logText("no face of the file spans an area\n");
    return found;
}

int STLParser::loadAsciiMesh(Mesh& mesh, ProgressCallback progress)
{
    if (!m_fileStream.is_open()) return -1;
    mesh.clear();

    const unsigned int facets = getAsciiFacetNumber();
    if (facets == 0) return -1;
    if (!asciiHasArea()) return -1;

    std::vector<Vector3>& vertices = mesh.m_vertices;
    std::vector<uint32_t>& indices = mesh.m_indices;
    reserveMesh(mesh, facets);
    WeldTable table;
    table.reserve(facets / 2 + 16);
    ProgressReporter reporter(progress, m_userData, 100.0 / (3.0 * facets));

    // Vertex count when the last whole triangle was complete.
    size_t wholeVertices = 0;
    CornerQueue queue(vertices, indices, table);
    auto afterEach = [&]() {
        if (indices.size() % 3 == 0) wholeVertices = vertices.size();
        reporter.advance();
    };
    const UpperCase upper;
    LineReader reader(m_fileStream);
    char* line;
    LineReader::Status status;
    unsigned long lineNo = 0;
    while ((status = reader.next(line)) != LineReader::End && status != LineReader::Error) {
        ++lineNo;
        if (status == LineReader::TooLong) continue;
        Vector3 corner;
        const AsciiLine read = readAsciiLine(line, upper, lineNo, corner);
        if (read == AsciiLine::Refused) {
            mesh.clear();
            return -1;
        }
        if (read == AsciiLine::EndSolid) break;
        if (read != AsciiLine::Vertex) continue;
        queue.push(corner);
        if (queue.full()) queue.weld(afterEach);
    }
    queue.weld(afterEach);
    if (status == LineReader::Error) return -1;

    // A trailing incomplete triangle would break the mesh invariant: drop its indices and the
    // vertices that only it introduced (they are numbered last).
    indices.resize(indices.size() - indices.size() % 3);
    vertices.resize(wholeVertices);
    if (indices.empty()) {
        mesh.clear();
        return -1;
    }

    table.clear();
    vertices.shrink_to_fit();
    generateNormals(mesh.m_normals, vertices, indices);
    reporter.finish();
    return 0;
}

int STLParser::loadBinaryMesh(Mesh& mesh, ProgressCallback progress)
{
    if (!m_fileStream.is_open()) return -1;
    mesh.clear();

    m_fileStream.clear();
    m_fileStream.seekg(0, std::ios::end);
    const std::streamoff end = m_fileStream.tellg();
    const uint64_t size = end > 0 ? static_cast<uint64_t>(end) : 0;
    m_fileStream.clear();
    m_fileStream.seekg(0);

    unsigned char header[84] = {0};
    m_fileStream.read(reinterpret_cast<char*>(header), sizeof(header));
    m_fileStream.clear();
    uint64_t count = getLE32(header + 80);
    const uint64_t limit = size >= 84 ? (size - 84) / kRecordSize : 0;
    if (count == 0 || count > limit) {
        logText("triangle size too large(%i), modify it to %i\n", static_cast<int>(count),
                    static_cast<int>(limit));
        count = limit;
    }
    if (count == 0) return -1;
    if (!binaryHasArea(count)) {
        logText("no face of the file spans an area\n");
        return -1;
    }
    m_fileStream.clear();

    std::vector<Vector3>& vertices = mesh.m_vertices;
    std::vector<uint32_t>& indices = mesh.m_indices;
    reserveMesh(mesh, count);
    WeldTable table;
    table.reserve(count / 2 + 16);
    ProgressReporter reporter(progress, m_userData, 100.0 / static_cast<double>(count));
    CornerQueue queue(vertices, indices, table);
    auto afterEach = [&]() {
        if (indices.size() % 3 == 0) reporter.advance();
    };

    m_fileStream.seekg(84);
    std::vector<unsigned char> block(std::min<uint64_t>(count, kRecordsPerBlock) * kRecordSize);
    uint64_t done = 0;
    while (done < count) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count - done,
                                                                     kRecordsPerBlock));
        m_fileStream.read(reinterpret_cast<char*>(block.data()),
                          static_cast<std::streamsize>(wanted * kRecordSize));
        const size_t got = static_cast<size_t>(m_fileStream.gcount()) / kRecordSize;

        for (size_t r = 0; r < got; ++r) {
            // Corners at offsets 12, 24 and 36 of each record; its normal is ignored.
            const unsigned char* p = block.data() + r * kRecordSize + 12;
            for (int c = 0; c < 3; ++c, p += 12)
                queue.push(Vector3(getFloat(p), getFloat(p + 4), getFloat(p + 8)));
            if (queue.full()) queue.weld(afterEach);
        }
        done += got;
        if (got < wanted) break;
    }
    queue.weld(afterEach);
    if (done == 0) return -1;

    table.clear();
    vertices.shrink_to_fit();
    generateNormals(mesh.m_normals, vertices, indices);
    reporter.finish();
    return 0;
}

int STLParser::writeAsciiMesh(const MeshList& meshes, ProgressCallback progress)
{
    if (meshes.empty() || !m_fileStream.is_open()) return -1;

    const uint64_t total = countTriangles(meshes);
    ProgressReporter reporter(progress, m_userData, stepOf(total));
    std::vector<char> block(kBlockBytes);
    char* const start = block.data();
    // Room for one triangle's seven lines is always left before writing it.
    char* const limit = start + block.size() - 512;
    char* out = start;
    auto flush = [&]() {
        m_fileStream.write(start, out - start);
        out = start;
        return static_cast<bool>(m_fileStream);
    };

    out = putText(out, "solid Quillon_EXPORT_STL\n");
    const bool written = forEachPlacedTriangle(
        meshes, reporter,
        [&](const Vector3& normal, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
            if (out > limit && !flush()) return false;
            out = putTriple(putText(out, "  facet normal "), normal);
            out = putText(out, "    outer loop\n");
            out = putTriple(putText(out, "      vertex "), p0);
            out = putTriple(putText(out, "      vertex "), p1);
            out = putTriple(putText(out, "      vertex "), p2);
            out = putText(out, "    endloop\n");
            out = putText(out, "  endfacet\n");
            return true;
        });
    if (!written) return -1;
    out = putText(out, "endsolid Quillon_EXPORT_STL\n");
    if (!flush() || !m_fileStream.flush()) return -1;
    reporter.finish();
    return 0;
}

int STLParser::writeBinaryMesh(const MeshList& meshes, ProgressCallback progress)
{
    if (meshes.empty() || !m_fileStream.is_open()) return -1;

    const uint64_t facetNum = countTriangles(meshes);
    assert(facetNum <= UINT32_MAX);

    unsigned char header[84] = {0};
    const std::string text = "quillon stl export: " + MeshUtils::getTimeString();
    std::memcpy(header, text.data(), std::min<size_t>(text.size(), 80));
    putLE32(header + 80, static_cast<uint32_t>(facetNum));
    m_fileStream.write(reinterpret_cast<const char*>(header), sizeof(header));

    ProgressReporter reporter(progress, m_userData, stepOf(facetNum));
    std::vector<unsigned char> block(kRecordsPerBlock * kRecordSize);
    size_t records = 0;
    auto flush = [&]() {
        m_fileStream.write(reinterpret_cast<const char*>(block.data()),
                           static_cast<std::streamsize>(records * kRecordSize));
        records = 0;
        return static_cast<bool>(m_fileStream);
    };

    const bool written = forEachPlacedTriangle(
        meshes, reporter,
        [&](const Vector3& normal, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
            if (records == kRecordsPerBlock && !flush()) return false;
            unsigned char* p = block.data() + records * kRecordSize;
            p = putVector(putVector(putVector(putVector(p, normal), p0), p1), p2);
            p[0] = p[1] = 0;
            ++records;
            return true;
        });
    if (!written || !flush() || !m_fileStream.flush()) return -1;
    reporter.finish();
    return 0;
}

_Vertex3 STLParser::weldKey(const Vector3& corner)
{
    _Vertex3 key;
    key.x = axisKey(corner.x);
    key.y = axisKey(corner.y);
    key.z = axisKey(corner.z);
    return key;
}

void STLParser::insertVertex(std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                             WeldTable& table, const Vector3& corner)
{
    // The table finds keys through the vertex list, so the two grow together.
    assert(vertices.size() == table.size());
    const _Vertex3 key = weldKey(corner);
    weldCorner(vertices, indices, table, corner, key, HashFunc()(key));
}

void STLParser::generateNormals(std::vector<Vector3>& normals,
                                const std::vector<Vector3>& vertices,
                                const std::vector<uint32_t>& indices)
{
    computeFaceNormals(normals, vertices, indices);
}

void STLParser::transformVertex(std::vector<Vector3>& out, const std::vector<Vector3>& in,
                                const Matrix4& m)
{
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = m * in[i];
}

} // namespace zqmesh
