// Layers too quick to cool slow down to the least layer time.
#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "SliceRun.h"

namespace {

class Cooling : public SliceRun {};

TEST_F(Cooling, SlowedLayersTakeTheLeastLayerTime)
{
    // Parts whose layers are quicker than the least time; sparse infill printed every second
    // layer at twice the height meets the flow cap, which a plain slow-down does not pass.
    struct Case {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
        int area;  // delay.decelerateMM2
    };
    const Case cases[] = {
        {"20 mm cube", fixtures::cube(20), 600},
        {"tube", fixtures::prism({fixtures::circle(0, 0, 8, 64), fixtures::circle(0, 0, 6, 64, true)}, 0, 6), 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = measured();
        s.delay.decelerateMM2 = c.area;
        const double least = s.delay.decelerateRate * s.delay.decelerateMM2 / (s.pathWidth * s.baseSpeed);
        const SliceOutcome r = slice({c.mesh}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        int slowed = 0;
        for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
            const check::Layer& L = r.parsed.layers[i];
            EXPECT_GE(L.time, 0.99 * least) << "layer " << i + 1;
            slowed += L.time < 1.05 * least;
        }
        // Slowed just enough: most layers take about the least time, not more.
        EXPECT_GT(slowed, int(r.parsed.layers.size()) / 2);
    }
}

} // namespace
