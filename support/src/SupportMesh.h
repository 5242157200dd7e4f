#ifndef SUPPORT_SUPPORTMESH_H
#define SUPPORT_SUPPORTMESH_H

#include <cstdint>
#include <memory>

#include "SupportParam.h"

namespace zqmesh {
class Mesh;
}

namespace support {

// Index of a template shape.
enum SupportDateType {
    FrustumConeTip = 0,
    Cylinder = 1,
    FrustumConeBase = 2,
    Sphere = 3,
    Cuboid = 4,
};

// The library's one template shape cache (Singleton<SupportMesh>): the five
// meshes every support is drawn from, shared by all render pieces. Pieces
// keep their shapes alive, so releasing them here never invalidates a support.
class SupportMesh {
public:
    // Argument of the shape maker.
    enum ShapeType {
        Cylinder = 0,
        FrustumConeTip = 1,
        FrustumConeBase = 2,
    };

    static constexpr int kShapeCount = 5;

    SupportMesh() = default;
    ~SupportMesh();
    SupportMesh(const SupportMesh&) = delete;
    SupportMesh& operator=(const SupportMesh&) = delete;

    // Brings the four circular shapes up to date; they are rebuilt only when a
    // radius moves by more than 0.001 mm or the segment count changes. A count
    // below 3 is taken as 3.
    void initialize(SupportType type, float postRadius, float tipRadius, float sphereRadius,
                    float baseRadius, int segments);
    // Brings the cuboid of line supports up to date.
    void initialize(float halfSize);
    bool needUpdate(float postRadius, float tipRadius, float sphereRadius, float baseRadius,
                    int segments) const;
    bool needUpdateCuboid(float halfSize) const;
    // Template builders; both stand on z = 0 and reach z = 1.
    std::shared_ptr<zqmesh::Mesh> createShape(ShapeType shapeType, bool flip) const;
    std::shared_ptr<zqmesh::Mesh> createCuboid() const;

    // The template of that index; null when it has not been built.
    std::shared_ptr<zqmesh::Mesh> getData(const SupportDateType& index) const;
    // Releases every shape and resets the sizes, so the next initialisation
    // with any sizes rebuilds. The sphere radius and the type are kept.
    void destory();
    // Releases the first `count` shapes in index order.
    void destoryData(int count);

    SupportType m_type = Tree;
    int32_t m_segments = 0;
    float m_postRadius = 0.0f;    // mm
    float m_tipRadius = 0.0f;     // mm
    float m_sphereRadius = 0.0f;  // mm
    float m_baseRadius = 0.0f;    // mm
    float m_angleStep = 0.0f;     // radians
    float m_cuboidHalfSize = 0.0f;  // mm
    std::shared_ptr<zqmesh::Mesh> m_shapes[kShapeCount];
};

} // namespace support

#endif
