#ifndef ZQMESH_SIMPLE3DOBJECT_H
#define ZQMESH_SIMPLE3DOBJECT_H

#include <memory>

#include "base/Mesh.h"

namespace zqmesh {

// Generated meshes drawn and picked besides the user's models: cut-plane disc, gizmo rings,
// prime tower, support spheres. Each maker returns a new mesh with one normal per triangle and
// an up-to-date bounding box, in millimetres in the mesh's own frame. Segment counts below 4 are
// raised to 4; other arguments are taken as they come.
class Simple3DObject {
public:
    Simple3DObject() = delete;

    static std::shared_ptr<Mesh> createMesh();

    // Cube of edge `size` standing on z = 0, centred on the z axis.
    static std::shared_ptr<Mesh> makeCube(float size);
    // Closed cylinder along z from 0 to `height`.
    static std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments);
    // Torus around the z axis in the x-y plane.
    static std::shared_ptr<Mesh> makeTorus(float ringRadius, float tubeRadius, int tubeSegments,
                                           int ringSegments);
    // Sphere centred on the origin with poles on the z axis.
    static std::shared_ptr<Mesh> makeSphere(float radius, int slices, int stacks);
    // Square frame of height 1; its triangles wind clockwise seen from outside, its stored
    // normals still point outward.
    static std::shared_ptr<Mesh> makeHollowCuboid(float size, float wall);
    // Square cup open at the top, `thickness` walls, a 0.1 floor, flaring from `size` at
    // `baseHeight` to `baseSize` at z = 0. A base height of 0 means no flare.
    static std::shared_ptr<Mesh> makeHollowCuboidWithBase(float size, float baseSize, float height,
                                                          float baseHeight, float thickness);
};

} // namespace zqmesh

#endif
