#ifndef ZQMESH_ZQMPARSER_H
#define ZQMESH_ZQMPARSER_H

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Matrix4.h"
#include "base/Mesh.h"
#include "base/Progress.h"
#include "base/Vector.h"

namespace zqmesh {

// The first 24 bytes of a .zqm file, read and written as one block (little-endian).
struct ZQMHeader {
    char signature[16];
    uint32_t vertexCount;
    uint32_t indexCount;
};
static_assert(sizeof(ZQMHeader) == 24, "ZQMHeader must be 24 packed bytes");

// The slicing engine's mesh format: header, packed float positions, packed uint32 indices.
class ZQMParser {
public:
    // Elements moved per read or write call; a multiple of 3 so that index chunks hold whole
    // triangles.
    static constexpr unsigned long readWriteSize = 3 * 16384;

    ZQMParser();
    ~ZQMParser();

    // 0 on success. -1 for a wrong extension, a file that cannot be opened, a header that
    // does not fit the file (no vertices or triangles, an index count not a multiple of 3,
    // a file too short for its counts, an index not below the vertex count) or a failed
    // read; the mesh is left untouched on every failure.
    int load(Mesh& mesh, const std::string& path, ProgressCallback progress, void* userData);
    // Writes all meshes, placed by their matrices, as one mesh. 0 on success; -1 for a wrong
    // extension, a file that cannot be opened, totals beyond 32 bits (nothing written) or a
    // failed write or close.
    int save(const std::string& path,
             const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes,
             ProgressCallback progress, void* userData);

    // The last four characters, upper-cased, must be ".ZQM".
    static bool isValidFile(const std::string& path);
    // Fills the signature and the totals; false when a total does not fit 32 bits.
    static bool makeHeader(ZQMHeader& header,
                           const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes);
    // Adds `count` to a 32-bit header total; false, leaving `total` alone, when it would wrap.
    static bool addToTotal(uint32_t& total, uint64_t count);
    static void transformVertex(std::vector<Vector3>& out, const std::vector<Vector3>& in,
                                const Matrix4& m);
    static void generateNormal(Mesh& mesh);
    static unsigned long readWriteTimes(unsigned long n);
    // done / total as a whole percentage, truncated; 0 for an empty total.
    static int calcPercent(uint64_t done, uint64_t total);

private:
    std::fstream m_fileStream;
};

} // namespace zqmesh

#endif
