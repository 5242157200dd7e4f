/*
 * Lints the engine's G-code text for format and consistency, and summarises it in a LintReport.
 * One pass over the lines checks comments, header entries, structure names, the commands allowed
 * before the first layer, number formats, platform bounds and extrusion rules. Along the way it
 * collects the header, thickness and print height per layer, filament per tool and structure,
 * volume, tool switches and the commands after each layer marker. Whole-file checks follow the
 * pass: the header keys, and that layers stack one thickness apart. lintProgress separately checks
 * the engine's "progress:" output lines.
 */
#include "GcodeLint.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// The only names accepted after ";structure:".
const std::set<std::string> kStructures = {
    "shell-outer", "shell-inner", "infill-solid", "infill-sparse", "infill-bridge",
    "line-support-solid", "line-support-sparse", "tree-support", "pre-extrude", "raft",
    "brim", "wall", "prime-tower", "infill-solid-ironing", "hole-infill", "cal-pad",
    "waste-wall", "trans-tower"};

// Header keys that must all be present; kOptionalHeader lists the only others allowed.
const char* const kHeaderKeys[] = {
    "machine_type", "filament_diameter0", "filament_diameter1", "layer_height",
    "perimeter_shells", "top_solid_layers", "bottom_solid_layers", "fill_density",
    "fill_pattern", "base_print_speed", "travel_speed", "right_extruder_temperature",
    "left_extruder_temperature", "platform_temperature"};
const std::set<std::string> kOptionalHeader = {"right_extruder_material", "left_extruder_material"};

// A number in the exact form "-?digits.digits{decimals}" (decimals < 0: an integer).
bool numberForm(const std::string& t, int decimals)
{
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    // A sign alone, or a leading '.', has no integer digits and fails. Examples: "-12.345" with 3
    // decimals passes, "12.3" with 3 fails, "5" with -1 passes.
    if (digits == 0) return false;
    if (decimals < 0) return i == t.size();
    if (i >= t.size() || t[i] != '.') return false;
    ++i;
    size_t frac = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++frac;
    return i == t.size() && int(frac) == decimals;
}

} // namespace

LintReport lintGcode(const std::string& text, const LintLimits& lim)
{
    LintReport r;
    // Faults beyond the first 20 are dropped. Whole-file faults use 0 in place of a line.
    auto fault = [&](size_t lineNo, const std::string& what) {
        if (r.faults.size() < 20) r.faults.push_back("line " + std::to_string(lineNo) + ": " + what);
    };
    std::istringstream in(text);
    std::string line;
    size_t no = 0;
    // `inHeader` holds until the first layer marker, `sawM82` records absolute extrusion mode, and
    // `started` is set by the first move.
    bool inHeader = true, sawM82 = false, started = false;
    double x = 0, y = 0, z = 0;
    double e[2] = {0, 0}, emax[2] = {0, 0};
    bool retracted[2] = {false, false};
    int tool = 0;
    std::string structure;
    // The area of 1.75 mm filament (radius 0.875) is used until the header gives the diameters.
    double area[2] = {M_PI * 0.875 * 0.875, M_PI * 0.875 * 0.875};
    bool collectingChanges = false;
    while (std::getline(in, line)) {
        ++no;
        if (line.size() >= 1024) fault(no, "line of 1024 characters or more");
        if (!line.empty() && line.back() == '\r') fault(no, "carriage return");
        if (line.empty()) continue;
        if (line[0] == ';') {
            if (line.rfind(";layer:", 0) == 0) {
                inHeader = false;
                const double t = std::atof(line.c_str() + 7);
                // atof yields 0 for a missing number, so a marker without a thickness fails here.
                if (!(t > 0)) fault(no, "layer marker without a thickness");
                r.thickness.push_back(t);
                // Stays -1 until the layer's first extruding move sets its print height.
                r.printZ.push_back(-1);
                r.changes.emplace_back();
                // The commands after a layer marker are collected until its first structure marker
                // or move.
                collectingChanges = true;
            } else if (line.rfind(";structure:", 0) == 0) {
                structure = line.substr(11);
                if (!kStructures.count(structure)) fault(no, "unknown structure " + structure);
                if (r.thickness.empty()) fault(no, "structure before the first layer");
                collectingChanges = false;
            } else if (line.rfind("; ", 0) == 0) {
            } else if (inHeader) {
                const size_t colon = line.find(':');
                // The key runs from after ';' to before the first ':', or to the end when there is
                // no ':'.
                const std::string key = line.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
                if (colon == std::string::npos) fault(no, "header comment without ':'");
                r.header[key] = colon == std::string::npos ? "" : line.substr(colon + 1);
            } else {
                fault(no, "comment that is neither a marker, a structure nor \"; \": " + line);
            }
            continue;
        }
        // Commands, with an optional line number.
        std::string cmd = line;
        if (cmd[0] == 'N') {
            const size_t sp = cmd.find(' ');
            if (sp == std::string::npos || !numberForm(cmd.substr(1, sp - 1), -1)) fault(no, "bad line number");
            // The number after 'N' must be a plain integer followed by a blank; without one, the
            // command is empty.
            cmd = sp == std::string::npos ? "" : cmd.substr(sp + 1);
        }
        std::istringstream words(cmd);
        std::string word;
        words >> word;
        r.commands.push_back(word);
        // Commands allowed before the first layer marker; any other one there is a fault.
        static const std::set<std::string> kStart = {"G90", "M82", "M140", "M104", "M141", "G28",
                                                     "M190", "M108", "M109", "M106", "M107", "G92",
                                                     "G4", "M907", "M201", "M204"};
        if (inHeader && !kStart.count(word))
            fault(no, "unexpected command before the first layer: " + word);
        if (word == "M82") sawM82 = true;
        if (word == "M118") fault(no, "M118");
        if (word == "M108") {
            std::string t;
            words >> t;
            // Any argument other than "T1" selects tool 0; only "T0" and "T1" are accepted.
            const int nt = t == "T1" ? 1 : 0;
            if (t != "T0" && t != "T1") fault(no, "M108 without T0/T1");
            // Switches before the first move are not counted.
            if (nt != tool && started) ++r.toolSwitches;
            tool = nt;
        }
        if (word == "M109" && cmd.find(" T") != std::string::npos) ++r.m109WithTool;
        if (word != "G0" && word != "G1") {
            if (collectingChanges) r.changes.back().push_back(cmd);
            continue;
        }
        collectingChanges = false;
        bool hx = false, hy = false, hz = false, he = false, hf = false;
        double nx = x, ny = y, nz = z, ne = e[tool];
        std::string tok;
        // E needs exactly 5 decimals and F an integer; X, Y and Z need 3, so X12.345 passes and
        // X12.3 fails.
        while (words >> tok) {
            const char letter = tok[0];
            const std::string v = tok.substr(1);
            const bool good = letter == 'E' ? numberForm(v, 5) : letter == 'F' ? numberForm(v, -1)
                                                                                : numberForm(v, 3);
            if (!good) fault(no, "badly formed number " + tok);
            const double d = std::atof(v.c_str());
            switch (letter) {
            case 'X': nx = d, hx = true; break;
            case 'Y': ny = d, hy = true; break;
            case 'Z': nz = d, hz = true; break;
            case 'E': ne = d, he = true; break;
            // Only the presence of F is kept; its value is not used.
            case 'F': hf = true; break;
            default: fault(no, "unknown word " + tok);
            }
        }
        if (!started) {
            // The first move must set a full position and a feed.
            if (!(hx && hy && hz && hf)) fault(no, "the first move lacks one of X, Y, Z, F");
            started = true;
        }
        // The bounds are checked with 1e-6 of tolerance; Z may not go below the bed.
        if (nx < lim.minX - 1e-6 || nx > lim.maxX + 1e-6 || ny < lim.minY - 1e-6 ||
            ny > lim.maxY + 1e-6 || nz < -1e-6 || nz > lim.maxZ + 1e-6)
            fault(no, "move outside the platform box: " + cmd);
        const bool movesXY = std::fabs(nx - x) > 1e-9 || std::fabs(ny - y) > 1e-9;
        if (he) {
            if (!sawM82) fault(no, "E before M82");
            if (word != "G1") fault(no, "extrusion on G0");
            // A falling E is a retraction. With absolute E, a value below zero means filament is
            // pulled back that was never pushed.
            if (ne < e[tool] - 1e-9) {
                if (ne < -1e-9) fault(no, "retraction before the tool was primed");
                retracted[tool] = true;
            } else if (ne > e[tool] + 1e-9) {
                // Only increases that also move in XY count as printed filament; E-only increases
                // are unretracts or primes.
                if (movesXY) {
                    // Extruding while E is still below its maximum means the retraction was not
                    // fully undone.
                    if (retracted[tool] && e[tool] < emax[tool] - 1e-6)
                        fault(no, "extrusion before the retraction was undone");
                    if (hz && !lim.spiral) fault(no, "Z changes while extruding");
                    const double de = ne - e[tool];
                    r.filament[tool] += de;
                    r.filamentByStructure[structure] += de;
                    r.volume += de * area[tool];
                    if (r.printZ.empty()) {
                        fault(no, "extrusion before the first layer marker");
                    } else if (r.printZ.back() < 0) {
                        r.printZ.back() = nz;
                    } else if (std::fabs(r.printZ.back() - nz) > 1e-6 && !lim.spiral) {
                        fault(no, "two heights of extrusion in one layer");
                    }
                }
                // The retraction counts as undone once E is back to its maximum, on a move with or
                // without XY.
                if (ne >= emax[tool] - 1e-9) retracted[tool] = false;
            }
            e[tool] = ne;
            emax[tool] = std::max(emax[tool], ne);
        }
        x = nx, y = ny, z = nz;
        // Once filament_diameter0 is in the header, both areas follow the header's diameters.
        if (!r.header.empty() && r.header.count("filament_diameter0")) {
            const double d0 = std::atof(r.header["filament_diameter0"].c_str());
            const double d1 = std::atof(r.header["filament_diameter1"].c_str());
            area[0] = M_PI * d0 * d0 / 4.0;
            area[1] = M_PI * d1 * d1 / 4.0;
        }
    }
    for (const char* key : kHeaderKeys)
        if (!r.header.count(key)) fault(0, std::string("header lacks ") + key);
    for (const auto& kv : r.header) {
        bool known = kOptionalHeader.count(kv.first) > 0;
        for (const char* key : kHeaderKeys) known = known || kv.first == key;
        if (!known) fault(0, "unknown header key " + kv.first);
    }
    if (r.thickness.empty()) fault(0, "no layer marker");
    // Layers stack: each prints one thickness above the last (a new print sequence starts
    // lower again), the first on the bed.
    bool first = true;
    double prevZ = 0;
    bool gapUsed = false;
    for (size_t i = 0; i < r.printZ.size(); ++i) {
        const double pz = r.printZ[i];
        // Layers that extruded nothing are skipped here and counted into the next step below.
        if (pz < 0) continue;
        if (first) {
            if (std::fabs(pz - lim.firstLayerZ) > 1e-3)
                fault(0, "first layer printed at " + std::to_string(pz) + " not on the bed");
            first = false;
        } else if (pz > prevZ + 1e-6) {
            const double step = pz - prevZ;
            // Layers without extrusion in between make the step a sum of thicknesses.
            double expect = 0;
            // Sums the thicknesses from this layer back to just after the previous printed one.
            // Example: printed heights at layers 2 and 4, with layer 3 empty, expect thickness[4]
            // + thickness[3].
            size_t j = i;
            for (; j > 0; --j) {
                expect += r.thickness[j];
                if (r.printZ[j - 1] >= 0) break;
            }
            if (std::fabs(step - expect) > 2e-3) {
                // One step that is larger than expected by exactly lim.liftGap is accepted, once
                // per file.
                if (!gapUsed && lim.liftGap > 0 && std::fabs(step - expect - lim.liftGap) < 2e-3)
                    gapUsed = true;
                else
                    fault(0, "layer " + std::to_string(i + 1) + " is " + std::to_string(step) +
                                 " above the last, its marker says " + std::to_string(expect));
            }
        }
        // `prevZ` is updated only for printed layers, so skipped layers do not reset it.
        prevZ = pz;
    }
    return r;
}

// Checks the "progress:" lines of the output. There must be 100 to 200 of them, starting exactly
// with "progress:0" and ending with "progress:1", and their values must never decrease.
std::vector<std::string> lintProgress(const std::string& out)
{
    std::vector<std::string> faults;
    std::istringstream in(out);
    std::string line;
    std::vector<double> values;
    std::vector<std::string> texts;
    while (std::getline(in, line)) {
        if (line.rfind("progress:", 0) != 0) continue;
        texts.push_back(line);
        values.push_back(std::atof(line.c_str() + 9));
    }
    if (values.size() < 100 || values.size() > 200)
        faults.push_back(std::to_string(values.size()) + " progress lines");
    if (texts.empty() || texts.front() != "progress:0") faults.push_back("does not start with progress:0");
    if (texts.empty() || texts.back() != "progress:1") faults.push_back("does not end with progress:1");
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1]) faults.push_back("progress goes back at " + texts[i]);
    // The last line is excluded, so only an early "progress:1" is reported.
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == "progress:1") faults.push_back("progress:1 before the end");
    return faults;
}
