#ifndef DEZEDURI_PLAN_H
#define DEZEDURI_PLAN_H

#include <vector>

#include "Infill.h"
#include "Polygons.h"

namespace dezeduri {

// The kinds of line printed; their names are those of the G-code's ";structure:" comments.
enum class Structure {
    ShellOuter,
    ShellInner,
    InfillSolid,
    InfillSparse,
    LineSupportSolid,
    LineSupportSparse,
    TreeSupport,
    PreExtrude,
    Raft,
    Brim,
    PrimeTower,
};
const char* structureName(Structure s);

// Lines of one kind, printed in the order given, all with one width, height and flow.
struct Feature {
    Structure kind = Structure::ShellOuter;
    double width = 0.4;   // mm
    double height = 0.2;  // mm, for the extrusion amount
    double ratio = 1.0;   // extrusion multiplier
    double speed = 20.0;  // mm/s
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
    double travelSpeed = 0.0;       // mm/s
    double finishedHeight = 0.0;    // top of everything printed before this layer's group
    std::vector<ToolWork> tools;    // in print order
    Paths travelRegion;             // travels inside need no retraction
};

} // namespace dezeduri

#endif
