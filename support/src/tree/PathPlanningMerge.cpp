// Where branches meet: merges of close branches, planned merges of free ends,
// straight growth targets, the unwinding of blocked merges, and the finishing
// passes that straighten chains and feet.
#include "tree/PathPlanning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "geometry/Truncate.h"
#include "slice/ModelSliceData.h"

namespace support {

using ClipperLib::IntPoint;

namespace {

// The largest finite float; each score starts here, so any real distance beats it.
constexpr float kMaxScore = 3.4028235e38f;
// Candidate lists longer than this are searched in chunks of this many.
constexpr size_t kChunk = 250;

// True when p continues the line through A and B in X, Y and layer alike; slopes are compared by
// cross-multiplying with 128-bit products. Example: A(0,0,10), B(2,0,8), p(4,0,6) gives x1 =
// 2*(6-8) = -4 and x2 = (4-2)*(8-10) = -4, so p is on the line.
bool collinear3d(const SupportPoint& A, const SupportPoint& B, const SupportPoint& p)
{
    const __int128 x1 = static_cast<__int128>(B.X - A.X) * (p.layer - B.layer);
    const __int128 x2 = static_cast<__int128>(p.X - B.X) * (B.layer - A.layer);
    const __int128 y1 = static_cast<__int128>(B.Y - A.Y) * (p.layer - B.layer);
    const __int128 y2 = static_cast<__int128>(p.Y - B.Y) * (B.layer - A.layer);
    return x1 == x2 && y1 == y2;
}

} // namespace

// For each branch A reaching layer L, takes the first other branch (not the nearest) whose
// position at L lies within r, and, if A already has a parent, nearer than that parent's first
// point. Both growths end at L, and a new node at their XY midpoint becomes their parent. The node
// sits lower by half the gap times the inverse overhang tangent, in layers. Example: a gap of 20
// units, invTan 1 and thickness 50 give 0.2 layers.
void PathPlanning::combinePaths(PathNodes& nodes, int L, int r)
{
    const size_t count = nodes.size();
    const double r2 = static_cast<double>(r) * r;
    for (size_t a = 0; a < count; ++a) {
        const std::shared_ptr<PathNode> A = nodes[a];
        if (!A || A->points.back().layer < L)
            continue;
        const std::shared_ptr<PathNode> P = A->parent();
        const IntPoint PA = positionAt(*A, L);
        // The layer gap is turned into distance units (layers * layerHeight * 1000) before it is
        // compared with r.
        if (P && P->leftChild && P->rightChild &&
            truncInt64(static_cast<float>(L - P->points.front().layer) * m_param.layerHeight * 1000.0f + 0.5f) <= r)
            continue;  // its merge point lies close below already
        double parentD2 = 0.0;
        if (P) {
            const double dx = static_cast<double>(PA.X - P->points.front().X);
            const double dy = static_cast<double>(PA.Y - P->points.front().Y);
            parentD2 = dx * dx + dy * dy;
        }
        std::shared_ptr<PathNode> B;
        IntPoint PB;
        double D2 = 0.0;
        for (size_t b = 0; b < nodes.size(); ++b) {
            const std::shared_ptr<PathNode>& candidate = nodes[b];
            if (!candidate || candidate == A || candidate->points.back().layer < L)
                continue;
            const IntPoint pos = positionAt(*candidate, L);
            const double dx = static_cast<double>(pos.X - PA.X), dy = static_cast<double>(pos.Y - PA.Y);
            const double d2 = dx * dx + dy * dy;
            // Squared distances are compared, so no square root is taken per candidate.
            if (d2 < r2 && (!P || d2 < parentD2)) {
                B = candidate;
                PB = pos;
                D2 = d2;
                break;
            }
        }
        if (!B)
            continue;
        // Any merges already planned below A and B are unwound first, so each can take the new
        // parent.
        endPathGrowth(A, L);
        endPathGrowth(B, L);
        const std::shared_ptr<PathNode> N = makeNode();
        const float lean = static_cast<float>(static_cast<int64_t>(std::sqrt(D2))) * 0.5f * m_invTanAngle /
                           static_cast<float>(layerThickness());
        N->points.emplace_back((PA.X + PB.X) / 2, (PA.Y + PB.Y) / 2,
                               static_cast<int32_t>(truncInt64(static_cast<float>(L) - lean)));
        N->topContact = false;
        N->modelIndex = A->modelIndex;
        N->leftChild = A;
        N->rightChild = B;
        A->setParent(N);
        B->setParent(N);
    }
    // Entries may be null, as the loops above skip them; those entries are dropped here.
    nodes.erase(std::remove(nodes.begin(), nodes.end(), nullptr), nodes.end());
}

// Candidates are free ends above the base layers plus each distinct parent of the working nodes;
// the set keeps a parent from being added twice. Every pass joins the best pair under a new node.
// That node replaces the pair in the list and may merge again. Each pass shrinks the list by one,
// so the loop ends.
void PathPlanning::groupPaths(PathNodes& nodes, int /*layer*/)
{
    const int b = m_param.baseLayers;
    PathNodes C;
    for (const std::shared_ptr<PathNode>& node : nodes)
        if (node && !node->points.empty() && node->points.back().layer > b && !node->hasParent())
            C.push_back(node);
    if (C.empty())
        return;
    std::unordered_set<const PathNode*> added;
    for (const std::shared_ptr<PathNode>& node : nodes) {
        if (!node)
            continue;
        const std::shared_ptr<PathNode> parent = node->parent();
        if (parent && added.insert(parent.get()).second)
            C.push_back(parent);
    }
    NodePair pair;
    SupportPoint M;
    while (getValidNodePair(pair, M, C)) {
        const std::shared_ptr<PathNode>& A = pair.first;
        const std::shared_ptr<PathNode>& B = pair.second;
        const std::shared_ptr<PathNode> N = makeNode();
        pushPathPoint(N->points, M, true);
        N->topContact = false;
        N->modelIndex = A->modelIndex;
        N->leftChild = A;
        N->rightChild = B;
        A->setParent(N);
        // The pair now ends on the merge node, not on the plate or the model.
        A->bottomContact = false;
        B->setParent(N);
        B->bottomContact = false;
        C.erase(std::remove_if(C.begin(), C.end(),
                               [&](const std::shared_ptr<PathNode>& n) { return n == A || n == B; }),
                C.end());
        C.push_back(N);
    }
}

// Up to 250 candidates are searched together. Example: 600 candidates form chunks [0,250),
// [250,500) and [500,600), and the lowest score among them wins.
bool PathPlanning::getValidNodePair(NodePair& pair, SupportPoint& mergePoint, const PathNodes& C)
{
    if (C.empty())
        return false;
    float score = kMaxScore;
    if (C.size() <= kChunk)
        return getValidNodePairGroup(pair, mergePoint, score, C);
    // Chunks of consecutive candidates bound the quadratic search; pairs
    // across two chunks are not considered.
    bool found = false;
    float best = kMaxScore;
    PathNodes chunk;
    for (size_t begin = 0; begin < C.size(); begin += kChunk) {
        chunk.assign(C.begin() + static_cast<std::ptrdiff_t>(begin),
                     C.begin() + static_cast<std::ptrdiff_t>(std::min(C.size(), begin + kChunk)));
        NodePair chunkPair;
        SupportPoint chunkPoint;
        float chunkScore = kMaxScore;
        if (getValidNodePairGroup(chunkPair, chunkPoint, chunkScore, chunk) && chunkScore < best) {
            best = chunkScore;
            pair = chunkPair;
            mergePoint = chunkPoint;
            found = true;
        }
    }
    return found;
}

// Each ordered pair of free ends is scored by hi: their distance widened by the horizontal reach
// of their layer gap along the overhang cone. The lowest hi under m_maxMergeDistance wins, but
// only if its merge point is at or above the base layers and outside the model. Ties keep the pair
// found first.
bool PathPlanning::getValidNodePairGroup(NodePair& pair, SupportPoint& mergePoint, float& score, const PathNodes& C)
{
    score = kMaxScore;
    bool found = false;
    const int b = m_param.baseLayers;
    const float t = static_cast<float>(layerThickness());
    int32_t id = 0;
    for (const std::shared_ptr<PathNode>& A : C) {
        if (A->hasParent() || A->points.empty())
            continue;
        const SupportPoint& la = A->points.back();
        for (const std::shared_ptr<PathNode>& B : C) {
            if (B == A || B->hasParent() || B->points.empty())
                continue;
            const SupportPoint& lb = B->points.back();
            // score shrinks as better pairs are found, so pairs whose X or Y gap alone exceeds it
            // are skipped before the distance is computed.
            if (static_cast<float>(std::llabs(la.X - lb.X)) > score || static_cast<float>(std::llabs(la.Y - lb.Y)) > score)
                continue;
            const float g = A->distance(*B);
            float hi = g, lo = g;
            const int dl = std::abs(la.layer - lb.layer);
            if (dl != 0) {
                // The gap in layers becomes distance units: layers * 1000 * layerHeight, times the
                // tangent.
                const float m = static_cast<float>(truncInt64(static_cast<float>(dl) * 1000.0f + 0.5f)) *
                                m_param.layerHeight * m_tanAngle;
                hi = g + m;
                lo = g - m;
            }
            if (!(0.0f < hi && hi < score && static_cast<double>(hi) < static_cast<double>(m_maxMergeDistance)))
                continue;
            // The higher end leans toward the lower one (A toward B when level).
            const SupportPoint& higher = la.layer >= lb.layer ? la : lb;
            const SupportPoint& lower = la.layer >= lb.layer ? lb : la;
            SupportPoint point;
            // lo > t implies g > t, so the division by g below has a positive divisor. When the
            // ends are this close, the else branch puts the point one layer straight under the
            // lower end.
            if (lo > t) {
                // k is how far below the lower end the two cones meet. Example: g = 1000, level
                // ends, t = 50, invTan 1 gives (1050 * 0.5) / 50 = 10.5, so k = 10 and f = 0.5,
                // the midpoint.
                const int k = static_cast<int>(truncInt64((lo + t) * m_invTanAngle * 0.5f / t));
                // With a layer gap hi exceeds g, so f passes 0.5 and the point moves nearer the
                // lower end. Example: g = 1000, m = 400 gives f = 0.7.
                const float f = hi * 0.5f / g;
                point.X = truncInt64(static_cast<float>(lower.X - higher.X) * f + static_cast<float>(higher.X));
                point.Y = truncInt64(static_cast<float>(lower.Y - higher.Y) * f + static_cast<float>(higher.Y));
                point.layer = lower.layer - k;
            } else {
                point.X = lower.X;
                point.Y = lower.Y;
                point.layer = lower.layer - 1;
            }
            if (point.layer >= b && !m_sliceData->isPointInPolygon(point, point.layer, false, id)) {
                score = hi;
                pair = NodePair(A, B);
                mergePoint = point;
                found = true;
            }
        }
    }
    return found;
}

// Adds one straight extension below node as its only child's parent. The target lies
// m_adjustLayers down, found against the expanded sections; failing that, it is 10 layers straight
// down, never below layer 0. optimizePath later folds the single-child node into one polyline.
void PathPlanning::adjustPath(const std::shared_ptr<PathNode>& node)
{
    const SupportPoint& last = node->points.back();
    SupportPoint Q;
    if (!getValidPathPoint(Q, last, m_adjustLayers, false))
        Q = SupportPoint(last.X, last.Y, std::max(last.layer - 10, 0));
    const std::shared_ptr<PathNode> N = makeNode();
    pushPathPoint(N->points, Q, true);
    N->modelIndex = node->modelIndex;
    N->topContact = false;
    N->leftChild = node;
    node->setParent(N);
}

// Detaches the node from its planned merge. If the sibling is already below L, the sibling is
// dropped from the merge as well. Otherwise the sibling gets a point at layer L on its course
// toward the merge, so it grows on from there by itself. The merge node is then detached from its
// own parent in turn, down the whole chain.
void PathPlanning::endPathGrowth(const std::shared_ptr<PathNode>& start, int L)
{
    std::shared_ptr<PathNode> node = start;
    while (node) {
        const std::shared_ptr<PathNode> P = node->parent();
        if (!P)
            return;
        std::shared_ptr<PathNode> S;
        if (P->leftChild == node) {
            P->leftChild.reset();
            S = P->rightChild;
        } else {
            P->rightChild.reset();
            S = P->leftChild;
        }
        node->setParent(nullptr);
        if (S) {
            if (S->points.back().layer < L) {
                S->setParent(nullptr);
                if (P->leftChild)
                    P->leftChild.reset();
                else
                    P->rightChild.reset();
            } else {
                S->ending = true;
                pushPathPoint(S->points,
                              SupportPoint(calcInterpolationPoint(S->points.back(), P->points.front(), L), L),
                              S->topContact);
                S->ending = false;
            }
        }
        node = P;  // the merge below unwinds as well
    }
}

// Iterative depth-first walk. Missing children are pushed as null and skipped, so the stack needs
// no checks at push time.
void PathPlanning::optimizePath(const std::shared_ptr<PathNode>& root)
{
    std::vector<std::shared_ptr<PathNode>> stack{root};
    while (!stack.empty()) {
        const std::shared_ptr<PathNode> node = stack.back();
        stack.pop_back();
        if (!node)
            continue;
        // A chain of single children becomes one node with one polyline.
        while ((node->leftChild != nullptr) != (node->rightChild != nullptr)) {
            std::shared_ptr<PathNode> C = node->leftChild ? node->leftChild : node->rightChild;
            node->leftChild.reset();
            node->rightChild.reset();
            // The child's points come first, then the node's points after its first. A point
            // collinear with the last two replaces the last. The node adopts the grandchildren and
            // the child's topContact.
            std::vector<SupportPoint> points = C->points;
            for (size_t k = 1; k < node->points.size(); ++k) {
                const SupportPoint& p = node->points[k];
                if (points.size() >= 2 && collinear3d(points[points.size() - 2], points.back(), p))
                    points.back() = p;
                else
                    points.push_back(p);
            }
            node->points.swap(points);
            node->leftChild = C->leftChild;
            node->rightChild = C->rightChild;
            if (node->leftChild)
                node->leftChild->setParent(node);
            if (node->rightChild)
                node->rightChild->setParent(node);
            node->topContact = C->topContact;
        }
        // Left before right, as the recursive walk would.
        stack.push_back(node->rightChild);
        stack.push_back(node->leftChild);
    }
}

// Ends a branch on bottom with a foot of a layers, starting at layer d = bottom.layer + a.
// Example: bottom at 0, a = 5, points at layers 40, 20, 8, 3. Then e picks layer 8, the tail is
// cut there, and points at layer 5 and at bottom follow. Each node that ends this way is recorded
// in m_nodes.
bool PathPlanning::backAdjustPath(const std::shared_ptr<PathNode>& node, const SupportPoint& bottom, int a)
{
    const SupportPoint P = bottom;  // may be the node's own last point, which changes below
    const int d = P.layer + a;
    if (node->points.empty())
        return false;
    // Points descend, so front() is the top; a top below d puts the whole node inside the foot.
    if (node->points.front().layer < d) {
        // The whole node is shorter than the foot: its branches take it over.
        bool hadLeft = false, leftOk = false, rightOk = false;
        if (const std::shared_ptr<PathNode> left = node->leftChild) {
            hadLeft = true;
            left->bottomContact = node->bottomContact;
            leftOk = backAdjustPath(left, P, a);
            if (!leftOk) {
                left->setParent(nullptr);
                node->leftChild.reset();
            }
        }
        if (const std::shared_ptr<PathNode> right = node->rightChild) {
            right->bottomContact = node->bottomContact;
            rightOk = backAdjustPath(right, P, a);
            if (!rightOk) {
                right->setParent(nullptr);
                node->rightChild.reset();
            }
        }
        // True when at least one child could still reach the bottom; failed children are detached.
        return rightOk || (hadLeft && leftOk);
    }
    std::vector<SupportPoint>& points = node->points;
    size_t e = 0;
    // e is the lowest point above the foot, not counting the final point.
    for (size_t k = 0; k + 1 < points.size(); ++k)
        if (points[k].layer >= d)
            e = k;
    const bool force = node->bottomContact || node->topContact;
    if (a > 0 && points[e].layer > 0) {
        points.resize(e + 1);
        const SupportPoint top = points[e];
        pushPathPoint(points, SupportPoint(calcInterpolationPoint(top, P, d), d), force);
        pushPathPoint(points, P, force);
    }
    if (points.back().layer > P.layer)
        pushPathPoint(points, P, force);
    m_nodes.push_back(node);
    return true;
}

// Same search as getValidNodePairGroup, scored by PathNode::distance to the other end's last point
// through the cone. The score is truncated to an integer and must be positive and below
// m_maxMergeDistance.
bool PathPlanning::getClosestNodePair(const PathNodes& C, NodePair& pair)
{
    float best = kMaxScore;
    bool found = false;
    for (const std::shared_ptr<PathNode>& A : C) {
        if (A->hasParent() || A->points.empty())
            continue;
        for (const std::shared_ptr<PathNode>& B : C) {
            if (B == A || B->hasParent() || B->points.empty())
                continue;
            const SupportPoint& la = A->points.back();
            const SupportPoint& lb = B->points.back();
            if (static_cast<float>(std::llabs(la.X - lb.X)) > best || static_cast<float>(std::llabs(la.Y - lb.Y)) > best)
                continue;
            const int64_t v = truncInt64(A->distance(lb, m_param.layerHeight, m_tanAngle, true));
            if (v > 0 && static_cast<float>(v) < best && v < m_maxMergeDistance) {
                best = static_cast<float>(v);
                pair = NodePair(A, B);
                found = true;
            }
        }
    }
    return found;
}

// The same widened and narrowed distances as hi and lo in getValidNodePairGroup.
void PathPlanning::calcDistance(float& upper, float& lower, const std::shared_ptr<PathNode>& a,
                                const std::shared_ptr<PathNode>& b)
{
    upper = lower = a->distance(*b);
    const int d = std::abs(a->points.back().layer - b->points.back().layer);
    if (d != 0) {
        const float m = static_cast<float>(truncInt64(static_cast<float>(d) * 1000.0f + 0.5f)) * m_param.layerHeight *
                        m_tanAngle;
        upper += m;
        lower -= m;
    }
}

// Walks from start down through its parents, cutting every child link on the way. start is
// detached from its parent only at the next step, after the loop has already read that parent.
void PathPlanning::removePathNode(const std::shared_ptr<PathNode>& start)
{
    for (std::shared_ptr<PathNode> node = start; node; node = node->parent()) {
        if (node->leftChild) {
            node->leftChild->setParent(nullptr);
            node->leftChild.reset();
        }
        if (node->rightChild) {
            node->rightChild->setParent(nullptr);
            node->rightChild.reset();
        }
    }
}

// Buckets the paths by the layer of their last point. The stored pointers stay valid only while
// paths is not resized.
void PathPlanning::splitPaths(std::vector<SupportPath>& paths, std::vector<std::vector<SupportPath*>>& layers)
{
    layers.clear();
    const int top = getMaxPathLayerIndex(paths);
    layers.resize(static_cast<size_t>(top + 1));
    for (SupportPath& path : paths)
        if (!path.points.empty())
            layers[static_cast<size_t>(path.points.back().layer)].push_back(&path);
}

// Keeps each distinct root with at least two points if some sample along its segments lies outside
// the expanded model. Each segment is sampled on every second layer from its lower point up;
// layers 4 to 10 sample 4, 6 and 8.
void PathPlanning::filterPaths()
{
    PathNodes kept;
    std::unordered_set<const PathNode*> seen;
    int32_t id = 0;
    for (const std::shared_ptr<PathNode>& root : m_nodes) {
        if (!root || root->points.size() < 2 || seen.count(root.get()))
            continue;
        bool free = false;
        const std::vector<SupportPoint>& P = root->points;
        for (size_t j = 1; j < P.size() && !free; ++j)
            for (int layer = P[j].layer; layer < P[j - 1].layer && !free; layer += 2)
                free = !m_sliceData->isPointInPolygon(calcInterpolationPoint(P[j], P[j - 1], layer), layer, true, id);
        if (free) {
            seen.insert(root.get());
            kept.push_back(root);
        }
    }
    m_nodes.swap(kept);
}

// Makes one node per non-empty path; null and empty paths are skipped.
void PathPlanning::mergeLayerPaths(PathNodes& nodes, const std::vector<SupportPath*>& paths)
{
    for (const SupportPath* path : paths)
        if (path && !path->points.empty())
            nodes.push_back(makeNode(*path));
}

} // namespace support
