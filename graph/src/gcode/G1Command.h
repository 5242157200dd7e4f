#ifndef GRAPH_G1COMMAND_H
#define GRAPH_G1COMMAND_H

// The command lists that the sliced-file readers produce and the G-code preview
// consumes: a file is a list of layers, a layer a list of paths, a path a list
// of absolute moves.

#include <vector>

namespace graph {

// One absolute move.
struct G1Command {
    float x = 0.0f;  // end point, mm, axis offsets already added
    float y = 0.0f;
    float z = 0.0f;
    float feedRate = 0.0f;   // mm/min, as written in the file
    float extrusion = 0.0f;  // cumulative filament of the move's extruder, mm
    int extruder = 2;        // ExtruderType: 2 right (tool 0), 1 left (tool 1)
    int structure = 12;      // GcodeStructure
};

// The first command is where the path starts; each later one ends a segment.
struct PathCommand {
    float height = 0.0f;  // layer value times extrusion ratio, mm
    std::vector<G1Command> commands;
};

struct LayerCommand {
    std::vector<PathCommand> paths;
};

}  // namespace graph

#endif
