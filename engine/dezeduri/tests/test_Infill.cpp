// Sparse infill patterns: the line length they lay per area gives the density asked for; the
// order lines are printed in keeps every line and shortens the travels between them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <functional>

#include <gtest/gtest.h>

#include "Infill.h"

namespace {

using namespace dezeduri;

TEST(InfillPatterns, LineLengthPerAreaGivesTheDensity)
{
    const Paths square{rectangle(-20, -20, 20, 20)};
    const double w = 0.4, area = 1600.0;
    struct Case {
        const char* name;
        std::function<Paths(double density, double z)> make;
    };
    const Case cases[] = {
        {"lines", [&](double d, double) { return fillLines(square, 45, w / d); }},
        {"honeycomb", [&](double d, double) { return honeycomb(square, 45, d, w); }},
        {"sine waves", [&](double d, double) { return sineWaves(square, 45, d, w); }},
        {"gyroid", [&](double d, double z) { return gyroid(square, 45, d, w, z); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (double density : {0.1, 0.15, 0.3}) {
            SCOPED_TRACE(density);
            // The gyroid changes with height: its layers over 20 mm (several cells) together.
            double sum = 0, most = 0;
            const int layers = 100;
            for (int k = 0; k < layers; ++k) {
                double length = 0;
                for (const Path& p : c.make(density, 0.2 * k)) length += lengthMm(p, false);
                sum += length;
                most = std::max(most, length);
            }
            EXPECT_NEAR(sum / layers * w / area, density, 0.03 * density);
            // No layer draws a curve twice.
            EXPECT_LT(most * w / area, 1.35 * density);
        }
    }
}

// Sparse patterns lie on fixed grids, so their paths often meet a region's boundary exactly:
// a point of the path on an edge, the path through a corner it only touches, a stretch along
// an edge. Whatever the path does there, what is kept lies in the region and nothing inside
// is lost.
TEST(InfillPatterns, ClippedPathsKeepWhatLiesInsideWhereTheyMeetTheBoundaryExactly)
{
    auto pt = [](double x, double y) { return IntPoint(toUnits(x), toUnits(y)); };
    const Paths square{rectangle(0, 0, 10, 10)};
    Path hole = rectangle(3, 3, 7, 7);
    std::reverse(hole.begin(), hole.end());
    const Paths framed{rectangle(0, 0, 10, 10), hole};
    struct Case {
        const char* name;
        const Paths* region;
        Path path;
        double inside, onBoundary;  // mm of the path strictly inside, and along the boundary
    };
    const Case cases[] = {
        {"a point on an edge where the path turns out", &square,
         {pt(5, 5), pt(10, 5), pt(15, 5), pt(15, 2), pt(5, 2)}, 10, 0},
        {"starting on an edge and leaving", &square, {pt(10, 5), pt(15, 5), pt(15, 8), pt(5, 8)}, 5, 0},
        {"through a corner it only touches", &square, {pt(5, 15), pt(15, 5)}, 0, 0},
        {"through a corner it crosses", &square, {pt(-5, -5), pt(5, 5)}, std::hypot(5, 5), 0},
        {"along an edge, then in", &square, {pt(-5, 0), pt(15, 0), pt(15, 5), pt(5, 5)}, 5, 10},
        {"touching a hole's corner from inside", &framed, {pt(1, 5), pt(5, 1)}, std::hypot(4, 4), 0},
        {"along a hole's edge", &framed, {pt(1, 3), pt(9, 3)}, 4, 4},
        {"ending on an edge", &square, {pt(-5, 5), pt(5, 5), pt(5, 10)}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(reversed ? "run backwards" : "run forwards");
            Path path = c.path;
            if (reversed) std::reverse(path.begin(), path.end());
            double kept = 0;
            for (const Path& piece : clipOpenFast({path}, *c.region)) {
                kept += lengthMm(piece, false);
                // Every 50 um along the piece lies in the region (its boundary included).
                for (size_t i = 0; i + 1 < piece.size(); ++i) {
                    const IntPoint& a = piece[i];
                    const IntPoint& b = piece[i + 1];
                    const int n = std::max(1, int(dist(a, b) / 50.0));
                    for (int k = 0; k <= n; ++k) {
                        const IntPoint q(a.X + (b.X - a.X) * k / n, a.Y + (b.Y - a.Y) * k / n);
                        if (!pointInRegion(*c.region, q)) {
                            ADD_FAILURE() << "(" << toMm(q.X) << ", " << toMm(q.Y) << ") is outside";
                            break;
                        }
                    }
                }
            }
            EXPECT_GE(kept, c.inside - 0.002);
            EXPECT_LE(kept, c.inside + c.onBoundary + 0.002);
        }
    }
}

} // namespace

namespace {

using namespace dezeduri;

double travelOf(const std::vector<OrderedPath>& paths, IntPoint from)
{
    double d = 0;
    for (const OrderedPath& p : paths) {
        d += dist(from, p.pts.front());
        from = p.pts.back();
    }
    return d / kScale;
}

// Short lines scattered over a square (a fixed sequence of a simple generator).
std::vector<OrderedPath> scatteredLines(size_t n)
{
    uint64_t state = 12345;
    auto next = [&](double span) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53) * span;
    };
    std::vector<OrderedPath> out;
    for (size_t i = 0; i < n; ++i) {
        const double x = next(50), y = next(50), a = next(M_PI), len = 0.5 + next(2);
        OrderedPath p;
        p.pts = {IntPoint(toUnits(x), toUnits(y)), IntPoint(toUnits(x + len * std::cos(a)), toUnits(y + len * std::sin(a)))};
        out.push_back(std::move(p));
    }
    return out;
}

TEST(Infill, OrderedLinesAreTheGivenOnesOnceEachWithShorterTravelsThanNearestFirst)
{
    const std::vector<OrderedPath> lines = scatteredLines(400);
    const IntPoint start(0, 0);
    IntPoint from = start;
    const std::vector<OrderedPath> ordered = orderPaths(lines, from, false);

    // Every line once, either way round; `from` ends at the last line's end.
    ASSERT_EQ(ordered.size(), lines.size());
    auto key = [](const OrderedPath& p) {
        IntPoint a = p.pts.front(), b = p.pts.back();
        if (b.X < a.X || (b.X == a.X && b.Y < a.Y)) std::swap(a, b);
        return std::array<cInt, 4>{a.X, a.Y, b.X, b.Y};
    };
    std::multiset<std::array<cInt, 4>> given, got;
    for (const OrderedPath& p : lines) given.insert(key(p));
    for (const OrderedPath& p : ordered) got.insert(key(p));
    EXPECT_TRUE(given == got);
    EXPECT_EQ(from, ordered.back().pts.back());

    // Plain nearest-first: always the nearest free end next.
    std::vector<OrderedPath> greedy;
    std::vector<char> used(lines.size(), 0);
    IntPoint at = start;
    for (size_t n = 0; n < lines.size(); ++n) {
        size_t best = 0;
        bool flip = false;
        double bestD = 1e300;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (used[i]) continue;
            for (bool f : {false, true}) {
                const double d = dist(at, f ? lines[i].pts.back() : lines[i].pts.front());
                if (d < bestD) bestD = d, best = i, flip = f;
            }
        }
        used[best] = 1;
        OrderedPath p = lines[best];
        if (flip) std::swap(p.pts.front(), p.pts.back());
        at = p.pts.back();
        greedy.push_back(std::move(p));
    }
    const double mine = travelOf(ordered, start), nearest = travelOf(greedy, start);
    EXPECT_LT(mine, 0.95 * nearest) << mine << " mm against " << nearest << " mm nearest first";
}

} // namespace
