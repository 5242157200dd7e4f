#ifndef SUPPORT_TESTS_SUPPORTFIXTURES_H
#define SUPPORT_TESTS_SUPPORTFIXTURES_H

// Meshes and model sets made in code for the support library's tests.

#include <algorithm>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "ModelInfo.h"
#include "SlcData.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

namespace fixture {

// Progress reports as a callback receives them.
struct Reports {
    std::vector<int> values;
    static void record(int percent, void* self) { static_cast<Reports*>(self)->values.push_back(percent); }
    bool has(int v) const { return std::find(values.begin(), values.end(), v) != values.end(); }
};

// An axis-aligned square of integer coordinates from (x0, y0), counter-clockwise unless
// `ccw` is false.
inline ClipperLib::Path square(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt side, bool ccw = true)
{
    ClipperLib::Path p{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (!ccw)
        ClipperLib::ReversePath(p);
    return p;
}

// An axis-aligned rectangle at height z: x in [x0, x1], y in [y0, y1] (mm).
struct Section {
    float x0, y0, x1, y1, z;
};

// A closed, outward-wound solid lofted through rectangular sections from the
// bottom up: side walls between consecutive sections (horizontal rings where
// two sections share a height), caps at both ends.
inline std::shared_ptr<zqmesh::Mesh> loft(const std::vector<Section>& sections)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("loft");
    for (const Section& s : sections) {
        mesh->m_vertices.emplace_back(s.x0, s.y0, s.z);
        mesh->m_vertices.emplace_back(s.x1, s.y0, s.z);
        mesh->m_vertices.emplace_back(s.x1, s.y1, s.z);
        mesh->m_vertices.emplace_back(s.x0, s.y1, s.z);
    }
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        mesh->m_indices.insert(mesh->m_indices.end(), {a, b, c, a, c, d});
    };
    quad(0, 3, 2, 1);  // bottom, facing down
    for (uint32_t k = 0; k + 1 < sections.size(); ++k) {
        const uint32_t lo = 4 * k, hi = 4 * (k + 1);
        for (uint32_t e = 0; e < 4; ++e) {
            const uint32_t n = (e + 1) % 4;
            quad(lo + e, lo + n, hi + n, hi + e);
        }
    }
    const uint32_t top = 4 * static_cast<uint32_t>(sections.size() - 1);
    quad(top, top + 1, top + 2, top + 3);
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// An axis-aligned box.
inline std::shared_ptr<zqmesh::Mesh> box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return loft({{x0, y0, x1, y1, z0}, {x0, y0, x1, y1, z1}});
}

// The 1 mm cube on the plate.
inline std::shared_ptr<zqmesh::Mesh> cube() { return box(0, 0, 0, 1, 1, 1); }

// A 20 x 20 x 2 mm plate floating 10 mm above the build plate.
inline std::shared_ptr<zqmesh::Mesh> floatingPlate() { return box(-10, -10, 10, 10, 10, 12); }

// A T: a stem widening from 10 to 14 mm over 20 mm (far less steep than the
// 45 degree overhang) under horizontal arms 40 mm across, 5 mm thick.
inline std::shared_ptr<zqmesh::Mesh> tShape()
{
    return loft({{-5, -5, 5, 5, 0}, {-7, -7, 7, 7, 20}, {-20, -7, 20, 7, 20}, {-20, -7, 20, 7, 25}});
}

// A flare steeper than the overhang angle: a 10 mm stem that widens to 30 mm
// within 5 mm (63 degrees from the vertical), topped by a 30 mm block.
inline std::shared_ptr<zqmesh::Mesh> steepFlare()
{
    return loft({{-5, -5, 5, 5, 0}, {-5, -5, 5, 5, 10}, {-15, -15, 15, 15, 15}, {-15, -15, 15, 15, 20}});
}

inline support::MeshInfo meshEntry(const std::shared_ptr<zqmesh::Mesh>& mesh,
                                   const zqmesh::Matrix4& matrix = zqmesh::Matrix4::identity)
{
    support::MeshInfo entry;
    entry.mesh = mesh;
    entry.matrix = matrix;
    entry.box = zqmesh::AABB::invalid;
    for (const zqmesh::Vector3& v : mesh->m_vertices)
        entry.box.merge(matrix * v);
    return entry;
}

inline support::ModelInfo models(const std::vector<support::MeshInfo>& meshes,
                                 const std::vector<support::SlcInfo>& slcs = {})
{
    support::ModelInfo info;
    info.meshes = meshes;
    info.slcs = slcs;
    info.box = zqmesh::AABB::invalid;
    for (const auto& m : meshes)
        info.box.merge(m.box);
    for (const auto& s : slcs)
        info.box.merge(s.box);
    return info;
}

// An SLC model of `layers` square contours (side mm, centred on the origin),
// each closed by repeating its first point.
inline std::shared_ptr<zqmesh::slc_data_t> slcSquares(float minZ, float thickness, int layers, float side)
{
    auto slc = std::make_shared<zqmesh::slc_data_t>();
    slc->minZ = minZ;
    slc->layerThickness = thickness;
    const float h = side / 2;
    for (int i = 0; i < layers; ++i)
        slc->layers.push_back({{{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}}});
    return slc;
}

inline support::SlcInfo slcEntry(const std::shared_ptr<zqmesh::slc_data_t>& slc,
                                 const zqmesh::Matrix4& matrix = zqmesh::Matrix4::identity)
{
    support::SlcInfo entry;
    entry.slc = slc;
    entry.matrix = matrix;
    const float z0 = matrix.m[2][2] * slc->minZ + matrix.m[2][3];
    const float z1 = matrix.m[2][2] * (slc->minZ + slc->layerThickness * static_cast<float>(slc->layers.size())) +
                     matrix.m[2][3];
    entry.box = zqmesh::AABB(zqmesh::Vector3(-100, -100, std::min(z0, z1)), zqmesh::Vector3(100, 100, std::max(z0, z1)));
    return entry;
}

} // namespace fixture

#endif
