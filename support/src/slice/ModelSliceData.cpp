/*
 * Keeps one set of layer slices and the point-test tables built from them, and answers whether a
 * point in a layer lies inside a model. sliceModel compares the request with the cached models and
 * layer height. It re-slices through Duvire only on a difference, then rebuilds the exact and
 * clearance-grown polygon tables in optimizeData when the slices are new or needOptimize reports
 * changed clearances. The point queries read those tables per layer and reject by bounding box
 * before any exact ring test. Support points placed on the slices are stored beside them by
 * keepPoints and returned by findPoints while parameters and model boxes match exactly, until
 * clear drops them with the slices.
 */
#include "slice/ModelSliceData.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Parallel.h"
#include "SourceName.h"
#include "geometry/Polygon.h"
#include "slice/Duvire.h"
#include "slice/TriMesh.h"
#include "Log.h"

namespace support {

namespace {

// mm to um as the clearances are taken: single precision, truncated, kept
// within what an offset can take.
int64_t clearance(float micrometresPlusHalf)
{
    // The negated comparisons send NaN to the lower bound as well; 2147483648 is the first float
    // past the int32 range, so e.g. 3e9 clamps to 2147483647.
    if (!(micrometresPlusHalf > -2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    if (!(micrometresPlusHalf < 2147483648.0f))
        return std::numeric_limits<int32_t>::max();
    // Truncates toward zero, so the +0.5 the callers add makes positive values round to nearest:
    // 0.6504 mm gives 650.9, kept as 650 um.
    return static_cast<int64_t>(micrometresPlusHalf);
}

// Clamps an int64 distance into int, the type the offset takes.
int offsetDelta(int64_t d)
{
    if (d > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// Exact element-wise equality: a matrix that differs only by rounding counts as different and
// forces a re-slice.
bool sameMatrix(const zqmesh::Matrix4& a, const zqmesh::Matrix4& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(a.m[r][c] == b.m[r][c]))  // a NaN element never matches
                return false;
    return true;
}

} // namespace

// True only when both lists have the same lengths, the heights differ by at most 0.001 mm, and
// each incoming mesh and contour-slice entry finds a cached entry whose handle compares equal and
// whose matrix is exactly equal; a NaN height never matches.
bool ModelSliceData::sameModels(const ModelInfo& info, float layerHeight) const
{
    if (info.meshes.size() != m_modelInfo.meshes.size() || info.slcs.size() != m_modelInfo.slcs.size())
        return false;
    if (!(std::fabs(m_layerHeight - layerHeight) <= 0.001f))
        return false;
    for (const MeshInfo& entry : info.meshes) {
        bool found = false;
        for (const MeshInfo& cached : m_modelInfo.meshes)
            if (cached.mesh == entry.mesh && sameMatrix(cached.matrix, entry.matrix)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    for (const SlcInfo& entry : info.slcs) {
        bool found = false;
        for (const SlcInfo& cached : m_modelInfo.slcs)
            if (cached.slc == entry.slc && sameMatrix(cached.matrix, entry.matrix)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

void ModelSliceData::sliceModel(const ModelInfo& info, const SupportParam& param, zqmesh::ProgressCallback callback,
                                void* userData, int start, int end)
{
    bool resliced = false;
    if (!sameModels(info, param.layerHeight)) {
        // clear also drops the kept support points, since they were placed on the old slices.
        clear();
        std::vector<TriMesh> meshes;
        meshes.reserve(info.meshes.size());
        for (size_t i = 0; i < info.meshes.size(); ++i)
            meshes.emplace_back(info.meshes[i].mesh, info.meshes[i].matrix, static_cast<int32_t>(i));
        Duvire duvire;
        duvire.setProgressCallback(callback, userData, start, end);
        duvire.doSlice(meshes, info.slcs, param.layerHeight, m_sliceData);
        // Stored after slicing, so the next sameModels compares against the input these slices
        // were made from.
        m_modelInfo.meshes = info.meshes;
        m_modelInfo.slcs = info.slcs;
        m_modelInfo.box = info.box;
        m_layerHeight = param.layerHeight;
        resliced = true;
    }
    // needOptimize must stay on the left: it also stores the new clearances, and with resliced
    // first that store would be skipped after a re-slice, leaving optimizeData to grow by stale
    // distances.
    if (needOptimize(param) || resliced)
        optimizeData();
}

bool ModelSliceData::needOptimize(const SupportParam& param)
{
    // Clearance above the base is 0.65 of the post size, so a 1.0 mm post gives 650 um; the base
    // clearance is half the base size, so 2.0 mm gives 1000 um.
    const int64_t expand = clearance(param.postSize * 0.65f * 1000.0f + 0.5f);
    const int64_t baseExpand = clearance(param.baseSize * 0.5f * 1000.0f + 0.5f);
    const int32_t baseLayers = param.baseLayers;
    if (expand == m_expandDistance && baseExpand == m_baseExpandDistance && baseLayers == m_baseLayerCount)
        return false;
    m_expandDistance = expand;
    m_baseExpandDistance = baseExpand;
    m_baseLayerCount = baseLayers;
    return true;
}

namespace {

bool sameParam(const SupportParam& a, const SupportParam& b)
{
    return a.type == b.type && a.overhangAngle == b.overhangAngle && a.pointSpacing == b.pointSpacing &&
           a.layerHeight == b.layerHeight && a.edgePoints == b.edgePoints && a.touchPlatOnly == b.touchPlatOnly &&
           a.linkPillars == b.linkPillars && a.sphereContacts == b.sphereContacts &&
           a.clipAtModelStart == b.clipAtModelStart && a.zOffset == b.zOffset && a.postSize == b.postSize &&
           a.tipSize == b.tipSize && a.sphereSize == b.sphereSize && a.baseSize == b.baseSize &&
           a.segments == b.segments && a.tipLayers == b.tipLayers && a.baseLayers == b.baseLayers &&
           a.modelLift == b.modelLift;
}

bool sameBox(const zqmesh::AABB& a, const zqmesh::AABB& b)
{
    return a.min == b.min && a.max == b.max;
}

} // namespace

bool ModelSliceData::findPoints(const SupportParam& param, const std::vector<zqmesh::AABB>& boxes,
                                std::vector<SupportPath>& points) const
{
    // Kept points are reused only for exactly equal parameters (floats compared with ==) and the
    // same model boxes in the same order.
    if (!m_pointsKept || !sameParam(param, m_pointsParam) || boxes.size() != m_pointsBoxes.size())
        return false;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!sameBox(boxes[i], m_pointsBoxes[i]))
            return false;
    points = m_points;
    return true;
}

void ModelSliceData::keepPoints(const SupportParam& param, const std::vector<zqmesh::AABB>& boxes,
                                const std::vector<SupportPath>& points)
{
    m_pointsParam = param;
    m_pointsBoxes = boxes;
    m_points = points;
    m_pointsKept = true;
}

void ModelSliceData::clear()
{
    // The points belong to these slices, so they go with them.
    m_pointsKept = false;
    std::vector<SupportPath>().swap(m_points);
    std::vector<zqmesh::AABB>().swap(m_pointsBoxes);
    // swap with empty containers so the memory of a large slicing is returned,
    // not only its elements destroyed.
    std::vector<LayerData>().swap(m_sliceData.layers);
    std::vector<AABB2i>().swap(m_layerBoxes);
    std::vector<std::vector<ModelPathPolygons>>().swap(m_modelPolygons);
    std::vector<std::vector<ModelPathPolygons>>().swap(m_expandedPolygons);
    std::vector<MeshInfo>().swap(m_modelInfo.meshes);
    std::vector<SlcInfo>().swap(m_modelInfo.slcs);
}

void ModelSliceData::optimizeData()
{
    const size_t n = m_sliceData.layers.size();
    // All three tables are sized to the layer count before the parallel loop, which only writes
    // into existing entries.
    m_modelPolygons.resize(n);
    m_expandedPolygons.resize(n);
    m_layerBoxes.resize(n);
    // Each layer writes only its own entries.
    parallelFor(n, [this](size_t e) {
        const std::vector<ModelData>& models = m_sliceData.layers[e].models;
        // A layer without model entries leaves its table entries and its box as they were.
        if (models.empty())
            return;
        std::vector<ModelPathPolygons>& exact = m_modelPolygons[e];
        std::vector<ModelPathPolygons>& expanded = m_expandedPolygons[e];
        exact.resize(models.size());
        expanded.resize(models.size());
        // Layers below the base layer count use the base clearance; with m_baseLayerCount 3,
        // layers 0 to 2 grow by m_baseExpandDistance.
        const int64_t d = static_cast<int64_t>(e) < m_baseLayerCount ? m_baseExpandDistance : m_expandDistance;
        ClipperLib::Paths grown;
        for (size_t u = 0; u < models.size(); ++u) {
            ModelPathPolygons& record = exact[u];
            record.id = models[u].id;
            record.polygons.clear();
            record.box = AABB2i();
            updatePathPolygons(models[u].polygons, record.polygons);
            updateAABB(record.polygons, record.box);
            // Only the exact boxes feed the layer box, not the grown ones, so layerAABB callers
            // supply their own margin.
            m_layerBoxes[e].merge(record.box);

            grown.clear();
            Polygon::offset(models[u].polygons, offsetDelta(d), grown);
            ModelPathPolygons& wide = expanded[u];
            wide.id = models[u].id;
            wide.polygons.clear();
            wide.box = AABB2i();
            updatePathPolygons(grown, wide.polygons);
            updateAABB(wide.polygons, wide.box);
        }
    });
}

void ModelSliceData::updatePathPolygons(const ClipperLib::Paths& paths, std::vector<PathPolygon>& out)
{
    // Empty input leaves out unchanged; callers clear it first.
    if (paths.empty())
        return;
    Parts parts;
    Polygon::split(paths, parts);
    out.resize(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        out[p].resize(parts[p].size());
        for (size_t r = 0; r < parts[p].size(); ++r) {
            // The box is taken before the ring's points are moved out of parts.
            out[p][r].box = Polygon::aabb(parts[p][r]);
            out[p][r].path = std::move(parts[p][r]);
        }
    }
}

void ModelSliceData::updateAABB(const std::vector<PathPolygon>& polygons, AABB2i& box)
{
    if (polygons.empty())
        return;
    // Only ring 0 counts, as the holes lie inside it; an empty list leaves the caller's box as it
    // was, so callers reset it first.
    box = AABB2i();
    for (const PathPolygon& polygon : polygons)
        if (!polygon.empty())
            box.merge(polygon[0].box);
}

bool ModelSliceData::isPointInPolygon(const ClipperLib::IntPoint& p, const PathPolygon& polygon)
{
    // The outer ring is checked box first, then exactly; a point inside any hole is then outside
    // the polygon.
    if (polygon.empty() || !polygon[0].box.contains(p.X, p.Y) || !Polygon::isPointInPolygon(polygon[0].path, p))
        return false;
    for (size_t r = 1; r < polygon.size(); ++r)
        if (polygon[r].box.contains(p.X, p.Y) && Polygon::isPointInPolygon(polygon[r].path, p))
            return false;
    return true;
}

bool ModelSliceData::isPointInPolygon(const ClipperLib::IntPoint& p, int32_t layer, bool expanded, int32_t& id) const
{
    const std::vector<std::vector<ModelPathPolygons>>& table = expanded ? m_expandedPolygons : m_modelPolygons;
    if (layer < 0 || static_cast<size_t>(layer) >= table.size()) {
        zqmesh::logText("[%s] %i line support out of range: layer (%i), total (%i)\n", baseName(__FILE__), __LINE__,
                    layer, static_cast<int>(table.size()));
        return false;
    }
    // The first model whose box and a polygon hold the point wins; id is written only on success.
    for (const ModelPathPolygons& record : table[static_cast<size_t>(layer)]) {
        if (!record.box.contains(p.X, p.Y))
            continue;  // the record's box holds every outer ring of its polygons
        for (const PathPolygon& polygon : record.polygons)
            if (isPointInPolygon(p, polygon)) {
                id = record.id;
                return true;
            }
    }
    return false;
}

// Unlike the tables, this grows every model's cross-section by distance on each call, so the cost
// rises with model count and polygon size.
bool ModelSliceData::isPointInPolygon(const ClipperLib::IntPoint& p, int32_t layer, float distance, int32_t& id) const
{
    if (layer < 0 || static_cast<size_t>(layer) >= m_modelPolygons.size()) {
        zqmesh::logText("[%s] %i line support outofrange: layer (%i), total (%i)\n", baseName(__FILE__), __LINE__,
                    layer, static_cast<int>(m_modelPolygons.size()));
        return false;
    }
    // After optimizeData the tables and slices have the same length; this guards the slices, which
    // are what is read here.
    if (static_cast<size_t>(layer) >= m_sliceData.layers.size())
        return false;
    const std::vector<ModelData>& models = m_sliceData.layers[static_cast<size_t>(layer)].models;
    if (models.empty())
        return false;
    // 0.3 mm gives 300.5, kept as a 300 um offset.
    const int d = offsetDelta(clearance(distance * 1000.0f + 0.5f));
    ClipperLib::Paths grown;
    std::vector<PathPolygon> polygons;
    for (const ModelData& model : models) {
        grown.clear();
        Polygon::offset(model.polygons, d, grown);
        polygons.clear();
        updatePathPolygons(grown, polygons);
        for (const PathPolygon& polygon : polygons)
            if (isPointInPolygon(p, polygon)) {
                id = model.id;
                return true;
            }
    }
    return false;
}

AABB2i ModelSliceData::layerAABB(int32_t layer, int64_t margin) const
{
    if (layer < 0 || static_cast<size_t>(layer) >= m_layerBoxes.size())
        return AABB2i();
    AABB2i box = m_layerBoxes[static_cast<size_t>(layer)];
    // An empty box is returned without the margin so it stays empty.
    if (box.isEmpty())
        return box;
    box.minX -= margin;
    box.minY -= margin;
    box.maxX += margin;
    box.maxY += margin;
    return box;
}

} // namespace support
