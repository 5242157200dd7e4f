#ifndef GRAPH_MANIFOLDCHECK_H
#define GRAPH_MANIFOLDCHECK_H

#include <cstdint>
#include <vector>

namespace zqmesh {
class Mesh;
}

namespace graph {

// A coordinate the 3MF writer refuses: NaN, an infinity, or beyond lib3mf's
// limit of 1e9 in magnitude.
bool isInvalid3mfCoordinate(float value);

// The model's error verdict, computed in place with the rules of lib3mf's
// manifold-and-oriented test after the 3MF writer's filter: false when any
// vertex has an invalid coordinate, any triangle an index past the vertices
// or a repeated index, when there are fewer than three triangles, or when
// some edge is not used by exactly two triangles in opposite directions. Linear in the mesh
// size; the mesh is not copied.
bool isManifoldAndOriented(const zqmesh::Mesh& mesh);
// The same on the mesh's corner partners (zqmesh::MeshLevel::getPartners), which it then
// needs little memory besides. A mesh too large to pair is called sound.
bool isManifoldAndOriented(const zqmesh::Mesh& mesh, const std::vector<uint32_t>& partners);

}  // namespace graph

#endif
