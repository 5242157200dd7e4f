#include "Slicer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "MeshSlicer.h"
#include "Parallel.h"

namespace dezeduri {

const char* structureName(Structure s)
{
    switch (s) {
    case Structure::ShellOuter: return "shell-outer";
    case Structure::ShellInner: return "shell-inner";
    case Structure::InfillSolid: return "infill-solid";
    case Structure::InfillSparse: return "infill-sparse";
    case Structure::LineSupportSolid: return "line-support-solid";
    case Structure::LineSupportSparse: return "line-support-sparse";
    case Structure::TreeSupport: return "tree-support";
    case Structure::PreExtrude: return "pre-extrude";
    case Structure::Raft: return "raft";
    case Structure::Brim: return "brim";
    case Structure::PrimeTower: return "prime-tower";
    }
    return "unknown";
}

std::vector<Paths> insetLoops(const Paths& region, double width, int maxCount)
{
    std::vector<Paths> out;
    for (int k = 0; k < maxCount; ++k) {
        Paths loops = offset(region, -(0.5 + k) * width);
        if (loops.empty()) break;
        out.push_back(std::move(loops));
    }
    return out;
}

namespace {

constexpr int kTree = 0, kLine = 1;

struct Group {
    std::vector<size_t> items;
    std::vector<double> bottoms, thicknesses;
    int firstMarker = 1;  // marker number of its first layer
    bool usesTool[2] = {false, false};
    double preExtrudeLen[2] = {0.0, 0.0};
};

// What one layer of a sequence holds after cutting.
struct LayerCut {
    Paths model[2];
    Paths allModels;
    Paths support[2][2];  // [tool][kTree / kLine]
    Paths printed;        // everything of the layer
};

// Value of a per-layer list in force at `marker` (entries hold from their layer on).
bool listValueAt(const LayerList& list, int marker, float& value)
{
    bool found = false;
    for (const auto& e : list)
        if (e.first <= marker) value = e.second, found = true;
    return found;
}

// Value listed for exactly `marker` (layer heights hold for their own layer only).
bool listValueFor(const LayerList& list, int marker, float& value)
{
    bool found = false;
    for (const auto& e : list)
        if (e.first == marker) value = e.second, found = true;
    return found;
}

Paths closeOpen(const Path& loop)
{
    Path p = loop;
    if (!p.empty()) p.push_back(p.front());
    return Paths{p};
}

class Planner {
public:
    Planner(const SliceSettings& settings, const EngineArgs& a, const std::vector<SliceModel>& m,
            unsigned threadCount, const std::function<void(double)>& cb)
        : s(settings), args(a), models(m), threads(threadCount), progress(cb), w(settings.pathWidth)
    {
        box = boxInset(0.0);
    }

    SlicePlan run();

private:
    const SliceSettings& s;
    const EngineArgs& args;
    const std::vector<SliceModel>& models;
    unsigned threads;
    std::function<void(double)> progress;
    std::mutex progressMutex;
    double w;
    Paths box;

    int toolOf(const SliceModel& m) const { return s.dittoPrint.enable ? 0 : m.spec.extruder; }
    Paths boxInset(double width) const
    {
        const double hx = s.platform.sizeX / 2.0 - width / 2.0;
        const double hy = s.platform.sizeY / 2.0 - width / 2.0;
        if (hx <= 0.0 || hy <= 0.0) return {};
        return Paths{rectangle(-hx, -hy, hx, hy)};
    }
    void report(double f)
    {
        std::lock_guard<std::mutex> lock(progressMutex);
        if (progress) progress(std::clamp(f, 0.0, 1.0));
    }
    double raftHeight() const
    {
        if (!s.raft.enable) return 0.0;
        return s.raft.bottomLayerCnt * double(s.raft.bottomHeight) +
               s.raft.bottomAboveLayerCnt * double(s.raft.bottomAboveHeight) +
               s.raft.middleLayerCnt * double(s.raft.middleHeight) +
               s.raft.topLayerCnt * double(s.raft.topHeight);
    }
    int raftLayerCount() const
    {
        if (!s.raft.enable) return 0;
        return s.raft.bottomLayerCnt + s.raft.bottomAboveLayerCnt + s.raft.middleLayerCnt +
               s.raft.topLayerCnt;
    }
    double modelLift() const { return s.raft.enable ? raftHeight() + s.raft.liftHeight : 0.0; }

    double capSpeed(double speed, int marker) const
    {
        if (marker == 1) speed = std::min(speed, double(s.speed.firstLayerMax));
        if (marker <= s.speed.firstFewLayersCnt)
            speed = std::min(speed, double(s.speed.firstFewLayersMax));
        return std::max(speed, double(s.minSpeed));
    }
    Feature feature(Structure kind, double width, double height, double ratio, double speed) const
    {
        Feature f;
        f.kind = kind;
        f.width = width;
        f.height = height;
        f.ratio = ratio;
        f.speed = speed;
        return f;
    }

    std::vector<Group> makeGroups();
    std::vector<LayerCut> cutGroup(const Group& g, double p0, double p1);
    void islandFeatures(const Paths& island, int marker, double t, float density,
                        const Paths& cover, bool coverAll, int tool, std::vector<Feature>& out,
                        IntPoint& from) const;
    void supportFeatures(const std::vector<LayerCut>& cuts, size_t li, int marker, double t,
                         int tool, std::vector<Feature>& out, IntPoint& from) const;
    std::vector<std::vector<Feature>> layerFeatures(const Group& g,
                                                    const std::vector<LayerCut>& cuts, size_t li,
                                                    float density) const;
    Paths towerArea(int which) const;
    bool towerOn() const;
    void addTower(int marker, double t, bool uses[2], std::vector<std::vector<Feature>>& perTool) const;
    void addPriming(const Paths& footprint, const Group& g, double t,
                    std::vector<std::vector<Feature>>& perTool) const;
    std::vector<PlannedLayer> raftLayers(const Paths& footprint, int tool) const;
};

std::vector<Group> Planner::makeGroups()
{
    std::map<int, Group> bySeq;
    for (size_t i = 0; i < models.size(); ++i) {
        Group& g = bySeq[models[i].spec.sequence];
        const int tool = toolOf(models[i]);
        if (!g.usesTool[0] && !g.usesTool[1]) {
            // The first entry of a sequence carries its priming lengths.
            const ModelSpec& spec = models[i].spec;
            g.preExtrudeLen[0] = spec.preExtrudeLen0 >= 0.0f ? spec.preExtrudeLen0 : s.preExtrude.length0;
            g.preExtrudeLen[1] = spec.preExtrudeLen1 >= 0.0f ? spec.preExtrudeLen1 : s.preExtrude.length1;
        }
        g.items.push_back(i);
        g.usesTool[tool] = true;
    }
    std::vector<Group> groups;
    int marker = raftLayerCount() + 1;
    // The nozzle never goes above the build volume.
    const double zLimit = s.platform.sizeZ - modelLift();
    for (auto& entry : bySeq) {
        Group g = std::move(entry.second);
        double top = 0.0;
        for (size_t i : g.items) {
            const SliceModel& m = models[i];
            if (m.mesh) {
                for (const auto& v : m.mesh->m_vertices) top = std::max(top, double(v.z));
            } else if (m.slc) {
                top = std::max(top, double(m.slc->minZ) +
                                        double(m.slc->layerThickness) * m.slc->layers.size());
            }
        }
        double bottom = 0.0;
        g.firstMarker = marker;
        for (int i = 0;; ++i) {
            double t = i == 0 ? s.firstLayerHeight : s.layerHeight;
            float listed;
            if (listValueFor(args.gradualHeights, marker, listed))
                t = std::clamp(double(listed), 0.01, 2.0);
            if (bottom + t / 2.0 >= top || bottom + t > zLimit + 1e-9) break;
            g.bottoms.push_back(bottom);
            g.thicknesses.push_back(t);
            bottom += t;
            ++marker;
        }
        groups.push_back(std::move(g));
    }
    return groups;
}

std::vector<LayerCut> Planner::cutGroup(const Group& g, double p0, double p1)
{
    const size_t n = g.bottoms.size();
    std::vector<double> mids(n);
    for (size_t i = 0; i < n; ++i) mids[i] = g.bottoms[i] + g.thicknesses[i] / 2.0;

    // Raw loops per layer and bucket: bucket = tool * 3 + (0 model, 1 tree, 2 line).
    std::vector<std::array<Paths, 6>> raw(n);
    OpenPolyFix fix;
    fix.enable = s.fixOpenPoly.enable;
    fix.maxGapDist = s.fixOpenPoly.maxGapDist;
    fix.maxGapRatio = s.fixOpenPoly.maxGapRatio;
    for (size_t k = 0; k < g.items.size(); ++k) {
        const SliceModel& m = models[g.items[k]];
        const int bucket = toolOf(m) * 3 + (m.spec.kind == ModelKind::Model ? 0
                                            : m.spec.kind == ModelKind::TreeSupport ? 1 : 2);
        if (m.mesh) {
            std::vector<Paths> cut = sliceMesh(*m.mesh, mids, fix, s.precision / 2.0, threads);
            for (size_t i = 0; i < n; ++i)
                for (Path& p : cut[i]) raw[i][bucket].push_back(std::move(p));
        } else if (m.slc && m.slc->layerThickness > 0.0f) {
            const double t = m.slc->layerThickness;
            parallelFor(n, threads, [&](size_t i) {
                // The SLC layer whose slab [z_k, z_k + thickness) holds the mid-plane.
                const double k = std::floor((mids[i] - m.slc->minZ) / t);
                if (k < 0.0 || k >= double(m.slc->layers.size())) return;
                Paths contours;
                for (const auto& c : m.slc->layers[size_t(k)]) {
                    Path p;
                    p.reserve(c.size());
                    for (const auto& v : c) p.emplace_back(toUnits(v.x), toUnits(v.y));
                    if (p.size() >= 3) contours.push_back(std::move(p));
                }
                for (Path& p : unionEvenOdd(contours)) raw[i][bucket].push_back(std::move(p));
            });
        }
        report(p0 + (p1 - p0) * 0.6 * double(k + 1) / double(g.items.size()));
    }

    std::vector<LayerCut> cuts(n);
    const double tree = s.treeSupport.deltaXY, line = s.lineSupport.deltaXY;
    parallelFor(n, threads, [&](size_t i) {
        LayerCut& c = cuts[i];
        for (int t = 0; t < 2; ++t) c.model[t] = intersection(unionNonZero(raw[i][t * 3]), box);
        c.allModels = unite(c.model[0], c.model[1]);
        Paths printed = c.allModels;
        for (int t = 0; t < 2; ++t) {
            for (int kind : {kTree, kLine}) {
                const Paths& r = raw[i][t * 3 + 1 + kind];
                if (r.empty()) continue;
                Paths sup = intersection(unionNonZero(r), box);
                sup = difference(sup, offset(c.allModels, kind == kTree ? tree : line));
                printed = unite(printed, sup);
                c.support[t][kind] = std::move(sup);
            }
        }
        c.printed = std::move(printed);
        std::array<Paths, 6>().swap(raw[i]);
    });
    report(p1);
    return cuts;
}

// Where the shell loops of a closed loop start.
size_t seamVertex(const Path& loop, const SliceSettings& s, int tool, int marker, size_t loopIndex)
{
    const size_t n = loop.size();
    if (n == 0) return 0;
    const int mode = s.shell.startMode;
    if (mode == SliceSettings::StartRandom) {
        // Deterministic scatter: the same input always gives the same seams.
        uint64_t h = uint64_t(marker) * 0x9e3779b97f4a7c15ull + loopIndex * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 29;
        return static_cast<size_t>(h % n);
    }
    if (mode == SliceSettings::StartConcave || mode == SliceSettings::StartConvex ||
        mode == SliceSettings::StartConcaveOrConvex) {
        // The sharpest corner of the asked kind; a counter-clockwise outer loop turns left
        // at convex corners (holes run clockwise, so the sign is taken per loop).
        const bool ccw = ClipperLib::Orientation(loop);
        size_t best = n;
        double bestTurn = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const IntPoint& a = loop[(i + n - 1) % n];
            const IntPoint& b = loop[i];
            const IntPoint& c = loop[(i + 1) % n];
            const double ux = double(b.X - a.X), uy = double(b.Y - a.Y);
            const double vx = double(c.X - b.X), vy = double(c.Y - b.Y);
            const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
            if (lu <= 0.0 || lv <= 0.0) continue;
            double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
            if (!ccw) turn = -turn;
            const bool convex = turn > 0.0;
            if ((mode == SliceSettings::StartConcave && convex) ||
                (mode == SliceSettings::StartConvex && !convex))
                continue;
            if (std::fabs(turn) > bestTurn) bestTurn = std::fabs(turn), best = i;
        }
        if (best < n) return best;
    }
    const IntPoint target(toUnits(tool == 0 ? s.shell.startClosestX0 : s.shell.startClosestX1),
                          toUnits(tool == 0 ? s.shell.startClosestY0 : s.shell.startClosestY1));
    size_t best = 0;
    double bestD = dist(loop[0], target);
    for (size_t i = 1; i < n; ++i) {
        const double d = dist(loop[i], target);
        if (d < bestD) bestD = d, best = i;
    }
    return best;
}

void appendLines(const Paths& region, double angle, double spacing, Paths& out)
{
    Paths lines = fillLines(region, angle, spacing);
    out.insert(out.end(), lines.begin(), lines.end());
}

// Sparse lines of the configured pattern at `density`.
Paths sparseLines(const Paths& region, const SliceSettings& s, int marker, double w, double density)
{
    Paths out;
    if (region.empty() || density <= 0.0) return out;
    const double a = s.infill.startAngle;
    switch (s.infill.shape) {
    case SliceSettings::InfillLine:
        appendLines(region, marker % 2 ? a + s.infill.crossAngle : a, w / density, out);
        break;
    case SliceSettings::InfillTriangle:
        for (int k = 0; k < 3; ++k) appendLines(region, a + 60.0 * k, 3.0 * w / density, out);
        break;
    default:  // other patterns print as a grid
        appendLines(region, a, 2.0 * w / density, out);
        appendLines(region, a + s.infill.crossAngle, 2.0 * w / density, out);
        break;
    }
    return out;
}

void Planner::islandFeatures(const Paths& island, int marker, double t, float density,
                             const Paths& cover, bool coverAll, int tool,
                             std::vector<Feature>& out, IntPoint& from) const
{
    const bool first = marker == 1;
    const double base = s.baseSpeed;
    const double shellRatio = first ? s.shell.firstExtrusionRatio : s.extrusionRatio;
    std::vector<Paths> shells = insetLoops(island, w, s.shell.count);

    // Seams: each loop starts where the start mode says; loops then go nearest first.
    auto shellFeature = [&](size_t depth) {
        const bool outer = depth == 0;
        Feature f = feature(outer ? Structure::ShellOuter : Structure::ShellInner, w, t, shellRatio,
                            capSpeed(outer ? std::min(base * s.shell.outerSpeedRatio,
                                                      double(s.shell.outerMaxSpeed))
                                           : std::min(base * s.shell.invisibleInnerSpeedRatio,
                                                      double(s.shell.invisibleInnerMaxSpeed)),
                                     marker));
        Paths loops;
        size_t index = 0;
        for (const Path& loop : shells[depth]) {
            const size_t v = seamVertex(loop, s, tool, marker, index++);
            Path rotated(loop.begin() + v, loop.end());
            rotated.insert(rotated.end(), loop.begin(), loop.begin() + v);
            loops.push_back(std::move(rotated));
        }
        f.paths = orderLoops(loops, from, true);
        out.push_back(std::move(f));
    };
    if (s.shell.shellPlanType == SliceSettings::PlanOuterToInner) {
        for (size_t d = 0; d < shells.size(); ++d) shellFeature(d);
    } else {
        for (size_t d = shells.size(); d-- > 0;) shellFeature(d);
    }

    // Infill reaches overlapRatio of a width into the innermost shell.
    const double inset = s.shell.count > 0 ? s.shell.count * w : 0.5 * w;
    Paths area = offset(island, -inset + s.infill.overlapRatio * w);
    if (area.empty()) return;
    Paths solid = coverAll ? Paths{} : difference(area, cover);
    Paths sparse = coverAll ? area : intersection(area, cover);
    if (!solid.empty() && s.infill.solidDensity > 0.0f) {
        const double first_ = first ? s.infill.firstExtrusionRatio : s.infill.solidExtrusionRatio;
        Feature f = feature(Structure::InfillSolid, w, t, first_,
                            capSpeed(std::min(base * s.infill.solidSpeedRatio,
                                              double(s.infill.topMaxSpeed)),
                                     marker));
        const double angle = s.infill.startAngle + (marker % 2 ? s.infill.crossAngle : 0);
        f.paths = orderOpenPaths(fillLines(solid, angle, w / s.infill.solidDensity), from);
        if (!f.paths.empty()) out.push_back(std::move(f));
    }
    if (!sparse.empty() && density > 0.0f) {
        Feature f = feature(Structure::InfillSparse, w, t,
                            first ? s.infill.firstExtrusionRatio : s.infill.sparseExtrusionRatio,
                            capSpeed(base * s.infill.sparseSpeedRatio, marker));
        f.paths = orderOpenPaths(sparseLines(sparse, s, marker, w, density), from);
        if (!f.paths.empty()) out.push_back(std::move(f));
    }
}

void Planner::supportFeatures(const std::vector<LayerCut>& cuts, size_t li, int marker, double t,
                              int tool, std::vector<Feature>& out, IntPoint& from) const
{
    const bool first = marker == 1;
    const double base = s.baseSpeed;
    const Paths& tree = cuts[li].support[tool][kTree];
    if (!tree.empty()) {
        Feature f = feature(Structure::TreeSupport, w, t, first ? s.firstExtrusionRatio : s.extrusionRatio,
                            capSpeed(std::min(base * s.treeSupport.speedRatio,
                                              double(s.treeSupport.maxSpeed)),
                                     marker));
        Paths loops;
        for (Paths& depth : insetLoops(tree, w, s.treeSupport.shellCnt))
            for (Path& p : depth) loops.push_back(std::move(p));
        f.paths = orderLoops(loops, from, false);
        if (!f.paths.empty()) out.push_back(std::move(f));
    }
    const Paths& line = cuts[li].support[tool][kLine];
    if (!line.empty()) {
        const double ratio = first ? s.firstExtrusionRatio : s.lineSupport.extrusionRatio;
        const double speed = capSpeed(base * s.lineSupport.speedRatio, marker);
        // Top layers of a support (no support above within topSolidCnt layers) print solid.
        Paths cover = line;
        for (int k = 1; k <= s.lineSupport.topSolidCnt; ++k) {
            if (li + k >= cuts.size()) {
                cover.clear();
                break;
            }
            cover = intersection(cover, cuts[li + k].support[tool][kLine]);
        }
        Paths inner = offset(line, -0.5 * w);
        Paths solid = s.lineSupport.topSolidCnt > 0 ? difference(inner, cover) : Paths{};
        Paths sparse = s.lineSupport.topSolidCnt > 0 ? intersection(inner, cover) : inner;
        Feature f = feature(Structure::LineSupportSparse, w, t, ratio, speed);
        if (s.lineSupport.outlinePath) {
            auto loops = orderLoops(offset(line, -0.5 * w), from, false);
            f.paths.insert(f.paths.end(), loops.begin(), loops.end());
        }
        Paths lines;
        const double spacing = w / std::max(0.02f, s.lineSupport.pathDensity);
        appendLines(sparse, s.lineSupport.pathAngle, spacing, lines);
        if (s.lineSupport.pathShape == SliceSettings::SupportTriangle)
            appendLines(sparse, s.lineSupport.pathAngle + 60.0, spacing * 2.0, lines);
        auto ordered = orderOpenPaths(lines, from);
        f.paths.insert(f.paths.end(), ordered.begin(), ordered.end());
        if (!f.paths.empty()) out.push_back(std::move(f));
        if (!solid.empty()) {
            Feature top = feature(Structure::LineSupportSolid, w, t, ratio, speed);
            top.paths = orderOpenPaths(
                fillLines(solid, s.lineSupport.pathAngle + 90.0,
                          w / std::max(0.1f, s.lineSupport.topSolidDensity)),
                from);
            if (!top.paths.empty()) out.push_back(std::move(top));
        }
    }
}

std::vector<std::vector<Feature>> Planner::layerFeatures(const Group& g,
                                                         const std::vector<LayerCut>& cuts,
                                                         size_t li, float density) const
{
    std::vector<std::vector<Feature>> perTool(2);
    const int marker = g.firstMarker + int(li);
    const double t = g.thicknesses[li];
    // Solid where any layer within the solid counts above or below lacks model area.
    const int below = s.infill.bottomSolidCnt, above = s.infill.topSolidCnt;
    const bool coverAll = below == 0 && above == 0;
    Paths cover;
    if (!coverAll) {
        bool empty = false;
        bool firstCover = true;
        for (int k = -below; k <= above && !empty; ++k) {
            if (k == 0) continue;
            const long j = long(li) + k;
            if (j < 0 || j >= long(cuts.size())) {
                empty = true;
                break;
            }
            cover = firstCover ? cuts[size_t(j)].allModels : intersection(cover, cuts[size_t(j)].allModels);
            firstCover = false;
            if (cover.empty()) empty = true;
        }
        if (empty) cover.clear();
    }
    for (int tool = 0; tool < 2; ++tool) {
        std::vector<Feature>& out = perTool[size_t(tool)];
        IntPoint from(toUnits(tool == 0 ? s.shell.startClosestX0 : s.shell.startClosestX1),
                      toUnits(tool == 0 ? s.shell.startClosestY0 : s.shell.startClosestY1));
        supportFeatures(cuts, li, marker, t, tool, out, from);
        std::vector<Paths> parts = islands(cuts[li].model[tool]);
        // Islands nearest first, by their outer boundary.
        std::vector<char> done(parts.size(), 0);
        for (size_t n = 0; n < parts.size(); ++n) {
            size_t best = parts.size();
            double bestD = 0.0;
            for (size_t k = 0; k < parts.size(); ++k) {
                if (done[k]) continue;
                double d = std::numeric_limits<double>::max();
                for (const IntPoint& p : parts[k][0]) d = std::min(d, dist(from, p));
                if (best == parts.size() || d < bestD) best = k, bestD = d;
            }
            done[best] = 1;
            islandFeatures(parts[best], marker, t, density, cover, coverAll, tool, out, from);
        }
    }
    return perTool;
}

Paths Planner::towerArea(int which) const
{
    const double outer = which == 0 ? s.primeTower.outerSize0 : s.primeTower.outerSize1;
    const double inner = which == 0 ? s.primeTower.innerSize0 : s.primeTower.innerSize1;
    double cx = which == 0 ? s.primeTower.posX0 : s.primeTower.posX1;
    double cy = which == 0 ? s.primeTower.posY0 : s.primeTower.posY1;
    const double h = outer / 2.0;
    // Kept inside the bed with a path width to spare.
    const double mx = s.platform.sizeX / 2.0 - h - w, my = s.platform.sizeY / 2.0 - h - w;
    cx = mx > 0.0 ? std::clamp(cx, -mx, mx) : 0.0;
    cy = my > 0.0 ? std::clamp(cy, -my, my) : 0.0;
    Paths ring{rectangle(cx - h, cy - h, cx + h, cy + h)};
    if (inner > 0.0 && inner < outer) {
        Path hole = rectangle(cx - inner / 2, cy - inner / 2, cx + inner / 2, cy + inner / 2);
        ring = difference(ring, Paths{hole});
    }
    return intersection(ring, box);
}

bool Planner::towerOn() const
{
    if (!s.primeTower.enable || s.dittoPrint.enable) return false;
    bool tools[2] = {false, false};
    std::map<int, int> seqs;
    for (const SliceModel& m : models) {
        tools[toolOf(m)] = true;
        seqs[m.spec.sequence] = 1;
    }
    // A tower beside sequential prints would stand in the way of the later ones.
    return tools[0] && tools[1] && seqs.size() == 1;
}

void Planner::addTower(int marker, double t, bool uses[2],
                       std::vector<std::vector<Feature>>& perTool) const
{
    const double ratio = marker == 1 ? s.firstExtrusionRatio : s.extrusionRatio;
    const double speed = capSpeed(s.primeTower.speed, marker);
    for (int tool = 0; tool < 2; ++tool) {
        if (!uses[tool]) continue;
        Paths area = towerArea(s.primeTower.combinedTower ? 0 : tool);
        std::vector<Paths> depths = insetLoops(area, w, 1000);
        Paths loops;
        for (size_t d = 0; d < depths.size(); ++d) {
            // One tower shared by both tools: alternate rings, so each tool builds half.
            if (s.primeTower.combinedTower && int(d % 2) != tool) continue;
            for (const Path& p : depths[d]) loops.push_back(p);
        }
        IntPoint from = loops.empty() ? IntPoint() : loops[0][0];
        Feature f = feature(Structure::PrimeTower, w, t, ratio, speed);
        f.paths = orderLoops(loops, from, false);
        if (!f.paths.empty())
            perTool[size_t(tool)].insert(perTool[size_t(tool)].begin(), std::move(f));
    }
}

void Planner::addPriming(const Paths& footprint, const Group& g, double t,
                         std::vector<std::vector<Feature>>& perTool) const
{
    (void)t;
    if (!s.preExtrude.enable) return;
    const double pw = s.preExtrude.pathWidth;
    const double h = s.preExtrude.layerHeight;
    const Paths limit = boxInset(pw);
    Paths base = outers(footprint);
    double reach = s.preExtrude.margin + pw / 2.0;
    for (int tool = 0; tool < 2; ++tool) {
        if (!g.usesTool[tool] || g.preExtrudeLen[tool] <= 0.0) continue;
        const double diameter = tool == 0 ? s.filamentDiameter0 : s.filamentDiameter1;
        const double ePerMm = pw * h * s.extrusionRatio / (M_PI * diameter * diameter / 4.0);
        double need = g.preExtrudeLen[tool] / ePerMm;  // path length to print
        Feature f = feature(Structure::PreExtrude, pw, h, s.extrusionRatio, s.preExtrude.speed);
        IntPoint from;
        bool fromSet = false;
        // Rings growing outward until the priming length is spent; each ring is cut by the
        // bed's edge rather than leaving it.
        for (int ring = 0; need > 1e-6 && ring < 200; ++ring, reach += pw) {
            Paths loops = offset(base, reach, true);
            if (loops.empty()) break;
            Paths open;
            for (const Path& l : outers(loops)) {
                Paths c = clipOpen(closeOpen(l), limit);
                open.insert(open.end(), c.begin(), c.end());
            }
            if (open.empty()) continue;
            if (!fromSet) from = open[0][0], fromSet = true;
            for (OrderedPath& op : orderOpenPaths(open, from)) {
                if (need <= 1e-6) break;
                Path cut{op.pts[0]};
                for (size_t i = 1; i < op.pts.size() && need > 1e-6; ++i) {
                    const double seg = dist(cut.back(), op.pts[i]) / kScale;
                    if (seg <= need) {
                        cut.push_back(op.pts[i]);
                        need -= seg;
                    } else {
                        const double f01 = need / seg;
                        const IntPoint& a = cut.back();
                        cut.emplace_back(a.X + cInt(std::llround(f01 * double(op.pts[i].X - a.X))),
                                         a.Y + cInt(std::llround(f01 * double(op.pts[i].Y - a.Y))));
                        need = 0.0;
                    }
                }
                if (cut.size() >= 2) f.paths.push_back(OrderedPath{std::move(cut), false});
            }
        }
        reach += pw;  // the next tool's rings start outside this one's
        if (!f.paths.empty())
            perTool[size_t(tool)].insert(perTool[size_t(tool)].begin(), std::move(f));
    }
}

std::vector<PlannedLayer> Planner::raftLayers(const Paths& footprint, int tool) const
{
    std::vector<PlannedLayer> out;
    const Paths region = intersection(offset(footprint, s.raft.margin, true), box);
    if (region.empty()) return out;
    struct Stage {
        int count;
        double height, width, density, speed, angle, ratio;
    };
    const auto& r = s.raft;
    const Stage stages[] = {
        {r.bottomLayerCnt, r.bottomHeight, r.bottomWidth, r.bottomDensity, double(r.bottomSpeed), 0.0, s.firstExtrusionRatio},
        {r.bottomAboveLayerCnt, r.bottomAboveHeight, r.bottomAboveWidth0, r.bottomDensity, double(r.bottomAboveSpeed), 90.0, s.extrusionRatio},
        {r.middleLayerCnt, r.middleHeight, r.middleWidth, r.middleDensity, double(r.middleSpeed), 90.0, s.extrusionRatio},
        {r.topLayerCnt, r.topHeight, r.topWidth, r.topDensity, double(r.topSpeed), 0.0, r.topExtrusionRatio},
    };
    double z = 0.0;
    int marker = 1;
    for (size_t st = 0; st < 4; ++st) {
        const Stage& stage = stages[st];
        for (int k = 0; k < stage.count; ++k, ++marker) {
            PlannedLayer L;
            L.thickness = stage.height;
            z += stage.height;
            L.z = z;
            L.raft = true;
            L.raftTop = st == 3;
            L.travelSpeed = marker == 1 ? std::min<double>(s.travelSpeed, s.speed.firstLayerMaxTravel)
                                        : s.travelSpeed;
            L.travelRegion = region;
            ToolWork work;
            work.tool = tool;
            const double speed = std::max(stage.speed, double(s.minSpeed));
            Feature outline = feature(Structure::Raft, stage.width, stage.height, stage.ratio,
                                      std::min(speed, double(r.outlineMaxSpeed)));
            IntPoint from;
            outline.paths = orderLoops(offset(region, -stage.width / 2.0), from, false);
            const double angle = stage.angle + (st == 3 && k % 2 ? r.topCrossAngle : 0) +
                                 (st == 3 ? r.aboveCrossAngle : 0);
            Feature lines = feature(Structure::Raft, stage.width, stage.height, stage.ratio, speed);
            lines.paths = orderOpenPaths(
                fillLines(offset(region, -stage.width), angle, stage.width / stage.density), from);
            if (!outline.paths.empty()) work.features.push_back(std::move(outline));
            if (!lines.paths.empty()) work.features.push_back(std::move(lines));
            L.tools.push_back(std::move(work));
            out.push_back(std::move(L));
        }
    }
    return out;
}

SlicePlan Planner::run()
{
    SlicePlan plan;
    std::vector<Group> groups = makeGroups();
    for (const SliceModel& m : models) plan.usesTool[toolOf(m)] = true;
    const bool tower = towerOn();
    Paths towerPaths;
    if (tower) {
        towerPaths = towerArea(0);
        if (!s.primeTower.combinedTower) towerPaths = unite(towerPaths, towerArea(1));
    }

    // Cut and plan every sequence; progress 0-0.45 cutting, 0.45-0.9 filling.
    std::vector<std::vector<LayerCut>> allCuts(groups.size());
    std::vector<std::vector<std::vector<std::vector<Feature>>>> allFeatures(groups.size());
    size_t totalLayers = 0;
    for (const Group& g : groups) totalLayers += g.bottoms.size();
    double done = 0.0;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        const double share = totalLayers ? double(g.bottoms.size()) / double(totalLayers) : 1.0;
        allCuts[gi] = cutGroup(g, 0.45 * done, 0.45 * (done + share));
        done += share;
    }
    done = 0.0;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        const size_t n = g.bottoms.size();
        auto& features = allFeatures[gi];
        features.resize(n);
        std::atomic<size_t> finished{0};
        parallelFor(n, threads, [&](size_t li) {
            float density = s.infill.density;
            float listed;
            if (listValueAt(args.densities, g.firstMarker + int(li), listed))
                density = std::clamp(listed, 0.0f, 1.0f);
            features[li] = layerFeatures(g, allCuts[gi], li, density);
            const size_t f = ++finished;
            report(0.45 + 0.45 * (done + double(f) / double(n) * (double(n) / std::max<size_t>(1, totalLayers))));
        });
        done += double(n) / std::max<size_t>(1, totalLayers);
    }

    // First-layer footprint of everything, for the adhesion.
    Paths footprint = towerPaths;
    for (const auto& cuts : allCuts)
        if (!cuts.empty()) footprint = unite(footprint, cuts[0].printed);
    const bool anyContent = !footprint.empty();
    if (!anyContent) return plan;

    auto firstUsed = [&](int preferred) {
        return plan.usesTool[preferred] ? preferred : (plan.usesTool[0] ? 0 : 1);
    };
    if (s.raft.enable) plan.layers = raftLayers(footprint, firstUsed(s.raft.extruderId));

    // Brim rings around the first layers' outlines (holes too when asked).
    Paths brimBand;
    if (s.brim.enable && !s.raft.enable) {
        const Paths base = s.brim.genInterior ? footprint : outers(footprint);
        brimBand = intersection(difference(offset(base, s.brim.margin, true),
                                           offset(base, s.brim.spaceToModel, true)),
                                box);
    }

    const double lift = modelLift();
    double finished = plan.layers.empty() ? 0.0 : plan.layers.back().z;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        const double groupStartFinished = finished;
        for (size_t li = 0; li < g.bottoms.size(); ++li) {
            const int marker = g.firstMarker + int(li);
            PlannedLayer L;
            L.thickness = g.thicknesses[li];
            L.z = lift + g.bottoms[li] + g.thicknesses[li];
            L.group = int(gi);
            L.finishedHeight = groupStartFinished;
            L.travelSpeed = marker == 1 ? std::min<double>(s.travelSpeed, s.speed.firstLayerMaxTravel)
                                        : s.travelSpeed;
            auto& perTool = allFeatures[gi][li];
            Paths travel = allCuts[gi][li].printed;
            bool uses[2] = {g.usesTool[0], g.usesTool[1]};
            if (tower) {
                addTower(marker, L.thickness, uses, perTool);
                travel = unite(travel, towerPaths);
            }
            if (gi == 0 && int(li) < s.brim.layerCnt && !brimBand.empty()) {
                const int tool = firstUsed(s.brim.extruderId);
                Feature f = feature(Structure::Brim, w, L.thickness,
                                    marker == 1 ? s.firstExtrusionRatio : s.extrusionRatio,
                                    capSpeed(s.brim.speed, marker));
                IntPoint from;
                for (Paths& depth : insetLoops(brimBand, w, 1000))
                    for (OrderedPath& op : orderLoops(depth, from, false)) f.paths.push_back(std::move(op));
                perTool[size_t(tool)].insert(perTool[size_t(tool)].begin(), std::move(f));
                travel = unite(travel, brimBand);
            }
            if (li == 0) {
                Paths groupFoot = allCuts[gi][0].printed;
                if (gi == 0) groupFoot = unite(groupFoot, unite(brimBand, towerPaths));
                if (gi == 0 && s.raft.enable) groupFoot = unite(groupFoot, offset(footprint, s.raft.margin, true));
                addPriming(groupFoot, g, L.thickness, perTool);
            }
            L.travelRegion = std::move(travel);
            for (int tool = 0; tool < 2; ++tool)
                if (!perTool[size_t(tool)].empty())
                    L.tools.push_back(ToolWork{tool, std::move(perTool[size_t(tool)])});
            finished = std::max(finished, L.z);
            plan.layers.push_back(std::move(L));
        }
        std::vector<std::vector<std::vector<Feature>>>().swap(allFeatures[gi]);
    }

    // Each layer starts with the tool the previous one ended with, so tools alternate.
    int current = -1;
    for (PlannedLayer& L : plan.layers) {
        if (L.tools.empty()) continue;
        if (current < 0) current = L.tools.front().tool;
        if (L.tools.size() == 2 && L.tools[1].tool == current) std::swap(L.tools[0], L.tools[1]);
        current = L.tools.back().tool;
    }
    for (const PlannedLayer& L : plan.layers)
        if (!L.tools.empty()) {
            plan.firstTool = L.tools.front().tool;
            break;
        }
    report(0.9);
    return plan;
}

} // namespace

SlicePlan planSlices(const SliceSettings& settings, const EngineArgs& args,
                     const std::vector<SliceModel>& models, unsigned threads,
                     const std::function<void(double)>& progress)
{
    Planner planner(settings, args, models, threads, progress);
    return planner.run();
}

} // namespace dezeduri
