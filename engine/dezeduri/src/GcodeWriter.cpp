/*
 * Turns a SlicePlan into G-code text. writeGcode builds a Writer, which emits a comment header,
 * then a start sequence that heats, homes and selects the first tool. Each planned layer follows,
 * tool by tool and feature by feature, and an end sequence cools and parks. The Writer keeps what
 * it has commanded (position, feed, per-tool E, retraction, fans, heaters) in one State record, so
 * repeated values are left out and a layer can be rolled back and written again slower for
 * cooling. Text gathers in a buffer that goes to the OutputFile between layers once past kFlushAt,
 * and at the end.
 */
#include "GcodeWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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
    // Shape numbers outside the four known ones fall back to the hexagon name.
    return "hexagon";
}

namespace {

// Whole layers go out once this much text is waiting: little memory, few writes.
constexpr size_t kFlushAt = 64 * 1024;

void appendFixed(std::string& out, double v, int decimals)
{
    // Integer digits, then the point and the fraction's digits: rounding first means a tiny
    // negative value prints as 0, not -0.000.
    static const long long kPow[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // kPow covers 0 to 6 decimals; the callers here use 3 for axes and 5 for E.
    const long long scale = kPow[decimals];
    long long r = std::llround(v * double(scale));
    if (r < 0) {
        out += '-';
        r = -r;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, r / scale);
    out.append(buf, res.ptr);
    out += '.';
    // The fraction's digits are filled from the right so leading zeros stay: r = 1005 at 3
    // decimals prints as 1 and .005.
    long long frac = r % scale;
    char digits[8];
    for (int i = decimals - 1; i >= 0; --i) {
        digits[i] = char('0' + frac % 10);
        frac /= 10;
    }
    out.append(digits, size_t(decimals));
}

void appendGeneral(std::string& out, double v)
{
    char buf[64];
    // Six significant digits in the shorter of fixed or scientific form, so 0.2 prints as 0.2
    // rather than 0.200000.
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
    // The name is cut to 200 bytes, then every control byte, line breaks included, becomes a
    // space.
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

// A speed factor over a stretch of a path, by distance from its start.
struct Zone {
    // Zones may overlap; where they do, feature multiplies their factors.
    double from, to, factor;
};

// Points of an open polyline closer than `tolerance` to the line through their neighbours go
// (a path with many tiny turns shakes the machine).
Path smoothOpen(const Path& p, double tolerance)
{
    // Paths of two points or fewer, and a non-positive tolerance, return the path unchanged.
    // Otherwise the span is split at its farthest point until every point left out lies within
    // tolerance, using an explicit stack instead of recursion.
    if (p.size() <= 2 || tolerance <= 0.0) return p;
    std::vector<char> keep(p.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<size_t, size_t>> stack{{0, p.size() - 1}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        double worst = -1.0;
        size_t at = a;
        const double abx = double(p[b].X - p[a].X), aby = double(p[b].Y - p[a].Y);
        const double len = std::hypot(abx, aby);
        for (size_t i = a + 1; i < b; ++i) {
            // The distance from point i to line a-b is the cross product over the chord's length;
            // when a and b coincide, it is the distance to a.
            const double d = len > 0 ? std::fabs(abx * double(p[i].Y - p[a].Y) - aby * double(p[i].X - p[a].X)) / len
                                     : dist(p[i], p[a]);
            if (d > worst) worst = d, at = i;
        }
        // Only a point beyond tolerance is kept and splits the span; otherwise every point
        // strictly between a and b is dropped.
        if (worst > tolerance) {
            keep[at] = 1;
            stack.emplace_back(a, at);
            stack.emplace_back(at, b);
        }
    }
    Path out;
    for (size_t i = 0; i < p.size(); ++i)
        if (keep[i]) out.push_back(p[i]);
    return out;
}

// Holds references to the settings, arguments, plan and file, so all of them must outlive run().
class Writer {
public:
    Writer(const SliceSettings& s, const EngineArgs& a, const SlicePlan& p, OutputFile& f)
        : s(s), args(a), plan(p), file(f)
    {
        // State positions stay in plate coordinates, centred on the origin; emitted X and Y add
        // the platform centre and, with gcodeTransform enabled, its shift, while Z adds only the
        // shift.
        offX = s.platform.centerX + (s.gcodeTransform.enable ? s.gcodeTransform.transX : 0.0f);
        offY = s.platform.centerY + (s.gcodeTransform.enable ? s.gcodeTransform.transY : 0.0f);
        offZ = s.gcodeTransform.enable ? s.gcodeTransform.transZ : 0.0f;
        zMax = s.platform.sizeZ;
        // Room for twice the flush threshold, since a whole layer is appended before the size is
        // checked.
        buf.reserve(kFlushAt * 2);
    }

    bool run(const std::function<void(double)>& progress);

private:
    const SliceSettings& s;
    const EngineArgs& args;
    const SlicePlan& plan;
    OutputFile& file;
    std::string buf;
    // zMax caps every lift and raise at the platform height.
    double offX = 0, offY = 0, offZ = 0, zMax = 100;

    // Everything a layer changes: saved before a layer and restored when the layer is written
    // again slower for cooling.
    struct State {
        long long lineNo = 0;
        bool started = false;
        double x = 0, y = 0, z = 0;
        // -1 makes the next move state F, because setF never computes a feed below 1.
        long long feed = -1;
        // -1 until startSequence picks the first tool; every per-tool array here has two entries,
        // for tools 0 and 1.
        int tool = -1;
        // Absolute E per tool, kept at the unretracted position: retractions and wipes change only
        // the written E, not this value.
        double e[2] = {0, 0};
        bool primed[2] = {false, false};
        bool retracted[2] = {false, false};
        double retractedBy[2] = {0, 0};
        double unretractSpeed[2] = {30, 30};
        double overExtrude[2] = {0, 0};
        bool heated[2] = {false, false};
        int fanValue[2] = {-2, -2};  // unknown
        double sinceChange[2] = {1e30, 1e30};  // path mm since the tool was chosen
        const OrderedPath* lastLoop = nullptr;  // a loop just closed, for the wipe
        bool spiralStarted = false;
        int purges = 0;
        double time = 0.0;         // seconds of this layer
        double extrudeTime = 0.0;  // of which extruding
        long long extrusions = 0;  // moves that laid down material
    } st;

    // The 1-based number of the layer being written; pause, temperature and fan lists key on it.
    int marker = 0;
    bool raftTopSeen = false;
    // Whether the raised raft-bottom temperature is in force, so it is set once on entering the
    // raft bottom and reset once on leaving it.
    bool raftBottomHot = false;
    const PlannedLayer* layer = nullptr;
    // The height the next travel must reach; travelTo goes up before crossing and settles there at
    // the end.
    double pendingZ = 0;
    double travelSpeed = 0;
    double coolFactor = 1.0;   // this layer's slow-down
    double lastCool = 1.0;     // the last layer's

    bool flushBuffer()
    {
        // The buffer is cleared even when the write fails; run stops on false.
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
            ++st.lineNo;
            buf += 'N';
            appendInt(buf, s.lineNumberMod > 0 ? st.lineNo % s.lineNumberMod : st.lineNo);
            buf += ' ';
        }
        buf += text;
        buf += '\n';
    }
    void setF(std::string& line, double mmPerS)
    {
        // Feed goes out in mm/min, and only when it changes: 25 mm/s becomes F1500, and the next
        // move at 25 mm/s leaves F out.
        const long long f = std::max(1LL, std::llround(mmPerS * 60.0));
        if (f == st.feed) return;
        st.feed = f;
        line += " F";
        appendInt(line, f);
    }
    void emitMove(bool extrude, const double* nx, const double* ny, const double* nz,
                  const double* ne, double speed)
    {
        // Straight into the buffer: this runs for every move of the print.
        if (s.lineNumber) {
            ++st.lineNo;
            buf += 'N';
            appendInt(buf, s.lineNumberMod > 0 ? st.lineNo % s.lineNumberMod : st.lineNo);
            buf += ' ';
        }
        // G0 is used only for travels, and only when useCmdG0 is set.
        buf += !extrude && s.travel.useCmdG0 ? "G0" : "G1";
        const double px = st.x, py = st.y, pz = st.z;
        // E before the move, used to time a move that only pushes or pulls filament.
        const double pe = st.tool >= 0 ? st.e[st.tool] : 0.0;
        if (nx) buf += " X", appendFixed(buf, *nx + offX, 3), st.x = *nx;
        if (ny) buf += " Y", appendFixed(buf, *ny + offY, 3), st.y = *ny;
        if (nz) buf += " Z", appendFixed(buf, *nz + offZ, 3), st.z = *nz;
        if (ne) buf += " E", appendFixed(buf, *ne, 5);
        setF(buf, speed);
        buf += '\n';
        // Time at the commanded speed: the path in space, or the filament for E alone.
        double d = std::sqrt((st.x - px) * (st.x - px) + (st.y - py) * (st.y - py) + (st.z - pz) * (st.z - pz));
        if (d <= 0.0 && ne) d = std::fabs(*ne - pe);
        // Time is distance over the feed just set: 30 mm at F1800 adds 1 s. Only extruding moves
        // with X or Y count toward extrudeTime, so retractions, primes and travels add to time
        // alone.
        const double t = d / (double(st.feed) / 60.0);
        st.time += t;
        if (extrude && (nx || ny)) st.extrudeTime += t;
    }
    void moveE(double ne, double speed) { emitMove(true, nullptr, nullptr, nullptr, &ne, speed); }
    // Tool 0 takes the right extruder's temperature and tool 1 the left's.
    double toolTemp(int t) const { return t == 0 ? s.rightTemp : s.leftTemp; }
    double filamentArea(int t) const
    {
        const double d = t == 0 ? s.filamentDiameter0 : s.filamentDiameter1;
        // The filament's cross-section turns extruded volume into E length: 1.75 mm gives about
        // 2.405 mm².
        return M_PI * d * d / 4.0;
    }

    void retractBy(double len, double speed, double unretractSpeed, double over)
    {
        const int t = st.tool;
        // Nothing happens without a tool, on a tool never primed, on one already retracted, or for
        // a length of zero or less.
        if (t < 0 || !st.primed[t] || st.retracted[t] || len <= 0.0) return;
        st.retractedBy[t] = len;
        st.unretractSpeed[t] = unretractSpeed;
        st.overExtrude[t] = over;
        // Only the written E drops: with e at 120.0 and len 1.5, E119.50000 goes out and st.e
        // stays 120.0 for unretract to return to.
        moveE(st.e[t] - len, speed);
        st.retracted[t] = true;
    }
    void retract(bool change)
    {
        if (st.tool < 0) return;
        const auto& r = s.retract;
        const int t = st.tool;
        // A tool change uses the current tool's E-suffixed settings, and an ordinary travel the
        // T-suffixed ones.
        const double len = change ? (t == 0 ? r.lengthE0 : r.lengthE1) : (t == 0 ? r.lengthT0 : r.lengthT1);
        const double speed = change ? (t == 0 ? r.retractSpeedE0 : r.retractSpeedE1)
                                    : (t == 0 ? r.retractSpeedT0 : r.retractSpeedT1);
        const double back = change ? (t == 0 ? r.extrudeSpeedE0 : r.extrudeSpeedE1)
                                   : (t == 0 ? r.extrudeSpeedT0 : r.extrudeSpeedT1);
        const double over = change ? (t == 0 ? r.overExtrudeE0 : r.overExtrudeE1)
                                   : (t == 0 ? r.overExtrudeT0 : r.overExtrudeT1);
        retractBy(len, speed, back, over);
    }
    void unretract()
    {
        const int t = st.tool;
        if (t < 0 || !st.retracted[t]) return;
        // Extra priming after a retraction may add, never take away: E must come back at
        // least to where it was.
        st.e[t] += std::max(0.0, st.overExtrude[t]);
        // E returns to the kept position plus the over-extrusion: from e 120.0 with 0.1 extra,
        // E120.10000 goes out.
        moveE(st.e[t], st.unretractSpeed[t]);
        st.retracted[t] = false;
    }

    // The wipe: on from a loop's end along the loop, raised a little, the retraction spread
    // over the way.
    bool wipe()
    {
        const auto& tt = s.tailTravel;
        const int t = st.tool;
        const OrderedPath* loop = st.lastLoop;
        // Returns false, leaving travelTo to retract plainly, unless tail travel is on, a loop has
        // just closed, the tool is primed and not retracted, and both length and distance are
        // positive.
        if (!tt.enable || !loop || t < 0 || !st.primed[t] || st.retracted[t] || tt.retractLen <= 0.0f ||
            tt.travelDist <= 0.0f)
            return false;
        // The wipe runs no farther than the loop is long; loops under a micrometre are skipped.
        const double total = std::min(double(tt.travelDist), lengthMm(loop->pts, true));
        if (total <= 1e-3) return false;
        if (tt.liftHeight > 0.0f) setZ(std::min(st.z + tt.liftHeight, zMax));
        double done = 0.0;
        const size_t n = loop->pts.size();
        // The nozzle stands at the loop's first point (where a closed path ends), so the walk
        // starts at the second point and may come round to the first.
        for (size_t i = 1; i <= n && done < total - 1e-9; ++i) {
            const IntPoint& q = loop->pts[i % n];
            double nx = toMm(q.X), ny = toMm(q.Y);
            const double seg = std::hypot(nx - st.x, ny - st.y);
            if (seg < 1e-6) continue;
            // The last step is cut short where the distance runs out.
            if (done + seg > total) {
                const double f = (total - done) / seg;
                nx = st.x + f * (nx - st.x);
                ny = st.y + f * (ny - st.y);
            }
            done = std::min(total, done + seg);
            // E falls in proportion to the distance covered: halfway along, half of retractLen has
            // been withdrawn, while st.e stays put as with retractBy.
            const double ne = st.e[t] - tt.retractLen * done / total;
            emitMove(true, &nx, &ny, nullptr, &ne, tt.travelSpeed);
        }
        const auto& r = s.retract;
        st.retracted[t] = true;
        st.retractedBy[t] = tt.retractLen;
        // From here the wipe counts as an ordinary retraction, so unretract primes back with the
        // travel settings.
        st.unretractSpeed[t] = t == 0 ? r.extrudeSpeedT0 : r.extrudeSpeedT1;
        st.overExtrude[t] = t == 0 ? r.overExtrudeT0 : r.overExtrudeT1;
        st.lastLoop = nullptr;
        return true;
    }

    const CombRegion* lastPiece = nullptr;  // of this layer
    const CombRegion* pieceOf(const IntPoint& p) const
    {
        // Returns the first comb region holding the point, or null when none does.
        for (const CombRegion& r : layer->comb)
            if (insideComb(r, p)) return &r;
        return nullptr;
    }

    // The piece nearest to a point outside them, within a line and a half, when the straight
    // way there stays inside the printed region; `at` gets the point reached.
    const CombRegion* joinPiece(const IntPoint& p, IntPoint& at) const
    {
        const CombRegion* best = nullptr;
        // The search starts at 1.5 path widths in scaled units and tightens to each nearer hit, so
        // the nearest qualifying piece wins.
        double bestD = 1.5 * s.pathWidth * kScale;
        for (const CombRegion& r : layer->comb) {
            IntPoint q;
            double d;
            if (nearestWithin(r, p, bestD, q, d) && d <= bestD && insideComb(r, q) &&
                segmentInsideComb(layer->outline, p, q))
                best = &r, bestD = d, at = q;
        }
        return best;
    }

    void travelTo(const IntPoint& p)
    {
        const double tx = toMm(p.X), ty = toMm(p.Y);
        if (!st.started) {
            // The one start move gives X, Y, Z and F together.
            const double nz = pendingZ;
            // Clearing the feed makes the start move state F, whatever was commanded before.
            st.feed = -1;
            emitMove(false, &tx, &ty, &nz, nullptr, travelSpeed);
            st.started = true;
            return;
        }
        // Half a micrometre or less per axis counts as no move; only a pending height change goes
        // out.
        const bool moveXY = std::fabs(tx - st.x) > 5e-4 || std::fabs(ty - st.y) > 5e-4;
        if (!moveXY) {
            if (std::fabs(pendingZ - st.z) > 5e-4) setZ(pendingZ);
            return;
        }
        IntPoint from(toUnits(st.x), toUnits(st.y));
        bool leaving = false;
        Path route;
        // Builds the route and sets `leaving`, which picks the retraction threshold and the lift.
        // With comb regions the cases are tried in order: a hop within the last piece, a route
        // within one shared piece, a route along the part for an end off the pieces, and otherwise
        // a crossing, shortened by minCrossOutlineSpan when enabled.
        auto plan = [&]() {
            route = {from, p};
            if (!layer->comb.empty()) {
                // Most travels are short hops inside the piece of the last one.
                if (lastPiece && segmentInsideComb(*lastPiece, from, p)) {
                    leaving = false;
                    return;
                }
                // An end off the pieces (a thin wall, a gap fill) joins the nearest piece by a
                // short straight way inside the printed region.
                IntPoint a2 = from, b2 = p;
                const CombRegion* a = pieceOf(from);
                const bool offPieces = !a;
                if (!a) a = joinPiece(from, a2);
                // The start's piece is kept for the next travel's short-hop test.
                lastPiece = a;
                const CombRegion* b = pieceOf(p);
                const bool offPieces2 = !b;
                if (!b) b = joinPiece(p, b2);
                Path inner;
                if (a && a == b && combRoute(*a, a2, b2, inner)) {
                    leaving = false;
                    route.assign(1, from);
                    if (a2 != from) route.push_back(a2);
                    // inner begins at a2, already in the route, hence the skip of its first point.
                    route.insert(route.end(), inner.begin() + 1, inner.end());
                    if (b2 != p) route.push_back(p);
                    return;
                }
                // A way from or to a wall too thin for the pieces (a comb's teeth) runs inside
                // the part along the wall itself. (Between two pieces, a way through such a
                // wall is only taken when the pieces reach into it: traveInsideThinwall.)
                if ((offPieces || offPieces2) && combRoute(layer->partIsOutline ? layer->outline : layer->part, from, p, inner)) {
                    leaving = false;
                    route = std::move(inner);
                    return;
                }
                // No way inside was found: the travel crosses the outline, as a straight line
                // unless the option below finds exits.
                leaving = true;
                route = {from, p};
                if (s.travel.minCrossOutlineSpan && a && b) {
                    // Out of the island where it is nearest the target, and in likewise.
                    const IntPoint exit = nearestOnBoundary(*a, p);
                    const IntPoint entry = nearestOnBoundary(*b, exit);
                    Path r1, r2;
                    if (combRoute(*a, a2, exit, r1) && combRoute(*b, entry, b2, r2)) {
                        route.assign(1, from);
                        if (a2 != from) route.push_back(a2);
                        route.insert(route.end(), r1.begin() + 1, r1.end());
                        // r2 starts at entry, which is not yet in the route, so it goes in whole.
                        route.insert(route.end(), r2.begin(), r2.end());
                        if (b2 != p) route.push_back(p);
                    }
                }
            } else {
                // Without comb regions, a travel leaves the print when it is longer than two path
                // widths and not wholly inside travelRegion.
                const double len = dist(from, p) / kScale;
                leaving = len > 2.0 * s.pathWidth && !segmentInside(layer->travelRegion, from, p);
            }
        };
        plan();
        double len = 0.0;
        for (size_t i = 1; i < route.size(); ++i) len += dist(route[i - 1], route[i]) / kScale;
        const auto& r = s.retract;
        // Both thresholds are ratios of kRetractDistUnit; inside the print, retraction also needs
        // interiorEnable.
        const bool wantRetract = leaving ? len > r.outsideEnableDistRatio * kRetractDistUnit
                                         : (r.interiorEnable && len > r.insideEnableDistRatio * kRetractDistUnit);
        if (wantRetract && st.tool >= 0 && !st.retracted[st.tool]) {
            // A wipe ends elsewhere on the loop, so the route is planned again from there; a
            // travel already found to cross stays a crossing for the lift decision.
            if (wipe()) {
                // The wipe moved the nozzle: the way starts where it ended.
                from = IntPoint(toUnits(st.x), toUnits(st.y));
                const bool wasLeaving = leaving;
                plan();
                leaving = leaving || wasLeaving;
            } else {
                retract(false);
            }
        }
        // Any travel breaks the link to the last loop, so a later wipe cannot start from it.
        st.lastLoop = nullptr;
        // A lift needs a retraction in force and a travel of at least minLiftDist; LiftAlwaysOn
        // lifts on each such travel, and LiftWhenCrossOutline only when it leaves the print.
        const bool lift = st.retracted[st.tool >= 0 ? st.tool : 0] && len >= s.travel.minLiftDist &&
                          (s.travel.travelLift == SliceSettings::LiftAlwaysOn ||
                           (s.travel.travelLift == SliceSettings::LiftWhenCrossOutline && leaving));
        const double goal = pendingZ;
        if (goal > st.z + 5e-4) setZ(goal);  // up before moving across the print
        size_t i = 1;
        if (lift) {
            // The lift is measured from the higher of current and target height and capped at
            // zMax: at z 0.4 with liftHeight 0.5, the travel rides at 0.9.
            const double up = std::min(std::max(st.z, goal) + s.travel.liftHeight, zMax);
            if (s.travel.spiralizeLift && route.size() >= 2) {
                // The lift rises along the way's first stretch instead of straight up.
                const double nx = toMm(route[1].X), ny = toMm(route[1].Y);
                emitMove(false, &nx, &ny, &up, nullptr, travelSpeed);
                i = 2;
            } else {
                setZ(up);
            }
        }
        for (; i < route.size(); ++i) {
            const double nx = toMm(route[i].X), ny = toMm(route[i].Y);
            // Route points at the nozzle's position are skipped, so no empty move goes out.
            if (std::fabs(nx - st.x) < 5e-4 && std::fabs(ny - st.y) < 5e-4) continue;
            emitMove(false, &nx, &ny, nullptr, nullptr, travelSpeed);
        }
        // Settles on the target height: down after a lift, or up if the nozzle was below it.
        if (std::fabs(st.z - goal) > 5e-4) setZ(goal);
    }
    void setZ(double nz) { emitMove(false, nullptr, nullptr, &nz, nullptr, s.travelZSpeed); }

    void heaterLine(const char* code, double t, int which)
    {
        std::string line = code;
        line += " S";
        // Temperatures round to whole degrees; a negative `which` leaves out the T word.
        appendInt(line, std::lround(t));
        if (which >= 0) line += " T", appendInt(line, which);
        command(line);
    }

    void selectTool(int t)
    {
        // The same tool again changes nothing, not even the fan.
        if (st.tool == t) return;
        // The first selection is no change, so it skips the retraction, purge and extra push
        // below.
        const bool change = st.tool >= 0;
        if (change && s.retract.changeExtruderEnable) retract(true);
        st.lastLoop = nullptr;
        std::string line = "M108 T";
        appendInt(line, t);
        command(line);
        st.tool = t;
        // M109 waits for a tool's heater only the first time that tool is chosen.
        if (!st.heated[t]) {
            heaterLine("M109", toolTemp(t), -1);
            st.heated[t] = true;
        }
        updateFan();
        if (!change) return;
        // Restarting the distance since the change lets extrusionOfs boost the new tool's first
        // stretch.
        st.sinceChange[t] = 0.0;
        if (s.wasteExtrude.enable) purge();
        if (s.multiSetExtruder.enable && s.multiSetExtruder.extraExtrude != 0.0f) {
            // The new tool pushes (or pulls back) an extra length on its change.
            unretract();
            st.e[t] += s.multiSetExtruder.extraExtrude;
            moveE(st.e[t], s.multiSetExtruder.extrudeExtrudeSpeed);
            // A positive push primes the tool; a pull leaves its primed state as it was.
            if (s.multiSetExtruder.extraExtrude > 0.0f) st.primed[t] = true;
        }
    }

    // Waste extrusion after a change: beside the print, above it by minDistZ, each purge
    // minDistXy along from the last.
    void purge()
    {
        const int t = st.tool;
        const auto& w = s.wasteExtrude;
        double x0 = 1e30, y0 = 1e30;
        // Takes the lowest X and Y of the first layer that has any comb or travel region; with
        // none at all, the origin.
        for (const PlannedLayer& L : plan.layers) {
            for (const CombRegion& r : L.comb) x0 = std::min(x0, toMm(r.box[0])), y0 = std::min(y0, toMm(r.box[1]));
            for (const Path& p : L.travelRegion)
                for (const IntPoint& q : p) x0 = std::min(x0, toMm(q.X)), y0 = std::min(y0, toMm(q.Y));
            if (x0 < 1e29) break;
        }
        if (x0 > 1e29) x0 = y0 = 0.0;
        const double hx = s.platform.sizeX / 2.0, hy = s.platform.sizeY / 2.0;
        // Each purge sits minDistXy further along X than the last, clamped to the platform: with
        // x0 = -40, distModel 10 and minDistXy 5, the first goes to -50 and the second to -45.
        const double px = std::clamp(x0 - w.distModel + st.purges * w.minDistXy, -hx, hx);
        const double py = std::clamp(y0 - w.distModel, -hy, hy);
        ++st.purges;
        const double up = std::min(st.z + w.minDistZ, zMax);
        setZ(up);
        emitMove(false, &px, &py, nullptr, nullptr, travelSpeed);
        unretract();
        st.e[t] += w.length;
        moveE(st.e[t], w.speed);
        // The purged tool counts as primed and is retracted, ready for the travel back.
        st.primed[t] = true;
        retract(false);
    }

    int fanPercentFor(int t) const
    {
        float listed;
        bool found = false;
        // The last entry in list order at or before the current layer overrides the settings:
        // entries at layers 1 and 5 give layer 5's value from layer 5 on.
        for (const auto& en : (t == 0 ? args.fansR : args.fansL))
            if (en.first <= marker) listed = en.second, found = true;
        if (found) return int(std::lround(std::clamp(listed, 0.0f, 100.0f)));
        const int state = t == 0 ? s.fan.state0 : s.fan.state1;
        const int speed = t == 0 ? s.fan.speed0 : s.fan.speed1;
        // A negative speed means full; others are capped at 100 percent.
        const int full = speed < 0 ? 100 : std::min(speed, 100);
        switch (state) {
        case SliceSettings::FanAlwaysOn: return full;
        case SliceSettings::FanAlwaysOff: return 0;
        // With this state the fan runs once a raft top has been written; until then it follows the
        // default rule.
        case SliceSettings::FanPrintingRaftTop:
            if (raftTopSeen) return full;
            [[fallthrough]];
        // Default: full from layer 2 on, on any layer that is not raft; marker - 1 indexes the
        // layer being written.
        default: return marker >= 2 && !plan.layers[size_t(marker - 1)].raft ? full : 0;
        }
    }
    void fanLine(int which, int value)
    {
        // Zero or less turns the fan off with M107; a negative `which` leaves out the P word.
        std::string line = value <= 0 ? "M107" : "M106";
        if (which >= 0) line += " P", appendInt(line, which);
        if (value > 0) line += " S", appendInt(line, value);
        command(line);
    }
    void updateFan()
    {
        if (s.fan.separatedFan) {
            // Each tool's own fan, each by its own rule.
            for (int t = 0; t < 2; ++t) {
                // Fans of tools the plan never uses are never commanded.
                if (!plan.usesTool[t]) continue;
                // Percent maps to 0..255: 50 percent gives 128. A fan is commanded only when its
                // value differs from the last one sent.
                const int value = int(std::lround(fanPercentFor(t) * 255.0 / 100.0));
                if (value == st.fanValue[t]) continue;
                st.fanValue[t] = value;
                fanLine(t, value);
            }
            return;
        }
        // The shared fan follows the active tool's rule, or the first tool's before any tool is
        // active, and is tracked in fanValue[0].
        const int value = int(std::lround(fanPercentFor(st.tool < 0 ? plan.firstTool : st.tool) * 255.0 / 100.0));
        if (value == st.fanValue[0]) return;
        st.fanValue[0] = value;
        fanLine(-1, value);
    }

    void header();
    void startSequence();
    void layerChanges();
    void feature(const Feature& f);
    void spiral(const Feature& f);
    void layerBody(const PlannedLayer& L);
    void endSequence();
    int bedZones() const;
};

void Writer::header()
{
    // Each setting goes out as a ";key:value" comment line; command-line names pass through
    // cleanName first.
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
    // Density is stored as a fraction and written as a percent: 0.2 gives 20.
    kv("fill_density", general(double(s.infill.density) * 100.0));
    kv("fill_pattern", infillShapeName(s.infill.shape));
    kv("base_print_speed", std::to_string(s.baseSpeed));
    kv("travel_speed", std::to_string(s.travelSpeed));
    kv("right_extruder_temperature", std::to_string(s.rightTemp));
    kv("left_extruder_temperature", std::to_string(s.leftTemp));
    kv("platform_temperature", std::to_string(s.platTemp));
    comment("; sliced by dezeduri");
}

// Which quarters of the bed the first layer touches (bit 0 front left, 1 front right, 2 back
// left, 3 back right).
int Writer::bedZones() const
{
    int mask = 0;
    for (const PlannedLayer& L : plan.layers) {
        // Quarters are taken from the signs of plate coordinates, so a box straddling an axis
        // marks every quarter it touches. A layer with no comb or travel region marks nothing, and
        // the next layer is tried.
        auto mark = [&](cInt x0, cInt y0, cInt x1, cInt y1) {
            if (x0 < 0 && y0 < 0) mask |= 1;
            if (x1 >= 0 && y0 < 0) mask |= 2;
            if (x0 < 0 && y1 >= 0) mask |= 4;
            if (x1 >= 0 && y1 >= 0) mask |= 8;
        };
        for (const CombRegion& r : L.comb) mark(r.box[0], r.box[1], r.box[2], r.box[3]);
        for (const Path& p : L.travelRegion)
            for (const IntPoint& q : p) mark(q.X, q.Y, q.X, q.Y);
        if (mask) break;
    }
    // No geometry at all selects all four zones (15).
    return mask ? mask : 15;
}

void Writer::startSequence()
{
    const bool combined = s.combinedExtruder;
    auto bed = [&](const char* code) {
        std::string line = code;
        line += " S";
        appendInt(line, s.platTemp);
        if (s.platPartition) line += " P", appendInt(line, bedZones());
        command(line);
    };
    auto heatAll = [&]() {
        bed("M140");
        for (int t = 0; t < 2; ++t)
            if (plan.usesTool[t] && !(combined && t == 1)) heaterLine("M104", toolTemp(t), t);
        if (s.chamber.enable) heaterLine("M141", s.chamber.temp, -1);
    };
    // Absolute positioning and absolute E (M82): the per-tool E totals are absolute positions.
    command("G90");
    command("M82");
    const int first = plan.firstTool;
    const int flavor = s.startEndFlavor;
    if (flavor == SliceSettings::FlavorBrenna3) {
        // Home cold, then heat and wait.
        command("G28");
        heatAll();
        if (s.platTemp > 0) bed("M190");
    } else if (flavor == SliceSettings::FlavorMarlin) {
        // Heat and wait for the bed, then home.
        heatAll();
        if (s.platTemp > 0) bed("M190");
        command("G28");
    } else {
        heatAll();
        command("G28");
        if (s.platTemp > 0) bed("M190");
    }
    if (s.chamber.enable) {
        if (s.chamber.preheatTime > 0) {
            std::string line = "G4 S";
            appendInt(line, s.chamber.preheatTime);
            command(line);
        }
        // The chamber fan is addressed as fan 3 and the extra fan as fan 2.
        fanLine(3, int(std::lround(std::clamp(int(s.chamber.fanSpeed), 0, 100) * 255.0 / 100.0)));
    }
    // extraState 0 runs the extra fan at extraSpeed (negative meaning full); any other state turns
    // it off.
    if (s.fan.extraState == 0) {
        const int pct = s.fan.extraSpeed < 0 ? 100 : std::min(int(s.fan.extraSpeed), 100);
        fanLine(2, int(std::lround(pct * 255.0 / 100.0)));
    } else {
        fanLine(2, 0);
    }
    if (s.voltage.enable) {
        std::string line = "M907 X";
        appendInt(line, s.voltage.voltageX);
        line += " Y", appendInt(line, s.voltage.voltageY);
        line += " Z", appendInt(line, s.voltage.voltageZ);
        line += " A", appendInt(line, s.voltage.voltageA);
        line += " B", appendInt(line, s.voltage.voltageB);
        command(line);
    }
    if (s.acceleration.enable && flavor == SliceSettings::FlavorMarlin) {
        std::string line = "M201 X";
        appendInt(line, s.acceleration.accX);
        line += " Y", appendInt(line, s.acceleration.accY);
        line += " Z", appendInt(line, s.acceleration.accZ);
        line += " E", appendInt(line, s.acceleration.accA);
        command(line);
        if (plan.usesTool[1]) {
            std::string l1 = "M201 T1 E";
            appendInt(l1, s.acceleration.accB);
            command(l1);
        }
        std::string l2 = "M204 S";
        // M204 takes the smaller of the X and Y accelerations.
        appendInt(l2, std::min(s.acceleration.accX, s.acceleration.accY));
        command(l2);
    }
    std::string sel = "M108 T";
    appendInt(sel, first);
    command(sel);
    // st.tool is set directly, so selectTool treats this tool as already chosen and every later
    // selection as a change.
    st.tool = first;
    if (s.dittoPrint.enable) {
        // Duplicate printing is announced by the one M109 that names a tool: T1 mirrors.
        heaterLine("M109", toolTemp(0), s.dittoPrint.mirror ? 1 : 0);
    } else {
        heaterLine("M109", toolTemp(combined ? 0 : first), -1);
    }
    st.heated[first] = true;
    if (combined) st.heated[0] = st.heated[1] = true;
    // E restarts at zero to match st.e, which starts at zero for both tools.
    command("G92 E0");
    st.sinceChange[first] = 0.0;
}

void Writer::layerChanges()
{
    // One pause line per layer, even when the layer is listed twice.
    for (int p : args.pauseLayers)
        if (p == marker) {
            command(s.useCmdM603 ? "M603" : "M25");
            break;
        }
    float v;
    // Per-layer temperatures from the command line; the left list is ignored with a combined
    // extruder.
    if (listHas(args.tempsR, marker, v)) heaterLine("M104", v, 0);
    if (listHas(args.tempsL, marker, v) && !s.combinedExtruder) heaterLine("M104", v, 1);
    if (listHas(args.tempsPlat, marker, v)) {
        std::string line = "M140 S";
        appendInt(line, std::lround(v));
        command(line);
    }
    if (listHas(args.tempsChamber, marker, v)) heaterLine("M141", v, -1);
    // The raft's bottom layers print hotter by bottomTempAdjust.
    const PlannedLayer& L = *layer;
    if (s.raft.enable && s.raft.bottomTempAdjust > 0) {
        // The raft temperature follows the layer's first tool, or the print's first tool when the
        // layer has none.
        const int tool = L.tools.empty() ? plan.firstTool : L.tools.front().tool;
        if (L.raftBottom && !raftBottomHot) {
            heaterLine("M104", toolTemp(tool) + s.raft.bottomTempAdjust, tool);
            raftBottomHot = true;
        } else if (!L.raftBottom && raftBottomHot) {
            heaterLine("M104", toolTemp(tool), tool);
            raftBottomHot = false;
        }
    }
    // Fans are evaluated again on every layer, because their rules depend on the marker.
    updateFan();
}

bool spirals(const PlannedLayer& L)
{
    for (const ToolWork& tw : L.tools)
        for (const Feature& f : tw.features)
            if (f.spiral) return true;
    return false;
}

void Writer::spiral(const Feature& f)
{
    // One loop rising by the layer's thickness along its way, from where the last one
    // ended: no seam, no retraction.
    const OrderedPath& p = f.paths.front();
    const size_t n = p.pts.size();
    if (n < 3) return;
    // The loop starts at its point nearest the nozzle, on an edge rather than only at a
    // vertex: the cut of each layer puts its vertices elsewhere.
    const IntPoint here(toUnits(st.x), toUnits(st.y));
    size_t edge = 0;
    IntPoint start = p.pts[0];
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& a = p.pts[i];
        const IntPoint& b = p.pts[(i + 1) % n];
        const double dx = double(b.X - a.X), dy = double(b.Y - a.Y), len2 = dx * dx + dy * dy;
        // The nozzle is projected onto each edge and clamped to it: u = 0.5 picks the edge's
        // midpoint, and a zero-length edge gives its vertex.
        const double u = len2 > 0.0 ? std::clamp((double(here.X - a.X) * dx + double(here.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
        const IntPoint q(a.X + cInt(std::llround(u * dx)), a.Y + cInt(std::llround(u * dy)));
        const double d = dist(here, q);
        if (d < best) best = d, edge = i, start = q;
    }
    // The spiral rises over the loop from the layer's bottom (z minus thickness) to its top.
    const double z0 = layer->z - layer->thickness;
    pendingZ = z0;
    const int t = st.tool;
    // Where the last loop ended beside this one the spiral just goes on from there: a travel
    // would stop the flow and leave a blob on the seam.
    const bool goesOn = st.spiralStarted && !st.retracted[t] && best <= 2.0 * f.width * kScale;
    if (!goesOn) {
        travelTo(start);
        unretract();
    }
    // The way round: from the nozzle along the loop and back to the start.
    Path way;
    way.reserve(n + 2);
    way.push_back(here);
    if (!goesOn) way.back() = start;
    // After the start point, the way runs through every vertex after the start edge and closes at
    // the start point.
    for (size_t k = 1; k <= n; ++k) way.push_back(p.pts[(edge + k) % n]);
    way.push_back(start);
    if (!st.spiralStarted) {
        st.spiralStarted = true;
        if (s.spiralize.extraExtrudeLen > 0.0f) {
            st.e[t] += s.spiralize.extraExtrudeLen;
            moveE(st.e[t], s.spiralize.extraExtrudeSpeed);
        }
    }
    // E per mm is width times height times ratio over the filament area: 0.4 × 0.2 × 1.0 over
    // 2.405 is about 0.0333.
    const double ePerMm = f.width * f.height * f.ratio / filamentArea(t);
    const double total = lengthMm(way, false);
    double done = 0.0;
    for (size_t k = 1; k < way.size(); ++k) {
        const IntPoint& q = way[k];
        const double nx = toMm(q.X), ny = toMm(q.Y);
        const double len = std::hypot(nx - st.x, ny - st.y);
        if (len < 1e-3) continue;
        done += len;
        // Height grows with the share of the way done: halfway round it is z0 plus half a
        // thickness.
        const double nz = z0 + layer->thickness * std::min(1.0, done / total);
        st.e[t] += len * ePerMm;
        const double ne = st.e[t];
        emitMove(true, &nx, &ny, &nz, &ne, std::max(f.speed * coolFactor, double(s.minSpeed)));
        st.primed[t] = true;
        ++st.extrusions;
    }
    // The next travel aims at this layer's top.
    pendingZ = layer->z;
}

void Writer::feature(const Feature& f)
{
    if (f.paths.empty()) return;
    std::string line = ";structure:";
    line += structureName(f.kind);
    comment(line);
    if (f.spiral) {
        spiral(f);
        return;
    }
    const int t = st.tool;
    const double area = filamentArea(t);
    // `full` is the cross-section of a normal line; maxFlow caps volume per second at
    // flowrate.maxSpeed times it.
    const double full = s.pathWidth * s.layerHeight;
    const double maxFlow = s.flowrate.maxSpeed * full;
    const bool infill = f.kind == Structure::InfillSolid || f.kind == Structure::InfillSparse ||
                        f.kind == Structure::HoleInfill;
    const auto& ofs = s.extrusionOfs;
    for (const OrderedPath& p : f.paths) {
        if (p.pts.size() < 2) continue;
        // Only open paths without per-point widths or speed factors are smoothed, because those
        // arrays follow the points one by one.
        const bool simplify = s.vibrate.enable && !p.closed && p.widths.empty() && p.speedFactors.empty();
        const Path pts = simplify ? smoothOpen(p.pts, s.vibrate.maxTurnDelta * kScale) : p.pts;
        travelTo(pts[0]);
        unretract();
        // A closed path takes one more step, back to its first point.
        const size_t n = pts.size() + (p.closed ? 1 : 0);
        // Speed zones by distance along the path.
        const double total = lengthMm(pts, p.closed);
        std::vector<Zone> zones;
        if (f.shell && s.speed.accelerateStart && f.speed > s.speed.accelerateThreshold) {
            // The loop's start gathers speed over accelerateDist, in three steps.
            const double d = std::min(double(s.speed.accelerateDist), total / 2.0);
            for (int k = 0; k < 3; ++k)
                zones.push_back({d * k / 3.0, d * (k + 1) / 3.0, s.speed.startSpeedRatio + (1.0 - s.speed.startSpeedRatio) * k / 3.0});
        }
        if (f.shell && f.kind == Structure::ShellOuter && p.closed && s.shell.seamDecelerateDist > 0.0f) {
            // The outer loop slows into its seam.
            const double d = std::min(double(s.shell.seamDecelerateDist), total / 2.0);
            for (int k = 0; k < 3; ++k)
                zones.push_back({total - d + d * k / 3.0, total - d + d * (k + 1) / 3.0,
                                 1.0 - (1.0 - s.shell.seamSpeedRatio) * (k + 1) / 3.0});
        }
        if (infill && s.speed.decelerateInfillEnd) {
            const double d = std::min(double(s.speed.infillEndLen), total / 2.0);
            zones.push_back({total - d, total + 1.0, s.speed.infillEndSpeedRatio});
        }
        double along = 0.0;
        for (size_t i = 1; i < n; ++i) {
            const IntPoint& q = pts[i % pts.size()];
            const double qx = toMm(q.X), qy = toMm(q.Y);
            const double segLen = std::hypot(qx - st.x, qy - st.y);
            if (segLen < 1e-3) continue;
            // Per-point widths are averaged over the segment's two ends; a closed path's last
            // segment wraps to the first width.
            const double wA = p.widths.empty() ? f.width : p.widths[i - 1];
            const double wB = p.widths.empty() ? f.width : p.widths[i % p.widths.size()];
            const double width = (wA + wB) / 2.0;
            // speedFactors, when present, give one factor per segment.
            const double segFactor = p.speedFactors.size() >= i ? p.speedFactors[i - 1] : 1.0;
            // Split at zone borders.
            double cuts[16] = {0.0, segLen};
            size_t cutCount = 2;
            for (const Zone& z : zones)
                for (double b : {z.from, z.to})
                    if (b > along + 1e-6 && b < along + segLen - 1e-6 && cutCount < 16) cuts[cutCount++] = b - along;
            std::sort(cuts, cuts + cutCount);
            const double sx = st.x, sy = st.y;
            for (size_t c = 1; c < cutCount; ++c) {
                const double piece = cuts[c] - cuts[c - 1];
                if (piece < 1e-4) continue;
                // Each piece takes the product of every zone its midpoint falls in.
                const double mid = along + (cuts[c] + cuts[c - 1]) / 2.0;
                double zone = 1.0;
                for (const Zone& z : zones)
                    if (mid >= z.from && mid < z.to) zone *= z.factor;
                const double fx = sx + (qx - sx) * cuts[c] / segLen, fy = sy + (qy - sy) * cuts[c] / segLen;
                // Speed is built in order: the feature speed times the segment, zone and cooling
                // factors, floored at minSpeed; thin lines may then speed up, short segments of
                // vibrate paths cap at vibrate.maxSpeed, and the flow cap comes last, after the
                // floor.
                double speed = std::max(f.speed * segFactor * zone * coolFactor, double(s.minSpeed));
                const double crossSection = width * f.height;
                if (s.flowrate.speedUpThinInfill && crossSection < full && (infill || !p.widths.empty()))
                    speed = std::min(speed * full / crossSection, double(s.flowrate.maxSpeed));
                if (s.vibrate.enable && segLen < s.vibrate.maxTurnDist && pts.size() > 2)
                    speed = std::min(speed, double(s.vibrate.maxSpeed));
                speed = std::min(speed, maxFlow / crossSection);
                // The first stretch after a change extrudes more, stepping down to normal.
                double boost = 1.0;
                if (ofs.enable && st.sinceChange[t] < ofs.ofsLen) {
                    const int steps = std::max(1, int(ofs.stepCnt));
                    // The boost steps down across ofsLen by the distance at each piece's start:
                    // with stepCnt 4, ofsLen 8 and maxOfsRatio 1.2, the first 2 mm extrude at 1.2,
                    // then 1.15, 1.1 and 1.05, and normally after 8 mm.
                    const int step = std::min(steps - 1, int(st.sinceChange[t] / ofs.ofsLen * steps));
                    boost = ofs.maxOfsRatio - (ofs.maxOfsRatio - 1.0) * step / steps;
                }
                st.sinceChange[t] += piece;
                // E grows by the piece's volume over the filament area, scaled by the feature's
                // ratio and the boost.
                st.e[t] += piece * crossSection * f.ratio * boost / area;
                const double ne = st.e[t];
                emitMove(true, &fx, &fy, nullptr, &ne, speed);
                st.primed[t] = true;
                ++st.extrusions;
            }
            along += segLen;
        }
        // A closed path leaves its loop for a wipe; the pointer refers into the plan, not into the
        // local smoothed copy, since closed paths are never smoothed.
        st.lastLoop = p.closed ? &p : nullptr;
    }
}

void Writer::layerBody(const PlannedLayer& L)
{
    // Tools go in the plan's order; each selectTool may retract, purge and update fans before the
    // tool's features.
    for (const ToolWork& work : L.tools) {
        selectTool(work.tool);
        for (const Feature& f : work.features) feature(f);
    }
}

void Writer::endSequence()
{
    comment("; end of print");
    // Ends with a retraction and a 10 mm rise capped at the platform height, then fans and heaters
    // off.
    retract(false);
    if (st.started) setZ(std::min(st.z + 10.0, zMax));
    command("M107");
    for (int t = 0; t < 2; ++t)
        if (plan.usesTool[t] && !(s.combinedExtruder && t == 1)) command(t == 0 ? "M104 S0 T0" : "M104 S0 T1");
    command("M140 S0");
    if (s.chamber.enable) command("M141 S0");
    // StopCenter parks at plate origin, which is the platform centre plus any G-code shift;
    // otherwise X is homed, and Y too unless the flavor is Marlin.
    if (s.stopPos == SliceSettings::StopCenter && st.started) {
        const double cx = 0.0, cy = 0.0;
        emitMove(false, &cx, &cy, nullptr, nullptr, s.travelSpeed);
    } else {
        command(s.startEndFlavor == SliceSettings::FlavorMarlin ? "G28 X0" : "G28 X0 Y0");
    }
    // Motors off, with M18 for Brenna3 and M84 for the others.
    command(s.startEndFlavor == SliceSettings::FlavorBrenna3 ? "M18" : "M84");
}

bool Writer::run(const std::function<void(double)>& progress)
{
    header();
    startSequence();
    const size_t n = plan.layers.size();
    int group = 0;
    // The least time a layer takes: that of a layer of decelerateMM2 printed at base speed.
    const double minTime = s.delay.decelerateRate * s.delay.decelerateMM2 / (s.pathWidth * s.baseSpeed);
    for (size_t i = 0; i < n; ++i) {
        const PlannedLayer& L = plan.layers[i];
        layer = &L;
        lastPiece = nullptr;
        marker = int(i) + 1;
        if (L.raftTop) raftTopSeen = true;
        std::string m = ";layer:";
        appendGeneral(m, L.thickness);
        // Where the layer marker starts, so an empty layer can lose it afterwards.
        const size_t markerAt = buf.size();
        const long long extrusionsBefore = st.extrusions;
        comment(m);
        layerChanges();
        // Only between sequences of a print already started; the rise clears finishedHeight by the
        // larger of 1 mm and liftHeight.
        if (L.group != group && st.started) {
            // The next sequence: up above everything printed so far, then across.
            retract(false);
            setZ(std::min(std::max(st.z, L.finishedHeight + std::max(1.0, double(s.travel.liftHeight))), zMax));
        }
        group = L.group;
        travelSpeed = L.travelSpeed;

        const size_t mark = buf.size();
        // A snapshot before the layer, so each cooling pass can restore the state and write again
        // from `mark`.
        const State saved = st;
        coolFactor = 1.0;
        pendingZ = L.z;
        st.time = st.extrudeTime = 0.0;
        layerBody(L);
        const bool cool = s.delay.enable && !L.raft && L.area > 0.0;
        if (cool && st.time < minTime && st.extrudeTime > 0.0) {
            // Too quick to cool: slow the extrusions so the layer takes the least time (never
            // below the floor speed, nor by more than decelerateDiffRatio from the last
            // layer), and wait for what is still missing. Caps and floors keep some lines at
            // their speed, so the factor is found again from the slowed layer until it holds.
            double f = 1.0;
            for (int pass = 0; pass < 6 && st.time < minTime * 0.999 && st.extrudeTime > 0.0; ++pass) {
                const double other = st.time - st.extrudeTime;
                // The factor compares extrusion time with the time left after the other moves:
                // with 10 s extruding, 4 s of other moves and a 40 s minimum, f becomes 10/36,
                // about 0.28.
                double next = f * st.extrudeTime / std::max(1e-6, minTime - other);
                next = std::clamp(next, 0.0, 1.0);
                // The slow-down is bounded against the last layer: a last factor of 1.0 with
                // decelerateDiffRatio 2 keeps this layer at 0.5 or faster.
                next = std::max(next, lastCool / std::max(1.0f, s.delay.decelerateDiffRatio));
                if (next >= f * 0.999) break;  // nothing left to slow
                f = next;
                // Rewinds the layer's text and state, then writes the layer again at factor f.
                buf.resize(mark);
                st = saved;
                st.time = st.extrudeTime = 0.0;
                coolFactor = f;
                pendingZ = L.z;
                layerBody(L);
            }
            // A spiral never stops: it only slows down.
            if (st.time < minTime && L.area < s.delay.delayMM2 && !spirals(L)) {
                // The wait applies only to layers smaller than delayMM2 and is capped at
                // maxDelayMsec; the dwell counts into the layer's time.
                const double wait = std::min(minTime - st.time, s.delay.maxDelayMsec / 1000.0);
                const long long ms = std::llround(wait * 1000.0);
                if (ms > 0) {
                    retract(false);
                    std::string line = "G4 P";
                    appendInt(line, ms);
                    command(line);
                    st.time += double(ms) / 1000.0;
                }
            }
        }
        // lastCool takes the factor actually used, 1.0 when the layer was not slowed.
        lastCool = coolFactor;
        // The spiral ends with its extra retraction.
        bool spiralHere = false;
        for (const ToolWork& tw : L.tools)
            for (const Feature& f : tw.features) spiralHere = spiralHere || f.spiral;
        bool spiralNext = false;
        if (i + 1 < n)
            for (const ToolWork& tw : plan.layers[i + 1].tools)
                for (const Feature& f : tw.features) spiralNext = spiralNext || f.spiral;
        // The extra retraction follows only the last spiral layer before one without a spiral.
        if (spiralHere && !spiralNext && s.spiralize.extraRetractLen > 0.0f)
            retractBy(s.spiralize.extraRetractLen, s.spiralize.extraRetractSpeed, s.spiralize.extraRetractSpeed, 0.0);
        // A layer that laid nothing down is no layer to a reader: its moves join the last one.
        if (st.extrusions == extrusionsBefore) buf.erase(markerAt, m.size() + 1);
        // Flushing happens only between layers, so a cooling pass never rewinds text that has
        // already been written.
        if (buf.size() > kFlushAt && !flushBuffer()) return false;
        // Progress reports once per layer, as a share of all layers.
        if (progress) progress(double(i + 1) / double(n));
    }
    endSequence();
    return flushBuffer();
}

} // namespace

// Returns false when a flush fails; closing or discarding the file is left to the caller.
bool writeGcode(const SliceSettings& settings, const EngineArgs& args, const SlicePlan& plan,
                OutputFile& file, const std::function<void(double)>& progress)
{
    Writer w(settings, args, plan, file);
    return w.run(progress);
}

} // namespace dezeduri
