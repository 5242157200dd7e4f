#ifndef SUPPORT_SUPPORTLAYOUT_H
#define SUPPORT_SUPPORTLAYOUT_H

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "SupportParam.h"
#include "base/AABB.h"
#include "base/Progress.h"
#include "geometry/AABB2i.h"
#include "layout/SupportPath.h"
#include "slice/SliceData.h"

namespace support {

// Finds, layer by layer, the areas the overhang angle leaves unsupported and
// places support points on them. One object serves one run: constructed,
// given the progress range, then one makeLayout or makeArea.
class SupportLayout {
public:
    // A part of a model's layer polygons: outer contour first, then holes.
    struct PartInfo {
        ClipperLib::Paths polygons;
        // Bands 20 um wide along each polygon, made on first use.
        std::vector<ClipperLib::Paths> outlineBands;
        // Nothing of the layer below lies under the part: its area is the part itself.
        bool isolated = false;
    };
    struct PartArea {
        ClipperLib::Paths area;  // what needs support on this layer; may be empty
        PartInfo info;
    };
    struct ModelArea {
        int32_t modelIndex = -1;
        std::vector<PartArea> parts;
    };
    // Per layer, one ModelArea per slice entry; layer 0 has none.
    typedef std::vector<std::vector<ModelArea>> SupportArea;

    SupportLayout() = default;

    // Splits [start, end] into preprocessing (10 %), areas (65 %) and points.
    void setProgressCallback(zqmesh::ProgressCallback callback, void* userData, int start, int end);
    // Areas and support points: one path seed per point appended to paths.
    // Boxes are the models' world boxes in model-index order.
    void makeLayout(const SliceData& slices, const SupportParam& param, const std::vector<zqmesh::AABB>& boxes,
                    std::vector<SupportPath>& paths);
    // Areas only, into the caller's (empty) area.
    void makeArea(const SliceData& slices, const SupportParam& param, SupportArea& area);

    void initParam(const SupportParam& param, const std::vector<zqmesh::AABB>& boxes);
    void preProcessSliceData(const SliceData& in, SliceData& out);
    void makeSupportArea(const SliceData& slices, SupportArea& area);
    void makeSupportArea(const ClipperLib::Paths& part, const std::vector<ModelData>& below, ClipperLib::Paths& out);
    bool makeDiffArea(const ClipperLib::Paths& part, const std::vector<ModelData>& below, ClipperLib::Paths& out);
    // Keeps what survives an inward offset by a (in and out may be one list).
    void stableOffsetRemove(const ClipperLib::Paths& in, int a, ClipperLib::Paths& out);

    // Point placement; each routine appends paths and returns how many.
    void makeSupportPoint(SupportArea& area, std::vector<SupportPath>& paths);
    int makeSupportPoint(const ClipperLib::Paths& area, PartInfo& info, std::vector<SupportPath>& paths);
    int makeOuterPolygonsSupportPoint(const ClipperLib::Paths& polygons, std::vector<SupportPath>& paths);
    int makeInnerPolygonsSupportPoint(const ClipperLib::Paths& polygons, std::vector<SupportPath>& paths);
    int makeOuterThinAreaSupportPoint(const ClipperLib::Paths& area, PartInfo& info, std::vector<SupportPath>& paths,
                                      bool force);
    int makeInnerThinAreaSupportPoint(const ClipperLib::Paths& area, std::vector<SupportPath>& paths);
    int makeOuterIsolatedPartSupportPoint(const ClipperLib::Paths& part, PartInfo& info,
                                          std::vector<SupportPath>& paths);
    int makeOuterPathsSupportPoint(const ClipperLib::Paths& lines, std::vector<SupportPath>& paths, int r);
    int makeInnerPathsSupportPoint(const ClipperLib::Paths& lines, std::vector<SupportPath>& paths);
    int makePolygonSupportPoint(const ClipperLib::Path& polygon, std::vector<SupportPath>& paths);
    int makePathSupportPoint(const ClipperLib::Path& line, unsigned from, unsigned to, float a, float b,
                             std::vector<SupportPath>& paths);
    int makeOuterPathSupportPoint(const ClipperLib::Path& line, unsigned from, unsigned to, int r,
                                  std::vector<SupportPath>& paths);
    // Points every `step` along the polyline from vertex `start`, the first one
    // `offset` + `step` after it. Zero-length segments are stepped over; a
    // polyline without length gives one point at its start vertex. Returns the
    // number placed.
    int dumpSupportPoint(const ClipperLib::Path& line, unsigned start, float offset, float step, int count,
                         std::vector<SupportPath>& paths);
    int removeOvercloseTailPoints(std::vector<SupportPath>& paths, int count, int64_t minDistance);
    void updateSupportedArea(SupportArea& area, int layer, const std::vector<SupportPath>& paths, int count);
    static void makeSupportedPolygon(const ClipperLib::IntPoint& p, int64_t r, ClipperLib::Paths& out);
    void findLappedSection(const ClipperLib::Path& line, PartInfo& info, ClipperLib::Paths& out);

    int32_t m_layerThickness = 0;
    int32_t m_overhangStep = 0;
    int64_t m_overhangStepSquare = 0;  // square micrometres; 64-bit, steep angles overflow 32 bits
    int32_t m_pointSpacing = 0;
    int32_t m_halfPointSpacing = 0;
    int32_t m_tipRadius = 0;
    int32_t m_minDistance = 0;
    int32_t m_halfMinDistance = 0;
    int32_t m_rowSpacing = 0;
    int32_t m_halfRowSpacing = 0;
    int32_t m_nearWidth = 0;
    int32_t m_smoothMargin = 0;
    bool m_edgePoints = true;
    bool m_clipAtModelStart = false;
    std::vector<int32_t> m_modelStartLayers;

    zqmesh::ProgressCallback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_progressStart = 0;
    int m_preprocessEnd = 0;
    int m_areaStart = 0;
    int m_areaEnd = 0;
    int m_pointStart = 0;
    int m_progressEnd = 0;

private:
    void makeSupportArea(const ClipperLib::Paths& part, const std::vector<ModelData>& below,
                         const std::vector<AABB2i>& belowBoxes, ClipperLib::Paths& out);
    bool makeDiffArea(const ClipperLib::Paths& part, const std::vector<ModelData>& below,
                      const std::vector<AABB2i>& belowBoxes, ClipperLib::Paths& out);
    // Centre-line points of thin pieces; pieces with holes are thinned.
    int appendCentreLinePoints(const ClipperLib::Paths& piece, int pruneLength, bool outer, int margin,
                               std::vector<SupportPath>& paths);
    void report(int percent) const
    {
        if (m_callback)
            m_callback(percent, m_userData);
    }
};

} // namespace support

#endif
