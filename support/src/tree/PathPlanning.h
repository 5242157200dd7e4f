#ifndef SUPPORT_PATHPLANNING_H
#define SUPPORT_PATHPLANNING_H

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "SupportParam.h"
#include "base/Progress.h"
#include "layout/SupportPath.h"
#include "tree/PathNode.h"

namespace support {

class ModelSliceData;

typedef std::vector<std::shared_ptr<PathNode>> PathNodes;
typedef std::pair<std::shared_ptr<PathNode>, std::shared_ptr<PathNode>> NodePair;

// Grows tree supports from their contact seeds: every seed gets a tip, then
// the layers are walked from the top down; on each one every branch advances
// one layer toward its target, close branches merge, further merges are
// planned and branches are steered around the model. Finished branches are
// the roots of trees of at most two children per node. One object serves one
// run and reads the slice cache, which must not change meanwhile.
class PathPlanning {
public:
    explicit PathPlanning(ModelSliceData* sliceData);

    // Copies the parameters; the overhang angle is clamped to [1, 45] degrees.
    void setSupportParam(const SupportParam& param);
    // Grows the trees of the seeds and assigns the roots to nodes; an empty
    // seed list leaves nodes as it is. Returns 0.
    int generatePaths(const std::vector<SupportPath>& paths, PathNodes& nodes, zqmesh::ProgressCallback callback,
                      void* userData, int start, int end);
    // True when the straight path does not pass through the model below its tip.
    bool checkPath(const SupportPath& path);

    // Appends p, or replaces the last point when the last three would lie on
    // one line in XY; points on the plate, forced points and the first two
    // are always appended.
    static void pushPathPoint(std::vector<SupportPoint>& points, const SupportPoint& p, bool force);
    // A point `layers` below `from` inside the overhang cone and outside the
    // model (exact or expanded cross-sections).
    bool getValidPathPoint(SupportPoint& out, const SupportPoint& from, int layers, bool exact);
    // The first of nine probes around p inside the model at that layer.
    bool isHitLayerPolygon(const ClipperLib::IntPoint& p, float radius, int layer, ClipperLib::IntPoint& hit);
    // Position at `layer` of a branch whose last point is a and target b.
    static ClipperLib::IntPoint calcInterpolationPoint(const SupportPoint& a, const SupportPoint& b, int layer);
    bool isPointInLayerPolygon(const ClipperLib::IntPoint& p, int layer, bool expanded);
    static int getMaxPointLayerIndex(const std::vector<SupportPath>& paths);
    static int getMaxPathLayerIndex(const std::vector<SupportPath>& paths);
    void convertPathNode(const std::vector<SupportPath>& paths, PathNodes& nodes);

    void generateTopPaths(std::vector<SupportPath>& paths);
    void generateMiddlePaths(const std::vector<SupportPath>& paths, zqmesh::ProgressCallback callback, void* userData,
                             int start, int end);
    // The end of the layer walk: every branch still above the plate goes on
    // to layer 0 (or down onto the model), and the branches become roots.
    void finishPaths(const PathNodes& working);
    void optimizePaths();
    void generateBottomPaths();
    void growPaths(PathNodes& nodes, int layer);

    // Merging and straightening.
    void combinePaths(PathNodes& nodes, int layer, int radius);
    void groupPaths(PathNodes& nodes, int layer);
    void adjustPath(const std::shared_ptr<PathNode>& node);
    void endPathGrowth(const std::shared_ptr<PathNode>& node, int layer);
    bool getValidNodePair(NodePair& pair, SupportPoint& mergePoint, const PathNodes& candidates);
    bool getValidNodePairGroup(NodePair& pair, SupportPoint& mergePoint, float& score, const PathNodes& candidates);
    void optimizePath(const std::shared_ptr<PathNode>& node);
    bool backAdjustPath(const std::shared_ptr<PathNode>& node, const SupportPoint& bottom, int layers);

    // Helpers the pipeline does not call.
    bool getClosestNodePair(const PathNodes& candidates, NodePair& pair);
    void calcDistance(float& upper, float& lower, const std::shared_ptr<PathNode>& a,
                      const std::shared_ptr<PathNode>& b);
    void removePathNode(const std::shared_ptr<PathNode>& node);
    void splitPaths(std::vector<SupportPath>& paths, std::vector<std::vector<SupportPath*>>& layers);
    void filterPaths();
    void mergeLayerPaths(PathNodes& nodes, const std::vector<SupportPath*>& paths);

    static constexpr float inverseLog2 = 0.70710677f;

    int32_t m_topLayer = 0;
    int32_t m_adjustLayers = 10;
    int64_t m_clearance = 0;
    SupportParam m_param;
    float m_tanAngle = 1.0f;
    float m_invTanAngle = 1.0f;
    int64_t m_maxMergeDistance = 1000;
    PathNodes m_nodes;
    ModelSliceData* m_sliceData;

private:
    // A new node the planner holds for the rest of the run.
    std::shared_ptr<PathNode> makeNode();
    std::shared_ptr<PathNode> makeNode(const SupportPath& path);
    // A root that ends during growth; it leaves the working list.
    void finishNode(const std::shared_ptr<PathNode>& node);
    int32_t layerThickness() const;
    ClipperLib::IntPoint positionAt(const PathNode& node, int layer) const;

    // Every node made in this run: parent links do not own, so merge and
    // target nodes live here until the run ends.
    PathNodes m_created;
    std::unordered_set<const PathNode*> m_finished;
};

} // namespace support

#endif
