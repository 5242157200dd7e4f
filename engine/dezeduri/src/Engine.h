#ifndef DEZEDURI_ENGINE_H
#define DEZEDURI_ENGINE_H

#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Settings.h"

namespace dezeduri {

// The engine's exit codes.
enum ExitCode {
    ExitOk = 0,
    ExitCommandLine = 1,  // unknown or repeated option, missing argument, bad list
    ExitConfig = 2,       // configuration unreadable, not INI, or cut short
    ExitModel = 3,        // a model file missing, unreadable or invalid
    ExitNothing = 4,      // the models give nothing to print, or one does not fit the platform
    ExitOutput = 5,       // the output file could not be written
    ExitUnsupported = 6,  // an output form this engine does not write (-X, SVG)
    ExitInternal = 7,     // anything else, with its text on standard error
};

// The whole engine: command line (without the program name), configuration, models, slicing,
// output. Progress lines go to `out`, one-line diagnostics to `err`. Never throws.
int runEngine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// Everything after the configuration: loads the models, slices them on `threads` threads
// and writes the output. Never throws.
int runSlice(const EngineArgs& args, const SliceSettings& settings, unsigned threads,
             std::FILE* out, std::FILE* err);

// Writes "dezeduri: <text>" as one line to `err` (null: nothing).
void say(std::FILE* err, const std::string& text);

} // namespace dezeduri

#endif
