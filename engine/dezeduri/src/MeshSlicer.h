#ifndef DEZEDURI_MESHSLICER_H
#define DEZEDURI_MESHSLICER_H

#include <vector>

#include "Polygons.h"
#include "base/Mesh.h"

namespace dezeduri {

// How open chains (from meshes with holes) are mended: a chain's end is joined to the nearest
// end of another chain within maxGapDist (only with `enable`); a chain is closed onto itself
// when its gap is within maxGapDist and at most maxGapRatio of its length. Ends that meet
// exactly always join. An outline these limits leave open is still closed, the way that
// stays inside the cut where the model is convex, and counted.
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
// `forced` (when given) is increased by the number of outlines closed beyond `fix`'s limits.
Paths chainSegments(const std::vector<CutSegment>& segments, const OpenPolyFix& fix,
                    size_t* forced = nullptr);

// Cuts the mesh with the horizontal planes `zs` (ascending) and returns, per plane, the
// closed loops of the cut, outer ones counter-clockwise (from each face's vertex order; a
// mesh turned inside out as a whole is turned back), simplified to `tolerance` millimetres.
// Loops are not unioned. `forced` (when given) gets, per plane, the number of outlines
// closed beyond `fix`'s limits.
std::vector<Paths> sliceMesh(const zqmesh::Mesh& mesh, const std::vector<double>& zs,
                             const OpenPolyFix& fix, double tolerance, unsigned threads,
                             std::vector<size_t>* forced = nullptr);

} // namespace dezeduri

#endif
