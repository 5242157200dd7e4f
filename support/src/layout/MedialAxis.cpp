/*
 * Computes centre lines of one part from Boost.Polygon's segment Voronoi diagram of its edges.
 * construct runs the steps in a fixed order. makeVoronoi builds the diagram and its side tables,
 * and markOutside floods from the infinite edges. markInside floods from the outer contour to
 * collect the inner primary edges, and makeGraph turns them into a rooted tree of GraphNodes.
 * mergeLeafs straightens forks of tips, pruneGraph cuts short branches and buildPath walks the
 * tree into polylines. Each step reads the marks, degrees, moved positions and nodes left by the
 * step before it, and all of them are released before construct returns.
 */
#include "layout/MedialAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <boost/polygon/point_data.hpp>
#include <boost/polygon/segment_data.hpp>
#include <boost/polygon/voronoi.hpp>

namespace support {

namespace {

typedef boost::polygon::voronoi_diagram<double> VoronoiDiagram;
typedef VoronoiDiagram::edge_type Edge;
typedef VoronoiDiagram::vertex_type Vertex;
typedef boost::polygon::point_data<int32_t> VPoint;
typedef boost::polygon::segment_data<int32_t> VSegment;

enum EdgeMark : uint8_t { Unvisited = 0, Inside = 1, Outside = 2, InGraph = 3 };

// Boost.Polygon takes int32_t coordinates while Clipper's cInt is wider, so values out of range
// are pinned to the int32_t limits instead of wrapping.
int32_t clampInt32(ClipperLib::cInt v)
{
    return static_cast<int32_t>(std::max<ClipperLib::cInt>(std::numeric_limits<int32_t>::min(),
                                                           std::min<ClipperLib::cInt>(std::numeric_limits<int32_t>::max(), v)));
}

} // namespace

// The diagram with its side tables: edge marks (an edge and its twin always
// alike), vertex degrees in the axis graph and vertex positions the merges move.
struct MedialAxis::Diagram {
    VoronoiDiagram vd;
    std::vector<uint8_t> edgeMark;
    // Number of Inside edges at each vertex, filled by markInside; merges overwrite it for the
    // vertices they change. A vertex whose degree exceeds its node's tree edges lies on a cycle.
    std::vector<int32_t> degree;
    // Copies of the vertex coordinates: merges move these while the diagram's own vertices stay
    // put, and buildPath rounds them.
    std::vector<double> x, y;

    // Pointer arithmetic into the contiguous edge storage, so it holds only for edges of this vd.
    size_t edgeIndex(const Edge* e) const { return static_cast<size_t>(e - &vd.edges()[0]); }
    int32_t vertexIndex(const Vertex* v) const { return static_cast<int32_t>(v - &vd.vertices()[0]); }
    uint8_t mark(const Edge* e) const { return edgeMark[edgeIndex(e)]; }
    void setMark(const Edge* e, uint8_t m)
    {
        edgeMark[edgeIndex(e)] = m;
        edgeMark[edgeIndex(e->twin())] = m;
    }
    // Visits the edges leaving v: from its incident edge, each next one the
    // previous edge's twin.
    template <typename F>
    void aroundVertex(const Vertex* v, F f) const
    {
        const Edge* start = v->incident_edge();
        const Edge* e = start;
        do {
            f(e);
            e = e->prev()->twin();
        } while (e != start);
    }
};

// Defined here, where Diagram is complete, because std::unique_ptr<Diagram> needs the full type to
// be destroyed.
MedialAxis::MedialAxis() = default;
MedialAxis::~MedialAxis() = default;

void MedialAxis::clear()
{
    m_diagram.reset();
    m_graphNodes.clear();
    m_insideEdgeCount = 0;
}

void MedialAxis::construct(const ClipperLib::Paths& part, int pruneLength, ClipperLib::Paths& lines)
{
    // Cleared even when the part is rejected, so a caller never sees lines from an earlier call.
    lines.clear();
    clear();
    if (part.empty())
        return;
    {
        // Fewer than three distinct corners enclose nothing: no diagram, no line.
        ClipperLib::Path distinct = part[0];
        std::sort(distinct.begin(), distinct.end(), [](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
            return a.X < b.X || (a.X == b.X && a.Y < b.Y);
        });
        // Sorting then std::unique counts distinct points: (0,0), (5,0), (0,0) has two and is
        // rejected.
        if (std::unique(distinct.begin(), distinct.end()) - distinct.begin() < 3)
            return;
        // Collinear corners overlap their own edges, which the builder cannot take.
        if (ClipperLib::Area(part[0]) == 0.0)
            return;
    }
    makeVoronoi(part);
    markOutside();
    // m_outerSegments, set by makeVoronoi, tells markInside which source indices belong to the
    // outer contour.
    markInside(m_outerSegments);
    // makeGraph fails only when no Inside edge has both ends finite, and then no line is produced.
    if (makeGraph()) {
        mergeLeafs();
        pruneGraph(static_cast<double>(pruneLength));
        buildPath(lines);
    }
    clear();
}

void MedialAxis::makeVoronoi(const ClipperLib::Paths& part)
{
    std::vector<VSegment> segments;
    m_outerSegments = 0;
    for (size_t p = 0; p < part.size(); ++p) {
        const ClipperLib::Path& path = part[p];
        const size_t n = path.size();
        for (size_t k = 0; k < n; ++k) {
            // k == 0 pairs the last point with the first, so every path is closed: n distinct
            // consecutive points give n segments.
            const ClipperLib::IntPoint& a = path[k == 0 ? n - 1 : k - 1];
            const ClipperLib::IntPoint& b = path[k];
            const VPoint pa(clampInt32(a.X), clampInt32(a.Y)), pb(clampInt32(b.X), clampInt32(b.Y));
            if (pa == pb)
                continue;  // the builder needs segments of positive length
            segments.emplace_back(pa, pb);
            // Outer segments are added first, so source indices 0 to m_outerSegments - 1 are
            // exactly the outer ones.
            if (p == 0)
                ++m_outerSegments;
        }
    }
    m_diagram.reset(new Diagram);
    boost::polygon::construct_voronoi(segments.begin(), segments.end(), &m_diagram->vd);
    const VoronoiDiagram& vd = m_diagram->vd;
    m_diagram->edgeMark.assign(vd.num_edges(), Unvisited);
    m_diagram->degree.assign(vd.num_vertices(), 0);
    m_diagram->x.resize(vd.num_vertices());
    m_diagram->y.resize(vd.num_vertices());
    // Positions are copied so merges can move vertices without touching the diagram.
    for (size_t v = 0; v < vd.num_vertices(); ++v) {
        m_diagram->x[v] = vd.vertices()[v].x();
        m_diagram->y[v] = vd.vertices()[v].y();
    }
}

void MedialAxis::markOutside()
{
    Diagram& d = *m_diagram;
    std::vector<const Vertex*> stack;
    // Depth-first flood over primary edges: each unvisited edge around a popped vertex is marked
    // Outside with its twin, and its end vertex is explored in turn.
    auto flood = [&](const Vertex* from) {
        stack.push_back(from);
        while (!stack.empty()) {
            const Vertex* v = stack.back();
            stack.pop_back();
            d.aroundVertex(v, [&](const Edge* e) {
                if (!e->is_primary() || d.mark(e) != Unvisited)
                    return;
                d.setMark(e, Outside);
                if (e->vertex1())
                    stack.push_back(e->vertex1());
            });
        }
    };
    // Every primary edge with a missing end is infinite and lies outside the shape; it and
    // everything joined to its finite end through primary edges is marked Outside.
    for (const Edge& e : d.vd.edges()) {
        if (!e.is_primary() || d.mark(&e) != Unvisited)
            continue;
        if (!e.vertex0()) {
            d.setMark(&e, Outside);
            if (e.vertex1())
                flood(e.vertex1());
        } else if (!e.vertex1()) {
            d.setMark(&e, Outside);
            flood(e.vertex0());
        }
    }
}

void MedialAxis::markInside(size_t outerSegments)
{
    Diagram& d = *m_diagram;
    m_insideEdgeCount = 0;
    const Edge* seed = nullptr;
    // Seed: the first unvisited primary edge in an outer segment's cell. Only the component
    // reachable from it becomes Inside; other unvisited edges stay Unvisited and are ignored from
    // here on.
    for (const Edge& e : d.vd.edges())
        if (e.is_primary() && d.mark(&e) == Unvisited && e.cell()->source_index() < outerSegments && e.vertex0()) {
            seed = &e;
            break;
        }
    if (!seed)
        return;
    std::vector<const Vertex*> stack{seed->vertex0()};
    while (!stack.empty()) {
        const Vertex* v = stack.back();
        stack.pop_back();
        d.aroundVertex(v, [&](const Edge* e) {
            if (!e->is_primary() || d.mark(e) != Unvisited)
                return;
            d.setMark(e, Inside);
            // Each undirected edge is counted once, because its twin was marked with it, adding
            // one to the degree of each finite end.
            ++d.degree[static_cast<size_t>(d.vertexIndex(e->vertex0()))];
            if (e->vertex1())
                ++d.degree[static_cast<size_t>(d.vertexIndex(e->vertex1()))];
            ++m_insideEdgeCount;
            if (e->vertex1())
                stack.push_back(e->vertex1());
        });
    }
}

bool MedialAxis::makeGraph()
{
    Diagram& d = *m_diagram;
    m_graphNodes.clear();
    // One node per Inside edge plus the root. The capacity check below stops growth before
    // reallocation, so node pointers held by parents, children and the stack stay valid.
    m_graphNodes.reserve(static_cast<size_t>(m_insideEdgeCount) + 1);
    const Edge* first = nullptr;
    for (const Edge& e : d.vd.edges())
        if (d.mark(&e) == Inside && e.vertex0() && e.vertex1()) {
            first = &e;
            break;
        }
    if (!first)
        return false;
    // The root is vertex0 when it has two or more Inside edges, otherwise vertex1, so a tip of
    // degree 1 is never the root of this edge.
    const Vertex* rootVertex =
        d.degree[static_cast<size_t>(d.vertexIndex(first->vertex0()))] >= 2 ? first->vertex0() : first->vertex1();
    m_graphNodes.emplace_back();
    m_graphNodes.back().vertex = d.vertexIndex(rootVertex);
    std::vector<GraphNode*> stack{&m_graphNodes.back()};
    while (!stack.empty()) {
        GraphNode* node = stack.back();
        stack.pop_back();
        const Vertex* v = &d.vd.vertices()[static_cast<size_t>(node->vertex)];
        d.aroundVertex(v, [&](const Edge* e) {
            // Marking InGraph also marks the twin, so the edge back to the parent is not walked
            // again. A vertex reached by two edges of a cycle gets a second node, which stays a
            // leaf, so the structure remains a tree.
            if (d.mark(e) != Inside || !e->vertex1() || m_graphNodes.size() >= m_graphNodes.capacity())
                return;
            d.setMark(e, InGraph);
            m_graphNodes.emplace_back();
            GraphNode* child = &m_graphNodes.back();
            child->vertex = d.vertexIndex(e->vertex1());
            child->parent = node;
            node->children.push_back(child);
            stack.push_back(child);
        });
    }
    return !m_graphNodes.empty();
}

namespace {

struct Vec {
    double x, y;
};

} // namespace

void MedialAxis::mergeLeafs()
{
    Diagram& d = *m_diagram;
    GraphNode* root = &m_graphNodes.front();
    auto deg = [&](const GraphNode* n) { return d.degree[static_cast<size_t>(n->vertex)]; };
    std::vector<GraphNode*> branches;
    size_t ends = 0;
    for (GraphNode* c : root->children) {
        if (deg(c) == 1)
            ++ends;
        else if (deg(c) >= 2)
            branches.push_back(c);
    }
    // Only tips at the root form a star, straightened by mergeStarLeaf. One branch plus at least
    // two tips are folded into the root by mergeHeadLeaf.
    if (branches.empty())
        mergeStarLeaf();
    else if (branches.size() == 1 && ends >= 2)
        mergeHeadLeaf(branches.front());

    // Filled after the root merges, so the walk sees the root's reduced children.
    std::vector<GraphNode*> stack(root->children.begin(), root->children.end());
    while (!stack.empty()) {
        GraphNode* node = stack.back();
        stack.pop_back();
        bool anyBranch = false;
        for (GraphNode* c : node->children)
            anyBranch = anyBranch || deg(c) >= 2;
        // Descends while a child is a branch or the vertex has more Inside edges than children
        // plus parent, meaning it touches a cycle. A node whose two or more children are all tips
        // is collapsed.
        if (anyBranch || static_cast<int32_t>(node->children.size()) + 1 < deg(node)) {
            stack.insert(stack.end(), node->children.begin(), node->children.end());
        } else if (node->children.size() >= 2) {
            mergeLeaf(node);
        }
    }
}

// Collapses a node whose children are all tips into one tip. The node slides away from its parent
// by the largest positive projection of a child: parent (0,0), node (10,0), children (15,3),
// (15,-3), (12,0) project 5, 5, 2, so the node moves to (15,0) and drops its children.
void MedialAxis::mergeLeaf(GraphNode* n)
{
    // The root has no incoming direction; only the head and star merges change it.
    if (!n->parent)
        return;
    Diagram& d = *m_diagram;
    const size_t vn = static_cast<size_t>(n->vertex), vp = static_cast<size_t>(n->parent->vertex);
    Vec dir{d.x[vn] - d.x[vp], d.y[vn] - d.y[vp]};
    const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (len == 0.0)
        return;
    dir.x /= len;
    dir.y /= len;
    double best = 0.0;
    GraphNode* winner = nullptr;
    for (GraphNode* c : n->children) {
        const size_t vc = static_cast<size_t>(c->vertex);
        const double proj = (d.x[vc] - d.x[vn]) * dir.x + (d.y[vc] - d.y[vn]) * dir.y;
        if (proj > best) {
            best = proj;
            winner = c;
        }
    }
    if (!winner)
        return;
    d.x[vn] += dir.x * best;
    d.y[vn] += dir.y * best;
    n->children.clear();
    // Degree 1 makes the node count as a tip when pruning.
    d.degree[vn] = 1;
}

// Moves the root away from its single branch by the furthest forward projection among its tips.
// The root then keeps only the branch, so the tips become one straight end.
void MedialAxis::mergeHeadLeaf(GraphNode* branch)
{
    Diagram& d = *m_diagram;
    GraphNode* r = &m_graphNodes.front();
    const size_t vr = static_cast<size_t>(r->vertex), vc = static_cast<size_t>(branch->vertex);
    Vec dir{d.x[vr] - d.x[vc], d.y[vr] - d.y[vc]};
    const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (len == 0.0)
        return;
    dir.x /= len;
    dir.y /= len;
    double best = 0.0;
    bool found = false;
    for (GraphNode* c : r->children) {
        const size_t v = static_cast<size_t>(c->vertex);
        if (d.degree[v] != 1)
            continue;
        const double proj = (d.x[v] - d.x[vr]) * dir.x + (d.y[v] - d.y[vr]) * dir.y;
        if (proj > best) {
            best = proj;
            found = true;
        }
    }
    if (!found)
        return;
    d.x[vr] += dir.x * best;
    d.y[vr] += dir.y * best;
    r->children.assign(1, branch);
    d.degree[vr] = 1;
}

// Turns a root with three or more tips into one straight line. c1 is the farthest tip, c2 the tip
// reaching furthest in c1's direction, and c3 the tip furthest opposite their midpoint. For root
// (0,0) with tips (10,0), (8,2), (-5,0): the midpoint is (9,1) and c3 moves to about
// (-4.94,-0.55).
void MedialAxis::mergeStarLeaf()
{
    Diagram& d = *m_diagram;
    GraphNode* r = &m_graphNodes.front();
    if (r->children.size() < 3)
        return;
    const size_t vr = static_cast<size_t>(r->vertex);
    auto px = [&](const GraphNode* n) { return d.x[static_cast<size_t>(n->vertex)]; };
    auto py = [&](const GraphNode* n) { return d.y[static_cast<size_t>(n->vertex)]; };
    GraphNode* c1 = nullptr;
    double far = -1.0;
    for (GraphNode* c : r->children) {
        const double dist = std::hypot(px(c) - d.x[vr], py(c) - d.y[vr]);
        if (dist > far) {
            far = dist;
            c1 = c;
        }
    }
    // All tips lie on the root itself, so there is no direction and nothing changes.
    if (far <= 0.0)
        return;
    const Vec d1{(px(c1) - d.x[vr]) / far, (py(c1) - d.y[vr]) / far};
    GraphNode* c2 = nullptr;
    double best = -1000000.0;
    for (GraphNode* c : r->children) {
        if (c == c1)
            continue;
        const double proj = (px(c) - d.x[vr]) * d1.x + (py(c) - d.y[vr]) * d1.y;
        if (proj >= best) {  // later children win ties
            best = proj;
            c2 = c;
        }
    }
    if (!c2)
        return;
    const Vec m{(px(c1) + px(c2)) / 2.0, (py(c1) + py(c2)) / 2.0};
    Vec d2{d.x[vr] - m.x, d.y[vr] - m.y};
    const double len2 = std::hypot(d2.x, d2.y);
    if (len2 == 0.0)
        return;
    d2.x /= len2;
    d2.y /= len2;
    GraphNode* c3 = nullptr;
    double best3 = 0.0;
    for (GraphNode* c : r->children) {
        if (c == c1 || c == c2)
            continue;
        const double proj = (px(c) - d.x[vr]) * d2.x + (py(c) - d.y[vr]) * d2.y;
        if (proj > best3) {
            best3 = proj;
            c3 = c;
        }
    }
    // No tip lies beyond the root, seen from the midpoint, so the star stays as it is.
    if (!c3)
        return;
    d.x[static_cast<size_t>(c1->vertex)] = m.x;
    d.y[static_cast<size_t>(c1->vertex)] = m.y;
    d.x[static_cast<size_t>(c3->vertex)] = d.x[vr] + d2.x * best3;
    d.y[static_cast<size_t>(c3->vertex)] = d.y[vr] + d2.y * best3;
    // The other tips are dropped, and the root becomes an interior point of degree 2.
    r->children = {c1, c3};
    d.degree[vr] = 2;
}

// Post-order walk without recursion: each frame stores its children's results in childLengths,
// whose size is also the index of the next child to visit. Frame 0 is a sentinel that only
// receives the root's result.
void MedialAxis::pruneGraph(double length)
{
    std::vector<StackInfo> stack(2);
    stack[1].node = &m_graphNodes.front();
    stack[1].parentIndex = 0;
    while (stack.size() > 1) {
        const size_t top = stack.size() - 1;
        GraphNode* node = stack[top].node;
        const size_t next = stack[top].childLengths.size();
        if (next < node->children.size()) {
            StackInfo child;
            child.node = node->children[next];
            child.parentIndex = top;
            stack.push_back(std::move(child));
            continue;
        }
        double result;
        if (node->children.empty())
            result = m_diagram->degree[static_cast<size_t>(node->vertex)] >= 2 ? length : 0.0;
        else
            result = pruneNode(stack[top], length);
        const size_t parent = stack[top].parentIndex;
        stack.pop_back();
        stack[parent].childLengths.push_back(result);
    }
}

// A branch's length is the straight distance to the child plus the longest run below it, sorted
// longest first and stably. With limit 100 and branches 250, 80, 120 at a node keeping 1, the
// order is 250, 120, 80: 250 and 120 stay, 80 goes, and 250 is returned.
double MedialAxis::pruneNode(StackInfo& frame, double length)
{
    Diagram& d = *m_diagram;
    GraphNode* n = frame.node;
    const size_t vn = static_cast<size_t>(n->vertex);
    std::vector<std::pair<GraphNode*, double>> pairs;
    pairs.reserve(n->children.size());
    for (size_t i = 0; i < n->children.size(); ++i) {
        GraphNode* c = n->children[i];
        const size_t vc = static_cast<size_t>(c->vertex);
        pairs.emplace_back(c, std::hypot(d.x[vc] - d.x[vn], d.y[vc] - d.y[vn]) + frame.childLengths[i]);
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const std::pair<GraphNode*, double>& a, const std::pair<GraphNode*, double>& b) {
                         return a.second > b.second;
                     });
    // keep is how many of the longest branches stay whatever their length. The root keeps two so
    // the line can pass through it, and a node with no Inside edges beyond its tree edges keeps
    // one.
    size_t keep;
    if (!n->parent)
        keep = 2;
    else if (d.degree[vn] <= static_cast<int32_t>(n->children.size()) + 1)
        keep = 1;
    else
        keep = 0;  // a cycle passes through n
    n->children.clear();
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Past the kept ones, the first branch below the limit ends the loop, because every later
        // one is shorter.
        if (i >= keep && pairs[i].second < length)
            break;
        n->children.push_back(pairs[i].first);
    }
    const double longest = pairs.front().second;
    // A node on a cycle reports at least the limit, so its parent keeps the branch leading to it.
    return keep == 0 ? std::max(longest, length) : longest;
}

// Depth-first walk that emits a polyline at each leaf. current holds the points from the last fork
// down to the leaf, and the next path starts at the parent of the next node on the stack, where it
// forks off.
void MedialAxis::buildPath(ClipperLib::Paths& lines)
{
    const Diagram& d = *m_diagram;
    auto rounded = [&](const GraphNode* n) {
        const size_t v = static_cast<size_t>(n->vertex);
        // Adds 0.5 and truncates toward zero, which rounds half up for non-negative coordinates.
        return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(d.x[v] + 0.5),
                                    static_cast<ClipperLib::cInt>(d.y[v] + 0.5));
    };
    std::vector<GraphNode*> stack{&m_graphNodes.front()};
    ClipperLib::Path current;
    while (!stack.empty()) {
        GraphNode* node = stack.back();
        stack.pop_back();
        current.push_back(rounded(node));
        if (!node->children.empty()) {
            // Children are pushed in stored order, so the last child is walked first.
            stack.insert(stack.end(), node->children.begin(), node->children.end());
            continue;
        }
        if (lines.empty() || current.front() != lines[0].front()) {
            lines.push_back(current);
        } else {
            // A second branch from the root: reversed, it leads lines[0] in.
            ClipperLib::Path& main = lines[0];
            // rend() - 1 leaves out current's first point, which equals main's first point, so the
            // junction appears once.
            main.insert(main.begin(), current.rbegin(), current.rend() - 1);
        }
        current.clear();
        if (!stack.empty() && stack.back()->parent)
            current.push_back(rounded(stack.back()->parent));
    }
}

} // namespace support
