/*
 * Runs the automatic support pipelines and turns the tree planner's output into SupportStructure
 * trees. generateSupport checks the input and picks a pipeline. The tree pipeline slices through
 * the process-wide ModelSliceData cache, reuses cached support paths or computes them, keeps only
 * the paths of the filtered models, grows them with PathPlanning, and converts each node tree into
 * structures built from the shared SupportMesh template shapes. Results are first indexed by model
 * index, meshes before SLC entries, and only at the end reordered into one list per filter entry.
 */
#include "SupportGeneratorImpl.h"

#include <cmath>

#include "ProgressReport.h"
#include "SupportMesh.h"
#include "SupportSingleton.h"
#include "layout/SupportLayout.h"
#include "slice/ModelSliceData.h"
#include "tree/PathPlanning.h"

namespace support {

bool SupportGeneratorImpl::isFinite(const zqmesh::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Nine float fields are checked; one NaN or infinity among them rejects the whole block before any
// stage is handed it.
bool SupportGeneratorImpl::isUsable(const SupportParam& p)
{
    const float fields[] = {p.overhangAngle, p.pointSpacing, p.layerHeight, p.zOffset,   p.postSize,
                            p.tipSize,       p.sphereSize,   p.baseSize,    p.modelLift};
    for (float f : fields)
        if (!std::isfinite(f))
            return false;
    // Both are divisors of every layer and point count.
    return p.layerHeight >= 0.001f && p.pointSpacing >= 0.001f;
}

int SupportGeneratorImpl::generateSupport(SupportResults& results, const std::vector<int>& filter,
                                          const ModelInfo& info, const SupportParam& param,
                                          zqmesh::ProgressCallback callback, void* userData)
{
    // No models means no reports and no change to results; the caller's previous lists stay as
    // they were.
    if (info.meshes.empty() && info.slcs.empty())
        return 0;
    // An unusable block still gets a full 0 and 100 report pair and one empty list per filter
    // entry, so callers need no separate error path.
    if (!isUsable(param)) {
        report(callback, userData, 0);
        results.assign(filter.size(), {});
        report(callback, userData, 100);
        return 0;
    }
    if (param.type == Pillar)
        return generatePillarSupport(results, filter, info, param, callback, userData);
    if (param.type == Line)
        return generateLineSupport(results, filter, info, param, callback, userData);
    return generateTreeSupport(results, filter, info, param, callback, userData);
}

int SupportGeneratorImpl::generateTreeSupport(SupportResults& results, const std::vector<int>& filter,
                                              const ModelInfo& info, const SupportParam& param,
                                              zqmesh::ProgressCallback callback, void* userData)
{
    // This check is repeated here because the method is public and may be called directly, not
    // only through generateSupport.
    if (info.meshes.empty() && info.slcs.empty())
        return 0;
    ModelSliceData* slices = Singleton<ModelSliceData>::instance();
    SupportMesh* shapes = Singleton<SupportMesh>::instance();

    report(callback, userData, 0);
    // Slicing is given the 0-10 band; the explicit reports around it mark the band edges either
    // way.
    slices->sliceModel(info, param, callback, userData, 0, 10);
    report(callback, userData, 10);

    std::vector<SupportPath> paths;
    std::vector<zqmesh::AABB> boxes;
    // Boxes go in meshes first, then SLC entries, so box k belongs to model index k.
    boxes.reserve(info.meshes.size() + info.slcs.size());
    for (const MeshInfo& m : info.meshes)
        boxes.push_back(m.box);
    for (const SlcInfo& s : info.slcs)
        boxes.push_back(s.box);
    // When findPoints gives no paths, the layout computes them in the 10-20 band and keepPoints
    // stores them for later calls.
    if (!slices->findPoints(param, boxes, paths)) {
        SupportLayout layout;
        layout.setProgressCallback(callback, userData, 10, 20);
        layout.makeLayout(slices->m_sliceData, param, boxes, paths);
        slices->keepPoints(param, boxes, paths);
    }
    report(callback, userData, 20);
    // Filtering happens after the store, so the cache holds points for every model and a later
    // call with another filter starts from all of them.
    filterSupportPath(paths, filter);
    report(callback, userData, 22);

    std::vector<std::shared_ptr<PathNode>> nodes;
    {
        // The planner is destroyed at the closing brace, before any structure is built.
        PathPlanning planner(slices);
        planner.setSupportParam(param);
        planner.generatePaths(paths, nodes, callback, userData, 22, 95);
    }
    report(callback, userData, 95);

    // Sized by model count so structures can be filed by modelIndex; filterStructures reorders the
    // lists into filter order afterwards.
    results.resize(info.meshes.size() + info.slcs.size());
    // The template shapes take radii, half of each configured diameter.
    shapes->initialize(param.type, param.postSize / 2, param.tipSize / 2, param.sphereSize / 2, param.baseSize / 2,
                       param.segments);
    generateTreeSupportStructure(*shapes, nodes, param, results);
    filterStructures(results, filter);
    report(callback, userData, 100);
    return 0;
}

void SupportGeneratorImpl::filterSupportPath(std::vector<SupportPath>& paths, const std::vector<int>& filter)
{
    // A path is kept when its modelIndex appears anywhere in the filter, and the break stops a
    // duplicated index from keeping it twice. Kept paths stay in their original order, not filter
    // order.
    std::vector<SupportPath> kept;
    kept.reserve(paths.size());
    for (SupportPath& path : paths)
        for (int index : filter)
            if (path.modelIndex == index) {
                kept.push_back(std::move(path));
                break;
            }
    paths.swap(kept);
}

void SupportGeneratorImpl::generateTreeSupportStructure(const SupportMesh& shapes,
                                                        const std::vector<std::shared_ptr<PathNode>>& nodes,
                                                        const SupportParam& param, SupportResults& results)
{
    for (const std::shared_ptr<PathNode>& node : nodes) {
        if (!node)
            continue;
        // Under touchPlatOnly a tree of three or more points must end on the plate.
        if (param.touchPlatOnly && node->points.size() >= 3 && node->points.back().layer >= 1)
            continue;
        std::shared_ptr<SupportStructure> s = createTreeSupportStructure(shapes, node, nullptr, param);
        // A root with fewer than two points comes back null and is skipped; a modelIndex outside
        // results drops the tree without any error.
        if (s && node->modelIndex >= 0 && static_cast<size_t>(node->modelIndex) < results.size())
            results[static_cast<size_t>(node->modelIndex)].push_back(std::move(s));
    }
}

std::shared_ptr<SupportStructure> SupportGeneratorImpl::createTreeSupportStructure(
    const SupportMesh& shapes, const std::shared_ptr<PathNode>& node, const std::shared_ptr<SupportStructure>& parent,
    const SupportParam& param)
{
    // A node with fewer than two points is dropped together with its whole subtree, because the
    // recursion below never runs for it.
    if (!node || node->points.size() < 2)
        return nullptr;
    std::shared_ptr<SupportStructure> s = convertNodeToStructrue(shapes, node, param);
    // Attached before its children are built, so a node's structures appear in children left
    // first, then right.
    if (parent)
        parent->children.push_back(s);
    if (node->leftChild)
        createTreeSupportStructure(shapes, node->leftChild, s, param);
    if (node->rightChild)
        createTreeSupportStructure(shapes, node->rightChild, s, param);
    return s;
}

std::shared_ptr<SupportStructure> SupportGeneratorImpl::convertNodeToStructrue(const SupportMesh& shapes,
                                                                               const std::shared_ptr<PathNode>& node,
                                                                               const SupportParam& param)
{
    auto s = std::make_shared<SupportStructure>();
    s->kind = 0;
    s->topContact = node->topContact;
    s->bottomContact = node->bottomContact;
    const float h = param.layerHeight;
    const size_t n = node->points.size();
    s->points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const SupportPoint& p = node->points[i];
        float d = 0.0f;
        // Example with h 0.05: a top contact at layer 4 is raised half a layer to 0.225 mm, while
        // a foot on the model at layer 3 is lowered to 0.125 mm. A foot at layer 0 is left alone
        // because it stands on the plate.
        if (i == 0) {
            if (node->topContact)
                d = h / 2;  // the tip touches the contour cut in that layer
            else if (n == 1 && node->bottomContact && p.layer > 0)
                d = -h / 2;
        } else if (i == n - 1) {
            if (node->bottomContact && p.layer > 0)
                d = -h / 2;  // a foot on the model ends at the layer underneath
        }
        // X and Y are micrometres and are divided into millimetres; max keeps z from going below
        // 0.
        s->points.emplace_back(static_cast<float>(p.X) / 1000.0f, static_cast<float>(p.Y) / 1000.0f,
                               std::max(0.0f, static_cast<float>(p.layer) * h + d));
    }
    s->pieces = getTreeMeshInfo(shapes, *s, param, zqmesh::Vector3(0.0f, 0.0f, -1.0f));
    return s;
}

void SupportGeneratorImpl::filterStructures(SupportResults& results, const std::vector<int>& filter)
{
    SupportResults filtered;
    filtered.reserve(filter.size());
    // Example: filter {2, 0, 7} with three models gives copies of the lists of model 2 and model
    // 0, then an empty list.
    for (int index : filter) {
        if (index >= 0 && static_cast<size_t>(index) < results.size())
            filtered.push_back(results[static_cast<size_t>(index)]);
        else
            filtered.emplace_back();
    }
    results.swap(filtered);
}

SupportPieces SupportGeneratorImpl::getSupportMesh(const SupportData& data, const SupportParam& param)
{
    // The namespace qualifier is needed: the unqualified name would find this member and call it
    // again.
    return support::getSupportMesh(data, param);
}

// Example: layer 3, h 0.05, offset -0.2 gives -0.05, which is clamped to 0.
float SupportGeneratorImpl::layerToMM(int32_t layer, float h, float offset)
{
    return std::max(0.0f, static_cast<float>(layer) * h + offset);
}

zqmesh::Vector3 SupportGeneratorImpl::convertPointToVector3(const SupportPoint& p, float h, float offset)
{
    return zqmesh::Vector3(static_cast<float>(p.X) / 1000.0f, static_cast<float>(p.Y) / 1000.0f,
                           layerToMM(p.layer, h, offset));
}

SupportPoint SupportGeneratorImpl::convertVector3ToPoint(const zqmesh::Vector3& v, float h)
{
    return SupportPoint(static_cast<ClipperLib::cInt>(v.x * 1000.0f + 0.5f),
                        static_cast<ClipperLib::cInt>(v.y * 1000.0f + 0.5f), static_cast<int32_t>(v.z / h));
}

ClipperLib::IntPoint SupportGeneratorImpl::calcInterpolationPoint(const SupportPoint& a, const SupportPoint& b,
                                                                  int32_t layer)
{
    // Forwards to PathPlanning's own interpolation, so both classes place points between layers
    // the same way.
    return PathPlanning::calcInterpolationPoint(a, b, layer);
}

} // namespace support
