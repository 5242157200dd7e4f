#ifndef GRAPH_3MFPARSER_H
#define GRAPH_3MFPARSER_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Matrix4.h"
#include "base/Vector.h"

class QString;

namespace zqmesh {
class Mesh;
}

namespace graph {

class MeshModel;
class NMRAutoPtr;  // owns one lib3mf handle; defined with the parser's source

// The only door to 3MF files and lib3mf: reads a file's build into mesh models,
// writes placed meshes as one file, and runs lib3mf's manifold-and-oriented
// test. Keeps nothing between calls: make one on the stack per call.
class _3mfParser {
public:
    _3mfParser();
    ~_3mfParser();
    _3mfParser(const _3mfParser&) = delete;
    _3mfParser& operator=(const _3mfParser&) = delete;

    // Appends one model per mesh-object instance reached from the build.
    // 0 success, 1 lib3mf missing or of another version, 2 file not read (also a
    // path that names no regular file), 3 conversion failed or gave no model, or
    // a placed vertex is no valid coordinate (not finite, or beyond
    // zqmesh::MeshUtils::kCoordinateLimit). Models appended stay on failure.
    int loadModels(std::vector<std::shared_ptr<MeshModel>>& models, const QString& path);
    // One object per distinct mesh, one build item per pair, in list order.
    // 0 success, 1 interface failure, 2 conversion failed, 3 file not written.
    int saveModels(const std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& meshes,
                   const QString& path);
    // `manifold` becomes false when the mesh is not closed and consistently
    // oriented, and also when it holds what the writer would have to filter
    // (an invalid vertex, a triangle to drop) or geometry lib3mf refuses.
    // 0 test ran, 1 interface failure, 2 no lib3mf model, 3 geometry refused.
    // Only a library that cannot test leaves `manifold` true.
    int isManifoldAndOriented(const std::shared_ptr<zqmesh::Mesh>& mesh, bool& manifold);
    // True when lib3mf is there with interface major version 1.
    bool checkInterface();

private:
    bool readModel(NMRAutoPtr& model, const QString& path);
    bool convertModel(NMRAutoPtr& model, std::vector<std::shared_ptr<MeshModel>>& models);
    bool convertObject(NMRAutoPtr& object, const zqmesh::Matrix4& matrix,
                       std::vector<std::shared_ptr<MeshModel>>& models);
    // `transform` is lib3mf's 3 x 4 affine transform (translation in column 3).
    static zqmesh::Matrix4 convertMatrix(const float (&transform)[3][4], unsigned int unit);
    void convertMesh(NMRAutoPtr& object, std::shared_ptr<zqmesh::Mesh>& mesh);

    bool convertModel(const std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& meshes,
                      NMRAutoPtr& model);
    int convertObject(NMRAutoPtr& model, const std::shared_ptr<zqmesh::Mesh>& mesh,
                      NMRAutoPtr& object, bool filterInvalid);
    zqmesh::Vector3* convertVertex(const std::shared_ptr<zqmesh::Mesh>& mesh, unsigned int& count,
                                   bool filterInvalid);
    uint32_t* convertIndex(const std::shared_ptr<zqmesh::Mesh>& mesh, unsigned int& count,
                           bool filterInvalid);
    bool writeModel(NMRAutoPtr& model, const QString& path);

    std::vector<zqmesh::Vector3> m_vertexBuffer;
    std::vector<uint32_t> m_indexBuffer;
    std::unordered_set<int32_t> m_invalidVertices;
    std::unordered_map<uint32_t, std::shared_ptr<zqmesh::Mesh>> m_meshCache;
    // Set by convertObject when an instance places a vertex at no valid coordinate.
    bool m_invalidCoordinates = false;
};

}  // namespace graph

#endif
