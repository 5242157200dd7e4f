#ifndef DEZEDURI_GCODEWRITER_H
#define DEZEDURI_GCODEWRITER_H

#include <functional>
#include <string>

#include "CommandLine.h"
#include "Plan.h"
#include "Settings.h"

namespace dezeduri {

class OutputFile;
struct SlicePlan;

// Writes a slice plan as G-code: header comments, start sequence, one ";layer:" marker per
// layer with the per-layer changes right after it, ";structure:" before each feature, the
// moves (absolute E per tool), and the end sequence. Numbers are formatted without the C
// locale's help, so the output never depends on the user's locale. Returns false when the
// file refused a write (see OutputFile).
bool writeGcode(const SliceSettings& settings, const EngineArgs& args, const SlicePlan& plan,
                OutputFile& file, const std::function<void(double)>& progress);

} // namespace dezeduri

#endif
