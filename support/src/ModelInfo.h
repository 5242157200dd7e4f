#ifndef SUPPORT_MODELINFO_H
#define SUPPORT_MODELINFO_H

#include <memory>
#include <vector>

#include "base/AABB.h"
#include "base/Matrix4.h"

namespace zqmesh {
class Mesh;
struct slc_data_t;
}

namespace support {

// A mesh model as the generator sees it.
struct MeshInfo {
    std::shared_ptr<zqmesh::Mesh> mesh;
    zqmesh::Matrix4 matrix;  // model to world
    zqmesh::AABB box;        // world box
};

// A contour-slice model as the generator sees it.
struct SlcInfo {
    std::shared_ptr<zqmesh::slc_data_t> slc;
    zqmesh::Matrix4 matrix;  // model to world
    zqmesh::AABB box;        // world box
};

// The generator's input. A model index counts the mesh entries first and the
// SLC entries after them: SLC entry j has index meshes.size() + j.
struct ModelInfo {
    std::vector<MeshInfo> meshes;
    std::vector<SlcInfo> slcs;
    zqmesh::AABB box;  // union of all world boxes
};

} // namespace support

#endif
