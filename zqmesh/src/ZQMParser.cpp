/*
 * Reads and writes a binary mesh file made of a 24-byte header (signature plus 32-bit vertex and
 * index totals), then every vertex position as raw Vector3 values, then every triangle index as
 * raw uint32 values. load checks the header totals against the file size before it allocates
 * anything. It then reads in chunks of readWriteSize elements, checks each index chunk against the
 * vertex count, and hands the buffers to the mesh only after every check has passed. save computes
 * the header before it opens the file, then writes the placed vertices of all meshes, followed by
 * all their indices shifted to the merged numbering. Both report progress as bytes handled over
 * expected bytes, and both use the one member stream, so a parser handles one file at a time.
 */
#include "ZQMParser.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "MeshUtils.h"
#include "Log.h"

// The file is little-endian and is moved as raw memory blocks.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the .zqm reader and writer need a little-endian host");

namespace zqmesh {

namespace {

// Copied without its terminating null into the 16-byte signature field; the rest of that field
// stays zero from the memset in makeHeader.
const char kSignature[] = "#Corventhal100";
// Byte sizes that turn element counts into file offsets; the header is 24 bytes, as its
// static_assert requires.
const uint64_t kHeaderSize = sizeof(ZQMHeader);
const uint64_t kVertexSize = sizeof(Vector3);
const uint64_t kIndexSize = sizeof(uint32_t);

// Each point goes through Matrix4::operator*, which divides by the projective w, and is written
// into a separate buffer, so the source mesh stays unchanged.
void transformRange(const Vector3* in, size_t count, Vector3* out, const Matrix4& m)
{
    for (size_t i = 0; i < count; ++i) out[i] = m * in[i];
}

} // namespace

ZQMParser::ZQMParser() {}

ZQMParser::~ZQMParser()
{
    if (m_fileStream.is_open()) {
        m_fileStream.flush();
        m_fileStream.close();
    }
}

bool ZQMParser::isValidFile(const std::string& path)
{
    // The length test comes first so that substr never starts before the string; "a.zqm" and
    // ".zqm" pass, ".zq" fails.
    if (path.size() < 4 || MeshUtils::toUpper(path.substr(path.size() - 4)) != ".ZQM") {
        logText("File (%s) Is Not ZQM!\n", path.c_str());
        return false;
    }
    return true;
}

bool ZQMParser::addToTotal(uint32_t& total, uint64_t count)
{
    // Compares count with the room left rather than adding first, so the test itself cannot wrap:
    // total 4294967290 and count 10 leave room 5, giving false.
    if (count > UINT32_MAX - static_cast<uint64_t>(total)) return false;
    total += static_cast<uint32_t>(count);
    return true;
}

bool ZQMParser::makeHeader(ZQMHeader& header,
                           const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes)
{
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.signature, kSignature, sizeof kSignature - 1);
    for (const auto& item : meshes) {
        // Only whole triangles are written, so the index total stays a multiple of 3.
        const uint64_t indices = item.first->m_indices.size() / 3 * 3;
        // Short-circuits on the first overflow; the header is then half-summed, and save refuses
        // to write it.
        if (!addToTotal(header.vertexCount, item.first->m_vertices.size()) ||
            !addToTotal(header.indexCount, indices))
            return false;
    }
    return true;
}

void ZQMParser::transformVertex(std::vector<Vector3>& out, const std::vector<Vector3>& in,
                                const Matrix4& m)
{
    // Sized to exactly one output point per input point; any earlier contents are overwritten.
    out.resize(in.size());
    transformRange(in.data(), in.size(), out.data(), m);
}

void ZQMParser::generateNormal(Mesh& mesh)
{
    assert(!mesh.m_vertices.empty() && !mesh.m_indices.empty());
    computeFaceNormals(mesh.m_normals, mesh.m_vertices, mesh.m_indices);
}

unsigned long ZQMParser::readWriteTimes(unsigned long n)
{
    // Number of chunks needed, rounded up: n = 49153 gives 2, n = 0 gives 0.
    return (n + readWriteSize - 1) / readWriteSize;
}

int ZQMParser::calcPercent(uint64_t done, uint64_t total)
{
    // Float division truncated to an int: 1 done of 3 gives 33.
    if (total == 0) return 0;
    return static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 100.0f);
}

int ZQMParser::load(Mesh& mesh, const std::string& path, ProgressCallback progress,
                    void* userData)
{
    if (!isValidFile(path)) {
        logText("Not valid zqm file\n");
        return -1;
    }
    if (!MeshUtils::openFileStream(m_fileStream, path, true, false)) {
        logText("Fail to open zqm file(%s)\n", path.c_str());
        return -1;
    }
    // Closes the stream and logs. The mesh is untouched because all data stays in locals until the
    // final swap.
    auto damaged = [&]() {
        m_fileStream.close();
        logText("Damaged zqm file(%s)\n", path.c_str());
        return -1;
    };

    // Measures the file by seeking to its end, then rewinds so the header is read from byte 0.
    m_fileStream.seekg(0, std::ios::end);
    const std::streamoff end = m_fileStream.tellg();
    m_fileStream.seekg(0, std::ios::beg);
    ZQMHeader header;
    // A file shorter than the header is rejected before reading; a failed tellg returns -1, which
    // is also below the header size.
    if (end < static_cast<std::streamoff>(kHeaderSize) ||
        !m_fileStream.read(reinterpret_cast<char*>(&header), sizeof header))
        return damaged();
    const uint64_t fileSize = static_cast<uint64_t>(end);
    ProgressReporter reporter(progress, userData);
    uint64_t done = kHeaderSize;
    reporter.setValue(calcPercent(done, fileSize));

    // The counts decide every allocation below, so they must fit the file first.
    const uint64_t vertexCount = header.vertexCount;
    const uint64_t indexCount = header.indexCount;
    // Counts are 32-bit, so these 64-bit products cannot overflow. Three vertices and three
    // indices need 24 + 3 * kVertexSize + 12 bytes. Extra trailing bytes are accepted.
    if (vertexCount == 0 || indexCount == 0 || indexCount % 3 != 0 ||
        fileSize < kHeaderSize + kVertexSize * vertexCount + kIndexSize * indexCount)
        return damaged();

    // Safe to allocate here, because the check above bounds the count by the file size.
    std::vector<Vector3> vertices(vertexCount);
    for (uint64_t pos = 0; pos < vertexCount;) {
        // The last chunk is shorter: 100000 vertices are read as 49152, 49152 and 1696.
        const uint64_t n = std::min<uint64_t>(readWriteSize, vertexCount - pos);
        if (!m_fileStream.read(reinterpret_cast<char*>(vertices.data() + pos),
                               static_cast<std::streamsize>(n * kVertexSize)))
            return damaged();
        pos += n;
        done += n * kVertexSize;
        reporter.setValue(calcPercent(done, fileSize));
    }
    std::vector<uint32_t> indices(indexCount);
    for (uint64_t pos = 0; pos < indexCount;) {
        const uint64_t n = std::min<uint64_t>(readWriteSize, indexCount - pos);
        uint32_t* chunk = indices.data() + pos;
        if (!m_fileStream.read(reinterpret_cast<char*>(chunk),
                               static_cast<std::streamsize>(n * kIndexSize)))
            return damaged();
        // Each chunk is checked right after it is read; n is at least 1, so max_element never sees
        // an empty range.
        if (*std::max_element(chunk, chunk + n) >= vertexCount) return damaged();
        pos += n;
        done += n * kIndexSize;
        reporter.setValue(calcPercent(done, fileSize));
    }

    if (!MeshUtils::validPoints(vertices, path)) return damaged();
    reporter.finish();
    m_fileStream.close();
    // swap hands the buffers over; the mesh's old arrays move into the locals and are freed on
    // return.
    mesh.m_vertices.swap(vertices);
    mesh.m_indices.swap(indices);
    // generateNormal's assertion holds, because both counts were checked to be nonzero.
    generateNormal(mesh);
    return 0;
}

int ZQMParser::save(const std::string& path,
                    const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes,
                    ProgressCallback progress, void* userData)
{
    if (!isValidFile(path)) {
        logText("Not valid zqm file\n");
        return -1;
    }
    ZQMHeader header;
    // The totals are checked before the file is opened, so an overflow leaves any existing file
    // untouched.
    if (!makeHeader(header, meshes)) {
        logText("Too many vertices or indices for zqm file(%s)\n", path.c_str());
        return -1;
    }
    if (!MeshUtils::openFileStream(m_fileStream, path, true, true)) {
        logText("Fail to open zqm file(%s)\n", path.c_str());
        return -1;
    }
    m_fileStream.write(reinterpret_cast<const char*>(&header), sizeof header);

    const uint64_t total =
        kHeaderSize + kVertexSize * header.vertexCount + kIndexSize * header.indexCount;
    ProgressReporter reporter(progress, userData);
    uint64_t done = kHeaderSize;
    reporter.setValue(calcPercent(done, total));

    // The largest mesh decides the size of the scratch buffers, so one allocation serves every
    // mesh.
    size_t largestVertices = 0, largestIndices = 0;
    for (const auto& item : meshes) {
        largestVertices = std::max(largestVertices, item.first->m_vertices.size());
        largestIndices = std::max(largestIndices, item.first->m_indices.size());
    }
    // One scratch chunk each, reused for every mesh.
    std::vector<Vector3> vertexChunk(std::min<size_t>(readWriteSize, largestVertices));
    // Trimmed to whole triangles: a largest index count of 10 gives 9. readWriteSize is a multiple
    // of 3, so the minimum stays one.
    std::vector<uint32_t> indexChunk(std::min<size_t>(readWriteSize, largestIndices / 3 * 3));

    for (const auto& item : meshes) {
        const std::vector<Vector3>& in = item.first->m_vertices;
        // Stops as soon as the stream fails, so later writes and progress updates are skipped.
        for (size_t pos = 0; pos < in.size() && m_fileStream;) {
            const size_t n = std::min<size_t>(readWriteSize, in.size() - pos);
            transformRange(in.data() + pos, n, vertexChunk.data(), item.second);
            m_fileStream.write(reinterpret_cast<const char*>(vertexChunk.data()),
                               static_cast<std::streamsize>(n * kVertexSize));
            pos += n;
            done += n * kVertexSize;
            reporter.setValue(calcPercent(done, total));
        }
    }

    // All vertices are written before any index, so each mesh's indices are shifted by the vertex
    // count of the meshes before it. With meshes of 4 and 6 vertices, index 0 of the second mesh
    // becomes 4.
    uint32_t base = 0;
    for (const auto& item : meshes) {
        const std::vector<uint32_t>& ix = item.first->m_indices;
        // A mirroring placement turns the faces inside out unless the winding flips too.
        const bool mirrored = item.second.determinant() < 0.0f;
        const size_t length = ix.size() / 3 * 3;
        for (size_t pos = 0; pos < length && m_fileStream;) {
            const size_t n = std::min<size_t>(readWriteSize, length - pos);
            uint32_t* out = indexChunk.data();
            // length and readWriteSize are multiples of 3, so every chunk holds whole triangles
            // and k + 2 stays in range.
            for (size_t k = pos; k < pos + n; k += 3, out += 3) {
                out[0] = ix[k] + base;
                // Swapping the second and third corners reverses the winding: (a, b, c) is written
                // as (a, c, b).
                out[1] = (mirrored ? ix[k + 2] : ix[k + 1]) + base;
                out[2] = (mirrored ? ix[k + 1] : ix[k + 2]) + base;
            }
            m_fileStream.write(reinterpret_cast<const char*>(indexChunk.data()),
                               static_cast<std::streamsize>(n * kIndexSize));
            pos += n;
            done += n * kIndexSize;
            reporter.setValue(calcPercent(done, total));
        }
        // makeHeader already proved that the vertex sum fits 32 bits, so this cast and addition
        // cannot wrap.
        base += static_cast<uint32_t>(item.first->m_vertices.size());
    }

    // The write state is taken before close, and fail() after close also catches a flush that
    // fails while closing.
    const bool written = static_cast<bool>(m_fileStream);
    m_fileStream.close();
    if (!written || m_fileStream.fail()) {
        logText("Fail to write zqm file(%s)\n", path.c_str());
        return -1;
    }
    // Progress is finished only on success.
    reporter.finish();
    return 0;
}

} // namespace zqmesh
