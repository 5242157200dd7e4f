/*
 * Runs one engine invocation. It parses the command line, turns away X3G and SVG output, loads the
 * settings and writes their warnings, then slices with the default thread count. Each early
 * failure returns its own exit code. Any exception that escapes becomes a message on err and
 * ExitInternal.
 */
#include "Engine.h"

#include <cctype>
#include <exception>
#include <new>

#include "ConfigLoader.h"
#include "Parallel.h"

namespace dezeduri {

namespace {

// Only the characters of s are lowered, so the suffix must be given in lower case: ".svg" matches
// "Part.SVG".
bool endsWithNoCase(const std::string& s, const char* suffix)
{
    const std::string suf(suffix);
    if (s.size() < suf.size()) return false;
    for (size_t i = 0; i < suf.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suf.size() + i])) != suf[i])
            return false;
    return true;
}

} // namespace

int runEngine(const std::vector<std::string>& argv, std::FILE* out, std::FILE* err)
{
    try {
        EngineArgs args;
        std::string error;
        if (!parseCommandLine(argv, args, error)) {
            say(err, error);
            return ExitCommandLine;
        }
        if (args.form == EngineArgs::Form::X3g) {
            say(err, "X3G output (-X) is not supported");
            return ExitUnsupported;
        }
        if (endsWithNoCase(args.outputPath, ".svg")) {
            say(err, "SVG output is not supported");
            return ExitUnsupported;
        }
        SliceSettings settings;
        std::vector<std::string> warnings;
        if (!loadSettings(args.configPath, settings, error, warnings)) {
            say(err, error);
            return ExitConfig;
        }
        // Warnings do not stop the slice; all of them reach err before slicing starts.
        for (const std::string& w : warnings) say(err, w);
        return runSlice(args, settings, defaultThreadCount(), out, err);
    } catch (const std::bad_alloc&) {
        say(err, "out of memory");
    } catch (const std::exception& e) {
        say(err, std::string("internal error: ") + e.what());
    } catch (...) {
        say(err, "internal error");
    }
    return ExitInternal;
}

} // namespace dezeduri
