// Print quality measured by the G-code checker on meshes these tests make: extrusions inside
// each layer's own region, the first layer on the bed and whole, region volumes, no loops on
// top of each other, travels and retractions, cooling time, skin under sloped tops, oversized
// models, broken meshes, vase mode, the same bytes on any number of threads.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "SliceRun.h"
#include "TravelShapes.h"

namespace {

using MeshPtr = std::shared_ptr<zqmesh::Mesh>;

struct QualityModel {
    const char* name;
    std::function<std::vector<MeshPtr>()> make;
};

std::vector<fixtures::Contour> holesPlate()
{
    std::vector<fixtures::Contour> c{fixtures::rect(-17, -14, 17, 14)};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) c.push_back(fixtures::circle(-13 + 6.5 * i, -9.75 + 6.5 * j, 1.25, 32, true));
    return c;
}

const std::vector<QualityModel>& qualityModels()
{
    using namespace fixtures;
    static const std::vector<QualityModel> models = {
        {"cone on its tip cut flat at 0.3 mm", [] { return std::vector<MeshPtr>{frustum(0.15f, 6, 6, 64)}; }},
        {"0.3 mm ring under a tall part",
         [] {
             return std::vector<MeshPtr>{merged({prism({circle(0, 0, 5, 64), circle(0, 0, 4.7, 64, true)}, 0, 0.2f),
                                                 prism({circle(0, 0, 5, 64)}, 0.2f, 8)})};
         }},
        {"cube floating 0.1 mm above the bed", [] { return std::vector<MeshPtr>{cube(8, 0, 0, 0.1f)}; }},
        {"cube partly below the plate", [] { return std::vector<MeshPtr>{cube(10, 0, 0, -4)}; }},
        {"1.3 mm ring", [] { return std::vector<MeshPtr>{prism({circle(0, 0, 6, 96), circle(0, 0, 4.7, 96, true)}, 0, 4)}; }},
        {"wall tapering from 0.1 to 1 mm",
         [] { return std::vector<MeshPtr>{prism({{{-7.5, -0.05}, {7.5, -0.5}, {7.5, 0.5}, {-7.5, 0.05}}}, 0, 3)}; }},
        {"3 mm screw tip", [] { return std::vector<MeshPtr>{prism({circle(0, 0, 1.5, 48)}, 0, 4)}; }},
        {"hollow box with 0.8 mm walls",
         [] { return std::vector<MeshPtr>{merged({box(-10, -10, 0, 10, 10, 10), inverted(*box(-9.2f, -9.2f, 0.8f, 9.2f, 9.2f, 9.2f))})}; }},
        {"0.6 mm fin", [] { return std::vector<MeshPtr>{box(-8, -0.3f, 0, 8, 0.3f, 6)}; }},
        {"two overlapping cubes", [] { return std::vector<MeshPtr>{merged({cube(10, -3, -2), cube(10, 3, 2)})}; }},
        {"part with 20 holes", [] { return std::vector<MeshPtr>{prism(holesPlate(), 0, 3)}; }},
        {"sloped top", [] { return std::vector<MeshPtr>{wedge(-10, -6, 10, 6, 1, 6)}; }},
        {"stepped top", [] { return std::vector<MeshPtr>{merged({box(-10, -6, 0, 10, 6, 2), box(-10, -6, 2, 0, 6, 5)})}; }},
    };
    return models;
}

std::vector<const zqmesh::Mesh*> raw(const std::vector<MeshPtr>& meshes)
{
    std::vector<const zqmesh::Mesh*> out;
    for (const auto& m : meshes) out.push_back(m.get());
    return out;
}

// A shape to slice and the model its extrusions are checked against: the intact mesh, where
// the engine gets a damaged copy.
struct RegionShape {
    std::string name;
    std::vector<MeshPtr> sliced;
    std::vector<MeshPtr> reference;
};

// A hub of 6 mm radius with a 2 mm bore and three blades 4 mm wide reaching out to 16 mm,
// one outline.
MeshPtr hub()
{
    using namespace fixtures;
    Contour outline;
    const double half = std::asin(2.0 / 6.0);  // where a blade's edges meet the hub
    for (int k = 0; k < 3; ++k) {
        const double a = 2.0 * M_PI * k / 3.0, next = a + 2.0 * M_PI / 3.0;
        const double c = std::cos(a), s = std::sin(a);
        // Out along the blade's right edge, across its tip, back along its left edge.
        for (double along : {std::sqrt(32.0), 16.0})
            outline.emplace_back(along * c + 2.0 * s, along * s - 2.0 * c);
        for (double along : {16.0, std::sqrt(32.0)})
            outline.emplace_back(along * c - 2.0 * s, along * s + 2.0 * c);
        // The hub's arc to the next blade.
        for (int j = 1; j < 16; ++j) {
            const double t = a + half + (next - a - 2.0 * half) * j / 16.0;
            outline.emplace_back(6.0 * std::cos(t), 6.0 * std::sin(t));
        }
    }
    return prism({outline, circle(0, 0, 2, 24, true)}, 0, 3);
}

// The mesh with one triangle gone (an open edge) and `flips` triangles from `firstFlip` on
// turned inside out.
MeshPtr damaged(const zqmesh::Mesh& mesh, size_t missing, size_t firstFlip, size_t flips)
{
    auto m = std::make_shared<zqmesh::Mesh>(mesh);
    auto& idx = m->m_indices;
    for (size_t t = firstFlip; t < firstFlip + flips; ++t) std::swap(idx[3 * t + 1], idx[3 * t + 2]);
    idx.erase(idx.begin() + long(3 * missing), idx.begin() + long(3 * missing + 3));
    m->generateNormal();
    return m;
}

// A plate with nx by ny round holes, each of its own fineness (as files from different
// tools give them): 90 edges for the first, two more for each next.
std::vector<fixtures::Contour> holedPlate(double sx, double sy, int nx, int ny, double diameter)
{
    std::vector<fixtures::Contour> c{fixtures::rect(-sx / 2, -sy / 2, sx / 2, sy / 2)};
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            c.push_back(fixtures::circle(sx * (i + 0.5) / nx - sx / 2, sy * (j + 0.5) / ny - sy / 2,
                                         diameter / 2, 90 + 2 * (i * ny + j), true));
    return c;
}

// Thin tubes across a range of sizes, a cylinder on a ring foot, a plate with many holes, a
// slab bridging two pillars and a damaged mesh: low, so that the first and top layers, where
// the faults show, are most of each print.
const std::vector<RegionShape>& regionShapes()
{
    using namespace fixtures;
    static const std::vector<RegionShape> shapes = [] {
        std::vector<RegionShape> out;
        const std::pair<double, int> tubes[] = {{10.0, 128}, {20.0, 180}, {40.0, 360}};  // edges
        for (const auto& [diameter, segments] : tubes)
            for (double wall : {0.15, 0.4, 0.8, 1.3}) {
                const double r = diameter / 2;
                auto m = prism({circle(0, 0, r, segments), circle(0, 0, r - wall, segments, true)}, 0, 1.4f);
                std::ostringstream name;
                name << "tube of " << diameter << " mm, wall " << wall << " mm";
                out.push_back({name.str(), {m}, {m}});
            }
        auto foot = merged({prism({circle(0, 0, 8, 160), circle(0, 0, 7.7, 160, true)}, 0, 0.3f),
                            prism({circle(0, 0, 8, 160)}, 0.3f, 1.5f)});
        out.push_back({"cylinder on a 0.3 mm ring foot", {foot}, {foot}});
        auto plate = prism(holedPlate(60, 50, 5, 4, 4), 0, 1.4f);
        out.push_back({"60 x 50 mm plate with 20 holes", {plate}, {plate}});
        auto bridge = merged({box(-15, -4, 0, -10, 4, 2), box(10, -4, 0, 15, 4, 2), box(-15, -4, 2, 15, 4, 3)});
        out.push_back({"slab bridging two pillars", {bridge}, {bridge}});
        // Its side faces come after the caps, two for each edge of the outline (57 points, 19
        // for each blade with its arc) and the bore: one face gone on the second blade's edge
        // at the hub, the faces of the arc before it turned.
        auto intact = hub();
        const size_t sides = intact->m_indices.size() / 3 - 2 * (57 + 24);
        out.push_back({"hub with an open edge and 14 faces turned", {damaged(*intact, sides + 38, sides + 22, 14)}, {intact}});
        return out;
    }();
    return shapes;
}

class PrintQuality : public SliceRun {};

TEST_F(PrintQuality, EveryExtrusionLiesInItsLayersOwnRegion)
{
    for (const RegionShape& shape : regionShapes()) {
        SCOPED_TRACE(shape.name);
        const SliceOutcome r = slice(shape.sliced, measured());
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_FALSE(r.parsed.layers.empty());
        const check::Sections model(raw(shape.reference));
        for (const std::string& f : check::extrusionsOutside(r.parsed, model, check::Limits{}))
            ADD_FAILURE() << f;
        // The first layer prints all of its section, however thin.
        EXPECT_GE(check::firstLayerCover(r.parsed, model, check::Limits{}), 0.95);
    }
}

TEST_F(PrintQuality, ExtrusionsStayInsideTheModelAndTheFirstLayerPrintsOnTheBed)
{
    for (const QualityModel& q : qualityModels()) {
        SCOPED_TRACE(q.name);
        const auto meshes = q.make();
        const auto s = measured();
        const SliceOutcome r = slice(meshes, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model(raw(meshes));
        for (const std::string& f : check::extrusionsOutside(r.parsed, model, check::Limits{}))
            ADD_FAILURE() << f;
        // The first layer marker holds model extrusions at the first layer's height.
        ASSERT_FALSE(r.parsed.layers.empty());
        const check::Layer& first = r.parsed.layers.front();
        double modelFilament = 0;
        for (const check::Move& m : first.moves)
            if (m.extrudes() && check::modelStructure(m.structure)) modelFilament += m.e;
        EXPECT_GT(modelFilament, 0.0);
        EXPECT_NEAR(first.z, s.firstLayerHeight, 1e-6);
        EXPECT_NEAR(first.thickness, s.firstLayerHeight, 1e-6);
        // The first layer goes at the first layer's speed at most, with the fan off.
        for (const check::Move& m : first.moves)
            if (m.extrudes()) {
                EXPECT_LE(m.feed, s.speed.firstLayerMax + 1e-6) << m.structure;
            }
        for (const std::string& c : r.parsed.startCommands) EXPECT_NE(c.rfind("M106 S", 0), 0u) << c;
        for (const std::string& c : first.commands) EXPECT_NE(c.rfind("M106 S", 0), 0u) << c;
    }
}

// Sparse infill of every pattern lies inside each layer's section: on a sponge of cubes stood
// on a corner (sharp notches on every layer, a different section at every height, as in real
// models built of cubes) and on a cylinder lying on its side (a new width on every layer, the
// pattern's grid meeting its straight edges on many heights).
TEST_F(PrintQuality, SparseInfillOfEveryPatternStaysInsideEachLayersSection)
{
    auto lying = fixtures::cylinder(10, 40, 90);
    for (zqmesh::Vector3& v : lying->m_vertices) v = zqmesh::Vector3(v.z - 20, v.y, 10 - v.x);
    lying->generateNormal();
    const std::pair<const char*, MeshPtr> shapes[] = {
        {"sponge of 400 cubes on a corner", fixtures::onCorner(*fixtures::sponge(15, 2))},
        {"cylinder 20 mm across lying on its side", lying},
    };
    using S = dezeduri::SliceSettings;
    for (const auto& [name, mesh] : shapes) {
        SCOPED_TRACE(name);
        const check::Sections model(raw({mesh}));
        for (int shape : {S::InfillLine, S::InfillTriangle, S::InfillHexagon, S::Infill3d}) {
            SCOPED_TRACE(dezeduri::infillShapeName(shape));
            auto s = measured();
            s.infill.shape = shape;
            s.infill.density = 0.2f;
            const SliceOutcome r = slice({mesh}, s);
            ASSERT_EQ(r.code, 0) << r.err;
            double sparse = 0;
            for (const check::Layer& L : r.parsed.layers)
                for (const check::Move& m : L.moves)
                    if (m.extrudes() && m.structure == "infill-sparse") sparse += m.length();
            EXPECT_GT(sparse, 100.0);
            for (const std::string& f : check::extrusionsOutside(r.parsed, model, check::Limits{}))
                ADD_FAILURE() << f;
        }
    }
}

TEST_F(PrintQuality, SlicingTwiceWritesTheSameBytesOnOneThreadAndOnMany)
{
    std::vector<std::pair<std::string, std::vector<MeshPtr>>> shapes;
    for (const QualityModel& q : qualityModels()) shapes.emplace_back(q.name, q.make());
    for (const RegionShape& r : regionShapes()) shapes.emplace_back(r.name, r.sliced);
    for (const auto& [name, meshes] : shapes) {
        SCOPED_TRACE(name);
        const SliceOutcome one = slice(meshes, measured(), {}, 1);
        const SliceOutcome many = slice(meshes, measured(), {}, 8);
        ASSERT_EQ(one.code, 0) << one.err;
        ASSERT_EQ(many.code, 0) << many.err;
        EXPECT_GT(one.gcode.size(), 1000u);
        const auto differ = std::mismatch(one.gcode.begin(), one.gcode.end(), many.gcode.begin(), many.gcode.end());
        EXPECT_TRUE(differ.first == one.gcode.end() && differ.second == many.gcode.end())
            << "first difference in line " << std::count(one.gcode.begin(), differ.first, '\n') + 1;
    }
}

TEST_F(PrintQuality, VaseModeIsOneContinuousExtrusionAfterItsBottomLayers)
{
    // A cylinder as finely faceted as files give them, and one small enough to need cooling.
    struct Case {
        const char* name;
        MeshPtr mesh;
    };
    const Case cases[] = {{"cylinder of 24 mm", fixtures::cylinder(12, 5, 200)},
                          {"cylinder of 5 mm", fixtures::cylinder(2.5f, 4, 90)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = measured();
        s.spiralize.vaseMode = true;
        const SliceOutcome r = slice({c.mesh}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const size_t bottom = size_t(s.infill.bottomSolidCnt);
        ASSERT_GT(r.parsed.layers.size(), bottom + 10);
        std::vector<const check::Move*> moves;
        for (size_t i = bottom; i < r.parsed.layers.size(); ++i) {
            for (const check::Move& m : r.parsed.layers[i].moves) moves.push_back(&m);
            for (const std::string& cmd : r.parsed.layers[i].commands)
                EXPECT_NE(cmd.rfind("G4", 0), 0u) << "layer " << i + 1 << ": " << cmd;
        }
        // From the spiral's first extrusion to the print's last, every move extrudes and rises.
        size_t first = moves.size(), last = 0;
        for (size_t k = 0; k < moves.size(); ++k)
            if (moves[k]->extrudes()) first = std::min(first, k), last = k;
        ASSERT_LT(first, last);
        for (size_t k = first; k <= last; ++k) {
            const check::Move& m = *moves[k];
            EXPECT_TRUE(m.extrudes()) << "a stop at (" << m.x0 << ", " << m.y0 << ") z " << m.z0 << ", e " << m.e;
            EXPECT_GE(m.z, m.z0 - 1e-9);
        }
    }
}

TEST_F(PrintQuality, ACubeMissingAFacePrintsWholeWithMendingOnOrOff)
{
    // Face 6 is the first of the -y side's two: every cut runs across the hole it leaves.
    const auto intact = fixtures::cube(10);
    const auto open = damaged(*intact, 6, 0, 0);
    const check::Sections model(raw({intact}));
    auto s = measured();
    const SliceOutcome whole = slice({intact}, s);
    ASSERT_EQ(whole.code, 0) << whole.err;
    for (bool mend : {true, false}) {
        SCOPED_TRACE(mend ? "mending on" : "mending off");
        s.fixOpenPoly.enable = mend;
        const SliceOutcome r = slice({open}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        for (const std::string& f : check::extrusionsOutside(r.parsed, model, check::Limits{}))
            ADD_FAILURE() << f;
        ASSERT_EQ(r.parsed.layers.size(), whole.parsed.layers.size());
        double e = 0, e0 = 0;
        for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
            for (const check::Move& m : r.parsed.layers[i].moves) e += m.extrudes() ? m.e : 0.0;
            for (const check::Move& m : whole.parsed.layers[i].moves) e0 += m.extrudes() ? m.e : 0.0;
        }
        EXPECT_NEAR(e, e0, 0.02 * e0);
    }
}

// A hole in the faces of a tube's wall: rows of 0.5 mm from `firstRow`, wall segments from
// `firstSegment` (of 96 round the outside, 48 round the bore).
struct WallHole {
    bool bore;
    int firstRow, rows;
    int firstSegment, segments;
};

// A tube as a scan gives it: outer radius 12, bore radius 4, 10 mm high, its walls in rows of
// 0.5 mm, with the faces of each hole taken out.
MeshPtr scannedTube(const std::vector<WallHole>& holes)
{
    constexpr int kRows = 20, kBore = 48, kOuter = 2 * kBore;
    auto m = std::make_shared<zqmesh::Mesh>();
    auto ring = [&](float r, int n, int row) {
        const uint32_t first = uint32_t(m->m_vertices.size());
        for (int i = 0; i < n; ++i)
            m->m_vertices.emplace_back(r * float(std::cos(2 * M_PI * i / n)), r * float(std::sin(2 * M_PI * i / n)), 0.5f * row);
        return first;
    };
    std::vector<uint32_t> outer, bore;
    for (int row = 0; row <= kRows; ++row) {
        outer.push_back(ring(12, kOuter, row));
        bore.push_back(ring(4, kBore, row));
    }
    auto holed = [&](bool inBore, int row, int segment) {
        for (const WallHole& h : holes)
            if (h.bore == inBore && row >= h.firstRow && row < h.firstRow + h.rows && segment >= h.firstSegment &&
                segment < h.firstSegment + h.segments)
                return true;
        return false;
    };
    auto& idx = m->m_indices;
    // A face, its corners counter-clockwise seen from outside, or the other way round.
    auto face = [&](bool asGiven, uint32_t a, uint32_t b, uint32_t c) {
        idx.insert(idx.end(), {a, asGiven ? b : c, asGiven ? c : b});
    };
    // A wall of quads from row to row, facing away from the axis (the bore's towards it).
    auto wall = [&](const std::vector<uint32_t>& ring, int n, bool inBore) {
        for (int row = 0; row < kRows; ++row)
            for (int i = 0; i < n; ++i) {
                if (holed(inBore, row, i)) continue;
                const uint32_t a = ring[row] + i, b = ring[row] + (i + 1) % n;
                const uint32_t c = ring[row + 1] + (i + 1) % n, d = ring[row + 1] + i;
                face(!inBore, a, b, c);
                face(!inBore, a, c, d);
            }
    };
    wall(outer, kOuter, false);
    wall(bore, kBore, true);
    // The ring caps, two outer segments to each bore segment, facing down and up.
    for (int cap : {0, kRows})
        for (int j = 0; j < kBore; ++j) {
            const uint32_t b0 = bore[cap] + j, b1 = bore[cap] + (j + 1) % kBore;
            const uint32_t o0 = outer[cap] + 2 * j, o1 = outer[cap] + 2 * j + 1, o2 = outer[cap] + (2 * j + 2) % kOuter;
            face(cap == kRows, b0, o0, o1);
            face(cap == kRows, b0, o1, b1);
            face(cap == kRows, b1, o1, o2);
        }
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

// The layer numbers a warning line names ("... on 3 layers (2, 5-6), ..."), empty without one.
std::vector<int> namedLayers(const std::string& err)
{
    std::vector<int> out;
    const size_t at = err.find("warning: holes in the mesh");
    if (at == std::string::npos) return out;
    const size_t open = err.find('(', at), close = err.find(')', at);
    std::istringstream list(err.substr(open + 1, close - open - 1));
    std::string range;
    while (std::getline(list, range, ',')) {
        const size_t dash = range.find('-');
        const int first = std::stoi(range), last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (int k = first; k <= last; ++k) out.push_back(k);
    }
    return out;
}

TEST_F(PrintQuality, AMeshWithHolesInItsWallsPrintsEveryLayerInsideItsSectionAndNamesTheLayersItClosed)
{
    // Holes of 0.8 mm (mended), 16 and 31 mm (wider than mending joins) in the outside, one
    // of 10 mm in the 25 mm bore (too wide a share of it to close), and one through the wall
    // (outside and bore).
    const std::vector<WallHole> holes = {{false, 2, 2, 0, 1},   {false, 5, 3, 10, 20}, {false, 9, 4, 50, 40},
                                         {true, 13, 3, 5, 20},  {false, 16, 3, 30, 30}, {true, 16, 3, 15, 20}};
    // The cube without its -y side: every cut is open by 10 mm.
    auto sideless = std::make_shared<zqmesh::Mesh>(*fixtures::cube(10, 0, 0, 0));
    sideless->m_indices.erase(sideless->m_indices.begin() + 12, sideless->m_indices.begin() + 18);
    sideless->generateNormal();
    struct Case {
        const char* name;
        MeshPtr sliced, intact;
        bool mend;
        float maxGap;
        std::vector<std::pair<double, double>> closedBeyond;  // heights of the layers to name
    };
    const MeshPtr tube = scannedTube(holes), intactTube = scannedTube({});
    const Case cases[] = {
        {"tube, mending on", tube, intactTube, true, 10, {{2.5, 4}, {4.5, 8}}},
        {"tube, mending off", tube, intactTube, false, 10, {{2.5, 4}, {4.5, 8}, {8, 9.5}}},
        {"cube without a side, gaps beyond mending", sideless, fixtures::cube(10, 0, 0, 0), true, 5, {{0, 10}}},
    };
    // The intact models, closed, slice alike whatever the mending settings.
    std::map<const zqmesh::Mesh*, SliceOutcome> intactSlices;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = measured();
        s.fixOpenPoly.enable = c.mend;
        s.fixOpenPoly.maxGapDist = c.maxGap;
        if (!intactSlices.count(c.intact.get())) intactSlices[c.intact.get()] = slice({c.intact}, s);
        const SliceOutcome& whole = intactSlices[c.intact.get()];
        const SliceOutcome r = slice({c.sliced}, s);
        ASSERT_EQ(whole.code, 0) << whole.err;
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model(raw({c.intact}));
        for (const std::string& f : check::extrusionsOutside(r.parsed, model, check::Limits{}))
            ADD_FAILURE() << f;
        // Every layer of the model prints, at least half of what the intact model prints there
        // (the straight edge across the widest hole, 150 degrees of the tube, leaves out the
        // third of the ring beyond it).
        ASSERT_EQ(r.parsed.layers.size(), whole.parsed.layers.size());
        std::vector<int> expected;
        for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
            double e = 0, e0 = 0;
            for (const check::Move& m : r.parsed.layers[i].moves)
                if (m.extrudes() && check::modelStructure(m.structure)) e += m.e;
            for (const check::Move& m : whole.parsed.layers[i].moves)
                if (m.extrudes() && check::modelStructure(m.structure)) e0 += m.e;
            EXPECT_GT(e, 0.5 * e0) << "layer " << i + 1;
            const check::Layer& L = r.parsed.layers[i];
            const double mid = L.z - L.thickness / 2;
            for (const auto& [z0, z1] : c.closedBeyond)
                if (mid > z0 && mid < z1) expected.push_back(int(i) + 1);
        }
        // The layers closed beyond the settings are named, and only they.
        EXPECT_EQ(namedLayers(r.err), expected) << r.err;
        EXPECT_TRUE(namedLayers(whole.err).empty()) << whole.err;
    }
}

TEST_F(PrintQuality, AModelOfOnlyOpenSurfacesIsRefusedSayingSo)
{
    // Two faces standing on the bed, a sheet of no thickness: its cuts enclose nothing,
    // however they are closed.
    auto sheet = std::make_shared<zqmesh::Mesh>();
    sheet->m_vertices = {{-5, 0, 0}, {5, 0, 0}, {5, 0, 5}, {-5, 0, 5}};
    sheet->m_indices = {0, 1, 2, 0, 2, 3};
    sheet->generateNormal();
    for (bool mend : {true, false}) {
        SCOPED_TRACE(mend ? "mending on" : "mending off");
        auto s = measured();
        s.fixOpenPoly.enable = mend;
        const SliceOutcome r = slice({sheet}, s);
        EXPECT_EQ(r.code, dezeduri::ExitNothing);
        EXPECT_NE(r.err.find("outlines are open"), std::string::npos) << r.err;
    }
}

TEST_F(PrintQuality, ShellLoopsAreNamedByTheirDepthTheWallsRoundHolesAsOuterShells)
{
    // The preview colours the surface's loops as outer shells and the loops behind them as
    // inner shells; a hole's wall is surface.
    const auto meshes = std::vector<MeshPtr>{fixtures::prism(holesPlate(), 0, 3)};
    const auto s = measured();
    const SliceOutcome r = slice(meshes, s);
    ASSERT_EQ(r.code, 0) << r.err;
    const check::Sections model(raw(meshes));
    int holeWalls = 0;
    for (size_t i = 1; i < r.parsed.layers.size(); ++i) {
        const check::Layer& L = r.parsed.layers[i];
        const auto cut = model.cut(L.z - L.thickness / 2);
        for (const check::Move& m : L.moves) {
            if (!m.extrudes() || m.structure.rfind("shell-", 0) != 0) continue;
            const double x = (m.x0 + m.x1) / 2, y = (m.y0 + m.y1) / 2;
            const double d = check::Sections::distance(cut, x, y);
            if (m.structure == "shell-outer") {
                EXPECT_NEAR(d, s.pathWidth / 2, 0.1) << "layer " << i + 1 << " at (" << x << ", " << y << ")";
                holeWalls += std::hypot(x, y) < 16.0 && std::fabs(x) < 16.5 && std::fabs(y) < 13.5;
            } else {
                EXPECT_GT(d, s.pathWidth) << "layer " << i + 1 << ": " << m.structure << " at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(holeWalls, 0);
}

TEST_F(PrintQuality, SolidRegionsGetTheirVolumeWithoutBeadsOnEachOther)
{
    for (const QualityModel& q : qualityModels()) {
        SCOPED_TRACE(q.name);
        const auto meshes = q.make();
        auto s = measured();
        s.infill.density = 1.0f;
        const SliceOutcome r = slice(meshes, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model(raw(meshes));
        const std::vector<double> ratios = check::volumeRatios(r.parsed, model, 1.0);
        // The first layer takes its whole slab, so only the layers above compare with their
        // mid-plane.
        for (size_t i = 1; i < ratios.size(); ++i) {
            EXPECT_GT(ratios[i], 0.88) << "layer " << i + 1;
            EXPECT_LT(ratios[i], 1.12) << "layer " << i + 1;
        }
        const std::vector<double> twice = check::doubleCover(r.parsed, check::Limits{});
        for (size_t i = 0; i < twice.size(); ++i) EXPECT_LT(twice[i], 0.05) << "layer " << i + 1;
    }
}

TEST_F(PrintQuality, TravelsLeavingTheOutlineAreRetracted)
{
    for (const QualityModel& q : qualityModels()) {
        SCOPED_TRACE(q.name);
        const auto meshes = q.make();
        const SliceOutcome r = slice(meshes, measured());
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model(raw(meshes));
        for (const std::string& f : check::unretractedCrossings(r.parsed, model, check::Limits{}))
            ADD_FAILURE() << f;
    }
}

TEST_F(PrintQuality, TravelsInsideTheOutlineCutRetractionsOnAPartWithManyHoles)
{
    const auto meshes = std::vector<MeshPtr>{fixtures::prism(holesPlate(), 0, 3)};
    const check::Sections model(raw(meshes));
    auto s = measured();
    s.travel.avoidCrossOutline = false;
    const SliceOutcome straight = slice(meshes, s);
    s.travel.avoidCrossOutline = true;
    const SliceOutcome combed = slice(meshes, s);
    ASSERT_EQ(straight.code, 0) << straight.err;
    ASSERT_EQ(combed.code, 0) << combed.err;
    EXPECT_GE(straight.parsed.retractions, 4 * combed.parsed.retractions)
        << straight.parsed.retractions << " against " << combed.parsed.retractions;
    EXPECT_GT(combed.parsed.retractions, 0);
    for (const auto* r : {&straight, &combed})
        for (const std::string& f : check::unretractedCrossings(r->parsed, model, check::Limits{}))
            ADD_FAILURE() << f;
    // A travel that stays within the part is retracted only when longer than the
    // retraction's least travel.
    const double least = s.retract.insideEnableDistRatio * 20.0;
    for (size_t li = 0; li < combed.parsed.layers.size(); ++li) {
        const check::Layer& L = combed.parsed.layers[li];
        for (size_t i = 0; i + 1 < L.moves.size(); ++i) {
            if (!(L.moves[i].e < 0) || L.moves[i].retracted) continue;
            double way = 0;
            size_t k = i + 1;
            for (; k < L.moves.size() && !L.moves[k].extrudes(); ++k)
                if (L.moves[k].travels()) way += L.moves[k].length();
            if (k == L.moves.size() || way == 0) continue;  // the layer's end
            EXPECT_GT(way, least - 1e-6) << "layer " << li + 1;
        }
    }
}

TEST_F(PrintQuality, SmallLayersTakeTheLeastLayerTimeAndTheFanFollowsTheLayer)
{
    const auto meshes = std::vector<MeshPtr>{fixtures::prism({fixtures::circle(0, 0, 1.5, 48)}, 0, 4)};
    struct Case {
        const char* name;
        int areaThreshold, floorSpeed;
        bool waits;
    };
    // With the defaults the tip takes its time by slowing down; with a higher threshold and
    // floor it cannot, and waits for the rest.
    const Case cases[] = {{"defaults", 50, 5, false}, {"floor reached", 150, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = measured();
        s.delay.decelerateMM2 = c.areaThreshold;
        s.minSpeed = c.floorSpeed;
        s.delay.maxDelayMsec = 6000;
        const double least = s.delay.decelerateRate * s.delay.decelerateMM2 / (s.pathWidth * s.baseSpeed);
        const SliceOutcome r = slice(meshes, s);
        ASSERT_EQ(r.code, 0) << r.err;
        bool waited = false;
        for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
            const check::Layer& L = r.parsed.layers[i];
            EXPECT_GE(L.time, least - 0.02) << "layer " << i + 1;
            for (const check::Move& m : L.moves)
                if (m.extrudes()) {
                    EXPECT_GE(m.feed, s.minSpeed - 0.01);
                }
            for (const std::string& cmd : L.commands) waited = waited || cmd.rfind("G4 P", 0) == 0;
            // The fan is on from the second layer.
            if (i == 1) {
                bool on = false;
                for (const std::string& cmd : L.commands) on = on || cmd.rfind("M106 S255", 0) == 0;
                EXPECT_TRUE(on);
            }
        }
        EXPECT_EQ(waited, c.waits);
        // Without the cooling rules the layers that had to slow down go faster.
        if (c.waits) {
            s.delay.enable = false;
            const SliceOutcome fast = slice(meshes, s);
            ASSERT_EQ(fast.code, 0);
            EXPECT_LT(fast.parsed.layers[3].time, 0.9 * r.parsed.layers[3].time);
        }
    }
}

TEST_F(PrintQuality, SlopedAndSteppedTopsGetWholeSkin)
{
    for (const char* name : {"sloped top", "stepped top", "hollow box with 0.8 mm walls"}) {
        SCOPED_TRACE(name);
        std::vector<MeshPtr> meshes;
        for (const QualityModel& q : qualityModels())
            if (std::string(q.name) == name) meshes = q.make();
        auto s = measured();
        const SliceOutcome r = slice(meshes, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model(raw(meshes));
        const std::vector<double> cover = check::skinCover(r.parsed, model, s.infill.topSolidCnt,
                                                           s.infill.bottomSolidCnt, check::Limits{});
        int needing = 0;
        for (size_t i = 0; i < cover.size(); ++i) {
            if (cover[i] < 0) continue;
            ++needing;
            EXPECT_GE(cover[i], 0.95) << "layer " << i + 1;
        }
        EXPECT_GT(needing, 5);
    }
}

TEST_F(PrintQuality, ModelOverhangingThePlatformIsRefused)
{
    struct Case {
        MeshPtr mesh;
        const char* side;
    };
    const Case cases[] = {
        {fixtures::cube(20, 45, 0), "+X"},
        {fixtures::cube(20, 0, -48), "-Y"},
        {fixtures::box(-5, -5, 0, 5, 5, 103), "top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const SliceOutcome r = slice({c.mesh}, measured());
        EXPECT_EQ(r.code, dezeduri::ExitNothing);
        EXPECT_NE(r.err.find("does not fit the platform"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.side), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Touching the edge is no overhang.
    EXPECT_EQ(slice({fixtures::cube(20, 40, 0)}, measured()).code, 0);
}

TEST_F(PrintQuality, ExtrusionStartsFromAResetAndTheHeaderNamesThePattern)
{
    const char* names[] = {"line", "triangle", "hexagon", "3dInfill"};
    for (int shape = 0; shape < 4; ++shape) {
        SCOPED_TRACE(names[shape]);
        auto s = measured();
        s.infill.shape = shape;
        const SliceOutcome r = slice({fixtures::cube(10)}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.parsed.header.at("fill_pattern"), names[shape]);
        const size_t reset = r.gcode.find("\nG92 E0\n");
        const size_t firstE = r.gcode.find(" E", r.gcode.find(";layer:"));
        ASSERT_NE(reset, std::string::npos);
        EXPECT_LT(reset, firstE);
    }
}

} // namespace

