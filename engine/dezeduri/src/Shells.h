#ifndef DEZEDURI_SHELLS_H
#define DEZEDURI_SHELLS_H

#include <vector>

#include "MedialAxis.h"
#include "Polygons.h"

namespace dezeduri {

struct ShellParams {
    int count = 2;
    double width = 0.4;         // the outer shell's bead, mm
    double innerSpacing = 0.4;  // the inner shells' spacing and bead, mm
    double minThin = 0.16;      // thinner walls are left out, mm
    double maxSingle = 0.52;    // thin walls up to this print as one line, wider as two, mm
    double trim = 0.1;          // open thin lines are shortened by this at each end, mm
    double minInnerArea = 0.0;  // inner loops enclosing less are left out, mm^2
};

// A thin wall line: open or closed, with its width at each point.
struct ThinLine {
    WidthPath path;
    int depth = 0;  // the shell it stands in for
};

struct ShellSet {
    std::vector<Paths> loops;      // closed centre lines per depth, outermost first
    std::vector<ThinLine> thin;    // walls too narrow for two beads
    Paths inner;                   // what is left inside the innermost loops
    bool plain = false;            // each depth's inset was the plain inset of the one above
                                   // (see plainInset): `inner` is the island's own inset
};

// The shells of one island: each depth's loops run half a bead inside what the depth above
// left, where a whole bead fits on both sides; the parts narrower than two beads get centre
// lines of their own width instead (one line, or two of half the width when wider than
// `maxSingle`), so no two loops lie on each other and every part of the wall gets its
// volume.
ShellSet makeShells(const Paths& island, const ShellParams& p);

// Whether `inside` (the region shrunk by `beadMm`) is the region's plain inset: each contour
// the region's own with every corner moved in along its bisector, nothing lost, merged or cut
// apart, no corner squared off. Such an inset grows back into the whole region, so the region
// has no part too narrow for the bead: a cheap test before the offsets that find those parts.
bool plainInset(const Paths& region, const Paths& inside, double beadMm);

// What of `region` the inset `inside` grown back by `beadMm` leaves uncovered (the region's
// parts narrower than two beads, and its corners too sharp to keep), or nothing when that
// comes to less than `leastMm2`.
Paths uncovered(const Paths& region, const Paths& inside, double beadMm, double leastMm2);

// The pieces of `narrow` (what is left of a region beside its wide parts) that are walls: of
// at least `minArea` and, on average, half of `minWidth` wide.
Paths wallPieces(const Paths& narrow, double minWidth, double minArea);

// Centre lines of narrow parts of a region, as printable lines: runs narrower than `minWidth`
// left out, runs wider than `maxSingle` split into two lines of half the width.
std::vector<WidthPath> thinLines(const Paths& region, double minWidth, double maxSingle, double trim);

} // namespace dezeduri

#endif
