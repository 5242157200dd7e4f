/*
 * Builds the sphere with a running face number, so a test can remove exact faces and get an open
 * mesh with holes in known places.
 */
#ifndef GRAPH_TESTS_REPAIRTESTMESHES_H
#define GRAPH_TESTS_REPAIRTESTMESHES_H

// Meshes for the repair hand-off's tests: a closed sphere, optionally with holes.
#include <cmath>
#include <memory>
#include <set>

#include "base/Mesh.h"

namespace testutil {

// A latitude-ring sphere of radius 10 wound outward; faces whose numbers are in `holes`
// are left out.
inline std::shared_ptr<zqmesh::Mesh> repairSphere(const std::set<size_t>& holes = {})
{
    auto mesh = std::make_shared<zqmesh::Mesh>("sphere");
    // One pole, 9 rings of 12 vertices and the other pole, so 110 vertices.
    const int rings = 10, segments = 12;
    const double pi = 3.14159265358979323846;
    mesh->m_vertices.emplace_back(0.0f, 0.0f, 10.0f);
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const double t = pi * r / rings, p = 2 * pi * s / segments;
            mesh->m_vertices.emplace_back(static_cast<float>(10 * std::sin(t) * std::cos(p)),
                                          static_cast<float>(10 * std::sin(t) * std::sin(p)),
                                          static_cast<float>(10 * std::cos(t)));
        }
    mesh->m_vertices.emplace_back(0.0f, 0.0f, -10.0f);
    const uint32_t bottom = static_cast<uint32_t>(mesh->m_vertices.size() - 1);
    // A ring vertex's index; s % segments wraps the last segment to the first, so ring(1, 12) =
    // ring(1, 0) = 1.
    auto ring = [&](int r, int s) { return static_cast<uint32_t>(1 + (r - 1) * segments + s % segments); };
    // Counts every face offered, kept or left out, so numbers are fixed: 0 to 11 for the top fan,
    // two per quad in each of the 8 bands (12 to 203), and 204 to 215 for the bottom fan.
    size_t f = 0;
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (!holes.count(f++)) {
            mesh->m_indices.push_back(a);
            mesh->m_indices.push_back(b);
            mesh->m_indices.push_back(c);
        }
    };
    for (int s = 0; s < segments; ++s) face(0, ring(1, s), ring(1, s + 1));
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            face(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
            face(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
        }
    for (int s = 0; s < segments; ++s) face(bottom, ring(rings - 1, s + 1), ring(rings - 1, s));
    // One placeholder normal (0, 0, 1) per kept triangle, not derived from the faces.
    mesh->m_normals.assign(mesh->m_indices.size() / 3, zqmesh::Vector3(0, 0, 1));
    mesh->updateBoundingBox();
    return mesh;
}

} // namespace testutil

#endif
