// Supports placed by hand, one at a time, on the GUI thread.
#include "SupportGeneratorImpl.h"

#include <algorithm>
#include <cmath>

#include "SupportMesh.h"
#include "SupportSingleton.h"
#include "geometry/Truncate.h"
#include "line/LineSupport.h"
#include "pillar/PillarSupport.h"
#include "slice/ModelSliceData.h"
#include "tree/PathNode.h"
#include "tree/PathPlanning.h"

namespace support {

namespace {

// Turns millimetres into a support point. x and y are scaled by 1000 and rounded, while z is
// divided by the layer height without the 0.5 offset, so 1.23 mm at 0.05 mm layers passes 24.6 to
// truncToInt32.
SupportPoint toPoint(const zqmesh::Vector3& v, float h)
{
    return SupportPoint(truncToInt64(v.x * 1000.0f + 0.5f), truncToInt64(v.y * 1000.0f + 0.5f),
                        truncToInt32(v.z / h));
}

// Inverse of toPoint: coordinates go back to millimetres, and the height is the layer times the
// layer height, clamped at 0. The fraction of a layer lost in toPoint is not recovered.
zqmesh::Vector3 toVector(const ClipperLib::IntPoint& p, int32_t layer, float h)
{
    return zqmesh::Vector3(static_cast<float>(p.X) / 1000.0f, static_cast<float>(p.Y) / 1000.0f,
                           std::max(0.0f, static_cast<float>(layer) * h));
}

// A zero-length vector is returned as it is instead of being divided by zero.
zqmesh::Vector3 unit(const zqmesh::Vector3& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? zqmesh::Vector3(v.x / len, v.y / len, v.z / len) : v;
}

// The parameters give diameters and the circular templates take radii, hence the halving.
void initCircular(SupportMesh& shapes, const SupportParam& param)
{
    shapes.initialize(param.type, param.postSize / 2, param.tipSize / 2, param.sphereSize / 2, param.baseSize / 2,
                      param.segments);
}

} // namespace

// Builds one straight tree support between two picked points and returns null when they are
// rejected. After the input checks, the points are ordered by height, the model is sliced, and a
// path of layer points is built. That path holds the upper end or the point t layers below it, an
// optional point just above the bottom tip or base, and the bottom itself. The planner must accept
// it; its inner points then become bends between the exact top and bottom, meshed with a
// straight-down direction.
std::shared_ptr<SupportStructure> SupportGeneratorImpl::generateSingleTreeSupport(const ModelInfo& info,
                                                                                  zqmesh::Vector3 a,
                                                                                  zqmesh::Vector3 b, bool topOnModel,
                                                                                  bool bottomOnModel,
                                                                                  const SupportParam& param)
{
    if (!isUsable(param) || !isFinite(a) || !isFinite(b))
        return nullptr;
    const float h = param.layerHeight;
    const int32_t t = param.tipLayers;
    // Tip layers are needed at the top when it touches the model, and at the bottom when it
    // touches the model above the plate. With 5 tip layers of 0.05 mm at both ends, the points
    // must be at least 0.5 mm apart in height.
    const int32_t needed = (topOnModel ? t : 0) + (bottomOnModel && b.z > 0.0f ? t : 0);
    if (static_cast<float>(needed) * h > std::fabs(a.z - b.z))
        return nullptr;
    const zqmesh::Vector3 top = a.z >= b.z ? a : b;
    const zqmesh::Vector3 bottom = a.z >= b.z ? b : a;
    // Also rejects ends closer than 0.001 mm in height, so the layer path below descends.
    if (!(bottom.z <= top.z - 0.001f))
        return nullptr;

    ModelSliceData* slices = Singleton<ModelSliceData>::instance();
    // Slicing runs on every call, with no progress reporting.
    slices->sliceModel(info, param, nullptr, nullptr, 0, 100);
    PathPlanning planner(slices);
    planner.setSupportParam(param);

    const SupportPoint T = toPoint(top, h);
    const SupportPoint B = toPoint(bottom, h);
    SupportPath check;
    check.topContact = true;
    check.bottomContact = false;
    check.modelIndex = -1;
    check.normal = zqmesh::Vector3(0.0f, 0.0f, 0.0f);
    // Under a top contact, the point sits on the line from T to B at the layer t below T, where
    // the tip ends; calcInterpolationPoint gives its x and y.
    if (topOnModel)
        check.points.emplace_back(PathPlanning::calcInterpolationPoint(T, B, T.layer - t), T.layer - t);
    else
        check.points.push_back(T);
    if (bottomOnModel) {
        // g is the tip height in layers for a bottom on the model above the plate, and the base
        // height in layers for one on the plate. With g of 0 the point takes B's own x and y. It
        // is added only when it does not rise above the first check point.
        const int32_t g = B.layer > 0 ? t : param.baseLayers;
        if (B.layer + g <= check.points.front().layer)
            check.points.emplace_back(g == 0 ? ClipperLib::IntPoint(B.X, B.Y)
                                             : PathPlanning::calcInterpolationPoint(T, B, B.layer + g),
                                      B.layer + g);
    }
    check.points.push_back(B);

    // Repeats the height check in whole layers after truncation, where it can fail even though the
    // millimetre check passed.
    if (T.layer - B.layer < (topOnModel ? t : 0) + (bottomOnModel ? t : 0))
        return nullptr;
    // The straight support would cut the model.
    if (!planner.checkPath(check))
        return nullptr;

    SupportMesh* shapes = Singleton<SupportMesh>::instance();
    initCircular(*shapes, param);
    auto s = std::make_shared<SupportStructure>();
    s->kind = 0;
    s->topContact = topOnModel;
    s->bottomContact = bottomOnModel;
    s->points.push_back(top);
    // Takes check.points without its last entry, B, which is added next as the exact bottom. When
    // the top is off the model, the first entry is T itself, already added as top, so the loop
    // starts at 1.
    for (size_t i = topOnModel ? 0 : 1; i + 1 < check.points.size(); ++i)
        s->points.push_back(toVector(check.points[i], check.points[i].layer, h));
    s->points.push_back(bottom);
    // The straight-down vector is what the mesh builder receives as the direction.
    s->pieces = getTreeMeshInfo(*shapes, *s, param, zqmesh::Vector3(0.0f, 0.0f, -1.0f));
    return s;
}

// Drops a vertical line column through a point, up or down, and returns (null, -1) when rejected.
// When the point lies within the box in x and y, with 0.001 mm slack, LineSupport::intersect is
// asked from the point's layer in the given direction. Going down, the column runs from the point
// to just above the hit, or to the plate. Going up with a hit, it runs from the hit layer down to
// the point. Going up without a hit, it runs from topHeight down to the point, with kind 1. The
// second value of the pair is reached.first on a hit and -1 otherwise.
std::pair<std::shared_ptr<SupportStructure>, int> SupportGeneratorImpl::generateSingleLineSupport(
    const ModelInfo& info, zqmesh::AABB box, zqmesh::Vector3 point, bool downward, float topHeight,
    const SupportParam& param)
{
    const std::pair<std::shared_ptr<SupportStructure>, int> none(nullptr, -1);
    if (info.meshes.empty() && info.slcs.empty())
        return none;
    if (!isUsable(param) || !isFinite(point) || !std::isfinite(topHeight))
        return none;
    const float h = param.layerHeight;
    // A point off the models' box reaches nothing: no layer is searched.
    std::pair<int32_t, int32_t> reached(-1, -1);
    const bool inside = point.x >= box.min.x - 0.001f && point.x <= box.max.x + 0.001f &&
                        point.y >= box.min.y - 0.001f && point.y <= box.max.y + 0.001f;
    if (inside) {
        ModelSliceData* slices = Singleton<ModelSliceData>::instance();
        slices->sliceModel(info, param, nullptr, nullptr, 0, 100);
        LineSupport lines(slices);
        const ClipperLib::IntPoint p(truncToInt64(point.x * 1000.0f + 0.5f), truncToInt64(point.y * 1000.0f + 0.5f));
        reached = lines.intersect(p, truncToInt32(point.z / h), downward, 1);
    }
    const bool hit = reached.second >= 0;
    uint8_t kind = 0;
    float top = 0.0f, bottom = 0.0f;
    if (downward) {
        top = point.z;
        // The bottom is one layer above the hit: a hit on layer 20 at 0.05 mm gives a bottom at
        // 1.05 mm.
        bottom = hit ? static_cast<float>(reached.second + 1) * h : 0.0f;
    } else if (hit) {
        top = static_cast<float>(reached.second) * h;
        bottom = point.z;
    } else {
        top = topHeight;
        bottom = point.z;
        kind = 1;
    }
    // The column must span more than one layer height. This also rejects a top below the bottom,
    // as when an upward hit lies under the point.
    if (h >= top - bottom)
        return none;

    SupportMesh* shapes = Singleton<SupportMesh>::instance();
    // Line columns use the cuboid template, sized from half the post size.
    shapes->initialize(param.postSize / 2);
    auto s = std::make_shared<SupportStructure>();
    s->kind = kind;
    s->topContact = false;
    s->bottomContact = false;
    s->points.emplace_back(point.x, point.y, top);
    s->points.emplace_back(point.x, point.y, bottom);
    s->pieces = getLineMeshInfo(*shapes, *s);
    return {s, hit ? reached.first : -1};
}

// Grows one pillar from a contact point with a face normal. The model is sliced, a one-point path
// is handed to PillarSupport, and only the first resulting node is used. Its top is raised one
// layer and its bottom lowered one, unless the bottom is on layer 0, before its points become the
// structure.
std::shared_ptr<SupportStructure> SupportGeneratorImpl::generateSinglePillarSupport_1(const ModelInfo& info,
                                                                                      zqmesh::Vector3 point,
                                                                                      zqmesh::Vector3 normal,
                                                                                      const SupportParam& param)
{
    if (!isUsable(param) || !isFinite(point) || !isFinite(normal))
        return nullptr;
    // point.z - 0.01 < -0.001 holds for any z below about 0.009 mm.
    if (point.z - 0.01f < -0.001f)
        return nullptr;
    ModelSliceData* slices = Singleton<ModelSliceData>::instance();
    slices->sliceModel(info, param, nullptr, nullptr, 0, 100);

    SupportPath path;
    path.points.push_back(toPoint(point, param.layerHeight));
    path.normal = normal;
    path.topContact = true;
    path.bottomContact = false;
    path.modelIndex = -1;
    const zqmesh::Vector3 u = unit(normal);
    // A face turned at least about 45 degrees from straight down: the pillar
    // leaves the steep wall less sideways.
    if (-u.z - std::cos(0.7853982f) <= 0.001f)
        path.normal = unit(zqmesh::Vector3(0.5f * normal.x, 0.5f * normal.y, normal.z));

    std::vector<std::shared_ptr<PathNode>> nodes;
    PillarSupport pillars(slices);
    // Only the first node is used.
    pillars.generatePaths(nodes, {path}, param, nullptr, nullptr, 0, 100);
    if (nodes.empty())
        return nullptr;
    PathNode& node = *nodes.front();
    // The layer shifts apply before conversion, so a top on layer 24 at 0.05 mm ends up at 1.25 mm
    // instead of 1.2 mm.
    node.points.front().layer += 1;
    if (node.points.back().layer > 0)
        node.points.back().layer -= 1;

    SupportMesh* shapes = Singleton<SupportMesh>::instance();
    initCircular(*shapes, param);
    auto s = std::make_shared<SupportStructure>();
    s->kind = 0;
    s->topContact = true;
    s->bottomContact = node.bottomContact;
    for (const SupportPoint& p : node.points)
        s->points.push_back(toVector(p, p.layer, param.layerHeight));
    // The mesh direction is the normal as passed in, not the steepened path normal.
    s->pieces = getTreeMeshInfo(*shapes, *s, param, normal);
    return s;
}

// Builds a pillar between two picked points, each with a face normal, and returns null when
// rejected. The segment between them must be steeper than the overhang angle. Ends that touch the
// model get tips offset either along their face normals or along the segment. The middle span
// between the offset ends must pass PillarSupport's checkPath, and A, the offset ends and B become
// the structure.
std::shared_ptr<SupportStructure> SupportGeneratorImpl::generateSinglePillarSupport_2(
    const ModelInfo& info, zqmesh::Vector3 firstPoint, zqmesh::Vector3 firstNormal, zqmesh::Vector3 secondPoint,
    zqmesh::Vector3 secondNormal, bool topOnModel, bool bottomOnModel, const SupportParam& param)
{
    if (!isUsable(param) || !isFinite(firstPoint) || !isFinite(firstNormal) || !isFinite(secondPoint) ||
        !isFinite(secondNormal))
        return nullptr;
    // The higher point is the upper end; the flags keep their roles.
    const bool swap = secondPoint.z > firstPoint.z;
    const zqmesh::Vector3 A = swap ? secondPoint : firstPoint;
    const zqmesh::Vector3 nA = swap ? secondNormal : firstNormal;
    const zqmesh::Vector3 B = swap ? firstPoint : secondPoint;
    const zqmesh::Vector3 nB = swap ? firstNormal : secondNormal;
    const zqmesh::Vector3 d = B - A;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const zqmesh::Vector3 u = len > 0.0f ? d / len : d;
    // Converts degrees to radians.
    const float angle = param.overhangAngle * 0.0174532924f;
    // Leaning more than the overhang angle from the vertical.
    if (-u.z - std::cos(angle) <= 0.001f)
        return nullptr;

    ModelSliceData* slices = Singleton<ModelSliceData>::instance();
    slices->sliceModel(info, param, nullptr, nullptr, 0, 100);
    const float s = param.postSize;
    const float tipLen = static_cast<float>(param.tipLayers) * param.layerHeight;
    const float hl = std::sqrt(d.x * d.x + d.y * d.y);
    const float k = std::tan(angle);
    const float dz = A.z - B.z;
    // need is the vertical drop that a horizontal run of hl requires at the overhang angle; with
    // hl of 2 mm at 45 degrees, need is 2 mm.
    const float need = hl / k;

    // Gives the length of a tip along a normal, capped so its sideways shift stays within the post
    // size s. With s of 1 mm, a tip of 2 mm and n of (1, 0, -1), the 2 mm shift exceeds 1, so the
    // length becomes 1 / 1 = 1 mm. A normal with no horizontal part never reaches the cap.
    auto tipAlong = [&](const zqmesh::Vector3& n) {
        if ((tipLen * n.x) * (tipLen * n.x) + (tipLen * n.y) * (tipLen * n.y) > s * s)
            return s / std::sqrt(n.x * n.x + n.y * n.y);
        return tipLen;
    };
    // A bottom on the plate, at z up to 0.001 mm, gets no tip and no post.
    const bool bottomRaised = bottomOnModel && B.z > 0.001f;
    const float topTip = topOnModel ? tipAlong(nA) : 0.0f;
    const float botTip = bottomRaised ? tipAlong(nB) : 0.0f;
    const float topPost = topOnModel ? s : 0.0f;
    const float botPost = bottomRaised ? s : 0.0f;

    // The horizontal part as it is: an offset of length L moves |v.xy| L sideways and L down.
    auto horizontal = [](const zqmesh::Vector3& v) { return zqmesh::Vector3(v.x, v.y, 0.0f); };
    zqmesh::Vector3 topDir, botDir;
    float topLen = 0.0f, botLen = 0.0f;
    // When the drop left after both posts, and after both tips, still covers need, each tip
    // follows its own face normal. Otherwise both follow the segment, the bottom one pointing back
    // toward A, and the drop beyond need is the room they share. The top gets half the room when
    // both ends touch the model, and the one touching end gets all of it. With no room, they keep
    // their tip lengths.
    if (need <= dz - topPost - botPost && need <= dz - topTip - botTip) {
        topDir = horizontal(nA);
        botDir = horizontal(nB);
        topLen = topTip;
        botLen = botTip;
    } else {
        topDir = horizontal(u);
        botDir = horizontal(u * -1.0f);
        const float room = dz - need;
        if (room > 0.001f) {
            if (topOnModel && bottomOnModel) {
                topLen = room / 2;
                botLen = 0.0f;
            } else if (topOnModel) {
                topLen = room;
            } else if (bottomOnModel) {
                botLen = room;
            }
        } else {
            topLen = topTip;
            botLen = botTip;
        }
    }
    // Offsets of 0.001 mm or less add no point, so line holds two to four points from A down to B.
    zqmesh::Vector3 A2 = A, B2 = B;
    std::vector<zqmesh::Vector3> line{A};
    if (topLen > 0.001f) {
        // The top offset moves topLen times the horizontal direction sideways and topLen down.
        A2 = zqmesh::Vector3(A.x + topDir.x * topLen, A.y + topDir.y * topLen, A.z - topLen);
        line.push_back(A2);
    }
    if (botLen > 0.001f) {
        B2 = zqmesh::Vector3(B.x + botDir.x * botLen, B.y + botDir.y * botLen, B.z + botLen);
        line.push_back(B2);
    }
    line.push_back(B);

    // Only the middle span from A2 to B2 is checked against the model, as layer points.
    SupportPath check;
    check.points.push_back(toPoint(A2, param.layerHeight));
    check.points.push_back(toPoint(B2, param.layerHeight));
    check.topContact = true;
    check.bottomContact = false;
    check.modelIndex = -1;
    check.normal = zqmesh::Vector3(0.0f, 0.0f, 0.0f);
    PillarSupport pillars(slices);
    if (!pillars.checkPath(check))
        return nullptr;

    SupportMesh* shapes = Singleton<SupportMesh>::instance();
    initCircular(*shapes, param);
    auto structure = std::make_shared<SupportStructure>();
    structure->kind = 0;
    structure->topContact = topOnModel;
    structure->bottomContact = bottomOnModel;
    structure->points = line;
    // The segment direction u is handed to the mesh builder.
    structure->pieces = getTreeMeshInfo(*shapes, *structure, param, u);
    return structure;
}

} // namespace support
