// Shells: the cheap test that lets a layer skip the search for walls too narrow for two beads
// must never skip a region that has such walls, and must pass plain regions, or it saves
// nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Shells.h"

namespace {

using namespace dezeduri;

Path polygon(const std::vector<std::pair<double, double>>& mm)
{
    Path p;
    for (const auto& [x, y] : mm) p.emplace_back(toUnits(x), toUnits(y));
    if (!ClipperLib::Orientation(p)) std::reverse(p.begin(), p.end());
    return p;
}

Path circle(double cx, double cy, double r, int n, bool hole = false)
{
    Path p;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * M_PI * k / n;
        p.emplace_back(toUnits(cx + r * std::cos(a)), toUnits(cy + r * std::sin(a)));
    }
    if (hole) std::reverse(p.begin(), p.end());
    return p;
}

// A star of `n` spikes whose radii come from a fixed pseudo-random sequence.
Path star(uint64_t seed, int n, double inner, double outer)
{
    Path p;
    uint64_t x = seed * 0x9e3779b97f4a7c15ull + 1;
    auto next = [&] {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return double(x % 10000) / 10000.0;
    };
    for (int k = 0; k < 2 * n; ++k) {
        const double a = M_PI * k / n + 0.3 * next() / n;
        const double r = k % 2 ? inner + (outer - inner) * 0.3 * next() : inner + (outer - inner) * (0.4 + 0.6 * next());
        p.emplace_back(toUnits(r * std::cos(a)), toUnits(r * std::sin(a)));
    }
    return p;
}

// What the full search finds: the wall pieces of what the inset grown back leaves uncovered.
Paths wallsFound(const Paths& region, const Paths& inside, double bead, double minThin)
{
    const Paths narrow = uncovered(region, inside, bead, minThin * bead);
    return narrow.empty() ? Paths() : wallPieces(narrow, minThin, minThin * bead);
}

struct Shape {
    std::string name;
    Paths region;
    double width;  // of its narrowest part, mm (0: none); narrower than two beads is a wall
};

std::vector<Shape> shapes()
{
    std::vector<Shape> s;
    s.push_back({"square", {polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}, 0});
    s.push_back({"disc", {circle(0, 0, 5, 96)}, 0});
    s.push_back({"ring with 2 mm walls", {circle(0, 0, 6, 96), circle(0, 0, 4, 96, true)}, 0});
    s.push_back({"L shape", {polygon({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}})}, 0});
    s.push_back({"fin of 0.5 mm on a block",
                 {polygon({{0, 0}, {10, 0}, {10, 5}, {5.25, 5}, {5.25, 9}, {4.75, 9}, {4.75, 5}, {0, 5}})}, 0.5});
    s.push_back({"fin of 0.78 mm, just under two beads",
                 {polygon({{0, 0}, {10, 0}, {10, 5}, {5.39, 5}, {5.39, 9}, {4.61, 9}, {4.61, 5}, {0, 5}})}, 0.78});
    s.push_back({"blocks joined by a 0.6 mm neck",
                 {polygon({{0, 0}, {5, 0}, {5, 2.2}, {8, 2.2}, {8, 0}, {13, 0}, {13, 5}, {8, 5}, {8, 2.8}, {5, 2.8}, {5, 5}, {0, 5}})},
                 0.6});
    s.push_back({"ring with 0.5 mm walls", {circle(0, 0, 5, 96), circle(0, 0, 4.5, 96, true)}, 0.5});
    s.push_back({"hole 0.5 mm from the edge", {polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), circle(5, 2.5, 2, 64, true)}, 0.5});
    s.push_back({"tapering wedge", {polygon({{0, -0.05}, {15, -0.5}, {15, 0.5}, {0, 0.05}})}, 0.1});
    s.push_back({"30 degree spike", {polygon({{0, 0}, {10, 0}, {10 + 8 * std::cos(M_PI / 12), 8 * std::sin(M_PI / 12)}})}, 0.01});
    Path comb{{0, 0}};
    for (int t = 0; t < 6; ++t) {
        const double x = 1.0 + 2.0 * t;
        comb.emplace_back(toUnits(x), 0);
        comb.emplace_back(toUnits(x), toUnits(-4));
        comb.emplace_back(toUnits(x + 0.6), toUnits(-4));
        comb.emplace_back(toUnits(x + 0.6), 0);
    }
    comb.emplace_back(toUnits(13), 0);
    comb.emplace_back(toUnits(13), toUnits(3));
    comb.emplace_back(0, toUnits(3));
    if (!ClipperLib::Orientation(comb)) std::reverse(comb.begin(), comb.end());
    s.push_back({"comb of 0.6 mm teeth", {comb}, 0.6});
    return s;
}

TEST(Shells, PlainInsetPassesPlainRegionsAndNeverOneWithWallsTooNarrowForTwoBeads)
{
    for (double bead : {0.4, 0.28}) {
        SCOPED_TRACE(bead);
        const double minThin = 0.4 * bead;
        for (const Shape& s : shapes()) {
            SCOPED_TRACE(s.name);
            const Paths inside = offset(s.region, -bead);
            const Paths walls = wallsFound(s.region, inside, bead, minThin);
            const bool plain = plainInset(s.region, inside, bead);
            if (s.width > 0.0 && s.width < 2.0 * bead) {
                EXPECT_FALSE(walls.empty()) << "the full search finds the narrow walls";
                EXPECT_FALSE(plain);
            } else {
                EXPECT_TRUE(walls.empty());
                EXPECT_TRUE(plain) << "a plain region passes the cheap test";
            }
        }
    }
}

TEST(Shells, PlainInsetTakesOnlyAnInsetWhoseCornersLieOnTheRegionsEdgesMovedInByTheBead)
{
    // Insets with the right number of contours and corners that are not the region's own
    // inset by the bead: the corner-by-corner walk must refuse them.
    for (const Shape& s : shapes()) {
        if (s.width > 0.0) continue;
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(plainInset(s.region, offset(s.region, -0.4), 0.4));
        EXPECT_FALSE(plainInset(s.region, offset(s.region, -0.3), 0.4)) << "another bead's inset";
        Paths moved = offset(s.region, -0.4);
        for (Path& c : moved)
            for (IntPoint& q : c) q.X += 20;  // 20 µm aside
        EXPECT_FALSE(plainInset(s.region, moved, 0.4)) << "the inset moved aside";
        Paths turned = offset(s.region, -0.4);
        for (Path& c : turned) std::reverse(c.begin(), c.end());
        EXPECT_FALSE(plainInset(s.region, turned, 0.4)) << "the inset run the other way round";
    }
}

TEST(Shells, PlainInsetNeverHidesWallsOfStarsWithSpikesOfAnyWidth)
{
    // Stars with spikes from blunt to needle-thin, insets of one and two depths: wherever the
    // full search finds walls, the cheap test says the inset is not plain.
    int plainCount = 0, withWalls = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        const int spikes = 5 + int(seed % 23);
        const double outer = 3.0 + double(seed % 7), inner = outer * (0.45 + 0.05 * double(seed % 9));
        const Paths region{star(seed, spikes, inner, outer)};
        SCOPED_TRACE(seed);
        Paths r = region;
        for (double bead : {0.4, 0.28}) {
            const Paths inside = offset(r, -bead);
            if (inside.empty()) break;
            const bool plain = plainInset(r, inside, bead);
            const Paths walls = wallsFound(r, inside, bead, 0.4 * 0.4);
            if (!walls.empty()) {
                ++withWalls;
                EXPECT_FALSE(plain);
            }
            plainCount += plain;
            r = inside;
        }
    }
    // Both kinds come up, so the table tests something either way.
    EXPECT_GT(withWalls, 20);
    EXPECT_GT(plainCount, 20);
}

TEST(Shells, ShellsOfAFinKeepItsWallLineAndOfASquareHaveNone)
{
    ShellParams p;
    p.count = 2;
    const ShellSet fin = makeShells(shapes()[4].region, p);
    ASSERT_FALSE(fin.thin.empty());
    double length = 0;
    for (const ThinLine& t : fin.thin) length += lengthMm(t.path.pts, t.path.closed);
    EXPECT_GT(length, 3.0);  // the 4 mm fin, less its trimmed ends
    EXPECT_FALSE(fin.plain);
    const ShellSet square = makeShells(shapes()[0].region, p);
    EXPECT_TRUE(square.thin.empty());
    EXPECT_EQ(square.loops.size(), 2u);
}

TEST(Shells, TheInnerRegionOfPlainShellsGrownByLessThanABeadStaysInsideTheIsland)
{
    // The infill area of an island with plain shells is their inner region grown by the
    // overlap, not cut to the island: it must lie within the island as it is.
    ShellParams p;
    p.count = 2;
    p.innerSpacing = 0.28;
    int plain = 0;
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        const ShellSet shells = makeShells(s.region, p);
        if (!shells.plain) continue;
        ++plain;
        const Paths grown = offset(shells.inner, 0.39);
        ASSERT_FALSE(grown.empty());
        EXPECT_LT(areaMm2(difference(grown, s.region)), 1e-6);
        EXPECT_NEAR(areaMm2(intersection(grown, s.region)), areaMm2(grown), 1e-6);
    }
    EXPECT_GE(plain, 3);
}

} // namespace
