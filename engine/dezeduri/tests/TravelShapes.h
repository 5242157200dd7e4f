#ifndef DEZEDURI_TESTS_TRAVELSHAPES_H
#define DEZEDURI_TESTS_TRAVELSHAPES_H

// Parts whose print needs many travels (holes, islands, nested rings), made in code, and the
// travel figures of a sliced print: what the travel tests assert and the engine benchmark
// reports.
#include <memory>
#include <string>
#include <vector>

#include "GcodeCheck.h"
#include "base/Mesh.h"

namespace fixtures {

struct TravelShape {
    std::string name;
    std::shared_ptr<zqmesh::Mesh> mesh;
};

// About a dozen parts, each within 80 mm square, standing on the bed.
std::vector<TravelShape> travelShapes();

// A 60 x 50 x 3 mm plate with 20 holes of 4 mm.
std::shared_ptr<zqmesh::Mesh> holedPlate();

// A sponge of cubes `size` mm wide: of the 27 cubes of each cube, the middle one and the
// middles of its faces are taken out, down to `level` levels.
std::shared_ptr<zqmesh::Mesh> sponge(float size, int level);

// Cubes of `cell` mm in a three-dimensional checkerboard of n x n cells and `levels` high:
// every cube touches its neighbours only along edges and at corners.
std::shared_ptr<zqmesh::Mesh> cubeCheckerboard(float cell, int n, int levels);

// A copy of the mesh turned so that the diagonal of its bounding cube stands upright, resting
// on the bed at its lowest point.
std::shared_ptr<zqmesh::Mesh> onCorner(const zqmesh::Mesh& mesh);

} // namespace fixtures

namespace check {

struct TravelFigures {
    int retractions = 0;
    int travels = 0;
    double travelMm = 0;
    double straightMm = 0;       // the travels' straight distances, start to end
    int needless = 0;            // retracted travels whose straight way stays inside the section
                                 // and is shorter than `leastRetract`
    int unretractedOutside = 0;  // travels that leave the model's section while not retracted
    int islandChanges = 0;       // extrusions that follow one in another island of the section
};

// Measures the print's travels against the model's own sections (half a line of slack).
TravelFigures travelFigures(const Gcode& g, const Sections& model, const Limits& lim,
                            double leastRetract = 1e9);

} // namespace check

#endif
