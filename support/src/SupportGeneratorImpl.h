#ifndef SUPPORT_SUPPORTGENERATORIMPL_H
#define SUPPORT_SUPPORTGENERATORIMPL_H

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "ModelInfo.h"
#include "SupportParam.h"
#include "SupportRenderMesh.h"
#include "SupportStructure.h"
#include "base/AABB.h"
#include "base/Progress.h"
#include "base/Vector.h"
#include "layout/SupportLayout.h"
#include "layout/SupportPath.h"
#include "layout/SupportPoint.h"

namespace support {

class PathNode;
class SupportMesh;

typedef std::vector<std::vector<std::shared_ptr<SupportStructure>>> SupportResults;

// The work behind the facade; made for one call, without state of its own.
class SupportGeneratorImpl {
public:
    // Dispatches on the type: Line and Pillar run their pipelines, every other
    // value the tree pipeline. A block no stage can work with gives one empty
    // list per filter entry.
    int generateSupport(SupportResults& results, const std::vector<int>& filter, const ModelInfo& info,
                        const SupportParam& param, zqmesh::ProgressCallback callback, void* userData);

    // The tree pipeline: slicing 0-10, support points 10-20, path filtering
    // 20-22, growth 22-95, structures, 100.
    int generateTreeSupport(SupportResults& results, const std::vector<int>& filter, const ModelInfo& info,
                            const SupportParam& param, zqmesh::ProgressCallback callback, void* userData);
    // Keeps the paths of the listed models, in order.
    static void filterSupportPath(std::vector<SupportPath>& paths, const std::vector<int>& filter);
    // One structure tree per kept root, appended to the list of its model.
    void generateTreeSupportStructure(const SupportMesh& shapes, const std::vector<std::shared_ptr<PathNode>>& nodes,
                                      const SupportParam& param, SupportResults& results);
    std::shared_ptr<SupportStructure> createTreeSupportStructure(const SupportMesh& shapes,
                                                                 const std::shared_ptr<PathNode>& node,
                                                                 const std::shared_ptr<SupportStructure>& parent,
                                                                 const SupportParam& param);
    std::shared_ptr<SupportStructure> convertNodeToStructrue(const SupportMesh& shapes,
                                                             const std::shared_ptr<PathNode>& node,
                                                             const SupportParam& param);
    // One list per filter entry, a copy of the list of the model it names; an
    // entry outside the models gives an empty list.
    static void filterStructures(SupportResults& results, const std::vector<int>& filter);

    // The line pipeline: slicing 0-25, support areas 25-60, area filtering
    // 60-62, columns 62-95, structures, 100.
    int generateLineSupport(SupportResults& results, const std::vector<int>& filter, const ModelInfo& info,
                            const SupportParam& param, zqmesh::ProgressCallback callback, void* userData);
    // One column per path that runs downward from a model, appended to the
    // list of its model; under touchPlatOnly the path must end on the plate.
    void generateLineSupportStructure(const SupportMesh& shapes, const std::vector<SupportPath>& paths,
                                      const SupportParam& param, SupportResults& results);
    // Drops, on every layer, the areas of models not in the filter.
    static void filterSupportArea(SupportLayout::SupportArea& area, const std::vector<int>& filter);
    // A column from the contour of a's layer down to the contour under b's;
    // null when both lie on one layer.
    std::shared_ptr<SupportStructure> createLineSupport(const SupportMesh& shapes, const SupportPoint& a,
                                                        const SupportPoint& b, const SupportParam& param);
    // The pillar pipeline: slicing 0-15, support points 15-30, path filtering
    // 30-32, surface normals 40, pillars 40-100, structures, 100.
    int generatePillarSupport(SupportResults& results, const std::vector<int>& filter, const ModelInfo& info,
                              const SupportParam& param, zqmesh::ProgressCallback callback, void* userData);
    // One structure per pillar or brace long enough to stand (a tip needs a
    // post below it unless it is on the plate); under touchPlatOnly pillars of
    // three or more points must end on the plate.
    void generatePillarSupportStructure(const SupportMesh& shapes, const std::vector<std::shared_ptr<PathNode>>& nodes,
                                        const SupportParam& param, SupportResults& results);

    // Hand-placed supports: null (for the line: null and -1) when none can
    // stand there.
    std::shared_ptr<SupportStructure> generateSingleTreeSupport(const ModelInfo& info, zqmesh::Vector3 a,
                                                                zqmesh::Vector3 b, bool aOnModel, bool bOnModel,
                                                                const SupportParam& param);
    std::pair<std::shared_ptr<SupportStructure>, int> generateSingleLineSupport(const ModelInfo& info,
                                                                                zqmesh::AABB box,
                                                                                zqmesh::Vector3 point, bool downward,
                                                                                float topHeight,
                                                                                const SupportParam& param);
    std::shared_ptr<SupportStructure> generateSinglePillarSupport_1(const ModelInfo& info, zqmesh::Vector3 point,
                                                                    zqmesh::Vector3 normal, const SupportParam& param);
    std::shared_ptr<SupportStructure> generateSinglePillarSupport_2(const ModelInfo& info, zqmesh::Vector3 firstPoint,
                                                                    zqmesh::Vector3 firstNormal,
                                                                    zqmesh::Vector3 secondPoint,
                                                                    zqmesh::Vector3 secondNormal, bool firstOnModel,
                                                                    bool secondOnModel, const SupportParam& param);

    SupportPieces getSupportMesh(const SupportData& data, const SupportParam& param);

    // Conversions between the integer layer space and millimetres.
    static float layerToMM(int32_t layer, float layerHeight, float offset);
    static zqmesh::Vector3 convertPointToVector3(const SupportPoint& p, float layerHeight, float offset);
    static SupportPoint convertVector3ToPoint(const zqmesh::Vector3& v, float layerHeight);
    static ClipperLib::IntPoint calcInterpolationPoint(const SupportPoint& a, const SupportPoint& b, int32_t layer);

    // A block every stage can work with: finite fields, a layer height and a
    // point spacing of at least a micrometre.
    static bool isUsable(const SupportParam& param);
    // Every coordinate finite.
    static bool isFinite(const zqmesh::Vector3& v);
};

} // namespace support

#endif
