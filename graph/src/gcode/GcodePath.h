#ifndef GRAPH_GCODEPATH_H
#define GRAPH_GCODEPATH_H

#include "GraphTypes.h"
#include "base/AABB.h"
#include "base/Vector.h"

namespace graph {

struct G1Command;

// One drawn segment of the G-code preview.
class GcodePath {
public:
    GcodePath(const zqmesh::Vector3& from, const zqmesh::Vector3& to, float speed,
              float layerHeight, float width, int extruder, GcodeStructure structure);

    // Width of the bead that spreads the filament extruded from `previous` to
    // `current` over a layer of height `layerHeight` along the move. False when
    // the move cannot form a segment; a non-extruding move gets width 0.1.
    static bool calcLineWidth(const G1Command& previous, const G1Command& current,
                              float layerHeight, float area, float& width);

    // Merges the bead's box (it lies below the path's Z) into `box`.
    void mergeAabb(zqmesh::AABB& box) const;

    float m_speed;        // mm/min
    float m_layerHeight;  // mm
    float m_lineWidth;    // mm
    int m_extruder;       // 1 left, 2 right
    int m_structure;      // GcodeStructure
    zqmesh::Vector3 m_from;
    zqmesh::Vector3 m_to;
};

}  // namespace graph

#endif
