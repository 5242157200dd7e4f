#ifndef DEZEDURI_TESTS_GCODELINT_H
#define DEZEDURI_TESTS_GCODELINT_H

#include <map>
#include <string>
#include <vector>

// A small G-code checker for the engine's output: what the preview's reader needs and what a
// printer must never be sent.
struct LintLimits {
    double minX = -50, maxX = 50, minY = -50, maxY = 50, maxZ = 100;
    double firstLayerZ = 0.27;  // the first printed layer's nozzle height
    double liftGap = 0.0;       // one extra step allowed between layers (raft to model)
    bool spiral = false;        // vase mode: Z rises while extruding
};

struct LintReport {
    std::vector<std::string> faults;
    std::map<std::string, std::string> header;
    std::vector<double> thickness;             // per layer marker
    std::vector<double> printZ;                // z of each layer's extrusions (-1: none)
    std::vector<std::vector<std::string>> changes;  // commands between a marker and its first move
    std::map<std::string, double> filamentByStructure;  // mm of filament per structure
    double filament[2] = {0, 0};               // mm of filament printed per tool
    double volume = 0;                         // mm^3, from the header's filament diameters
    int toolSwitches = 0;
    int m109WithTool = 0;
    std::vector<std::string> commands;         // every command word in order (G1, M108, ...)
};

LintReport lintGcode(const std::string& text, const LintLimits& limits);

// The progress lines: "progress:0" first, "progress:1" last, never decreasing, 100 to 200 of
// them. Returns the faults found.
std::vector<std::string> lintProgress(const std::string& stdoutText);

#endif
