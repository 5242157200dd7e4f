/*
 * Builds the meshes and files the engine tests slice: boxes, cylinders, extruded 2D regions,
 * frusta and wedges, plus flawed variants made from them (unwelded, opened, inverted). Most
 * builders fill the vertex and index arrays first and then call generateNormal and
 * updateBoundingBox, so normals and bounds match the final geometry. Variants that only move
 * vertices or flip winding call generateNormal again. volume gives a signed check on a result, and
 * the writers return true only when the mesh library's parser returns 0.
 */
#include "EngineFixtures.h"

#include <algorithm>

#include <cmath>

#include "GluPoly2Tri.h"
#include "SlcParser.h"
#include "Simple3DObject.h"
#include "ZQMParser.h"

namespace fixtures {

using zqmesh::Mesh;
using zqmesh::Vector3;

std::shared_ptr<Mesh> box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    auto m = std::make_shared<Mesh>();
    // Vertices 0–3 are the bottom ring at z0 and 4–7 the top ring at z1, each going x0y0, x1y0,
    // x1y1, x0y1.
    m->m_vertices = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                     {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    // Counter-clockwise seen from outside.
    m->m_indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                    1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

std::shared_ptr<Mesh> cube(float size, float cx, float cy, float z0)
{
    return box(cx - size / 2, cy - size / 2, z0, cx + size / 2, cy + size / 2, z0 + size);
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments)
{
    return zqmesh::Simple3DObject::makeCylinder(radius, height, segments);
}

std::shared_ptr<Mesh> unwelded(const Mesh& mesh)
{
    auto m = std::make_shared<Mesh>();
    for (uint32_t i : mesh.m_indices) {
        m->m_indices.push_back(static_cast<uint32_t>(m->m_vertices.size()));
        m->m_vertices.push_back(mesh.m_vertices[i]);
    }
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

std::shared_ptr<Mesh> slightlyOpen(const Mesh& mesh, float gap)
{
    auto m = unwelded(mesh);
    // The loop reads m_normals as one normal per triangle t. Because unwelded gives each triangle
    // its own vertices, moving a +x face leaves its neighbours' corners in place, which opens the
    // seam.
    for (size_t t = 0; t < m->m_normals.size(); ++t)
        if (m->m_normals[t].x > 0.99f)
            for (int k = 0; k < 3; ++k) m->m_vertices[m->m_indices[3 * t + k]].x += gap;
    m->generateNormal();
    return m;
}

std::shared_ptr<Mesh> merged(const std::vector<std::shared_ptr<Mesh>>& parts)
{
    auto m = std::make_shared<Mesh>();
    for (const auto& p : parts) {
        // Each part's indices are shifted past the vertices already copied. For two 8-vertex
        // cubes, the second cube's index 0 becomes 8.
        const uint32_t base = static_cast<uint32_t>(m->m_vertices.size());
        m->m_vertices.insert(m->m_vertices.end(), p->m_vertices.begin(), p->m_vertices.end());
        for (uint32_t i : p->m_indices) m->m_indices.push_back(base + i);
    }
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

double volume(const Mesh& mesh)
{
    double v = 0;
    // Adds up the signed volumes of the tetrahedra that each triangle forms with the origin. For a
    // closed mesh wound counter-clockwise from outside the sum is positive, and an inverted mesh
    // gives the negative.
    for (size_t t = 0; t + 2 < mesh.m_indices.size(); t += 3) {
        const Vector3& a = mesh.m_vertices[mesh.m_indices[t]];
        const Vector3& b = mesh.m_vertices[mesh.m_indices[t + 1]];
        const Vector3& c = mesh.m_vertices[mesh.m_indices[t + 2]];
        v += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
             double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
             double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return v / 6.0;
}

Contour circle(double cx, double cy, double r, int segments, bool hole)
{
    Contour c;
    for (int i = 0; i < segments; ++i) {
        // A hole runs its angles backwards to make it clockwise. With 4 segments the angles are
        // 2π, 3π/2, π, π/2.
        const double a = 2.0 * M_PI * (hole ? segments - i : i) / segments;
        c.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return c;
}

Contour rect(double x0, double y0, double x1, double y1, bool hole)
{
    Contour c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (hole) std::reverse(c.begin(), c.end());
    return c;
}

std::shared_ptr<Mesh> prism(const std::vector<Contour>& contours, float z0, float z1)
{
    auto m = std::make_shared<Mesh>();
    std::vector<double> points;
    std::vector<int> ends;
    for (const Contour& c : contours) {
        // The tessellator takes flat x,y,0 triples, and ends holds the running vertex count after
        // each contour. A rect followed by a 16-segment circle gives ends {4, 20}.
        for (const auto& p : c) points.insert(points.end(), {p.first, p.second, 0.0});
        ends.push_back(int(points.size() / 3));
    }
    const uint32_t n = uint32_t(points.size() / 3);
    // The top ring repeats the bottom ring's order, so vertex i's twin on top is i + n.
    for (uint32_t i = 0; i < n; ++i) m->m_vertices.emplace_back(float(points[3 * i]), float(points[3 * i + 1]), z0);
    for (uint32_t i = 0; i < n; ++i) m->m_vertices.emplace_back(float(points[3 * i]), float(points[3 * i + 1]), z1);
    std::vector<double> extra;
    std::vector<int> tris;
    {
        // With the odd winding rule, a contour inside another becomes a hole.
        zqmesh::GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
        tess.getIndex(points.data(), n, ends, extra, tris);
    }
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        uint32_t a = uint32_t(tris[k]), b = uint32_t(tris[k + 1]), c = uint32_t(tris[k + 2]);
        const auto& A = m->m_vertices[a];
        const auto& B = m->m_vertices[b];
        const auto& C = m->m_vertices[c];
        // Each triangle is made counter-clockwise in xy. The bottom cap then uses a,c,b so it
        // faces down, and the top uses a,b,c shifted by n so it faces up.
        if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < 0) std::swap(b, c);
        m->m_indices.insert(m->m_indices.end(), {a, c, b, a + n, b + n, c + n});
    }
    uint32_t start = 0;
    for (int end : ends) {
        for (uint32_t i = start; i < uint32_t(end); ++i) {
            // The last vertex of each contour wraps back to its first. Each edge becomes two side
            // triangles, which face away from the solid for outlines and for clockwise holes
            // alike.
            const uint32_t j = i + 1 < uint32_t(end) ? i + 1 : start;
            m->m_indices.insert(m->m_indices.end(), {i, j, j + n, i, j + n, i + n});
        }
        start = uint32_t(end);
    }
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

std::shared_ptr<Mesh> frustum(float r0, float r1, float h, int segments)
{
    auto m = std::make_shared<Mesh>();
    const uint32_t n = uint32_t(segments);
    // Vertices 0 and 1 are the centres of the bottom and top caps; the bottom ring starts at index
    // 2 and the top ring at 2 + n.
    m->m_vertices.emplace_back(0.0f, 0.0f, 0.0f);
    m->m_vertices.emplace_back(0.0f, 0.0f, h);
    for (uint32_t i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        m->m_vertices.emplace_back(float(r0 * std::cos(a)), float(r0 * std::sin(a)), 0.0f);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        m->m_vertices.emplace_back(float(r1 * std::cos(a)), float(r1 * std::sin(a)), h);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        const uint32_t b0 = 2 + i, b1 = 2 + j, t0 = 2 + n + i, t1 = 2 + n + j;
        m->m_indices.insert(m->m_indices.end(), {0, b1, b0, 1, t0, t1, b0, b1, t1, b0, t1, t0});
    }
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

std::shared_ptr<Mesh> wedge(float x0, float y0, float x1, float y1, float h0, float h1)
{
    // Only the top vertices (z = 1) are moved. They sit at x0 or x1, so the midpoint test sends
    // them to h0 or h1.
    auto m = box(x0, y0, 0, x1, y1, 1);
    for (auto& v : m->m_vertices)
        if (v.z > 0.5f) v.z = v.x < (x0 + x1) / 2 ? h0 : h1;
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

std::shared_ptr<Mesh> inverted(const Mesh& mesh)
{
    auto m = std::make_shared<Mesh>(mesh);
    // Swapping each triangle's last two indices reverses its winding, so the recomputed normals
    // point inward.
    for (size_t t = 0; t + 2 < m->m_indices.size(); t += 3) std::swap(m->m_indices[t + 1], m->m_indices[t + 2]);
    m->generateNormal();
    return m;
}

bool writeZqm(const std::string& path, const Mesh& mesh)
{
    zqmesh::ZQMParser parser;
    std::vector<std::pair<std::shared_ptr<Mesh>, zqmesh::Matrix4>> list{
        {std::make_shared<Mesh>(mesh), zqmesh::Matrix4::identity}};
    return parser.save(path, list, nullptr, nullptr) == 0;
}

zqmesh::slc_data_t slcCube(float size, float height, float thickness)
{
    zqmesh::slc_data_t d;
    d.minZ = 0.0f;
    d.layerThickness = thickness;
    // The layer count is rounded to the nearest integer: height 10 and thickness 0.3 give 33.33 +
    // 0.5, so 33 layers.
    const int n = static_cast<int>(height / thickness + 0.5f);
    const float h = size / 2;
    for (int i = 0; i < n; ++i)
        d.layers.push_back({{{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}}});
    return d;
}

bool writeSlc(const std::string& path, const zqmesh::slc_data_t& data)
{
    return zqmesh::SlcParser::saveSlc(path, data, zqmesh::Matrix4::identity, nullptr, nullptr) == 0;
}

} // namespace fixtures
