#ifndef GRAPH_AXISARROW_H
#define GRAPH_AXISARROW_H

#include "Arrow.h"
#include "GraphTypes.h"
#include "base/Vector.h"

namespace graph {

// The six arrows that show a translation drag: one per moved axis, from the
// drag origin, as long as the distance moved on that axis. The gizmo writes
// the origin, offset, dragging and rebuild fields directly.
class AxisArrow {
public:
    // Stores b as the origin and a as the offset.
    AxisArrow(const zqmesh::Vector3& a, const zqmesh::Vector3& b);

    // Length 1 at position 0, each turned to its axis and coloured.
    void initArrows();
    // Shows the arrow of each axis whose offset exceeds 0.001 either way.
    void updateArrows();
    // Draws only while dragging.
    void render();
    void beginRender();
    void endRender();

    zqmesh::Vector3 m_origin;
    zqmesh::Vector3 m_offset;
    Arrow m_xPositiveArrow;
    Arrow m_xNegativeArrow;
    Arrow m_yPositiveArrow;
    Arrow m_yNegativeArrow;
    Arrow m_zPositiveArrow;
    Arrow m_zNegativeArrow;
    Color m_xColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    Color m_yColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
    Color m_zColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_dragging = false;
    bool m_needRebuild = true;
};

}  // namespace graph

#endif
