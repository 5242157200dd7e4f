// Engine command line: any argument list must parse or be refused with a reason; what parses
// must hold sane values, and its model arguments written back must parse to the same models.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Builds the spec text that parseModelSpec reads back: "key:value" fields joined by '*'. Any kind
// other than Model or TreeSupport is written as "line-support", and any format other than Zqm as
// "slc".
std::string writeBack(const dezeduri::ModelSpec& m)
{
    const char* type = m.kind == dezeduri::ModelKind::Model ? "model"
                       : m.kind == dezeduri::ModelKind::TreeSupport ? "tree-support"
                                                                    : "line-support";
    return "file:" + m.path + "*extruder:" + std::to_string(m.extruder) + "*type:" + type +
           "*format:" + (m.format == dezeduri::ModelFormat::Zqm ? "zqm" : "slc") +
           "*sequence:" + std::to_string(m.sequence);
}

// True when every entry's first value is at least 1 and its second is finite; an empty list
// passes.
bool saneList(const dezeduri::LayerList& list)
{
    for (const auto& e : list)
        if (e.first < 1 || !std::isfinite(e.second)) return false;
    return true;
}

} // namespace

// The input is the argument list, arguments separated by newlines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Starts with one empty argument, so empty input gives a single empty argument, "a\nb" gives
    // "a" and "b", and a trailing newline adds a final empty argument.
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') args.emplace_back();
        else args.back().push_back(static_cast<char>(data[i]));
    }
    dezeduri::EngineArgs parsed;
    std::string error;
    if (!dezeduri::parseCommandLine(args, parsed, error)) {
        // A refusal must carry a reason: a false result with an empty message aborts.
        if (error.empty()) std::abort();
        return 0;
    }
    // Success must yield an output path, a config path and at least one model.
    if (parsed.outputPath.empty() || parsed.configPath.empty() || parsed.models.empty())
        std::abort();
    for (const auto* list : {&parsed.gradualHeights, &parsed.densities, &parsed.tempsR,
                             &parsed.tempsL, &parsed.tempsPlat, &parsed.tempsChamber,
                             &parsed.fansR, &parsed.fansL})
        if (!saneList(*list)) std::abort();
    for (int layer : parsed.pauseLayers)
        if (layer < 1) std::abort();
    for (const dezeduri::ModelSpec& m : parsed.models) {
        if (m.path.empty() || (m.extruder != 0 && m.extruder != 1) || m.sequence < 0) std::abort();
        // The written-back spec must parse to the same path, extruder, kind, format and sequence.
        dezeduri::ModelSpec again;
        if (!dezeduri::parseModelSpec(writeBack(m), again, error) || again.path != m.path ||
            again.extruder != m.extruder || again.kind != m.kind || again.format != m.format ||
            again.sequence != m.sequence)
            std::abort();
    }
    return 0;
}
