#ifndef SUPPORT_PATHNODE_H
#define SUPPORT_PATHNODE_H

#include <cstdint>
#include <memory>

#include "layout/SupportPath.h"

namespace support {

// A support path with tree links, always held by a shared pointer. The child
// links own (a root keeps its whole tree alive); the parent link does not, so
// a finished tree is freed with its last root and parent and child never keep
// each other alive. The planner holds every node it makes while it runs.
class PathNode : public SupportPath {
public:
    PathNode() = default;
    explicit PathNode(const SupportPath& path) : SupportPath(path) {}

    // The node this branch grows toward (its first point is the branch's end).
    std::shared_ptr<PathNode> parent() const { return m_parent.lock(); }
    bool hasParent() const { return !m_parent.expired(); }
    void setParent(const std::shared_ptr<PathNode>& node) { m_parent = node; }
    void setLeftChild(const std::shared_ptr<PathNode>& node) { leftChild = node; }
    void setRightChild(const std::shared_ptr<PathNode>& node) { rightChild = node; }
    void setTargetLayer(int32_t layer) { targetLayer = layer; }

    // XY distance of the last points, micrometres.
    float distance(const PathNode& other) const;
    float distance(const SupportPoint& p) const;
    // The same, plus (add) or minus the horizontal reach k over the vertical
    // gap of the two layers at layer height h (mm).
    float distance(const PathNode& other, float h, float k, bool add) const;
    float distance(const SupportPoint& p, float h, float k, bool add) const;

    bool ending = false;     // raised only while endPathGrowth appends a point
    int32_t targetLayer = -1;
    std::shared_ptr<PathNode> leftChild;
    std::shared_ptr<PathNode> rightChild;

private:
    std::weak_ptr<PathNode> m_parent;
};

// Orders paths by their last point: x, then y.
bool pathSortFunc(const SupportPath* a, const SupportPath* b);

} // namespace support

#endif
