#ifndef GRAPH_RENDERMESH_H
#define GRAPH_RENDERMESH_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GraphTypes.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

// Draws one mesh from a vertex buffer and answers CPU picks in the mesh's own
// coordinates. The buffer name lives in the mesh, so every model sharing a mesh
// (all copies of a model) shares one upload and draws it with its own transform;
// the mesh's destroy callback frees it.
class RenderMesh {
public:
    // One ray hit, in mesh coordinates.
    struct PickResult {
        float distance;          // ray parameter
        uint32_t index;          // triangle number
        zqmesh::Vector3 point;
        zqmesh::Vector3 normal;  // the triangle's stored unit normal
    };

    // Returns the pending OpenGL error, as glGetError does.
    typedef unsigned int (*ErrorQuery)();
    // Draws `count` triangles of `mesh` from triangle `first` in place of the buffer.
    typedef void (*RangeDrawer)(const zqmesh::Mesh& mesh, size_t first, size_t count);

    // Triangles per run that a clipped draw keeps or skips as a whole.
    static constexpr size_t kTrianglesPerChunk = 10000;

    RenderMesh();
    explicit RenderMesh(const std::shared_ptr<zqmesh::Mesh>& mesh);
    // A copy shares the mesh and its buffer.
    RenderMesh(const RenderMesh&) = default;
    RenderMesh& operator=(const RenderMesh&) = default;
    ~RenderMesh();

    void setMesh(const std::shared_ptr<zqmesh::Mesh>& mesh);

    // (Re)uploads the mesh: 0 success, 1 no buffer could be created, otherwise the
    // OpenGL error code. Running out of graphics memory sets m_unrenderable and
    // throws std::bad_alloc. Without a current context (the loading thread) it
    // makes no OpenGL call: the old buffer is queued for deletion and the new one
    // is uploaded by the first draw; 0.
    int uploadBuffer();
    // Uploads first when the mesh has no buffer, then draws it.
    void render();
    // The same, leaving out the runs of triangles that lie wholly on the side a
    // clip height discards (_CT_ABOVE keeps what is at or above the height).
    void render(const zqmesh::Matrix4& toWorld, ClipType clip, float clipHeight);

    // True when the calling thread has a current OpenGL context; every OpenGL
    // call of the scene's models needs one.
    static bool hasCurrentContext();

    // Frees the mesh's buffer; installed as the mesh's destroy callback. On a
    // thread without a current context the names are queued instead and freed by
    // the next upload/render (or deletePending) on a thread that has one.
    static void releaseBuffers(zqmesh::Mesh* mesh);
    // Frees the mesh's buffer and forgets it: the next draw uploads again.
    static void dropBuffers(zqmesh::Mesh& mesh);
    // Frees each live display list of `names` (deferred as above without a context)
    // and empties the vector.
    static void destoryDisplayList(std::vector<unsigned int>& names);
    // Frees the queued buffers and lists when a context is current (it must share
    // the scene's objects); without one the queues are left as they are.
    static void deletePending();

    // Test seams. The error check used while uploading; null restores glGetError.
    // Returns the previous query.
    static ErrorQuery setErrorQuery(ErrorQuery query);
    // Another way to send the triangles (the immediate-mode path the buffers
    // replaced, for comparing pictures); null restores the buffer. Returns the
    // previous drawer.
    static RangeDrawer setRangeDrawer(RangeDrawer drawer);

    bool pointPick(const zqmesh::Ray& ray, std::vector<PickResult>& out) const;
    bool rectanglePick(const zqmesh::Matrix4& modelView, const double* projection,
                       const int* viewport, const zqmesh::Vector2& p1,
                       const zqmesh::Vector2& p2) const;

    bool m_unrenderable = false;  // graphics memory ran out while compiling
    std::shared_ptr<zqmesh::Mesh> m_mesh;
};

bool pickResultComp(const RenderMesh::PickResult& a, const RenderMesh::PickResult& b);

}  // namespace graph

#endif
