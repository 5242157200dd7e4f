#include "EngineFixtures.h"

#include "SlcParser.h"
#include "Simple3DObject.h"
#include "ZQMParser.h"

namespace fixtures {

using zqmesh::Mesh;
using zqmesh::Vector3;

std::shared_ptr<Mesh> box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    auto m = std::make_shared<Mesh>();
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
