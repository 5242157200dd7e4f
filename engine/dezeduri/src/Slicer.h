#ifndef DEZEDURI_SLICER_H
#define DEZEDURI_SLICER_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Plan.h"
#include "Settings.h"
#include "SlcData.h"
#include "base/Mesh.h"

namespace dezeduri {

// One input file, in plate coordinates (plate centre at the origin, bed at z = 0), already
// scaled by the model transform.
struct SliceModel {
    ModelSpec spec;
    std::shared_ptr<const zqmesh::Mesh> mesh;       // for the zqm format
    std::shared_ptr<const zqmesh::slc_data_t> slc;  // for the slc format
};

struct SlicePlan {
    std::vector<PlannedLayer> layers;  // raft first, then the print sequences in turn
    bool usesTool[2] = {false, false};
    int firstTool = 0;
    size_t openOutlines = 0;  // cut outlines (a mesh with holes) that fixOpenPoly could not close
    std::vector<int> openLayers;  // their layer numbers, ascending: closed beyond its limits
};

// Slices the models into layers of ordered toolpaths. `progress` gets fractions from 0 to 1
// (called from the calling thread and from workers, never concurrently). Output depends on
// the inputs only, never on `threads`.
SlicePlan planSlices(const SliceSettings& settings, const EngineArgs& args,
                     const std::vector<SliceModel>& models, unsigned threads,
                     const std::function<void(double)>& progress);

// How far the models stand above the bed: the calibration pad and the raft with its gap.
double modelLift(const SliceSettings& settings);

// Inset loops of a region: depth k holds the loops of the region shrunk by
// (k + 1/2) * width, for k below `maxCount`, stopping at the first empty depth.
std::vector<Paths> insetLoops(const Paths& region, double width, int maxCount);

} // namespace dezeduri

#endif
