#ifndef GRAPH_ARROW_H
#define GRAPH_ARROW_H

#include "GraphTypes.h"
#include "base/Vector.h"

class GLUquadric;

namespace graph {

// One arrow along its local +z: a shaft and a cone 2 long with base radius 1,
// `m_length` long in all. The owner places, turns and colours it through the
// fields directly.
class Arrow {
public:
    explicit Arrow(double length);
    // Deletes the quadric.
    ~Arrow();
    // Owns a GLU quadric.
    Arrow(const Arrow&) = delete;
    Arrow& operator=(const Arrow&) = delete;

    void render();
    // Pushes the matrix, translates, turns and sets the colour.
    void beginRender();
    void endRender();

    bool m_show = true;
    bool m_highlight = false;
    float m_length = 0.0f;
    zqmesh::Vector3 m_position;
    zqmesh::Vector3 m_rotation;  // degrees about x, then y, then z
    Color m_color;
    Color m_highlightColor;
    GLUquadric* m_quadric = nullptr;  // made at the first draw
};

}  // namespace graph

#endif
