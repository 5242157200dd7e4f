#ifndef GRAPH_CIRCLE_H
#define GRAPH_CIRCLE_H

#include <utility>

#include "GraphTypes.h"
#include "RenderMesh.h"
#include "base/Vector.h"

namespace graph {

// One rotation ring: a torus in its local XY plane around local z, turned by
// `m_rotation` (length: angle in degrees, direction: axis). It turns a mouse
// position into a point of the ring and an angle, using the matrices captured
// at its last draw.
class Circle {
public:
    Circle(float radius, float size);

    // Changes within 0.001 are ignored; otherwise the torus is rebuilt at its next use.
    void setRadius(float radius);
    void setSize(float size);
    // The ring mesh, rebuilt first when needed.
    RenderMesh& circleMesh();

    void render();
    void beginRender();
    void renderMesh();
    void endRender();

    // Point of the ring's circle in the direction of the mouse, local coordinates.
    zqmesh::Vector3 getIntersectPointOnPlane(const zqmesh::Vector2& pos);
    // Angle in degrees of a local point: [0, 360), except -90 straight below.
    float getDegreeValue(const zqmesh::Vector3& p);
    // The angle under the mouse and the ring point there relative to the ring
    // centre, in the owner's frame.
    void getIntersectPointAndDegree(const zqmesh::Vector2& pos, zqmesh::Vector3& point,
                                    float& degree);
    // Ray relative to the ring centre in the owner's frame: (hit, distance).
    std::pair<bool, float> pointPick(const zqmesh::Ray& ray);

    float m_radius = 0.0f;  // ring radius
    float m_size = 0.0f;    // tube radius
    zqmesh::Vector3 m_rotation;
    Color m_color;
    bool m_show = true;
    bool m_needUpdateMesh = true;
    double m_modelview[16] = {};   // captured at every draw
    double m_projection[16] = {};  // captured at every draw
    RenderMesh m_mesh;
};

}  // namespace graph

#endif
