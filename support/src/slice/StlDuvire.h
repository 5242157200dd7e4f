#ifndef SUPPORT_STLDUVIRE_H
#define SUPPORT_STLDUVIRE_H

#include <cstdint>
#include <deque>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "base/Progress.h"
#include "slice/SliceData.h"
#include "slice/TriMesh.h"

namespace support {

// Cuts placed meshes into closed contours, one layer at a time at the layer's
// mid-height. Facet cuts are chained through facet neighbours; chains that do
// not close are joined end to end, exactly and then within 50 micrometres.
class StlDuvire {
public:
    // The cut of one facet, directed so that the material lies on its left.
    struct Segment {
        int32_t facet = 0;
        ClipperLib::IntPoint start;
        ClipperLib::IntPoint end;
    };
    typedef std::vector<int32_t> Chain;  // segment indices
    // A chain number: the chain and whether it is walked backwards.
    struct ChainRef {
        int32_t chain;
        bool reversed;
    };

    void setProgressCallback(zqmesh::ProgressCallback callback, void* userData, int start, int end);

    // Resizes out to the layers whose mid-height lies at or below the highest
    // mesh top and fills them.
    void doSlice(const std::vector<TriMesh>& meshes, float layerHeight, SliceData& out);
    // All meshes cut at height z (micrometres), testing every facet.
    void sliceLayer(const std::vector<TriMesh>& meshes, int64_t z, LayerData& out);

    // The facets of one mesh cut at z, in facet order; `facetSegments` maps a
    // facet to its segment (-1: none) and must be all -1 on entry.
    void intersectFacets(const std::vector<Point3i>& vertices, const std::vector<TriFacet>& facets,
                         int64_t z, std::vector<Segment>& segments, std::vector<int32_t>& facetSegments);
    // Cut of the facet whose vertex p is alone on its side of z.
    void instrectFace(const Point3i& p, Point3i a, Point3i b, int64_t z, Segment& segment);
    void generatePolygons(const std::vector<TriFacet>& facets, const std::vector<Segment>& segments,
                          const std::vector<int32_t>& facetSegments, ClipperLib::Paths& paths);
    bool makePolygon(const std::vector<Segment>& segments, const Chain& chain, ClipperLib::Paths& paths);
    void connectUnclosedPaths(const std::vector<Segment>& segments, std::vector<Chain>& chains,
                              ClipperLib::Paths& paths);
    bool makePolygon(const std::vector<Segment>& segments, std::vector<Chain>& chains,
                     const std::deque<ChainRef>& order, ClipperLib::Paths& paths);

private:
    // Contours of one mesh at z from the given facets (in facet order), then
    // cleaned: short paths dropped, overlaps merged, points simplified.
    void sliceMesh(const TriMesh& mesh, const std::vector<int32_t>* candidates, int64_t z,
                   std::vector<int32_t>& facetSegments, ModelData& out);

    zqmesh::ProgressCallback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_progressStart = 0;
    int m_progressEnd = 100;
};

} // namespace support

#endif
