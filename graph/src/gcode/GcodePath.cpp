/*
 * Builds the bead that one preview segment draws between two moves. calcLineWidth turns the
 * filament extruded between two G1 moves into a bead width. The constructor keeps that width with
 * the segment's ends, and mergeAabb grows a bounding box by the bead's volume.
 */
#include "GcodePath.h"

#include <cmath>

#include "G1Command.h"

namespace graph {

namespace {
const float kMinLength = 0.001f;
}

GcodePath::GcodePath(const zqmesh::Vector3& from, const zqmesh::Vector3& to, float speed,
                     float layerHeight, float width, int extruder, GcodeStructure structure)
    : m_speed(speed)
    , m_layerHeight(layerHeight)
    , m_lineWidth(width)
    , m_extruder(extruder == _ET_LEFT ? _ET_LEFT : _ET_RIGHT)
    , m_structure(structure)
    , m_from(from)
    , m_to(to)
{
}

bool GcodePath::calcLineWidth(const G1Command& previous, const G1Command& current,
                              float layerHeight, float area, float& width)
{
    // The negated comparison rejects a NaN height as well.
    if (!(layerHeight >= kMinLength) || !std::isfinite(layerHeight))
        return false;
    if (previous.extruder != current.extruder)
        return false;
    const zqmesh::Vector3 d(current.x - previous.x, current.y - previous.y,
                            current.z - previous.z);
    const float length = d.length();
    // A length past the float range has no direction to draw along.
    if (length < kMinLength || !std::isfinite(length))
        return false;
    // The extruded volume is spread over a rectangle of layerHeight by length. For example, 0.5 mm
    // of filament with area 2.4 over 10 mm at height 0.2 gives 0.5 * 2.4 / (0.2 * 10) = 0.6 mm.
    width = (current.extrusion - previous.extrusion) * area / (layerHeight * length);
    // Blobs: far more filament than a bead of this length can hold.
    if (width > 10.0f * length || width > 50.0f)
        return false;
    if (width < kMinLength)
        width = 0.1f;  // travel, retracting move or no extrusion: a thin line
    return true;
}

void GcodePath::mergeAabb(zqmesh::AABB& box) const
{
    const float halfWidth = m_lineWidth * 0.5f;
    const zqmesh::Vector3 d = m_to - m_from;
    const float length = d.length();
    float ux = d.x;
    float uy = d.y;
    if (length > 0.0f) {
        ux /= length;
        uy /= length;
    }
    // This is the horizontal normal, at half the width. A zero-length segment leaves it zero, so
    // the box covers only the point and the layer below it.
    const zqmesh::Vector3 n(uy * halfWidth, -ux * halfWidth, 0.0f);
    const zqmesh::Vector3 down(0.0f, 0.0f, m_layerHeight);
    const zqmesh::Vector3 corners[] = {m_from + n, m_from - n, m_from + n + d, m_from - n + d};
    for (const zqmesh::Vector3& corner : corners) {
        box.merge(corner);
        box.merge(corner - down);
    }
}

}  // namespace graph
