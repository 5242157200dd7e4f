#ifndef DEZEDURI_TESTS_SLICERUN_H
#define DEZEDURI_TESTS_SLICERUN_H

// Slices meshes the tests make, in this process, and reads the G-code back for the checker.
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "GcodeCheck.h"
#include "TempDirTest.h"

struct SliceOutcome {
    int code = -1;
    std::string gcode, out, err;
    check::Gcode parsed;
};

// One input file: a mesh for a tool, as a model or a support, in a print sequence.
struct Part {
    std::shared_ptr<zqmesh::Mesh> mesh;
    int tool = 0;
    dezeduri::ModelKind kind = dezeduri::ModelKind::Model;
    int sequence = 0;
};

class SliceRun : public TempDirTest {
protected:
    // Settings for quality measures: every flow multiplier 1, no priming ring beside the
    // print, 0.2 mm layers.
    static dezeduri::SliceSettings measured();
    // Writes the meshes as one model each (tool 0, sequence 0) and slices them.
    SliceOutcome slice(const std::vector<std::shared_ptr<zqmesh::Mesh>>& meshes,
                       const dezeduri::SliceSettings& s, const dezeduri::EngineArgs& extra = {},
                       unsigned threads = 2);
    SliceOutcome slice(const std::vector<Part>& parts, const dezeduri::SliceSettings& s,
                       const dezeduri::EngineArgs& extra = {}, unsigned threads = 2);
};

#endif
