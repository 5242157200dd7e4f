/*
 * Turns a support's centre line into render pieces. getSupportMesh sizes the process-wide template
 * cache for the run, then hands the structure to the line or tree builder, which pairs one
 * template shape with one matrix per piece. The tree builder works on a copy of the points. It
 * first moves the ends onto or beside the contact spheres, then turns each consecutive pair into
 * one segment through makeTransformMatrix. Only the copy changes; the structure's own points stay
 * as given.
 */
#include "SupportRenderMesh.h"

#include <algorithm>
#include <cmath>

#include "SupportMesh.h"
#include "SupportSingleton.h"

namespace support {

namespace {

// A z at or below this, in mm, counts as standing on the plate.
constexpr float kHeightTolerance = 0.001f;

float segmentHeight(const zqmesh::Vector3& top, const zqmesh::Vector3& bottom)
{
    const float dz = top.z - bottom.z;
    // Keeps the shear terms in makeTransformMatrix finite when both points share a z.
    return dz == 0.0f ? 1e-6f : dz;  // a flat piece, never an infinite one
}

// Last piece of a structure: a foot cone on the plate, a tip cone on the model.
SupportDateType lastShape(const SupportData& data)
{
    if (!data.bottomContact)
        return Cylinder;
    // A bottom contact on the plate gets the foot cone; one above the plate rests on the model and
    // gets the tip cone.
    return data.points.back().z <= kHeightTolerance ? FrustumConeBase : FrustumConeTip;
}

} // namespace

zqmesh::Matrix4 makeTransformMatrix(const zqmesh::Vector3& top, const zqmesh::Vector3& bottom,
                                    bool flip)
{
    const float dz = segmentHeight(top, bottom);
    const zqmesh::Matrix4 scale = zqmesh::Matrix4::scaling(zqmesh::Vector3(1.0f, 1.0f, dz));
    zqmesh::Matrix4 m;
    if (!flip) {
        // The shear columns move x and y by the segment's offset across the template's unit height
        // once z is scaled by dz. For top (1,0,5) and bottom (0,0,3), dz is 2 and the shear is
        // 0.5, so the template top lands at x 0 + 0.5·2 = 1 and z 3 + 2 = 5.
        m.m[0][2] = (top.x - bottom.x) / dz;
        m.m[1][2] = (top.y - bottom.y) / dz;
        m.m[0][3] = bottom.x;
        m.m[1][3] = bottom.y;
        m.m[2][3] = bottom.z;
    } else {
        // Negating y and z together turns the template half a turn about x and keeps its
        // handedness. The origin sits at top, so the template's far end reaches bottom.
        m.m[1][1] = -1.0f;
        m.m[2][2] = -1.0f;
        m.m[0][2] = (bottom.x - top.x) / dz;
        m.m[1][2] = (bottom.y - top.y) / dz;
        m.m[0][3] = top.x;
        m.m[1][3] = top.y;
        m.m[2][3] = top.z;
    }
    return m * scale;
}

SupportPieces getTreeMeshInfo(const SupportMesh& shapes, const SupportData& data,
                              const SupportParam& param, const zqmesh::Vector3& direction)
{
    SupportPieces pieces;
    const size_t n = data.points.size();
    if (n < 2)
        return pieces;
    std::vector<zqmesh::Vector3> q = data.points;
    // At most n − 1 segments plus two spheres.
    pieces.reserve(n + 1);
    const float lastZ = data.points.back().z;

    if (param.sphereContacts) {
        // Offset along direction between a sphere centre and the moved cone end. With the default
        // sizes 0.8 and 0.6 it is 0.25·√0.28 ≈ 0.13 mm; a sphere no larger than the tip gives 0.
        const float c = param.sphereSize > param.tipSize
                            ? 0.25f * std::sqrt(param.sphereSize * param.sphereSize -
                                                param.tipSize * param.tipSize)
                            : 0.0f;
        float d = 0.0f, e = 0.0f;
        // A top sphere is drawn unless the support stands on the plate and the sphere would reach
        // below it.
        if (data.topContact &&
            (lastZ > kHeightTolerance || q[0].z - param.sphereSize / 2.0f > kHeightTolerance)) {
            pieces.emplace_back(shapes.getData(Sphere), zqmesh::Matrix4::translation(q[0]));
            q[0] = q[0] + direction * c;
            d = c;
        }
        if (data.bottomContact && lastZ > kHeightTolerance) {
            // Lifts a bottom sphere so it never dips under the plate. e records how far the bottom
            // end rose above its original z.
            const float zs = std::max(lastZ, param.sphereSize / 2.0f);
            const zqmesh::Vector3 last = data.points.back();
            pieces.emplace_back(shapes.getData(Sphere),
                                zqmesh::Matrix4::translation(zqmesh::Vector3(last.x, last.y, zs)));
            e = c + zs - lastZ;
            q[n - 1].z = zs + c;
        }
        // The second point follows the top end down by d, never below z 0.
        q[1].z = std::max(0.0f, q[1].z + d * direction.z);
        if (n >= 3) {
            // With three points and a bottom sphere, the middle point is put halfway between the
            // two moved ends.
            if (n == 3 && data.bottomContact && lastZ > kHeightTolerance) {
                q[1].z = (q[0].z + q[2].z) / 2.0f;
            } else {
                q[n - 2].z += e;
                // If the raised point now lies above the second point, both take their mean, so
                // the centre line does not climb on its way down.
                if (q[n - 2].z > q[1].z) {
                    const float mean = (q[n - 2].z + q[1].z) / 2.0f;
                    q[n - 2].z = mean;
                    q[1].z = mean;
                }
            }
        }
    }

    for (size_t i = 0; i + 1 < n; ++i) {
        SupportDateType shape = Cylinder;
        if (i + 2 == n)
            shape = lastShape(data);
        // For a two-point structure with a top contact, the tip cone overrides the last-piece
        // shape.
        if (i == 0 && data.topContact)
            shape = FrustumConeTip;
        const bool last = i + 2 == n;
        // Only a bottom end resting on the model turns its cone over; a foot on the plate stays
        // upright.
        const bool flip = last && data.bottomContact && lastZ > kHeightTolerance;
        pieces.emplace_back(shapes.getData(shape), makeTransformMatrix(q[i], q[i + 1], flip));
    }
    return pieces;
}

SupportPieces getLineMeshInfo(const SupportMesh& shapes, const SupportData& data)
{
    SupportPieces pieces;
    if (data.points.size() < 2)
        return pieces;
    // Only the first two points are used.
    pieces.emplace_back(shapes.getData(Cuboid),
                        makeTransformMatrix(data.points[0], data.points[1], false));
    return pieces;
}

SupportPieces getSupportMesh(const SupportData& data, const SupportParam& param)
{
    SupportMesh* shapes = Singleton<SupportMesh>::instance();
    if (param.type == Line) {
        // The shared cache is initialized again on each call, with radii that are half the
        // parameter diameters.
        shapes->initialize(param.postSize / 2.0f);
        return getLineMeshInfo(*shapes, data);
    }
    shapes->initialize(param.type, param.postSize / 2.0f, param.tipSize / 2.0f,
                       param.sphereSize / 2.0f, param.baseSize / 2.0f, param.segments);
    // The direction points straight down, so a top-contact end moves down by the sphere offset.
    return getTreeMeshInfo(*shapes, data, param, zqmesh::Vector3(0.0f, 0.0f, -1.0f));
}

} // namespace support
