/*
 * Plans tree supports from overhang paths. generatePaths resets the planner, lays each path's tip
 * segment, grows the remaining branches downward one layer at a time, then optimizes and finishes
 * the roots. Every node is made through makeNode and held in m_created while planning runs,
 * because parent links are weak. Finished roots collect in m_nodes and are marked in m_finished,
 * so the per-layer growth drops them. Model tests go through the ModelSliceData pointer given at
 * construction. The tangents that getValidPathPoint uses are computed in setSupportParam.
 */
#include "tree/PathPlanning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/Truncate.h"
#include "slice/ModelSliceData.h"

namespace support {

using ClipperLib::IntPoint;

namespace {

// Truncates toward zero but saturates instead of overflowing: NaN gives 0, values at or below the
// int32 minimum give the minimum, and values at or above the maximum give the maximum.
int32_t truncInt32(float v)
{
    if (!(v > -2147483648.0f))
        return v != v ? 0 : std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0f))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

} // namespace

PathPlanning::PathPlanning(ModelSliceData* sliceData) : m_sliceData(sliceData) {}

void PathPlanning::setSupportParam(const SupportParam& param)
{
    m_param = param;
    // Above 45 degrees the trees lean no further; below 1 the tangent is of no use.
    const float angle = std::max(1.0f, std::min(45.0f, param.overhangAngle));
    // Degrees to radians; at the 45-degree cap both the tangent and its inverse are 1.
    m_tanAngle = std::tan(angle * 0.0174532924f);
    m_invTanAngle = 1.0f / m_tanAngle;
}

std::shared_ptr<PathNode> PathPlanning::makeNode()
{
    // Every node enters m_created, so it stays alive while only weak parent links or the working
    // lists point at it.
    m_created.push_back(std::make_shared<PathNode>());
    return m_created.back();
}

std::shared_ptr<PathNode> PathPlanning::makeNode(const SupportPath& path)
{
    m_created.push_back(std::make_shared<PathNode>(path));
    return m_created.back();
}

void PathPlanning::finishNode(const std::shared_ptr<PathNode>& node)
{
    // m_finished lets growPaths and its erase pass skip a node in constant time once it has become
    // a root.
    m_nodes.push_back(node);
    m_finished.insert(node.get());
}

int32_t PathPlanning::layerThickness() const
{
    // Layer height in whole micrometres, rounded: 0.05 mm gives 50.
    return truncInt32(m_param.layerHeight * 1000.0f + 0.5f);
}

IntPoint PathPlanning::positionAt(const PathNode& node, int layer) const
{
    // Without a parent, or with a parent that has no points, the node's last point is returned
    // whatever the layer. Otherwise the result is a point on the line from that last point to the
    // parent's first point.
    const std::shared_ptr<PathNode> parent = node.parent();
    if (!parent || parent->points.empty())
        return node.points.back();
    return calcInterpolationPoint(node.points.back(), parent->points.front(), layer);
}

IntPoint PathPlanning::calcInterpolationPoint(const SupportPoint& a, const SupportPoint& b, int layer)
{
    // Equal end layers would divide by zero, so a is returned. Otherwise the point is linear in
    // the layer: a at layer 10 (0,0) and b at layer 0 (100,200) at layer 5 give r = 0.5 and
    // (50,100).
    if (layer == a.layer || a.layer == b.layer)
        return IntPoint(a.X, a.Y);
    if (layer == b.layer)
        return IntPoint(b.X, b.Y);
    const float r = static_cast<float>(layer - a.layer) / static_cast<float>(b.layer - a.layer);
    return IntPoint(truncInt64(static_cast<float>(b.X - a.X) * r + static_cast<float>(a.X)),
                    truncInt64(static_cast<float>(b.Y - a.Y) * r + static_cast<float>(a.Y)));
}

bool PathPlanning::isPointInLayerPolygon(const IntPoint& p, int layer, bool expanded)
{
    int32_t id = 0;
    return m_sliceData->isPointInPolygon(p, layer, expanded, id);
}

int PathPlanning::getMaxPointLayerIndex(const std::vector<SupportPath>& paths)
{
    // Reads back() of every path, so each path needs at least one point; the result is -1 for an
    // empty list.
    int top = -1;
    for (const SupportPath& path : paths)
        top = std::max(top, path.points.back().layer);
    return top;
}

int PathPlanning::getMaxPathLayerIndex(const std::vector<SupportPath>& paths)
{
    // The same maximum, but paths without points are skipped.
    int top = -1;
    for (const SupportPath& path : paths)
        if (!path.points.empty())
            top = std::max(top, path.points.back().layer);
    return top;
}

void PathPlanning::convertPathNode(const std::vector<SupportPath>& paths, PathNodes& nodes)
{
    nodes.reserve(nodes.size() + paths.size());
    for (const SupportPath& path : paths)
        nodes.push_back(makeNode(path));
}

int PathPlanning::generatePaths(const std::vector<SupportPath>& paths, PathNodes& nodes,
                                zqmesh::ProgressCallback callback, void* userData, int start, int end)
{
    // An empty input leaves the planner state and nodes untouched; the result is 0 on every path.
    if (paths.empty())
        return 0;
    m_nodes.clear();
    m_created.clear();
    m_finished.clear();
    // The tip pass edits and drops paths, so it works on a copy.
    std::vector<SupportPath> working = paths;
    m_topLayer = getMaxPointLayerIndex(working);
    m_adjustLayers = 10;
    // Clearance and merge limit in micrometres, derived from the post size: a 1 mm post gives 650
    // and 8000.
    m_clearance = truncInt64(0.65f * m_param.postSize * 1000.0f + 0.5f);
    m_maxMergeDistance = 8 * static_cast<int64_t>(truncInt32(m_param.postSize * 1000.0f + 0.5f));

    generateTopPaths(working);
    // The first tenth of the progress range covers the tip pass: a range of 0..100 reports 10
    // here, and the layer growth then reports up to end.
    const int mid = start + (end - start) / 10;
    if (callback)
        callback(mid, userData);
    generateMiddlePaths(working, callback, userData, mid, end);
    optimizePaths();
    generateBottomPaths();
    nodes = m_nodes;
    // Nodes no root reaches go now; the trees live on through their roots.
    m_created.clear();
    m_finished.clear();
    return 0;
}

void PathPlanning::pushPathPoint(std::vector<SupportPoint>& points, const SupportPoint& p, bool force)
{
    const size_t n = points.size();
    // Fewer than two points, a forced push, or a point on the plate always append.
    if (n < 2 || force || p.layer == 0) {
        points.push_back(p);
        return;
    }
    const SupportPoint& A = points[n - 2];
    SupportPoint& B = points[n - 1];
    // Exact: 128-bit products cannot overflow for any 64-bit coordinates.
    const __int128 lhs = static_cast<__int128>(p.Y - B.Y) * (B.X - A.X);
    const __int128 rhs = static_cast<__int128>(B.Y - A.Y) * (p.X - B.X);
    // When p is collinear in XY with the last two points, B is replaced, which extends the
    // segment. A (0,0), B (10,10), p (20,20) gives 100 == 100, so B becomes p, layer included.
    if (lhs == rhs)
        B = p;
    else
        points.push_back(p);
}

void PathPlanning::generateTopPaths(std::vector<SupportPath>& paths)
{
    const int n = m_param.tipLayers;
    int32_t id = 0;
    for (SupportPath& path : paths) {
        // Only paths whose normal points downward get a tip segment; the others keep one point and
        // are erased below.
        if (path.points.empty() || !(path.normal.z < -0.001f))
            continue;
        const SupportPoint first = path.points.front();
        const int layer = std::max(path.points.back().layer - n, 0);
        // The tip drops tipLayers layers and steps sideways by the normal's XY scaled by drop /
        // normal.z. Since z is negative, this moves against the normal: 5 layers at 0.1 mm give
        // 500, and normal (0.6, 0, -0.8) gives q = -625 and an X step of -375.
        const float drop = static_cast<float>(truncInt64(static_cast<float>(n) * m_param.layerHeight * 1000.0f + 0.5f));
        const float q = drop / path.normal.z;
        const SupportPoint candidate(first.X + truncInt64(q * path.normal.x), first.Y + truncInt64(q * path.normal.y),
                                     layer);
        // A candidate inside the model at the target layer is replaced by a searched point. When
        // the search fails, the path keeps one point and is erased.
        if (!m_sliceData->isPointInPolygon(candidate, layer, false, id)) {
            pushPathPoint(path.points, candidate, path.topContact);
        } else {
            SupportPoint p;
            if (getValidPathPoint(p, first, n, true))
                pushPathPoint(path.points, p, path.topContact);
        }
    }
    paths.erase(std::remove_if(paths.begin(), paths.end(), [](const SupportPath& p) { return p.points.size() < 2; }),
                paths.end());
}

void PathPlanning::generateMiddlePaths(const std::vector<SupportPath>& paths, zqmesh::ProgressCallback callback,
                                       void* userData, int start, int end)
{
    PathNodes working;
    convertPathNode(paths, working);
    const int top = getMaxPathLayerIndex(paths);
    if (top >= 1) {
        // Progress is advanced per layer walked from the top down to layer 1. A report is made
        // only when its integer part rises, so the callback sees increasing values.
        const double step = static_cast<double>(end - start) / top;
        double progress = start;
        int reported = start;
        for (int L = top; L >= 1; --L) {
            // Once every branch is done, the remaining layers do nothing.
            if (working.empty())
                continue;
            growPaths(working, L);
            progress += step;
            if (callback && static_cast<int>(progress) > reported) {
                reported = static_cast<int>(progress);
                callback(reported, userData);
            }
        }
    }

    finishPaths(working);
}

void PathPlanning::finishPaths(const PathNodes& working)
{
    int32_t id = 0;
    for (const std::shared_ptr<PathNode>& node : working) {
        const SupportPoint last = node->points.back();
        // Nodes already on the plate get no extra point here.
        if (last.layer <= 0)
            continue;
        const std::shared_ptr<PathNode> parent = node->parent();
        if (parent) {
            const SupportPoint& F = parent->points.front();
            const int e = last.layer, f = F.layer;
            SupportPoint bottom(last.X, last.Y, 0);
            // A parent whose first point lies on the node's last layer gives no
            // line to follow down: the branch goes straight down.
            if (e != f) {
                // The line from the last point through the parent's first point is extended to
                // layer 0: last (0,0) at layer 10 and parent first (100,0) at layer 5 give t = 2
                // and a bottom at (200,0).
                const float t = static_cast<float>(e) / static_cast<float>(e - f);
                bottom.X = truncInt64(static_cast<float>(F.X - last.X) * t + static_cast<float>(last.X));
                bottom.Y = truncInt64(static_cast<float>(F.Y - last.Y) * t + static_cast<float>(last.Y));
            }
            pushPathPoint(node->points, bottom, node->bottomContact || node->topContact);
        } else {
            node->bottomContact = true;
            int k = last.layer;
            // Straight down until the model or the plate.
            while (k > 0 && !m_sliceData->isPointInPolygon(last, k, false, id))
                --k;
            pushPathPoint(node->points, SupportPoint(last.X, last.Y, k), node->bottomContact || node->topContact);
        }
    }

    for (const std::shared_ptr<PathNode>& node : working) {
        // Nodes with at least two points become roots. A single-point node is not kept itself; its
        // children become roots in its place.
        if (node->points.size() >= 2) {
            node->bottomContact = true;
            m_nodes.push_back(node);
            continue;
        }
        for (const std::shared_ptr<PathNode>& child : {node->leftChild, node->rightChild})
            if (child) {
                child->bottomContact = true;
                m_nodes.push_back(child);
            }
    }
}

void PathPlanning::growPaths(PathNodes& nodes, int L)
{
    const int Lm = L - 1;
    // combinePaths gets half the post size in micrometres, which is 500 for a 1 mm post.
    combinePaths(nodes, L, truncInt32(m_param.postSize * 0.5f * 1000.0f + 0.5f));
    groupPaths(nodes, L);
    // Free roots reaching this layer are adjusted after combining and grouping, before any branch
    // moves down.
    for (const std::shared_ptr<PathNode>& node : nodes)
        if (node && !node->bottomContact && node->points.back().layer >= L && !node->hasParent())
            adjustPath(node);

    // Nodes a branch reached on this layer, in order of first arrival, so that
    // runs repeat exactly.
    PathNodes joined;
    std::unordered_set<const PathNode*> joinedSet;
    int32_t id = 0;
    // count is taken first, and the loop only resets slots, so indices stay valid; joined parents
    // are appended after the loop.
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<PathNode> node = nodes[i];
        // Only branches that have a parent, reach down to at least Lm and are not yet roots are
        // moved.
        if (!node || !node->hasParent() || node->points.back().layer < Lm || m_finished.count(node.get()))
            continue;
        std::shared_ptr<PathNode> P = node->parent();
        SupportPoint F = P->points.front();
        const SupportPoint last = node->points.back();
        // T is where the line toward the parent's first point crosses the next layer down.
        const IntPoint T = calcInterpolationPoint(last, F, Lm);
        IntPoint H;
        // Probes of a quarter post size around T are tested; H is the first probe that lies inside
        // the model.
        const bool hit = isHitLayerPolygon(T, m_param.postSize * 0.25f, Lm, H);
        if (!hit) {
            // When T is near the model on Lm (inside the expanded outline) but no probe touches
            // it, endPathGrowth and adjustPath run on the branch at layer L.
            if (m_sliceData->isPointInPolygon(T, Lm, true, id)) {
                if (last.layer > L) {
                    pushPathPoint(node->points, SupportPoint(calcInterpolationPoint(last, F, L), L),
                                  node->topContact || node->bottomContact);
                } else if (F.layer <= 0) {
                    P->bottomContact = false;
                }
                endPathGrowth(node, L);
                adjustPath(node);
                if (Lm == 0)
                    node->bottomContact = false;
            }
            // The parent is read again after those calls rather than reused.
            P = node->parent();
            F = P->points.front();
            // Reaching the parent's first point on or above Lm joins the branch to its parent: the
            // point is added, the node leaves the working list, and the parent enters it once
            // through joined.
            if (F.layer >= Lm) {
                pushPathPoint(node->points, F, node->topContact || P->bottomContact);
                node->bottomContact = false;
                if (joinedSet.insert(P.get()).second)
                    joined.push_back(P);
                nodes[i].reset();
            }
            continue;
        }
        if (node->points.size() == 1 && node->points.front().layer == L) {
            // A merge or target node that meets the model at once: its branches end here.
            const std::shared_ptr<PathNode> children[2] = {node->leftChild, node->rightChild};
            for (const std::shared_ptr<PathNode>& child : children) {
                if (!child)
                    continue;
                child->points.back().X = H.X;
                child->points.back().Y = H.Y;
                child->bottomContact = true;
                finishNode(child);
                endPathGrowth(child, L);
            }
        } else {
            // Otherwise the branch ends on the model at H on layer L, either as a new point or by
            // moving its last point there, and becomes a root.
            if (last.layer > L) {
                pushPathPoint(node->points, SupportPoint(H, L), node->bottomContact || node->topContact);
            } else {
                node->points.back().X = H.X;
                node->points.back().Y = H.Y;
            }
            node->bottomContact = true;
            endPathGrowth(node, L);
            finishNode(node);
        }
        nodes[i].reset();
    }
    // Reset slots and roots are removed, then the parents reached on this layer join the list for
    // the next one.
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [this](const std::shared_ptr<PathNode>& n) { return !n || m_finished.count(n.get()); }),
                nodes.end());
    nodes.insert(nodes.end(), joined.begin(), joined.end());
}

bool PathPlanning::getValidPathPoint(SupportPoint& out, const SupportPoint& from, int n, bool exact)
{
    // Target layer and lateral step: 5 layers at 0.1 mm is 500 micrometres, and times tan(45) = 1
    // this gives a step of 500.
    const int target = std::max(from.layer - n, 0);
    const int drop = from.layer - target;
    out.layer = target;
    const int64_t step = truncInt64(
        static_cast<float>(truncInt64(static_cast<float>(drop) * m_param.layerHeight * 1000.0f + 0.5f)) * m_tanAngle);
    const AABB2i B = m_sliceData->layerAABB(from.layer, m_clearance);
    // This branch applies only when the footprint box at from.layer, grown by the clearance, is
    // not empty and from lies outside it. No polygon test is made, and the result is always
    // accepted.
    if (B.maxX > B.minX && B.maxY > B.minY &&
        (from.X < B.minX || from.X > B.maxX || from.Y < B.minY || from.Y > B.maxY)) {
        // Away from the model's footprint the branch is drawn toward it.
        out.X = from.X;
        out.Y = from.Y;
        if (from.X < B.minX)
            out.X += step;
        else if (from.X > B.maxX)
            out.X -= step;
        if (from.Y < B.minY)
            out.Y += step;
        else if (from.Y > B.maxY)
            out.Y -= step;
        return true;
    }
    // Diagonal offsets scale step by inverseLog2. Candidates are tried in the listed order:
    // staying put first, then the axis moves, then the diagonals.
    const int64_t s = truncInt64(static_cast<float>(step) * inverseLog2);
    const IntPoint candidates[9] = {
        IntPoint(from.X, from.Y),         IntPoint(from.X + step, from.Y), IntPoint(from.X - step, from.Y),
        IntPoint(from.X, from.Y + step),  IntPoint(from.X, from.Y - step), IntPoint(from.X + s, from.Y + s),
        IntPoint(from.X + s, from.Y - s), IntPoint(from.X - s, from.Y + s), IntPoint(from.X - s, from.Y - s)};
    const AABB2i T = m_sliceData->layerAABB(target, m_clearance);
    int32_t id = 0;
    for (const IntPoint& c : candidates) {
        // Candidates outside the target layer's grown box are rejected. The first one outside the
        // model on both the target layer and the starting layer wins; with exact false, the
        // expanded outlines are tested.
        if (c.X < T.minX || c.X > T.maxX || c.Y < T.minY || c.Y > T.maxY)
            continue;
        if (!m_sliceData->isPointInPolygon(c, target, !exact, id) &&
            !m_sliceData->isPointInPolygon(c, from.layer, !exact, id)) {
            out.X = c.X;
            out.Y = c.Y;
            return true;
        }
    }
    // On failure, out keeps its X and Y; only its layer is set.
    return false;
}

bool PathPlanning::isHitLayerPolygon(const IntPoint& p, float radius, int layer, IntPoint& hit)
{
    // The probe ring is 0.8 of the radius in micrometres, with diagonals scaled by 1/sqrt(2): a
    // radius of 0.25 mm gives 200 and 141.
    const int64_t e = truncInt64(radius * 0.8f * 1000.0f + 0.5f);
    const int64_t s = truncInt64(static_cast<float>(e) * 0.70710677f);
    const IntPoint probes[9] = {p,
                                IntPoint(p.X + e, p.Y),
                                IntPoint(p.X - e, p.Y),
                                IntPoint(p.X, p.Y + e),
                                IntPoint(p.X, p.Y - e),
                                IntPoint(p.X + s, p.Y + s),
                                IntPoint(p.X - s, p.Y - s),
                                IntPoint(p.X - s, p.Y + s),
                                IntPoint(p.X + s, p.Y - s)};
    int32_t id = 0;
    // The centre is tested first; hit is written only on success.
    for (const IntPoint& probe : probes)
        if (m_sliceData->isPointInPolygon(probe, layer, false, id)) {
            hit = probe;
            return true;
        }
    return false;
}

bool PathPlanning::checkPath(const SupportPath& path)
{
    // Walks the path layer by layer, from tipLayers below its first point down to just above its
    // last layer. It fails at the first layer where the path lies inside the model; empty or short
    // paths pass.
    if (path.points.empty())
        return true;
    const int n = m_param.tipLayers;
    const std::vector<SupportPoint>& P = path.points;
    const SupportPoint& F = P.front();
    const SupportPoint& Z = P.back();
    if (F.layer - n <= Z.layer)
        return true;
    int k = F.layer - n;
    // The walk starts on the second segment when the first layer checked is already below the
    // second point.
    size_t i = (P.size() > 1 && k < P[1].layer) ? 1 : 0;
    const size_t last = P.size() - 1;
    if (last <= i)
        return true;
    int32_t id = 0;
    for (;;) {
        const SupportPoint& a = P[i];
        const SupportPoint& b = P[i + 1];
        IntPoint q(a.X, a.Y);
        if (b.layer != a.layer) {
            const float t = static_cast<float>(k - a.layer) / static_cast<float>(b.layer - a.layer);
            q.X = truncInt64(static_cast<float>(b.X - a.X) * t + static_cast<float>(a.X));
            q.Y = truncInt64(static_cast<float>(b.Y - a.Y) * t + static_cast<float>(a.Y));
        }
        if (m_sliceData->isPointInPolygon(q, k, false, id))
            return false;
        --k;
        if (k <= Z.layer)
            return true;
        // After stepping down, the walk moves to the next segment once the layer just checked is
        // at or below the current segment's lower end.
        if (k + 1 <= P[i + 1].layer)
            ++i;
        if (i >= last)
            return true;
    }
}

void PathPlanning::optimizePaths()
{
    // Only the roots present at the start are visited.
    const size_t count = m_nodes.size();
    for (size_t i = 0; i < count; ++i)
        optimizePath(m_nodes[i]);
}

void PathPlanning::generateBottomPaths()
{
    // Roots are copied and m_nodes is emptied; a skipped root is never handed to backAdjustPath.
    const PathNodes roots = m_nodes;
    m_nodes.clear();
    const int n = m_param.tipLayers, b = m_param.baseLayers;
    for (const std::shared_ptr<PathNode>& node : roots) {
        if (node->points.empty())
            continue;
        const SupportPoint last = node->points.back();
        const SupportPoint& first = node->points.front();
        // With tipLayers 5, a root from layer 12 that ends on the model at layer 4 spans 8 < 10
        // layers and is skipped.
        if (last.layer > 0 && node->topContact && first.layer - last.layer < 2 * n)
            continue;  // a short tip on the model: dropped with its subtree
        // A root on the plate loses its bottom contact when no base layers are set.
        if (last.layer == 0 && node->bottomContact && b == 0)
            node->bottomContact = false;
        // a is tipLayers for a root ending on the model and baseLayers for one on the plate. A
        // root that starts at or below a gets its first layer instead, less tipLayers when it has
        // a top contact: first layer 3 with baseLayers 5 gives 3, or -2 with a top contact.
        int a = last.layer > 0 ? n : b;
        if (first.layer <= a)
            a = first.layer - (node->topContact ? n : 0);
        backAdjustPath(node, last, a);
    }
}

} // namespace support
