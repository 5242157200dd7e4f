/*
 * Builds column supports on a regular grid of stations laid over the support areas.
 * generateSupport first flattens each layer's per-model part areas into split polygons, each with
 * per-ring and per-model boxes, and stores them in m_layerPolygons, the state every later query
 * reads. It then walks the stations and scans each station's layers upward. A layer whose polygons
 * contain the station yields a candidate on that layer, and a run of layers that only the
 * station's square touches yields one candidate at the run's middle layer. updateSupportPath then
 * drops the candidates, highest first, through the slice cache onto the model below or the plate,
 * and only candidates that gained a bottom point become paths.
 */
#include "line/LineSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SourceName.h"
#include "geometry/Polygon.h"
#include "slice/ModelSliceData.h"
#include "Log.h"

namespace support {

using ClipperLib::IntPoint;

namespace {

// Sign of (b - a) x (c - a); coordinates are 64-bit, so the product needs 128.
int side(const IntPoint& a, const IntPoint& b, int64_t cx, int64_t cy)
{
    // Positive when c lies to the left of the directed line from a to b with Y up, negative when
    // it lies to the right, zero when it lies on the line.
    const __int128 v = static_cast<__int128>(b.X - a.X) * (cy - a.Y) - static_cast<__int128>(b.Y - a.Y) * (cx - a.X);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The closed segment pq meets the closed box: the boxes overlap and the four
// corners do not all lie strictly on one side of the segment's line.
bool segmentMeetsBox(const IntPoint& p, const IntPoint& q, const AABB2i& box)
{
    // The boxes are compared first because the side test treats the segment as an infinite line.
    if (std::max(p.X, q.X) < box.minX || std::min(p.X, q.X) > box.maxX || std::max(p.Y, q.Y) < box.minY ||
        std::min(p.Y, q.Y) > box.maxY)
        return false;
    const int s0 = side(p, q, box.minX, box.minY);
    const int s1 = side(p, q, box.maxX, box.minY);
    const int s2 = side(p, q, box.maxX, box.maxY);
    const int s3 = side(p, q, box.minX, box.maxY);
    // A corner exactly on the line counts as touching.
    const bool allLeft = s0 > 0 && s1 > 0 && s2 > 0 && s3 > 0;
    const bool allRight = s0 < 0 && s1 < 0 && s2 < 0 && s3 < 0;
    return !allLeft && !allRight;
}

bool ringMeetsBox(const PathRing& ring, const AABB2i& box)
{
    if (!ring.box.overlaps(box) || ring.path.empty())
        return false;
    const ClipperLib::Path& path = ring.path;
    // (i + 1) % n includes the closing edge.
    for (size_t i = 0, n = path.size(); i < n; ++i)
        if (segmentMeetsBox(path[i], path[(i + 1) % n], box))
            return true;
    return false;
}

} // namespace

LineSupport::LineSupport(ModelSliceData* sliceCache) : m_sliceCache(sliceCache) {}

LineSupport::~LineSupport() = default;

// The first tenth of the progress range covers the area preparation and the rest covers the
// stations; e.g. a range of 0 to 100 reports 10 after preparation. Always returns 0.
int LineSupport::generateSupport(std::vector<SupportPath>& paths, const SupportLayout::SupportArea& area,
                                 zqmesh::ProgressCallback callback, void* userData, int start, int end)
{
    optimizeSupportArea(area);
    const int s = start + (end - start) / 10;
    if (callback)
        callback(s, userData);
    generateSupportByStation(paths, callback, userData, s, end);
    if (callback)
        callback(end, userData);
    return 0;
}

void LineSupport::optimizeSupportArea(const SupportLayout::SupportArea& area)
{
    // Swapping with an empty vector frees the previous run's memory before the resize.
    std::vector<std::vector<ModelPathPolygons>>().swap(m_layerPolygons);
    m_layerPolygons.resize(area.size());
    for (size_t layer = 0; layer < area.size(); ++layer) {
        const std::vector<SupportLayout::ModelArea>& models = area[layer];
        if (models.empty())
            continue;
        std::vector<ModelPathPolygons>& out = m_layerPolygons[layer];
        out.resize(models.size());
        for (size_t m = 0; m < models.size(); ++m) {
            out[m].id = models[m].modelIndex;
            // Only a model with polygons gets its box computed; the others keep a default box.
            optimizePathPolygon(models[m].parts, out[m].polygons);
            if (!out[m].polygons.empty())
                calculateAABB(out[m].polygons, out[m].box);
        }
    }
}

// All parts' areas go into one list and are split again, so each resulting PathPolygon is one
// outer ring followed by its holes, each ring with its own box. The results are appended to out.
void LineSupport::optimizePathPolygon(const std::vector<SupportLayout::PartArea>& parts, std::vector<PathPolygon>& out)
{
    ClipperLib::Paths all;
    for (const SupportLayout::PartArea& part : parts)
        all.insert(all.end(), part.area.begin(), part.area.end());
    if (all.empty())
        return;
    Parts split;
    Polygon::split(all, split);
    out.reserve(out.size() + split.size());
    for (Part& part : split) {
        PathPolygon polygon(part.size());
        for (size_t r = 0; r < part.size(); ++r) {
            polygon[r].box = Polygon::aabb(part[r]);
            polygon[r].path = std::move(part[r]);
        }
        out.push_back(std::move(polygon));
    }
}

// The outer ring's box bounds its holes, so only ring 0 of each polygon is merged.
void LineSupport::calculateAABB(const std::vector<PathPolygon>& polygons, AABB2i& box)
{
    box = AABB2i();
    for (const PathPolygon& polygon : polygons)
        if (!polygon.empty())
            box.merge(polygon[0].box);
}

void LineSupport::calculateStationAABB(AABB2i& box) const
{
    box = AABB2i();
    for (const std::vector<ModelPathPolygons>& layer : m_layerPolygons)
        for (const ModelPathPolygons& entry : layer)
            box.merge(entry.box);
}

bool LineSupport::layerInRange(int layer, int line) const
{
    if (layer >= 0 && static_cast<size_t>(layer) < m_layerPolygons.size())
        return true;
    // Logs the caller's source line together with the bad layer.
    zqmesh::logText("[%s] %i line support outofrange: layer (%i), total (%i)\n", baseName(__FILE__), line, layer,
                static_cast<int>(m_layerPolygons.size()));
    return false;
}

bool LineSupport::isPointInPolygon(const IntPoint& p, const PathPolygon& polygon)
{
    return ModelSliceData::isPointInPolygon(p, polygon);
}

// Sets id to the first matching model in layer order, and leaves it unchanged when nothing
// contains p.
bool LineSupport::isPointInLayerPolygon(const IntPoint& p, int layer, int32_t& id) const
{
    if (!layerInRange(layer, __LINE__))
        return false;
    for (const ModelPathPolygons& entry : m_layerPolygons[static_cast<size_t>(layer)]) {
        if (!entry.box.contains(p.X, p.Y))
            continue;
        for (const PathPolygon& polygon : entry.polygons)
            if (isPointInPolygon(p, polygon)) {
                id = entry.id;
                return true;
            }
    }
    return false;
}

// True when the square of half-width h around p shares a point with any polygon of the layer. Each
// model box is grown by h, so a square that reaches into it from outside is not rejected.
bool LineSupport::isIntersectLayerPolygon(const IntPoint& p, int64_t h, int layer, int32_t& id) const
{
    if (!layerInRange(layer, __LINE__))
        return false;
    const IntPoint a(p.X - h, p.Y - h), b(p.X + h, p.Y + h);
    for (const ModelPathPolygons& entry : m_layerPolygons[static_cast<size_t>(layer)]) {
        if (entry.box.isEmpty())
            continue;
        AABB2i grown = entry.box;
        grown.minX -= h;
        grown.minY -= h;
        grown.maxX += h;
        grown.maxY += h;
        if (!grown.contains(p.X, p.Y))
            continue;
        for (const PathPolygon& polygon : entry.polygons)
            if (isIntersectPolygon(a, b, polygon)) {
                id = entry.id;
                return true;
            }
    }
    return false;
}

bool LineSupport::isIntersectPolygon(const IntPoint& a, const IntPoint& b, const PathPolygon& polygon)
{
    if (polygon.empty())
        return false;
    AABB2i square;
    square.merge(a.X, a.Y);
    square.merge(b.X, b.Y);
    if (!polygon[0].box.overlaps(square))
        return false;
    // Closed square and closed polygon share a point exactly when a boundary
    // edge of the polygon meets the square, or else the square lies wholly
    // inside the polygon (then its corner a does, off every boundary).
    for (const PathRing& ring : polygon)
        if (ringMeetsBox(ring, square))
            return true;
    // PointInPolygon gives 1 strictly inside, 0 outside and -1 on the boundary; a corner on the
    // boundary was already caught by the ring test.
    if (ClipperLib::PointInPolygon(a, polygon[0].path) != 1)
        return false;
    // A point inside a hole is outside the polygon; each hole's box is checked before the exact
    // test.
    for (size_t r = 1; r < polygon.size(); ++r)
        if (polygon[r].box.contains(a.X, a.Y) && ClipperLib::PointInPolygon(a, polygon[r].path) == 1)
            return false;
    return true;
}

void LineSupport::generateSupportByStation(std::vector<SupportPath>& paths, zqmesh::ProgressCallback callback,
                                           void* userData, int start, int end)
{
    AABB2i box;
    calculateStationAABB(box);
    // Station pitch: one support box plus the spacing between stations.
    const int64_t p = m_boxLength + m_stationSpace;
    // A pitch below a micrometre has no grid.
    if (box.isEmpty() || p < 1)
        return;
    const int64_t spanX = box.maxX - box.minX + p;
    const int64_t spanY = box.maxY - box.minY + p;
    // Stations per row and column, with the leftover split between both sides to centre the grid.
    // Example: width 10000 and pitch 3000 give a span of 13000, 4 columns and 1000 left over, so
    // stations sit at 500, 3500, 6500 and 9500 from minX.
    const int64_t columns = spanX / p;
    const int64_t rows = spanY / p;
    // The stations share a quarter of the progress range: after the last one, progress stands at
    // start + (end - start) / 4, and generateSupport then reports end.
    const double step = static_cast<double>(end - start) / (4.0 * static_cast<double>(columns) * static_cast<double>(rows));
    double progress = 0.0;
    int64_t reported = 0;
    const int layers = static_cast<int>(m_layerPolygons.size());
    // Half-width of the square around each station in the touch test, a quarter of the box length.
    const int64_t half = m_boxLength / 4;

    for (int64_t y = box.minY + (spanY % p) / 2; y <= box.maxY; y += p) {
        for (int64_t x = box.minX + (spanX % p) / 2; x <= box.maxX; x += p) {
            const IntPoint station(x, y);
            std::vector<SupportPath> candidates;
            int runStart = -1, runEnd = -1;
            int32_t id = -1;
            // Candidates are inserted at the front, so with layers scanned upward the list ends up
            // highest first. The model index is whatever the last layer test wrote into id.
            auto addCandidate = [&](int layer) {
                SupportPath c;
                c.points.emplace_back(station, layer);
                c.normal = zqmesh::Vector3(0.0f, 0.0f, -1.0f);
                c.topContact = true;
                c.bottomContact = true;
                c.modelIndex = id;
                candidates.insert(candidates.begin(), std::move(c));
            };
            for (int layer = 0; layer < layers; ++layer) {
                // The station's square misses this layer, so an open run of touching layers closes
                // into one candidate at its middle layer.
                if (!isIntersectLayerPolygon(station, half, layer, id)) {
                    if (runStart >= 0) {
                        addCandidate((runEnd + runStart) / 2);
                        runStart = runEnd = -1;
                    }
                } else if (isPointInLayerPolygon(station, layer, id)) {
                    addCandidate(layer);
                    runStart = runEnd = -1;
                } else {
                    // The layer is only touched, not contained, so it extends the run. A run still
                    // open after the top layer adds no candidate.
                    if (runStart < 0)
                        runStart = layer;
                    runEnd = layer;
                }
            }
            // Only candidates that gained a second point, a landing on the model or the plate,
            // become paths.
            updateSupportPath(candidates);
            for (SupportPath& c : candidates)
                if (c.points.size() > 1)
                    paths.push_back(std::move(c));

            progress += step;
            const int64_t whole = static_cast<int64_t>(progress);
            // The callback fires only when the whole-number progress grows.
            if (whole > reported) {
                reported = whole;
                if (callback)
                    callback(start + static_cast<int>(whole), userData);
            }
        }
    }
}

// Drops each candidate, highest first, to the nearest slice layer below that contains its station.
// A landing at least 3 layers down adds the bottom point; a shorter one adds nothing, so the
// caller drops that candidate (e.g. top 10 landing on 8). A candidate with no model below reaches
// the plate at layer 0, and the lower candidates left after it keep one point and are dropped.
void LineSupport::updateSupportPath(std::vector<SupportPath>& candidates)
{
    int32_t id = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        SupportPath& c = candidates[i];
        const SupportPoint top = c.points.front();
        bool landed = false;
        for (int n = top.layer - 1; n >= 0; --n) {
            if (m_sliceCache->isPointInPolygon(top, n, false, id)) {
                // Shorter than three layers the column is not made.
                if (top.layer - n >= 3)
                    c.points.emplace_back(top, n);
                landed = true;
                break;
            }
        }
        if (landed)
            continue;
        c.points.emplace_back(top, 0);
        // On the plate: the station's lower candidates stand under this column.
        return;
    }
}

// Finds the nearest slice layer containing p and returns its model id and layer, searching down
// from layer - distance or up from layer + distance; (-1, -1) when none is found. The downward
// start is clamped into the slice range, and with no slices neither loop runs.
std::pair<int32_t, int32_t> LineSupport::intersect(const IntPoint& p, int layer, bool down, int distance) const
{
    const int count = m_sliceCache->layerCount();
    int32_t id = -1;
    if (down) {
        // Layers above the slices hold nothing: the walk starts at the top one.
        const int from = std::min(std::max(layer - distance, 0), count - 1);
        for (int n = from; n >= 0; --n)
            if (m_sliceCache->isPointInPolygon(p, n, false, id))
                return {id, n};
        return {-1, -1};
    }
    const int from = std::max(layer + distance, 0);
    for (int n = from; n < count; ++n)
        if (m_sliceCache->isPointInPolygon(p, n, false, id))
            return {id, n};
    return {-1, -1};
}

} // namespace support
