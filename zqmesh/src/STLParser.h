#ifndef ZQMESH_STLPARSER_H
#define ZQMESH_STLPARSER_H

#include <cstddef>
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

// Weld key of one corner: per axis the coordinate on a grid of 1e-8, shifted by half a cell.
struct _Vertex3 {
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;

    bool operator==(const _Vertex3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const _Vertex3& o) const { return !(*this == o); }
};

// Reads ASCII and binary STL into an indexed mesh (identical corners welded) and writes
// placed meshes into one ASCII or binary STL file.
class STLParser {
public:
    typedef std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>> MeshList;

    struct HashFunc {
        size_t operator()(const _Vertex3& key) const;
    };

    // Open-addressing map from weld key to vertex index. It keeps only the indices and
    // recomputes keys from the vertex list, so it costs 8 bytes per slot.
    class WeldTable {
    public:
        size_t size() const { return m_size; }
        // Sizes an empty table for about `vertices` entries without growing.
        void reserve(size_t vertices);
        // The index stored under `key`, or UINT32_MAX when absent. `corner` is any corner
        // with this key (a bit-identical stored vertex is matched without recomputing).
        uint32_t find(const _Vertex3& key, uint64_t hash, const Vector3& corner,
                      const std::vector<Vector3>& vertices) const;
        // Stores `index` under a key known to be absent.
        void insert(uint64_t hash, uint32_t index, const std::vector<Vector3>& vertices);
        void prefetch(uint64_t hash) const;
        void clear();

    private:
        struct Free {
            void operator()(uint64_t* p) const;
        };
        void allocate(size_t capacity);
        void grow(size_t capacity, const std::vector<Vector3>& vertices);

        // (hash tag << 32) | (index + 1); zero marks an empty slot, so fresh zeroed pages
        // need no filling.
        std::unique_ptr<uint64_t[], Free> m_slots;
        size_t m_capacity = 0;
        size_t m_size = 0;
    };

    explicit STLParser(void* userData);
    ~STLParser();
    STLParser(const STLParser&) = delete;
    STLParser& operator=(const STLParser&) = delete;

    int loadMesh(Mesh& mesh, const std::string& path, ProgressCallback progress);
    int saveMesh(const std::string& path, const MeshList& meshes, bool binary,
                 ProgressCallback progress);

    bool isSTLFile(const std::string& path) const;
    bool isBinary(const std::string& path);
    bool openStream(const std::string& path, bool binary, bool write);
    void closeStream();
    std::string readLine();
    unsigned int getAsciiFacetNumber();
    int loadAsciiMesh(Mesh& mesh, ProgressCallback progress);
    int loadBinaryMesh(Mesh& mesh, ProgressCallback progress);
    // Whether any face of the open file spans an area, read in blocks and
    // stopping at the first that does: a file of flat faces alone (zeros, say)
    // is refused before any of it is kept, however long it is.
    bool binaryHasArea(uint64_t count);
    // The same for the text form; false too when a vertex line it reads is refused.
    bool asciiHasArea();
    int writeAsciiMesh(const MeshList& meshes, ProgressCallback progress);
    int writeBinaryMesh(const MeshList& meshes, ProgressCallback progress);

    static _Vertex3 weldKey(const Vector3& corner);
    static void insertVertex(std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                             WeldTable& table, const Vector3& corner);
    static void generateNormals(std::vector<Vector3>& normals,
                                const std::vector<Vector3>& vertices,
                                const std::vector<uint32_t>& indices);
    static void transformVertex(std::vector<Vector3>& out, const std::vector<Vector3>& in,
                                const Matrix4& m);

private:
    std::fstream m_fileStream;
    void* m_userData;
};

} // namespace zqmesh

#endif
