#include <cmath>

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "Infill.h"
#include "MeshSlicer.h"

using namespace dezeduri;

namespace {
CutSegment seg(double ax, double ay, double bx, double by)
{
    return {IntPoint(toUnits(ax), toUnits(ay)), IntPoint(toUnits(bx), toUnits(by))};
}
// A 10 mm square as four cut segments, the last ending `gap` short of the start.
std::vector<CutSegment> square(double gap)
{
    return {seg(0, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 10), seg(0, 10, 0, gap)};
}
} // namespace

TEST(MeshSlicer, ChainsSegmentsAndMendsGapsWithinTheLimits)
{
    struct Case {
        const char* name;
        std::vector<CutSegment> segments;
        OpenPolyFix fix;
        size_t loops;
        double area;
    };
    OpenPolyFix off;
    off.enable = false;
    OpenPolyFix small;
    small.maxGapDist = 0.5;
    std::vector<CutSegment> shuffled = square(0);
    std::swap(shuffled[0], shuffled[2]);
    std::vector<CutSegment> split = square(0);
    split.push_back(split[1]);
    split[1] = seg(10, 0, 10, 5);
    split.back() = seg(10, 5, 10, 10);
    // Faces turned inside out cut to segments running backwards.
    std::vector<CutSegment> oneTurned = square(0);
    std::swap(oneTurned[1].a, oneTurned[1].b);
    std::vector<CutSegment> threeTurned = square(0);
    for (size_t i = 1; i < 4; ++i) std::swap(threeTurned[i].a, threeTurned[i].b);
    // One outline cut into two chains (the first segment taken starts mid-way), 1 mm open.
    const std::vector<CutSegment> brokenOutline = {seg(10, 0, 10, 10), seg(10, 10, 0, 10), seg(0, 10, 0, 1),
                                                   seg(0, 0, 10, 0)};
    // Two chains, each 1 mm short of the other's start: far too wide a gap to close alone.
    const std::vector<CutSegment> twoChains = {seg(0, 0, 10, 0), seg(10, 0, 10, 9), seg(10, 10, 0, 10),
                                               seg(0, 10, 0, 1)};
    const Case cases[] = {
        {"closed square in any order", shuffled, OpenPolyFix(), 1, 100.0},
        {"closed with mending off", square(0), off, 1, 100.0},
        {"chain started mid-way joins exactly", split, off, 1, 100.0},
        {"a side turned joins exactly, the loop keeps its way", oneTurned, off, 1, 100.0},
        {"three sides turned: the loop runs their way", threeTurned, off, 1, -100.0},
        {"gap of 1 mm mended", square(1), OpenPolyFix(), 1, 100.0},
        {"gap of 1 mm closes onto its own start with mending off", square(1), off, 1, 100.0},
        {"an outline in two chains closes across its gap with mending off", brokenOutline, off, 1, 100.0},
        {"two chains joined across their gaps", twoChains, OpenPolyFix(), 1, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t forced = 0;
        const Paths loops = chainSegments(c.segments, c.fix, &forced);
        ASSERT_EQ(loops.size(), c.loops);
        EXPECT_NEAR(areaMm2(loops), c.area, 1e-6);
        EXPECT_EQ(forced, 0u);
    }
}

TEST(MeshSlicer, OutlinesTheLimitsLeaveOpenCloseInsideTheCutAndAreCounted)
{
    struct Case {
        const char* name;
        std::vector<CutSegment> segments;
        OpenPolyFix fix;
        size_t loops, forced;
        double area;
    };
    OpenPolyFix off;
    off.enable = false;
    OpenPolyFix small;
    small.maxGapDist = 0.5;
    OpenPolyFix strict;
    strict.maxGapRatio = 0.01;
    const std::vector<CutSegment> twoChains = {seg(0, 0, 10, 0), seg(10, 0, 10, 9), seg(10, 10, 0, 10),
                                               seg(0, 10, 0, 1)};
    // A square hole (clockwise) open by 4 mm: closed straight it would shrink into the air it
    // had; it closes round a half circle of 2 mm radius into the solid instead.
    const std::vector<CutSegment> hole = {seg(0, 0, 0, 10), seg(0, 10, 10, 10), seg(10, 10, 10, 0), seg(10, 0, 4, 0)};
    const Case cases[] = {
        {"gap beyond the distance limit closes straight", square(1), small, 1, 1, 100.0},
        {"gap beyond the share of the length closes straight", square(1), strict, 1, 1, 100.0},
        {"two chains joined across gaps beyond the limit", twoChains, small, 1, 2, 100.0},
        {"two chains with mending off each close across their own gap", twoChains, off, 2, 2, 90.0},
        {"a hole closes round its gap", hole, small, 1, 1, -100.0 - M_PI * 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t forced = 0;
        const Paths loops = chainSegments(c.segments, c.fix, &forced);
        ASSERT_EQ(loops.size(), c.loops);
        // The half circle is a polygon of a point every millimetre or so.
        EXPECT_NEAR(areaMm2(loops), c.area, 0.25);
        EXPECT_EQ(forced, c.forced);
    }
}

TEST(MeshSlicer, UnweldedAndSlightlyOpenCubesCutLikeTheWeldedOne)
{
    const auto cube = fixtures::cube(20);
    const std::vector<double> zs = {0.1, 5.0, 19.9};
    struct Case {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
        double area;
    };
    const Case cases[] = {
        {"welded", cube, 400.0},
        {"unwelded", fixtures::unwelded(*cube), 400.0},
        {"slightly open", fixtures::slightlyOpen(*cube, 0.05f), 401.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layers = sliceMesh(*c.mesh, zs, OpenPolyFix(), 0.01, 3);
        ASSERT_EQ(layers.size(), zs.size());
        for (const Paths& loops : layers) {
            ASSERT_EQ(loops.size(), 1u);
            // Counter-clockwise: the solid is on the left.
            EXPECT_NEAR(areaMm2(loops), c.area, 0.5);
        }
    }
    // A mesh turned inside out as a whole still cuts to a counter-clockwise loop: its solid
    // stays inside.
    auto flipped = std::make_shared<zqmesh::Mesh>(*cube);
    for (size_t t = 0; t < flipped->m_indices.size(); t += 3)
        std::swap(flipped->m_indices[t + 1], flipped->m_indices[t + 2]);
    EXPECT_NEAR(areaMm2(sliceMesh(*flipped, {5.0}, OpenPolyFix(), 0.01, 1)[0]), 400.0, 1e-6);
}

TEST(Infill, LinesLieOnOneGridWhateverTheRegion)
{
    // Two different regions share the lines where they overlap, so sparse infill stacks.
    const Paths a{rectangle(-10, -10, 10, 10)};
    const Paths b{rectangle(-3, -7, 12, 4)};
    for (double angle : {0.0, 45.0, 90.0}) {
        SCOPED_TRACE(angle);
        const Paths la = fillLines(a, angle, 2.0);
        const Paths lb = fillLines(b, angle, 2.0);
        ASSERT_FALSE(lb.empty());
        const double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
        auto offsetOf = [&](const Path& p) {
            return (-toMm(p[0].X) * s + toMm(p[0].Y) * c) / 2.0;  // in spacings
        };
        for (const Path& p : lb) EXPECT_NEAR(offsetOf(p), std::round(offsetOf(p)), 1e-3);
        // The full square at spacing 2 mm: 10 or 11 lines depending on the angle's grid.
        EXPECT_GE(la.size(), 10u);
        double len = 0;
        for (const Path& p : la) len += lengthMm(p, false);
        EXPECT_NEAR(len, 400.0 / 2.0, 25.0);
    }
}
