#ifndef DEZEDURI_PLAN_H
#define DEZEDURI_PLAN_H

#include <vector>

#include "Infill.h"
#include "Polygons.h"
#include "Travel.h"

namespace dezeduri {

// The kinds of line printed; their names are those of the G-code's ";structure:" comments.
enum class Structure {
    ShellOuter,
    ShellInner,
    ShellHole,  // the outermost loop round a hole: a visible wall, named as an outer shell
    InfillSolid,
    InfillSparse,
    InfillBridge,
    Ironing,
    HoleInfill,
    LineSupportSolid,
    LineSupportSparse,
    TreeSupport,
    PreExtrude,
    Raft,
    Brim,
    Wall,
    PrimeTower,
    CalPad,
    WasteWall,
    TransTower,
};
const char* structureName(Structure s);

// Lines of one kind, printed in the order given, all with one width, height and flow.
struct Feature {
    Structure kind = Structure::ShellOuter;
    double width = 0.4;   // mm
    double height = 0.2;  // mm, for the extrusion amount
    double ratio = 1.0;   // extrusion multiplier
    double speed = 20.0;  // mm/s
    bool spiral = false;  // vase mode: the one loop rises by the layer's thickness along its way
    bool shell = false;   // shell loops: their starts accelerate, the outer one's seam slows
    std::vector<OrderedPath> paths;
};

struct ToolWork {
    int tool = 0;
    std::vector<Feature> features;
};

// One output layer, its ";layer:" marker and everything printed in it.
struct PlannedLayer {
    double z = 0.0;          // nozzle height of the layer's top, mm
    double thickness = 0.0;  // the marker's value
    int group = 0;           // print sequence index (0 outside sequential printing)
    bool raft = false;
    bool raftTop = false;
    bool raftBottom = false;
    double travelSpeed = 0.0;       // mm/s
    double finishedHeight = 0.0;    // top of everything printed before this layer's group
    std::vector<ToolWork> tools;    // in print order
    Paths travelRegion;             // travels inside need no retraction (without combing)
    std::vector<CombRegion> comb;   // with combing: the pieces travels keep to, the printed
                                    // region less half a line; the models' apart from the rest
    CombRegion outline;             // with combing: everything printed; no unretracted travel
                                    // leaves it
    CombRegion part;                // with combing: the models' section, for ways along walls
                                    // too thin for the pieces (empty when partIsOutline)
    bool partIsOutline = false;     // the models' section is the outline: `part` is not kept
    Paths partRegion;               // the models' section (until the comb pieces are made)
    double area = 0.0;              // the models' section area, mm^2 (cooling)
    bool bottomOfSpiral = false;    // the last layer before vase mode's spiral starts
};

} // namespace dezeduri

#endif
