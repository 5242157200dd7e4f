#include "MedialAxis.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <boost/polygon/polygon.hpp>
#include <boost/polygon/voronoi.hpp>

#include "Travel.h"

namespace dezeduri {

namespace {

using VPoint = boost::polygon::point_data<int>;
using VSegment = boost::polygon::segment_data<int>;
using Diagram = boost::polygon::voronoi_diagram<double>;

struct Site {
    double ax, ay, bx, by;  // directed boundary edge: the region lies to its left
};

double crossXY(double ox, double oy, double ax, double ay, double bx, double by)
{
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// Distance from (x, y) to the site a cell stands for: its segment, or one of its end points.
double siteDistance(const Diagram::cell_type& cell, const std::vector<Site>& sites, double x, double y)
{
    const Site& s = sites[cell.source_index()];
    if (cell.contains_point()) {
        const bool start = cell.source_category() == boost::polygon::SOURCE_CATEGORY_SEGMENT_START_POINT;
        return std::hypot(x - (start ? s.ax : s.bx), y - (start ? s.ay : s.by));
    }
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - s.ax) * dx + (y - s.ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.ax + t * dx), y - (s.ay + t * dy));
}

// Whether the point lies inside (or on) the region, seen from a segment cell next to it: the
// cell keeps to the segment, so the point is inside when it is on the segment's left.
int sideOfSegmentCell(const Diagram::cell_type& cell, const std::vector<Site>& sites, double x,
                      double y)
{
    const Site& s = sites[cell.source_index()];
    const double c = crossXY(s.ax, s.ay, s.bx, s.by, x, y);
    const double len = std::hypot(s.bx - s.ax, s.by - s.ay);
    if (c > 0.5 * len) return 1;    // more than half a unit to the left
    if (c < -0.5 * len) return -1;
    return 0;
}

struct Node {
    double x, y, r;
    std::vector<int> edges;
};
struct Edge {
    int a, b;
    bool alive = true;
};

} // namespace

std::vector<WidthPath> centreLines(const Paths& region, double minWidthMm, double maxWidthMm)
{
    std::vector<WidthPath> out;
    std::vector<VSegment> segments;
    std::vector<Site> sites;
    Paths outline;
    for (Path p : region) {
        // Curved outlines come as many nearly straight edges, which the exact predicates of
        // the diagram pay dearly for; a fiftieth of a millimetre changes no line.
        simplifyClosed(p, 0.02 * kScale);
        const size_t n = p.size();
        if (n < 3) continue;
        outline.push_back(p);
        for (size_t i = 0; i < n; ++i) {
            const IntPoint& a = p[i];
            const IntPoint& b = p[(i + 1) % n];
            if (a == b) continue;
            segments.emplace_back(VPoint(int(a.X), int(a.Y)), VPoint(int(b.X), int(b.Y)));
            sites.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y)});
        }
    }
    if (segments.size() < 3) return out;
    // The side tests below can be fooled next to a notch; a vertex of the diagram that lies
    // outside the outline (not on it) is never part of a centre line.
    const CombRegion shape = makeCombRegion(outline);
    auto within = [&](double x, double y, double r) {
        return r < 2.0 || insideComb(shape, IntPoint(cInt(std::llround(x)), cInt(std::llround(y))));
    };
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Site& st : sites) x0 = std::min(x0, st.ax), y0 = std::min(y0, st.ay), x1 = std::max(x1, st.ax), y1 = std::max(y1, st.ay);
    const double maxR = maxWidthMm / 2.0 * kScale;
    Diagram vd;
    boost::polygon::construct_voronoi(segments.begin(), segments.end(), &vd);

    std::vector<Node> nodes;
    std::vector<Edge> edges;
    std::map<const Diagram::vertex_type*, int> index;
    auto nodeOf = [&](const Diagram::vertex_type* v, const Diagram::cell_type& cell) {
        auto it = index.find(v);
        if (it != index.end()) return it->second;
        const int id = int(nodes.size());
        nodes.push_back({v->x(), v->y(), siteDistance(cell, sites, v->x(), v->y()), {}});
        index.emplace(v, id);
        return id;
    };
    for (const auto& e : vd.edges()) {
        if (!e.is_primary() || !e.is_finite() || &e > e.twin()) continue;
        const auto* v0 = e.vertex0();
        const auto* v1 = e.vertex1();
        // Nearly parallel neighbours meet far away; such vertices lie outside anyway.
        auto near = [&](const Diagram::vertex_type* v) {
            return v->x() >= x0 - 1 && v->x() <= x1 + 1 && v->y() >= y0 - 1 && v->y() <= y1 + 1;
        };
        if (!near(v0) || !near(v1)) continue;
        if (siteDistance(*e.cell(), sites, v0->x(), v0->y()) > maxR ||
            siteDistance(*e.cell(), sites, v1->x(), v1->y()) > maxR)
            continue;
        const auto& c0 = *e.cell();
        const auto& c1 = *e.twin()->cell();
        // Inside when a segment cell beside the edge has both its ends on its inner side.
        int inside = 0;
        for (const auto* c : {&c0, &c1}) {
            if (!c->contains_segment()) continue;
            const int s0 = sideOfSegmentCell(*c, sites, v0->x(), v0->y());
            const int s1 = sideOfSegmentCell(*c, sites, v1->x(), v1->y());
            inside = (s0 >= 0 && s1 >= 0 && (s0 > 0 || s1 > 0)) ? 1 : -1;
            break;
        }
        if (inside == 0) {
            const IntPoint mid(cInt(std::llround((v0->x() + v1->x()) / 2)),
                               cInt(std::llround((v0->y() + v1->y()) / 2)));
            inside = pointInRegion(region, mid) ? 1 : -1;
        }
        if (inside < 0) continue;
        const int a = nodeOf(v0, c0), b = nodeOf(v1, c0);
        if (!within(nodes[size_t(a)].x, nodes[size_t(a)].y, nodes[size_t(a)].r) ||
            !within(nodes[size_t(b)].x, nodes[size_t(b)].y, nodes[size_t(b)].r))
            continue;
        if (a == b) continue;
        nodes[size_t(a)].edges.push_back(int(edges.size()));
        nodes[size_t(b)].edges.push_back(int(edges.size()));
        edges.push_back({a, b});
    }
    if (edges.empty()) return out;

    auto degree = [&](int n) {
        int d = 0;
        for (int e : nodes[size_t(n)].edges) d += edges[size_t(e)].alive;
        return d;
    };
    auto other = [&](int e, int n) { return edges[size_t(e)].a == n ? edges[size_t(e)].b : edges[size_t(e)].a; };
    auto length = [&](int a, int b) {
        return std::hypot(nodes[size_t(a)].x - nodes[size_t(b)].x, nodes[size_t(a)].y - nodes[size_t(b)].y);
    };

    // Branches from a junction into a convex corner are no centre line: a leaf chain that
    // runs down to the boundary (its leaf's width a fraction of the junction's) within a few
    // of the junction's widths is dropped. The shortest go first: once a junction's stubs are
    // gone, the line through it no longer branches there and keeps its real end. Two passes
    // catch the branches that the first one turns into leaves.
    struct Branch {
        double len = 0.0;
        int leaf = -1, end = -1;
        std::vector<int> chain;
    };
    auto walkLeaf = [&](int leaf) {
        Branch b;
        b.leaf = leaf;
        int n = leaf, prevEdge = -1;
        for (;;) {
            int next = -1;
            for (int e : nodes[size_t(n)].edges)
                if (edges[size_t(e)].alive && e != prevEdge) next = e;
            if (next < 0) break;
            const int m = other(next, n);
            b.len += length(n, m);
            b.chain.push_back(next);
            prevEdge = next;
            n = m;
            if (degree(n) != 2) break;
        }
        b.end = n;
        return b;
    };
    auto stub = [&](const Branch& b) {
        const double r = nodes[size_t(b.end)].r;
        return degree(b.leaf) == 1 && degree(b.end) >= 3 && nodes[size_t(b.leaf)].r < 0.5 * r && b.len < 4.0 * r;
    };
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Branch> stubs;
        for (int leaf = 0; leaf < int(nodes.size()); ++leaf) {
            if (degree(leaf) != 1) continue;
            Branch b = walkLeaf(leaf);
            if (stub(b)) stubs.push_back(std::move(b));
        }
        std::sort(stubs.begin(), stubs.end(), [](const Branch& a, const Branch& b) {
            return a.len != b.len ? a.len < b.len : a.leaf < b.leaf;
        });
        for (const Branch& candidate : stubs) {
            if (degree(candidate.leaf) != 1) continue;
            const Branch b = walkLeaf(candidate.leaf);  // what went before may have changed it
            if (stub(b))
                for (int e : b.chain) edges[size_t(e)].alive = false;
        }
    }

    // Chains between nodes that are not plain pass-throughs, then the cycles left over.
    struct Chain {
        WidthPath path;
        int first = -1, last = -1;  // end nodes
    };
    std::vector<char> used(edges.size(), 0);
    auto addPoint = [&](WidthPath& wp, int n) {
        wp.pts.emplace_back(cInt(std::llround(nodes[size_t(n)].x)), cInt(std::llround(nodes[size_t(n)].y)));
        wp.widths.push_back(2.0 * nodes[size_t(n)].r / kScale);
    };
    auto walk = [&](int start, int firstEdge) {
        Chain c;
        c.first = start;
        int n = start, e = firstEdge;
        addPoint(c.path, n);
        for (;;) {
            used[size_t(e)] = 1;
            n = other(e, n);
            if (n == start) {
                c.path.closed = true;
                break;
            }
            addPoint(c.path, n);
            if (degree(n) != 2) break;
            int next = -1;
            for (int f : nodes[size_t(n)].edges)
                if (edges[size_t(f)].alive && !used[size_t(f)]) next = f;
            if (next < 0) break;
            e = next;
        }
        c.last = n;
        return c;
    };
    std::vector<Chain> walked;
    for (int n = 0; n < int(nodes.size()); ++n) {
        if (degree(n) == 2) continue;
        for (int e : nodes[size_t(n)].edges)
            if (edges[size_t(e)].alive && !used[size_t(e)]) walked.push_back(walk(n, e));
    }
    for (int e = 0; e < int(edges.size()); ++e)
        if (edges[size_t(e)].alive && !used[size_t(e)]) walked.push_back(walk(edges[size_t(e)].a, e));

    // Leaf ends run on to the boundary: the end's half width further along the line.
    std::vector<WidthPath> chains;
    chains.reserve(walked.size());
    for (Chain& ch : walked) {
        WidthPath& c = ch.path;
        if (!c.closed && c.pts.size() >= 2) {
            auto extend = [&](size_t end, size_t inner) {
                const IntPoint& p = c.pts[end];
                const IntPoint& q = c.pts[inner];
                const double len = dist(p, q);
                if (len <= 0.0) return;
                // Not beyond the outline where the line meets it at a slant.
                double r = c.widths[end] / 2.0 * kScale, in = 0.0;
                auto at = [&](double d) {
                    return IntPoint(p.X + cInt(std::llround((p.X - q.X) / len * d)),
                                    p.Y + cInt(std::llround((p.Y - q.Y) / len * d)));
                };
                if (!insideComb(shape, at(r))) {
                    for (int k = 0; k < 12; ++k) {
                        const double mid = (in + r) / 2.0;
                        (insideComb(shape, at(mid)) ? in : r) = mid;
                    }
                    r = in;
                }
                c.pts[end] = at(r);
            };
            if (degree(ch.first) == 1) extend(0, 1);
            if (degree(ch.last) == 1) extend(c.pts.size() - 1, c.pts.size() - 2);
        }
        chains.push_back(std::move(c));
    }

    // Keep the runs that are wide enough; a run starts or ends where its width passes the
    // least width, inside the edge that passes it.
    for (WidthPath& c : chains) {
        const size_t n = c.pts.size();
        if (c.closed) {
            bool all = true;
            for (double w : c.widths) all = all && w >= minWidthMm;
            if (all) {
                out.push_back(std::move(c));
                continue;
            }
        }
        WidthPath run;
        auto flush = [&]() {
            if (run.pts.size() >= 2) out.push_back(run);
            run = WidthPath();
        };
        auto cross = [&](size_t a, size_t b) {
            const double f = (minWidthMm - c.widths[a]) / (c.widths[b] - c.widths[a]);
            return IntPoint(c.pts[a].X + cInt(std::llround(f * double(c.pts[b].X - c.pts[a].X))),
                            c.pts[a].Y + cInt(std::llround(f * double(c.pts[b].Y - c.pts[a].Y))));
        };
        const size_t count = c.closed ? n + 1 : n;
        for (size_t i = 0; i < count; ++i) {
            const size_t k = i % n;
            const bool wide = c.widths[k] >= minWidthMm;
            if (i > 0) {
                const size_t prev = (i - 1) % n;
                const bool prevWide = c.widths[prev] >= minWidthMm;
                if (wide && !prevWide) {
                    run.pts.push_back(cross(prev, k));
                    run.widths.push_back(minWidthMm);
                } else if (!wide && prevWide) {
                    run.pts.push_back(cross(prev, k));
                    run.widths.push_back(minWidthMm);
                    flush();
                }
            }
            if (wide) {
                run.pts.push_back(c.pts[k]);
                run.widths.push_back(c.widths[k]);
            }
        }
        flush();
    }
    return out;
}

} // namespace dezeduri
