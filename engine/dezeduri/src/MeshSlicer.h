#ifndef DEZEDURI_MESHSLICER_H
#define DEZEDURI_MESHSLICER_H

#include <vector>

#include "Polygons.h"
#include "base/Mesh.h"

namespace dezeduri {

// How open chains (from meshes with holes) are mended: a chain's end is joined to the nearest
// end of another chain within maxGapDist (only with `enable`); a chain is closed onto itself
// when its gap is within maxGapDist and at most maxGapRatio of its length. Ends that meet
// exactly always join. Chains that do not close are dropped.
struct OpenPolyFix {
    bool enable = true;
    double maxGapDist = 10.0;
    double maxGapRatio = 0.3;
};

// A directed cut segment: the solid lies to its left.
struct CutSegment {
    IntPoint a, b;
};

// Joins segments into closed loops by their quantised endpoints (so unwelded copies of one
// vertex join), then mends open chains as `fix` says. Zero-length segments are skipped.
// `dropped` (when given) is increased by the number of chains left open.
Paths chainSegments(const std::vector<CutSegment>& segments, const OpenPolyFix& fix,
                    size_t* dropped = nullptr);

// Cuts the mesh with the horizontal planes `zs` (ascending) and returns, per plane, the
// closed loops of the cut, outer ones counter-clockwise (from each face's vertex order),
// simplified to `tolerance` millimetres. Loops are not unioned.
// `dropped` (when given) is increased by the chains left open, on all planes together.
std::vector<Paths> sliceMesh(const zqmesh::Mesh& mesh, const std::vector<double>& zs,
                             const OpenPolyFix& fix, double tolerance, unsigned threads,
                             size_t* dropped = nullptr);

} // namespace dezeduri

#endif
