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
#include "Shells.h"

namespace dezeduri {

const char* structureName(Structure s)
{
    switch (s) {
    case Structure::ShellOuter: return "shell-outer";
    case Structure::ShellInner: return "shell-inner";
    // The preview knows walls as outer (the surface) and inner shells; a hole's own wall is
    // surface.
    case Structure::ShellHole: return "shell-outer";
    case Structure::InfillSolid: return "infill-solid";
    case Structure::InfillSparse: return "infill-sparse";
    case Structure::InfillBridge: return "infill-bridge";
    case Structure::Ironing: return "infill-solid-ironing";
    case Structure::HoleInfill: return "hole-infill";
    case Structure::LineSupportSolid: return "line-support-solid";
    case Structure::LineSupportSparse: return "line-support-sparse";
    case Structure::TreeSupport: return "tree-support";
    case Structure::PreExtrude: return "pre-extrude";
    case Structure::Raft: return "raft";
    case Structure::Brim: return "brim";
    case Structure::Wall: return "wall";
    case Structure::PrimeTower: return "prime-tower";
    case Structure::CalPad: return "cal-pad";
    case Structure::WasteWall: return "waste-wall";
    case Structure::TransTower: return "trans-tower";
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

double modelLift(const SliceSettings& s)
{
    double lift = s.calPad.enable ? double(s.calPad.layerHeight) : 0.0;
    if (s.raft.enable)
        lift += s.raft.bottomLayerCnt * double(s.raft.bottomHeight) +
                s.raft.bottomAboveLayerCnt * double(s.raft.bottomAboveHeight) +
                s.raft.middleLayerCnt * double(s.raft.middleHeight) +
                s.raft.topLayerCnt * double(s.raft.topHeight) + s.raft.liftHeight;
    return lift;
}

namespace {

constexpr int kTree = 0, kLine = 1;
// How far bridge lines reach past their gap onto the model below (mm).
constexpr double kBridgeAnchor = 3.0;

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
    Paths printed;        // everything of the layer where it prints supports (else empty:
                          // its models are all of it, see printedOf)
};

const Paths& printedOf(const LayerCut& c) { return c.printed.empty() ? c.allModels : c.printed; }

// What the infill of a layer needs from the layers around it.
struct LayerContext {
    Paths cover;           // covered by the models in every layer within the solid counts
    bool coverAll = false; // no solid counts: everything counts as covered
    Paths below, above;    // the models one layer down and up (empty at the ends); near an
                           // island only (NearContext), never kept for a whole layer
    Paths overhang;        // where this layer's models stand over air, when a bridge could fit
    Paths roof;            // covered by the models somewhere above (for hole infill)
    bool insideSolid = false;
    Paths stacked;         // infill a later layer of this layer's stack prints for it
    Paths stackTop;        // infill this layer prints for its whole stack
    double stackHeight = 0.0;
    int holeFloor = 0;     // layers since the holes' roofs began (hole infill's solid floor)
};

// A layer's context cut down to what lies near one island. With thousands of islands in a
// layer, booleans of each island against the whole layer's regions cost the square of the
// layer's size. A contour whose box misses the island's box changes nothing those booleans
// give inside the island, and a hole lies within its outer contour's box, so it is never
// kept without it. A region that is not empty stays so: where nothing of it is near, its
// smallest outer contour is kept (far away), so its tests for emptiness read as before.
class NearContext {
public:
    // `below` and `above`: the models of the layers under and over it (null at the ends).
    NearContext(const LayerContext& ctx, const Paths* below, const Paths* above) : m_ctx(ctx)
    {
        static const Paths none;
        const Paths* fields[kFields] = {&ctx.cover, below ? below : &none, above ? above : &none, &ctx.overhang,
                                        &ctx.roof, &ctx.stacked, &ctx.stackTop};
        for (size_t f = 0; f < kFields; ++f) index(m_fields[f], *fields[f]);
    }

    LayerContext near(const Paths& island, double marginMm)
    {
        LayerContext c;
        c.coverAll = m_ctx.coverAll;
        c.insideSolid = m_ctx.insideSolid;
        c.stackHeight = m_ctx.stackHeight;
        c.holeFloor = m_ctx.holeFloor;
        Box b = boxOf(island);
        const cInt m = toUnits(marginMm);
        b = {b[0] - m, b[1] - m, b[2] + m, b[3] + m};
        Paths* fields[kFields] = {&c.cover, &c.below, &c.above, &c.overhang, &c.roof, &c.stacked, &c.stackTop};
        for (size_t f = 0; f < kFields; ++f) pick(m_fields[f], b, *fields[f]);
        return c;
    }

private:
    using Box = std::array<cInt, 4>;  // min x, min y, max x, max y
    static constexpr size_t kFields = 7;
    struct Field {
        const Paths* paths = nullptr;
        std::vector<Box> boxes;
        Box all{};
        long nx = 0, ny = 0;
        cInt cellX = 1, cellY = 1;
        std::vector<std::vector<uint32_t>> cells;  // contours by grid cell; empty: scan all
        size_t smallest = 0;
    };

    static Box boxOf(const Paths& paths)
    {
        Box b{std::numeric_limits<cInt>::max(), std::numeric_limits<cInt>::max(),
              std::numeric_limits<cInt>::min(), std::numeric_limits<cInt>::min()};
        for (const Path& p : paths)
            for (const IntPoint& q : p)
                b = {std::min(b[0], q.X), std::min(b[1], q.Y), std::max(b[2], q.X), std::max(b[3], q.Y)};
        return b;
    }
    static bool meet(const Box& a, const Box& b) { return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3]; }

    static void index(Field& f, const Paths& paths)
    {
        f.paths = &paths;
        if (paths.empty()) return;
        f.boxes.reserve(paths.size());
        size_t fewest = std::numeric_limits<size_t>::max();
        for (size_t k = 0; k < paths.size(); ++k) {
            f.boxes.push_back(boxOf(Paths{}));
            for (const IntPoint& q : paths[k]) {
                Box& b = f.boxes.back();
                b = {std::min(b[0], q.X), std::min(b[1], q.Y), std::max(b[2], q.X), std::max(b[3], q.Y)};
            }
            if (paths[k].size() >= 3 && paths[k].size() < fewest && ClipperLib::Orientation(paths[k]))
                fewest = paths[k].size(), f.smallest = k;
        }
        if (fewest == std::numeric_limits<size_t>::max()) f.smallest = 0;
        if (paths.size() < 32) return;
        f.all = boxOf(paths);
        const long side = std::clamp(long(std::sqrt(double(paths.size()))), 1L, 256L);
        f.nx = f.ny = side;
        f.cellX = std::max<cInt>(1, (f.all[2] - f.all[0]) / side + 1);
        f.cellY = std::max<cInt>(1, (f.all[3] - f.all[1]) / side + 1);
        f.cells.assign(size_t(f.nx * f.ny), {});
        for (uint32_t k = 0; k < f.boxes.size(); ++k) {
            const Box& b = f.boxes[k];
            for (long y = (b[1] - f.all[1]) / f.cellY; y <= (b[3] - f.all[1]) / f.cellY; ++y)
                for (long x = (b[0] - f.all[0]) / f.cellX; x <= (b[2] - f.all[0]) / f.cellX; ++x)
                    f.cells[size_t(y * f.nx + x)].push_back(k);
        }
    }

    void pick(const Field& f, const Box& b, Paths& out)
    {
        const Paths& paths = *f.paths;
        if (paths.empty()) return;
        m_found.clear();
        if (f.cells.empty()) {
            for (uint32_t k = 0; k < paths.size(); ++k)
                if (meet(f.boxes[k], b)) m_found.push_back(k);
        } else if (meet(f.all, b)) {
            const long x0 = std::max<long>(0, (b[0] - f.all[0]) / f.cellX), x1 = std::min<long>(f.nx - 1, (b[2] - f.all[0]) / f.cellX);
            const long y0 = std::max<long>(0, (b[1] - f.all[1]) / f.cellY), y1 = std::min<long>(f.ny - 1, (b[3] - f.all[1]) / f.cellY);
            for (long y = y0; y <= y1; ++y)
                for (long x = x0; x <= x1; ++x)
                    for (uint32_t k : f.cells[size_t(y * f.nx + x)])
                        if (meet(f.boxes[k], b)) m_found.push_back(k);
            // A contour spanning several cells is found once per cell; the kept ones stay in
            // their order in the region.
            std::sort(m_found.begin(), m_found.end());
            m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
        }
        if (m_found.size() == paths.size()) {
            out = paths;
            return;
        }
        if (m_found.empty()) m_found.push_back(uint32_t(f.smallest));
        out.reserve(m_found.size());
        for (uint32_t k : m_found) out.push_back(paths[k]);
    }

    const LayerContext& m_ctx;
    Field m_fields[kFields];
    std::vector<uint32_t> m_found;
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

// A fixed pseudo-random number in [0, 1) for a pair of integers: the same input always gives
// the same output.
double hash01(uint64_t a, uint64_t b)
{
    uint64_t h = a * 0x9e3779b97f4a7c15ull + b * 0xbf58476d1ce4e5b9ull + 0x94d049bb133111ebull;
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return double(h >> 11) / double(1ull << 53);
}

OrderedPath widthPath(const WidthPath& wp)
{
    OrderedPath p;
    p.pts = wp.pts;
    p.closed = wp.closed;
    p.widths.assign(wp.widths.begin(), wp.widths.end());
    return p;
}

std::vector<OrderedPath> asPaths(const Paths& paths, bool closed)
{
    std::vector<OrderedPath> out;
    out.reserve(paths.size());
    for (const Path& p : paths) {
        if (p.size() < 2) continue;
        OrderedPath op;
        op.pts = p;
        op.closed = closed;
        out.push_back(std::move(op));
    }
    return out;
}

// The region with its outer contours grown by `outer` and its holes grown by `hole`.
Paths adjustDimensions(const Paths& region, double outer, double hole)
{
    if (region.empty()) return region;
    const Paths solid = outers(region);
    const Paths holes = difference(solid, region);
    const Paths grown = outer != 0.0 ? offset(solid, outer) : solid;
    return holes.empty() ? grown : difference(grown, hole != 0.0 ? offset(holes, hole) : holes);
}

// A loop's points moved into the material by up to `depth`, with new points every `spacing`:
// the part's surface looks rough but every bead stays inside the part.
Path fuzz(const Path& loop, double depthMm, double spacingMm, uint64_t seed)
{
    const size_t n = loop.size();
    if (n < 3 || depthMm <= 0.0 || spacingMm <= 0.0) return loop;
    Path out;
    const double step = spacingMm * kScale;
    uint64_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& a = loop[i];
        const IntPoint& b = loop[(i + 1) % n];
        const double len = dist(a, b);
        if (len <= 0.0) continue;
        // Regions keep their material on the left of their contours.
        const double nx = -double(b.Y - a.Y) / len, ny = double(b.X - a.X) / len;
        const int pieces = std::max(1, int(std::floor(len / step)));
        for (int j = 0; j < pieces; ++j) {
            const double t = double(j) / pieces;
            const double d = hash01(seed, k++) * depthMm * kScale;
            out.emplace_back(a.X + cInt(std::llround(t * double(b.X - a.X) + nx * d)),
                             a.Y + cInt(std::llround(t * double(b.Y - a.Y) + ny * d)));
        }
    }
    return out.size() >= 3 ? out : loop;
}

// Islands nearest first from `at`, an island holding the point first; `at` becomes the point of
// the last one's outline nearest to its middle: where the nozzle ends up, roughly, after
// printing it (a ring's middle is no part of it).
void orderIslands(std::vector<Paths>& parts, IntPoint& at)
{
    std::vector<Paths> out;
    out.reserve(parts.size());
    // The box of each outline bounds the distance to it from below: only the islands whose
    // box is no farther than the best distance found are measured (with thousands of
    // islands, measuring each against each cost the square of their outlines).
    std::vector<std::array<cInt, 4>> boxes;
    boxes.reserve(parts.size());
    for (const Paths& part : parts) {
        std::array<cInt, 4> b{part[0][0].X, part[0][0].Y, part[0][0].X, part[0][0].Y};
        for (const IntPoint& p : part[0])
            b = {std::min(b[0], p.X), std::min(b[1], p.Y), std::max(b[2], p.X), std::max(b[3], p.Y)};
        boxes.push_back(b);
    }
    auto boxDistance = [&](size_t k) {
        const auto& b = boxes[k];
        const double dx = double(std::max<cInt>({b[0] - at.X, cInt(0), at.X - b[2]}));
        const double dy = double(std::max<cInt>({b[1] - at.Y, cInt(0), at.Y - b[3]}));
        return std::sqrt(dx * dx + dy * dy);
    };
    // 0 inside the island, else the distance to its outline's nearest vertex.
    auto distance = [&](size_t k) {
        if (pointInRegion(parts[k], at)) return 0.0;
        double d = std::numeric_limits<double>::max();
        for (const IntPoint& p : parts[k][0]) d = std::min(d, dist(at, p));
        return d;
    };
    std::vector<size_t> left(parts.size());
    for (size_t k = 0; k < left.size(); ++k) left[k] = k;
    std::vector<double> bound(parts.size());
    for (size_t n = 0; n < parts.size(); ++n) {
        // The nearest island, the first of them on a tie.
        size_t nearest = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            bound[i] = boxDistance(left[i]);
            if (bound[i] < bound[nearest]) nearest = i;
        }
        size_t best = left[nearest];
        double bestD = distance(best);
        for (size_t i = 0; i < left.size(); ++i) {
            const size_t k = left[i];
            if (i == nearest || bound[i] > bestD * (1.0 + 1e-12) + 1e-9) continue;
            const double d = distance(k);
            if (d < bestD || (d == bestD && k < best)) best = k, bestD = d;
        }
        left.erase(std::find(left.begin(), left.end(), best));
        const Path& outer = parts[best][0];
        const cInt x0 = boxes[best][0], y0 = boxes[best][1], x1 = boxes[best][2], y1 = boxes[best][3];
        const IntPoint middle((x0 + x1) / 2, (y0 + y1) / 2);
        at = outer[0];
        for (const IntPoint& p : outer)
            if (dist(p, middle) < dist(at, middle)) at = p;
        out.push_back(std::move(parts[best]));
    }
    parts.swap(out);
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
    size_t openChains = 0;  // cut outlines the settings left open, every plane of every model
    std::vector<int> openLayers;  // the layer numbers of those outlines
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
    double padHeight() const { return s.calPad.enable ? double(s.calPad.layerHeight) : 0.0; }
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
    double modelLift() const { return dezeduri::modelLift(s); }
    bool spiralFrom(size_t li) const
    {
        if (s.spiralize.vaseMode) return int(li) >= std::max(1, int(s.infill.bottomSolidCnt));
        if (s.spiralize.spiralizeMode) return int(li) >= std::max(1, int(s.spiralize.spiralizeStartLayer));
        return false;
    }

    // Speed caps of the first layers (the first layer of each sequence stands on the bed or
    // the raft), and the floor.
    double capSpeed(double speed, size_t li) const
    {
        if (li == 0) speed = std::min(speed, double(s.speed.firstLayerMax));
        if (int(li) < s.speed.firstFewLayersCnt)
            speed = std::min(speed, double(s.speed.firstFewLayersMax));
        return std::max(speed, double(s.minSpeed));
    }
    double firstRatio(double normal, double first, size_t li) const
    {
        if (li != 0) return normal;
        return s.raft.enable ? double(s.raft.aboveExtrusionRatio) : first;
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
    void adjustSupports(const Group& g, std::vector<LayerCut>& cuts) const;
    std::vector<LayerContext> contexts(const Group& g, const std::vector<LayerCut>& cuts) const;
    size_t seamVertex(const Path& loop, int tool, int marker, size_t loopIndex) const;
    void shellFeatures(const Paths& island, const ShellSet& shells, size_t li, int marker, double t,
                       int tool, const LayerContext& ctx, double slow, std::vector<Feature>& out,
                       IntPoint& from) const;
    void islandFeatures(const Paths& island, size_t li, int marker, double t, double z,
                        float density, const LayerContext& ctx, int tool,
                        std::vector<Feature>& out, IntPoint& from) const;
    Paths sparsePattern(const Paths& region, int marker, double z, double density, int shape,
                        bool hole) const;
    void solidFill(const Paths& region, double angle, Feature& f, IntPoint& from) const;
    double bridgeAngle(const Paths& gap, const Paths& span, const Paths& below) const;
    void supportFeatures(const Group& g, const std::vector<LayerCut>& cuts, size_t li, double t,
                         int tool, std::vector<Feature>& out, IntPoint& from) const;
    std::vector<std::vector<Feature>> layerFeatures(const Group& g, const std::vector<LayerCut>& cuts,
                                                    const std::vector<LayerContext>& ctx, size_t li,
                                                    float density, std::array<std::vector<Paths>, 2>& parts) const;
    Paths towerArea(int which, double heightAbove) const;
    bool twoToolsOneSequence() const;
    bool towerPrinted() const;
    void addTower(size_t li, double t, double z, bool uses[2], bool shared,
                  std::vector<std::vector<Feature>>& perTool) const;
    void addPriming(const Paths& footprint, const Group& g, double t,
                    std::vector<std::vector<Feature>>& perTool) const;
    std::vector<PlannedLayer> raftLayers(const Paths& footprint, int tool, double base, int firstMarker) const;
    PlannedLayer padLayer(const Paths& footprint, int tool) const;
    Paths wallBand(const Paths& footprint) const;
    Paths placedRect(double cx, double cy, double sx, double sy) const;
    void addToolChangeWork(std::vector<PlannedLayer>& layers, size_t firstModelLayer) const;
    std::vector<CombRegion> combPieces(const Paths& region, const Paths& parts = {}) const;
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
    int marker = (s.calPad.enable ? 1 : 0) + raftLayerCount() + 1;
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
            // The first layer takes everything within its slab, so a model whose bottom lies
            // inside it prints from the bed.
            if ((i > 0 && bottom + t / 2.0 >= top) || (i == 0 && top <= 0.0) ||
                bottom + t > zLimit + 1e-9)
                break;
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
    std::vector<LayerCut> cuts(n);
    if (n == 0) return cuts;
    // Planes: each layer's mid-plane; the first layer also near its slab's bottom and top, so
    // that a contact narrower or lower than the layer still gives it its section.
    std::vector<double> planes;
    std::vector<size_t> planeLayer;
    const double eps = std::min(0.02, g.thicknesses[0] / 4.0);
    planes.push_back(g.bottoms[0] + eps);
    planeLayer.push_back(0);
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) {
            planes.push_back(g.bottoms[0] + g.thicknesses[0] / 2.0);
            planeLayer.push_back(0);
            planes.push_back(g.bottoms[0] + g.thicknesses[0] - eps);
            planeLayer.push_back(0);
            continue;
        }
        planes.push_back(g.bottoms[i] + g.thicknesses[i] / 2.0);
        planeLayer.push_back(i);
    }

    // Raw loops per layer and bucket: bucket = tool * 3 + (0 model, 1 tree, 2 line).
    std::vector<std::array<Paths, 6>> raw(n);
    std::vector<std::array<Paths, 6>> firstExtra(2);  // the first layer's two extra planes
    OpenPolyFix fix;
    fix.enable = s.fixOpenPoly.enable;
    fix.maxGapDist = s.fixOpenPoly.maxGapDist;
    fix.maxGapRatio = s.fixOpenPoly.maxGapRatio;
    for (size_t k = 0; k < g.items.size(); ++k) {
        const SliceModel& m = models[g.items[k]];
        const int bucket = toolOf(m) * 3 + (m.spec.kind == ModelKind::Model ? 0
                                            : m.spec.kind == ModelKind::TreeSupport ? 1 : 2);
        // Supports stand on the layers' mid-planes only: the first layer's extra planes are
        // for the models' bed contact.
        const bool model = m.spec.kind == ModelKind::Model;
        auto put = [&](size_t plane, Paths&& loops) {
            if (plane == 0 || plane == 2) {
                if (!model) return;
                Paths& dst = firstExtra[plane == 0 ? 0 : 1][size_t(bucket)];
                for (Path& p : loops) dst.push_back(std::move(p));
                return;
            }
            Paths& dst = raw[planeLayer[plane]][size_t(bucket)];
            for (Path& p : loops) dst.push_back(std::move(p));
        };
        if (m.mesh) {
            std::vector<size_t> open;
            std::vector<Paths> cut = sliceMesh(*m.mesh, planes, fix, s.precision / 2.0, threads, &open);
            for (size_t i = 0; i < planes.size(); ++i) {
                if (open[i] == 0) continue;
                openChains += open[i];
                openLayers.push_back(g.firstMarker + int(planeLayer[i]));
            }
            for (size_t i = 0; i < planes.size(); ++i) put(i, std::move(cut[i]));
        } else if (m.slc && m.slc->layerThickness > 0.0f) {
            const double t = m.slc->layerThickness;
            std::vector<Paths> cut(planes.size());
            parallelFor(planes.size(), threads, [&](size_t i) {
                // The SLC layer whose slab [z_k, z_k + thickness) holds the plane.
                const double k = std::floor((planes[i] - m.slc->minZ) / t);
                if (k < 0.0 || k >= double(m.slc->layers.size())) return;
                Paths contours;
                for (const auto& c : m.slc->layers[size_t(k)]) {
                    Path p;
                    p.reserve(c.size());
                    for (const auto& v : c) p.emplace_back(toUnits(v.x), toUnits(v.y));
                    if (p.size() >= 3) contours.push_back(std::move(p));
                }
                cut[i] = unionEvenOdd(contours);
            });
            for (size_t i = 0; i < planes.size(); ++i) put(i, std::move(cut[i]));
        }
        report(p0 + (p1 - p0) * 0.6 * double(k + 1) / double(g.items.size()));
    }

    const double tree = s.treeSupport.deltaXY, line = s.lineSupport.deltaXY;
    const double frag = s.shell.fragThresholdRatio / 100.0 * w * w;
    parallelFor(n, threads, [&](size_t i) {
        LayerCut& c = cuts[i];
        for (int t = 0; t < 2; ++t) {
            // By winding: where a mesh with holes lost an outline, its holes stay empty.
            Paths region = unionPositive(raw[i][size_t(t * 3)]);
            if (i == 0)
                for (const auto& extra : firstExtra)
                    region = unite(region, unionPositive(extra[size_t(t * 3)]));
            if (s.dimension.enable)
                region = adjustDimensions(region, s.dimension.outerOfs, s.dimension.innerOfs);
            region = intersection(region, box);
            // Specks of the cut (contours, outer or hole, enclosing less than the fragment
            // area) are noise, not parts.
            if (frag > 0.0 && !region.empty())
                region.erase(std::remove_if(region.begin(), region.end(),
                                            [&](const Path& p) { return std::fabs(ClipperLib::Area(p)) < frag * kScale * kScale; }),
                             region.end());
            c.model[t] = std::move(region);
        }
        // With one tool's models only, they are all the models (a boolean's result already).
        c.allModels = c.model[1].empty() ? c.model[0] : c.model[0].empty() ? c.model[1] : unite(c.model[0], c.model[1]);
        for (int t = 0; t < 2; ++t) {
            for (int kind : {kTree, kLine}) {
                const Paths& r = raw[i][size_t(t * 3 + 1 + kind)];
                if (r.empty()) continue;
                Paths sup = intersection(unionNonZero(r), box);
                if (kind == kLine) {
                    // Pieces closer than the union distance merge; the expansion widens them.
                    const double join = s.lineSupport.areaUnionMaxDist / 2.0;
                    sup = offset(offset(sup, join + s.lineSupport.margin, true), -join, true);
                    sup = intersection(sup, box);
                }
                sup = difference(sup, offset(c.allModels, kind == kTree ? tree : line));
                c.support[t][kind] = std::move(sup);
            }
        }
        std::array<Paths, 6>().swap(raw[i]);
    });
    report(p1);
    return cuts;
}

void Planner::adjustSupports(const Group& g, std::vector<LayerCut>& cuts) const
{
    // Line supports keep deltaZ below the models: the layers of a model within that height
    // above take their area away.
    const size_t n = cuts.size();
    std::vector<Paths> trimmed(n);
    parallelFor(n, threads, [&](size_t i) {
        for (int t = 0; t < 2; ++t) {
            Paths& sup = cuts[i].support[t][kLine];
            if (sup.empty() || s.lineSupport.deltaZ <= 0.0f) continue;
            const double top = g.bottoms[i] + g.thicknesses[i] + s.lineSupport.deltaZ;
            Paths above;
            for (size_t j = i + 1; j < n && g.bottoms[j] < top - 1e-9; ++j)
                above = unite(above, cuts[j].allModels);
            if (!above.empty()) trimmed[i] = above;
        }
    });
    for (size_t i = 0; i < n; ++i) {
        LayerCut& c = cuts[i];
        if (!trimmed[i].empty())
            for (int t = 0; t < 2; ++t)
                if (!c.support[t][kLine].empty())
                    c.support[t][kLine] = difference(c.support[t][kLine], offset(trimmed[i], s.lineSupport.deltaXY));
        Paths printed;
        for (int t = 0; t < 2; ++t)
            for (int kind : {kTree, kLine})
                if (!c.support[t][kind].empty()) printed = unite(printed.empty() ? c.allModels : printed, c.support[t][kind]);
        c.printed = std::move(printed);
    }
}

std::vector<LayerContext> Planner::contexts(const Group& g, const std::vector<LayerCut>& cuts) const
{
    const size_t n = cuts.size();
    std::vector<LayerContext> ctx(n);
    const int below = s.infill.bottomSolidCnt, above = s.infill.topSolidCnt;
    // Upright walls cut the same on neighbouring layers: nothing to intersect.
    auto meet = [](const Paths& a, const Paths& b) {
        return a == b ? a : a.empty() || b.empty() ? Paths() : intersection(a, b);
    };
    // The models' common area over each run of `len` layers from j (j + len <= n). The run
    // under a layer is the run over the layer `below + 1` layers down, so with as many solid
    // layers above as below one set of runs serves both. They are worked out for a block of
    // layers at a time and dropped once no later layer reads them: held for all layers beside
    // the covers, they were the largest part of the peak memory.
    struct Runs {
        size_t len = 0;
        std::vector<Paths> at;
        std::vector<char> made;
    };
    auto runsOf = [&](int len) {
        Runs r;
        r.len = size_t(std::max(len, 0));
        const size_t count = len > 0 && size_t(len) <= n ? n - size_t(len) + 1 : 0;
        r.at.resize(count);
        r.made.assign(count, 0);
        return r;
    };
    std::vector<size_t> todo;
    auto make = [&](Runs& r, long from, long to) {
        todo.clear();
        for (long j = std::max(from, 0L); j < std::min(to, long(r.at.size())); ++j)
            if (!r.made[size_t(j)]) todo.push_back(size_t(j)), r.made[size_t(j)] = 1;
        parallelFor(todo.size(), threads, [&](size_t k) {
            const size_t j = todo[k];
            Paths run = cuts[j].allModels;
            for (size_t m = 1; m < r.len && !run.empty(); ++m) run = meet(run, cuts[j + m].allModels);
            r.at[j] = std::move(run);
        });
    };
    auto drop = [](Runs& r, long before) {
        for (long j = 0; j < std::min(before, long(r.at.size())); ++j) Paths().swap(r.at[size_t(j)]);
    };
    Runs runsBelow = runsOf(below), runsAboveOwn = above == below ? Runs() : runsOf(above);
    Runs& runsAbove = above == below ? runsBelow : runsAboveOwn;
    const long lb = below;
    constexpr size_t kBlock = 64;
    for (size_t a = 0; a < n; a += kBlock) {
        const size_t b = std::min(n, a + kBlock);
        make(runsBelow, long(a) - lb, long(b) - lb);
        make(runsAbove, long(a) + 1, long(b) + 1);
        parallelFor(b - a, threads, [&](size_t k) {
            const size_t li = a + k;
            LayerContext& c = ctx[li];
            if (s.bridge.enable && li > 0 && cuts[li].allModels != cuts[li - 1].allModels) {
                Paths air = difference(cuts[li].allModels, offset(cuts[li - 1].allModels, 0.5 * w));
                if (areaMm2(air) >= s.bridge.minArea) c.overhang = std::move(air);
            }
            // Solid wherever one layer within the solid counts above or below lacks model area:
            // sloped and stepped tops get their whole skin. None where the counts reach past the
            // first or last layer.
            c.coverAll = below == 0 && above == 0;
            if (!c.coverAll && li >= size_t(below) && li + size_t(above) < n) {
                if (below == 0) c.cover = runsAbove.at[li + 1];
                else if (above == 0) c.cover = runsBelow.at[li - size_t(below)];
                else c.cover = meet(runsBelow.at[li - size_t(below)], runsAbove.at[li + 1]);
            }
            if (s.infill.insideSolidInterval > 0) {
                const int cycle = s.infill.insideSolidInterval + s.infill.insideSolidCnt;
                c.insideSolid = int(li) % cycle >= s.infill.insideSolidInterval;
            }
        });
        // Later layers read the runs from b - below on (under them) and from b + 1 (over them).
        drop(runsBelow, std::min(long(b) - lb, long(b) + 1));
        if (&runsAbove != &runsBelow) drop(runsAbove, long(b) + 1);
    }

    // Stacks of layers whose sparse (or strength-solid) infill one layer prints at their
    // combined height: the area that is sparse in all of them, where it is big enough.
    // A stack covers what every one of its layers fills: inside the shells as far as the
    // infill reaches into them, and a line from where solid skin begins (it grows that far).
    // A stack that stopped short of the shells would leave each layer a sliver along them,
    // printed as a trail of short pieces.
    const int shellCount = std::max(0, int(s.shell.count));
    const double areaInset = shellCount > 0 ? w + (shellCount - 1) * w * (1.0 - s.shell.innerOverlapRatio) -
                                                  s.infill.overlapRatio * w
                                            : 0.0;
    const bool stacking = s.infill.sparseCombineCnt > 1 || (s.infill.solidCombineCnt > 1 && s.infill.insideSolidInterval > 0);
    // The stacks first (cheap), then their common areas on all threads.
    std::vector<std::pair<size_t, size_t>> stacks;
    for (size_t li = stacking ? 1 : n; li < n;) {  // the first layer stands alone
        const bool solid = ctx[li].insideSolid;
        const int want = solid ? s.infill.solidCombineCnt : s.infill.sparseCombineCnt;
        size_t end = li + 1;
        while (end < n && int(end - li) < want && ctx[end].insideSolid == solid) ++end;
        if (end - li >= 2) stacks.emplace_back(li, end);
        li = end;
    }
    parallelFor(stacks.size(), threads, [&](size_t k) {
        const auto [first, end] = stacks[k];
        if (ctx[first].coverAll) return;
        // What each layer fills (its models a shell's depth in, its cover a line in), common
        // to the stack: taken in as one region, since shrinking commutes with intersecting.
        Paths model = cuts[first].allModels, cover = ctx[first].cover;
        for (size_t j = first + 1; j < end && !model.empty() && !cover.empty(); ++j) {
            model = meet(model, cuts[j].allModels);
            cover = meet(cover, ctx[j].cover);
        }
        // The common area lies within both: where either holds too little, the offsets are
        // not needed to tell that the stack is not worth its while.
        if (model.empty() || cover.empty() ||
            std::min(areaMm2(model), areaMm2(cover)) < s.infill.minCombineLayerArea)
            return;
        const Paths common = cover == model ? offset(model, -std::max(areaInset, w))
                                            : intersection(offset(model, -areaInset), offset(cover, -w));
        if (common.empty() || areaMm2(common) < s.infill.minCombineLayerArea) return;
        double height = 0.0;
        for (size_t j = first; j < end; ++j) {
            height += g.thicknesses[j];
            if (j + 1 < end) ctx[j].stacked = common;
        }
        ctx[end - 1].stackTop = std::move(common);
        ctx[end - 1].stackHeight = height;
    });

    if (s.holeInfill.enable) {
        // Roofs from the top down: what the models cover somewhere above each layer.
        Paths roof;
        for (size_t k = n; k-- > 0;) {
            ctx[k].roof = roof;
            roof = unite(roof, cuts[k].allModels);
        }
        // Layers since a hole's roof first covered it, for the solid floor of the fill.
        int run = 0;
        for (size_t k = 0; k < n; ++k) {
            const Paths holes = difference(outers(cuts[k].allModels), cuts[k].allModels);
            run = intersection(holes, ctx[k].roof).empty() ? 0 : run + 1;
            ctx[k].holeFloor = run;
        }
    }
    return ctx;
}

// Where a closed loop starts.
size_t Planner::seamVertex(const Path& loop, int tool, int marker, size_t loopIndex) const
{
    const size_t n = loop.size();
    if (n == 0) return 0;
    const int mode = s.shell.startMode;
    if (mode == SliceSettings::StartRandom) return static_cast<size_t>(hash01(uint64_t(marker), loopIndex) * double(n)) % n;
    if (mode == SliceSettings::StartConcave || mode == SliceSettings::StartConvex ||
        mode == SliceSettings::StartConcaveOrConvex) {
        // The sharpest corner of the asked kind whose inner angle is within its maximum; a
        // counter-clockwise outer loop turns left at convex corners (holes run clockwise, so
        // the sign is taken per loop).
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
            // The corner's angle inside the material (convex) or in the open (concave).
            const double angle = 180.0 - std::fabs(turn) * 180.0 / M_PI;
            if (convex && (mode == SliceSettings::StartConcave || angle > s.shell.maxConvexAngle)) continue;
            if (!convex && (mode == SliceSettings::StartConvex || angle > s.shell.maxConcaveAngle)) continue;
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

void Planner::shellFeatures(const Paths& island, const ShellSet& shells, size_t li, int marker,
                            double t, int tool, const LayerContext& ctx, double slow,
                            std::vector<Feature>& out, IntPoint& from) const
{
    const double base = s.baseSpeed * slow;
    const double ratio = firstRatio(s.extrusionRatio, s.shell.firstExtrusionRatio, li);
    const double outerSpeed = capSpeed(std::min(base * s.shell.outerSpeedRatio, double(s.shell.outerMaxSpeed)), li);
    const double visibleSpeed = capSpeed(std::min(base * s.shell.visibleInnerSpeedRatio,
                                                  double(s.shell.visibleInnerMaxSpeed)), li);
    const double innerSpeed = capSpeed(std::min(base * s.shell.invisibleInnerSpeedRatio,
                                                 double(s.shell.invisibleInnerMaxSpeed)), li);
    const int plan = s.shell.shellPlanType;
    const double innerWidth = w * (1.0 - s.shell.innerOverlapRatio);

    // Every loop with its depth; the outermost depth's loops get their seams.
    struct Loop {
        Path pts;
        size_t depth;
        bool outerContour;
        size_t start = 0;       // seam vertex (outermost depth)
        size_t group = 0;
    };
    std::vector<Loop> loops;
    std::vector<size_t> heads;  // the outermost depth's loops: one group each
    for (size_t depth = 0; depth < shells.loops.size(); ++depth) {
        size_t index = 0;
        for (const Path& loop : shells.loops[depth]) {
            if (loop.size() < 3) continue;
            Loop l;
            l.depth = depth;
            l.outerContour = ClipperLib::Orientation(loop);
            l.pts = loop;
            if (depth == 0) {
                if (s.fuzzySkin.enable && (l.outerContour || !s.fuzzySkin.outsideOnly))
                    l.pts = fuzz(loop, s.fuzzySkin.thickness, s.fuzzySkin.pointDist, uint64_t(marker) * 131 + index);
                l.start = seamVertex(l.pts, tool, marker, index);
                l.group = heads.size();
                heads.push_back(loops.size());
            }
            loops.push_back(std::move(l));
            ++index;
        }
    }
    // A deeper loop goes with the outermost loop it runs along: the one nearest to it within
    // its depth's distance (loops of the outer contour and of each hole print together, so the
    // nozzle finishes one before going to the next).
    std::vector<std::array<cInt, 4>> headBoxes;
    for (size_t h : heads) {
        std::array<cInt, 4> b = {loops[h].pts[0].X, loops[h].pts[0].Y, loops[h].pts[0].X, loops[h].pts[0].Y};
        for (const IntPoint& q : loops[h].pts)
            b[0] = std::min(b[0], q.X), b[1] = std::min(b[1], q.Y), b[2] = std::max(b[2], q.X), b[3] = std::max(b[3], q.Y);
        headBoxes.push_back(b);
    }
    size_t groups = heads.size();
    for (Loop& l : loops) {
        if (l.depth == 0) continue;
        const IntPoint& p = l.pts[0];
        const cInt reach = toUnits((double(l.depth) + 1.0) * w);
        size_t best = groups;
        double bestD = std::numeric_limits<double>::max();
        for (size_t g = 0; g < heads.size(); ++g) {
            const auto& b = headBoxes[g];
            if (p.X < b[0] - reach || p.X > b[2] + reach || p.Y < b[1] - reach || p.Y > b[3] + reach) continue;
            const Path& q = loops[heads[g]].pts;
            for (size_t k = 0, n = q.size(); k < n; ++k) {
                const IntPoint& c = q[k];
                const IntPoint& d = q[(k + 1) % n];
                const double dx = double(d.X - c.X), dy = double(d.Y - c.Y);
                const double len2 = dx * dx + dy * dy;
                const double u = len2 > 0 ? std::clamp((double(p.X - c.X) * dx + double(p.Y - c.Y) * dy) / len2, 0.0, 1.0) : 0.0;
                const double e = std::hypot(double(p.X - c.X) - u * dx, double(p.Y - c.Y) - u * dy);
                if (e < bestD) bestD = e, best = g;
            }
        }
        l.group = best < heads.size() ? best : groups++;
    }
    std::vector<std::vector<size_t>> members(groups);
    for (size_t i = 0; i < loops.size(); ++i) members[loops[i].group].push_back(i);
    for (auto& m : members)
        std::stable_sort(m.begin(), m.end(), [&](size_t x, size_t y) {
            return plan == SliceSettings::PlanOuterToInner ? loops[x].depth < loops[y].depth
                                                           : loops[x].depth > loops[y].depth;
        });

    // Groups nearest first, by their seam; inner loops start beside it (seam plan, or when
    // starts may not move), else where the nozzle is.
    auto groupSeam = [&](size_t g) {
        if (g < heads.size()) return loops[heads[g]].pts[loops[heads[g]].start];
        return loops[members[g].front()].pts[0];
    };
    const bool besideSeam = plan == SliceSettings::PlanSeam || !s.shell.alterableStart;
    std::vector<char> done(groups, 0);
    for (size_t n = 0; n < groups; ++n) {
        size_t g = groups;
        double bestD = std::numeric_limits<double>::max();
        for (size_t k = 0; k < groups; ++k)
            if (!done[k] && dist(from, groupSeam(k)) < bestD) bestD = dist(from, groupSeam(k)), g = k;
        done[g] = 1;
        const IntPoint seam = groupSeam(g);
        for (size_t i : members[g]) {
            Loop& l = loops[i];
            OrderedPath op;
            op.closed = true;
            size_t start = l.start;
            if (l.depth > 0) {
                if (s.shell.randInnerStart) {
                    start = static_cast<size_t>(hash01(uint64_t(marker) + 7, i) * double(l.pts.size())) % l.pts.size();
                } else {
                    const IntPoint target = besideSeam ? seam : from;
                    double best = dist(l.pts[0], target);
                    for (size_t k = 1; k < l.pts.size(); ++k)
                        if (dist(l.pts[k], target) < best) best = dist(l.pts[k], target), start = k;
                }
            }
            op.pts.assign(l.pts.begin() + long(start), l.pts.end());
            op.pts.insert(op.pts.end(), l.pts.begin(), l.pts.begin() + long(start));
            if (l.depth == 0 && plan == SliceSettings::PlanAD && !ctx.below.empty()) {
                // Anti-overrush: the outer shell slows where it hangs out over the layer below.
                const Paths support = offset(ctx.below, 0.5 * w);
                op.speedFactors.assign(op.pts.size(), 1.0f);
                for (size_t k = 0; k < op.pts.size(); ++k) {
                    const IntPoint& a = op.pts[k];
                    const IntPoint& b = op.pts[(k + 1) % op.pts.size()];
                    if (!pointInRegion(support, IntPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2)))
                        op.speedFactors[k] = s.shell.hangOuterSpeedRatioAD;
                }
            }
            const bool outerLoop = l.depth == 0 && l.outerContour;
            const Structure kind = outerLoop ? Structure::ShellOuter
                                   : l.depth == 0 ? Structure::ShellHole : Structure::ShellInner;
            Feature f = feature(kind, l.depth == 0 ? w : innerWidth, t, ratio,
                                outerLoop ? outerSpeed : l.depth == 0 ? visibleSpeed : innerSpeed);
            f.shell = true;
            from = op.pts.front();
            // Loops of one kind in a row share their feature.
            if (!out.empty() && out.back().shell && out.back().kind == f.kind && out.back().speed == f.speed &&
                out.back().width == f.width && out.back().ratio == f.ratio && !out.back().paths.empty() &&
                out.back().paths.back().closed)
                out.back().paths.push_back(std::move(op));
            else {
                f.paths.push_back(std::move(op));
                out.push_back(std::move(f));
            }
        }
    }

    // Thin walls, by their depth's kind, nearest first from where the loops ended.
    std::vector<OrderedPath> outerThin, innerThin;
    for (const ThinLine& tl : shells.thin) {
        OrderedPath op = widthPath(tl.path);
        if (s.shell.fixedThicknessPart) op.widths.clear();
        (tl.depth == 0 ? outerThin : innerThin).push_back(std::move(op));
    }
    const bool outerFirst = plan == SliceSettings::PlanOuterToInner;
    CombRegion region;
    for (int k = 0; k < 2; ++k) {
        const bool outerKind = (k == 0) == outerFirst;
        std::vector<OrderedPath>& thin = outerKind ? outerThin : innerThin;
        if (thin.empty()) continue;
        Feature f = feature(outerKind ? Structure::ShellOuter : Structure::ShellInner, outerKind ? w : innerWidth,
                            t, ratio, outerKind ? outerSpeed : innerSpeed);
        if (thin.size() > 1 && thin.size() <= 64) {
            // Ways between thin walls often leave the part (a comb's teeth): the order goes by
            // the ways inside it, so the nozzle runs down a tooth to the next one rather than
            // across the gap.
            if (region.paths.empty()) region = makeCombRegion(island);
            const double inside = s.retract.interiorEnable ? s.retract.insideEnableDistRatio * kRetractDistUnit
                                                           : std::numeric_limits<double>::max();
            f.paths = orderAlongRegion(std::move(thin), from, region, inside);
        } else {
            f.paths = orderPaths(std::move(thin), from, false);
        }
        out.push_back(std::move(f));
    }
}

Paths Planner::sparsePattern(const Paths& region, int marker, double z, double density, int shape,
                             bool hole) const
{
    Paths out;
    if (region.empty() || density <= 0.0) return out;
    const double a = s.infill.startAngle;
    auto lines = [&](double angle, double spacing) {
        Paths l = fillLines(region, angle, spacing);
        out.insert(out.end(), l.begin(), l.end());
    };
    if (hole) {
        switch (shape) {
        case SliceSettings::HoleTriangle:
            for (int k = 0; k < 3; ++k) lines(a + 60.0 * k, 3.0 * w / density);
            return out;
        case SliceSettings::HoleSineWave:
            return sineWaves(region, a, density, w);
        default:
            return honeycomb(region, a, density, w);
        }
    }
    switch (shape) {
    case SliceSettings::InfillLine:
        lines(marker % 2 ? a + s.infill.crossAngle : a, w / density);
        break;
    case SliceSettings::InfillTriangle:
        for (int k = 0; k < 3; ++k) lines(a + 60.0 * k, 3.0 * w / density);
        break;
    case SliceSettings::Infill3d:
        return gyroid(region, a, density, w, z);
    default:
        return honeycomb(region, a, density, w);
    }
    return out;
}

// The direction (degrees) along which a region is longest: its axis of least second moment.
double principalAngle(const Paths& region)
{
    double a = 0, cx = 0, cy = 0;
    for (const Path& p : region)
        for (size_t i = 0, n = p.size(); i < n; ++i) {
            const double x0 = toMm(p[i].X), y0 = toMm(p[i].Y), x1 = toMm(p[(i + 1) % n].X), y1 = toMm(p[(i + 1) % n].Y);
            const double c = x0 * y1 - x1 * y0;
            a += c, cx += (x0 + x1) * c, cy += (y0 + y1) * c;
        }
    if (std::fabs(a) < 1e-12) return 0.0;
    cx /= 3.0 * a, cy /= 3.0 * a;
    double ixx = 0, iyy = 0, ixy = 0;
    for (const Path& p : region)
        for (size_t i = 0, n = p.size(); i < n; ++i) {
            const double x0 = toMm(p[i].X) - cx, y0 = toMm(p[i].Y) - cy;
            const double x1 = toMm(p[(i + 1) % n].X) - cx, y1 = toMm(p[(i + 1) % n].Y) - cy;
            const double c = x0 * y1 - x1 * y0;
            iyy += (x0 * x0 + x0 * x1 + x1 * x1) * c;  // second moment about the y axis
            ixx += (y0 * y0 + y0 * y1 + y1 * y1) * c;
            ixy += (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) * c;
        }
    // The long axis: where the moment of the area about the axis is least.
    return 0.5 * std::atan2(ixy, iyy - ixx) * 180.0 / M_PI;
}

// Solid lines evenly spread over the region, extruded for their spacing so the region gets
// its volume; parts too narrow for lines get centre lines of their own width.
void Planner::solidFill(const Paths& region, double angle, Feature& f, IntPoint& from) const
{
    if (region.empty()) return;
    const double density = std::max(0.01f, s.infill.solidDensity);
    const double gap = s.infill.maxThinwallRatio * w;
    const Paths wide = opening(region, gap / 2.0);
    std::vector<OrderedPath> paths;
    for (const Paths& piece : islands(wide)) {
        double spacing = w / density;
        Paths lines = fillLinesEven(piece, angle, w / density, spacing);
        const float width = float(std::min(spacing, 2.0 * w) * density);
        for (OrderedPath& op : asPaths(lines, false)) {
            op.widths.assign(op.pts.size(), width);
            paths.push_back(std::move(op));
        }
    }
    const double minWidth = s.shell.minThinwallRatio * w;
    const bool some = areaMm2(region) - areaMm2(wide) >= minWidth * w;
    const Paths narrow = some ? wallPieces(difference(region, wide), minWidth, minWidth * w) : Paths();
    if (!narrow.empty()) {
        // Gap fill: each narrow piece gets lines along its length, as many as its width
        // holds at up to maxThinwallRatio widths each, so a strip gets one line of its own
        // width. Widths come in steps of thinwallRatioStep / thinwallStepCnt of a width.
        const double step = s.infill.thinwallRatioStep * w / std::max(1, int(s.infill.thinwallStepCnt));
        const double trim = s.infill.thinwallTirmRatio * w;
        for (const Paths& piece : islands(narrow)) {
            double spacing = gap;
            const Paths lines = fillLinesEven(piece, principalAngle(piece), gap, spacing);
            // A piece narrowing along its length gets the width that gives it its area.
            double length = 0.0;
            for (const Path& l : lines) length += lengthMm(l, false);
            if (length <= 0.0) continue;
            const double fit = std::min(spacing, areaMm2(piece) / length);
            const float width = float(std::max(step, std::round(fit / step) * step));
            for (const Path& l : lines) {
                if (l.size() != 2) continue;
                const double len = dist(l[0], l[1]) / kScale;
                if (len <= 2.0 * trim) continue;
                const double f = trim / len;
                OrderedPath op;
                op.pts = {IntPoint(l[0].X + cInt(std::llround(f * double(l[1].X - l[0].X))), l[0].Y + cInt(std::llround(f * double(l[1].Y - l[0].Y)))),
                          IntPoint(l[1].X - cInt(std::llround(f * double(l[1].X - l[0].X))), l[1].Y - cInt(std::llround(f * double(l[1].Y - l[0].Y))))};
                op.widths.assign(2, width);
                paths.push_back(std::move(op));
            }
        }
    }
    std::vector<OrderedPath> ordered = orderPaths(std::move(paths), from, false);
    f.paths.insert(f.paths.end(), std::make_move_iterator(ordered.begin()), std::make_move_iterator(ordered.end()));
}

// The direction of a bridge's lines (degrees): the one whose lines cover the most of the gap
// while resting on the model below at both ends. Ties, and gaps that no line crosses from
// support to support, go to the direction whose longest line over the gap is shortest.
double Planner::bridgeAngle(const Paths& gap, const Paths& span, const Paths& below) const
{
    const Paths anchors = intersection(span, below);
    // An end rests when the line is on the model a little way in from it.
    const double in = 0.5 * w * kScale;
    auto rests = [&](const IntPoint& end, const IntPoint& other) {
        const double len = dist(end, other);
        if (len <= 2.0 * in) return false;
        const double f = in / len;
        return pointInRegion(anchors, IntPoint(end.X + cInt(std::llround(f * double(other.X - end.X))),
                                               end.Y + cInt(std::llround(f * double(other.Y - end.Y)))));
    };
    const int res = std::max(1, int(s.bridge.angleResolution));
    double bestAngle = 0.0, bestCover = 0.0, bestLongest = std::numeric_limits<double>::max();
    for (int a = 0; a < 180; a += res) {
        Paths anchored;
        if (!anchors.empty())
            for (const Path& l : fillLines(span, a, w))
                if (l.size() == 2 && rests(l[0], l[1]) && rests(l[1], l[0])) anchored.push_back(l);
        double cover = 0.0, longest = 0.0;
        for (const Path& l : clipOpen(anchored, gap)) cover += lengthMm(l, false);
        for (const Path& l : fillLines(gap, a, w)) longest = std::max(longest, lengthMm(l, false));
        const bool more = cover > bestCover + 1e-6 * (1.0 + bestCover);
        const bool tie = !more && cover >= bestCover - 1e-6 * (1.0 + bestCover);
        if (more || (tie && longest < bestLongest - 1e-9)) bestAngle = a, bestCover = cover, bestLongest = longest;
    }
    return bestAngle;
}

void Planner::islandFeatures(const Paths& island, size_t li, int marker, double t, double z,
                             float density, const LayerContext& ctx, int tool,
                             std::vector<Feature>& out, IntPoint& from) const
{
    const bool first = li == 0;
    const double islandArea = areaMm2(island);
    // Small islands slow down in proportion to their area.
    auto slowFor = [&](double threshold) {
        return threshold > 0.0 && islandArea < threshold ? std::max(0.1, islandArea / threshold) : 1.0;
    };
    ShellParams sp;
    sp.count = std::max(0, int(s.shell.count));
    sp.width = w;
    sp.innerSpacing = w * (1.0 - s.shell.innerOverlapRatio);
    // The first layer prints whatever it holds: a contact narrower than a line still prints.
    sp.minThin = first ? 0.02 : s.shell.minThinwallRatio * w;
    sp.maxSingle = s.shell.maxThinwallRatio * w;
    sp.trim = first ? 0.0 : s.shell.thinwallTirmRatio * w;
    sp.minInnerArea = s.shell.minInnerShellRatio * s.shell.minInnerShellRatio * w * w;
    const ShellSet shells = makeShells(island, sp);
    shellFeatures(island, shells, li, marker, t, tool, ctx, slowFor(s.shell.decSpeedAreaThreshold), out, from);

    // Infill reaches overlapRatio of a width into the innermost shell.
    // Where every depth's inset was plain, the innermost grown by less than the shells' depth
    // stays within the island: nothing to cut off.
    const double reach = s.infill.overlapRatio * w;
    Paths area = sp.count == 0 ? island
                 : shells.plain && reach < sp.width ? offset(shells.inner, reach)
                                                   : intersection(offset(shells.inner, reach), island);
    const double slow = slowFor(s.infill.decSpeedAreaThreshold);
    const double base = s.baseSpeed * slow;
    Paths solid, sparse;
    const bool fullDensity = density >= 0.999f;
    if (ctx.insideSolid || fullDensity || (ctx.cover.empty() && !ctx.coverAll)) {
        solid = area;
    } else if (ctx.coverAll) {
        sparse = area;
    } else {
        // Skin reaches a line width into the sparse region it rests on.
        solid = intersection(offset(difference(area, ctx.cover), w), area);
        sparse = difference(area, solid);
    }
    // Layers of a stack leave the stack's infill to its top layer.
    const bool stacks = !fullDensity || ctx.insideSolid;
    if (stacks && !ctx.stacked.empty()) {
        if (ctx.insideSolid) solid = difference(solid, ctx.stacked);
        else sparse = opening(difference(sparse, ctx.stacked), 0.5 * w);
    }
    if (stacks && ctx.insideSolid && !ctx.stackTop.empty()) solid = difference(solid, ctx.stackTop);
    const double solidRatio = firstRatio(s.infill.solidExtrusionRatio, s.infill.firstExtrusionRatio, li);
    const double sparseRatio = firstRatio(s.infill.sparseExtrusionRatio, s.infill.firstExtrusionRatio, li);
    const double solidAngle = s.infill.startAngle + (marker % 2 ? s.infill.crossAngle : 0);

    // Bridges: solid regions over air, big enough, each printed in the one direction that
    // lands its lines on the model below at both ends, reaching kBridgeAnchor onto it. Over
    // the model below this layer is sparse infill but for a line width of skin, so the reach
    // is taken from the whole infill area; it stays on what carries the bridge, never past a
    // narrow support's far edge.
    if (!ctx.overhang.empty() && !first && !solid.empty()) {
        const Paths air = intersection(solid, ctx.overhang);
        Feature f = feature(Structure::InfillBridge, w, t, solidRatio, capSpeed(base * s.bridge.speedRatio, li));
        Paths bridged;
        // The largest first: of a support two bridges reach, the first takes what it reaches.
        std::vector<Paths> pieces = islands(air);
        std::vector<double> areas(pieces.size());
        for (size_t k = 0; k < pieces.size(); ++k) areas[k] = areaMm2(pieces[k]);
        std::vector<size_t> order(pieces.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return areas[a] > areas[b]; });
        for (size_t k : order) {
            const Paths& piece = pieces[k];
            if (areas[k] < s.bridge.minArea) continue;
            // The piece stops half a line short of the model below (the overhang's margin).
            const Paths carried = unite(offset(piece, 0.5 * w), ctx.below);
            const Paths reach = intersection(intersection(offset(piece, kBridgeAnchor + 0.5 * w), area), carried);
            // The direction is chosen on the whole reach, whichever bridge took a shared
            // support.
            const Paths span = difference(reach, bridged);
            if (span.empty()) continue;
            const double angle = bridgeAngle(piece, reach, ctx.below);
            double spacing = w;
            for (OrderedPath& op : orderPaths(asPaths(fillLinesEven(span, angle, w, spacing), false), from, false)) {
                op.widths.assign(op.pts.size(), float(spacing));
                f.paths.push_back(std::move(op));
            }
            bridged = unite(bridged, span);
        }
        if (!f.paths.empty()) out.push_back(std::move(f));
        if (!bridged.empty()) {
            solid = difference(solid, bridged);
            sparse = difference(sparse, bridged);
            area = difference(area, bridged);
        }
    }
    if (!solid.empty()) {
        // Top surfaces print at most at the top speed.
        const double solidSpeed = capSpeed(base * s.infill.solidSpeedRatio, li);
        const bool capTop = s.infill.topMaxSpeed < base * s.infill.solidSpeedRatio;
        const Paths top = !capTop ? Paths() : ctx.above.empty() ? solid : difference(solid, ctx.above);
        const Paths inner = top.empty() ? solid : difference(solid, top);
        if (!inner.empty()) {
            Feature f = feature(Structure::InfillSolid, w, t, solidRatio, solidSpeed);
            solidFill(inner, solidAngle, f, from);
            if (!f.paths.empty()) out.push_back(std::move(f));
        }
        if (!top.empty()) {
            Feature f = feature(Structure::InfillSolid, w, t, solidRatio,
                                capSpeed(std::min(base * s.infill.solidSpeedRatio, double(s.infill.topMaxSpeed)), li));
            solidFill(top, solidAngle, f, from);
            if (!f.paths.empty()) out.push_back(std::move(f));
        }
    }
    if (stacks && !ctx.stackTop.empty()) {
        // This layer prints its stack's infill at the stack's height.
        const Paths region = ctx.insideSolid ? intersection(ctx.stackTop, area)
                                             : difference(intersection(ctx.stackTop, area), solid);
        const double h = ctx.stackHeight;
        if (ctx.insideSolid) {
            Feature f = feature(Structure::InfillSolid, w, h, solidRatio, capSpeed(base * s.infill.solidSpeedRatio, li));
            solidFill(region, solidAngle, f, from);
            if (!f.paths.empty()) out.push_back(std::move(f));
        } else if (density > 0.0f) {
            Feature f = feature(Structure::InfillSparse, w, h, sparseRatio, capSpeed(base * s.infill.sparseSpeedRatio, li));
            f.paths = orderPaths(asPaths(sparsePattern(region, marker, z, density, s.infill.shape, false), false), from, false);
            if (!f.paths.empty()) out.push_back(std::move(f));
        }
        sparse = opening(difference(sparse, ctx.stackTop), 0.5 * w);
    }
    if (!sparse.empty() && density > 0.0f) {
        Feature f = feature(Structure::InfillSparse, w, t, sparseRatio, capSpeed(base * s.infill.sparseSpeedRatio, li));
        f.paths = orderPaths(asPaths(sparsePattern(sparse, marker, z, density, s.infill.shape, false), false), from, false);
        if (!f.paths.empty()) out.push_back(std::move(f));
    }

    // Holes with model above them get a fill to carry their roof; its first layers are solid.
    if (s.holeInfill.enable && !ctx.roof.empty()) {
        const Paths holes = difference(outers(island), island);
        const Paths roofed = intersection(offset(intersection(holes, ctx.roof), s.holeInfill.overlapRatio * w - 0.5 * w), holes);
        if (!roofed.empty()) {
            const bool floor = ctx.holeFloor > 0 && ctx.holeFloor <= s.holeInfill.bottomLayerCnt;
            Feature f = feature(Structure::HoleInfill, w, t, sparseRatio,
                                capSpeed(base * s.holeInfill.speedRatio, li));
            if (floor) {
                solidFill(roofed, solidAngle, f, from);
            } else if (s.holeInfill.density > 0.0f) {
                f.paths = orderPaths(asPaths(sparsePattern(roofed, marker, z, s.holeInfill.density,
                                                           s.holeInfill.shape, true), false), from, false);
            }
            if (!f.paths.empty()) out.push_back(std::move(f));
        }
    }

    // Ironing: a pass over the top surface with little flow.
    if (s.ironing.enable) {
        const Paths top = ctx.above.empty() ? island : difference(island, ctx.above);
        const Paths region = offset(top, -s.ironing.inset);
        if (!region.empty()) {
            Feature f = feature(Structure::Ironing, s.ironing.lineSpace, t, s.ironing.extrusionRatio,
                                std::max(double(s.ironing.speed), double(s.minSpeed)));
            f.paths = orderPaths(asPaths(fillLines(region, solidAngle + 90.0, s.ironing.lineSpace), false), from, false);
            if (!f.paths.empty()) out.push_back(std::move(f));
        }
    }
}

void Planner::supportFeatures(const Group& g, const std::vector<LayerCut>& cuts, size_t li, double t,
                              int tool, std::vector<Feature>& out, IntPoint& from) const
{
    (void)g;
    const bool first = li == 0;
    const double base = s.baseSpeed;
    const Paths& tree = cuts[li].support[tool][kTree];
    if (!tree.empty()) {
        Feature f = feature(Structure::TreeSupport, w, t, first ? s.firstExtrusionRatio : s.extrusionRatio,
                            capSpeed(std::min(base * s.treeSupport.speedRatio,
                                              double(s.treeSupport.maxSpeed)), li));
        Paths loops;
        for (Paths& depth : insetLoops(tree, w, s.treeSupport.shellCnt))
            for (Path& p : depth) loops.push_back(std::move(p));
        f.paths = orderLoops(loops, from, false);
        if (!f.paths.empty()) out.push_back(std::move(f));
    }
    const Paths& line = cuts[li].support[tool][kLine];
    if (!line.empty()) {
        const double ratio = first ? s.firstExtrusionRatio : s.lineSupport.extrusionRatio;
        const double speed = capSpeed(base * s.lineSupport.speedRatio, li);
        // Over a raft the first support layer fills the part of the raft gap that the support
        // keeps (deltaRaft) while the models keep the raft's own gap.
        double height = t;
        if (first && s.raft.enable) height += std::max(0.0, double(s.raft.liftHeight) - s.lineSupport.deltaRaft);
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
        Feature f = feature(Structure::LineSupportSparse, w, height, ratio, speed);
        if (s.lineSupport.outlinePath) {
            auto loops = orderLoops(offset(line, -0.5 * w), from, false);
            f.paths.insert(f.paths.end(), loops.begin(), loops.end());
        }
        Paths lines;
        const double spacing = w / std::max(0.02f, s.lineSupport.pathDensity);
        Paths l1 = fillLines(sparse, s.lineSupport.pathAngle, spacing);
        lines.insert(lines.end(), l1.begin(), l1.end());
        if (s.lineSupport.pathShape == SliceSettings::SupportTriangle) {
            Paths l2 = fillLines(sparse, s.lineSupport.pathAngle + 60.0, spacing * 2.0);
            lines.insert(lines.end(), l2.begin(), l2.end());
        }
        auto ordered = orderOpenPaths(lines, from);
        f.paths.insert(f.paths.end(), ordered.begin(), ordered.end());
        if (!f.paths.empty()) out.push_back(std::move(f));
        if (!solid.empty()) {
            Feature top = feature(Structure::LineSupportSolid, w, height, ratio, speed);
            top.paths = orderOpenPaths(
                fillLines(solid, s.lineSupport.pathAngle + 90.0,
                          w / std::max(0.1f, s.lineSupport.topSolidDensity)),
                from);
            if (!top.paths.empty()) out.push_back(std::move(top));
        }
    }
}

std::vector<std::vector<Feature>> Planner::layerFeatures(const Group& g, const std::vector<LayerCut>& cuts,
                                                         const std::vector<LayerContext>& ctx, size_t li,
                                                         float density, std::array<std::vector<Paths>, 2>& islandsInOrder) const
{
    std::vector<std::vector<Feature>> perTool(2);
    NearContext near(ctx[li], li > 0 ? &cuts[li - 1].allModels : nullptr,
                     li + 1 < cuts.size() ? &cuts[li + 1].allModels : nullptr);
    const int marker = g.firstMarker + int(li);
    const double t = g.thicknesses[li];
    const double z = g.bottoms[li] + t;
    for (int tool = 0; tool < 2; ++tool) {
        std::vector<Feature>& out = perTool[size_t(tool)];
        IntPoint from(toUnits(tool == 0 ? s.shell.startClosestX0 : s.shell.startClosestX1),
                      toUnits(tool == 0 ? s.shell.startClosestY0 : s.shell.startClosestY1));
        std::vector<Paths> parts = std::move(islandsInOrder[size_t(tool)]);
        if (spiralFrom(li)) {
            // Vase mode: the outer contour of the biggest island only, one loop rising
            // through the layer, no seam to place: it goes on from where the last one ended.
            size_t best = parts.size();
            double bestArea = 0.0;
            for (size_t k = 0; k < parts.size(); ++k) {
                const double a = std::fabs(areaMm2(Paths{parts[k][0]}));
                if (a > bestArea) bestArea = a, best = k;
            }
            if (best == parts.size()) continue;
            Paths loop = offset(Paths{parts[best][0]}, -0.5 * w);
            if (loop.empty()) continue;
            size_t biggest = 0;
            for (size_t k = 1; k < loop.size(); ++k)
                if (std::fabs(areaMm2(Paths{loop[k]})) > std::fabs(areaMm2(Paths{loop[biggest]}))) biggest = k;
            Feature f = feature(Structure::ShellOuter, w, t, s.extrusionRatio,
                                capSpeed(std::min(double(s.baseSpeed) * s.shell.outerSpeedRatio,
                                                  double(s.shell.outerMaxSpeed)), li));
            f.spiral = true;
            OrderedPath op;
            op.pts = loop[biggest];
            op.closed = true;
            f.paths.push_back(std::move(op));
            out.push_back(std::move(f));
            continue;
        }
        supportFeatures(g, cuts, li, t, tool, out, from);
        for (const Paths& island : parts)
            islandFeatures(island, li, marker, t, z, density, near.near(island, 2.0 * w), tool, out, from);
        // A tool printing over the other tool's material of the layer below slows down there.
        if (s.speed.decelerateZExtruder && li > 0 && !out.empty() &&
            areaMm2(intersection(cuts[li].model[tool], cuts[li - 1].model[1 - tool])) > 0.5)
            for (Feature& f : out) f.speed = std::max(f.speed * s.speed.zExtruderIntfcSpeedRatio, double(s.minSpeed));
    }
    return perTool;
}

Paths Planner::towerArea(int which, double heightAbove) const
{
    const double outer = which == 0 ? s.primeTower.outerSize0 : s.primeTower.outerSize1;
    const double inner = which == 0 ? s.primeTower.innerSize0 : s.primeTower.innerSize1;
    double cx = which == 0 ? s.primeTower.posX0 : s.primeTower.posX1;
    double cy = which == 0 ? s.primeTower.posY0 : s.primeTower.posY1;
    // The base is bottomSizeRatio times the size and narrows at the gradient's angle.
    const double ratio = which == 0 ? s.primeTower.bottomSizeRatio0 : s.primeTower.bottomSizeRatio1;
    const double gradient = which == 0 ? s.primeTower.bottomGradient0 : s.primeTower.bottomGradient1;
    const double slope = std::tan(std::clamp(gradient, 1.0, 85.0) * M_PI / 180.0);
    const double size = std::max(outer, outer * ratio - 2.0 * heightAbove / slope);
    const double h = size / 2.0;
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

bool Planner::twoToolsOneSequence() const
{
    if (s.dittoPrint.enable) return false;
    bool tools[2] = {false, false};
    std::map<int, int> seqs;
    for (const SliceModel& m : models) {
        tools[toolOf(m)] = true;
        seqs[m.spec.sequence] = 1;
    }
    // A tower beside sequential prints would stand in the way of the later ones.
    return tools[0] && tools[1] && seqs.size() == 1;
}

bool Planner::towerPrinted() const
{
    if (!s.primeTower.enable || s.dittoPrint.enable || models.empty()) return false;
    std::map<int, int> seqs;
    for (const SliceModel& m : models) seqs[m.spec.sequence] = 1;
    // A placed tower is printed with one tool as well as with two; beside sequential prints
    // it would stand in the way of the later ones.
    return seqs.size() == 1;
}

void Planner::addTower(size_t li, double t, double z, bool uses[2], bool shared,
                       std::vector<std::vector<Feature>>& perTool) const
{
    const double ratio = li == 0 ? s.firstExtrusionRatio : s.extrusionRatio;
    const double speed = capSpeed(s.primeTower.speed, li);
    for (int tool = 0; tool < 2; ++tool) {
        if (!uses[tool]) continue;
        Paths area = towerArea(s.primeTower.combinedTower ? 0 : tool, z - t);
        std::vector<Paths> depths = insetLoops(area, w, 1000);
        Paths loops;
        for (size_t d = 0; d < depths.size(); ++d) {
            // One tower shared by both tools: alternate rings, so each tool builds half.
            if (shared && int(d % 2) != tool) continue;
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
    if (!base.empty()) {
        // A footprint within maxSquaredSize is primed around its bounding rectangle.
        cInt x0 = std::numeric_limits<cInt>::max(), y0 = x0, x1 = std::numeric_limits<cInt>::min(), y1 = x1;
        for (const Path& p : base)
            for (const IntPoint& q : p) x0 = std::min(x0, q.X), x1 = std::max(x1, q.X), y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
        if (std::max(toMm(x1 - x0), toMm(y1 - y0)) <= s.preExtrude.maxSquaredSize)
            base = Paths{rectangle(toMm(x0), toMm(y0), toMm(x1), toMm(y1))};
    }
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
                if (cut.size() >= 2) {
                    OrderedPath piece;
                    piece.pts = std::move(cut);
                    f.paths.push_back(std::move(piece));
                }
            }
        }
        reach += pw;  // the next tool's rings start outside this one's
        if (!f.paths.empty())
            perTool[size_t(tool)].insert(perTool[size_t(tool)].begin(), std::move(f));
    }
}

std::vector<PlannedLayer> Planner::raftLayers(const Paths& footprint, int tool, double baseZ, int firstMarker) const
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
        {r.bottomAboveLayerCnt, r.bottomAboveHeight, tool == 0 ? r.bottomAboveWidth0 : r.bottomAboveWidth1, r.bottomDensity, double(r.bottomAboveSpeed), 90.0, s.extrusionRatio},
        {r.middleLayerCnt, r.middleHeight, r.middleWidth, r.middleDensity, double(r.middleSpeed), 90.0, s.extrusionRatio},
        {r.topLayerCnt, r.topHeight, r.topWidth, r.topDensity, double(r.topSpeed), 0.0, r.topExtrusionRatio},
    };
    double z = baseZ;
    int marker = firstMarker;
    for (size_t st = 0; st < 4; ++st) {
        const Stage& stage = stages[st];
        for (int k = 0; k < stage.count; ++k, ++marker) {
            PlannedLayer L;
            L.thickness = stage.height;
            z += stage.height;
            L.z = z;
            L.raft = true;
            L.raftTop = st == 3;
            L.raftBottom = st == 0;
            // The bottom layers travel at their own speed.
            L.travelSpeed = st == 0 ? double(r.bottomTravelSpeed) : s.travelSpeed;
            if (marker == 1) L.travelSpeed = std::min<double>(L.travelSpeed, s.speed.firstLayerMaxTravel);
            L.travelRegion = region;
            L.comb = combPieces(region);
            if (s.travel.avoidCrossOutline) L.outline = makeCombRegion(region);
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

PlannedLayer Planner::padLayer(const Paths& footprint, int tool) const
{
    // One layer under the whole print, its outline and lines at the pad's density.
    PlannedLayer L;
    const Paths region = intersection(offset(footprint, s.calPad.margin, true), box);
    L.thickness = s.calPad.layerHeight;
    L.z = s.calPad.layerHeight;
    L.raft = true;
    L.travelSpeed = std::min<double>(s.travelSpeed, s.speed.firstLayerMaxTravel);
    L.travelRegion = region;
    L.comb = combPieces(region);
    if (s.travel.avoidCrossOutline) L.outline = makeCombRegion(region);
    ToolWork work;
    work.tool = tool;
    const double speed = std::max(double(s.calPad.speed), double(s.minSpeed));
    IntPoint from;
    Feature outline = feature(Structure::CalPad, w, L.thickness, s.firstExtrusionRatio, speed);
    outline.paths = orderLoops(offset(region, -w / 2.0), from, false);
    Feature lines = feature(Structure::CalPad, w, L.thickness, s.firstExtrusionRatio, speed);
    lines.paths = orderOpenPaths(fillLines(offset(region, -w), s.infill.startAngle, w / s.calPad.density), from);
    if (!outline.paths.empty()) work.features.push_back(std::move(outline));
    if (!lines.paths.empty()) work.features.push_back(std::move(lines));
    if (!work.features.empty()) L.tools.push_back(std::move(work));
    return L;
}

Paths Planner::wallBand(const Paths& footprint) const
{
    // The wall's loops stand `distance` away from everything the models ever cover (inside
    // their holes too, unless excluded).
    const Paths base = s.wall.excludeInterior ? outers(footprint) : footprint;
    const Paths inner = offset(base, s.wall.distance, true);
    const Paths outer = offset(base, s.wall.distance + s.wall.count * w, true);
    return intersection(difference(outer, inner), box);
}

Paths Planner::placedRect(double cx, double cy, double sx, double sy) const
{
    // Within the platform: the rectangle moves in (and shrinks to fit) rather than leaving it.
    const double hx = std::min(sx, double(s.platform.sizeX) - 2.0 * w) / 2.0;
    const double hy = std::min(sy, double(s.platform.sizeY) - 2.0 * w) / 2.0;
    if (hx <= 0.0 || hy <= 0.0) return {};
    const double mx = s.platform.sizeX / 2.0 - hx - w, my = s.platform.sizeY / 2.0 - hy - w;
    cx = std::clamp(cx, -std::max(0.0, mx), std::max(0.0, mx));
    cy = std::clamp(cy, -std::max(0.0, my), std::max(0.0, my));
    return intersection(Paths{rectangle(cx - hx, cy - hy, cx + hx, cy + hy)}, box);
}

std::vector<CombRegion> Planner::combPieces(const Paths& region, const Paths& parts) const
{
    std::vector<CombRegion> out;
    if (!s.travel.avoidCrossOutline || region.empty()) return out;
    // Half a line in from the outline, so a travel along the boundary never scrapes the
    // part's face; with travels through thin walls allowed, just inside the outline.
    const double inset = s.travel.traveInsideThinwall ? 0.02 : std::max(0.0, w / 2.0 - 0.01);
    // The models and the rest (supports, adhesion, towers) are kept apart: a way from one to
    // the other leaves the part.
    Paths pieces[2] = {offset(parts, -inset), {}};
    // Most layers print nothing beside the models: the rest is empty without a boolean.
    if (region != parts) pieces[1] = parts.empty() ? offset(region, -inset) : offset(difference(region, parts), -inset);
    for (Paths& inside : pieces) {
        if (inside.empty()) continue;
        // One region serves: a way between two islands leaves through one contour and comes
        // in through another, which the route refuses. Only the shortest-crossing choice needs
        // the islands apart.
        if (!s.travel.minCrossOutlineSpan) {
            out.push_back(makeCombRegion(inside));
            continue;
        }
        for (Paths& piece : islands(inside)) out.push_back(makeCombRegion(piece));
    }
    return out;
}

void Planner::addToolChangeWork(std::vector<PlannedLayer>& layers, size_t firstModelLayer) const
{
    const bool trans = s.transTower.enable, waste = s.wasteWall.enable;
    if (!trans && !waste) return;
    const Paths tower = trans ? placedRect(s.transTower.posX, s.transTower.posY, s.transTower.sizeX, s.transTower.sizeY) : Paths();
    const Paths wall = waste ? placedRect(s.wasteWall.posX, s.wasteWall.posY, s.wasteWall.sizeX, s.wasteWall.sizeY) : Paths();
    int current = -1;
    for (size_t i = firstModelLayer; i < layers.size(); ++i) {
        PlannedLayer& L = layers[i];
        if (L.tools.empty()) continue;
        if (current < 0) current = L.tools.front().tool;
        const size_t li = i - firstModelLayer;
        // The tool this layer changes to (its second one, or its only one when the last
        // layer ended with the other), or none.
        ToolWork* changed = nullptr;
        if (L.tools.size() == 2) changed = &L.tools[1];
        else if (L.tools[0].tool != current) changed = &L.tools[0];
        ToolWork& builder = changed ? *changed : L.tools.front();
        current = L.tools.back().tool;
        const double ratio = li == 0 ? s.firstExtrusionRatio : s.extrusionRatio;
        std::vector<Feature> front;
        if (!tower.empty()) {
            // After a change the new tool purges colorVolume into the tower; without one the
            // tower still grows at its least density.
            const double area = areaMm2(tower);
            double density = changed ? s.transTower.colorVolume / std::max(1e-6, area * L.thickness)
                                     : double(s.transTower.minDensity);
            density = std::clamp(density, double(s.transTower.minDensity), double(s.transTower.maxDensity));
            if (li == 0) density = std::max(density, double(s.transTower.firstMinDensity));
            Feature f = feature(Structure::TransTower, w, L.thickness, ratio, capSpeed(s.transTower.speed, li));
            IntPoint from = tower[0][0];
            f.paths = orderLoops(offset(tower, -w / 2.0), from, false);
            for (OrderedPath& op : orderOpenPaths(fillLines(offset(tower, -w), li % 2 ? 135.0 : 45.0, w / density), from))
                f.paths.push_back(std::move(op));
            if (!f.paths.empty()) front.push_back(std::move(f));
            L.travelRegion = unite(L.travelRegion, tower);
        }
        if (!wall.empty()) {
            // The new tool lays `length` mm of filament into the wall, in up to maxShellCnt
            // loops; without a change one loop keeps the wall growing.
            std::vector<Paths> depths = insetLoops(wall, w, s.wasteWall.maxShellCnt);
            Feature f = feature(Structure::WasteWall, w, L.thickness, ratio, capSpeed(s.wasteWall.speed, li));
            const double diameter = builder.tool == 0 ? s.filamentDiameter0 : s.filamentDiameter1;
            const double ePerMm = w * L.thickness * ratio / (M_PI * diameter * diameter / 4.0);
            double need = changed ? s.wasteWall.length / ePerMm : 0.0;
            IntPoint from = wall[0][0];
            for (size_t d = 0; d < depths.size(); ++d) {
                if (d > 0 && need <= 0.0) break;
                for (OrderedPath& op : orderLoops(depths[d], from, false)) {
                    need -= lengthMm(op.pts, true);
                    f.paths.push_back(std::move(op));
                }
            }
            if (!f.paths.empty()) front.push_back(std::move(f));
            L.travelRegion = unite(L.travelRegion, wall);
        }
        builder.features.insert(builder.features.begin(), std::make_move_iterator(front.begin()),
                                std::make_move_iterator(front.end()));
    }
}

SlicePlan Planner::run()
{
    SlicePlan plan;
    std::vector<Group> groups = makeGroups();
    for (const SliceModel& m : models) plan.usesTool[toolOf(m)] = true;
    const bool twoTools = twoToolsOneSequence();
    const bool tower = towerPrinted();
    Paths towerPaths;
    if (tower) {
        towerPaths = towerArea(0, 0.0);
        if (!s.primeTower.combinedTower) towerPaths = unite(towerPaths, towerArea(1, 0.0));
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
        adjustSupports(g, allCuts[gi]);
        done += share;
    }
    done = 0.0;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        const size_t n = g.bottoms.size();
        std::vector<LayerContext> ctx = contexts(g, allCuts[gi]);
        auto& features = allFeatures[gi];
        features.resize(n);
        // The islands of every layer in print order, worked out in turn: a layer starts at the
        // island where the last one ended, rather than crossing the plate back to the first.
        std::vector<std::array<std::vector<Paths>, 2>> parts(n);
        parallelFor(n, threads, [&](size_t li) {
            for (int tool = 0; tool < 2; ++tool) parts[li][size_t(tool)] = islands(allCuts[gi][li].model[tool]);
        });
        for (int tool = 0; tool < 2; ++tool) {
            IntPoint at(toUnits(tool == 0 ? s.shell.startClosestX0 : s.shell.startClosestX1),
                        toUnits(tool == 0 ? s.shell.startClosestY0 : s.shell.startClosestY1));
            for (size_t li = 0; li < n; ++li) orderIslands(parts[li][size_t(tool)], at);
        }
        std::atomic<size_t> finished{0};
        parallelFor(n, threads, [&](size_t li) {
            float density = s.infill.density;
            float listed;
            if (listValueAt(args.densities, g.firstMarker + int(li), listed))
                density = std::clamp(listed, 0.0f, 1.0f);
            features[li] = layerFeatures(g, allCuts[gi], ctx, li, density, parts[li]);
            // Only this layer reads its context: its memory goes as the features come.
            ctx[li] = LayerContext();
            const size_t f = ++finished;
            report(0.45 + 0.45 * (done + double(f) / double(n) * (double(n) / std::max<size_t>(1, totalLayers))));
        });
        done += double(n) / std::max<size_t>(1, totalLayers);
    }

    plan.openOutlines = openChains;
    std::sort(openLayers.begin(), openLayers.end());
    openLayers.erase(std::unique(openLayers.begin(), openLayers.end()), openLayers.end());
    plan.openLayers = std::move(openLayers);
    // First-layer footprint of everything, for the adhesion.
    Paths footprint = towerPaths;
    for (const auto& cuts : allCuts)
        if (!cuts.empty()) footprint = unite(footprint, printedOf(cuts[0]));
    const bool anyContent = !footprint.empty();
    if (!anyContent) return plan;

    auto firstUsed = [&](int preferred) {
        return plan.usesTool[preferred] ? preferred : (plan.usesTool[0] ? 0 : 1);
    };
    if (s.calPad.enable) plan.layers.push_back(padLayer(footprint, firstUsed(0)));
    if (s.raft.enable) {
        std::vector<PlannedLayer> raft = raftLayers(footprint, firstUsed(s.raft.extruderId), padHeight(),
                                                    int(plan.layers.size()) + 1);
        plan.layers.insert(plan.layers.end(), std::make_move_iterator(raft.begin()), std::make_move_iterator(raft.end()));
    }
    const size_t firstModelLayer = plan.layers.size();

    // Brim rings around the first layers' outlines (holes too when asked).
    Paths brimBand;
    if (s.brim.enable && !s.raft.enable) {
        const Paths base = s.brim.genInterior ? footprint : outers(footprint);
        brimBand = intersection(difference(offset(base, s.brim.margin, true),
                                           offset(base, s.brim.spaceToModel, true)),
                                box);
    }
    // The draft wall stands around all that the models ever cover, as high as they go.
    Paths wall;
    size_t wallLayers = 0;
    if (s.wall.enable && groups.size() == 1) {
        Paths all;
        for (const LayerCut& c : allCuts[0]) all = unite(all, c.allModels);
        wall = wallBand(all);
        wallLayers = allCuts[0].size();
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
            L.area = areaMm2(allCuts[gi][li].allModels);
            L.bottomOfSpiral = !spiralFrom(li) && spiralFrom(li + 1);
            L.travelSpeed = marker == 1 || li == 0 ? std::min<double>(s.travelSpeed, s.speed.firstLayerMaxTravel)
                                                   : s.travelSpeed;
            auto& perTool = allFeatures[gi][li];
            Paths travel = printedOf(allCuts[gi][li]);
            bool uses[2] = {g.usesTool[0], g.usesTool[1]};
            if (tower) {
                addTower(li, L.thickness, L.z, uses, twoTools && s.primeTower.combinedTower, perTool);
                travel = unite(travel, towerPaths);
            }
            if (!wall.empty() && li < wallLayers) {
                const int tool = firstUsed(0);
                Feature f = feature(Structure::Wall, w, L.thickness,
                                    li == 0 ? s.firstExtrusionRatio : s.wall.extrusionRatio,
                                    capSpeed(s.wall.speed, li));
                IntPoint from;
                for (Paths& depth : insetLoops(wall, w, s.wall.count))
                    for (OrderedPath& op : orderLoops(depth, from, false)) f.paths.push_back(std::move(op));
                if (!f.paths.empty()) perTool[size_t(tool)].insert(perTool[size_t(tool)].begin(), std::move(f));
                travel = unite(travel, wall);
            }
            if (gi == 0 && int(li) < s.brim.layerCnt && !brimBand.empty()) {
                const int tool = firstUsed(s.brim.extruderId);
                Feature f = feature(Structure::Brim, w, L.thickness,
                                    li == 0 ? s.firstExtrusionRatio : s.extrusionRatio,
                                    capSpeed(s.brim.speed, li));
                IntPoint from;
                for (Paths& depth : insetLoops(brimBand, w, 1000))
                    for (OrderedPath& op : orderLoops(depth, from, false)) f.paths.push_back(std::move(op));
                perTool[size_t(tool)].insert(perTool[size_t(tool)].begin(), std::move(f));
                travel = unite(travel, brimBand);
            }
            if (li == 0) {
                Paths groupFoot = printedOf(allCuts[gi][0]);
                if (gi == 0) groupFoot = unite(groupFoot, unite(brimBand, towerPaths));
                if (gi == 0 && s.raft.enable) groupFoot = unite(groupFoot, offset(footprint, s.raft.margin, true));
                addPriming(groupFoot, g, L.thickness, perTool);
            }
            L.travelRegion = std::move(travel);
            if (s.travel.avoidCrossOutline) L.partRegion = allCuts[gi][li].allModels;
            for (int tool = 0; tool < 2; ++tool)
                if (!perTool[size_t(tool)].empty())
                    L.tools.push_back(ToolWork{tool, std::move(perTool[size_t(tool)])});
            finished = std::max(finished, L.z);
            plan.layers.push_back(std::move(L));
        }
        std::vector<std::vector<std::vector<Feature>>>().swap(allFeatures[gi]);
        // The group's cuts are done with: their memory goes before the comb regions are made.
        std::vector<LayerCut>().swap(allCuts[gi]);
    }

    // Each layer starts with the tool the previous one ended with, so tools alternate.
    int current = -1;
    for (PlannedLayer& L : plan.layers) {
        if (L.tools.empty()) continue;
        if (current < 0) current = L.tools.front().tool;
        if (L.tools.size() == 2 && L.tools[1].tool == current) std::swap(L.tools[0], L.tools[1]);
        current = L.tools.back().tool;
    }
    if (twoTools) addToolChangeWork(plan.layers, firstModelLayer);
    parallelFor(plan.layers.size() - firstModelLayer, threads, [&](size_t i) {
        PlannedLayer& L = plan.layers[firstModelLayer + i];
        L.comb = combPieces(L.travelRegion, L.partRegion);
        // With combing the writer needs only the pieces and the outline.
        if (s.travel.avoidCrossOutline) {
            L.outline = makeCombRegion(L.travelRegion);
            // Most layers print nothing beside the models: one region serves as both.
            L.partIsOutline = L.partRegion == L.travelRegion;
            if (!L.partIsOutline) L.part = makeCombRegion(L.partRegion);
            Paths().swap(L.travelRegion);
            Paths().swap(L.partRegion);
        }
    });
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
