/*
 * Reads G-code text back into layers of moves and measures the print against the meshes,
 * independently of the engine that wrote it. parse walks the text once and keeps position, feed,
 * tool, per-tool filament and its maximum, the current structure and an extrusion-path counter; it
 * stores each move with those values. Sections cuts the meshes into directed segments at a height,
 * and LayerRegion indexes such cuts on a grid so point tests stay local. Each check takes the
 * parsed Gcode, and most also take the Sections, so parse runs first; the checks share no state
 * and may run in any order.
 */
#include "GcodeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

namespace check {

// Planar length only: a Z change does not count, so a pure Z hop has length 0.
double Move::length() const { return std::hypot(x1 - x0, y1 - y0); }

namespace {

// Scans the argument words after the command and takes the first one that starts with `letter`,
// parsed by atof from its second character. `v` is written only on a match, so a caller can
// preload it with a default and keep that default when the word is absent.
bool letterValue(const std::string& line, char letter, double& v)
{
    // Words are separated by blanks; a comment ends the line.
    std::istringstream words(line.substr(0, line.find(';')));
    std::string w;
    // Skipping the command word keeps e.g. the 'G' of "G1" from matching when the letter asked for
    // is 'G'.
    words >> w;  // the command
    while (words >> w)
        if (!w.empty() && w[0] == letter) {
            v = std::atof(w.c_str() + 1);
            return true;
        }
    return false;
}

} // namespace

Gcode parse(const std::string& text, double offsetX, double offsetY)
{
    Gcode g;
    std::istringstream in(text);
    std::string line;
    // Position starts at the origin. Feed is kept in mm/s and stays 60 until the first F word.
    double x = 0, y = 0, z = 0, feed = 60;
    // Per tool: `e` is the current E coordinate and `emax` the highest one reached. The tool
    // counts as retracted while `e` is below `emax`.
    double e[2] = {0, 0}, emax[2] = {0, 0};
    int tool = 0, path = 0;
    bool lastExtruded = false;
    std::string structure;
    Layer* layer = nullptr;
    // Non-move commands seen since the last extruding move; cleared by each extrusion, so at the
    // end it holds the commands after the last one.
    std::vector<std::string> afterLast;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == ';') {
            if (line.rfind(";layer:", 0) == 0) {
                g.layers.emplace_back();
                layer = &g.layers.back();
                // The thickness is the number after ";layer:", which is 7 characters long; atof
                // gives 0 if there is none.
                layer->thickness = std::atof(line.c_str() + 7);
                // Resetting this makes the next extrusion start a new path number, so a path never
                // spans a layer or structure marker.
                lastExtruded = false;
            } else if (line.rfind(";structure:", 0) == 0) {
                structure = line.substr(11);
                lastExtruded = false;
            } else if (!layer && line.size() > 1 && line[1] != ' ') {
                const size_t colon = line.find(':');
                if (colon != std::string::npos) g.header[line.substr(1, colon - 1)] = line.substr(colon + 1);
            }
            continue;
        }
        std::string cmd = line;
        // Drops an "N<number> " prefix. With no blank, find gives npos, npos + 1 wraps to 0, and
        // the whole line is kept.
        if (cmd[0] == 'N') cmd = cmd.substr(cmd.find(' ') + 1);
        const std::string word = cmd.substr(0, cmd.find(' '));
        if (word != "G0" && word != "G1") {
            if (layer) layer->commands.push_back(cmd);
            else g.startCommands.push_back(cmd);
            afterLast.push_back(cmd);
            // Any "T1" in the command selects tool 1; every other M108 selects tool 0.
            if (word == "M108") tool = cmd.find("T1") != std::string::npos ? 1 : 0;
            if (word == "G92") {
                double v;
                if (letterValue(cmd, 'E', v)) {
                    // G92 shifts the E origin, so emax is shifted by the same amount and the
                    // retraction depth is kept. Example: e = 5 and emax = 6; then "G92 E0" gives
                    // emax = 1 and e = 0, still 1 below.
                    emax[tool] += v - e[tool];
                    e[tool] = v;
                }
            }
            // Dwells count toward layer time only inside a layer: P is read as milliseconds, S as
            // seconds.
            if (word == "G4" && layer) {
                double v;
                if (letterValue(cmd, 'P', v)) layer->time += v / 1000.0;
                else if (letterValue(cmd, 'S', v)) layer->time += v;
            }
            continue;
        }
        // Axes missing from the command keep their current values; `ne` defaults to the tool's
        // current E, so a move without E has no filament.
        double nx = x, ny = y, nz = z, ne = e[tool], v;
        // Only X and Y are shifted into the plate frame; Z is kept as written.
        if (letterValue(cmd, 'X', v)) nx = v - offsetX;
        if (letterValue(cmd, 'Y', v)) ny = v - offsetY;
        if (letterValue(cmd, 'Z', v)) nz = v;
        const bool hasE = letterValue(cmd, 'E', ne);
        // F is in mm/min and stays in force for later moves; for example F3000 gives 50 mm/s.
        if (letterValue(cmd, 'F', v)) feed = v / 60.0;
        Move m;
        m.x0 = x, m.y0 = y, m.x1 = nx, m.y1 = ny, m.z0 = z, m.z = nz;
        m.e = hasE ? ne - e[tool] : 0.0;
        m.feed = feed;
        m.tool = tool;
        // Tests the state before the move: a move that starts while the tool is retracted is
        // flagged, even if it undoes the retraction.
        m.retracted = e[tool] < emax[tool] - 1e-6;
        m.structure = structure;
        const bool moves = nx != x || ny != y;
        // Consecutive moves that extrude while moving in XY share a path number. Any other move,
        // or a marker, ends the path, and the next extrusion takes the next number.
        if (m.e > 1e-9 && moves) {
            if (!lastExtruded) ++path;
            lastExtruded = true;
            afterLast.clear();
        } else {
            lastExtruded = false;
        }
        m.path = path;
        // Only a pull that starts from the tool's maximum E counts as a retraction, so further
        // pulls while already retracted add nothing.
        if (m.e < -1e-9 && !m.retracted) {
            ++g.retractions;
            if (layer) ++layer->retractions;
        }
        if (layer) {
            // An E-only move has d = 0 and is timed by its filament length at the feed; the max
            // guards against a zero feed.
            double d = std::sqrt((nx - x) * (nx - x) + (ny - y) * (ny - y) + (nz - z) * (nz - z));
            if (d <= 0.0) d = std::fabs(m.e);
            layer->time += d / std::max(1e-9, feed);
            // The layer's height is the Z of its first extruding move; it stays -1 when the layer
            // extrudes nothing.
            if (m.extrudes() && layer->z < 0) layer->z = nz;
            // Moves before the first layer marker only update the position and E state and are not
            // stored.
            layer->moves.push_back(m);
        }
        x = nx, y = ny, z = nz;
        if (hasE) {
            e[tool] = ne;
            emax[tool] = std::max(emax[tool], ne);
        }
    }
    g.endCommands = afterLast;
    for (int t = 0; t < 2; ++t) {
        const auto it = g.header.find(t == 0 ? "filament_diameter0" : "filament_diameter1");
        // A missing diameter defaults to 1.75 mm, giving an area of about 2.405 mm² (π·d²/4).
        const double d = it == g.header.end() ? 1.75 : std::atof(it->second.c_str());
        g.filamentArea[t] = M_PI * d * d / 4.0;
    }
    return g;
}

// For each triangle, joins the two points where its edges cross the plane z into one segment, then
// orients it with the face's normal. Segments from all meshes go into one list, unjoined and
// unsorted.
std::vector<Sections::Seg> Sections::cut(double z) const
{
    std::vector<Seg> out;
    for (const zqmesh::Mesh* mesh : m_meshes) {
        const auto& v = mesh->m_vertices;
        const auto& idx = mesh->m_indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const zqmesh::Vector3* p[3] = {&v[idx[t]], &v[idx[t + 1]], &v[idx[t + 2]]};
            double pts[2][2];
            int found = 0;
            for (int k = 0; k < 3 && found < 2; ++k) {
                const zqmesh::Vector3& a = *p[k];
                const zqmesh::Vector3& b = *p[(k + 1) % 3];
                // The strict comparison treats a vertex exactly at z as above the plane. Each
                // crossing edge therefore has one end strictly below, and a triangle has either 0
                // or 2 crossing edges.
                if ((a.z < z) == (b.z < z)) continue;
                // `f` is the fraction along a→b where z is met. The denominator is not zero,
                // because a and b lie on different sides.
                const double f = (z - a.z) / (double(b.z) - a.z);
                pts[found][0] = a.x + f * (double(b.x) - a.x);
                pts[found][1] = a.y + f * (double(b.y) - a.y);
                ++found;
            }
            if (found != 2) continue;
            // The face's outward normal from its vertex order; material lies opposite.
            const double ux = double(p[1]->x) - p[0]->x, uy = double(p[1]->y) - p[0]->y, uz = double(p[1]->z) - p[0]->z;
            const double wx = double(p[2]->x) - p[0]->x, wy = double(p[2]->y) - p[0]->y, wz = double(p[2]->z) - p[0]->z;
            // Only the XY part of the normal is needed, because the segment lies in the horizontal
            // plane.
            const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz;
            Seg s{pts[0][0], pts[0][1], pts[1][0], pts[1][1]};
            const double dx = s.bx - s.ax, dy = s.by - s.ay;
            // (-dy, dx) points to the segment's left. If it faces the same way as the outward
            // normal, the segment is reversed so that material lies on its left.
            if (-dy * nx + dx * ny > 0) std::swap(s.ax, s.bx), std::swap(s.ay, s.by);
            out.push_back(s);
        }
    }
    return out;
}

// Nonzero winding test for the point. An upward segment with the point on its left adds 1, and a
// downward one with the point on its right subtracts 1. The half-open y test counts a vertex
// shared by two segments once.
bool Sections::inside(const std::vector<Seg>& cut, double x, double y)
{
    int winding = 0;
    for (const Seg& s : cut) {
        const double c = (s.bx - s.ax) * (y - s.ay) - (s.by - s.ay) * (x - s.ax);
        if (s.ay <= y && s.by > y && c > 0) ++winding;
        else if (s.by <= y && s.ay > y && c < 0) --winding;
    }
    return winding != 0;
}

// Distance to the nearest segment: projects the point onto each segment, clamped to its ends. An
// empty cut gives the largest double.
double Sections::distance(const std::vector<Seg>& cut, double x, double y)
{
    double best = std::numeric_limits<double>::max();
    for (const Seg& s : cut) {
        const double dx = s.bx - s.ax, dy = s.by - s.ay;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - s.ax) * dx + (y - s.ay) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - (s.ax + t * dx), y - (s.ay + t * dy)));
    }
    return best;
}

double Sections::area(const std::vector<Seg>& cut)
{
    // Scan lines with the winding rule, so overlapping pieces count once.
    if (cut.empty()) return 0.0;
    // Each scan line samples the middle of a 0.02 mm band. For a 1 mm tall unit square this gives
    // 50 lines, each 1 mm wide, for an area of 1.0.
    double y0 = 1e300, y1 = -1e300;
    for (const Seg& s : cut) y0 = std::min({y0, s.ay, s.by}), y1 = std::max({y1, s.ay, s.by});
    const double step = 0.02;
    double sum = 0.0;
    std::vector<std::pair<double, int>> xs;
    for (double y = y0 + step / 2; y < y1; y += step) {
        xs.clear();
        for (const Seg& s : cut) {
            // Horizontal segments, and those that do not span y, are skipped under the same
            // half-open rule as inside.
            if ((s.ay <= y) == (s.by <= y)) continue;
            const double x = s.ax + (y - s.ay) / (s.by - s.ay) * (s.bx - s.ax);
            xs.emplace_back(x, s.by > s.ay ? 1 : -1);
        }
        std::sort(xs.begin(), xs.end());
        // Going up a contour means material on its left, i.e. towards smaller x.
        int winding = 0;
        for (size_t i = 0; i < xs.size(); ++i) {
            const int before = winding;
            winding -= xs[i].second;
            // `before` is the winding in the gap from the previous crossing to this one, so only
            // gaps inside material add their width times the band height.
            if (before != 0 && i > 0) sum += (xs[i].first - xs[i - 1].first) * step;
        }
    }
    return sum;
}

bool modelStructure(const std::string& s)
{
    // Prefix tests, so every "shell-…" and "infill-…" name counts, including ironing.
    return s.rfind("shell-", 0) == 0 || s.rfind("infill-", 0) == 0;
}

namespace {

// The model's layers in the G-code: those holding model extrusions, with their slab.
struct Slab {
    double bottom, top;
};

Slab slabOf(const Layer& L, const Limits& lim)
{
    const double top = (L.z < 0 ? 0 : L.z) - lim.lift;
    return {top - L.thickness, top};
}

struct Cuts {
    std::vector<std::vector<Sections::Seg>> at;  // near the bottom, the middle and near the top
};

Cuts cutsOf(const Sections& model, const Slab& s)
{
    Cuts c;
    // For a 0.2 mm slab, eps is 0.01. Thinner slabs move the outer cuts a quarter of the thickness
    // inward. Cuts are kept at least 1e-4 above the bed, so a flat bottom face is not cut on its
    // own plane.
    const double eps = std::min(0.01, (s.top - s.bottom) / 4);
    for (double z : {s.bottom + eps, (s.bottom + s.top) / 2, s.top - eps}) c.at.push_back(model.cut(std::max(z, 1e-4)));
    return c;
}

// True if the point is inside any of the three cuts, or within `slack` of any of their outlines.
bool nearModel(const Cuts& c, double x, double y, double slack)
{
    for (const auto& cut : c.at)
        if (Sections::inside(cut, x, y)) return true;
    for (const auto& cut : c.at)
        if (Sections::distance(cut, x, y) <= slack) return true;
    return false;
}

std::string where(const Move& m, size_t layer)
{
    std::ostringstream o;
    // Layers are reported counted from 1.
    o << "layer " << layer + 1 << " " << m.structure << " (" << m.x0 << ", " << m.y0 << ") to (" << m.x1
      << ", " << m.y1 << ")";
    return o.str();
}

} // namespace

namespace {
// Side of the grid cells that LayerRegion uses to index segments.
constexpr double kCell = 0.5;  // mm

double segmentDistance(const Sections::Seg& s, double x, double y)
{
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - s.ax) * dx + (y - s.ay) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.ax + t * dx), y - (s.ay + t * dy));
}
} // namespace

// Builds two indexes over the bounding box of all cuts. The first is, per cut and per row of
// cells, the segments whose y range touches that row. The second is, per cell, the (cut, segment)
// pairs whose bounding box covers it. Example: a box 10 mm wide gives 21 columns.
LayerRegion::LayerRegion(std::vector<std::vector<Sections::Seg>> cuts) : m_cuts(std::move(cuts))
{
    double x1 = -1e300, y1 = -1e300;
    m_x0 = m_y0 = 1e300;
    for (const auto& cut : m_cuts)
        for (const Sections::Seg& s : cut) {
            m_x0 = std::min({m_x0, s.ax, s.bx}), x1 = std::max({x1, s.ax, s.bx});
            m_y0 = std::min({m_y0, s.ay, s.by}), y1 = std::max({y1, s.ay, s.by});
        }
    // With no segments, m_nx and m_ny stay 0. Every row lookup then fails, and near returns false.
    if (m_x0 > x1) return;
    m_nx = long((x1 - m_x0) / kCell) + 1;
    m_ny = long((y1 - m_y0) / kCell) + 1;
    m_bands.assign(m_cuts.size(), std::vector<std::vector<uint32_t>>(size_t(m_ny)));
    m_cells.assign(size_t(m_nx * m_ny), {});
    for (size_t c = 0; c < m_cuts.size(); ++c)
        for (uint32_t k = 0; k < m_cuts[c].size(); ++k) {
            const Sections::Seg& s = m_cuts[c][k];
            const long cx0 = long((std::min(s.ax, s.bx) - m_x0) / kCell), cx1 = long((std::max(s.ax, s.bx) - m_x0) / kCell);
            const long cy0 = long((std::min(s.ay, s.by) - m_y0) / kCell), cy1 = long((std::max(s.ay, s.by) - m_y0) / kCell);
            for (long cy = cy0; cy <= cy1; ++cy) {
                m_bands[c][size_t(cy)].push_back(k);
                for (long cx = cx0; cx <= cx1; ++cx) m_cells[size_t(cy * m_nx + cx)].emplace_back(uint32_t(c), k);
            }
        }
}

bool LayerRegion::insideCut(size_t cut, double x, double y) const
{
    // Winding number of the cut's directed segments, as Sections::inside, over the segments
    // of the point's row only: the others cannot cross its ray.
    const long cy = long(std::floor((y - m_y0) / kCell));
    // A row outside the grid has no segments in it, so the point is outside the cut.
    if (cy < 0 || cy >= m_ny) return false;
    int winding = 0;
    for (uint32_t k : m_bands[cut][size_t(cy)]) {
        const Sections::Seg& s = m_cuts[cut][k];
        const double c = (s.bx - s.ax) * (y - s.ay) - (s.by - s.ay) * (x - s.ax);
        if (s.ay <= y && s.by > y && c > 0) ++winding;
        else if (s.by <= y && s.ay > y && c < 0) --winding;
    }
    return winding != 0;
}

bool LayerRegion::near(double x, double y, double slack) const
{
    // Inside tests come first. The grid search then only looks for an outline within `slack`.
    for (size_t c = 0; c < m_cuts.size(); ++c)
        if (insideCut(c, x, y)) return true;
    if (m_nx == 0) return false;
    // The search box is clamped to the grid. A point farther than `slack` from the grid gives an
    // empty range and false. With slack 0, only the point's own cell is searched.
    const long cx0 = std::max(0L, long(std::floor((x - slack - m_x0) / kCell)));
    const long cx1 = std::min(m_nx - 1, long(std::floor((x + slack - m_x0) / kCell)));
    const long cy0 = std::max(0L, long(std::floor((y - slack - m_y0) / kCell)));
    const long cy1 = std::min(m_ny - 1, long(std::floor((y + slack - m_y0) / kCell)));
    for (long cy = cy0; cy <= cy1; ++cy)
        for (long cx = cx0; cx <= cx1; ++cx)
            for (const auto& [c, k] : m_cells[size_t(cy * m_nx + cx)])
                if (segmentDistance(m_cuts[c][k], x, y) <= slack) return true;
    return false;
}

LayerRegion layerRegion(const Sections& model, const Layer& layer, const Limits& lim)
{
    const Slab s = slabOf(layer, lim);
    std::vector<std::vector<Sections::Seg>> cuts;
    // A layer above the bed is judged by one mid-plane cut.
    if (s.bottom > 1e-6) {
        cuts.push_back(model.cut((s.bottom + s.top) / 2));
    } else {
        // Everything of the model within the first slab stands on the bed.
        const double step = 0.02, lo = 1e-4, hi = s.top - 1e-4;
        // A dense stack of cuts about 0.02 mm apart. Example: top 0.3 gives n = ceil(0.2998 /
        // 0.02) = 15, so 16 cuts from 1e-4 to 0.2999.
        const int n = std::max(1, int(std::ceil((hi - lo) / step)));
        for (int k = 0; k <= n; ++k) cuts.push_back(model.cut(lo + (hi - lo) * k / n));
    }
    return LayerRegion(std::move(cuts));
}

std::vector<std::string> extrusionsOutside(const Gcode& g, const Sections& model, const Limits& lim)
{
    std::vector<std::string> faults;
    // Half a line, and the G-code's rounding of positions to a micrometre.
    const double slack = lim.lineWidth / 2 + 0.002;
    for (size_t i = 0; i < g.layers.size(); ++i) {
        const Layer& L = g.layers[i];
        bool any = false;
        // A region is built only for layers that have model extrusions.
        for (const Move& m : L.moves) any = any || (m.extrudes() && modelStructure(m.structure));
        if (!any) continue;
        const LayerRegion region = layerRegion(model, L, lim);
        for (const Move& m : L.moves) {
            if (!m.extrudes() || !modelStructure(m.structure)) continue;
            // Samples each move at both ends and every 0.1 mm or less; a 0.35 mm move gives n = 4.
            // The first sample outside reports the move once and ends its sampling.
            const int n = std::max(1, int(std::ceil(m.length() / 0.1)));
            for (int k = 0; k <= n; ++k) {
                const double x = m.x0 + (m.x1 - m.x0) * k / n, y = m.y0 + (m.y1 - m.y0) * k / n;
                if (!region.near(x, y, slack)) {
                    // At most 10 messages are kept, though every layer is still checked.
                    if (faults.size() < 10) faults.push_back("outside the layer's region: " + where(m, i));
                    break;
                }
            }
        }
    }
    return faults;
}

std::vector<std::string> unretractedCrossings(const Gcode& g, const Sections& model, const Limits& lim)
{
    std::vector<std::string> faults;
    const double slack = lim.lineWidth / 2 + 0.01;
    // Stays true across layers once any extrusion is seen, so travels before the first extrusion
    // of the print are never reported.
    bool printed = false;
    for (size_t i = 0; i < g.layers.size(); ++i) {
        const Layer& L = g.layers[i];
        if (L.z < 0) continue;
        const Cuts c = cutsOf(model, slabOf(L, lim));
        for (const Move& m : L.moves) {
            if (m.extrudes()) printed = true;
            // A travel has exactly zero E and a change in XY; retracted travels may cross the
            // outline freely.
            if (!printed || !m.travels() || m.retracted) continue;
            const int n = std::max(1, int(std::ceil(m.length() / 0.25)));
            for (int k = 0; k <= n; ++k) {
                const double x = m.x0 + (m.x1 - m.x0) * k / n, y = m.y0 + (m.y1 - m.y0) * k / n;
                if (!nearModel(c, x, y, slack)) {
                    if (faults.size() < 10) faults.push_back("unretracted travel across the outline: " + where(m, i));
                    break;
                }
            }
        }
    }
    return faults;
}

std::vector<double> volumeRatios(const Gcode& g, const Sections& model, double ratio)
{
    std::vector<double> out;
    for (const Layer& L : g.layers) {
        double filament[2] = {0, 0};
        for (const Move& m : L.moves)
            if (m.extrudes() && modelStructure(m.structure)) filament[m.tool] += m.e;
        if (L.z < 0 || filament[0] + filament[1] <= 0) continue;
        const double area = Sections::area(model.cut(L.z - L.thickness / 2));
        if (area <= 0) continue;
        // Filament length times its cross-section, over the multiplier. Example: 10 mm of 1.75 mm
        // filament at ratio 1 is about 24.05 mm³; over 100 mm² × 0.2 mm the ratio is about 1.2.
        const double volume = (filament[0] * g.filamentArea[0] + filament[1] * g.filamentArea[1]) / ratio;
        out.push_back(volume / (area * L.thickness));
    }
    return out;
}

namespace {

// A raster of which paths cover each cell.
struct Raster {
    double x0, y0, cell;
    long nx, ny;
    // Counts how often the covering path changed, not distinct paths. Sequence A, B, A on one cell
    // gives 3.
    std::vector<int> last;   // path that last covered the cell
    std::vector<int> count;  // different paths
    Raster(double ax0, double ay0, double ax1, double ay1, double c)
        : x0(ax0), y0(ay0), cell(c), nx(long((ax1 - ax0) / c) + 1), ny(long((ay1 - ay0) / c) + 1),
          last(size_t(nx * ny), -1), count(size_t(nx * ny), 0)
    {
    }
    // Marks the cells whose centres lie in the move's strip: from its start to its end, and less
    // than width/2 − margin to either side, with no round ends. Callers pass only moves that
    // extrude, so `len` is not zero.
    void stamp(const Move& m, double width, double margin)
    {
        const double half = width / 2 - margin;
        if (half <= 0) return;
        const double len = m.length();
        const double ux = (m.x1 - m.x0) / len, uy = (m.y1 - m.y0) / len;
        const long cx0 = std::max(0L, long((std::min(m.x0, m.x1) - half - x0) / cell));
        // The +1 covers the partly touched last cell; both ends are clamped to the grid.
        const long cx1 = std::min(nx - 1, long((std::max(m.x0, m.x1) + half - x0) / cell) + 1);
        const long cy0 = std::max(0L, long((std::min(m.y0, m.y1) - half - y0) / cell));
        const long cy1 = std::min(ny - 1, long((std::max(m.y0, m.y1) + half - y0) / cell) + 1);
        for (long cy = cy0; cy <= cy1; ++cy)
            for (long cx = cx0; cx <= cx1; ++cx) {
                const double px = x0 + (cx + 0.5) * cell - m.x0, py = y0 + (cy + 0.5) * cell - m.y0;
                const double along = px * ux + py * uy;
                const double across = std::fabs(-px * uy + py * ux);
                if (along < 0 || along > len || across >= half) continue;
                const size_t k = size_t(cy * nx + cx);
                // Several moves of one path over the same cell, as at a corner, count once.
                if (last[k] != m.path) {
                    last[k] = m.path;
                    ++count[k];
                }
            }
    }
    bool covered(double x, double y) const
    {
        // Points off the grid are never covered.
        const long cx = long((x - x0) / cell), cy = long((y - y0) / cell);
        if (cx < 0 || cy < 0 || cx >= nx || cy >= ny) return false;
        return count[size_t(cy * nx + cx)] > 0;
    }
};

Raster rasterOf(const Gcode& g, const Layer& L, double cell, double margin)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Move& m : L.moves)
        if (m.extrudes()) {
            x0 = std::min({x0, m.x0, m.x1}), x1 = std::max({x1, m.x0, m.x1});
            y0 = std::min({y0, m.y0, m.y1}), y1 = std::max({y1, m.y0, m.y1});
        }
    // A layer without extrusions gets a small raster whose counts are all zero.
    if (x0 > x1) return Raster(0, 0, 1, 1, cell);
    // The box covers every extruding move of any structure, plus 2 mm, so stamps never fall
    // outside it.
    Raster r(x0 - 2, y0 - 2, x1 + 2, y1 + 2, cell);
    for (const Move& m : L.moves) {
        if (!m.extrudes() || !modelStructure(m.structure) || m.structure == "infill-solid-ironing") continue;
        // Bead width from its flow: filament volume over length times thickness. Example: e = 0.05
        // of 1.75 mm filament (0.12 mm³) over 1 mm at 0.2 mm gives about 0.6 mm.
        const double width = m.e * g.filamentArea[m.tool] / (m.length() * L.thickness);
        r.stamp(m, width, margin);
    }
    return r;
}

} // namespace

std::vector<double> doubleCover(const Gcode& g, const Limits& lim)
{
    (void)lim;
    std::vector<double> out;
    for (const Layer& L : g.layers) {
        if (L.z < 0) continue;
        // The 0.04 margin narrows each bead by one cell per side, so beads that only touch do not
        // count as overlapping.
        const Raster r = rasterOf(g, L, 0.04, 0.04);
        size_t once = 0, twice = 0;
        for (int c : r.count) once += c >= 1, twice += c >= 2;
        // The share of covered cells that two or more path changes reached; 0 for a layer that
        // covers nothing.
        out.push_back(once ? double(twice) / double(once) : 0.0);
    }
    return out;
}

// Only the first layer that has model extrusions is measured, and its result is returned directly.
double firstLayerCover(const Gcode& g, const Sections& model, const Limits& lim)
{
    for (const Layer& L : g.layers) {
        bool any = false;
        for (const Move& m : L.moves) any = any || (m.extrudes() && modelStructure(m.structure));
        if (!any) continue;
        const Slab slab = slabOf(L, lim);
        const std::vector<Sections::Seg> cut = model.cut((slab.bottom + slab.top) / 2);
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto& s : cut) x0 = std::min({x0, s.ax, s.bx}), x1 = std::max({x1, s.ax, s.bx}),
                                  y0 = std::min({y0, s.ay, s.by}), y1 = std::max({y1, s.ay, s.by});
        // An empty section yields 0.
        if (x0 > x1) return 0.0;
        Raster r(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0.1);
        for (const Move& m : L.moves)
            if (m.extrudes() && modelStructure(m.structure)) r.stamp(m, lim.lineWidth + 0.1, 0.0);
        const LayerRegion section({cut});
        size_t inside = 0, covered = 0;
        // Samples the centres of a 0.1 mm grid over the section. near with slack 0 keeps only
        // points inside it.
        for (double y = y0 + 0.05; y < y1; y += 0.1)
            for (double x = x0 + 0.05; x < x1; x += 0.1) {
                if (!section.near(x, y, 0.0)) continue;
                ++inside;
                covered += r.covered(x, y);
            }
        return inside ? double(covered) / double(inside) : 0.0;
    }
    return 0.0;
}

std::vector<double> skinCover(const Gcode& g, const Sections& model, int topCount, int bottomCount,
                              const Limits& lim)
{
    std::vector<const Layer*> layers;
    for (const Layer& L : g.layers)
        if (L.z >= 0) layers.push_back(&L);
    std::vector<std::vector<Sections::Seg>> mids;
    // Mid-slab sections of the layers that extrude, in print order; the k-th layer above is index
    // i + k.
    for (const Layer* L : layers) mids.push_back(model.cut(L->z - lim.lift - L->thickness / 2));
    std::vector<double> out;
    const double w = lim.lineWidth;
    for (size_t i = 0; i < layers.size(); ++i) {
        const auto& cut = mids[i];
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto& s : cut) x0 = std::min({x0, s.ax, s.bx}), x1 = std::max({x1, s.ax, s.bx}),
                                  y0 = std::min({y0, s.ay, s.by}), y1 = std::max({y1, s.ay, s.by});
        const Raster r = rasterOf(g, *layers[i], 0.05, 0.0);
        size_t need = 0, got = 0;
        for (double y = y0 + 0.1; y < y1; y += 0.2)
            for (double x = x0 + 0.1; x < x1; x += 0.2) {
                // Points must be inside the section and at least 1.5 line widths from its outline.
                if (!Sections::inside(cut, x, y) || Sections::distance(cut, x, y) < 1.5 * w) continue;
                bool skin = false;
                // Beyond the print's first and last layers there is no model.
                for (int k = 1; k <= topCount && !skin; ++k) {
                    if (i + size_t(k) >= layers.size()) {
                        skin = true;
                        break;
                    }
                    const auto& above = mids[i + size_t(k)];
                    // A point needs skin if any of the next topCount layers lacks it, meaning it
                    // is outside that section and at least a line width from its outline.
                    skin = !Sections::inside(above, x, y) && Sections::distance(above, x, y) >= w;
                }
                for (int k = 1; k <= bottomCount && !skin; ++k) {
                    // Fewer than k layers below means the point rests on the bed side and needs
                    // skin.
                    if (size_t(k) > i) {
                        skin = true;
                        break;
                    }
                    const auto& below = mids[i - size_t(k)];
                    skin = !Sections::inside(below, x, y) && Sections::distance(below, x, y) >= w;
                }
                if (!skin) continue;
                ++need;
                got += r.covered(x, y);
            }
        // -1 marks a layer with no skin to check, apart from a ratio of 0.
        out.push_back(need ? double(got) / double(need) : -1.0);
    }
    return out;
}

} // namespace check
