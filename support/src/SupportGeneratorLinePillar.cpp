// The line and pillar pipelines of the generator.
#include "SupportGeneratorImpl.h"

#include <algorithm>

#include "ProgressReport.h"
#include "SupportMesh.h"
#include "SupportSingleton.h"
#include "geometry/Truncate.h"
#include "line/LineSupport.h"
#include "pillar/PillarSupport.h"
#include "pillar/SupportNormal.h"
#include "slice/ModelSliceData.h"
#include "tree/PathNode.h"

namespace support {

namespace {

// Gathers one bounding box per model, mesh models first and slice-file models after, so the count
// matches the size the generators give to results.
std::vector<zqmesh::AABB> worldBoxes(const ModelInfo& info)
{
    std::vector<zqmesh::AABB> boxes;
    boxes.reserve(info.meshes.size() + info.slcs.size());
    for (const MeshInfo& m : info.meshes)
        boxes.push_back(m.box);
    for (const SlcInfo& s : info.slcs)
        boxes.push_back(s.box);
    return boxes;
}

} // namespace

// Runs the line pipeline end to end. The model is sliced into the shared ModelSliceData, and a
// SupportLayout turns the slices into per-layer areas. Areas of models outside filter are removed,
// LineSupport traces vertical paths through the rest, and each accepted path becomes one column
// structure. Progress runs 0 to 25, 25 to 60, 62 to 95, then 100. It returns 0 in every case,
// including when there is no model.
int SupportGeneratorImpl::generateLineSupport(SupportResults& results, const std::vector<int>& filter,
                                              const ModelInfo& info, const SupportParam& param,
                                              zqmesh::ProgressCallback callback, void* userData)
{
    // With no models nothing is sliced, and results keeps whatever size and contents it already
    // had.
    if (info.meshes.empty() && info.slcs.empty())
        return 0;
    results.resize(info.meshes.size() + info.slcs.size());
    ModelSliceData* slices = Singleton<ModelSliceData>::instance();
    SupportMesh* shapes = Singleton<SupportMesh>::instance();

    report(callback, userData, 0);
    slices->sliceModel(info, param, callback, userData, 0, 25);
    report(callback, userData, 25);

    // The layout lives only in its own block, so it is gone before the line stage starts; only
    // area carries over.
    SupportLayout::SupportArea area;
    {
        SupportLayout layout;
        layout.setProgressCallback(callback, userData, 25, 60);
        layout.makeArea(slices->m_sliceData, param, area);
    }
    report(callback, userData, 60);
    // An empty filter removes every model area, so no paths and no structures follow.
    filterSupportArea(area, filter);
    report(callback, userData, 62);

    std::vector<SupportPath> paths;
    {
        LineSupport lines(slices);
        // Millimetre settings become integer units 1000 times finer, matching the point
        // coordinates; the added 0.5 rounds, so a spacing of 1.2 mm gives 1200.
        lines.setStationSpace(truncToInt64(param.pointSpacing * 1000.0f + 0.5f));
        lines.setBoxLength(truncToInt64(param.postSize * 1000.0f + 0.5f));
        lines.generateSupport(paths, area, callback, userData, 62, 95);
    }
    report(callback, userData, 95);

    // Line columns are drawn from the cuboid template, whose half size is half the post size.
    shapes->initialize(param.postSize / 2);
    generateLineSupportStructure(*shapes, paths, param, results);
    filterStructures(results, filter);
    report(callback, userData, 100);
    return 0;
}

void SupportGeneratorImpl::generateLineSupportStructure(const SupportMesh& shapes,
                                                        const std::vector<SupportPath>& paths,
                                                        const SupportParam& param, SupportResults& results)
{
    for (const SupportPath& path : paths) {
        // A path counts only when it belongs to a model, has at least two points, and its second
        // point lies on a lower layer than the first. Layers 40 then 12 pass; 12 then 40, or equal
        // layers, do not.
        if (path.modelIndex == -1 || path.points.size() < 2 || !(path.points[1].layer < path.points[0].layer))
            continue;
        // Only the first two points make the column; the rest decides the plate rule.
        if (param.touchPlatOnly && path.points.back().layer > 0)
            continue;
        // Guards the cast below, since a model index beyond results would write outside the
        // vector.
        if (path.modelIndex < 0 || static_cast<size_t>(path.modelIndex) >= results.size())
            continue;
        std::shared_ptr<SupportStructure> s = createLineSupport(shapes, path.points[0], path.points[1], param);
        if (s)
            results[static_cast<size_t>(path.modelIndex)].push_back(std::move(s));
    }
}

// Uses erase and remove_if per layer, with a linear search of filter for each area. Layers that
// end up empty stay in area as empty vectors.
void SupportGeneratorImpl::filterSupportArea(SupportLayout::SupportArea& area, const std::vector<int>& filter)
{
    for (std::vector<SupportLayout::ModelArea>& layer : area)
        layer.erase(std::remove_if(layer.begin(), layer.end(),
                                   [&filter](const SupportLayout::ModelArea& m) {
                                       return std::find(filter.begin(), filter.end(), m.modelIndex) == filter.end();
                                   }),
                    layer.end());
}

// Orders the two points by layer, so argument order does not matter, and returns null when they
// share a layer. The column runs from half a layer above the upper layer to half a layer below the
// lower one, clamped at 0. With a layer height of 0.05, layers 40 and 12 give z 2.025 and 0.575,
// while layer 0 gives max(0, -0.025) = 0. X and Y go back to millimetres by dividing by 1000.
std::shared_ptr<SupportStructure> SupportGeneratorImpl::createLineSupport(const SupportMesh& shapes,
                                                                          const SupportPoint& a,
                                                                          const SupportPoint& b,
                                                                          const SupportParam& param)
{
    if (a.layer == b.layer)
        return nullptr;
    const SupportPoint& upper = a.layer > b.layer ? a : b;
    const SupportPoint& lower = a.layer > b.layer ? b : a;
    const float h = param.layerHeight;
    auto s = std::make_shared<SupportStructure>();
    s->kind = 0;
    s->topContact = false;
    s->bottomContact = false;
    // From the contour of the top layer down to the contour below the bottom layer.
    s->points.emplace_back(static_cast<float>(upper.X) / 1000.0f, static_cast<float>(upper.Y) / 1000.0f,
                           std::max(0.0f, static_cast<float>(upper.layer) * h + h / 2));
    s->points.emplace_back(static_cast<float>(lower.X) / 1000.0f, static_cast<float>(lower.Y) / 1000.0f,
                           std::max(0.0f, static_cast<float>(lower.layer) * h - h / 2));
    s->pieces = getLineMeshInfo(shapes, *s);
    return s;
}

// Runs the pillar pipeline. Slicing fills 0 to 15, and contact points are found or laid out up to
// 30. Paths are then filtered by model and given normals up to 40, and PillarSupport grows them
// into node chains over 40 to 100. Each accepted chain then becomes a structure. It returns 0 in
// every case.
int SupportGeneratorImpl::generatePillarSupport(SupportResults& results, const std::vector<int>& filter,
                                                const ModelInfo& info, const SupportParam& param,
                                                zqmesh::ProgressCallback callback, void* userData)
{
    if (info.meshes.empty() && info.slcs.empty())
        return 0;
    results.resize(info.meshes.size() + info.slcs.size());
    ModelSliceData* slices = Singleton<ModelSliceData>::instance();
    SupportMesh* shapes = Singleton<SupportMesh>::instance();

    report(callback, userData, 0);
    slices->sliceModel(info, param, callback, userData, 0, 15);
    report(callback, userData, 15);

    std::vector<SupportPath> paths;
    const std::vector<zqmesh::AABB> boxes = worldBoxes(info);
    // When findPoints returns false, the paths come from a fresh layout of the slice data instead,
    // and keepPoints is then called on them with the same parameters and boxes.
    if (!slices->findPoints(param, boxes, paths)) {
        SupportLayout layout;
        layout.setProgressCallback(callback, userData, 15, 30);
        layout.makeLayout(slices->m_sliceData, param, boxes, paths);
        slices->keepPoints(param, boxes, paths);
    }
    report(callback, userData, 30);
    filterSupportPath(paths, filter);
    report(callback, userData, 32);
    SupportNormal::generatePathNormal(paths, info, param);
    report(callback, userData, 40);

    std::vector<std::shared_ptr<PathNode>> nodes;
    {
        PillarSupport pillars(slices);
        pillars.generatePaths(nodes, paths, param, callback, userData, 40, 100);
    }

    // The circular templates are set up only after path generation; the parameters hold diameters,
    // so each is halved into a radius.
    shapes->initialize(param.type, param.postSize / 2, param.tipSize / 2, param.sphereSize / 2,
                       param.baseSize / 2, param.segments);
    generatePillarSupportStructure(*shapes, nodes, param, results);
    filterStructures(results, filter);
    report(callback, userData, 100);
    return 0;
}

void SupportGeneratorImpl::generatePillarSupportStructure(const SupportMesh& shapes,
                                                          const std::vector<std::shared_ptr<PathNode>>& nodes,
                                                          const SupportParam& param, SupportResults& results)
{
    for (const std::shared_ptr<PathNode>& node : nodes) {
        const size_t n = node->points.size();
        if (n == 0)
            continue;
        // last is the layer of the lowest point; layer 0 is the plate.
        const int32_t last = node->points.back().layer;
        // A pillar needs its post below the tip unless it stands on the plate.
        const bool longEnough = n >= (node->topContact ? 3u : 2u) || last == 0;
        // A top-contact node of two points ending on layer 5 is too short and is skipped, while
        // the same node ending on layer 0 is kept. With touchPlatOnly, four points ending on layer
        // 8 fail the plate rule, but two points ending there still pass because n < 3.
        const bool onPlate = !param.touchPlatOnly || n < 3 || last <= 0;
        if (!longEnough || !onPlate)
            continue;
        // Same bounds guard as for line paths; the converted structure is appended to its model's
        // list.
        if (node->modelIndex < 0 || static_cast<size_t>(node->modelIndex) >= results.size())
            continue;
        results[static_cast<size_t>(node->modelIndex)].push_back(convertNodeToStructrue(shapes, node, param));
    }
}

} // namespace support
