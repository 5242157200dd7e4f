#ifndef SUPPORT_PILLARSUPPORT_H
#define SUPPORT_PILLARSUPPORT_H

#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "SupportParam.h"
#include "base/Progress.h"
#include "layout/SupportPath.h"
#include "tree/PathNode.h"

namespace support {

class ModelSliceData;

// Pillar supports: from each contact seed a short tip along the surface
// normal, then a plumb line down to the plate or onto the model below, with a
// foot in the lowest layers; pillars hugging the model all the way are dropped
// and, when asked, neighbouring pillars are braced. One object serves one run
// and reads the slice cache, which must not change meanwhile.
class PillarSupport {
public:
    explicit PillarSupport(ModelSliceData* sliceData);
    ~PillarSupport() = default;

    // Shapes every seed and fills nodes with the pillars (and the braces
    // before them when linkPillars is set). Returns 0.
    int generatePaths(std::vector<std::shared_ptr<PathNode>>& nodes, const std::vector<SupportPath>& paths,
                      const SupportParam& param, zqmesh::ProgressCallback callback, void* userData, int start,
                      int end);

    void makeSupportTop(std::vector<SupportPath>& paths, const SupportParam& param);
    void makeSupportPath(std::vector<SupportPath>& paths, const SupportParam& param,
                         zqmesh::ProgressCallback callback, void* userData, int start, int end);
    void makeSupportBase(std::vector<SupportPath>& paths, const SupportParam& param);
    void removeAttachedSupport(std::vector<SupportPath>& paths, const SupportParam& param);
    // The first of sixteen probes on the circle of the tip radius around p
    // inside the model at that layer.
    bool getPointInPolygon(const ClipperLib::IntPoint& p, int layer, const SupportParam& param,
                           ClipperLib::IntPoint& out);
    // True when no layer between the path's ends has the path inside the model.
    bool checkPath(const SupportPath& path);

    static ClipperLib::IntPoint getIinterpolationPoint(const std::vector<SupportPoint>& points, int layer);
    static void updateProgress(zqmesh::ProgressCallback callback, void* userData, int start, int end, float fraction);

    SupportParam m_param;
    ModelSliceData* m_sliceData;
};

} // namespace support

#endif
