#include "GcodeWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "OutputFile.h"
#include "Slicer.h"

namespace dezeduri {

const char* infillShapeName(int shape)
{
    switch (shape) {
    case SliceSettings::InfillLine: return "line";
    case SliceSettings::InfillTriangle: return "triangle";
    case SliceSettings::InfillHexagon: return "hexagon";
    case SliceSettings::Infill3d: return "3dInfill";
    }
    return "hexagon";
}

namespace {

// Travels and retraction thresholds are given as ratios of this distance (mm).
constexpr double kRetractDistUnit = 5.0;

void appendFixed(std::string& out, double v, int decimals)
{
    // Round first so that a tiny negative value prints as 0, not -0.000.
    const double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    if (r == 0.0) r = 0.0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
    out.append(buf, res.ptr);
}

void appendGeneral(std::string& out, double v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    out.append(buf, res.ptr);
}

void appendInt(std::string& out, long long v)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Names from the command line end up in comments: no line breaks, no overlong lines.
std::string cleanName(const std::string& name)
{
    std::string out = name.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

bool listHas(const LayerList& list, int marker, float& value)
{
    bool found = false;
    for (const auto& e : list)
        if (e.first == marker) value = e.second, found = true;
    return found;
}

class Writer {
public:
    Writer(const SliceSettings& s, const EngineArgs& a, const SlicePlan& p, OutputFile& f)
        : s(s), args(a), plan(p), file(f)
    {
        offX = s.platform.centerX + (s.gcodeTransform.enable ? s.gcodeTransform.transX : 0.0f);
        offY = s.platform.centerY + (s.gcodeTransform.enable ? s.gcodeTransform.transY : 0.0f);
        offZ = s.gcodeTransform.enable ? s.gcodeTransform.transZ : 0.0f;
        zMax = s.platform.sizeZ;
        buf.reserve(1 << 20);
    }

    bool run(const std::function<void(double)>& progress);

private:
    const SliceSettings& s;
    const EngineArgs& args;
    const SlicePlan& plan;
    OutputFile& file;
    std::string buf;
    double offX = 0, offY = 0, offZ = 0, zMax = 100;
    long long lineNo = 0;

    bool started = false;
    double x = 0, y = 0, z = 0;
    double pendingZ = 0;
    long long feed = -1;
    int tool = -1;
    double e[2] = {0, 0};
    bool primed[2] = {false, false};
    bool retracted[2] = {false, false};
    bool heated[2] = {false, false};
    int fanValue = -2;  // unknown
    int marker = 0;
    bool raftTopSeen = false;
    const Paths* region = nullptr;
    double travelSpeed = 0;

    bool flushBuffer()
    {
        const bool ok = file.write(buf.data(), buf.size());
        buf.clear();
        return ok;
    }
    void comment(const std::string& text)
    {
        buf += text;
        buf += '\n';
    }
    void command(const std::string& text)
    {
        if (s.lineNumber) {
            ++lineNo;
            buf += 'N';
            appendInt(buf, s.lineNumberMod > 0 ? lineNo % s.lineNumberMod : lineNo);
            buf += ' ';
        }
        buf += text;
        buf += '\n';
    }
    void setF(std::string& line, double mmPerS)
    {
        const long long f = std::max(1LL, std::llround(mmPerS * 60.0));
        if (f == feed) return;
        feed = f;
        line += " F";
        appendInt(line, f);
    }
    void emitMove(bool extrude, const double* nx, const double* ny, const double* nz,
                  const double* ne, double speed)
    {
        std::string line = extrude ? "G1" : "G0";
        if (nx) line += " X", appendFixed(line, *nx + offX, 3), x = *nx;
        if (ny) line += " Y", appendFixed(line, *ny + offY, 3), y = *ny;
        if (nz) line += " Z", appendFixed(line, *nz + offZ, 3), z = *nz;
        if (ne) line += " E", appendFixed(line, *ne, 5);
        setF(line, speed);
        command(line);
    }
    double toolTemp(int t) const { return t == 0 ? s.rightTemp : s.leftTemp; }

    void retract(bool change)
    {
        if (tool < 0 || !primed[tool] || retracted[tool]) return;
        const auto& r = s.retract;
        const double len = change ? (tool == 0 ? r.lengthE0 : r.lengthE1)
                                  : (tool == 0 ? r.lengthT0 : r.lengthT1);
        const double speed = change ? (tool == 0 ? r.retractSpeedE0 : r.retractSpeedE1)
                                    : (tool == 0 ? r.retractSpeedT0 : r.retractSpeedT1);
        if (len <= 0.0) return;
        const double ne = e[tool] - len;
        retractedBy[tool] = len;
        retractedChange[tool] = change;
        emitMove(true, nullptr, nullptr, nullptr, &ne, speed);
        retracted[tool] = true;
    }
    double retractedBy[2] = {0, 0};
    bool retractedChange[2] = {false, false};

    void unretract()
    {
        if (tool < 0 || !retracted[tool]) return;
        const auto& r = s.retract;
        const bool change = retractedChange[tool];
        const double speed = change ? (tool == 0 ? r.extrudeSpeedE0 : r.extrudeSpeedE1)
                                    : (tool == 0 ? r.extrudeSpeedT0 : r.extrudeSpeedT1);
        // Extra priming after a retraction may add, never take away: E must come back at
        // least to where it was.
        const double over = change ? 0.0 : std::max(0.0, double(tool == 0 ? r.overExtrudeT0 : r.overExtrudeT1));
        e[tool] += over;
        const double ne = e[tool];
        emitMove(true, nullptr, nullptr, nullptr, &ne, speed);
        retracted[tool] = false;
    }

    void travelTo(const IntPoint& p)
    {
        const double tx = toMm(p.X), ty = toMm(p.Y);
        if (!started) {
            // The one start move gives X, Y, Z and F together.
            const double nz = pendingZ;
            feed = -1;
            emitMove(false, &tx, &ty, &nz, nullptr, travelSpeed);
            started = true;
            return;
        }
        const bool moveXY = std::fabs(tx - x) > 5e-4 || std::fabs(ty - y) > 5e-4;
        if (!moveXY) {
            if (std::fabs(pendingZ - z) > 5e-4) setZ(pendingZ);
            return;
        }
        const double len = std::hypot(tx - x, ty - y);
        const IntPoint from(toUnits(x), toUnits(y));
        const bool leaving = len > 2.0 * s.pathWidth && !(region && segmentInside(*region, from, p));
        const auto& r = s.retract;
        if (leaving ? len > r.outsideEnableDistRatio * kRetractDistUnit
                    : (r.interiorEnable && len > r.insideEnableDistRatio * kRetractDistUnit))
            retract(false);
        const bool lift = retracted[tool >= 0 ? tool : 0] && len >= s.travel.minLiftDist &&
                          (s.travel.travelLift == SliceSettings::LiftAlwaysOn ||
                           (s.travel.travelLift == SliceSettings::LiftWhenCrossOutline && leaving));
        const double goal = pendingZ;
        if (goal > z + 5e-4) setZ(goal);  // up before moving across the print
        if (lift) setZ(std::min(std::max(z, goal) + s.travel.liftHeight, zMax));
        emitMove(false, &tx, &ty, nullptr, nullptr, travelSpeed);
        if (std::fabs(z - goal) > 5e-4) setZ(goal);
    }
    void setZ(double nz)
    {
        emitMove(false, nullptr, nullptr, &nz, nullptr, s.travelZSpeed);
    }

    void selectTool(int t)
    {
        if (tool == t) return;
        if (tool >= 0 && s.retract.changeExtruderEnable) retract(true);
        std::string line = "M108 T";
        appendInt(line, t);
        command(line);
        tool = t;
        if (!heated[t]) {
            std::string wait = "M109 S";
            appendInt(wait, std::lround(toolTemp(t)));
            command(wait);
            heated[t] = true;
        }
        updateFan();
    }

    int fanPercentFor(int t) const
    {
        float listed;
        bool found = false;
        for (const auto& en : (t == 0 ? args.fansR : args.fansL))
            if (en.first <= marker) listed = en.second, found = true;
        if (found) return int(std::lround(std::clamp(listed, 0.0f, 100.0f)));
        const int state = t == 0 ? s.fan.state0 : s.fan.state1;
        const int speed = t == 0 ? s.fan.speed0 : s.fan.speed1;
        const int full = speed < 0 ? 100 : std::min(speed, 100);
        switch (state) {
        case SliceSettings::FanAlwaysOn: return full;
        case SliceSettings::FanAlwaysOff: return 0;
        case SliceSettings::FanPrintingRaftTop:
            if (raftTopSeen) return full;
            [[fallthrough]];
        default: return marker >= 2 && !plan.layers[size_t(marker - 1)].raft ? full : 0;
        }
    }
    void updateFan()
    {
        const int pct = fanPercentFor(tool < 0 ? plan.firstTool : tool);
        const int value = int(std::lround(pct * 255.0 / 100.0));
        if (value == fanValue) return;
        fanValue = value;
        if (value <= 0) {
            command("M107");
        } else {
            std::string line = "M106 S";
            appendInt(line, value);
            command(line);
        }
    }

    void header();
    void startSequence();
    void layerChanges();
    void feature(const Feature& f);
    void endSequence();
};

void Writer::header()
{
    auto kv = [&](const char* key, const std::string& value) {
        std::string line = ";";
        line += key;
        line += ':';
        line += value;
        comment(line);
    };
    auto general = [](double v) {
        std::string t;
        appendGeneral(t, v);
        return t;
    };
    kv("machine_type", cleanName(args.machineType));
    if (!args.materialR.empty()) kv("right_extruder_material", cleanName(args.materialR));
    if (!args.materialL.empty()) kv("left_extruder_material", cleanName(args.materialL));
    kv("filament_diameter0", general(s.filamentDiameter0));
    kv("filament_diameter1", general(s.filamentDiameter1));
    kv("layer_height", general(s.layerHeight));
    kv("perimeter_shells", std::to_string(s.shell.count));
    kv("top_solid_layers", std::to_string(s.infill.topSolidCnt));
    kv("bottom_solid_layers", std::to_string(s.infill.bottomSolidCnt));
    kv("fill_density", general(double(s.infill.density) * 100.0));
    kv("fill_pattern", infillShapeName(s.infill.shape));
    kv("base_print_speed", std::to_string(s.baseSpeed));
    kv("travel_speed", std::to_string(s.travelSpeed));
    kv("right_extruder_temperature", std::to_string(s.rightTemp));
    kv("left_extruder_temperature", std::to_string(s.leftTemp));
    kv("platform_temperature", std::to_string(s.platTemp));
    comment("; sliced by dezeduri");
}

void Writer::startSequence()
{
    command("G90");
    command("M82");
    auto temp = [&](const char* code, double t, int which) {
        std::string line = code;
        line += " S";
        appendInt(line, std::lround(t));
        if (which >= 0) line += " T", appendInt(line, which);
        command(line);
    };
    temp("M140", s.platTemp, -1);
    for (int t = 0; t < 2; ++t)
        if (plan.usesTool[t]) temp("M104", toolTemp(t), t);
    if (s.chamber.enable) temp("M141", s.chamber.temp, -1);
    command("G28");
    if (s.platTemp > 0) temp("M190", s.platTemp, -1);
    const int first = plan.firstTool;
    std::string sel = "M108 T";
    appendInt(sel, first);
    command(sel);
    tool = first;
    if (s.dittoPrint.enable) {
        // Duplicate printing is announced by the one M109 that names a tool: T1 mirrors.
        temp("M109", toolTemp(0), s.dittoPrint.mirror ? 1 : 0);
    } else {
        temp("M109", toolTemp(first), -1);
    }
    heated[first] = true;
}

void Writer::layerChanges()
{
    for (int p : args.pauseLayers)
        if (p == marker) {
            command("M25");
            break;
        }
    float v;
    if (listHas(args.tempsR, marker, v)) {
        std::string line = "M104 S";
        appendInt(line, std::lround(v));
        command(line + " T0");
    }
    if (listHas(args.tempsL, marker, v)) {
        std::string line = "M104 S";
        appendInt(line, std::lround(v));
        command(line + " T1");
    }
    if (listHas(args.tempsPlat, marker, v)) {
        std::string line = "M140 S";
        appendInt(line, std::lround(v));
        command(line);
    }
    if (listHas(args.tempsChamber, marker, v)) {
        std::string line = "M141 S";
        appendInt(line, std::lround(v));
        command(line);
    }
    updateFan();
}

void Writer::feature(const Feature& f)
{
    if (f.paths.empty()) return;
    std::string line = ";structure:";
    line += structureName(f.kind);
    comment(line);
    const double d = tool == 0 ? s.filamentDiameter0 : s.filamentDiameter1;
    const double ePerMm = f.width * f.height * f.ratio / (M_PI * d * d / 4.0);
    for (const OrderedPath& p : f.paths) {
        if (p.pts.size() < 2) continue;
        travelTo(p.pts[0]);
        unretract();
        const size_t n = p.pts.size() + (p.closed ? 1 : 0);
        for (size_t i = 1; i < n; ++i) {
            const IntPoint& q = p.pts[i % p.pts.size()];
            const double nx = toMm(q.X), ny = toMm(q.Y);
            const double len = std::hypot(nx - x, ny - y);
            if (len < 1e-3) continue;
            e[tool] += len * ePerMm;
            const double ne = e[tool];
            emitMove(true, &nx, &ny, nullptr, &ne, f.speed);
            primed[tool] = true;
        }
    }
}

void Writer::endSequence()
{
    comment("; end of print");
    retract(false);
    if (started) setZ(std::min(z + 10.0, zMax));
    command("M107");
    for (int t = 0; t < 2; ++t)
        if (plan.usesTool[t]) command(t == 0 ? "M104 S0 T0" : "M104 S0 T1");
    command("M140 S0");
    if (s.chamber.enable) command("M141 S0");
    if (s.stopPos == SliceSettings::StopCenter && started) {
        const double cx = 0.0, cy = 0.0;
        emitMove(false, &cx, &cy, nullptr, nullptr, s.travelSpeed);
    } else {
        command("G28 X0 Y0");
    }
    command("M84");
}

bool Writer::run(const std::function<void(double)>& progress)
{
    header();
    startSequence();
    const size_t n = plan.layers.size();
    int group = 0;
    for (size_t i = 0; i < n; ++i) {
        const PlannedLayer& L = plan.layers[i];
        marker = int(i) + 1;
        if (L.raftTop) raftTopSeen = true;
        std::string m = ";layer:";
        appendGeneral(m, L.thickness);
        comment(m);
        layerChanges();
        if (L.group != group && started) {
            // The next sequence: up above everything printed so far, then across.
            retract(false);
            setZ(std::min(std::max(z, L.finishedHeight + std::max(1.0, double(s.travel.liftHeight))), zMax));
        }
        group = L.group;
        pendingZ = L.z;
        region = &L.travelRegion;
        travelSpeed = L.travelSpeed;
        for (const ToolWork& work : L.tools) {
            selectTool(work.tool);
            for (const Feature& f : work.features) feature(f);
        }
        if (buf.size() > (1u << 20) && !flushBuffer()) return false;
        if (progress) progress(double(i + 1) / double(n));
    }
    endSequence();
    return flushBuffer();
}

} // namespace

bool writeGcode(const SliceSettings& settings, const EngineArgs& args, const SlicePlan& plan,
                OutputFile& file, const std::function<void(double)>& progress)
{
    Writer w(settings, args, plan, file);
    return w.run(progress);
}

} // namespace dezeduri
