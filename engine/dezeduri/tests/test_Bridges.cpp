// Bridges over a gap between supports: their direction and where their lines end.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "SliceRun.h"

namespace {

class Bridges : public SliceRun {};

TEST_F(Bridges, BridgeLinesRunFromSupportToSupportAndEndOnThem)
{
    // A slab 8 mm deep and 40 mm long on two pillars 20 mm apart: the short way across the
    // gap ends on the slab's own hanging sides, the long way on the pillars.
    struct Case {
        const char* name;
        bool alongX;
    };
    for (const Case c : {Case{"pillars along x", true}, Case{"pillars along y", false}}) {
        SCOPED_TRACE(c.name);
        auto box = [&](float a0, float b0, float z0, float a1, float b1, float z1) {
            return c.alongX ? fixtures::box(a0, b0, z0, a1, b1, z1) : fixtures::box(b0, a0, z0, b1, a1, z1);
        };
        const auto mesh = fixtures::merged({box(-20, -4, 0, -10, 4, 10), box(10, -4, 0, 20, 4, 10),
                                            box(-20, -4, 10, 20, 4, 12)});
        const auto s = measured();
        const SliceOutcome r = slice({mesh}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model({mesh.get()});
        const double slack = s.pathWidth / 2 + 0.01;
        int bridgeLayers = 0;
        for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
            const check::Layer& L = r.parsed.layers[i];
            // Each bridge path from its first point to its last.
            std::map<int, std::pair<const check::Move*, const check::Move*>> paths;
            for (const check::Move& m : L.moves) {
                if (!m.extrudes() || m.structure != "infill-bridge") continue;
                auto& p = paths[m.path];
                if (!p.first) p.first = &m;
                p.second = &m;
            }
            if (paths.empty()) continue;
            ++bridgeLayers;
            const auto below = model.cut(L.z - L.thickness - 0.1);
            int crossing = 0;
            for (const auto& [id, p] : paths) {
                const double ax = p.first->x0, ay = p.first->y0, bx = p.second->x1, by = p.second->y1;
                const double along = c.alongX ? std::fabs(bx - ax) : std::fabs(by - ay);
                const double across = c.alongX ? std::fabs(by - ay) : std::fabs(bx - ax);
                EXPECT_LT(across, 0.2 * along + 1e-3) << "layer " << i + 1 << ": a bridge line across the slab";
                for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}})
                    EXPECT_TRUE(check::Sections::inside(below, x, y) || check::Sections::distance(below, x, y) <= slack)
                        << "layer " << i + 1 << ": bridge line ends over air at (" << x << ", " << y << ")";
                const double a = c.alongX ? ax : ay, b = c.alongX ? bx : by;
                crossing += std::min(a, b) < -10 && std::max(a, b) > 10;
            }
            // The lines span the whole gap, across the slab's depth.
            EXPECT_GE(crossing, 12) << "layer " << i + 1;
        }
        EXPECT_GE(bridgeLayers, 1);
    }
}

} // namespace
