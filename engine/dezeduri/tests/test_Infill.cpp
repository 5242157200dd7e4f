// Sparse infill patterns: the line length they lay per area gives the density asked for.
#include <cmath>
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
