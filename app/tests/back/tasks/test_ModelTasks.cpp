/*
 * Checks that toSupportParam maps a CfgSupport record onto support::SupportParam: type code 0
 * gives tree supports with post size, base size and layer counts taken from the record, any other
 * code gives line supports, and the overhang angle and touch-plate flag come across for both.
 */
#include "back/tasks/ModelTasks.h"

#include <gtest/gtest.h>

namespace {

TEST(SupportParamFromSettings, TreeAndLineRecordsTakeTheirFields)
{
    struct Case {
        const char* name;
        CfgSupport cfg;
        support::SupportType type;
        float spacing;
        float postSize;
        float baseSize;
        int tipLayers;
        int baseLayers;
    };
    // Fields are given in CfgSupport's member order; in the 1.5 post case, 1.5 x 1.5 = 2.25
    // truncates to 2 and is raised to 3, and 6 / 0.2f + 0.5 gives 30 base layers.
    const Case cases[] = {
        // 1.5 x 1.9 = 2.85 truncates to 2, raised to 3; 1.0 / 0.2f = 4.99999993 + 0.5 gives 5.
        {"tree, thin post", {0, 50, 1.9, 7, 1.0, 2, true}, support::Tree, 3.6f, 1.9f, 7.0f, 3, 5},
        // 1.5 x 5 = 7.5 truncates to 7; the single-precision 0.2 makes 0.3 mm one layer.
        {"tree, thick post", {0, 60, 5, 9, 0.3, 2, false}, support::Tree, 3.6f, 5.0f, 9.0f, 7, 1},
        {"tree, 1.5 post", {0, 45, 1.5, 6, 6, 2, false}, support::Tree, 3.6f, 1.5f, 6.0f, 3, 30},
        // Line supports keep the tree fields at their defaults.
        {"line", {1, 55, 3, 6, 6, 1.5, false}, support::Line, 0.2f, 1.5f, 3.6f, 3, 2},
        {"any other type is line", {7, 55, 3, 6, 6, 2.5, true}, support::Line, 0.2f, 2.5f, 3.6f, 3, 2},
    };
    // A default SupportParam holds the values every field not taken from the record must keep.
    const support::SupportParam def;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const support::SupportParam p = toSupportParam(c.cfg);
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(p.overhangAngle, float(c.cfg.overhagThresh));
        EXPECT_EQ(p.pointSpacing, c.spacing);
        EXPECT_EQ(p.touchPlatOnly, c.cfg.touchPlatOnly);
        EXPECT_EQ(p.postSize, c.postSize);
        EXPECT_EQ(p.baseSize, c.baseSize);
        EXPECT_EQ(p.tipLayers, c.tipLayers);
        EXPECT_EQ(p.baseLayers, c.baseLayers);
        // Every other field keeps its default.
        EXPECT_EQ(p.layerHeight, def.layerHeight);
        EXPECT_EQ(p.edgePoints, def.edgePoints);
        EXPECT_EQ(p.zOffset, def.zOffset);
        EXPECT_EQ(p.tipSize, def.tipSize);
        EXPECT_EQ(p.sphereSize, def.sphereSize);
        EXPECT_EQ(p.segments, def.segments);
        EXPECT_EQ(p.modelLift, def.modelLift);
    }
}

}  // namespace
