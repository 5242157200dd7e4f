/*
 * Builds the travel test parts from contours, prisms and boxes, and measures how a sliced print
 * travels compared with the model's own sections. travelFigures walks every layer's moves in
 * order. It tracks whether anything has been printed, whether a travel is under way and whether it
 * was retracted. At the first extrusion after each travel, it compares the islands under the
 * travel's two ends in an IslandMap of the mid-layer section. It also samples unretracted travel
 * moves against three sections of the layer. IslandMap turns a section into spans along rows and
 * joins overlapping spans of neighbouring rows with a union-find.
 */
#include "TravelShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "EngineFixtures.h"

namespace fixtures {

std::shared_ptr<zqmesh::Mesh> holedPlate()
{
    std::vector<Contour> c{rect(-30, -25, 30, 25)};
    // Five by four holes of radius 2 on an 11 mm grid: x runs -22, -11, 0, 11, 22 and y runs
    // -16.5, -5.5, 5.5, 16.5, all inside the 60 x 50 rectangle.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) c.push_back(circle(-22 + 11 * i, -16.5 + 11 * j, 2, 32, true));
    return prism(c, 0, 3);
}

namespace {

Contour gear(double r, double depth, int teeth)
{
    Contour c;
    // Four points per tooth, evenly spaced in angle: two at radius r, then two at r - depth. With
    // 30 teeth that gives 120 points 3 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2.0 * M_PI * i / (teeth * 4);
        const double rr = (i % 4 < 2) ? r : r - depth;
        c.emplace_back(rr * std::cos(a), rr * std::sin(a));
    }
    return c;
}

// Block letters on a 1 mm grid: each string row is one line of cells, '#' filled.
std::vector<std::shared_ptr<zqmesh::Mesh>> letters(const std::vector<std::vector<const char*>>& glyphs,
                                                   double x0, double y0, double cell, float h)
{
    std::vector<std::shared_ptr<zqmesh::Mesh>> parts;
    double x = x0;
    for (const auto& g : glyphs) {
        const int rows = int(g.size());
        for (int r = 0; r < rows; ++r)
            for (int k = 0; g[size_t(r)][k]; ++k)
                if (g[size_t(r)][k] == '#')
                    parts.push_back(box(float(x + k * cell), float(y0 + (rows - 1 - r) * cell), 0,
                                        float(x + (k + 1) * cell), float(y0 + (rows - r) * cell), h));
        // Advances by the first row's width in cells plus one cell of gap. Three-wide glyphs with
        // a 2 mm cell start 8 mm apart.
        x += (std::strlen(g[0]) + 1) * cell;
    }
    return parts;
}

} // namespace

std::shared_ptr<zqmesh::Mesh> sponge(float size, int level)
{
    // Cubes of the sponge: a cell stays unless two of its three digits (base 3) are 1 at
    // some level.
    const int n = int(std::pow(3, level));
    // Cell size: 27 mm at level 2 gives 9 cells of 3 mm per side.
    const float c = size / n;
    std::vector<std::shared_ptr<zqmesh::Mesh>> cubes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                bool keep = true;
                // Takes one base-3 digit of i, j and k per pass. For example, (4, 4, 0) has last
                // digits 1, 1, 0, two ones, so it is dropped. At level 0 the loop never runs and
                // the single cube stays.
                for (int a = i, b = j, d = k; a || b || d; a /= 3, b /= 3, d /= 3)
                    if ((a % 3 == 1) + (b % 3 == 1) + (d % 3 == 1) >= 2) keep = false;
                if (keep)
                    cubes.push_back(box(-size / 2 + i * c, -size / 2 + j * c, k * c, -size / 2 + (i + 1) * c,
                                        -size / 2 + (j + 1) * c, (k + 1) * c));
            }
    return merged(cubes);
}

std::shared_ptr<zqmesh::Mesh> onCorner(const zqmesh::Mesh& mesh)
{
    // A turn about x by 45 degrees, then about y by atan(1 / sqrt 2), takes a cube's diagonal
    // upright; the mesh is then set down on the bed at its lowest point.
    auto out = std::make_shared<zqmesh::Mesh>(mesh);
    // With no vertices the centroid would divide by zero, so the copy is returned untouched.
    if (out->m_vertices.empty()) return out;
    double cx = 0, cy = 0, cz = 0;
    for (const zqmesh::Vector3& v : out->m_vertices) cx += v.x, cy += v.y, cz += v.z;
    const double n = double(out->m_vertices.size());
    // The turn is about the average of the vertices, not the bounding-box centre; the result is
    // shifted onto the bed afterwards anyway.
    cx /= n, cy /= n, cz /= n;
    const double a = M_PI / 4, b = std::atan(1 / std::sqrt(2.0));
    float low = std::numeric_limits<float>::max();
    for (zqmesh::Vector3& v : out->m_vertices) {
        const double x = v.x - cx, y = v.y - cy, z = v.z - cz;
        // Turn about x by a; the lines below then turn about y by b.
        const double y1 = y * std::cos(a) - z * std::sin(a), z1 = y * std::sin(a) + z * std::cos(a);
        v.x = float(x * std::cos(b) + z1 * std::sin(b));
        v.y = float(y1);
        v.z = float(-x * std::sin(b) + z1 * std::cos(b));
        low = std::min(low, v.z);
    }
    // Lifts the mesh so that its lowest vertex lies at z 0.
    for (zqmesh::Vector3& v : out->m_vertices) v.z -= low;
    // Vertices have moved, so the normals and the bounding box must be rebuilt.
    out->generateNormal();
    out->updateBoundingBox();
    return out;
}

std::shared_ptr<zqmesh::Mesh> cubeCheckerboard(float cell, int n, int levels)
{
    std::vector<std::shared_ptr<zqmesh::Mesh>> cubes;
    const float x0 = -cell * n / 2;
    for (int k = 0; k < levels; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if ((i + j + k) % 2 == 0)
                    cubes.push_back(box(x0 + i * cell, x0 + j * cell, k * cell, x0 + (i + 1) * cell,
                                        x0 + (j + 1) * cell, (k + 1) * cell));
    return merged(cubes);
}

std::vector<TravelShape> travelShapes()
{
    std::vector<TravelShape> out;
    out.push_back({"plate with 20 holes", holedPlate()});
    {
        // An L-shaped outline: a 60 x 10 foot with a 10 mm-wide arm rising to y 25.
        std::vector<Contour> c{{{-30, -20}, {30, -20}, {30, -10}, {-20, -10}, {-20, 25}, {-30, 25}}};
        // The middle hole has radius 3, the outer two 1.6.
        for (double x : {-15.0, 0.0, 15.0}) c.push_back(circle(x, -15, x == 0 ? 3 : 1.6, 32, true));
        for (double y : {0.0, 15.0}) c.push_back(circle(-25, y, 2.2, 32, true));
        out.push_back({"bracket", prism(c, 0, 5)});
    }
    {
        std::vector<std::shared_ptr<zqmesh::Mesh>> pegs;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) pegs.push_back(prism({circle(-18 + 12 * i, -18 + 12 * j, 3, 48)}, 0, 8));
        out.push_back({"16 pegs", merged(pegs)});
    }
    out.push_back({"tube of 20 mm", prism({circle(0, 0, 10, 96), circle(0, 0, 8.8, 96, true)}, 0, 15)});
    out.push_back({"nested tubes",
                   merged({prism({circle(0, 0, 20, 128), circle(0, 0, 18.8, 128, true)}, 0, 10),
                           prism({circle(0, 0, 10, 96), circle(0, 0, 8.8, 96, true)}, 0, 10),
                           prism({circle(0, 0, 5, 64), circle(0, 0, 4, 64, true)}, 0, 10)})});
    {
        std::vector<Contour> c{gear(25, 2.5, 30), circle(0, 0, 5, 48, true)};
        for (int k = 0; k < 6; ++k)
            c.push_back(circle(14 * std::cos(k * M_PI / 3), 14 * std::sin(k * M_PI / 3), 4, 48, true));
        out.push_back({"gear", prism(c, 0, 6)});
    }
    {
        const std::vector<std::vector<const char*>> glyphs = {
            {"###", "#..", "##.", "#..", "###"}, {"#.#", "#.#", "###", "#.#", "#.#"},
            {"###", "#.#", "#.#", "#.#", "###"}, {"#..", "#..", "#..", "#..", "###"},
            {"###", ".#.", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#..", "#.."},
            {"#.#", "#.#", ".#.", "#.#", "#.#"}, {"###", "#..", "###", "..#", "###"},
        };
        out.push_back({"raised letters", merged(letters(glyphs, -30, -4, 2.0, 3))});
        // These letters stand 4 mm tall on a 2 mm plate, so 2 mm of each stands out above the
        // plate.
        auto onPlate = letters(glyphs, -30, -4, 2.0, 4);
        onPlate.push_back(box(-34, -8, 0, 34, 8, 2));
        out.push_back({"letters on a plate", merged(onPlate)});
    }
    // 400 cubes of 3 mm.
    out.push_back({"sponge", sponge(27, 2)});
    {
        std::vector<Contour> c{rect(-20, -20, 20, 20)};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                c.push_back(rect(-18 + 4.75 * i, -18 + 4.75 * j, -15 + 4.75 * i, -15 + 4.75 * j, true));
        out.push_back({"grille", prism(c, 0, 4)});
    }
    out.push_back({"two cubes apart", merged({cube(15, -20, 0), cube(15, 20, 0)})});
    {
        // A disc of radius 20 from z 10 to 12, resting on the eight pillars that reach z 10.
        std::vector<std::shared_ptr<zqmesh::Mesh>> parts{prism({circle(0, 0, 20, 96)}, 10, 12)};
        for (int k = 0; k < 8; ++k)
            parts.push_back(prism({circle(15 * std::cos(k * M_PI / 4), 15 * std::sin(k * M_PI / 4), 2, 32)}, 0, 10));
        out.push_back({"plate on 8 pillars", merged(parts)});
    }
    {
        // Teeth thinner than a line: printed as single thin lines joined to the back.
        Contour c{{-20, -10}, {20, -10}, {20, -4}};
        // Teeth go from x 18 down to -18, so the outline keeps one direction of travel: along the
        // bottom, up the right edge, across the teeth leftward, and back.
        for (int k = 9; k >= 0; --k) {
            const double x = -18 + 4 * k;
            c.insert(c.end(), {{x + 0.35, -4}, {x + 0.35, 8}, {x, 8}, {x, -4}});
        }
        c.push_back({-20, -4});
        out.push_back({"comb with 0.35 mm teeth", prism({c}, 0, 3)});
    }
    // Level 1 of 9 mm gives 20 cubes of 3 mm; the next one is level 2 of 12 mm, giving 400 cubes
    // of 4/3 mm.
    out.push_back({"sponge on a corner", onCorner(*sponge(9, 1))});
    out.push_back({"sponge of 400 cubes on a corner", onCorner(*sponge(12, 2))});
    return out;
}

} // namespace fixtures

namespace check {

namespace {

// A section rasterised into spans along rows, the spans joined into islands.
class IslandMap {
public:
    IslandMap(const std::vector<Sections::Seg>& cut, double step) : m_step(step)
    {
        // An empty section leaves no rows, and islandAt then returns -1 for every point.
        if (cut.empty()) return;
        double y0 = 1e300, y1 = -1e300;
        for (const auto& s : cut) y0 = std::min({y0, s.ay, s.by}), y1 = std::max({y1, s.ay, s.by});
        m_y0 = y0;
        const long rows = long((y1 - y0) / step) + 1;
        m_rows.resize(size_t(rows));
        std::vector<std::pair<double, int>> xs;
        for (long r = 0; r < rows; ++r) {
            // Each row is sampled at its centre line.
            const double y = y0 + (r + 0.5) * step;
            xs.clear();
            for (const auto& s : cut) {
                // Skips segments that do not cross the row line; the one-sided test counts a
                // vertex lying on the line once.
                if ((s.ay <= y) == (s.by <= y)) continue;
                xs.emplace_back(s.ax + (y - s.ay) / (s.by - s.ay) * (s.bx - s.ax), s.by > s.ay ? 1 : -1);
            }
            std::sort(xs.begin(), xs.end());
            int winding = 0;
            double start = 0;
            for (const auto& [x, dir] : xs) {
                const int before = winding;
                // Non-zero winding: a span opens when the winding leaves 0 and closes when it
                // returns to 0. Each span gets a fresh id that is its own parent.
                winding -= dir;
                if (before == 0 && winding != 0) start = x;
                if (before != 0 && winding == 0) m_rows[size_t(r)].push_back({start, x, int(m_parent.size())}), m_parent.push_back(int(m_parent.size()));
            }
        }
        // Spans of neighbouring rows that overlap belong to one island.
        for (size_t r = 1; r < m_rows.size(); ++r)
            for (const Span& a : m_rows[r])
                for (const Span& b : m_rows[r - 1])
                    if (a.x0 < b.x1 && b.x0 < a.x1) unite(a.id, b.id);
    }

    // The island at a point, or within `slack` of it; -1 for none.
    int islandAt(double x, double y, double slack) const
    {
        if (m_rows.empty()) return -1;
        int best = -1;
        double bestD = slack;
        // Only rows whose band comes within `slack` of y are searched.
        const long r0 = long(std::floor((y - slack - m_y0) / m_step)), r1 = long(std::floor((y + slack - m_y0) / m_step));
        for (long r = std::max(0L, r0); r <= std::min(long(m_rows.size()) - 1, r1); ++r) {
            // Distance from y to the row's band, 0 when y lies inside it.
            const double dy = std::max(0.0, std::fabs(m_y0 + (r + 0.5) * m_step - y) - m_step / 2);
            for (const Span& s : m_rows[size_t(r)]) {
                const double dx = x < s.x0 ? s.x0 - x : x > s.x1 ? x - s.x1 : 0.0;
                const double d = std::hypot(dx, dy);
                // `<=` lets a later span at an equal distance win. Starting from `slack` means
                // only spans within slack count, so a slack of 0 needs the point inside a span.
                if (d <= bestD) bestD = d, best = find(s.id);
            }
        }
        return best;
    }

private:
    struct Span {
        double x0, x1;
        int id;
    };
    // Walks to the root without shortening the path, which keeps it usable from const methods.
    int find(int i) const
    {
        while (m_parent[size_t(i)] != i) i = m_parent[size_t(i)];
        return i;
    }
    void unite(int a, int b)
    {
        a = find(a), b = find(b);
        // The lower id becomes the root, so each island's root is its lowest span id.
        if (a != b) m_parent[size_t(std::max(a, b))] = std::min(a, b);
    }
    double m_step, m_y0 = 0;
    std::vector<std::vector<Span>> m_rows;
    std::vector<int> m_parent;
};

} // namespace

TravelFigures travelFigures(const Gcode& g, const Sections& model, const Limits& lim, double leastRetract)
{
    TravelFigures f;
    f.retractions = g.retractions;
    // Half a line plus 0.01 mm: with a 0.4 mm line this is 0.21.
    const double slack = lim.lineWidth / 2 + 0.01;
    bool printed = false, inTravel = false, retracted = false;
    double lastX = 0, lastY = 0;
    for (const Layer& L : g.layers) {
        for (const Move& m : L.moves)
            if (m.travels()) f.travelMm += m.length();
        if (L.z < 0) continue;
        // The layer's extrusion height less the lift, down to one layer thickness below.
        const double top = L.z - lim.lift, bottom = top - L.thickness;
        // At most 0.01 mm, and a quarter of the thickness on layers thinner than 0.04 mm.
        const double eps = std::min(0.01, L.thickness / 4);
        std::vector<std::vector<Sections::Seg>> cuts;
        // Cuts near the bottom, in the middle and near the top of the layer. The clamp keeps the
        // first cut above z 0.
        for (double z : {bottom + eps, (bottom + top) / 2, top - eps}) cuts.push_back(model.cut(std::max(z, 1e-4)));
        const IslandMap islands(cuts[1], 0.05);
        auto near = [&](double x, double y) {
            for (const auto& c : cuts)
                if (Sections::inside(c, x, y) || Sections::distance(c, x, y) <= slack) return true;
            return false;
        };
        // Strictly inside the mid-plane section, by more than a hair.
        auto within = [&](double x0, double y0, double x1, double y1) {
            // At most 0.1 mm between samples, and at least the two end points.
            const int n = std::max(1, int(std::ceil(std::hypot(x1 - x0, y1 - y0) / 0.1)));
            for (int k = 0; k <= n; ++k) {
                const double x = x0 + (x1 - x0) * k / n, y = y0 + (y1 - y0) * k / n;
                // Each sample must be inside and at least 0.05 mm from the section's edge.
                if (!Sections::inside(cuts[1], x, y) || Sections::distance(cuts[1], x, y) < 0.05) return false;
            }
            return true;
        };
        for (const Move& m : L.moves) {
            // Any negative extrusion since the last print marks the travel as retracted. The state
            // carries across layers, so a travel can span a layer change.
            if (m.e < -1e-9) retracted = true;
            if (m.extrudes()) {
                if (printed && inTravel) {
                    const int a = islands.islandAt(lastX, lastY, slack), b = islands.islandAt(m.x0, m.y0, slack);
                    // Counted also when either end lies more than `slack` from every island.
                    if (a < 0 || b < 0 || a != b) ++f.islandChanges;
                    const double straight = std::hypot(m.x0 - lastX, m.y0 - lastY);
                    f.straightMm += straight;
                    if (retracted && straight < leastRetract && within(lastX, lastY, m.x0, m.y0)) ++f.needless;
                }
                printed = true;
                inTravel = false;
                retracted = false;
                lastX = m.x1, lastY = m.y1;
                continue;
            }
            // Travels before the first extrusion are ignored.
            if (!m.travels() || !printed) continue;
            // Consecutive travel moves make up one travel.
            if (!inTravel) ++f.travels;
            inTravel = true;
            if (m.retracted) continue;
            // Samples every 0.25 mm at most. Each move adds at most one to unretractedOutside, so
            // the count is per move, not per travel.
            const int n = std::max(1, int(std::ceil(m.length() / 0.25)));
            for (int k = 0; k <= n; ++k) {
                const double x = m.x0 + (m.x1 - m.x0) * k / n, y = m.y0 + (m.y1 - m.y0) * k / n;
                if (!near(x, y)) {
                    ++f.unretractedOutside;
                    break;
                }
            }
        }
    }
    return f;
}

} // namespace check
