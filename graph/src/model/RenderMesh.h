#ifndef GRAPH_RENDERMESH_H
#define GRAPH_RENDERMESH_H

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

// Draws one mesh through display lists and answers CPU picks in the mesh's own
// coordinates. The list names live in the mesh, so every model sharing a mesh
// shares its lists; the mesh's destroy callback frees them.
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

    RenderMesh();
    explicit RenderMesh(const std::shared_ptr<zqmesh::Mesh>& mesh);
    // A copy shares the mesh and its lists.
    RenderMesh(const RenderMesh&) = default;
    RenderMesh& operator=(const RenderMesh&) = default;
    ~RenderMesh();

    void setMesh(const std::shared_ptr<zqmesh::Mesh>& mesh);

    // (Re)compiles the mesh: 0 success, 1 no list could be created, otherwise the
    // OpenGL error code. Running out of graphics memory sets m_unrenderable and
    // throws std::bad_alloc. Without a current context (the loading thread) it
    // makes no OpenGL call: the old lists are queued for deletion and the new
    // ones are compiled by the first draw; 0.
    int generateDisplayList();
    // Compiles the lists first when the mesh has none, then draws them.
    void render();
    // The same, leaving out the lists that lie wholly on the side a clip
    // height discards (_CT_ABOVE keeps what is at or above the height).
    void render(const zqmesh::Matrix4& toWorld, ClipType clip, float clipHeight);

    // True when the calling thread has a current OpenGL context; every OpenGL
    // call of the scene's models needs one.
    static bool hasCurrentContext();

    // Frees the mesh's lists; installed as the mesh's destroy callback. On a
    // thread without a current context the names are queued instead and freed by
    // the next generateDisplayList/render (or deletePendingDisplayLists) on a
    // thread that has one.
    static void destoryDisplayList(zqmesh::Mesh* mesh);
    // Frees each live list of `names` (deferred as above without a context) and
    // empties the vector.
    static void destoryDisplayList(std::vector<unsigned int>& names);
    // Frees the queued names when a context is current (it must share the mesh
    // lists); without one the queue is left as it is.
    static void deletePendingDisplayLists();

    // Test seam: the error check used while compiling. Null restores glGetError.
    // Returns the previous query.
    static ErrorQuery setErrorQuery(ErrorQuery query);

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
