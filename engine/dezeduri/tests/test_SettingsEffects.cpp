// Every key of the settings table, changed from its default on a small model, changes the
// G-code the way its meaning says; the keys the engine does not act on change nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "ConfigParser.h"
#include "SettingsTable.h"
#include "SliceRun.h"

namespace {

using dezeduri::SliceSettings;
using S = SliceSettings;
using MeshPtr = std::shared_ptr<zqmesh::Mesh>;

// ---- What the G-code shows ------------------------------------------------------------

bool under(const check::Move& m, const char* structure)
{
    return structure == nullptr || m.structure.rfind(structure, 0) == 0;
}

template <typename F>
void eachMove(const SliceOutcome& o, F f)
{
    // Layers are visited in order, and the moves of each layer in their parsed order. The layer's
    // index goes along with each move, and every helper below that filters by layer compares
    // against this index.
    for (size_t i = 0; i < o.parsed.layers.size(); ++i)
        for (const check::Move& m : o.parsed.layers[i].moves) f(i, m);
}

// Filament extruded by a structure (null: all).
double fil(const SliceOutcome& o, const char* st, int layer = -1)
{
    // Sums the E of extruding moves only. A layer of -1 takes every layer; any other value takes
    // just the layer of that index, so fil(o, "raft", 0) is the raft filament of the first layer.
    double e = 0;
    eachMove(o, [&](size_t i, const check::Move& m) {
        // The structure test is a prefix match, so fil(o, "infill") adds solid, sparse, bridge and
        // ironing infill together.
        if (m.extrudes() && under(m, st) && (layer < 0 || size_t(layer) == i)) e += m.e;
    });
    return e;
}
size_t moves(const SliceOutcome& o, const char* st)
{
    size_t n = 0;
    // The bool of the test adds 0 or 1, so this counts extruding moves of the structure and leaves
    // travels out.
    eachMove(o, [&](size_t, const check::Move& m) { n += m.extrudes() && under(m, st); });
    return n;
}
double feedStat(const SliceOutcome& o, const char* st, bool max, int layer = -1)
{
    // These start values come back when no move matches: 0 for a maximum and 1e9 for a minimum. A
    // check on a structure that is absent from one slice compares against one of these values.
    double v = max ? 0 : 1e9;
    eachMove(o, [&](size_t i, const check::Move& m) {
        // Only extruding moves count, so the fast travels between paths never set the maximum.
        if (m.extrudes() && under(m, st) && (layer < 0 || size_t(layer) == i)) v = max ? std::max(v, m.feed) : std::min(v, m.feed);
    });
    return v;
}
// The tube's wall round its 3 mm bore: its outer shell within 4 mm of the axis.
bool boreWall(const check::Move& m)
{
    // The midpoint of the move is used, not its ends. The tube's bore has radius 3 and its outside
    // radius 6, so the outer-shell loop round the bore lies near 3 mm and the loop round the
    // outside near 6 mm; the 4 mm bound sets the two apart.
    return m.extrudes() && under(m, "shell-outer") && std::hypot((m.x0 + m.x1) / 2, (m.y0 + m.y1) / 2) < 4.0;
}
double boreWallMinFeed(const SliceOutcome& o)
{
    // 1e9 comes back if no move passes boreWall, so a less() check on a scene without a bore
    // cannot pass.
    double v = 1e9;
    eachMove(o, [&](size_t, const check::Move& m) { if (boreWall(m)) v = std::min(v, m.feed); });
    return v;
}
size_t boreWallMoves(const SliceOutcome& o)
{
    size_t n = 0;
    // This counts moves rather than filament, so a check on it follows how finely the loop round
    // the bore is split, as fuzzy skin splits it.
    eachMove(o, [&](size_t, const check::Move& m) { n += boreWall(m); });
    return n;
}
// Shorthand for the table. Layer -1 means every layer.
double maxFeed(const SliceOutcome& o, const char* st, int layer = -1) { return feedStat(o, st, true, layer); }
// 1e9 comes back when nothing matches, as in feedStat.
double minFeed(const SliceOutcome& o, const char* st, int layer = -1) { return feedStat(o, st, false, layer); }
double meanFeed(const SliceOutcome& o, const char* st)
{
    // The mean is weighted by length: total length over total time. For example, 10 mm at feed 10
    // and 10 mm at feed 40 take 1 + 0.25 = 1.25 units of time, giving 20 / 1.25 = 16, which is
    // below the plain average of 25.
    double len = 0, time = 0;
    eachMove(o, [&](size_t, const check::Move& m) {
        // Travels are left out, so only the time spent extruding counts. The comma joins both sums
        // in one statement under the if.
        if (m.extrudes() && under(m, st)) len += m.length(), time += m.length() / m.feed;
    });
    // With no matching move this returns 0 rather than dividing by zero.
    return time > 0 ? len / time : 0;
}
// Widest bead of a structure, from its flow.
double maxWidth(const SliceOutcome& o, const char* st)
{
    // The result is 0 if no move of the structure is longer than 0.05 mm.
    double w = 0;
    eachMove(o, [&](size_t i, const check::Move& m) {
        // The width is the filament volume spread over length times layer thickness. For example,
        // e = 0.05 with a filament area of 2.4 mm², over 1 mm at 0.3 mm thick, gives 0.05 × 2.4 /
        // 0.3 = 0.4 mm. Moves of 0.05 mm or less are skipped, since a tiny length would inflate
        // the quotient.
        if (m.extrudes() && under(m, st) && m.length() > 0.05)
            w = std::max(w, m.e * o.parsed.filamentArea[m.tool] / (m.length() * o.parsed.layers[i].thickness));
    });
    return w;
}
double extent(const SliceOutcome& o, const char* st, char axis, bool max)
{
    // The start value lies at the far end of the range, so the first endpoint replaces it. With no
    // matching move, -1e9 comes back for a maximum and 1e9 for a minimum.
    double v = max ? -1e9 : 1e9;
    eachMove(o, [&](size_t, const check::Move& m) {
        if (!m.extrudes() || !under(m, st)) return;
        // Both ends of every move count. Any axis letter other than 'x' reads y.
        for (double c : axis == 'x' ? std::vector<double>{m.x0, m.x1} : std::vector<double>{m.y0, m.y1})
            v = max ? std::max(v, c) : std::min(v, c);
    });
    return v;
}
size_t layersWith(const SliceOutcome& o, const char* st)
{
    // A set counts each layer index once, however many moves of the structure that layer holds.
    std::set<size_t> n;
    eachMove(o, [&](size_t i, const check::Move& m) {
        if (m.extrudes() && under(m, st)) n.insert(i);
    });
    return n.size();
}
double travelMax(const SliceOutcome& o, int layer = -1)
{
    // Only travels() moves count. Layer -1 covers all layers and 0 the first. The result is 0 if
    // there are no travels.
    double v = 0;
    eachMove(o, [&](size_t i, const check::Move& m) {
        if (m.travels() && (layer < 0 || size_t(layer) == i)) v = std::max(v, m.feed);
    });
    return v;
}
// Command lines that start with `prefix`, anywhere.
size_t cmds(const SliceOutcome& o, const std::string& prefix)
{
    size_t n = 0;
    // This reads the raw G-code text rather than the parsed moves, so it also sees commands with
    // no motion, such as temperature, fan and dwell lines.
    std::istringstream in(o.gcode);
    std::string line;
    while (std::getline(in, line)) {
        // A line-number prefix such as "N12 " is cut at its first space, so "M104 S215 T0" matches
        // whether numbering is on or off. If a line starting with N has no space, find gives npos;
        // npos + 1 wraps to 0 and the whole line is kept.
        if (!line.empty() && line[0] == 'N') line = line.substr(line.find(' ') + 1);
        // rfind at position 0 is a prefix test, so "M106 S" also counts "M106 S128" and "G4 P"
        // counts a dwell of any length.
        n += line.rfind(prefix, 0) == 0;
    }
    return n;
}
size_t lineIndex(const SliceOutcome& o, const std::string& prefix)
{
    // Unlike cmds, this does not remove the N prefix, so numbered lines never match a bare
    // command.
    std::istringstream in(o.gcode);
    std::string line;
    size_t i = 0;
    while (std::getline(in, line)) {
        // Returns the 0-based index of the first line that starts with the prefix.
        if (line.rfind(prefix, 0) == 0) return i;
        ++i;
    }
    // size_t(-1) is larger than any real index, so a command that never appears compares as coming
    // after every command that does.
    return size_t(-1);
}
// Starting points of the paths of a structure.
std::vector<std::pair<double, double>> starts(const SliceOutcome& o, const char* st)
{
    std::vector<std::pair<double, double>> v;
    // path holds the id of the last path recorded. Each matching move whose id differs from it
    // adds its x0, y0 as a new start. Moves of other structures in between do not change it.
    int path = -1;
    eachMove(o, [&](size_t, const check::Move& m) {
        // Only the first move of each path is recorded, so a list of starts shifts when a loop's
        // seam moves.
        if (m.extrudes() && under(m, st) && m.path != path) v.emplace_back(m.x0, m.y0), path = m.path;
    });
    return v;
}
// Directions (degrees, 0 to 180) of the extrusions of a structure in a layer.
std::set<int> directions(const SliceOutcome& o, const char* st, int layer)
{
    // The set is for one layer index only. Equal sets on two layers mean their lines run the same
    // ways.
    std::set<int> d;
    eachMove(o, [&](size_t i, const check::Move& m) {
        // Degrees are taken mod 180, so a line and its reverse count as one direction. For
        // example, (0,-1) gives -90 + 360 = 270 and then 90; (-1,0) gives 180 + 360 = 540 and then
        // 0; 179.6 rounds to 180 and % 180 makes it 0. Moves of 1 mm or less are skipped so that
        // short corner segments add no directions of their own.
        if (m.extrudes() && under(m, st) && int(i) == layer && m.length() > 1.0)
            d.insert(int(std::lround(std::fmod(std::atan2(m.y1 - m.y0, m.x1 - m.x0) * 180 / M_PI + 360, 180))) % 180);
    });
    return d;
}
double maxZ(const SliceOutcome& o)
{
    // Starts at 0, which stays the answer if no move is found.
    double z = 0;
    // Only moves that do not extrude are looked at, so the height comes from travels and lifts,
    // including lifts away from the model.
    eachMove(o, [&](size_t, const check::Move& m) { if (!m.extrudes()) z = std::max(z, m.z); });
    return z;
}
size_t wipes(const SliceOutcome& o)
{
    size_t n = 0;
    // Counts retractions that also move in XY, which is how a wipe appears. Retractions made
    // standing still are left out.
    eachMove(o, [&](size_t, const check::Move& m) { n += m.e < 0 && (m.x0 != m.x1 || m.y0 != m.y1); });
    return n;
}
// E-only moves at a feed (mm/s).
size_t eOnly(const SliceOutcome& o, double feed)
{
    size_t n = 0;
    // A move with nonzero E and no XY motion is a standing retraction or push-back. The feed must
    // match within 1e-6, so eOnly(o, 60) counts just the moves run at the 60 mm/s a case set.
    eachMove(o, [&](size_t, const check::Move& m) { n += m.e != 0 && m.x0 == m.x1 && m.y0 == m.y1 && std::fabs(m.feed - feed) < 1e-6; });
    return n;
}
double maxRetract(const SliceOutcome& o, int tool = -1)
{
    // Returns 0 if no standing retraction occurs.
    double v = 0;
    // Gives the largest standing retraction as a positive length. Tool -1 takes every tool.
    eachMove(o, [&](size_t, const check::Move& m) { if (m.e < 0 && m.x0 == m.x1 && m.y0 == m.y1 && (tool < 0 || m.tool == tool)) v = std::max(v, -m.e); });
    return v;
}
double maxPush(const SliceOutcome& o, int tool = -1)
{
    double v = 0;
    // The counterpart of maxRetract, for standing pushes with positive E. Tool -1 takes every
    // tool.
    eachMove(o, [&](size_t, const check::Move& m) { if (m.e > 0 && m.x0 == m.x1 && m.y0 == m.y1 && (tool < 0 || m.tool == tool)) v = std::max(v, m.e); });
    return v;
}
// Where the k-th purge (a push of more than 2 mm standing still) happens.
double purgeX(const SliceOutcome& o, size_t k)
{
    std::vector<double> xs;
    // Purge x positions are gathered in print order. Only pushes of more than 2 mm made standing
    // still count.
    eachMove(o, [&](size_t, const check::Move& m) { if (m.e > 2 && m.x0 == m.x1 && m.y0 == m.y1) xs.push_back(m.x0); });
    // -1e9 comes back when there are fewer than k + 1 purges. The step check takes purgeX(o, 1) -
    // purgeX(o, 0).
    return k < xs.size() ? xs[k] : -1e9;
}
// Highest travel above its layer, the print's end left out.
double liftMax(const SliceOutcome& o)
{
    // Returns 0 if no travel rises above its layer.
    double v = 0;
    // The condition i + 1 < size leaves out the last layer, where the end of the print raises the
    // head.
    for (size_t i = 0; i + 1 < o.parsed.layers.size(); ++i) {
        const check::Layer& L = o.parsed.layers[i];
        // Layers at z 0 or below are skipped. The lift is the move's z minus the layer's z.
        for (const check::Move& m : L.moves)
            if (m.travels() && L.z > 0) v = std::max(v, m.z - L.z);
    }
    return v;
}
size_t travels(const SliceOutcome& o)
{
    size_t n = 0;
    // Counts every travel in every layer, including short ones.
    eachMove(o, [&](size_t, const check::Move& m) { n += m.travels(); });
    return n;
}
size_t slopedTravels(const SliceOutcome& o)
{
    size_t n = 0;
    // z0 is the height where the move began. A travel that ends at another height counts, such as
    // one that rises while it moves.
    eachMove(o, [&](size_t, const check::Move& m) { n += m.travels() && m.z != m.z0; });
    return n;
}
double wipeRetract(const SliceOutcome& o)
{
    double v = 0;
    // Adds up the retraction lengths of every wiping move over the whole print, so a longer
    // retraction per wipe makes the sum grow.
    eachMove(o, [&](size_t, const check::Move& m) { if (m.e < 0 && (m.x0 != m.x1 || m.y0 != m.y1)) v -= m.e; });
    return v;
}
double wipeFeed(const SliceOutcome& o)
{
    double v = 0;
    // Takes the fastest feed among the moves that retract while moving in XY.
    eachMove(o, [&](size_t, const check::Move& m) { if (m.e < 0 && (m.x0 != m.x1 || m.y0 != m.y1)) v = std::max(v, m.feed); });
    return v;
}
double wipeZ(const SliceOutcome& o)
{
    double v = 0;
    // Unlike liftMax, this scans every layer, the last one included.
    for (const check::Layer& L : o.parsed.layers)
        for (const check::Move& m : L.moves)
            if (m.e < 0 && (m.x0 != m.x1 || m.y0 != m.y1) && L.z > 0) v = std::max(v, m.z - L.z);
    return v;
}
// The largest X the G-code itself writes.
double rawMaxX(const SliceOutcome& o)
{
    // -1e9 comes back if no G line carries an X.
    double v = -1e9;
    std::istringstream in(o.gcode);
    std::string line;
    while (std::getline(in, line)) {
        // " X" includes its space, so a word that merely contains an X is not read as a
        // coordinate.
        const size_t p = line.find(" X");
        // Only lines that start with G count, so numbered lines are not read. atof parses the
        // number right after "X" and stops at the next space. This gives the coordinates as the
        // file writes them rather than as the parsed moves hold them.
        if (line.rfind("G", 0) == 0 && p != std::string::npos) v = std::max(v, std::atof(line.c_str() + p + 2));
    }
    return v;
}

// Lines of the file as written (line numbers kept).
size_t rawLines(const SliceOutcome& o, const std::string& prefix)
{
    // Counts raw lines without removing the N prefix, so "N1 G90" matches only when line numbering
    // is on.
    size_t n = 0;
    std::istringstream in(o.gcode);
    std::string line;
    while (std::getline(in, line)) n += line.rfind(prefix, 0) == 0;
    return n;
}
// How close a structure comes to the plate's centre (largest of |x| and |y|), on one layer.
double innerReach(const SliceOutcome& o, const char* st, int layer)
{
    // 1e9 comes back if the structure has no move on that layer.
    double v = 1e9;
    eachMove(o, [&](size_t i, const check::Move& m) {
        // The larger of |x0| and |y0| is a square distance from the centre. The minimum over the
        // layer's moves is how close the structure comes; for example, a start at (-2.5, 1) gives
        // 2.5. Only start points are measured.
        if (m.extrudes() && under(m, st) && int(i) == layer) v = std::min(v, std::max(std::fabs(m.x0), std::fabs(m.y0)));
    });
    return v;
}

double firstModelZ(const SliceOutcome& o)
{
    // Finds the first extruding move, in layer order, whose structure check::modelStructure
    // accepts, and gives its z.
    for (const check::Layer& L : o.parsed.layers)
        for (const check::Move& m : L.moves)
            if (m.extrudes() && check::modelStructure(m.structure)) return m.z;
    // -1 means no model move was found, so any real first height counts as growth over it.
    return -1;
}

// ---- Scenes: small models the cases slice --------------------------------------------

MeshPtr rotatedBox(double cx, double cy, double sx, double sy, double deg, float z0, float z1)
{
    // Degrees become radians once. c and s are the cosine and sine used to rotate every corner.
    const double a = deg * M_PI / 180, c = std::cos(a), s = std::sin(a);
    fixtures::Contour k;
    // The four corners of an sx by sy rectangle centred on the origin are rotated by deg and then
    // moved to (cx, cy). For example, deg 90 sends (sx/2, -sy/2) to (cx + sy/2, cy + sx/2).
    for (auto [u, v] : std::vector<std::pair<double, double>>{{-sx / 2, -sy / 2}, {sx / 2, -sy / 2}, {sx / 2, sy / 2}, {-sx / 2, sy / 2}})
        k.emplace_back(cx + u * c - v * s, cy + u * s + v * c);
    // The single rotated contour is extruded from z0 to z1.
    return fixtures::prism({k}, z0, z1);
}

// An unknown name records a failure and returns no parts, and the test carries on.
std::vector<Part> scene(const std::string& name)
{
    using namespace fixtures;
    using dezeduri::ModelKind;
    if (name == "cube") return {{cube(6)}};
    // A cylinder of radius 3, 3 tall, which makes 10 layers at the quick slices' 0.3 mm.
    if (name == "cyl") return {{prism({circle(0, 0, 3, 64)}, 0, 3)}};
    // Two separate cubes as two parts 16 mm apart. The second is given 1 where the first is given
    // 0, and the cases on this scene check moves of tool 1.
    if (name == "two") return {{cube(6, -8, 0), 0}, {cube(6, 8, 0), 1}};
    // Two 6 mm square boxes as two parts, one stacked on the other at z 1.5. At 0.3 mm layers,
    // five layers of each are printed.
    if (name == "stack2") return {{box(-3, -3, 0, 3, 3, 1.5f), 0}, {box(-3, -3, 1.5f, 3, 3, 3), 1}};
    // One part whose mesh has two islands 16 mm apart, so moves between them cross open space
    // within a layer.
    if (name == "twoIslands") return {{merged({cube(5, -8, 0), cube(5, 8, 0)})}};
    // The same two islands, with the part given 1.
    if (name == "twoIslandsT1") return {{merged({cube(5, -8, 0), cube(5, 8, 0)}), 1}};
    // A ring of outer radius 6 with a bore of radius 3, 2.4 tall. The contour given true is the
    // bore.
    if (name == "tube") return {{prism({circle(0, 0, 6, 64), circle(0, 0, 3, 64, true)}, 0, 2.4f)}};
    // A 20 mm square with a 12 mm square window through it, 1.8 tall.
    if (name == "bighole") return {{prism({rect(-10, -10, 10, 10), rect(-6, -6, 6, 6, true)}, 0, 1.8f)}};
    // A wall 12 long and only 0.6 wide, 2.4 tall.
    if (name == "fin") return {{box(-6, -0.3f, 0, 6, 0.3f, 2.4f)}};
    // A sliver 12 long, 0.1 wide at x = -6 and 1.0 wide at x = 6, so every width between those two
    // is met on each layer.
    if (name == "taper") return {{prism({{{-6, -0.05}, {6, -0.5}, {6, 0.5}, {-6, 0.05}}}, 0, 1.8f)}};
    // A pin of radius 1.5, 3 tall: 10 layers of very small area.
    if (name == "tip") return {{prism({circle(0, 0, 1.5, 48)}, 0, 3)}};
    // A strip 12 long and 1.4 wide.
    if (name == "slot") return {{box(-6, -0.7f, 0, 6, 0.7f, 1.8f)}};
    // A disc of radius 15 and 1.2 tall, which makes 4 layers of long curved loops.
    if (name == "bigcyl") return {{prism({circle(0, 0, 15, 64)}, 0, 1.2f)}};
    // Two rings of radius 3 with 2.2 bores, centred at x = -8 and x = 8, merged into one part.
    if (name == "rings")
        return {{merged({prism({circle(-8, 0, 3, 48), circle(-8, 0, 2.2, 48, true)}, 0, 1.8f),
                         prism({circle(8, 0, 3, 48), circle(8, 0, 2.2, 48, true)}, 0, 1.8f)})}};
    if (name == "cone") return {{frustum(1, 6, 2.4f, 48)}};
    // A 16 mm square base 3 tall with a radius-1 pillar from z 3 to 5. At 0.3 mm layers, layers 0
    // to 9 form the base and layer 10 is the first pillar layer.
    if (name == "spire") return {{merged({box(-8, -8, 0, 8, 8, 3), prism({circle(0, 0, 1, 32)}, 3, 5)})}};
    // A 20 mm square plate, 3 tall.
    if (name == "plate") return {{box(-10, -10, 0, 10, 10, 3)}};
    // An L outline with one inner corner at the origin; its other corners turn the other way.
    if (name == "L") return {{prism({{{-4, -4}, {4, -4}, {4, 0}, {0, 0}, {0, 4}, {-4, 4}}}, 0, 2.4f)}};
    // A cube with a 0.35 by 0.34 sliver standing on its +x side at x 6 to 6.35.
    if (name == "pin") return {{merged({cube(6), box(6, -0.17f, 0, 6.35f, 0.17f, 3)})}};
    // Two 5 by 6 blocks joined by a bar 7 long and 0.3 wide.
    if (name == "H") return {{merged({box(-8, -3, 0, -3, 3, 2.4f), box(3, -3, 0, 8, 3, 2.4f), box(-3.5f, -0.15f, 0, 3.5f, 0.15f, 2.4f)})}};
    // A cube whose mesh has been opened.
    if (name == "open") return {{slightlyOpen(*cube(6), 1.0f)}};
    // A 12 mm box with an inverted 10.4 mm box inside it, from z 0.8 to 5.2, which leaves an
    // enclosed void.
    if (name == "cavity") return {{merged({box(-6, -6, 0, 6, 6, 6), inverted(*box(-5.2f, -5.2f, 0.8f, 5.2f, 5.2f, 5.2f))})}};
    if (name == "holes") {
        // A 20 by 14 rectangle as the outer contour.
        std::vector<Contour> c{rect(-10, -7, 10, 7)};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) c.push_back(circle(-6 + 6 * i, -3 + 6 * j, 1.2, 32, true));
        return {{prism(c, 0, 1.8f)}};
    }
    // The pillar centres lie 6 mm either side of the origin along 30°: (±5.196, ±3). Each pillar
    // is 3 by 8 and rises to 2.1. The 15 mm slab spans both pillars from 2.1 to 3.
    if (name == "table")  // a slab on two pillars, its span along 30 degrees
        return {{merged({rotatedBox(-6 * std::cos(M_PI / 6), -6 * std::sin(M_PI / 6), 3, 8, 30, 0, 2.1f),
                         rotatedBox(6 * std::cos(M_PI / 6), 6 * std::sin(M_PI / 6), 3, 8, 30, 0, 2.1f),
                         rotatedBox(0, 0, 15, 8, 30, 2.1f, 3)})}};
    if (name == "line" || name == "tree" || name == "lines2") {
        // A 3 mm square column up to z 3 carries a 16 mm square slab from 3 to 3.9, so the slab
        // overhangs all round.
        const auto model = merged({box(-1.5f, -1.5f, 0, 1.5f, 1.5f, 3), box(-8, -8, 3, 8, 8, 3.9f)});
        // Only the "tree" scene gets tree support; "line" and "lines2" get line support.
        const ModelKind kind = name == "tree" ? ModelKind::TreeSupport : ModelKind::LineSupport;
        if (name == "lines2")  // two support pieces 3 mm apart
            return {{model}, {box(-7, -7, 0, -3, 7, 3), 0, kind}, {box(0, -7, 0, 7, 7, 3), 0, kind}};
        // One 14 mm square support piece fills the space under the slab round the column.
        return {{model}, {box(-7, -7, 0, 7, 7, 3), 0, kind}};
    }
    // Two cubes given 0 for the second value, with 0 and 1 as their fourth values.
    if (name == "seq") return {{cube(5, -8, 0), 0, dezeduri::ModelKind::Model, 0}, {cube(5, 8, 0), 0, dezeduri::ModelKind::Model, 1}};
    ADD_FAILURE() << "no scene " << name;
    return {};
}

// ---- The table ------------------------------------------------------------------------

// A check gets the output without and with the change and says what went wrong ("" if
// nothing did).
using Check = std::function<std::string(const SliceOutcome& base, const SliceOutcome& changed)>;

// One row of the table: a key, the scene to slice, the settings change for both slices and for the
// changed one, and the check that compares them.
struct Case {
    // Must be a key of the engine's settings table; the first test compares the two sets of keys.
    const char* key;
    // A name that scene() knows.
    const char* scene;
    std::function<void(S&)> base;    // applied to both slices
    std::function<void(S&)> change;  // the key's new value
    // Called with the unchanged slice first and the changed slice second.
    Check check;
    std::vector<int> pauses = {};    // pause layers given on the command line
};

std::string num(double v)
{
    // Default stream formatting keeps six significant digits, so 12.345678 becomes "12.3457".
    // Differs checks built on num ignore smaller changes.
    std::ostringstream o;
    o << v;
    return o.str();
}
Check more(std::function<double(const SliceOutcome&)> f, const char* what, double factor = 1.0)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        const double vb = f(b), vc = f(c);
        // The changed value must exceed base × factor by more than 1e-9. With factor 1.2 and a
        // base of 10, the value must rise above 12; the default factor of 1 accepts any growth.
        return vc > vb * factor + 1e-9 ? std::string() : std::string(what) + " did not grow: " + num(vb) + " to " + num(vc);
    };
}
Check less(std::function<double(const SliceOutcome&)> f, const char* what, double factor = 1.0)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        const double vb = f(b), vc = f(c);
        // A factor below 1 asks for a real cut. With 0.5 and a base of 10, the value must fall
        // below 5.
        return vc < vb * factor - 1e-9 ? std::string() : std::string(what) + " did not fall: " + num(vb) + " to " + num(vc);
    };
}
Check near(std::function<double(const SliceOutcome&)> f, double want, const char* what, double tol = 1e-3)
{
    return [=](const SliceOutcome&, const SliceOutcome& c) {
        // The base slice is ignored; only the changed value must lie within tol of want.
        const double v = f(c);
        return std::fabs(v - want) <= tol ? std::string() : std::string(what) + " is " + num(v) + ", not " + num(want);
    };
}
Check atMost(std::function<double(const SliceOutcome&)> f, double limit, const char* what)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        const double vb = f(b), vc = f(c);
        // The changed value must be within the limit.
        if (vc > limit + 1e-6) return std::string(what) + " is " + num(vc) + ", above " + num(limit);
        // The base must have been above the limit, so a limit the default already met proves
        // nothing about the key.
        if (vb <= limit + 1e-6) return std::string(what) + " was within " + num(limit) + " already";
        return std::string();
    };
}
Check differs(std::function<std::string(const SliceOutcome&)> f, const char* what)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        // The texts of the two slices are compared, so the T(...) expression decides what counts
        // as a change.
        return f(b) != f(c) ? std::string() : std::string(what) + " did not change";
    };
}
Check appears(const std::string& prefix)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        // A command absent from the changed slice is reported before a command already present in
        // the base.
        if (cmds(c, prefix) == 0) return "no \"" + prefix + "\"";
        if (cmds(b, prefix) != 0) return "\"" + prefix + "\" was there already";
        return std::string();
    };
}
// The engine's warning that outlines were closed beyond fixOpenPoly's limits.
Check warnsOfOpenOutlines()
{
    return [](const SliceOutcome& b, const SliceOutcome& c) {
        // The warning is looked for anywhere in the engine's error output. Its text ends before
        // the part that names where the outlines stay open.
        const std::string warning = "dezeduri: warning: holes in the mesh leave outlines open on ";
        if (c.err.find(warning) == std::string::npos) return "no warning of open outlines: " + c.err;
        if (b.err.find(warning) != std::string::npos) return "the warning was there already: " + b.err;
        return std::string();
    };
}
Check vanishes(const std::string& prefix)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        // The base must have the command, otherwise its absence from the changed slice would prove
        // nothing.
        if (cmds(b, prefix) == 0) return "no \"" + prefix + "\" to begin with";
        if (cmds(c, prefix) != 0) return "\"" + prefix + "\" is still there";
        return std::string();
    };
}
Check structureAppears(const char* st)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        // A structure counts as present when it extrudes some filament.
        if (fil(c, st) <= 0) return std::string("no ") + st;
        if (fil(b, st) > 0) return std::string(st) + " was there already";
        return std::string();
    };
}
Check structureVanishes(const char* st)
{
    return [=](const SliceOutcome& b, const SliceOutcome& c) {
        // As with vanishes, the base must hold the structure first.
        if (fil(b, st) <= 0) return std::string("no ") + st + " to begin with";
        if (fil(c, st) > 0) return std::string(st) + " is still there";
        return std::string();
    };
}
Check refused()
{
    return [](const SliceOutcome&, const SliceOutcome& c) {
        // The changed slice must end with ExitNothing. The sizes of the platform cases are meant
        // to leave nothing that can print.
        return c.code == dezeduri::ExitNothing ? std::string() : "exit " + std::to_string(c.code) + ", not 4";
    };
}
Check both(Check a, Check b)
{
    return [=](const SliceOutcome& x, const SliceOutcome& y) {
        // The second check runs only when the first passes, and the first failure's message is the
        // one returned.
        const std::string r = a(x, y);
        return r.empty() ? b(x, y) : r;
    };
}

// Each use makes a captureless lambda that names its argument o. The conversion to double lets
// size_t counts feed more() and less().
#define F(expr) [](const SliceOutcome& o) { return double(expr); }
// Builds a text for differs(), such as a header field or a number through num().
#define T(expr) [](const SliceOutcome& o) { return std::string(expr); }
// Several assignments are joined with semicolons; unlike commas, those stay within one macro
// argument.
#define SET(stmt) [](S & s) { stmt; }
// A single named object. Its lambda type is what the shared-slice test compares against, so only
// rows that pass this very object share a slice. Each SET(...) has a type of its own.
const auto none = [](S&) {};

std::string startsText(const SliceOutcome& o, const char* st)
{
    std::string t;
    // Rounds each start to 0.01 mm, so starts that move by less than half of that give the same
    // text.
    for (auto [x, y] : starts(o, st)) t += num(std::round(x * 100) / 100) + "," + num(std::round(y * 100) / 100) + ";";
    return t;
}

const std::vector<Case>& cases()
{
    // Built on first use and kept for later calls. Each row names a key, a scene, the settings
    // changes and a check; one row also gives pause layers. A key's row may have to turn other
    // keys on in its base change before the key can act at all.
    static const std::vector<Case> table = {
        // Keys without a section.
        {"precision", "cyl", none, SET(s.precision = 0.4f), less(F(moves(o, "shell-outer")), "outer shell moves")},
        {"filamentDiameter0", "cube", none, SET(s.filamentDiameter0 = 2.85f), less(F(fil(o, nullptr)), "filament", 0.5)},
        {"filamentDiameter1", "two", none, SET(s.filamentDiameter1 = 2.85f), less([](const SliceOutcome& o) { double e = 0; eachMove(o, [&](size_t, const check::Move& m) { if (m.extrudes() && m.tool == 1) e += m.e; }); return e; }, "tool 1 filament", 0.5)},
        {"extrusionRatio", "cube", none, SET(s.extrusionRatio = 1.5f), more(F(fil(o, "shell-outer")), "outer shell filament", 1.2)},
        {"firstExtrusionRatio", "cube", SET(s.brim.enable = true), SET(s.firstExtrusionRatio = 1.5f), more(F(fil(o, "brim")), "brim filament", 1.2)},
        {"layerHeight", "cube", none, SET(s.layerHeight = 0.2f), more(F(o.parsed.layers.size()), "layers", 1.3)},
        {"firstLayerHeight", "cube", none, SET(s.firstLayerHeight = 0.45f), near(F(o.parsed.layers[0].thickness), 0.45, "first layer thickness")},
        {"pathWidth", "cube", none, SET(s.pathWidth = 0.6f), less(F(extent(o, "shell-outer", 'x', true)), "outer shell extent")},
        {"baseSpeed", "cube", none, SET(s.baseSpeed = 40), less(F(maxFeed(o, "infill-sparse")), "sparse infill speed")},
        {"travelSpeed", "cube", none, SET(s.travelSpeed = 60), less(F(travelMax(o)), "travel speed")},
        {"travelZSpeed", "cube", none, SET(s.travelZSpeed = 3), appears("G1 Z0.600 F180")},
        {"minSpeed", "cube", none, SET(s.minSpeed = 20), more(F(minFeed(o, nullptr)), "slowest extrusion")},
        {"rightTemp", "cube", none, SET(s.rightTemp = 215), appears("M104 S215 T0")},
        {"leftTemp", "two", none, SET(s.leftTemp = 190), appears("M104 S190 T1")},
        {"combinedExtruder", "two", none, SET(s.combinedExtruder = true), vanishes("M104 S200 T1")},
        {"platTemp", "cube", none, SET(s.platTemp = 60), appears("M140 S60")},
        {"platPartition", "cube", none, SET(s.platPartition = true), appears("M140 S50 P15")},
        {"lineNumber", "cube", none, SET(s.lineNumber = true), more(F(rawLines(o, "N1 G90")), "numbered first line")},
        {"lineNumberMod", "cube", SET(s.lineNumber = true), SET(s.lineNumberMod = 100), more(F(rawLines(o, "N0 ")), "wrapped line numbers")},
        {"stopPos", "cube", none, SET(s.stopPos = S::StopCenter), vanishes("G28 X0 Y0")},
        {"startEndFlavor", "cube", none, SET(s.startEndFlavor = S::FlavorMarlin),
         [](const SliceOutcome& b, const SliceOutcome& c) {
             // The base must home before it waits for the bed, and the changed slice must wait
             // first. An absent command's index is size_t(-1), which sorts it last.
             return lineIndex(b, "G28") < lineIndex(b, "M190") && lineIndex(c, "M190") < lineIndex(c, "G28") ? std::string() : std::string("bed wait does not come before homing");
         }},
        {"useCmdM603", "cube", none, SET(s.useCmdM603 = true), both(appears("M603"), vanishes("M25")), {3}},
        // platform
        {"platform.sizeX", "cube", none, SET(s.platform.sizeX = 5), refused()},
        {"platform.sizeY", "cube", none, SET(s.platform.sizeY = 5), refused()},
        {"platform.sizeZ", "cube", none, SET(s.platform.sizeZ = 5), refused()},
        {"platform.centerX", "cube", none, SET(s.platform.centerX = 30), more(F(rawMaxX(o)), "written x")},
        {"platform.centerY", "cube", none, SET(s.platform.centerY = 30), appears("G1 X0.000 Y30.000")},
        // gcodeTransform
        {"gcodeTransform.enable", "cube", SET(s.gcodeTransform.transZ = 0.5f), SET(s.gcodeTransform.enable = true), more(F(firstModelZ(o)), "first layer height")},
        {"gcodeTransform.transX", "cube", SET(s.gcodeTransform.enable = true), SET(s.gcodeTransform.transX = 10), more(F(extent(o, nullptr, 'x', true)), "x")},
        {"gcodeTransform.transY", "cube", SET(s.gcodeTransform.enable = true), SET(s.gcodeTransform.transY = 10), more(F(extent(o, nullptr, 'y', true)), "y")},
        {"gcodeTransform.transZ", "cube", SET(s.gcodeTransform.enable = true), SET(s.gcodeTransform.transZ = 0.5f), more(F(firstModelZ(o)), "first layer height")},
        // fixOpenPoly
        {"fixOpenPoly.enable", "open", none, SET(s.fixOpenPoly.enable = false), less(F(o.code == 0 ? fil(o, nullptr) : 0), "filament")},
        {"fixOpenPoly.maxGapDist", "open", none, SET(s.fixOpenPoly.maxGapDist = 0.5f), warnsOfOpenOutlines()},
        {"fixOpenPoly.maxGapRatio", "open", none, SET(s.fixOpenPoly.maxGapRatio = 0.01f), warnsOfOpenOutlines()},
        // modelTransform
        {"modelTransform.enable", "cube", SET(s.modelTransform.scaleX = 1.5f), SET(s.modelTransform.enable = true), more(F(extent(o, nullptr, 'x', true)), "x extent")},
        {"modelTransform.scaleX", "cube", SET(s.modelTransform.enable = true), SET(s.modelTransform.scaleX = 1.5f), more(F(extent(o, nullptr, 'x', true)), "x extent")},
        {"modelTransform.scaleY", "cube", SET(s.modelTransform.enable = true), SET(s.modelTransform.scaleY = 1.5f), more(F(extent(o, nullptr, 'y', true)), "y extent")},
        {"modelTransform.scaleZ", "cube", SET(s.modelTransform.enable = true), SET(s.modelTransform.scaleZ = 1.5f), more(F(o.parsed.layers.size()), "layers")},
        // dimension
        {"dimension.enable", "tube", SET(s.dimension.outerOfs = 0.5f), SET(s.dimension.enable = true), more(F(extent(o, "shell-outer", 'x', true)), "outer extent")},
        {"dimension.innerOfs", "tube", SET(s.dimension.enable = true; s.dimension.innerOfs = 0), SET(s.dimension.innerOfs = 0.5f), less(F(fil(o, nullptr)), "filament")},
        {"dimension.outerOfs", "tube", SET(s.dimension.enable = true), SET(s.dimension.outerOfs = 0.5f), more(F(extent(o, "shell-outer", 'x', true)), "outer extent")},
        // shell
        {"shell.count", "cube", none, SET(s.shell.count = 4), more(F(fil(o, "shell-inner")), "inner shell filament")},
        {"shell.outerMaxSpeed", "cube", none, SET(s.shell.outerMaxSpeed = 15), atMost(F(maxFeed(o, "shell-outer")), 15, "outer shell speed")},
        {"shell.outerSpeedRatio", "cube", none, SET(s.shell.outerSpeedRatio = 0.2f), atMost(F(maxFeed(o, "shell-outer")), 16, "outer shell speed")},
        {"shell.hangOuterSpeedRatioAD", "cone", SET(s.shell.shellPlanType = S::PlanAD; s.shell.seamDecelerateDist = 0; s.delay.enable = false), SET(s.shell.hangOuterSpeedRatioAD = 0.2f), less(F(minFeed(o, "shell-outer", 5)), "slowest outer shell")},
        {"shell.visibleInnerMaxSpeed", "tube", none, SET(s.shell.visibleInnerMaxSpeed = 12), less(F(boreWallMinFeed(o)), "slowest wall round the hole")},
        {"shell.visibleInnerSpeedRatio", "tube", none, SET(s.shell.visibleInnerSpeedRatio = 0.15f), less(F(boreWallMinFeed(o)), "slowest wall round the hole")},
        {"shell.invisibleInnerMaxSpeed", "cube", none, SET(s.shell.invisibleInnerMaxSpeed = 12), atMost(F(maxFeed(o, "shell-inner")), 12, "inner shell speed")},
        {"shell.invisibleInnerSpeedRatio", "cube", none, SET(s.shell.invisibleInnerSpeedRatio = 0.15f), atMost(F(maxFeed(o, "shell-inner")), 12, "inner shell speed")},
        {"shell.innerOverlapRatio", "cube", none, SET(s.shell.innerOverlapRatio = 0), more(F(maxWidth(o, "shell-inner")), "inner shell bead")},
        {"shell.maxThinwallRatio", "fin", none, SET(s.shell.maxThinwallRatio = 1.9f), more(F(maxWidth(o, "shell-outer")), "thin wall bead")},
        {"shell.minThinwallRatio", "taper", none, SET(s.shell.minThinwallRatio = 0.8f), less(F(fil(o, "shell-outer")), "thin wall filament")},
        {"shell.thinwallTirmRatio", "taper", none, SET(s.shell.thinwallTirmRatio = 1.0f), less(F(fil(o, "shell-outer")), "thin wall filament")},
        {"shell.minInnerShellRatio", "tip", none, SET(s.shell.minInnerShellRatio = 15), differs(T(startsText(o, "shell-inner")), "inner shell paths")},
        {"shell.fragThresholdRatio", "pin", none, SET(s.shell.fragThresholdRatio = 100), less(F(fil(o, nullptr)), "filament")},
        {"shell.fixedThicknessPart", "fin", none, SET(s.shell.fixedThicknessPart = true), more(F(maxWidth(o, "shell-outer")), "thin wall bead")},
        {"shell.firstExtrusionRatio", "cube", none, SET(s.shell.firstExtrusionRatio = 1.5f), more(F(fil(o, "shell-outer", 0)), "first layer shell filament", 1.2)},
        {"shell.seamSpeedRatio", "cube", none, SET(s.shell.seamSpeedRatio = 0.6f), more(F(minFeed(o, "shell-outer", 5)), "slowest outer shell")},
        {"shell.seamDecelerateDist", "cube", none, SET(s.shell.seamDecelerateDist = 0), more(F(minFeed(o, "shell-outer", 5)), "slowest outer shell")},
        {"shell.startMode", "cube", none, SET(s.shell.startMode = S::StartRandom), differs(T(startsText(o, "shell-outer")), "outer loop starts")},
        {"shell.startClosestX0", "cube", none, SET(s.shell.startClosestX0 = 10000; s.shell.startClosestY0 = 0), differs(T(startsText(o, "shell-outer")), "outer loop starts")},
        {"shell.startClosestY0", "cube", none, SET(s.shell.startClosestY0 = 10000), differs(T(startsText(o, "shell-outer")), "outer loop starts")},
        {"shell.startClosestX1", "two", none, SET(s.shell.startClosestX1 = 10000; s.shell.startClosestY1 = 0), differs(T(startsText(o, "shell-outer")), "outer loop starts")},
        {"shell.startClosestY1", "two", none, SET(s.shell.startClosestY1 = 10000), differs(T(startsText(o, "shell-outer")), "outer loop starts")},
        {"shell.maxConcaveAngle", "L", SET(s.shell.startMode = S::StartConcave), SET(s.shell.maxConcaveAngle = 10), differs(T(startsText(o, "shell-outer")), "outer loop starts")},
        {"shell.maxConvexAngle", "L", SET(s.shell.startMode = S::StartConvex), SET(s.shell.maxConvexAngle = 10), differs(T(startsText(o, "shell-outer")), "outer loop starts")},
        {"shell.alterableStart", "cube", SET(s.shell.shellPlanType = S::PlanInnerToOuter; s.shell.startMode = S::StartRandom), SET(s.shell.alterableStart = false), differs(T(startsText(o, "shell-inner")), "inner loop starts")},
        {"shell.decSpeedAreaThreshold", "tip", SET(s.delay.enable = false), SET(s.shell.decSpeedAreaThreshold = 500), less(F(meanFeed(o, "shell-inner")), "inner shell speed")},
        {"shell.shellPlanType", "cube", none, SET(s.shell.shellPlanType = S::PlanOuterToInner),
         [](const SliceOutcome&, const SliceOutcome& c) {
             // Layer 3 is the fourth layer, clear of first-layer handling. Its first extruding
             // move must belong to the outer shell.
             for (const check::Move& m : c.parsed.layers[3].moves)
                 if (m.extrudes()) return m.structure == "shell-outer" ? std::string() : "layer starts with " + m.structure;
             // A layer with no extrusion fails the check.
             return std::string("empty layer");
         }},
        {"shell.randInnerStart", "cube", none, SET(s.shell.randInnerStart = true), differs(T(startsText(o, "shell-inner")), "inner loop starts")},
        // fuzzySkin
        {"fuzzySkin.enable", "cube", none, SET(s.fuzzySkin.enable = true), more(F(moves(o, "shell-outer")), "outer shell moves", 2)},
        {"fuzzySkin.outsideOnly", "tube", SET(s.fuzzySkin.enable = true), SET(s.fuzzySkin.outsideOnly = true), less(F(boreWallMoves(o)), "moves of the wall round the hole")},
        {"fuzzySkin.thickness", "cube", SET(s.fuzzySkin.enable = true), SET(s.fuzzySkin.thickness = 1.0f), differs(T(num(fil(o, "shell-outer"))), "outer shell filament")},
        {"fuzzySkin.pointDist", "cube", SET(s.fuzzySkin.enable = true), SET(s.fuzzySkin.pointDist = 0.3f), more(F(moves(o, "shell-outer")), "outer shell moves")},
        // infill
        {"infill.topSolidCnt", "cube", none, SET(s.infill.topSolidCnt = 6), more(F(fil(o, "infill-solid")), "solid infill")},
        {"infill.bottomSolidCnt", "cube", none, SET(s.infill.bottomSolidCnt = 6), more(F(fil(o, "infill-solid")), "solid infill")},
        {"infill.density", "cube", none, SET(s.infill.density = 0.4f), more(F(fil(o, "infill-sparse")), "sparse infill", 1.5)},
        {"infill.solidDensity", "cube", none, SET(s.infill.solidDensity = 0.5f), less(F(fil(o, "infill-solid")), "solid infill", 0.8)},
        {"infill.shape", "cube", none, SET(s.infill.shape = S::InfillLine), both(differs(T(o.parsed.header.at("fill_pattern")), "pattern name"), less(F(moves(o, "infill-sparse")), "sparse moves"))},
        {"infill.overlapRatio", "cube", none, SET(s.infill.overlapRatio = 0.6f), more(F(fil(o, "infill-solid")), "solid infill")},
        {"infill.startAngle", "cube", none, SET(s.infill.startAngle = 0),
         [](const SliceOutcome&, const SliceOutcome& c) { return directions(c, "infill-solid", 1).count(0) ? std::string() : std::string("no solid line along x"); }},
        {"infill.crossAngle", "cube", none, SET(s.infill.crossAngle = 0),
         [](const SliceOutcome&, const SliceOutcome& c) { return directions(c, "infill-solid", 1) == directions(c, "infill-solid", 2) ? std::string() : std::string("layers still cross"); }},
        {"infill.topMaxSpeed", "cube", none, SET(s.infill.topMaxSpeed = 20), atMost(F(maxFeed(o, "infill-solid", int(o.parsed.layers.size()) - 1)), 20, "top skin speed")},
        {"infill.solidSpeedRatio", "cube", none, SET(s.infill.solidSpeedRatio = 0.2f), less(F(maxFeed(o, "infill-solid")), "solid speed")},
        {"infill.sparseSpeedRatio", "cube", none, SET(s.infill.sparseSpeedRatio = 0.5f), less(F(maxFeed(o, "infill-sparse")), "sparse speed")},
        {"infill.solidCombineCnt", "plate", SET(s.infill.insideSolidInterval = 2; s.infill.insideSolidCnt = 4), SET(s.infill.solidCombineCnt = 2), more(F(maxWidth(o, "infill-solid")), "solid bead (two layers' height)", 1.5)},
        {"infill.sparseCombineCnt", "plate", none, SET(s.infill.sparseCombineCnt = 1), more(F(moves(o, "infill-sparse")), "sparse infill moves")},
        {"infill.minCombineLayerArea", "plate", none, SET(s.infill.minCombineLayerArea = 10000), more(F(moves(o, "infill-sparse")), "sparse infill moves")},
        {"infill.insideSolidInterval", "cube", none, SET(s.infill.insideSolidInterval = 3), more(F(fil(o, "infill-solid")), "solid infill")},
        {"infill.insideSolidCnt", "cube", SET(s.infill.insideSolidInterval = 3), SET(s.infill.insideSolidCnt = 3), more(F(fil(o, "infill-solid")), "solid infill")},
        {"infill.maxThinwallRatio", "slot", SET(s.shell.count = 1; s.infill.density = 1), SET(s.infill.maxThinwallRatio = 2.0f), more(F(maxWidth(o, "infill-solid")), "gap-fill bead")},
        {"infill.thinwallRatioStep", "taper", SET(s.shell.count = 0; s.infill.density = 1), SET(s.infill.thinwallRatioStep = 0.8f), differs(T(num(fil(o, "infill-solid"))), "gap-fill filament")},
        {"infill.thinwallStepCnt", "taper", SET(s.shell.count = 0; s.infill.density = 1; s.infill.thinwallRatioStep = 0.3f), SET(s.infill.thinwallStepCnt = 1), differs(T(num(fil(o, "infill-solid"))), "gap-fill filament")},
        {"infill.thinwallTirmRatio", "taper", SET(s.shell.count = 0; s.infill.density = 1), SET(s.infill.thinwallTirmRatio = 0.4f), less(F(fil(o, "infill-solid")), "gap-fill filament")},
        {"infill.solidExtrusionRatio", "cube", none, SET(s.infill.solidExtrusionRatio = 1.5f), more(F(fil(o, "infill-solid")), "solid infill", 1.1)},
        {"infill.sparseExtrusionRatio", "cube", none, SET(s.infill.sparseExtrusionRatio = 1.5f), more(F(fil(o, "infill-sparse")), "sparse infill", 1.1)},
        {"infill.firstExtrusionRatio", "cube", none, SET(s.infill.firstExtrusionRatio = 1.5f), more(F(fil(o, "infill-solid", 0)), "first layer infill", 1.1)},
        {"infill.decSpeedAreaThreshold", "tip", SET(s.delay.enable = false), SET(s.infill.decSpeedAreaThreshold = 500), less(F(meanFeed(o, "infill")), "infill speed")},
        // bridge
        {"bridge.enable", "table", none, SET(s.bridge.enable = false), structureVanishes("infill-bridge")},
        {"bridge.minArea", "table", none, SET(s.bridge.minArea = 500), structureVanishes("infill-bridge")},
        {"bridge.speedRatio", "table", none, SET(s.bridge.speedRatio = 0.5f), less(F(maxFeed(o, "infill-bridge")), "bridge speed")},
        {"bridge.angleResolution", "table", none, SET(s.bridge.angleResolution = 25),
         [](const SliceOutcome& b, const SliceOutcome& c) {
             // Directions are gathered across all layers of each slice, since bridges appear only
             // on the slab's first layers.
             std::set<int> db, dc;
             // Each layer index is passed in turn, because directions() reads a single layer.
             for (size_t i = 0; i < b.parsed.layers.size(); ++i) for (int d : directions(b, "infill-bridge", int(i))) db.insert(d);
             for (size_t i = 0; i < c.parsed.layers.size(); ++i) for (int d : directions(c, "infill-bridge", int(i))) dc.insert(d);
             // Both sets must be non-empty and different. Bridges that vanish altogether do not
             // pass.
             return db != dc && !db.empty() && !dc.empty() ? std::string() : std::string("bridge direction did not change");
         }},
        // ironing
        {"ironing.enable", "cube", none, SET(s.ironing.enable = true), structureAppears("infill-solid-ironing")},
        {"ironing.lineSpace", "cube", SET(s.ironing.enable = true), SET(s.ironing.lineSpace = 0.3f), less(F(moves(o, "infill-solid-ironing")), "ironing moves")},
        {"ironing.extrusionRatio", "cube", SET(s.ironing.enable = true), SET(s.ironing.extrusionRatio = 0.5f), more(F(fil(o, "infill-solid-ironing")), "ironing filament")},
        {"ironing.inset", "cube", SET(s.ironing.enable = true), SET(s.ironing.inset = 2), less(F(fil(o, "infill-solid-ironing")), "ironing filament")},
        {"ironing.speed", "cube", SET(s.ironing.enable = true), SET(s.ironing.speed = 40), more(F(maxFeed(o, "infill-solid-ironing")), "ironing speed")},
        // holeInfill
        {"holeInfill.enable", "cavity", none, SET(s.holeInfill.enable = true), structureAppears("hole-infill")},
        {"holeInfill.bottomLayerCnt", "cavity", SET(s.holeInfill.enable = true), SET(s.holeInfill.bottomLayerCnt = 10), more(F(fil(o, "hole-infill")), "hole fill")},
        {"holeInfill.density", "cavity", SET(s.holeInfill.enable = true), SET(s.holeInfill.density = 0.8f), more(F(fil(o, "hole-infill")), "hole fill")},
        {"holeInfill.shape", "cavity", SET(s.holeInfill.enable = true), SET(s.holeInfill.shape = S::HoleSineWave), differs(T(num(moves(o, "hole-infill"))), "hole fill moves")},
        {"holeInfill.overlapRatio", "cavity", SET(s.holeInfill.enable = true), SET(s.holeInfill.overlapRatio = 0.6f), more(F(fil(o, "hole-infill")), "hole fill")},
        {"holeInfill.speedRatio", "cavity", SET(s.holeInfill.enable = true), SET(s.holeInfill.speedRatio = 0.3f), less(F(maxFeed(o, "hole-infill")), "hole fill speed")},
        // raft
        {"raft.enable", "cube", none, SET(s.raft.enable = true), structureAppears("raft")},
        {"raft.extruderId", "two", SET(s.raft.enable = true), SET(s.raft.extruderId = 1),
         [](const SliceOutcome&, const SliceOutcome& c) { for (const check::Move& m : c.parsed.layers[0].moves) if (m.extrudes()) return m.tool == 1 ? std::string() : std::string("raft by tool 0"); return std::string("no raft"); }},
        {"raft.margin", "cube", SET(s.raft.enable = true), SET(s.raft.margin = 8), more(F(fil(o, "raft")), "raft filament")},
        {"raft.liftHeight", "cube", SET(s.raft.enable = true), SET(s.raft.liftHeight = 0.35f), more(F(firstModelZ(o)), "first model layer height")},
        {"raft.aboveExtrusionRatio", "cube", SET(s.raft.enable = true), SET(s.raft.aboveExtrusionRatio = 1.5f), more(F(fil(o, "shell-outer")), "shell filament")},
        {"raft.aboveCrossAngle", "cube", SET(s.raft.enable = true), SET(s.raft.aboveCrossAngle = 45), differs(T(num(moves(o, "raft"))), "raft moves")},
        {"raft.outlineMaxSpeed", "cube", SET(s.raft.enable = true), SET(s.raft.outlineMaxSpeed = 20), less(F(meanFeed(o, "raft")), "raft speed")},
        {"raft.bottomHeight", "cube", SET(s.raft.enable = true), SET(s.raft.bottomHeight = 0.6f), near(F(o.parsed.layers[0].thickness), 0.6, "raft bottom thickness")},
        {"raft.bottomWidth", "cube", SET(s.raft.enable = true), SET(s.raft.bottomWidth = 3), differs(T(num(fil(o, "raft", 0))), "raft bottom filament")},
        {"raft.bottomDensity", "cube", SET(s.raft.enable = true), SET(s.raft.bottomDensity = 0.9f), more(F(fil(o, "raft", 0)), "raft bottom filament")},
        {"raft.bottomLayerCnt", "cube", SET(s.raft.enable = true), SET(s.raft.bottomLayerCnt = 2), more(F(layersWith(o, "raft")), "raft layers")},
        {"raft.bottomSpeed", "cube", SET(s.raft.enable = true), SET(s.raft.bottomSpeed = 20), more(F(maxFeed(o, "raft", 0)), "raft bottom speed")},
        {"raft.bottomTravelSpeed", "cube", SET(s.raft.enable = true), SET(s.raft.bottomTravelSpeed = 30), less(F(travelMax(o, 0)), "raft bottom travel speed")},
        {"raft.bottomAboveHeight", "cube", SET(s.raft.enable = true; s.raft.bottomAboveLayerCnt = 1), SET(s.raft.bottomAboveHeight = 0.6f), near(F(o.parsed.layers[1].thickness), 0.6, "second raft layer thickness")},
        {"raft.bottomAboveWidth0", "cube", SET(s.raft.enable = true; s.raft.bottomAboveLayerCnt = 1), SET(s.raft.bottomAboveWidth0 = 3), differs(T(num(fil(o, "raft", 1))), "second raft layer filament")},
        {"raft.bottomAboveWidth1", "two", SET(s.raft.enable = true; s.raft.extruderId = 1; s.raft.bottomAboveLayerCnt = 1), SET(s.raft.bottomAboveWidth1 = 3), differs(T(num(fil(o, "raft", 1))), "second raft layer filament")},
        {"raft.bottomAboveLayerCnt", "cube", SET(s.raft.enable = true), SET(s.raft.bottomAboveLayerCnt = 2), more(F(layersWith(o, "raft")), "raft layers")},
        {"raft.bottomAboveSpeed", "cube", SET(s.raft.enable = true; s.raft.bottomAboveLayerCnt = 1), SET(s.raft.bottomAboveSpeed = 40), more(F(maxFeed(o, "raft", 1)), "second raft layer speed")},
        {"raft.middleHeight", "cube", SET(s.raft.enable = true), SET(s.raft.middleHeight = 0.5f), near(F(o.parsed.layers[1].thickness), 0.5, "middle raft thickness")},
        {"raft.middleWidth", "cube", SET(s.raft.enable = true), SET(s.raft.middleWidth = 0.8f), differs(T(num(fil(o, "raft", 1))), "middle raft filament")},
        {"raft.middleDensity", "cube", SET(s.raft.enable = true), SET(s.raft.middleDensity = 0.9f), more(F(fil(o, "raft", 1)), "middle raft filament")},
        {"raft.middleLayerCnt", "cube", SET(s.raft.enable = true), SET(s.raft.middleLayerCnt = 3), more(F(layersWith(o, "raft")), "raft layers")},
        {"raft.middleSpeed", "cube", SET(s.raft.enable = true), SET(s.raft.middleSpeed = 20), less(F(maxFeed(o, "raft", 1)), "middle raft speed")},
        {"raft.topHeight", "cube", SET(s.raft.enable = true), SET(s.raft.topHeight = 0.4f), near(F(o.parsed.layers[2].thickness), 0.4, "top raft thickness")},
        {"raft.topWidth", "cube", SET(s.raft.enable = true), SET(s.raft.topWidth = 0.8f), differs(T(num(fil(o, "raft", 2))), "top raft filament")},
        {"raft.topDensity", "cube", SET(s.raft.enable = true), SET(s.raft.topDensity = 0.5f), less(F(fil(o, "raft", 2)), "top raft filament")},
        {"raft.topLayerCnt", "cube", SET(s.raft.enable = true), SET(s.raft.topLayerCnt = 4), more(F(layersWith(o, "raft")), "raft layers")},
        {"raft.topSpeed", "cube", SET(s.raft.enable = true), SET(s.raft.topSpeed = 20), less(F(maxFeed(o, "raft", 2)), "top raft speed")},
        {"raft.topCrossAngle", "cube", SET(s.raft.enable = true), SET(s.raft.topCrossAngle = 0),
         [](const SliceOutcome&, const SliceOutcome& c) { return directions(c, "raft", 2) == directions(c, "raft", 3) ? std::string() : std::string("raft top layers still cross"); }},
        {"raft.topExtrusionRatio", "cube", SET(s.raft.enable = true), SET(s.raft.topExtrusionRatio = 1.5f), more(F(fil(o, "raft", 2)), "top raft filament")},
        {"raft.bottomTempAdjust", "cube", SET(s.raft.enable = true), SET(s.raft.bottomTempAdjust = 15), appears("M104 S215 T0")},
        // calPad
        {"calPad.enable", "cube", none, SET(s.calPad.enable = true), structureAppears("cal-pad")},
        {"calPad.layerHeight", "cube", SET(s.calPad.enable = true), SET(s.calPad.layerHeight = 0.4f), near(F(o.parsed.layers[0].thickness), 0.4, "pad thickness")},
        {"calPad.margin", "cube", SET(s.calPad.enable = true), SET(s.calPad.margin = 8), more(F(fil(o, "cal-pad")), "pad filament")},
        {"calPad.density", "cube", SET(s.calPad.enable = true), SET(s.calPad.density = 0.8f), more(F(fil(o, "cal-pad")), "pad filament")},
        {"calPad.speed", "cube", SET(s.calPad.enable = true), SET(s.calPad.speed = 20), less(F(maxFeed(o, "cal-pad")), "pad speed")},
        // preExtrude
        {"preExtrude.enable", "cube", none, SET(s.preExtrude.enable = true), structureAppears("pre-extrude")},
        {"preExtrude.margin", "cube", SET(s.preExtrude.enable = true), SET(s.preExtrude.margin = 8), more(F(extent(o, "pre-extrude", 'x', true)), "priming reach")},
        {"preExtrude.length0", "cube", SET(s.preExtrude.enable = true), SET(s.preExtrude.length0 = 60), near(F(fil(o, "pre-extrude")), 60, "priming filament", 0.05)},
        {"preExtrude.length1", "two", SET(s.preExtrude.enable = true), SET(s.preExtrude.length1 = 60), near(F(fil(o, "pre-extrude")), 180, "priming filament", 0.1)},
        {"preExtrude.maxSquaredSize", "cyl", SET(s.preExtrude.enable = true), SET(s.preExtrude.maxSquaredSize = 1), more(F(moves(o, "pre-extrude")), "priming moves")},
        {"preExtrude.layerHeight", "cube", SET(s.preExtrude.enable = true), SET(s.preExtrude.layerHeight = 0.4f), less(F(moves(o, "pre-extrude")), "priming moves")},
        {"preExtrude.pathWidth", "cube", SET(s.preExtrude.enable = true), SET(s.preExtrude.pathWidth = 2), less(F(moves(o, "pre-extrude")), "priming moves")},
        {"preExtrude.speed", "cube", SET(s.preExtrude.enable = true), SET(s.preExtrude.speed = 40), more(F(maxFeed(o, "pre-extrude")), "priming speed")},
        // retract
        {"retract.lengthT0", "twoIslands", SET(s.tailTravel.enable = false), SET(s.retract.lengthT0 = 3), more(F(maxRetract(o)), "retraction")},
        {"retract.retractSpeedT0", "twoIslands", SET(s.tailTravel.enable = false), SET(s.retract.retractSpeedT0 = 60), more(F(eOnly(o, 60)), "retractions at 60 mm/s")},
        {"retract.extrudeSpeedT0", "twoIslands", SET(s.tailTravel.enable = false), SET(s.retract.extrudeSpeedT0 = 60), more(F(eOnly(o, 60)), "push-backs at 60 mm/s")},
        {"retract.overExtrudeT0", "twoIslands", SET(s.tailTravel.enable = false), SET(s.retract.overExtrudeT0 = 0.5f), more(F(maxPush(o)), "push-back")},
        {"retract.lengthT1", "twoIslandsT1", SET(s.tailTravel.enable = false), SET(s.retract.lengthT1 = 3), more(F(maxRetract(o)), "retraction")},
        {"retract.retractSpeedT1", "twoIslandsT1", SET(s.tailTravel.enable = false), SET(s.retract.retractSpeedT1 = 60), more(F(eOnly(o, 60)), "retractions at 60 mm/s")},
        {"retract.extrudeSpeedT1", "twoIslandsT1", SET(s.tailTravel.enable = false), SET(s.retract.extrudeSpeedT1 = 60), more(F(eOnly(o, 60)), "push-backs at 60 mm/s")},
        {"retract.overExtrudeT1", "twoIslandsT1", SET(s.tailTravel.enable = false), SET(s.retract.overExtrudeT1 = 0.5f), more(F(maxPush(o)), "push-back")},
        {"retract.lengthE0", "two", none, SET(s.retract.lengthE0 = 5), more(F(maxRetract(o, 0)), "tool 0 change retraction")},
        {"retract.retractSpeedE0", "two", none, SET(s.retract.retractSpeedE0 = 60), more(F(eOnly(o, 60)), "moves at 60 mm/s")},
        {"retract.extrudeSpeedE0", "two", none, SET(s.retract.extrudeSpeedE0 = 60), more(F(eOnly(o, 60)), "moves at 60 mm/s")},
        {"retract.overExtrudeE0", "two", none, SET(s.retract.overExtrudeE0 = 1), more(F(maxPush(o, 0)), "tool 0 push-back")},
        {"retract.lengthE1", "two", none, SET(s.retract.lengthE1 = 5), more(F(maxRetract(o, 1)), "tool 1 change retraction")},
        {"retract.retractSpeedE1", "two", none, SET(s.retract.retractSpeedE1 = 60), more(F(eOnly(o, 60)), "moves at 60 mm/s")},
        {"retract.extrudeSpeedE1", "two", none, SET(s.retract.extrudeSpeedE1 = 60), more(F(eOnly(o, 60)), "moves at 60 mm/s")},
        {"retract.overExtrudeE1", "two", none, SET(s.retract.overExtrudeE1 = 1), more(F(maxPush(o, 1)), "tool 1 push-back")},
        {"retract.insideEnableDistRatio", "holes", none, SET(s.retract.insideEnableDistRatio = 0), more(F(o.parsed.retractions), "retractions")},
        {"retract.outsideEnableDistRatio", "twoIslands", none, SET(s.retract.outsideEnableDistRatio = 100), less(F(o.parsed.retractions), "retractions")},
        {"retract.interiorEnable", "holes", SET(s.retract.insideEnableDistRatio = 0), SET(s.retract.interiorEnable = false), less(F(o.parsed.retractions), "retractions")},
        {"retract.changeExtruderEnable", "two", none, SET(s.retract.changeExtruderEnable = false), less(F(o.parsed.retractions), "retractions")},
        // wall
        {"wall.enable", "cube", none, SET(s.wall.enable = true), structureAppears("wall")},
        {"wall.count", "cube", SET(s.wall.enable = true), SET(s.wall.count = 4), more(F(fil(o, "wall")), "wall filament")},
        {"wall.distance", "cube", SET(s.wall.enable = true), SET(s.wall.distance = 6), more(F(extent(o, "wall", 'x', true)), "wall reach")},
        {"wall.speed", "cube", SET(s.wall.enable = true), SET(s.wall.speed = 20), less(F(maxFeed(o, "wall")), "wall speed")},
        {"wall.extrusionRatio", "cube", SET(s.wall.enable = true), SET(s.wall.extrusionRatio = 1.5f), more(F(fil(o, "wall")), "wall filament")},
        {"wall.excludeInterior", "bighole", SET(s.wall.enable = true), SET(s.wall.excludeInterior = true), less(F(fil(o, "wall")), "wall filament")},
        // brim
        {"brim.enable", "cube", none, SET(s.brim.enable = true), structureAppears("brim")},
        {"brim.extruderId", "two", SET(s.brim.enable = true), SET(s.brim.extruderId = 1),
         [](const SliceOutcome&, const SliceOutcome& c) { for (const check::Move& m : c.parsed.layers[0].moves) if (m.extrudes() && m.structure == "brim") return m.tool == 1 ? std::string() : std::string("brim by tool 0"); return std::string("no brim"); }},
        {"brim.margin", "cube", SET(s.brim.enable = true), SET(s.brim.margin = 8), more(F(fil(o, "brim")), "brim filament")},
        {"brim.spaceToModel", "cube", SET(s.brim.enable = true), SET(s.brim.spaceToModel = 1), less(F(fil(o, "brim")), "brim filament")},
        {"brim.layerCnt", "cube", SET(s.brim.enable = true), SET(s.brim.layerCnt = 3), more(F(layersWith(o, "brim")), "brim layers")},
        {"brim.speed", "cube", SET(s.brim.enable = true), SET(s.brim.speed = 15), less(F(maxFeed(o, "brim")), "brim speed")},
        {"brim.genInterior", "bighole", SET(s.brim.enable = true), SET(s.brim.genInterior = true), more(F(fil(o, "brim")), "brim filament")},
        // primeTower
        {"primeTower.enable", "two", none, SET(s.primeTower.enable = true), structureAppears("prime-tower")},
        {"primeTower.combinedTower", "two", SET(s.primeTower.enable = true), SET(s.primeTower.combinedTower = false), more(F(fil(o, "prime-tower")), "tower filament")},
        {"primeTower.posX0", "two", SET(s.primeTower.enable = true), SET(s.primeTower.posX0 = -30), less(F(extent(o, "prime-tower", 'x', false)), "tower x")},
        {"primeTower.posY0", "two", SET(s.primeTower.enable = true), SET(s.primeTower.posY0 = -30), less(F(extent(o, "prime-tower", 'y', false)), "tower y")},
        {"primeTower.outerSize0", "two", SET(s.primeTower.enable = true), SET(s.primeTower.outerSize0 = 30), more(F(fil(o, "prime-tower")), "tower filament")},
        {"primeTower.innerSize0", "two", SET(s.primeTower.enable = true), SET(s.primeTower.innerSize0 = 0), more(F(fil(o, "prime-tower")), "tower filament")},
        {"primeTower.bottomSizeRatio0", "two", SET(s.primeTower.enable = true), SET(s.primeTower.bottomSizeRatio0 = 2), more(F(fil(o, "prime-tower", 0)), "tower base filament")},
        {"primeTower.bottomGradient0", "two", SET(s.primeTower.enable = true; s.primeTower.bottomSizeRatio0 = 2), SET(s.primeTower.bottomGradient0 = 80), more(F(fil(o, "prime-tower")), "tower filament")},
        {"primeTower.posX1", "two", SET(s.primeTower.enable = true; s.primeTower.combinedTower = false), SET(s.primeTower.posX1 = 30), more(F(extent(o, "prime-tower", 'x', false)), "tower x")},
        {"primeTower.posY1", "two", SET(s.primeTower.enable = true; s.primeTower.combinedTower = false), SET(s.primeTower.posY1 = 30), more(F(extent(o, "prime-tower", 'y', false)), "tower y")},
        {"primeTower.outerSize1", "two", SET(s.primeTower.enable = true; s.primeTower.combinedTower = false), SET(s.primeTower.outerSize1 = 30), more(F(fil(o, "prime-tower")), "tower filament")},
        {"primeTower.innerSize1", "two", SET(s.primeTower.enable = true; s.primeTower.combinedTower = false), SET(s.primeTower.innerSize1 = 0), more(F(fil(o, "prime-tower")), "tower filament")},
        {"primeTower.bottomSizeRatio1", "two", SET(s.primeTower.enable = true; s.primeTower.combinedTower = false), SET(s.primeTower.bottomSizeRatio1 = 2), more(F(fil(o, "prime-tower", 0)), "tower base filament")},
        {"primeTower.bottomGradient1", "two", SET(s.primeTower.enable = true; s.primeTower.combinedTower = false; s.primeTower.bottomSizeRatio1 = 2), SET(s.primeTower.bottomGradient1 = 80), more(F(fil(o, "prime-tower")), "tower filament")},
        {"primeTower.speed", "two", SET(s.primeTower.enable = true), SET(s.primeTower.speed = 20), less(F(maxFeed(o, "prime-tower")), "tower speed")},
        // transTower
        {"transTower.enable", "two", none, SET(s.transTower.enable = true), structureAppears("trans-tower")},
        {"transTower.posX", "two", SET(s.transTower.enable = true), SET(s.transTower.posX = -30), less(F(extent(o, "trans-tower", 'x', false)), "tower x")},
        {"transTower.posY", "two", SET(s.transTower.enable = true), SET(s.transTower.posY = -30), less(F(extent(o, "trans-tower", 'y', false)), "tower y")},
        {"transTower.sizeX", "two", SET(s.transTower.enable = true), SET(s.transTower.sizeX = 15), less(F(fil(o, "trans-tower")), "tower filament")},
        {"transTower.sizeY", "two", SET(s.transTower.enable = true), SET(s.transTower.sizeY = 15), less(F(fil(o, "trans-tower")), "tower filament")},
        {"transTower.minDensity", "two", SET(s.transTower.enable = true), SET(s.transTower.minDensity = 0.5f), more(F(fil(o, "trans-tower")), "tower filament")},
        {"transTower.maxDensity", "two", SET(s.transTower.enable = true; s.transTower.colorVolume = 1000), SET(s.transTower.maxDensity = 0.5f), less(F(fil(o, "trans-tower")), "tower filament")},
        {"transTower.firstMinDensity", "two", SET(s.transTower.enable = true), SET(s.transTower.firstMinDensity = 0.9f), more(F(fil(o, "trans-tower", 0)), "first tower layer")},
        {"transTower.colorVolume", "two", SET(s.transTower.enable = true), SET(s.transTower.colorVolume = 100), more(F(fil(o, "trans-tower")), "tower filament")},
        {"transTower.speed", "two", SET(s.transTower.enable = true), SET(s.transTower.speed = 20), less(F(maxFeed(o, "trans-tower")), "tower speed")},
        // lineSupport
        {"lineSupport.speedRatio", "line", none, SET(s.lineSupport.speedRatio = 0.4f), less(F(maxFeed(o, "line-support")), "support speed")},
        {"lineSupport.deltaXY", "line", none, SET(s.lineSupport.deltaXY = 1.0f), less(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.deltaZ", "line", none, SET(s.lineSupport.deltaZ = 1.0f), less(F(layersWith(o, "line-support")), "support layers")},
        {"lineSupport.deltaRaft", "line", SET(s.raft.enable = true), SET(s.lineSupport.deltaRaft = 0), more(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.areaUnionMaxDist", "lines2", none, SET(s.lineSupport.areaUnionMaxDist = 10), more(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.margin", "line", none, SET(s.lineSupport.margin = 2), more(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.pathDensity", "line", none, SET(s.lineSupport.pathDensity = 0.4f), more(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.pathAngle", "line", none, SET(s.lineSupport.pathAngle = 0),
         [](const SliceOutcome&, const SliceOutcome& c) { return directions(c, "line-support", 3).count(0) ? std::string() : std::string("no support line along x"); }},
        {"lineSupport.extrusionRatio", "line", none, SET(s.lineSupport.extrusionRatio = 1.2f), more(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.outlinePath", "line", none, SET(s.lineSupport.outlinePath = true), more(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.pathShape", "line", none, SET(s.lineSupport.pathShape = S::SupportTriangle), more(F(fil(o, "line-support")), "support filament")},
        {"lineSupport.topSolidCnt", "line", none, SET(s.lineSupport.topSolidCnt = 2), structureAppears("line-support-solid")},
        {"lineSupport.topSolidDensity", "line", SET(s.lineSupport.topSolidCnt = 2), SET(s.lineSupport.topSolidDensity = 0.4f), less(F(fil(o, "line-support-solid")), "support top filament")},
        // treeSupport
        {"treeSupport.maxSpeed", "tree", none, SET(s.treeSupport.maxSpeed = 20), atMost(F(maxFeed(o, "tree-support")), 20, "tree speed")},
        {"treeSupport.speedRatio", "tree", none, SET(s.treeSupport.speedRatio = 0.2f), less(F(maxFeed(o, "tree-support")), "tree speed")},
        {"treeSupport.deltaXY", "tree", none, SET(s.treeSupport.deltaXY = 0.5f), more(F(innerReach(o, "tree-support", 3)), "support's distance from the model")},
        {"treeSupport.shellCnt", "tree", none, SET(s.treeSupport.shellCnt = 1), less(F(fil(o, "tree-support")), "tree filament")},
        // vibrate
        {"vibrate.enable", "bigcyl", none, SET(s.vibrate.enable = true), less(F(maxFeed(o, "shell-inner")), "short segment speed")},
        {"vibrate.maxSpeed", "bigcyl", SET(s.vibrate.enable = true), SET(s.vibrate.maxSpeed = 10), less(F(maxFeed(o, "shell-inner")), "short segment speed")},
        {"vibrate.maxTurnDist", "bigcyl", SET(s.vibrate.enable = true), SET(s.vibrate.maxTurnDist = 1), more(F(maxFeed(o, "shell-inner")), "short segment speed")},
        {"vibrate.maxTurnDelta", "cube", SET(s.vibrate.enable = true; s.infill.shape = S::Infill3d), SET(s.vibrate.maxTurnDelta = 0.5f), less(F(moves(o, "infill-sparse")), "sparse moves")},
        // speed
        {"speed.firstLayerMax", "cube", none, SET(s.speed.firstLayerMax = 10), atMost(F(maxFeed(o, nullptr, 0)), 10, "first layer speed")},
        {"speed.firstLayerMaxTravel", "cube", none, SET(s.speed.firstLayerMaxTravel = 30), atMost(F(travelMax(o, 0)), 30, "first layer travel speed")},
        {"speed.firstFewLayersCnt", "cube", none, SET(s.speed.firstFewLayersCnt = 5), atMost(F(maxFeed(o, nullptr, 3)), 20, "fourth layer speed")},
        {"speed.firstFewLayersMax", "cube", SET(s.speed.firstFewLayersCnt = 5), SET(s.speed.firstFewLayersMax = 10), atMost(F(maxFeed(o, nullptr, 3)), 10, "fourth layer speed")},
        {"speed.accelerateStart", "cube", none, SET(s.speed.accelerateStart = false), less(F(moves(o, "shell")), "shell moves")},
        {"speed.accelerateThreshold", "cube", none, SET(s.speed.accelerateThreshold = 100), less(F(moves(o, "shell")), "shell moves")},
        {"speed.startSpeedRatio", "cube", SET(s.shell.seamDecelerateDist = 0), SET(s.speed.startSpeedRatio = 0.5f), less(F(minFeed(o, "shell-inner", 5)), "slowest inner shell")},
        {"speed.accelerateDist", "cube", none, SET(s.speed.accelerateDist = 10), differs(T(num(moves(o, "shell")) + "/" + num(meanFeed(o, "shell"))), "shell moves")},
        {"speed.decelerateInfillEnd", "cube", none, SET(s.speed.decelerateInfillEnd = true), more(F(moves(o, "infill")), "infill moves")},
        {"speed.infillEndSpeedRatio", "cube", SET(s.speed.decelerateInfillEnd = true), SET(s.speed.infillEndSpeedRatio = 0.5f), less(F(minFeed(o, "infill-sparse")), "slowest sparse infill")},
        {"speed.infillEndLen", "bigcyl", SET(s.speed.decelerateInfillEnd = true; s.speed.infillEndSpeedRatio = 0.5f), SET(s.speed.infillEndLen = 5), more(F(meanFeed(o, "infill")), "infill speed")},
        {"speed.decelerateZExtruder", "stack2", SET(s.delay.enable = false), SET(s.speed.decelerateZExtruder = true), less(F(meanFeed(o, "shell")), "shell speed")},
        {"speed.zExtruderIntfcSpeedRatio", "stack2", SET(s.delay.enable = false; s.speed.decelerateZExtruder = true), SET(s.speed.zExtruderIntfcSpeedRatio = 0.2f), less(F(meanFeed(o, "shell")), "shell speed")},
        // flowrate
        {"flowrate.speedUpThinInfill", "taper", SET(s.delay.enable = false), SET(s.flowrate.speedUpThinInfill = true), more(F(maxFeed(o, "shell-outer")), "thin wall speed")},
        {"flowrate.maxSpeed", "cube", none, SET(s.flowrate.maxSpeed = 20), less(F(maxFeed(o, "infill-sparse")), "sparse speed")},
        // fan
        {"fan.separatedFan", "two", none, SET(s.fan.separatedFan = true), appears("M106 P1")},
        {"fan.state0", "cube", none, SET(s.fan.state0 = S::FanAlwaysOff), vanishes("M106 S")},
        {"fan.speed0", "cube", none, SET(s.fan.speed0 = 50), appears("M106 S128")},
        {"fan.state1", "two", SET(s.fan.separatedFan = true), SET(s.fan.state1 = S::FanAlwaysOff), vanishes("M106 P1")},
        {"fan.speed1", "two", SET(s.fan.separatedFan = true), SET(s.fan.speed1 = 50), appears("M106 P1 S128")},
        {"fan.extraState", "cube", none, SET(s.fan.extraState = 1), appears("M107 P2")},
        {"fan.extraSpeed", "cube", none, SET(s.fan.extraSpeed = 50), appears("M106 P2 S128")},
        // chamber
        {"chamber.enable", "cube", none, SET(s.chamber.enable = true), appears("M141 S40")},
        {"chamber.fanSpeed", "cube", SET(s.chamber.enable = true), SET(s.chamber.fanSpeed = 20), appears("M106 P3 S51")},
        {"chamber.temp", "cube", SET(s.chamber.enable = true), SET(s.chamber.temp = 60), appears("M141 S60")},
        {"chamber.preheatTime", "cube", SET(s.chamber.enable = true), SET(s.chamber.preheatTime = 30), appears("G4 S30")},
        // multiSetExtruder
        {"multiSetExtruder.enable", "two", SET(s.multiSetExtruder.extraExtrude = 5), SET(s.multiSetExtruder.enable = true), more(F(maxPush(o)), "push after a change", 2)},
        {"multiSetExtruder.extraExtrude", "two", SET(s.multiSetExtruder.enable = true; s.multiSetExtruder.extraExtrude = 3), SET(s.multiSetExtruder.extraExtrude = 6), more(F(maxPush(o)), "push after a change", 1.5)},
        {"multiSetExtruder.extrudeExtrudeSpeed", "two", SET(s.multiSetExtruder.enable = true; s.multiSetExtruder.extraExtrude = 3), SET(s.multiSetExtruder.extrudeExtrudeSpeed = 40), more(F(eOnly(o, 40)), "moves at 40 mm/s")},
        // delay
        {"delay.enable", "tip", SET(s.delay.decelerateMM2 = 150), SET(s.delay.enable = false), less(F(o.parsed.layers[4].time), "layer time")},
        {"delay.decelerateMM2", "tip", none, SET(s.delay.decelerateMM2 = 200), more(F(o.parsed.layers[4].time), "layer time")},
        {"delay.decelerateRate", "tip", none, SET(s.delay.decelerateRate = 3), more(F(o.parsed.layers[4].time), "layer time")},
        {"delay.decelerateDiffRatio", "spire", SET(s.delay.decelerateMM2 = 150), SET(s.delay.decelerateDiffRatio = 1.2f), less(F(o.parsed.layers[10].time), "first spire layer time")},
        {"delay.delayMM2", "tip", SET(s.delay.decelerateMM2 = 150; s.minSpeed = 20), SET(s.delay.delayMM2 = 0), vanishes("G4 P")},
        {"delay.maxDelayMsec", "tip", SET(s.delay.decelerateMM2 = 150; s.minSpeed = 20), SET(s.delay.maxDelayMsec = 1000), less(F(o.parsed.layers[4].time), "layer time")},
        // travel
        {"travel.travelLift", "twoIslands", none, SET(s.travel.travelLift = S::LiftAlwaysOn), more(F(liftMax(o)), "lift", 2)},
        {"travel.avoidCrossOutline", "holes", none, SET(s.travel.avoidCrossOutline = false), more(F(o.parsed.retractions), "retractions")},
        {"travel.minCrossOutlineSpan", "twoIslands", SET(s.tailTravel.enable = false), SET(s.travel.minCrossOutlineSpan = true), more(F(travels(o)), "travel moves")},
        {"travel.traveInsideThinwall", "H", SET(s.tailTravel.enable = false), SET(s.travel.traveInsideThinwall = true), less(F(o.parsed.retractions), "retractions")},
        {"travel.liftHeight", "twoIslands", SET(s.travel.travelLift = S::LiftAlwaysOn), SET(s.travel.liftHeight = 4), more(F(liftMax(o)), "lift")},
        {"travel.minLiftDist", "twoIslands", SET(s.travel.travelLift = S::LiftAlwaysOn; s.travel.liftHeight = 4), SET(s.travel.minLiftDist = 100), less(F(liftMax(o)), "lift")},
        {"travel.spiralizeLift", "twoIslands", SET(s.travel.travelLift = S::LiftAlwaysOn), SET(s.travel.spiralizeLift = true), more(F(slopedTravels(o)), "rising travels")},
        {"travel.useCmdG0", "cube", none, SET(s.travel.useCmdG0 = true), appears("G0 X")},
        // tailTravel
        {"tailTravel.enable", "rings", none, SET(s.tailTravel.enable = false), less(F(wipes(o)), "wipe moves")},
        {"tailTravel.retractLen", "rings", none, SET(s.tailTravel.retractLen = 4), more(F(wipeRetract(o)), "retraction while wiping")},
        {"tailTravel.travelDist", "rings", none, SET(s.tailTravel.travelDist = 2), less(F(wipes(o)), "wipe moves")},
        {"tailTravel.liftHeight", "rings", none, SET(s.tailTravel.liftHeight = 0.5f), more(F(wipeZ(o)), "wipe height")},
        {"tailTravel.travelSpeed", "rings", none, SET(s.tailTravel.travelSpeed = 30), less(F(wipeFeed(o)), "wipe speed")},
        // spiralize
        {"spiralize.vaseMode", "cyl", none, SET(s.spiralize.vaseMode = true), less(F(fil(o, "infill")), "infill")},
        {"spiralize.spiralizeMode", "cyl", SET(s.spiralize.spiralizeStartLayer = 5), SET(s.spiralize.spiralizeMode = true), less(F(fil(o, "infill")), "infill")},
        {"spiralize.spiralizeStartLayer", "cyl", SET(s.spiralize.spiralizeMode = true), SET(s.spiralize.spiralizeStartLayer = 6), more(F(fil(o, "infill")), "infill")},
        {"spiralize.extraRetractLen", "cyl", SET(s.spiralize.vaseMode = true), SET(s.spiralize.extraRetractLen = 3), more(F(maxRetract(o)), "retraction", 1.5)},
        {"spiralize.extraExtrudeLen", "cyl", SET(s.spiralize.vaseMode = true), SET(s.spiralize.extraExtrudeLen = 3), more(F(maxPush(o)), "priming", 1.5)},
        {"spiralize.extraRetractSpeed", "cyl", SET(s.spiralize.vaseMode = true; s.spiralize.extraRetractLen = 3), SET(s.spiralize.extraRetractSpeed = 60), more(F(eOnly(o, 60)), "moves at 60 mm/s")},
        {"spiralize.extraExtrudeSpeed", "cyl", SET(s.spiralize.vaseMode = true; s.spiralize.extraExtrudeLen = 3), SET(s.spiralize.extraExtrudeSpeed = 60), more(F(eOnly(o, 60)), "moves at 60 mm/s")},
        // extrusionOfs
        {"extrusionOfs.enable", "cube", none, SET(s.extrusionOfs.enable = true), more(F(fil(o, nullptr, 0)), "first layer filament")},
        {"extrusionOfs.ofsLen", "cube", SET(s.extrusionOfs.enable = true), SET(s.extrusionOfs.ofsLen = 300), more(F(fil(o, nullptr)), "filament")},
        {"extrusionOfs.maxOfsRatio", "cube", SET(s.extrusionOfs.enable = true), SET(s.extrusionOfs.maxOfsRatio = 2), more(F(fil(o, nullptr)), "filament")},
        {"extrusionOfs.stepCnt", "cube", SET(s.extrusionOfs.enable = true), SET(s.extrusionOfs.stepCnt = 1), more(F(fil(o, nullptr)), "filament")},
        // wasteExtrude
        {"wasteExtrude.enable", "two", none, SET(s.wasteExtrude.enable = true), more(F(maxPush(o)), "purge", 3)},
        {"wasteExtrude.length", "two", SET(s.wasteExtrude.enable = true), SET(s.wasteExtrude.length = 30), more(F(maxPush(o)), "purge", 2)},
        {"wasteExtrude.speed", "two", SET(s.wasteExtrude.enable = true), SET(s.wasteExtrude.speed = 20), more(F(eOnly(o, 20)), "moves at 20 mm/s")},
        {"wasteExtrude.distModel", "two", SET(s.wasteExtrude.enable = true), SET(s.wasteExtrude.distModel = 30), less(F(purgeX(o, 0)), "first purge x")},
        {"wasteExtrude.minDistZ", "two", SET(s.wasteExtrude.enable = true), SET(s.wasteExtrude.minDistZ = 30), more(F(maxZ(o)), "purge height")},
        {"wasteExtrude.minDistXy", "two", SET(s.wasteExtrude.enable = true), SET(s.wasteExtrude.minDistXy = 20), more(F(purgeX(o, 1) - purgeX(o, 0)), "step between purges")},
        // wasteWall
        {"wasteWall.enable", "two", none, SET(s.wasteWall.enable = true), structureAppears("waste-wall")},
        {"wasteWall.length", "two", SET(s.wasteWall.enable = true; s.wasteWall.sizeY = 4; s.wasteWall.maxShellCnt = 4), SET(s.wasteWall.length = 100), more(F(fil(o, "waste-wall")), "waste wall filament")},
        {"wasteWall.speed", "two", SET(s.wasteWall.enable = true), SET(s.wasteWall.speed = 30), less(F(maxFeed(o, "waste-wall")), "waste wall speed")},
        {"wasteWall.posX", "two", SET(s.wasteWall.enable = true; s.wasteWall.sizeX = 20), SET(s.wasteWall.posX = 20), more(F(extent(o, "waste-wall", 'x', true)), "waste wall x")},
        {"wasteWall.posY", "two", SET(s.wasteWall.enable = true), SET(s.wasteWall.posY = 30), more(F(extent(o, "waste-wall", 'y', true)), "waste wall y")},
        {"wasteWall.sizeX", "two", SET(s.wasteWall.enable = true), SET(s.wasteWall.sizeX = 20), less(F(fil(o, "waste-wall")), "waste wall filament")},
        {"wasteWall.sizeY", "two", SET(s.wasteWall.enable = true), SET(s.wasteWall.sizeY = 4), more(F(extent(o, "waste-wall", 'y', true)), "waste wall y")},
        {"wasteWall.maxShellCnt", "two", SET(s.wasteWall.enable = true; s.wasteWall.sizeY = 4; s.wasteWall.length = 500), SET(s.wasteWall.maxShellCnt = 4), more(F(fil(o, "waste-wall")), "waste wall filament")},
        // dittoPrint
        {"dittoPrint.enable", "cube", none, SET(s.dittoPrint.enable = true), appears("M109 S200 T1")},
        {"dittoPrint.mirror", "cube", SET(s.dittoPrint.enable = true), SET(s.dittoPrint.mirror = false), appears("M109 S200 T0")},
        // voltage
        {"voltage.enable", "cube", none, SET(s.voltage.enable = false), vanishes("M907")},
        {"voltage.voltageX", "cube", none, SET(s.voltage.voltageX = 90), appears("M907 X90")},
        {"voltage.voltageY", "cube", none, SET(s.voltage.voltageY = 90), appears("M907 X100 Y90")},
        {"voltage.voltageZ", "cube", none, SET(s.voltage.voltageZ = 30), appears("M907 X100 Y100 Z30")},
        {"voltage.voltageA", "cube", none, SET(s.voltage.voltageA = 90), appears("M907 X100 Y100 Z40 A90")},
        {"voltage.voltageB", "cube", none, SET(s.voltage.voltageB = 90), appears("M907 X100 Y100 Z40 A100 B90")},
        // acceleration
        {"acceleration.enable", "cube", SET(s.startEndFlavor = S::FlavorMarlin), SET(s.acceleration.enable = true), appears("M204 S2000")},
        {"acceleration.accX", "cube", SET(s.startEndFlavor = S::FlavorMarlin; s.acceleration.enable = true), SET(s.acceleration.accX = 1000), appears("M201 X1000")},
        {"acceleration.accY", "cube", SET(s.startEndFlavor = S::FlavorMarlin; s.acceleration.enable = true), SET(s.acceleration.accY = 1000), appears("M201 X2000 Y1000")},
        {"acceleration.accZ", "cube", SET(s.startEndFlavor = S::FlavorMarlin; s.acceleration.enable = true), SET(s.acceleration.accZ = 100), appears("M201 X2000 Y2000 Z100")},
        {"acceleration.accA", "cube", SET(s.startEndFlavor = S::FlavorMarlin; s.acceleration.enable = true), SET(s.acceleration.accA = 1000), appears("M201 X2000 Y2000 Z200 E1000")},
        {"acceleration.accB", "two", SET(s.startEndFlavor = S::FlavorMarlin; s.acceleration.enable = true), SET(s.acceleration.accB = 1000), appears("M201 T1 E1000")},
    };
    return table;
}

#undef F
#undef T
#undef SET

// Quick slices: thick layers, no priming ring unless a case asks for one.
S quick()
{
    // Starts from the engine's default settings.
    S s;
    // Layers 0.3 mm thick keep slices short. A 3 mm scene has 10 layers, and the table's layer
    // indices, such as layers[4] of "tip" and layers[10] of "spire", count from this height.
    s.layerHeight = 0.3f;
    // The first layer is as thick as the rest, so the layer counts above stay exact.
    s.firstLayerHeight = 0.3f;
    // Pre-extrusion is off, so the pre-extrude structure is absent unless a row turns it on. The
    // structureAppears("pre-extrude") row relies on this.
    s.preExtrude.enable = false;
    return s;
}

// Inherits slice() from SliceRun and adds nothing.
class SettingsEffects : public SliceRun {};

TEST_F(SettingsEffects, EveryKeyTheEngineActsOnHasACaseAndEveryOtherKeyAReason)
{
    std::set<std::string> covered;
    // Gathers the keys that have a row in the table.
    for (const Case& c : cases()) covered.insert(c.key);
    std::set<std::string> table;
    for (const dezeduri::SettingMeaning& m : dezeduri::settingsTable()) {
        table.insert(m.key);
        // Exactly one of the two must be given: a non-empty meaning, or a reason why the key is
        // not acted on.
        EXPECT_NE(std::string(m.meaning).empty(), m.unused == nullptr) << m.key;
        if (m.unused) {
            // A key said to be unused must not have a row, since a row claims the key changes the
            // G-code.
            EXPECT_FALSE(covered.count(m.key)) << m.key << " is said to be unused";
            // The reason must be longer than 10 characters, so that it is a real sentence.
            EXPECT_GT(std::strlen(m.unused), 10u) << m.key;
        } else {
            // Every key with a meaning needs a row that shows its effect.
            EXPECT_TRUE(covered.count(m.key)) << m.key << " has no case";
        }
    }
    // Each key the configuration file reads must appear in the settings table.
    for (const std::string& key : dezeduri::ConfigParser::file_keys()) {
        // The file writes the multiSetExtruder members under the engine's section name.
        const std::string name = key.rfind("complexSetExtruder.", 0) == 0 ? "multiSetExtruder." + key.substr(19) : key;
        EXPECT_TRUE(table.count(name)) << name << " is not in the settings table";
    }
    // With the check above, equal counts mean the table holds no key the file does not read, given
    // that the file keys are distinct.
    EXPECT_EQ(table.size(), dezeduri::ConfigParser::file_keys().size());
}

// The documented table of keys, from whichever document of the source tree holds it: its
// rows as key and text, in order.
std::vector<std::pair<std::string, std::string>> documentedSettings(std::string& where)
{
    namespace fs = std::filesystem;
    // The table's header must match this line exactly, spacing included.
    const std::string header = "| key | what the engine does with it |";
    // README.md is listed first and is tried first.
    std::vector<fs::path> docs{fs::path(DEZEDURI_SOURCE_ROOT) / "README.md"};
    std::error_code ec;
    // The error_code overloads mean a missing docs directory ends the loop instead of throwing.
    for (fs::recursive_directory_iterator it(fs::path(DEZEDURI_SOURCE_ROOT) / "docs", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".md") docs.push_back(it->path());
    // Only the entries after README are sorted. The documents are then tried in path order, so the
    // same document is chosen every run.
    std::sort(docs.begin() + 1, docs.end());
    std::vector<std::pair<std::string, std::string>> rows;
    for (const fs::path& doc : docs) {
        std::ifstream in(doc);
        std::string line;
        // Skips lines up to the header. If the stream ends first, the test below moves on to the
        // next document.
        while (std::getline(in, line) && line != header) {}
        if (!in) continue;
        where = doc.string();
        // The separator row after the header is skipped without being checked.
        std::getline(in, line);  // |---|---|
        // Rows continue while lines start with "| `". The first line of any other form ends the
        // table.
        while (std::getline(in, line) && line.rfind("| `", 0) == 0) {
            // The search starts at 3, just after the opening backtick, for the close of the key.
            const size_t keyEnd = line.find("` | ", 3);
            // A row must close its key with "` | ", hold at least one character of text, and end
            // with " |".
            if (keyEnd == std::string::npos || line.size() < keyEnd + 6 || line.compare(line.size() - 2, 2, " |") != 0) {
                // A malformed row is kept with the whole line in the key's place, so the
                // row-by-row comparison reports it at its own position instead of shifting later
                // rows.
                rows.emplace_back(line, "(not a row of key and text)");
                continue;
            }
            // For example, "| `a.b` | text |" has its key end at 6. The key is "a.b", and the text
            // runs from 10 for 16 - 6 - 6 = 4 characters: "text".
            rows.emplace_back(line.substr(3, keyEnd - 3), line.substr(keyEnd + 4, line.size() - keyEnd - 6));
        }
        // Only the first document that holds the header is read.
        break;
    }
    return rows;
}

TEST_F(SettingsEffects, TheDocumentedSettingsTableSaysWhatTheEngineDoesRowForRow)
{
    std::string where;
    const auto rows = documentedSettings(where);
    // Stops the test when no document holds the table, since every row check below would fail.
    ASSERT_FALSE(rows.empty()) << "no document under " << DEZEDURI_SOURCE_ROOT << " holds the settings table";
    const auto& table = dezeduri::settingsTable();
    // Runs to the longer list, so keys beyond the other list's end are reported too.
    for (size_t i = 0; i < std::max(rows.size(), table.size()); ++i) {
        if (i >= rows.size()) {
            // Reported once and then stopped, because every later row would differ as well.
            ADD_FAILURE() << where << " lacks `" << table[i].key << "` and what follows";
            break;
        }
        if (i >= table.size()) {
            ADD_FAILURE() << where << " lists `" << rows[i].first << "`, not a key of the engine";
            break;
        }
        const dezeduri::SettingMeaning& m = table[i];
        // A key that is not acted on must be documented as "not acted on: " followed by its
        // reason.
        const std::string said = m.unused ? std::string("not acted on: ") + m.unused : std::string(m.meaning);
        // Keys must follow the settings table's order as well as its set of names.
        EXPECT_EQ(rows[i].first, m.key) << where << ", row " << i + 1;
        EXPECT_EQ(rows[i].second, said) << where << ", row of `" << m.key << "`";
    }
}

TEST_F(SettingsEffects, EachKeyChangesTheGcodeAsItsMeaningSays)
{
    // Holds one base slice per scene name for the rows that make no base change.
    std::map<std::string, SliceOutcome> plain;  // per scene, without any base change
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.key);
        // Both slices start from the quick settings plus the row's base change.
        S base = quick();
        c.base(base);
        // changed copies base before the key's change is applied, so the two slices differ only by
        // that change.
        S changed = base;
        c.change(changed);
        const auto parts = scene(c.scene);
        dezeduri::EngineArgs args;
        // Pause layers go to both slices, so only the settings differ between them.
        args.pauseLayers = c.pauses;
        SliceOutcome b;
        // Cases without a base change share one slice of their scene.
        const bool shared = c.base.target_type() == typeid(none) && c.pauses.empty();
        if (shared && plain.count(c.scene)) {
            // Uses a copy of the stored outcome.
            b = plain[c.scene];
        } else {
            // Base slices from rows with a change or pauses are never stored, because their
            // settings differ from the scene's plain slice.
            b = slice(parts, base, args);
            if (shared) plain[c.scene] = b;
        }
        // A failing base slice stops the whole test here, and the rows after it do not run.
        ASSERT_EQ(b.code, 0) << b.err;
        const SliceOutcome r = slice(parts, changed, args);
        // ExitNothing is accepted for rows that expect a refusal. Any other nonzero code is
        // recorded, and the check still runs.
        if (r.code != 0 && r.code != dezeduri::ExitNothing) ADD_FAILURE() << r.err;
        const std::string fault = c.check(b, r);
        // The key goes in front of the fault as well, on top of the scoped trace.
        EXPECT_TRUE(fault.empty()) << c.key << ": " << fault;
    }
}

TEST_F(SettingsEffects, KeysTheEngineDoesNotActOnChangeNothing)
{
    // Two parts, so keys of both tools can matter.
    const auto parts = scene("two");
    // Sliced with the default engine arguments, as the changed slice is below.
    const SliceOutcome base = slice(parts, quick());
    ASSERT_EQ(base.code, 0);
    S changed = quick();
    // Every setting changed below belongs to a key the engine does not act on.
    changed.retract.useCmdG2 = true;
    changed.lineSupport.separateInterface = changed.treeSupport.separateInterface = true;
    changed.lineSupport.topIntfcCnt = changed.treeSupport.topIntfcCnt = 5;
    changed.lineSupport.bottomIntfcCnt = changed.treeSupport.bottomIntfcCnt = 5;
    changed.fullSupport.enable = true;
    changed.fullSupport.density = 0.4f;
    changed.preSetExtruder.enable = true;
    changed.dittoPrint.extruderGap = 60;
    // The whole G-code text must be identical, character for character. Any line that one of these
    // keys changed would fail the test.
    EXPECT_EQ(slice(parts, changed).gcode, base.gcode);
}

} // namespace
