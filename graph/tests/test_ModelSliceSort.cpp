// Spacing, height and print order for printing one model after another.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "BaseFrame.h"
#include "Model.h"
#include "ModelSliceSort.h"
#include "Scene.h"
#include "Singleton.h"
#include "TestModels.h"

using graph::Model;
using graph::ModelSliceSort;
using zqmesh::AABB;
using zqmesh::Vector3;

namespace {

// A model that is nothing but its box.
class BlockModel : public testutil::InertModel {
public:
    BlockModel(const Vector3& min, const Vector3& max)
    {
        m_aabb = AABB(min, max);
        needUpdateSupportAABB();  // no supports: the support box is the empty one
    }

    Vector3 modelCenter() const override { return m_aabb.getCenter(); }
};

// A footprint of 20 x 20 centred at (x, y), `height` tall.
std::shared_ptr<Model> block(float x, float y, float height = 10.0f)
{
    return std::make_shared<BlockModel>(Vector3(x - 10, y - 10, 0), Vector3(x + 10, y + 10, height));
}

// The sorter starts from the back-right corner of the scene's frame: a
// 200 x 160 frame is installed for each test and the scene's own put back.
class ModelSliceSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = graph::Singleton<graph::Scene>::instance();
        saved = std::move(scene->m_baseFrame);
        scene->m_baseFrame = std::make_unique<graph::BaseFrame>(Vector3(200, 160, 120), nullptr);
    }
    void TearDown() override
    {
        scene->m_baseFrame = std::move(saved);
    }

    graph::Scene* scene = nullptr;
    std::unique_ptr<graph::BaseFrame> saved;
};

}  // namespace

TEST_F(ModelSliceSortTest, RefusalsLeaveTheListAsItWas)
{
    const struct {
        const char* what;
        std::vector<std::shared_ptr<Model>> models;
        int expected;
        float gap;  // FLT_MAX: no pair was measured before the failure
    } cases[] = {
        // A gap equal to the clearance is not enough.
        {"5 mm apart along x, clearance 5", {block(0, 0), block(25, 5)}, 1, FLT_MAX},
        {"touching", {block(0, 0, 50), block(20, 0, 50)}, 1, FLT_MAX},
        {"overlapping", {block(0, 0), block(10, 10)}, 1, FLT_MAX},
        // Only the second pair fails; the first pair's gap is already measured.
        {"second pair too close", {block(-60, 0), block(60, 0), block(84, 0)}, 1, 100.0f},
        {"two above the limit", {block(-60, 0, 40), block(60, 0, 41)}, 2, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<Model>> models = c.models;
        float gap = -1.0f;
        EXPECT_EQ(ModelSliceSort(5.0f, 5.0f, 30.0f).sort(models, gap), c.expected);
        EXPECT_EQ(models, c.models);
        EXPECT_FLOAT_EQ(gap, c.gap);
    }
}

TEST_F(ModelSliceSortTest, ClearanceCountsOnlyAlongTheAxesTheFootprintsAreApart)
{
    const struct {
        const char* what;
        std::shared_ptr<Model> second;
        int expected;
        float gap;
    } cases[] = {
        {"5.01 mm gap along x only", block(25.01f, 5), 0, 5.01f},
        {"apart 5 along y only", block(5, 25), 1, FLT_MAX},
        {"apart 6 along y only", block(5, 26), 0, 6.0f},
        // Diagonal: either axis may carry the clearance; the gap is the larger one.
        {"3 along x, 30 along y", block(23, 50), 0, 30.0f},
        {"3 along x, 4 along y", block(23, 24), 1, FLT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<Model>> models = {block(0, 0), c.second};
        float gap = -1.0f;
        EXPECT_EQ(ModelSliceSort(5.0f, 5.0f, 100.0f).sort(models, gap), c.expected);
        EXPECT_NEAR(gap, c.gap, c.gap == FLT_MAX ? 0.0f : 1e-4f);
    }
}

TEST_F(ModelSliceSortTest, OrderRunsFromTheBackRightCornerToTheNearestWithTheTallOneLast)
{
    const std::shared_ptr<Model> left = block(-60, 0);
    const std::shared_ptr<Model> tall = block(0, 0, 80);
    const std::shared_ptr<Model> right = block(60, 0);
    std::vector<std::shared_ptr<Model>> models = {left, tall, right};
    float gap = 0.0f;
    ASSERT_EQ(ModelSliceSort(5.0f, 5.0f, 30.0f).sort(models, gap), 0);
    EXPECT_EQ(models, (std::vector<std::shared_ptr<Model>>{right, left, tall}));
    EXPECT_FLOAT_EQ(gap, 40.0f);

    // Equally near the current point: the one further back first.
    const std::shared_ptr<Model> front = block(120, 40);
    const std::shared_ptr<Model> back = block(80, 80);
    models = {front, back};
    ASSERT_EQ(ModelSliceSort(5.0f, 5.0f, 30.0f).sort(models, gap), 0);
    EXPECT_EQ(models, (std::vector<std::shared_ptr<Model>>{back, front}));
}

TEST_F(ModelSliceSortTest, FewerThanTwoModelsAreAlwaysInOrder)
{
    std::vector<std::shared_ptr<Model>> none;
    float gap = 0.0f;
    EXPECT_EQ(ModelSliceSort(5.0f, 5.0f, 30.0f).sort(none, gap), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(gap, FLT_MAX);

    const std::shared_ptr<Model> tall = block(0, 0, 300);
    std::vector<std::shared_ptr<Model>> one = {tall};
    EXPECT_EQ(ModelSliceSort(5.0f, 5.0f, 30.0f).sort(one, gap), 0);
    EXPECT_EQ(one, std::vector<std::shared_ptr<Model>>{tall});
}
