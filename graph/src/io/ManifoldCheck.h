#ifndef GRAPH_MANIFOLDCHECK_H
#define GRAPH_MANIFOLDCHECK_H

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
// some edge is not used by exactly two triangles in opposite directions. Linear in the mesh size; the mesh is not
// copied.
bool isManifoldAndOriented(const zqmesh::Mesh& mesh);

}  // namespace graph

#endif
