/*
 * Measures distances between support paths in micrometres, always between their last points, and
 * orders paths by their last point. The four-argument forms take the plain XY distance and widen
 * or narrow it by a horizontal reach proportional to the vertical gap between the two layers.
 */
#include "tree/PathNode.h"

#include <cmath>
#include <cstdlib>

namespace support {

namespace {

float xyDistance(const SupportPoint& a, const SupportPoint& b)
{
    const double dx = static_cast<double>(a.X - b.X), dy = static_cast<double>(a.Y - b.Y);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float withReach(float distance, int32_t layerA, int32_t layerB, float h, float k, bool add)
{
    if (layerA == layerB)
        return distance;
    // Layer gap in micrometres, rounded: layers 10 and 4 at h = 0.1 give 6 * 0.1 * 1000 + 0.5,
    // truncated to 600; with k = 0.5 the distance grows or shrinks by 300.
    const float v = static_cast<float>(
        static_cast<int64_t>(static_cast<float>(std::abs(static_cast<int64_t>(layerA) - layerB)) * h * 1000.0f + 0.5f));
    return add ? distance + v * k : distance - v * k;
}

} // namespace

float PathNode::distance(const PathNode& other) const
{
    return xyDistance(points.back(), other.points.back());
}

float PathNode::distance(const SupportPoint& p) const
{
    return xyDistance(points.back(), p);
}

float PathNode::distance(const PathNode& other, float h, float k, bool add) const
{
    return withReach(distance(other), points.back().layer, other.points.back().layer, h, k, add);
}

float PathNode::distance(const SupportPoint& p, float h, float k, bool add) const
{
    return withReach(distance(p), points.back().layer, p.layer, h, k, add);
}

bool pathSortFunc(const SupportPath* a, const SupportPath* b)
{
    const SupportPoint& pa = a->points.back();
    const SupportPoint& pb = b->points.back();
    return pa.X < pb.X || (pa.X == pb.X && pa.Y < pb.Y);
}

} // namespace support
