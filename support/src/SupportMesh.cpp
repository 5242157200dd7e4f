/*
 * Keeps the template meshes that support pieces are drawn from: a cylinder, a tip frustum, a base
 * frustum and a sphere for circular supports, and a cuboid for line columns. Each initialize call
 * compares the requested sizes with the cached ones within 0.001 mm. It rebuilds its set only on a
 * change or when that set is absent. createShape and createCuboid build unit-height shapes
 * standing on z = 0, and getData hands them out by index. destory clears everything, so the next
 * initialize rebuilds.
 */
#include "SupportMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math.h"
#include "Simple3DObject.h"
#include "base/Mesh.h"
#include "Log.h"

namespace support {

namespace {

constexpr float kSizeTolerance = 0.001f;

// A difference of exactly 0.001 mm does not count as a change, and any comparison with NaN is
// false.
bool differs(float a, float b) { return std::fabs(a - b) > kSizeTolerance; }

// Fewer sides give no closed ring (and two or fewer an endless angle step).
int usableSegments(int segments) { return std::max(3, segments); }

}  // namespace

// Releases all five shapes and zeroes the cached sizes.
SupportMesh::~SupportMesh()
{
    destory();
}

// The segment count is compared after the same clamp to 3, so requests of 0, 1, 2 and 3 all match
// a stored 3.
bool SupportMesh::needUpdate(float postRadius, float tipRadius, float sphereRadius, float baseRadius,
                             int segments) const
{
    return differs(postRadius, m_postRadius) || differs(tipRadius, m_tipRadius) ||
           differs(sphereRadius, m_sphereRadius) || differs(baseRadius, m_baseRadius) ||
           usableSegments(segments) != m_segments;
}

bool SupportMesh::needUpdateCuboid(float halfSize) const
{
    return differs(halfSize, m_cuboidHalfSize);
}

void SupportMesh::initialize(SupportType type, float postRadius, float tipRadius, float sphereRadius,
                             float baseRadius, int segments)
{
    m_type = type;
    // Sizes equal to the cached ones keep the shapes, unless there are none yet (sizes
    // of 0 or NaN never differ from the empty cache's).
    if (m_shapes[support::Cylinder] && !needUpdate(postRadius, tipRadius, sphereRadius, baseRadius, segments))
        return;
    destoryData(4);  // the circular shapes; the cuboid stays
    // Sizes are stored before the shapes are built, since createShape reads them from the members.
    m_postRadius = postRadius;
    m_tipRadius = tipRadius;
    m_sphereRadius = sphereRadius;
    m_baseRadius = baseRadius;
    m_segments = usableSegments(segments);
    // Divides one full turn evenly: 12 segments give 30 degrees, about 0.524 radians.
    m_angleStep = (360.0f / static_cast<float>(m_segments)) * zqmesh::Math::deg2Rad;
    try {
        // The qualified names are array indices, while the unqualified ones resolve to the class's
        // ShapeType, whose numbers differ. The sphere comes from a separate maker that uses the
        // segment count in both directions.
        m_shapes[support::FrustumConeTip] = createShape(FrustumConeTip, false);
        m_shapes[support::Cylinder] = createShape(Cylinder, false);
        m_shapes[support::FrustumConeBase] = createShape(FrustumConeBase, false);
        m_shapes[support::Sphere] =
            zqmesh::Simple3DObject::makeSphere(m_sphereRadius, m_segments, m_segments);
    } catch (...) {
        zqmesh::logText("[%s,%i] Fail In SupportData::initialize()!\n", "src/SupportMesh", 58);
        throw;
    }
}

void SupportMesh::initialize(float halfSize)
{
    // The type becomes Line even when the cached cuboid is kept.
    m_type = Line;
    if (m_shapes[support::Cuboid] && !needUpdateCuboid(halfSize))
        return;
    m_cuboidHalfSize = halfSize;
    m_shapes[support::Cuboid].reset();
    m_shapes[support::Cuboid] = createCuboid();
}

std::shared_ptr<zqmesh::Mesh> SupportMesh::createShape(ShapeType shapeType, bool flip) const
{
    const char* name = shapeType == FrustumConeBase  ? "FrustumConeBase"
                       : shapeType == FrustumConeTip ? "FrustumConeTip"
                                                     : "Cylinder";
    auto mesh = std::make_shared<zqmesh::Mesh>(name);
    // The tip frustum has its top ring at the tip radius and its bottom at the post radius. The
    // base frustum has its top at the post radius and its bottom at the base radius. The cylinder
    // uses the post radius throughout, and flip turns the radii end for end.
    float rt = m_postRadius, rb = m_postRadius;
    if (shapeType == FrustumConeTip) {
        rt = m_tipRadius;
    } else if (shapeType == FrustumConeBase) {
        rb = m_baseRadius;
    }
    if (flip)
        std::swap(rt, rb);

    // Vertex layout: 0 is the top centre, 1 to s the top ring, c = s + 1 the bottom centre, and c
    // + 1 to c + s the bottom ring; 3 segments give 8 vertices. The first ring point uses the
    // radius exactly rather than a computed cosine.
    const uint32_t s = static_cast<uint32_t>(usableSegments(m_segments));
    const float step = m_angleStep;
    std::vector<zqmesh::Vector3>& v = mesh->m_vertices;
    v.reserve(2 * s + 2);
    v.emplace_back(0.0f, 0.0f, 1.0f);
    for (uint32_t k = 0; k < s; ++k) {
        const float a = static_cast<float>(k) * step;
        v.emplace_back(k == 0 ? rt : rt * std::cos(a), k == 0 ? 0.0f : rt * std::sin(a), 1.0f);
    }
    const uint32_t c = s + 1;
    v.emplace_back(0.0f, 0.0f, 0.0f);
    for (uint32_t k = 0; k < s; ++k) {
        const float a = static_cast<float>(k) * step;
        v.emplace_back(k == 0 ? rb : rb * std::cos(a), k == 0 ? 0.0f : rb * std::sin(a), 0.0f);
    }

    std::vector<uint32_t>& ix = mesh->m_indices;
    std::vector<zqmesh::Vector3>& n = mesh->m_normals;
    // Makes 4s triangles of three indices each: s for the top cap, s for the bottom and 2s for the
    // side. One normal is stored per triangle.
    ix.reserve(12 * s);
    n.reserve(4 * s);
    auto tri = [&](uint32_t a, uint32_t b, uint32_t d, const zqmesh::Vector3& normal) {
        ix.insert(ix.end(), {a, b, d});
        n.push_back(normal);
    };
    // The top fan closes by joining the last ring vertex back to 1. The bottom fan uses the
    // opposite winding so its faces point down, and its last triangle closes that ring.
    for (uint32_t k = 1; k <= s; ++k)
        tri(0, k, k < s ? k + 1 : 1, zqmesh::Vector3(0, 0, 1));
    for (uint32_t k = 1; k < s; ++k)
        tri(c, c + k + 1, c + k, zqmesh::Vector3(0, 0, -1));
    tri(c, c + 1, c + s, zqmesh::Vector3(0, 0, -1));
    // Each side quad is two triangles sharing one normal taken from its first triangle.
    for (uint32_t k = 1; k <= s; ++k) {
        const uint32_t next = k < s ? k + 1 : 1;
        zqmesh::Vector3 normal = zqmesh::Math::calculateFaceNormal(v[k], v[c + k], v[c + next]);
        normal.normalise();
        tri(k, c + k, c + next, normal);
        tri(k, c + next, next, normal);
    }
    mesh->updateBoundingBox();
    return mesh;
}

// Builds a box 2 × half size wide in x and y and 1 high, standing on z = 0, with 12 triangles.
// Normals are stored two per face, in the face order of the index list.
std::shared_ptr<zqmesh::Mesh> SupportMesh::createCuboid() const
{
    auto mesh = std::make_shared<zqmesh::Mesh>("Cuboid");
    const float a = m_cuboidHalfSize;
    mesh->m_vertices = {{a, -a, 0}, {a, a, 0}, {-a, a, 0}, {-a, -a, 0},
                        {a, -a, 1}, {a, a, 1}, {-a, a, 1}, {-a, -a, 1}};
    mesh->m_indices = {0, 4, 3, 3, 4, 7, 2, 6, 5, 2, 5, 1, 2, 7, 6, 2, 3, 7,
                       0, 1, 4, 1, 5, 4, 4, 5, 6, 4, 6, 7, 0, 2, 1, 0, 3, 2};
    const zqmesh::Vector3 normals[6] = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0},
                                        {1, 0, 0},  {0, 0, 1}, {0, 0, -1}};
    for (const zqmesh::Vector3& normal : normals)
        mesh->m_normals.insert(mesh->m_normals.end(), {normal, normal});
    mesh->updateBoundingBox();
    return mesh;
}

// Returns null for a shape that has not been built yet.
std::shared_ptr<zqmesh::Mesh> SupportMesh::getData(const SupportDateType& index) const
{
    return m_shapes[index];
}

void SupportMesh::destory()
{
    destoryData(kShapeCount);
    m_segments = 0;
    m_postRadius = 0.0f;
    m_tipRadius = 0.0f;
    m_baseRadius = 0.0f;
    m_angleStep = 0.0f;
    m_cuboidHalfSize = 0.0f;
}

// count is clamped to 0 through 5, so any larger count releases all shapes.
void SupportMesh::destoryData(int count)
{
    const int n = std::max(0, std::min(count, kShapeCount));
    for (int i = 0; i < n; ++i)
        m_shapes[i].reset();
}

} // namespace support
