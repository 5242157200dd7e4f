#ifndef SUPPORT_SUPPORTRENDERMESH_H
#define SUPPORT_SUPPORTRENDERMESH_H

#include <memory>
#include <utility>
#include <vector>

#include "SupportParam.h"
#include "SupportStructure.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace support {

class SupportMesh;

typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> SupportPieces;

// Render pieces of a structure: shared template shapes, each stretched and
// sheared between two centre-line points by its matrix. The templates come
// from the process-wide shape cache, built for the parameters' sizes.
SupportPieces getSupportMesh(const SupportData& data, const SupportParam& param);
// Tree and pillar structures; fewer than two points give no piece.
SupportPieces getTreeMeshInfo(const SupportMesh& shapes, const SupportData& data,
                              const SupportParam& param, const zqmesh::Vector3& direction);
// Line structures: one cuboid between the first two points; fewer give none.
SupportPieces getLineMeshInfo(const SupportMesh& shapes, const SupportData& data);
// Maps the template's bottom centre to `bottom` and its top centre to `top`;
// with `flip` the template is turned upside down between the two.
zqmesh::Matrix4 makeTransformMatrix(const zqmesh::Vector3& top, const zqmesh::Vector3& bottom,
                                    bool flip);

} // namespace support

#endif
