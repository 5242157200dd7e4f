/*
 * Turns sliced layers into the regions that need support. makeLayout and makeArea first call
 * initParam, which converts the millimetre parameters into micrometre member values.
 * preProcessSliceData then smooths every model outline, and makeSupportArea compares each layer's
 * parts with the layer below to find overhang beyond the allowed angle. Layers run in parallel and
 * report progress into the sub-ranges set by setProgressCallback, and makeLayout finally hands the
 * areas to makeSupportPoint.
 */
#include "layout/SupportLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Parallel.h"
#include "geometry/Polygon.h"

namespace support {

using ClipperLib::Paths;

namespace {

// Truncation toward zero into 32 bits, saturating (the entry points have
// already refused non-finite parameters; this keeps absurd sizes defined).
int32_t truncInt(double v)
{
    if (!(v > -2147483648.0))
        return v != v ? 0 : std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// mm to um: times 1000, plus 0.5, single precision, truncated.
int32_t micrometres(float mm)
{
    return truncInt(mm * 1000.0f + 0.5f);
}

// Where a tangent of the overhang angle is taken the angle stays within
// [1, 89] degrees: 0 and 90 have no usable tangent.
float clampAngle(float degrees)
{
    return std::min(89.0f, std::max(1.0f, degrees));
}

// Exact equality of point sequences: the same outline starting at another point or running the
// other way counts as different.
bool samePaths(const Paths& a, const Paths& b)
{
    return a == b;
}

} // namespace

// Preprocessing takes the first 10% of the range, areas 65% and points the rest. For example, 0 to
// 100 splits into 0–10, 10–75 and 75–100, each bound truncated to int.
void SupportLayout::setProgressCallback(zqmesh::ProgressCallback callback, void* userData, int start, int end)
{
    m_callback = callback;
    m_userData = userData;
    const double span = static_cast<double>(end - start);
    m_progressStart = start;
    m_preprocessEnd = m_areaStart = static_cast<int>(0.1 * span + start);
    m_areaEnd = m_pointStart = static_cast<int>(0.65 * span + m_preprocessEnd);
    m_progressEnd = end;
}

void SupportLayout::initParam(const SupportParam& param, const std::vector<zqmesh::AABB>& boxes)
{
    m_layerThickness = micrometres(param.layerHeight);
    const float angle = clampAngle(param.overhangAngle);
    // How far one layer may reach past the one below. 0.05 mm layers give 50 µm, and at 60° tan is
    // about 1.732, giving 86 µm. Its square, 7396, is the minimum area of kept pieces.
    m_overhangStep = truncInt(std::tan(angle / 180.0f * 3.1415927f) * static_cast<float>(m_layerThickness));
    m_overhangStepSquare = static_cast<int64_t>(m_overhangStep) * m_overhangStep;
    m_pointSpacing = micrometres(param.pointSpacing);
    m_halfPointSpacing = m_pointSpacing / 2;
    m_tipRadius = truncInt(param.tipSize * 0.5f * 1000.0f + 0.5f);
    m_minDistance = micrometres(param.postSize < param.pointSpacing ? param.postSize : param.pointSpacing);
    m_halfMinDistance = m_minDistance / 2;
    // 1 mm spacing gives 870 µm between rows, half 435.
    m_rowSpacing = truncInt(static_cast<double>(m_pointSpacing) * 0.87);
    m_halfRowSpacing = m_rowSpacing / 2;
    m_nearWidth = m_minDistance;
    // The margin grows with layer height and stays within 12 to 50: 0.05 mm gives round(12.5) =
    // 13, 0.1 mm gives 25, and 0.2 mm or more gives 50.
    const double margin = std::round(static_cast<double>(param.layerHeight * 50.0f) / 0.2);
    m_smoothMargin = static_cast<int32_t>(std::min(50.0, std::max(12.0, margin)));
    m_edgePoints = param.edgePoints;
    m_clipAtModelStart = param.clipAtModelStart;
    // One start layer per box, in box order, never below 0; preProcessSliceData looks it up by a
    // model's position j in each layer.
    for (const zqmesh::AABB& box : boxes) {
        const float start = std::round((param.zOffset + box.min.z) / param.layerHeight);
        m_modelStartLayers.push_back(std::max(0, truncInt(start)));
    }
}

void SupportLayout::makeLayout(const SliceData& slices, const SupportParam& param,
                               const std::vector<zqmesh::AABB>& boxes, std::vector<SupportPath>& paths)
{
    initParam(param, boxes);
    SupportArea area;
    {
        SliceData cleaned;
        preProcessSliceData(slices, cleaned);
        makeSupportArea(cleaned, area);
    }
    makeSupportPoint(area, paths);
}

void SupportLayout::makeArea(const SliceData& slices, const SupportParam& param, SupportArea& area)
{
    // Without boxes this call adds no start layers.
    initParam(param, {});
    SliceData cleaned;
    preProcessSliceData(slices, cleaned);
    makeSupportArea(cleaned, area);
}

void SupportLayout::preProcessSliceData(const SliceData& in, SliceData& out)
{
    const size_t count = in.layers.size();
    out.layers.resize(count);
    parallelFor(
        count,
        [&](size_t i) {
            const std::vector<ModelData>& models = in.layers[i].models;
            out.layers[i].models.resize(models.size());
            for (size_t j = 0; j < models.size(); ++j) {
                ModelData& entry = out.layers[i].models[j];
                entry.id = models[j].id;
                // A model without a start layer (none was given for it) is not clipped.
                const bool clipped = m_clipAtModelStart && j < m_modelStartLayers.size() &&
                                     static_cast<int64_t>(i) >= m_modelStartLayers[j];
                // From its start layer upward, a clipped model keeps its id but gets an empty
                // outline.
                if (clipped)
                    continue;
                // Shrinks then grows back, so features narrower than about twice the margin
                // vanish; points are then thinned with tolerance and distance 10.
                Polygon::offset(models[j].polygons, -m_smoothMargin, m_smoothMargin, entry.polygons);
                Polygon::optimizePolygons(entry.polygons, 10, 10);
            }
        },
        [&](size_t done) {
            // Scaled in 64 bits so that range times count cannot overflow int.
            report(static_cast<int>(m_progressStart + static_cast<int64_t>(m_preprocessEnd - m_progressStart) *
                                                          static_cast<int64_t>(done) / static_cast<int64_t>(count)));
        });
}

void SupportLayout::makeSupportArea(const SliceData& slices, SupportArea& area)
{
    const size_t count = slices.layers.size();
    area.resize(count);
    // Each layer reads its own slices and the ones below, and writes only its own areas.
    parallelFor(
        count,
        [&](size_t i) {
            // Layer 0 has nothing below it and keeps an empty area list.
            if (i == 0)
                return;
            const std::vector<ModelData>& below = slices.layers[i - 1].models;
            // Boxes of the models below are computed once per layer and shared by all its parts.
            std::vector<AABB2i> belowBoxes;
            for (const ModelData& m : below)
                belowBoxes.push_back(Polygon::aabb(m.polygons));
            const std::vector<ModelData>& models = slices.layers[i].models;
            std::vector<ModelArea>& layer = area[i];
            layer.resize(models.size());
            for (size_t j = 0; j < models.size(); ++j) {
                layer[j].modelIndex = models[j].id;
                Parts parts;
                Polygon::split(models[j].polygons, parts);
                layer[j].parts.resize(parts.size());
                for (size_t p = 0; p < parts.size(); ++p) {
                    PartArea& pa = layer[j].parts[p];
                    makeSupportArea(parts[p], below, belowBoxes, pa.area);
                    // Compared before the move, which empties parts[p]. isolated holds only when
                    // the area is point for point the part itself.
                    pa.info.isolated = samePaths(pa.area, parts[p]);
                    pa.info.polygons = std::move(parts[p]);
                }
            }
        },
        [&](size_t done) {
            report(static_cast<int>(m_areaStart + static_cast<int64_t>(m_areaEnd - m_areaStart) *
                                                      static_cast<int64_t>(done) / static_cast<int64_t>(count)));
        });
}

void SupportLayout::makeSupportArea(const Paths& part, const std::vector<ModelData>& below, Paths& out)
{
    std::vector<AABB2i> belowBoxes;
    for (const ModelData& m : below)
        belowBoxes.push_back(Polygon::aabb(m.polygons));
    makeSupportArea(part, below, belowBoxes, out);
}

void SupportLayout::makeSupportArea(const Paths& part, const std::vector<ModelData>& below,
                                    const std::vector<AABB2i>& belowBoxes, Paths& out)
{
    out.clear();
    const int e = m_smoothMargin;
    Paths diff;
    // diff is the part minus every overlapping model below. false means nothing is left, so the
    // part is fully supported and out stays empty.
    if (!makeDiffArea(part, below, belowBoxes, diff))
        return;
    // Drops overhang slivers narrower than about 2e.
    stableOffsetRemove(diff, e, diff);
    Paths supported;
    Polygon::difference(part, diff, supported);
    // supported is the part resting on the layer below, shrunk by e. Growing it by e + step gives
    // the area the angle lets this layer reach, and by e + nearWidth the zone close to support.
    Polygon::offset(supported, -e, supported);
    Paths reach, nearZone;
    Polygon::offset(supported, e + m_overhangStep, reach);
    Polygon::offset(supported, e + m_nearWidth, nearZone);
    // What remains lies beyond the allowed overhang; the second cleanup drops pieces narrower than
    // about 4 or with area under 4.
    Polygon::difference(diff, reach, diff);
    stableOffsetRemove(diff, 2, diff);

    const double minArea = static_cast<double>(m_overhangStepSquare);
    Parts pieces;
    Polygon::split(diff, pieces);
    Paths far, grown, rim;
    for (const Part& piece : pieces) {
        // far is the piece away from the near zone. If no part of it reaches step squared, the
        // whole piece is output. Otherwise far is output, plus the rim left after removing far
        // grown by max(half row spacing, near width); the band between them is not output.
        Polygon::difference(piece, nearZone, far);
        Polygon::removeTinyPolygon(far, minArea);
        if (far.empty()) {
            out.insert(out.end(), piece.begin(), piece.end());
            continue;
        }
        out.insert(out.end(), far.begin(), far.end());
        Polygon::offset(far, std::max(m_halfRowSpacing, m_nearWidth), grown);
        Polygon::difference(piece, grown, rim);
        Polygon::removeTinyPolygon(rim, minArea);
        out.insert(out.end(), rim.begin(), rim.end());
    }
}

bool SupportLayout::makeDiffArea(const Paths& part, const std::vector<ModelData>& below, Paths& out)
{
    std::vector<AABB2i> belowBoxes;
    for (const ModelData& m : below)
        belowBoxes.push_back(Polygon::aabb(m.polygons));
    return makeDiffArea(part, below, belowBoxes, out);
}

bool SupportLayout::makeDiffArea(const Paths& part, const std::vector<ModelData>& below,
                                 const std::vector<AABB2i>& belowBoxes, Paths& out)
{
    out = part;
    // Taken once from the whole part, since subtraction only shrinks out and the box still covers
    // it.
    const AABB2i box = Polygon::aabb(out);
    for (size_t m = 0; m < below.size(); ++m) {
        if (!belowBoxes[m].overlaps(box))
            continue;
        Polygon::difference(out, below[m].polygons, out);
        // Tiny leftovers are removed only after a subtraction has changed the part; an untouched
        // part comes back whole with true.
        if (!samePaths(out, part)) {
            Polygon::removeTinyPolygon(out, static_cast<double>(m_overhangStepSquare));
            if (out.empty())
                return false;
        }
    }
    return true;
}

void SupportLayout::stableOffsetRemove(const Paths& in, int a, Paths& out)
{
    Paths t;
    Polygon::offset(in, -a, t);
    if (t.empty()) {
        out.clear();
        return;
    }
    // Survivors of the shrink are grown back by a plus the margin and then intersected with the
    // input, so they keep their original outline while parts narrower than about 2a disappear.
    // With a = 13, leftovers under 169 in area are dropped.
    Polygon::offset(t, a + m_smoothMargin, t);
    Polygon::intersect(in, t, out);
    Polygon::removeTinyPolygon(out, static_cast<double>(static_cast<int64_t>(a) * a));
}

} // namespace support
