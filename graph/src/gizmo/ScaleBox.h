/*
 * Wire box of the scaling gizmo: an AABB to outline and a visibility flag, drawn in white by
 * render.
 */
#ifndef GRAPH_SCALEBOX_H
#define GRAPH_SCALEBOX_H

#include "base/AABB.h"
#include "base/Vector.h"

namespace graph {

// White wire box shown while scaling.
class ScaleBox {
public:
    ScaleBox();
    explicit ScaleBox(const zqmesh::AABB& box);
    ScaleBox(const zqmesh::Vector3& min, const zqmesh::Vector3& max);

    void render();
    void beginRender();
    void endRender();

    bool m_show = true;
    zqmesh::AABB m_box;
};

}  // namespace graph

#endif
