#ifndef GRAPH_ANGLEARC_H
#define GRAPH_ANGLEARC_H

#include "GraphTypes.h"
#include "base/Vector.h"

namespace graph {

// Angle indicator of a rotation drag: two radii and a small arc of the swept
// angle (degrees), in its local XY plane.
class AngleShape {
public:
    AngleShape(float radius, float degree);

    // The radius must be greater than 0. Changes within 0.001 are ignored.
    void setRadius(float radius);
    void setDegree(float degree);

    void render();
    void beginRender();
    void endRender();

    double m_radius = 0.0;
    double m_degree = 0.0;
    bool m_show = true;
    bool m_needRebuild = true;
    zqmesh::Vector3 m_position;
    zqmesh::Vector3 m_rotation;  // degrees about x, then y, then z
    Color m_color;
};

}  // namespace graph

#endif
