#ifndef BENCH_BENCHMESH_H
#define BENCH_BENCHMESH_H

// A closed relief block of about 2 * n * n * 2 triangles: a wavy top grid over a flat
// bottom grid, joined by walls. Shared by the benchmarks so they time the same mesh.
#include <cmath>
#include <memory>

#include "base/Mesh.h"

inline std::shared_ptr<zqmesh::Mesh> makeBenchRelief(unsigned n)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("relief");
    const unsigned row = n + 1;
    mesh->m_vertices.reserve(2 * row * row);
    for (int layer = 0; layer < 2; ++layer)
        for (unsigned j = 0; j <= n; ++j)
            for (unsigned i = 0; i <= n; ++i) {
                float x = 0.1f * i, y = 0.1f * j;
                float z = layer ? 5.0f + std::sin(x) * std::cos(y * 1.3f) : 0.0f;
                mesh->m_vertices.emplace_back(x, y, z);
            }
    auto idx = [row](int layer, unsigned i, unsigned j) {
        return static_cast<uint32_t>(layer * row * row + j * row + i);
    };
    auto& ix = mesh->m_indices;
    ix.reserve(size_t(n) * n * 12 + size_t(n) * 24);
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i) {
            // top faces up, bottom faces down
            ix.insert(ix.end(), {idx(1, i, j), idx(1, i + 1, j), idx(1, i + 1, j + 1)});
            ix.insert(ix.end(), {idx(1, i, j), idx(1, i + 1, j + 1), idx(1, i, j + 1)});
            ix.insert(ix.end(), {idx(0, i, j), idx(0, i + 1, j + 1), idx(0, i + 1, j)});
            ix.insert(ix.end(), {idx(0, i, j), idx(0, i, j + 1), idx(0, i + 1, j + 1)});
        }
    for (unsigned k = 0; k < n; ++k) {
        // walls: y = 0, y = max, x = 0, x = max
        ix.insert(ix.end(), {idx(0, k, 0), idx(0, k + 1, 0), idx(1, k + 1, 0)});
        ix.insert(ix.end(), {idx(0, k, 0), idx(1, k + 1, 0), idx(1, k, 0)});
        ix.insert(ix.end(), {idx(0, k + 1, n), idx(0, k, n), idx(1, k, n)});
        ix.insert(ix.end(), {idx(0, k + 1, n), idx(1, k, n), idx(1, k + 1, n)});
        ix.insert(ix.end(), {idx(0, 0, k + 1), idx(0, 0, k), idx(1, 0, k)});
        ix.insert(ix.end(), {idx(0, 0, k + 1), idx(1, 0, k), idx(1, 0, k + 1)});
        ix.insert(ix.end(), {idx(0, n, k), idx(0, n, k + 1), idx(1, n, k + 1)});
        ix.insert(ix.end(), {idx(0, n, k), idx(1, n, k + 1), idx(1, n, k)});
    }
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

#endif
