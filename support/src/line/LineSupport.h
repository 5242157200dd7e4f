#ifndef SUPPORT_LINESUPPORT_H
#define SUPPORT_LINESUPPORT_H

#include <cstdint>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "base/Progress.h"
#include "geometry/AABB2i.h"
#include "layout/SupportLayout.h"
#include "layout/SupportPath.h"
#include "slice/PathPolygon.h"

namespace support {

class ModelSliceData;

// Line supports: square columns on a regular grid of stations. Each station
// walks the support areas from the bottom up, starts a column on the layers
// where an overhang needs one, and runs each column down to the model or the
// plate. One object serves one run (or one hand-placed line, which only asks
// intersect); it reads the slice cache, which must not change meanwhile.
class LineSupport {
public:
    explicit LineSupport(ModelSliceData* sliceCache);
    ~LineSupport();

    // Free gap between neighbouring columns and the side of a column, um.
    void setStationSpace(int64_t space) { m_stationSpace = space; }
    void setBoxLength(int64_t length) { m_boxLength = length; }

    // Appends one two-point path (top, bottom) per column. Reports start +
    // a tenth, the station pass up to a quarter of the rest, then end.
    int generateSupport(std::vector<SupportPath>& paths, const SupportLayout::SupportArea& area,
                        zqmesh::ProgressCallback callback, void* userData, int start, int end);

    // The areas per layer and model as polygons with boxes.
    void optimizeSupportArea(const SupportLayout::SupportArea& area);
    static void optimizePathPolygon(const std::vector<SupportLayout::PartArea>& parts, std::vector<PathPolygon>& out);
    static void calculateAABB(const std::vector<PathPolygon>& polygons, AABB2i& box);
    // The union of the boxes of every area entry.
    void calculateStationAABB(AABB2i& box) const;
    void generateSupportByStation(std::vector<SupportPath>& paths, zqmesh::ProgressCallback callback,
                                  void* userData, int start, int end);
    // Runs the candidates of one station (highest first) down to the model or the plate.
    void updateSupportPath(std::vector<SupportPath>& paths);

    // Is the point inside an area of that layer? On success id is the area's model.
    bool isPointInLayerPolygon(const ClipperLib::IntPoint& p, int layer, int32_t& id) const;
    static bool isPointInPolygon(const ClipperLib::IntPoint& p, const PathPolygon& polygon);
    // Does the square of half side h around p share a point with an area of that layer?
    bool isIntersectLayerPolygon(const ClipperLib::IntPoint& p, int64_t h, int layer, int32_t& id) const;
    // Does the closed square with corners a (minimum) and b (maximum) share a point with the polygon?
    static bool isIntersectPolygon(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                                   const PathPolygon& polygon);

    // The first layer, stepping one at a time from `distance` layers below
    // (down) or above the given one, whose model cross-section holds the
    // point: (model id, layer), or (-1, -1).
    std::pair<int32_t, int32_t> intersect(const ClipperLib::IntPoint& p, int layer, bool down, int distance) const;

    int64_t stationSpace() const { return m_stationSpace; }
    int64_t boxLength() const { return m_boxLength; }
    const std::vector<std::vector<ModelPathPolygons>>& layerPolygons() const { return m_layerPolygons; }

private:
    int64_t m_stationSpace = 1000;
    int64_t m_boxLength = 2000;
    ModelSliceData* m_sliceCache;
    std::vector<std::vector<ModelPathPolygons>> m_layerPolygons;

    bool layerInRange(int layer, int line) const;
};

} // namespace support

#endif
