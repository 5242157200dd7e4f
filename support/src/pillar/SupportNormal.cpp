/*
 * Snaps support seeds onto the model surface and gives each one the face normal found there.
 * generatePathNormal works on each mesh that some seed refers to: it moves the vertices into world
 * space, files the triangles in a TriangleGrid and builds a normal matrix from the model matrix.
 * For each seed it then calls the grid form of pointPick. Both pointPick forms share tryTriangle
 * and finishPick, so they choose a triangle by the same rules. Each grid is built once and only
 * read afterwards; at() hands out pointers into the grid's own item array.
 */
#include "pillar/SupportNormal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Math.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"
#include "geometry/Truncate.h"

namespace support {

namespace {

// A vertical ray can hit a triangle only within its footprint; float error
// in the ray test stays far below this margin (mm).
constexpr float kFootprintMargin = 0.001f;

// True only when all three components are finite. Non-finite vertices stay out of the grid's
// bounds and triangles, and non-finite hits or normals are dropped.
bool finite(const zqmesh::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One triangle against the window and the ray; keeps the best hit so far.
inline void tryTriangle(const zqmesh::Ray& ray, const std::vector<zqmesh::Vector3>& vertices,
                        const std::vector<uint32_t>& indices, size_t t, float low, float high, float& best,
                        size_t& bestTriangle)
{
    const uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
    // An index past the vertex array makes the triangle count as no hit instead of reading out of
    // range.
    if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size())
        return;
    const zqmesh::Vector3& a = vertices[i0];
    const zqmesh::Vector3& b = vertices[i1];
    const zqmesh::Vector3& c = vertices[i2];
    // A triangle lying wholly below or wholly above the window [low, high] is skipped without the
    // ray test.
    if (a.z < low && b.z < low && c.z < low)
        return;
    if (a.z > high && b.z > high && c.z > high)
        return;
    const std::pair<bool, float> r = zqmesh::Math::intersects(ray, a, b, c);
    // Strict less-than: on an equal distance the triangle tried first stays, which is why both
    // pointPick forms try triangles in ascending index.
    if (r.first && r.second < best) {
        best = r.second;
        bestTriangle = t;
    }
}

bool finishPick(const zqmesh::Ray& ray, const std::shared_ptr<zqmesh::Mesh>& mesh, float best, size_t bestTriangle,
                zqmesh::Vector3& hit, zqmesh::Vector3& normal)
{
    // SIZE_MAX is the no-hit marker both callers start from; hit and normal are then left
    // untouched.
    if (bestTriangle == SIZE_MAX)
        return false;
    // The direction is the upward unit vector, so the hit lies best above the ray origin: origin z
    // 1.5 and best 0.3 give hit z 1.8.
    hit = ray.origin + ray.direction * best;
    // The mesh's stored per-triangle normal is used, not one rebuilt from the world vertices. A
    // mesh with fewer normals than triangles gives a straight-down normal.
    normal = bestTriangle < mesh->m_normals.size() ? mesh->m_normals[bestTriangle] : zqmesh::Vector3(0, 0, -1);
    return true;
}

} // namespace

TriangleGrid::TriangleGrid(const std::vector<zqmesh::Vector3>& vertices, const std::vector<uint32_t>& indices)
{
    const size_t triangles = indices.size() / 3;
    // No triangles or no vertices leave m_offsets empty, and at() answers that with an empty
    // range.
    if (triangles == 0 || vertices.empty())
        return;
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const zqmesh::Vector3& v : vertices) {
        if (!finite(v))
            continue;
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    // This also fails when every vertex is non-finite, because the minimums then stay at FLT_MAX
    // above the maximums.
    if (!(minX <= maxX && minY <= maxY))
        return;
    // The box grows by the same margin as each triangle's footprint, so every grown footprint
    // starts inside the box.
    minX -= kFootprintMargin;
    minY -= kFootprintMargin;
    maxX += kFootprintMargin;
    maxY += kFootprintMargin;
    // About one triangle per cell on average: a surface mesh covers its
    // footprint about twice over, so cells of the mean triangle's size.
    const double area = std::max(1e-6, static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY));
    // The first cell edge is the square root of box area per triangle, at least 1e-3 mm.
    m_cell = static_cast<float>(std::max(1e-3, std::sqrt(area / static_cast<double>(triangles))));
    // Columns and rows are capped at 4096 each, so the table never exceeds about 16.8 million
    // cells however fine the mesh is.
    m_columns = std::min<int64_t>(4096, static_cast<int64_t>((maxX - minX) / m_cell) + 1);
    m_rows = std::min<int64_t>(4096, static_cast<int64_t>((maxY - minY) / m_cell) + 1);
    // The cell is then widened so that columns by rows cells cover the whole box, and the 1.0001
    // factor keeps the far edge inside the last cell. Example: a 10 by 5 box with 50 triangles
    // gives cell 1, 11 columns and 6 rows, then a cell of max(10/11, 5/6), about 0.909.
    m_cell = std::max((maxX - minX) / static_cast<float>(m_columns), (maxY - minY) / static_cast<float>(m_rows)) *
             1.0001f;
    m_minX = minX;
    m_minY = minY;
    const size_t cells = static_cast<size_t>(m_columns * m_rows);
    // Two passes over the triangles: count per cell, then file in order.
    std::vector<uint32_t> counts(cells + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t t = 0; t < triangles; ++t) {
            const uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
            if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size())
                continue;
            const zqmesh::Vector3& a = vertices[i0];
            const zqmesh::Vector3& b = vertices[i1];
            const zqmesh::Vector3& c = vertices[i2];
            // Both passes skip the same triangles by the same tests, so pass 1 files exactly as
            // many items as pass 0 counted.
            if (!finite(a) || !finite(b) || !finite(c))
                continue;
            const float x0 = std::min({a.x, b.x, c.x}) - kFootprintMargin;
            const float x1 = std::max({a.x, b.x, c.x}) + kFootprintMargin;
            const float y0 = std::min({a.y, b.y, c.y}) - kFootprintMargin;
            const float y1 = std::max({a.y, b.y, c.y}) + kFootprintMargin;
            // Footprint cells are clamped to the table, which keeps float rounding at the box
            // edges from indexing outside it.
            const int64_t cx0 = std::max<int64_t>(0, static_cast<int64_t>((x0 - m_minX) / m_cell));
            const int64_t cx1 = std::min<int64_t>(m_columns - 1, static_cast<int64_t>((x1 - m_minX) / m_cell));
            const int64_t cy0 = std::max<int64_t>(0, static_cast<int64_t>((y0 - m_minY) / m_cell));
            const int64_t cy1 = std::min<int64_t>(m_rows - 1, static_cast<int64_t>((y1 - m_minY) / m_cell));
            for (int64_t cy = cy0; cy <= cy1; ++cy)
                for (int64_t cx = cx0; cx <= cx1; ++cx) {
                    const size_t cell = static_cast<size_t>(cy * m_columns + cx);
                    // Pass 0 counts into the slot after the cell, so the prefix sum turns
                    // counts[cell] into the cell's start. Pass 1 then uses counts[cell] as a write
                    // cursor; because t rises, each cell's run comes out ascending.
                    if (pass == 0)
                        ++counts[cell + 1];
                    else
                        m_items[counts[cell]++] = static_cast<uint32_t>(t);
                }
        }
        // After the prefix sum, counts[k] is the start of cell k and counts[cells] is the total;
        // per-cell counts 2, 0, 3 become starts 0, 2, 2 and a total of 5. m_offsets keeps this
        // copy because pass 1 advances counts.
        if (pass == 0) {
            for (size_t k = 1; k <= cells; ++k)
                counts[k] += counts[k - 1];
            m_offsets = counts;
            m_items.resize(counts[cells]);
        }
    }
}

std::pair<const uint32_t*, const uint32_t*> TriangleGrid::at(float x, float y) const
{
    // The negated comparisons also reject NaN coordinates, and an unbuilt grid answers with an
    // empty range.
    if (m_offsets.empty() || !(x >= m_minX) || !(y >= m_minY))
        return {nullptr, nullptr};
    // Truncation acts as a floor here, since x and y are at least the minimums.
    const int64_t cx = static_cast<int64_t>((x - m_minX) / m_cell);
    const int64_t cy = static_cast<int64_t>((y - m_minY) / m_cell);
    // Points right of or above the grid get no triangles, the same as points left of or below it.
    if (cx >= m_columns || cy >= m_rows)
        return {nullptr, nullptr};
    const size_t cell = static_cast<size_t>(cy * m_columns + cx);
    const uint32_t* base = m_items.data();
    // The returned pointers point into m_items.
    return {base + m_offsets[cell], base + m_offsets[cell + 1]};
}

bool SupportNormal::pointPick(const zqmesh::Vector3& p, const std::shared_ptr<zqmesh::Mesh>& mesh,
                              const std::vector<zqmesh::Vector3>& vertices, float radius, zqmesh::Vector3& hit,
                              zqmesh::Vector3& normal)
{
    // A mesh with at least one full triangle is needed; otherwise there is no hit.
    if (!mesh || mesh->m_indices.size() < 3)
        return false;
    // The ray starts radius below p and points up, so the lowest face crossed yields the smallest
    // distance. For example, p.z 2 with radius 0.5 starts the ray at 1.5 and tries faces reaching
    // into [1.5, 2.5].
    const zqmesh::Ray ray(zqmesh::Vector3(p.x, p.y, p.z - radius), zqmesh::Vector3(0.0f, 0.0f, 1.0f));
    const float low = p.z - radius, high = p.z + radius;
    float best = FLT_MAX;
    size_t bestTriangle = SIZE_MAX;
    const size_t triangles = mesh->m_indices.size() / 3;
    // Every triangle is tried in index order, so the cost per point grows with mesh size.
    for (size_t t = 0; t < triangles; ++t)
        tryTriangle(ray, vertices, mesh->m_indices, t, low, high, best, bestTriangle);
    return finishPick(ray, mesh, best, bestTriangle, hit, normal);
}

bool SupportNormal::pointPick(const zqmesh::Vector3& p, const std::shared_ptr<zqmesh::Mesh>& mesh,
                              const std::vector<zqmesh::Vector3>& vertices, const TriangleGrid& grid, float radius,
                              zqmesh::Vector3& hit, zqmesh::Vector3& normal)
{
    if (!mesh || mesh->m_indices.size() < 3)
        return false;
    const zqmesh::Ray ray(zqmesh::Vector3(p.x, p.y, p.z - radius), zqmesh::Vector3(0.0f, 0.0f, 1.0f));
    const float low = p.z - radius, high = p.z + radius;
    float best = FLT_MAX;
    size_t bestTriangle = SIZE_MAX;
    // Only the triangles filed in p's cell are tried, in ascending order. A point outside the grid
    // gets no hit.
    const std::pair<const uint32_t*, const uint32_t*> range = grid.at(p.x, p.y);
    for (const uint32_t* t = range.first; t != range.second; ++t)
        tryTriangle(ray, vertices, mesh->m_indices, *t, low, high, best, bestTriangle);
    return finishPick(ray, mesh, best, bestTriangle, hit, normal);
}

int SupportNormal::generatePathNormal(std::vector<SupportPath>& paths, const ModelInfo& info,
                                      const SupportParam& param)
{
    // With no meshes, the seeds are left as they are.
    if (info.meshes.empty())
        return 0;
    const size_t meshCount = info.meshes.size();
    std::vector<zqmesh::Matrix3> normalMatrices(meshCount);
    std::vector<std::vector<zqmesh::Vector3>> worldVertices(meshCount);
    std::vector<std::unique_ptr<TriangleGrid>> grids(meshCount);
    std::vector<bool> needed(meshCount, false);
    // Only meshes that some seed with points refers to get world vertices and a grid.
    for (const SupportPath& path : paths)
        if (path.modelIndex >= 0 && static_cast<size_t>(path.modelIndex) < meshCount && !path.points.empty())
            needed[static_cast<size_t>(path.modelIndex)] = true;
    for (size_t i = 0; i < meshCount; ++i) {
        const MeshInfo& entry = info.meshes[i];
        if (!needed[i] || !entry.mesh)
            continue;
        // The normal matrix comes from the rotation part of the inverse model matrix. It is
        // orthonormalized and then transposed, so it turns the mesh's normals into world
        // directions without changing their length.
        const zqmesh::Matrix4 inverse = entry.matrix.inverse();
        zqmesh::Matrix3 upper;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                upper.m[r][c] = inverse.m[r][c];
        upper.orthonormalize();
        normalMatrices[i] = upper.transpose();
        std::vector<zqmesh::Vector3>& world = worldVertices[i];
        world.reserve(entry.mesh->m_vertices.size());
        // Vertices are moved to world space once per mesh; the grid and the ray tests use these,
        // while the picked normals are still in the mesh's own space.
        for (const zqmesh::Vector3& v : entry.mesh->m_vertices)
            world.push_back(entry.matrix * v);
        grids[i].reset(new TriangleGrid(world, entry.mesh->m_indices));
    }

    // The search reaches ten layers above and below the seed: a layer height of 0.05 gives 0.5 mm
    // each way.
    const float r = 10.0f * param.layerHeight;
    for (SupportPath& path : paths) {
        if (path.modelIndex < 0 || static_cast<size_t>(path.modelIndex) >= meshCount || path.points.empty())
            continue;
        const size_t i = static_cast<size_t>(path.modelIndex);
        if (!grids[i])
            continue;
        SupportPoint& first = path.points.front();
        // Seed X and Y are in thousandths of a millimetre and are turned into millimetres; z is
        // the layer number times the layer height.
        const zqmesh::Vector3 p(static_cast<float>(first.X) / 1000.0f, static_cast<float>(first.Y) / 1000.0f,
                                static_cast<float>(first.layer) * param.layerHeight);
        zqmesh::Vector3 hit, n;
        // With no face in the window or a non-finite hit, the seed and its normal stay unchanged.
        if (!pointPick(p, info.meshes[i].mesh, worldVertices[i], *grids[i], r, hit, n) || !finite(hit))
            continue;
        // Only X and Y move to the hit; the layer is kept, so the seed stays at its height.
        first.X = truncToInt64(hit.x * 1000.0f + 0.5f);
        first.Y = truncToInt64(hit.y * 1000.0f + 0.5f);
        // A singular model matrix has no normal matrix: the seed keeps pointing down.
        const zqmesh::Vector3 world = normalMatrices[i] * n;
        if (finite(world))
            path.normal = world;
    }
    // The result is 0 in every case, also when seeds were skipped.
    return 0;
}

} // namespace support
