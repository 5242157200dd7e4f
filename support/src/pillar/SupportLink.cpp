/*
 * Braces neighbouring pillars with diagonal struts and then thins the braces out. init turns the
 * parameters into distances in um and margins in layers, and must run before linkSupports.
 * makeFullLinks gives each pillar a SupportNode at the same index; for each pair close enough it
 * lays out zigzag braces between the pillars' usable heights, skipping any that would cross the
 * model. reduceLinks then drops near-parallel links, cuts busy nodes down to the two or three
 * best-scoring links and trims links of short pillars. An erased link clears its braces' points,
 * and the emptied braces are removed at the end.
 */
#include "pillar/SupportLink.h"

#include <algorithm>
#include <cmath>

#include "geometry/IntPointOps.h"
#include "geometry/Truncate.h"
#include "slice/ModelSliceData.h"

namespace support {

using ClipperLib::IntPoint;

namespace {

constexpr float kPiF = 3.14159274f;

float length(const IntPoint& v)
{
    return static_cast<float>(std::sqrt(static_cast<double>(v.X) * static_cast<double>(v.X) +
                                         static_cast<double>(v.Y) * static_cast<double>(v.Y)));
}

// The cosine of two integer vectors as a float quotient, kept within
// [-1, 1]: rounding can carry it past either end, where acos has no value.
float cosine(const IntPoint& u, const IntPoint& v)
{
    const float c = static_cast<float>(u.X * v.X + u.Y * v.Y) / (length(u) * length(v));
    return std::max(-1.0f, std::min(1.0f, c));
}

float angle(const IntPoint& u, const IntPoint& v)
{
    return std::acos(cosine(u, v));
}

float lengthsTimes(double mm, double factor)
{
    // Takes millimetres times factor, rounds to whole um and returns the result as a float; for
    // example, 2 mm times 1.5 gives 3000.
    return static_cast<float>(truncToInt64(mm * factor * 1000.0 + 0.5));
}

} // namespace

void SupportLink::init(ModelSliceData* sliceData, const SupportParam& p)
{
    m_modelSliceData = sliceData;
    m_touchPlatOnly = p.touchPlatOnly;
    // Pillars closer than 1.25 post sizes are never braced.
    m_minLinkDistance = lengthsTimes(p.postSize, 1.25);
    m_linkDistance = lengthsTimes(p.pointSpacing, 1.5);
    m_farLinkDistance = lengthsTimes(p.pointSpacing, 3.5);
    m_idealLinkDistance = lengthsTimes(p.pointSpacing, 0.5);
    // With a point spacing of 2 mm: link 3000 um, far 7000, ideal 1000, and range max(2000, 1000)
    // = 2000, the divisor that normalises how far a link's length is from ideal.
    m_linkDistanceRange = std::max(m_linkDistance - m_idealLinkDistance, m_idealLinkDistance);
    m_layerThickness = truncToInt32(1000.0f * p.layerHeight + 0.5f);
    // Every layer count below divides by the layer height: without a usable
    // one (or with non-finite sizes) no brace is made.
    m_usable = std::isfinite(p.layerHeight) && p.layerHeight >= 0.001f && std::isfinite(p.postSize) &&
               std::isfinite(p.pointSpacing) && m_layerThickness > 0 && m_linkDistanceRange > 0.0f;
    if (!m_usable) {
        m_bottomMargin = m_topMargin = m_minRise = m_tallHeight = 0;
        return;
    }
    // Margins and heights are in layers. bottomMargin is the number of layers per mm, for example
    // 20 at 0.05 mm; braces also stay at least tipLayers below the top.
    m_bottomMargin = truncToInt32(1.0f / p.layerHeight);
    m_topMargin = std::max(m_bottomMargin, p.tipLayers);
    // With a 1 mm post and 0.05 mm layers, a brace rises at least 60 layers, and pillars spanning
    // 100 layers or more count as tall.
    m_minRise = truncToInt32(3.0f * p.postSize / p.layerHeight);
    m_tallHeight = truncToInt32(5.0f * p.postSize / p.layerHeight);
    m_linkAngle = 0.7853982f;
}

bool SupportLink::takesPart(const PathNode& pillar) const
{
    // With touchPlatOnly set, only pillars that end on the plate (layer 0) are braced.
    return !pillar.points.empty() && (!m_touchPlatOnly || pillar.points.back().layer == 0);
}

void SupportLink::linkSupports(const PathNodeList& pillars, PathNodeList& out)
{
    // Without usable settings, out gets only the pillars.
    if (m_usable) {
        std::vector<std::shared_ptr<SupportNode>> nodes;
        makeFullLinks(pillars, out, nodes);
        reduceLinks(nodes, out);
    }
    out.insert(out.end(), pillars.begin(), pillars.end());
}

void SupportLink::makeFullLinks(const PathNodeList& pillars, PathNodeList& braces,
                                std::vector<std::shared_ptr<SupportNode>>& nodes)
{
    const size_t n = pillars.size();
    nodes.clear();
    nodes.reserve(n);
    // nodes[i] belongs to pillars[i]; top is the pillar's top point in plan, and height is its
    // span in layers.
    for (const std::shared_ptr<PathNode>& pillar : pillars) {
        auto node = std::make_shared<SupportNode>();
        if (!pillar->points.empty()) {
            node->top = IntPoint(pillar->points.front().X, pillar->points.front().Y);
            node->height = pillar->points.front().layer - pillar->points.back().layer;
        }
        nodes.push_back(node);
    }
    for (size_t i = 0; i < n; ++i) {
        if (!takesPart(*pillars[i]))
            continue;
        // Each pair is tried once, at the normal distance.
        for (size_t j = i + 1; j < n; ++j)
            if (takesPart(*pillars[j]))
                makeLinks(pillars[i], pillars[j], braces, *nodes[i], *nodes[j], m_linkDistance);
    }
    // Pillars left alone look farther.
    for (size_t k = 0; k < n; ++k) {
        // A lonely pillar that an earlier one in this pass has already linked to is skipped, so
        // two lonely pillars are not braced to each other twice.
        if (!takesPart(*pillars[k]) || !nodes[k]->links.empty())
            continue;
        for (size_t l = 0; l < n; ++l)
            if (l != k && takesPart(*pillars[l]))
                makeLinks(pillars[k], pillars[l], braces, *nodes[k], *nodes[l], m_farLinkDistance);
    }
}

void SupportLink::makeLinks(const std::shared_ptr<PathNode>& a, const std::shared_ptr<PathNode>& b,
                            PathNodeList& braces, SupportNode& nodeA, SupportNode& nodeB, float maxDistance)
{
    if (a->points.empty() || b->points.empty())
        return;
    const double dx = static_cast<double>(a->points.front().X - b->points.front().X);
    const double dy = static_cast<double>(a->points.front().Y - b->points.front().Y);
    const double d = std::sqrt(dx * dx + dy * dy);
    // Distances are measured between pillar tops; a NaN distance fails the test as well.
    if (!(d >= m_minLinkDistance && d <= maxDistance))
        return;
    // A brace rises as much as it runs, but at least the minimum.
    const int32_t r = std::max(
        truncToInt32(std::round(d * static_cast<double>(std::tan(m_linkAngle)) / static_cast<double>(m_layerThickness))),
        m_minRise);
    int32_t lowA = 0, highA = 0, lowB = 0, highB = 0;
    // Example: tops 3000 um apart with 50 um layers give a rise of 60 layers, raised to minRise if
    // that is more.
    if (!getZSection(*a, *b, r, lowA, highA, lowB, highB))
        return;
    std::vector<int32_t> zA, zB;
    // The shorter usable range is laid out first, and the longer one follows it.
    if (highA - lowA < highB - lowB)
        layoutNodeZ(lowA, highA, lowB, highB, r, zA, zB);
    else
        layoutNodeZ(lowB, highB, lowA, highA, r, zB, zA);
    if (!zA.empty() && !zB.empty())
        linkNodeZList(a, b, zA, zB, braces, nodeA, nodeB);
}

bool SupportLink::getZSection(const PathNode& a, const PathNode& b, int32_t r, int32_t& lowA, int32_t& highA,
                              int32_t& lowB, int32_t& highB) const
{
    // Each pillar's usable range starts bottomMargin above its foot and ends topMargin below its
    // top.
    lowA = a.points.back().layer + m_bottomMargin;
    highA = a.points.front().layer - m_topMargin;
    lowB = b.points.back().layer + m_bottomMargin;
    highB = b.points.front().layer - m_topMargin;
    // The ranges must come within r of each other, and at least one must be longer than zero.
    if (!(lowA <= highB + r && highA >= lowB - r && (lowA < highA || lowB < highB)))
        return false;
    // The lower and upper ends are pulled in so that neither range reaches more than r beyond the
    // other. Example: A 20..200, B 100..150, r 60: lowA rises to 40, while highA stays 200 because
    // 150 + 60 is above it.
    if (lowA < lowB - r)
        lowA = lowB - r;
    else if (lowB < lowA - r)
        lowB = lowA - r;
    if (highB + r < highA)
        highA = highB + r;
    else if (highA + r < highB)
        highB = highA + r;
    return true;
}

void SupportLink::layoutNodeZ(int32_t s, int32_t e, int32_t c, int32_t f, int32_t r, std::vector<int32_t>& first,
                              std::vector<int32_t>& second)
{
    first.clear();
    second.clear();
    if (r <= 0)
        return;
    const int32_t twoR = 2 * r;
    // Example: s 40, e 200, r 60: the range spans 160, which is over 2r = 120, so the leftover 40
    // is split and first gets 60 and 180.
    if (e - s > twoR) {
        // Two rises apart, centred in the range.
        const int32_t m = (e - s) % twoR;
        for (int32_t z = s + m / 2; z <= e; z += twoR)
            first.push_back(z);
    } else {
        first.push_back(getBestZ1(s, e, c, f, r));
    }
    const int32_t h0 = first.front();
    // The partner starts one rise below the first level if that is still in its range, else one
    // rise above. It then steps every 2r up to f, with at most one more level than first, so each
    // brace drops exactly r.
    const int32_t start = h0 - r >= c ? h0 - r : h0 + r;
    for (int32_t z = start; z <= f && second.size() < first.size() + 1; z += twoR)
        second.push_back(z);
}

int32_t SupportLink::getBestZ1(int32_t s, int32_t e, int32_t c, int32_t f, int32_t r)
{
    // Clamps aim into lo..hi and reports how far it had to move; the range is usable only when lo
    // <= hi.
    auto candidate = [&](int32_t lo, int32_t hi, int32_t aim, int32_t& z, int32_t& penalty) {
        z = std::max(lo, std::min(hi, aim));
        penalty = aim < lo ? lo - aim : (aim > hi ? aim - hi : 0);
        return lo <= hi;
    };
    int32_t z1 = 0, p1 = 0, z2 = 0, p2 = 0;
    // The partner one rise above, then one rise below.
    const bool use1 = candidate(std::max(s, c - r), std::min(e, f - r), (s + e + (c - r) + (f - r)) / 4, z1, p1);
    const bool use2 = candidate(std::max(s, c + r), std::min(e, f + r), (s + e + (c + r) + (f + r)) / 4, z2, p2);
    // The lower penalty wins, and ties go to the partner-below choice; with neither range usable,
    // the middle of s..e is taken. Example: s 100, e 150, c 40, f 200, r 60 give z1 100 (penalty
    // 8) and z2 150 (penalty 2), so the result is 150.
    if (use1 && (!use2 || p1 < p2))
        return z1;
    if (use2)
        return z2;
    return (s + e) / 2;
}

void SupportLink::linkNodeZList(const std::shared_ptr<PathNode>& a, const std::shared_ptr<PathNode>& b,
                                const std::vector<int32_t>& zA, const std::vector<int32_t>& zB, PathNodeList& braces,
                                SupportNode& nodeA, SupportNode& nodeB)
{
    SupportLinkInfo linkA, linkB;
    // The peers are raw pointers to the nodes held by linkSupports, which stay in place for the
    // whole thinning.
    linkA.peer = &nodeB;
    linkB.peer = &nodeA;
    // Each brace runs from a level on one pillar down to the nearest lower level on the other,
    // alternating sides, so the braces zigzag upward. The loop stops when either list runs out.
    if (zA.front() < zB.front()) {
        for (size_t i = 0;; ++i) {
            linkNodeZ(b, a, zB[i], zA[i], braces, linkB, linkA);
            if (i + 1 < zA.size())
                linkNodeZ(a, b, zA[i + 1], zB[i], braces, linkA, linkB);
            if (i + 1 >= zA.size() || i + 1 >= zB.size())
                break;
        }
    } else {
        for (size_t i = 0;; ++i) {
            linkNodeZ(a, b, zA[i], zB[i], braces, linkA, linkB);
            if (i + 1 < zB.size())
                linkNodeZ(b, a, zB[i + 1], zA[i], braces, linkB, linkA);
            if (i + 1 >= zA.size() || i + 1 >= zB.size())
                break;
        }
    }
    // A pair whose braces all crossed the model gets no link on either side.
    if (!linkA.braces.empty())
        nodeA.links.push_back(std::move(linkA));
    if (!linkB.braces.empty())
        nodeB.links.push_back(std::move(linkB));
}

void SupportLink::linkNodeZ(const std::shared_ptr<PathNode>& upper, const std::shared_ptr<PathNode>& lower,
                            int32_t zUpper, int32_t zLower, PathNodeList& braces, SupportLinkInfo& upperLink,
                            SupportLinkInfo& lowerLink)
{
    const IntPoint p = getPoint(*upper, zUpper);
    const IntPoint q = getPoint(*lower, zLower);
    // A brace whose straight line meets the model's clearance on any layer is not made.
    if (isIntersectModel(p, zUpper, q, zLower))
        return;
    auto brace = std::make_shared<PathNode>();
    brace->points.emplace_back(p, zUpper);
    brace->points.emplace_back(q, zLower);
    brace->normal = zqmesh::Vector3(0.0f, 0.0f, -1.0f);
    brace->topContact = false;
    brace->bottomContact = false;
    brace->modelIndex = upper->modelIndex;
    // The brace hangs from the upper pillar and takes its model. The same brace goes into both
    // link records, so erasing either side clears it.
    brace->setParent(upper);
    braces.push_back(brace);
    upperLink.braces.push_back(brace);
    lowerLink.braces.push_back(brace);
}

IntPoint SupportLink::getPoint(const PathNode& pillar, int32_t layer)
{
    const std::vector<SupportPoint>& pts = pillar.points;
    if (pts.empty())
        return IntPoint(0, 0);
    // At or below the foot this gives the foot point; otherwise it interpolates on the segment
    // ending at the first point at or below layer.
    if (layer <= pts.back().layer)
        return IntPoint(pts.back().X, pts.back().Y);
    for (size_t i = 1; i < pts.size(); ++i) {
        if (pts[i].layer > layer)
            continue;
        const SupportPoint& above = pts[i - 1];
        const SupportPoint& below = pts[i];
        if (above.layer == below.layer)
            return IntPoint(below.X, below.Y);
        const float t = static_cast<float>(above.layer - layer) / static_cast<float>(above.layer - below.layer);
        return IntPoint(above.X, above.Y) +
               (IntPoint(below.X, below.Y) - IntPoint(above.X, above.Y)) * static_cast<double>(t);
    }
    return IntPoint(pts.back().X, pts.back().Y);
}

bool SupportLink::isIntersectModel(const IntPoint& p, int32_t zp, const IntPoint& q, int32_t zq) const
{
    const bool pLower = zp <= zq;
    const IntPoint& L = pLower ? p : q;
    const IntPoint& U = pLower ? q : p;
    const int32_t zL = pLower ? zp : zq;
    const int32_t zU = pLower ? zq : zp;
    const int32_t rise = zU - zL;
    int32_t id = 0;
    // Takes one sample per layer from the lower end to the upper, placed linearly; equal layers
    // give one sample at the lower end.
    for (int32_t k = 0; k <= rise; ++k) {
        const float f = rise == 0 ? 0.0f : static_cast<float>(k) / static_cast<float>(rise);
        const IntPoint sample = L + (U - L) * static_cast<double>(f);
        if (m_modelSliceData->isPointInPolygon(sample, zL + k, true, id))
            return true;
    }
    return false;
}

void SupportLink::reduceLinks(std::vector<std::shared_ptr<SupportNode>>& nodes, PathNodeList& braces)
{
    for (const std::shared_ptr<SupportNode>& node : nodes)
        removeLappedLinks(*node);
    // Each round takes the unreduced node with the fewest links, three or more. Cutting it also
    // shortens its peers' lists, because eraseLink removes the reverse entry. Marking the node
    // reduced bounds the loop by the node count.
    for (;;) {
        SupportNode* pick = nullptr;
        for (const std::shared_ptr<SupportNode>& node : nodes)
            if (!node->reduced && node->links.size() >= 3 && (!pick || node->links.size() < pick->links.size()))
                pick = node.get();
        if (!pick)
            break;
        reduceNodeLinks(*pick);
        pick->reduced = true;
    }
    for (const std::shared_ptr<SupportNode>& node : nodes)
        removeUnnecessaryLinks(*node);
    eraseRemovedDstNodes(braces);
}

void SupportLink::compact(SupportNode& node)
{
    // eraseLink leaves a null peer in the node it was called on; this drops those entries.
    node.links.erase(std::remove_if(node.links.begin(), node.links.end(),
                                    [](const SupportLinkInfo& link) { return link.peer == nullptr; }),
                     node.links.end());
}

void SupportLink::removeLappedLinks(SupportNode& node)
{
    if (node.links.size() < 2)
        return;
    // Erased links keep their slot until compact, so the indices stay valid during both loops.
    for (size_t i = 0; i < node.links.size(); ++i) {
        if (!node.links[i].peer)
            continue;
        for (size_t j = i + 1; j < node.links.size(); ++j) {
            if (!node.links[j].peer)
                continue;
            const IntPoint u = node.links[i].peer->top - node.top;
            const IntPoint v = node.links[j].peer->top - node.top;
            const float lu = length(u), lv = length(v);
            const float c = static_cast<float>(u.X * v.X + u.Y * v.Y) / (lu * lv);
            // 0.995 is a cosine, about 5.7 degrees apart; a zero-length direction gives NaN and is
            // skipped.
            if (!(c > 0.995f))
                continue;
            // Nearly the same direction: the longer link goes.
            if (lv > lu) {
                eraseLink(node, j);
            } else {
                // On equal lengths link i goes, and nothing more is compared against it.
                eraseLink(node, i);
                break;
            }
        }
    }
    compact(node);
}

void SupportLink::reduceNodeLinks(SupportNode& node)
{
    if (node.links.size() <= 2)
        return;
    struct Pair {
        size_t i, j;
        int32_t score;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < node.links.size(); ++i)
        for (size_t j = i + 1; j < node.links.size(); ++j)
            pairs.push_back({i, j, calcLinkPairVal(node, i, j)});
    // Equal scores keep the order of the links.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.score > y.score; });
    // The best pair stays, with at most one third link from findHighValLink; every other live link
    // is erased, so the node ends with two or three.
    const size_t i = pairs.front().i, j = pairs.front().j;
    const int t = findHighValLink(node, i, j);
    for (size_t k = 0; k < node.links.size(); ++k)
        if (k != i && k != j && static_cast<int>(k) != t && node.links[k].peer)
            eraseLink(node, k);
    compact(node);
}

void SupportLink::removeUnnecessaryLinks(SupportNode& node)
{
    // Tall nodes keep all their links here.
    if (node.height >= m_tallHeight)
        return;
    for (size_t i = 0; i < node.links.size(); ++i) {
        SupportNode* peer = node.links[i].peer;
        if (!peer)
            continue;
        // A link between two short pillars goes.
        if (peer->height < m_tallHeight) {
            eraseLink(node, i);
            continue;
        }
        if (peer->links.size() < 2)
            continue;
        // A tall peer keeps its farthest short neighbour only.
        const SupportNode* farthest = nullptr;
        double best = -1.0;
        for (const SupportLinkInfo& link : peer->links) {
            if (!link.peer || link.peer->height >= m_tallHeight)
                continue;
            const double dx = static_cast<double>(link.peer->top.X - peer->top.X);
            const double dy = static_cast<double>(link.peer->top.Y - peer->top.Y);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > best) {
                best = d;
                farthest = link.peer;
            }
        }
        // A link to a tall peer with two or more links is erased when this node is, at that
        // moment, the peer's farthest short neighbour. Each erase shortens the peer's list, so the
        // peer never loses its last link here, and the result depends on node order.
        if (farthest == &node)
            eraseLink(node, i);
    }
    compact(node);
}

void SupportLink::eraseLink(SupportNode& node, size_t index)
{
    SupportLinkInfo& link = node.links[index];
    if (SupportNode* peer = link.peer) {
        // The reverse entry in the peer is erased outright, which shifts the peer's indices, while
        // this node's entry only gets a null peer.
        for (auto it = peer->links.begin(); it != peer->links.end(); ++it)
            if (it->peer == &node) {
                peer->links.erase(it);
                break;
            }
    }
    // Emptied braces leave the output at the end of the thinning.
    for (const std::shared_ptr<PathNode>& brace : link.braces)
        brace->points.clear();
    link.peer = nullptr;
}

int32_t SupportLink::calcLinkPairVal(const SupportNode& node, size_t i, size_t j) const
{
    const SupportLinkInfo& li = node.links[i];
    const SupportLinkInfo& lj = node.links[j];
    const IntPoint u = li.peer->top - node.top;
    const IntPoint v = lj.peer->top - node.top;
    const float lu = length(u), lv = length(v);
    const float a = angle(u, v);
    int32_t bonus = 0;
    // Each peer that is tall and has at most two links adds 10,000,000, plus 1,000,000 for each
    // link below two. That is far above the geometric score of at most 1,000,000, so such peers
    // are kept first.
    for (const SupportNode* peer : {li.peer, lj.peer})
        if (peer->links.size() <= 2 && peer->height > m_tallHeight)
            bonus += 10000000 + (2 - static_cast<int32_t>(peer->links.size())) * 1000000;
    // Five terms of at most 1 each: the spread angle over pi to the power 0.75, each link's
    // closeness to the ideal length, and each link's brace count, saturating at ten. For example,
    // a right angle gives 0.5^0.75, about 0.59.
    const float value =
        (std::pow(a / kPiF, 0.75f) + (1.0f - std::fabs(m_idealLinkDistance - lu) / m_linkDistanceRange) +
         (1.0f - std::fabs(m_idealLinkDistance - lv) / m_linkDistanceRange) +
         std::sqrt(std::min(1.0f, 0.1f * static_cast<float>(li.braces.size()))) +
         std::sqrt(std::min(1.0f, 0.1f * static_cast<float>(lj.braces.size())))) *
        1000000.0f / 5.0f;
    return bonus + truncToInt32(value);
}

int SupportLink::findHighValLink(const SupportNode& node, size_t i, size_t j) const
{
    struct Candidate {
        size_t k;
        int32_t score;
    };
    std::vector<Candidate> candidates;
    for (size_t k = 0; k < node.links.size(); ++k) {
        // Only a link whose peer has no other link can be the third, so keeping it leaves that
        // peer braced; -1 means there is none.
        if (k == i || k == j || !node.links[k].peer || node.links[k].peer->links.size() > 1)
            continue;
        candidates.push_back({k, calcLinkPair3Val(node, i, j, k)});
    }
    if (candidates.empty())
        return -1;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
    return static_cast<int>(candidates.front().k);
}

int32_t SupportLink::calcLinkPair3Val(const SupportNode& node, size_t i, size_t j, size_t k) const
{
    const IntPoint u = node.links[i].peer->top - node.top;
    const IntPoint v = node.links[j].peer->top - node.top;
    const IntPoint w = node.links[k].peer->top - node.top;
    const float b1 = angle(u, w);
    const float b2 = angle(v, w);
    // Three terms: w equally far in angle from u and v, w near the ideal length, and w turned away
    // from both. Scaling by 1e8 keeps the maximum of 3e8 within int32.
    const float value = ((1.0f - std::fabs(b1 - b2) / kPiF) +
                         (1.0f - std::fabs(m_idealLinkDistance - length(w)) / m_linkDistanceRange) +
                         (b1 + b2) / (2.0f * kPiF)) *
                        100000000.0f;
    return truncToInt32(value);
}

void SupportLink::eraseRemovedDstNodes(PathNodeList& braces)
{
    // Braces cleared by eraseLink are removed, and the rest keep their order.
    braces.erase(std::remove_if(braces.begin(), braces.end(),
                                [](const std::shared_ptr<PathNode>& brace) { return brace->points.empty(); }),
                 braces.end());
}

} // namespace support
