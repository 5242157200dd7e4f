#ifndef DEZEDURI_TESTS_GCODECHECK_H
#define DEZEDURI_TESTS_GCODECHECK_H

// A print-quality checker for G-code, independent of the engine: it reads the moves back,
// cuts the test's own mesh with its own code and measures the print against the model.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Mesh.h"

namespace check {

struct Move {
    double x0, y0, x1, y1, z;  // mm, in the slicer's plate frame (the G-code's offset removed)
    double z0;                  // Z before the move
    double e = 0;               // filament of this move (negative: retraction)
    double feed = 0;            // mm/s
    int tool = 0;
    int path = 0;               // moves of one extrusion path share the number
    bool retracted = false;     // the tool's filament is pulled back during the move
    std::string structure;
    bool extrudes() const { return e > 1e-9 && (x0 != x1 || y0 != y1); }
    bool travels() const { return e == 0 && (x0 != x1 || y0 != y1); }
    double length() const;
};

struct Layer {
    double thickness = 0;
    double z = -1;           // height of its extrusions (-1: none)
    std::vector<Move> moves;
    std::vector<std::string> commands;  // every command word with its arguments
    double time = 0;         // seconds: moves at their feed, E-only moves, dwells
    int retractions = 0;
};

struct Gcode {
    std::vector<Layer> layers;
    std::map<std::string, std::string> header;
    double filamentArea[2] = {0, 0};
    int retractions = 0;
    std::vector<std::string> startCommands;  // before the first layer marker
    std::vector<std::string> endCommands;    // after the last extrusion
};

// Reads the engine's output; `offsetX/Y` is the platform centre the moves are shifted by.
Gcode parse(const std::string& text, double offsetX = 0, double offsetY = 0);

// The model's cross-sections, cut by the checker itself: directed segments (material on
// the left), joined by nothing, tested by winding number, so overlapping pieces unite.
class Sections {
public:
    explicit Sections(std::vector<const zqmesh::Mesh*> meshes) : m_meshes(std::move(meshes)) {}
    struct Seg {
        double ax, ay, bx, by;
    };
    std::vector<Seg> cut(double z) const;
    static bool inside(const std::vector<Seg>& cut, double x, double y);
    static double distance(const std::vector<Seg>& cut, double x, double y);
    static double area(const std::vector<Seg>& cut);

private:
    std::vector<const zqmesh::Mesh*> m_meshes;
};

struct Limits {
    double lineWidth = 0.4;
    double lift = 0;  // model height above the bed (raft)
};

// Structures that print the model itself (not adhesion, supports, towers or walls).
bool modelStructure(const std::string& s);

// What one layer may print: the union of some cuts of the model, indexed so that a point is
// tested against the few boundary segments near it.
class LayerRegion {
public:
    explicit LayerRegion(std::vector<std::vector<Sections::Seg>> cuts);
    // Inside one of the cuts, or within `slack` of a boundary.
    bool near(double x, double y, double slack) const;

private:
    bool insideCut(size_t cut, double x, double y) const;
    std::vector<std::vector<Sections::Seg>> m_cuts;
    double m_x0 = 0, m_y0 = 0;
    long m_nx = 0, m_ny = 0;
    std::vector<std::vector<std::vector<uint32_t>>> m_bands;  // per cut, per row of cells
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_cells;  // (cut, segment)
};

// The region a layer's slab allows: its mid-plane section, and for a layer whose slab reaches
// down to the bed (the first) the union of the sections through the whole slab.
LayerRegion layerRegion(const Sections& model, const Layer& layer, const Limits& lim);

// Every model extrusion lies within half a line width of its layer's own region (sampled
// every 0.1 mm along each move); returns the faults.
std::vector<std::string> extrusionsOutside(const Gcode& g, const Sections& model, const Limits& lim);
// The share of the first layer's section (cut through the middle of its slab) that lies
// within half a line width and 0.05 mm of a model extrusion's centre line: 1 when the first
// layer leaves nothing of the model out.
double firstLayerCover(const Gcode& g, const Sections& model, const Limits& lim);
// Travels that leave the model's section while not retracted.
std::vector<std::string> unretractedCrossings(const Gcode& g, const Sections& model, const Limits& lim);
// Per layer: extruded volume over section area times thickness (mid-plane section), for
// layers with a section; `ratio` is the extrusion multiplier used.
std::vector<double> volumeRatios(const Gcode& g, const Sections& model, double ratio);
// Per layer: the share of the printed area that two different paths cover (beads measured
// from their own flow).
std::vector<double> doubleCover(const Gcode& g, const Limits& lim);
// Per layer: the share of the area that must be solid skin (covered by the model below but
// not in one of the next `topCount` layers above, or the reverse for the bottom, kept a line
// from the outline) that extrusions cover; -1 where a layer needs none.
std::vector<double> skinCover(const Gcode& g, const Sections& model, int topCount, int bottomCount,
                              const Limits& lim);

} // namespace check

#endif
