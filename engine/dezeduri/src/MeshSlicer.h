#ifndef DEZEDURI_MESHSLICER_H
#define DEZEDURI_MESHSLICER_H

#include <vector>

#include "Polygons.h"
#include "base/Mesh.h"

namespace dezeduri {

// How open chains (from meshes with holes) are mended: the end of a chain is joined to the
// nearest chain start within maxGapDist; a chain is closed onto itself when its gap is
// within maxGapDist and at most maxGapRatio of its length. Unmendable chains are dropped.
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
Paths chainSegments(const std::vector<CutSegment>& segments, const OpenPolyFix& fix);

// Cuts the mesh with the horizontal planes `zs` (ascending) and returns, per plane, the
// closed loops of the cut, outer ones counter-clockwise (from each face's vertex order),
// simplified to `tolerance` millimetres. Loops are not unioned.
std::vector<Paths> sliceMesh(const zqmesh::Mesh& mesh, const std::vector<double>& zs,
                             const OpenPolyFix& fix, double tolerance, unsigned threads);

} // namespace dezeduri

#endif
