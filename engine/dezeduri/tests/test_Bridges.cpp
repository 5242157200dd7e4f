// Bridges over a gap between supports: their direction and where their lines end.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "SliceRun.h"

namespace {

class Bridges : public SliceRun {};

TEST_F(Bridges, BridgeLinesRunFromSupportToSupportAndReachThreeMillimetresOntoThem)
{
    // A slab 8 mm deep, 2 mm thick, on supports 10 mm high; the short way across a gap ends on
    // the slab's own hanging sides, the long way on the supports. Positions along the span.
    struct Span {
        double from, to;
    };
    struct Case {
        const char* name;
        bool alongX;
        std::vector<Span> supports;
        Span slab;
    };
    const Case cases[] = {
        {"pillars along x", true, {{-20, -10}, {10, 20}}, {-20, 20}},
        {"pillars along y", false, {{-20, -10}, {10, 20}}, {-20, 20}},
        // A 2 mm wall between a 20 mm and a 4 mm gap: the bridges reach it but never past it.
        {"a wide pillar, a narrow wall and a pillar", true, {{-20, -10}, {10, 12}, {16, 26}}, {-20, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = [&](double a0, double b0, double z0, double a1, double b1, double z1) {
            return c.alongX ? fixtures::box(float(a0), float(b0), float(z0), float(a1), float(b1), float(z1))
                            : fixtures::box(float(b0), float(a0), float(z0), float(b1), float(a1), float(z1));
        };
        std::vector<std::shared_ptr<zqmesh::Mesh>> parts;
        for (const Span& p : c.supports) parts.push_back(box(p.from, -4, 0, p.to, 4, 10));
        parts.push_back(box(c.slab.from, -4, 10, c.slab.to, 4, 12));
        const auto mesh = fixtures::merged(parts);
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
            // Where a line may end along the span: 3 mm onto a support from an edge that faces a
            // gap, or, on a support narrower than that, at one of its edges (the bridge on one
            // side takes it whole, up to its far edge and no farther; the other ends there).
            std::vector<double> landings;
            for (size_t k = 0; k < c.supports.size(); ++k) {
                const Span& p = c.supports[k];
                if (p.to - p.from < 3) {
                    landings.insert(landings.end(), {p.from, p.to});
                    continue;
                }
                if (k > 0) landings.push_back(p.from + 3);
                if (k + 1 < c.supports.size()) landings.push_back(p.to - 3);
            }
            std::vector<Span> lines;
            for (const auto& [id, p] : paths) {
                const double ax = p.first->x0, ay = p.first->y0, bx = p.second->x1, by = p.second->y1;
                const double along = c.alongX ? std::fabs(bx - ax) : std::fabs(by - ay);
                const double across = c.alongX ? std::fabs(by - ay) : std::fabs(bx - ax);
                EXPECT_LT(across, 0.2 * along + 1e-3) << "layer " << i + 1 << ": a bridge line across the slab";
                for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}})
                    EXPECT_TRUE(check::Sections::inside(below, x, y) || check::Sections::distance(below, x, y) <= slack)
                        << "layer " << i + 1 << ": bridge line ends over air at (" << x << ", " << y << ")";
                const double a = c.alongX ? ax : ay, b = c.alongX ? bx : by;
                for (double end : {a, b})
                    EXPECT_TRUE(std::any_of(landings.begin(), landings.end(),
                                            [&](double at) { return std::fabs(end - at) < 0.05; }))
                        << "layer " << i + 1 << ": a bridge line ends at " << end;
                lines.push_back({std::min(a, b), std::max(a, b)});
            }
            // The lines span each gap and each narrow support, across the slab's depth.
            std::vector<Span> stretches;
            for (size_t k = 0; k < c.supports.size(); ++k) {
                if (k > 0) stretches.push_back({c.supports[k - 1].to, c.supports[k].from});
                if (k > 0 && k + 1 < c.supports.size() && c.supports[k].to - c.supports[k].from < 3)
                    stretches.push_back(c.supports[k]);
            }
            for (const Span& st : stretches) {
                const auto over = std::count_if(lines.begin(), lines.end(), [&](const Span& l) {
                    return l.from < st.from + 1e-3 && l.to > st.to - 1e-3;
                });
                EXPECT_GE(over, 12) << "layer " << i + 1 << ", from " << st.from << " to " << st.to;
            }
        }
        EXPECT_GE(bridgeLayers, 1);
    }
}

} // namespace
