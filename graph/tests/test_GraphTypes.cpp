#include <gtest/gtest.h>

#include <cfloat>

#include "GraphTypes.h"
#include "Singleton.h"

namespace {

struct Counted {
    static int constructed;
    Counted() { ++constructed; }
    int value = 7;
};
int Counted::constructed = 0;

}  // namespace

// The scene, colour table and selection are shared through the singleton:
// creating a second instance would split the process-wide state.
TEST(GraphSingleton, CreatesOnFirstUseAndAlwaysReturnsTheSameInstance)
{
    EXPECT_EQ(Counted::constructed, 0);
    Counted* first = graph::Singleton<Counted>::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Counted::constructed, 1);
    first->value = 42;

    Counted* second = graph::Singleton<Counted>::instance();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->value, 42);
    EXPECT_EQ(Counted::constructed, 1);
}

// Defaults that callers test for: a missed pick keeps distance FLT_MAX, a
// header without comments reads as "absent", a default colour is opaque white.
TEST(GraphTypes, DefaultRecordsMeanNothingHitAndNothingKnown)
{
    graph::PickInfo pick;
    EXPECT_EQ(pick.distance, FLT_MAX);
    EXPECT_FALSE(pick.object || pick.model || pick.support || pick.primeTower);

    graph::GcodeCommentValue header;
    for (int v : {header.perimeterShells, header.topSolidLayers, header.bottomSolidLayers, header.basePrintSpeed,
                  header.travelSpeed, header.rightExtruderTemperature, header.leftExtruderTemperature,
                  header.platformTemperature})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(header.layerHeight, -1.0f);
    EXPECT_EQ(header.fillDensity, -1.0f);
    // 1.75 mm filament: pi * 0.875^2.
    EXPECT_NEAR(header.filamentArea0, 2.405282f, 1e-5f);
    EXPECT_NEAR(header.filamentArea1, 2.405282f, 1e-5f);
    EXPECT_TRUE(header.machineType.empty() && header.rightExtruderMaterial.empty());

    graph::Color white;
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.g, 1.0f);
    EXPECT_EQ(white.b, 1.0f);
    EXPECT_EQ(white.a, 1.0f);

    graph::GcodeId id;
    EXPECT_EQ(id.model, nullptr);
    EXPECT_EQ(id.type, 0);
    EXPECT_EQ(id.frameMode, graph::_FM_SINGLE);
}
