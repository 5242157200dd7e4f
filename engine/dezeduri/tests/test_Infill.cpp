// Sparse infill patterns: the line length they lay per area gives the density asked for; the
// order lines are printed in keeps every line and shortens the travels between them.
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
