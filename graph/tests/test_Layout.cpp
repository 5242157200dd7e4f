// Automatic layout: packing, tallest in the centre, the free-place search for
// new models and the undoable layout command. Models are plain boxes; no
// OpenGL is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "CommandManager.h"
#include "GraphTypes.h"
#include "Model.h"
#include "ModelLayout.h"
#include "ModelLayoutCommand.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportStructure.h"
#include "TestModels.h"
#include "base/AABB.h"
#include "base/Mesh.h"

using graph::Model;
using graph::ModelLayout;
using graph::Rectangle;
using zqmesh::AABB;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

typedef std::vector<std::shared_ptr<Model>> Models;

// A model that is nothing but its box in scene coordinates; translating it
// moves the box (the base class keeps the cached box exact under moves).
// Like the real kinds' constructors it marks the support box stale, so that
// the empty support box widens nothing.
class LayoutBox : public testutil::InertModel {
public:
    explicit LayoutBox(const AABB& box)
    {
        m_aabb = box;
        needUpdateSupportAABB();
    }

    Vector3 modelCenter() const override { return m_aabb.getCenter(); }
};

// A box of the given size whose lower corner is at `min`.
std::shared_ptr<Model> sizedBox(const Vector3& size, const Vector3& min = Vector3(0, 0, 0))
{
    return std::make_shared<LayoutBox>(AABB(min, min + size));
}

// A support of one 2 mm cube whose centre is at `at`, hanging from `model`.
std::shared_ptr<graph::Support> addSupportAt(const std::shared_ptr<Model>& model, const Vector3& at)
{
    std::shared_ptr<zqmesh::Mesh> cube = zqmesh::Simple3DObject::makeCube(2.0f);
    cube->m_drawBuffers.push_back(1);
    support::SupportStructure structure;
    structure.pieces.push_back({cube, Matrix4::translation(at)});
    auto s = std::make_shared<graph::Support>(structure, graph::Support::Param());
    s->setParentModel(model, true);
    model->addSupport(s);
    return s;
}

// The model's box with supports after a move by `offset`.
AABB movedBox(const std::shared_ptr<Model>& model, const Vector3& offset)
{
    AABB b = model->allAABB();
    b.translate(offset);
    return b;
}

// Distance between two footprints along the axis that separates them most;
// negative when they overlap (by the smaller overlap).
float separation(const AABB& a, const AABB& b)
{
    const float gx = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
    const float gy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
    return std::max(gx, gy);
}

std::vector<AABB> placedBoxes(const Models& models, const std::vector<Vector3>& offsets)
{
    std::vector<AABB> out;
    for (size_t i = 0; i < models.size(); ++i)
        out.push_back(movedBox(models[i], offsets[i]));
    return out;
}

// The first pair of footprints that overlap by more than the layouts' slack.
::testing::AssertionResult noOverlap(const std::vector<AABB>& boxes)
{
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (separation(boxes[i], boxes[j]) < -0.002f)
                return ::testing::AssertionFailure()
                       << "models " << i << " and " << j << " overlap by "
                       << -separation(boxes[i], boxes[j]);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult onPlate(const std::vector<AABB>& boxes, float frameW, float frameD)
{
    for (size_t i = 0; i < boxes.size(); ++i) {
        const AABB& b = boxes[i];
        if (b.min.x < -frameW / 2 - 0.002f || b.max.x > frameW / 2 + 0.002f ||
            b.min.y < -frameD / 2 - 0.002f || b.max.y > frameD / 2 + 0.002f)
            return ::testing::AssertionFailure()
                   << "model " << i << " leaves the plate: x " << b.min.x << ".." << b.max.x
                   << ", y " << b.min.y << ".." << b.max.y;
        if (std::fabs(b.min.z) > 1e-3f)
            return ::testing::AssertionFailure() << "model " << i << " stands at z " << b.min.z;
    }
    return ::testing::AssertionSuccess();
}

// Boxes of random size (footprints 2 to 20 mm, heights 1 to 40) anywhere in space.
Models randomBoxes(std::mt19937& rng, int count)
{
    std::uniform_real_distribution<float> side(2.0f, 20.0f);
    std::uniform_real_distribution<float> height(1.0f, 40.0f);
    std::uniform_real_distribution<float> where(-150.0f, 150.0f);
    Models models;
    for (int i = 0; i < count; ++i)
        models.push_back(sizedBox(Vector3(side(rng), side(rng), height(rng)),
                             Vector3(where(rng), where(rng), where(rng) * 0.1f)));
    return models;
}

void expectCentre(const AABB& b, const Vector2& centre)
{
    EXPECT_NEAR(b.getCenter().x, centre.x, 1e-3f);
    EXPECT_NEAR(b.getCenter().y, centre.y, 1e-3f);
    EXPECT_NEAR(b.min.z, 0.0f, 1e-4f);
}

std::string describe(const Rectangle& r)
{
    std::ostringstream out;
    out << "(" << r.minX << ", " << r.minY << ", " << r.maxX << ", " << r.maxY << ")";
    return out.str();
}

::testing::AssertionResult sameRects(const std::vector<Rectangle>& expected,
                                     const std::vector<Rectangle>& actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << expected.size() << " rectangles expected, got " << actual.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        const Rectangle& e = expected[i];
        const Rectangle& a = actual[i];
        if (std::fabs(e.minX - a.minX) > 1e-4f || std::fabs(e.minY - a.minY) > 1e-4f ||
            std::fabs(e.maxX - a.maxX) > 1e-4f || std::fabs(e.maxY - a.maxY) > 1e-4f)
            return ::testing::AssertionFailure()
                   << "entry " << i << ": expected " << describe(e) << ", got " << describe(a);
    }
    return ::testing::AssertionSuccess();
}

// ------------------------------------------------------------ default packing

struct PackCase {
    const char* name;
    float frameW;
    float frameD;
    float spacing;
    std::vector<Vector3> sizes;     // per input model
    std::vector<Vector2> centres;   // expected footprint centres, input order
};

TEST(ModelLayoutDefault, WorkedExamples)
{
    const PackCase cases[] = {
        {"one model is centred", 200, 200, 5, {{30, 12, 7}}, {{0, 0}}},
        {"equal 20 mm boxes tie and go right", 200, 200, 5,
         {{20, 20, 10}, {20, 20, 10}}, {{-12.5f, 0}, {12.5f, 0}}},
        {"30 x 10 boxes go behind", 200, 200, 5,
         {{30, 10, 4}, {30, 10, 4}}, {{0, -7.5f}, {0, 7.5f}}},
        {"25 mm boxes fit to the right of a 60 mm plate", 60, 200, 5,
         {{25, 25, 5}, {25, 25, 5}}, {{-15, 0}, {15, 0}}},
        {"25 mm boxes go behind on a 50 mm plate", 50, 200, 5,
         {{25, 25, 5}, {25, 25, 5}}, {{0, -15}, {0, 15}}},
        // Sorted 30, 20, 10a, 10b: the 20 goes right, the first 10 behind,
        // and the second 10 into the free strip left behind the 20.
        {"smallest first in, placed last; a free strip is reused", 200, 200, 5,
         {{10, 10, 3}, {30, 30, 3}, {20, 20, 3}, {10, 10, 3}},
         {{-22.5f, 17.5f}, {-12.5f, -7.5f}, {17.5f, -12.5f}, {-7.5f, 17.5f}}},
        // Neither direction fits: to the right, and the block too wide for
        // the plate starts at its left edge.
        {"a block too wide for the plate", 40, 40, 5,
         {{30, 30, 3}, {30, 30, 3}}, {{-5, 0}, {30, 0}}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Models models;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            models.push_back(sizedBox(c.sizes[i], Vector3(17.0f * i - 40, 9.0f - 5 * i, 2.5f - i)));
        std::vector<Vector3> offsets;
        ModelLayout(c.frameW, c.frameD).makeLayout(offsets, models, graph::_LT_DEFAULT, c.spacing);
        ASSERT_EQ(offsets.size(), models.size());
        for (size_t i = 0; i < models.size(); ++i) {
            SCOPED_TRACE(i);
            expectCentre(movedBox(models[i], offsets[i]), c.centres[i]);
        }
    }
}

TEST(ModelLayoutDefault, FootprintIncludesSupports)
{
    // The support reaches 11 mm out to the left of a 20 mm box and 4 mm
    // below it: the footprint is 31 x 20, so the second box goes behind
    // (45 < 56) where two plain 20 mm boxes would tie and go right, and the
    // support, not the box, is set on the plate.
    auto a = sizedBox(Vector3(20, 20, 10), Vector3(0, 0, 5));
    auto b = sizedBox(Vector3(20, 20, 10), Vector3(50, 0, 5));
    addSupportAt(a, Vector3(-10, 10, 1));
    ASSERT_NEAR(a->allAABB().min.x, -11.0f, 1e-4f);
    ASSERT_NEAR(a->allAABB().min.z, 1.0f, 1e-4f);
    const Models models = {a, b};
    std::vector<Vector3> offsets;
    ModelLayout(200, 200).makeLayout(offsets, models, graph::_LT_DEFAULT, 5);
    const std::vector<AABB> boxes = placedBoxes(models, offsets);
    EXPECT_NEAR(separation(boxes[0], boxes[1]), 5.0f, 1e-3f);
    // The 31 x 45 block is centred.
    EXPECT_NEAR(boxes[0].min.x, -15.5f, 1e-3f);
    EXPECT_NEAR(boxes[0].min.y, -22.5f, 1e-3f);
    EXPECT_NEAR(boxes[1].max.y, 22.5f, 1e-3f);
    EXPECT_NEAR(boxes[0].min.z, 0.0f, 1e-4f);
    EXPECT_NEAR(a->aabb().min.z + offsets[0].z, 4.0f, 1e-4f);
}

TEST(ModelLayoutDefault, EmptyListOrUnknownTypeLeavesOffsets)
{
    std::vector<Vector3> offsets(2, Vector3(1, 2, 3));
    ModelLayout(200, 200).makeLayout(offsets, Models(), graph::_LT_DEFAULT, 5);
    ModelLayout(200, 200).makeLayout(offsets, Models(), graph::_LT_HIGH_CENTER, 5);
    ModelLayout(200, 200).makeLayout(offsets, {sizedBox(Vector3(5, 5, 5))},
                                     static_cast<graph::LayoutType>(2), 5);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_EQ(offsets[1], Vector3(1, 2, 3));
}

// A model whose box is no place (numbers far beyond any build volume, or not finite)
// stays where it is and takes no room: the others are laid out as if it were not there.
TEST(ModelLayoutModes, ModelsWithoutAPlaceStayAndTakeNoRoom)
{
    const float huge = 3e38f;
    for (graph::LayoutType type : {graph::_LT_DEFAULT, graph::_LT_HIGH_CENTER}) {
        SCOPED_TRACE(type);
        auto a = sizedBox(Vector3(10, 10, 10));
        auto b = sizedBox(Vector3(20, 20, 10), Vector3(40, 40, 0));
        auto far = std::make_shared<LayoutBox>(AABB(Vector3(-huge, -huge, -huge), Vector3(huge, huge, huge)));
        auto endless = std::make_shared<LayoutBox>(AABB(Vector3(0, 0, 0), Vector3(1, INFINITY, 1)));
        std::vector<Vector3> alone, mixed;
        ModelLayout(200, 200).makeLayout(alone, {a, b}, type, 5);
        ModelLayout(200, 200).makeLayout(mixed, {far, a, endless, b}, type, 5);
        ASSERT_EQ(alone.size(), 2u);
        ASSERT_EQ(mixed.size(), 4u);
        EXPECT_EQ(mixed[0], Vector3(0, 0, 0));
        EXPECT_EQ(mixed[2], Vector3(0, 0, 0));
        EXPECT_EQ(mixed[1], alone[0]);
        EXPECT_EQ(mixed[3], alone[1]);
    }
    // New models without a place are not moved; existing ones without a place take no room.
    auto a = sizedBox(Vector3(10, 10, 10));
    auto far = std::make_shared<LayoutBox>(AABB(Vector3(-huge, 0, 0), Vector3(huge, 1, 1)));
    Vector3 offset(7, 7, 7);
    ModelLayout(200, 200).getOptimalPos(offset, {a}, {far}, 5);
    EXPECT_EQ(offset, Vector3(0, 0, 0));
    Vector3 alone, beside;
    ModelLayout(200, 200).getOptimalPos(alone, {a}, {sizedBox(Vector3(5, 5, 5))}, 5);
    ModelLayout(200, 200).getOptimalPos(beside, {a, far}, {sizedBox(Vector3(5, 5, 5))}, 5);
    EXPECT_EQ(alone, beside);
}

TEST(ModelLayoutDefault, ModelListedTwiceGetsOneTranslation)
{
    auto a = sizedBox(Vector3(10, 10, 10));
    auto b = sizedBox(Vector3(20, 20, 10), Vector3(40, 40, 0));
    std::vector<Vector3> offsets;
    ModelLayout(200, 200).makeLayout(offsets, {a, b, a}, graph::_LT_DEFAULT, 5);
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_EQ(offsets[0], offsets[2]);
}

// Footprints never overlap; two models closer than the spacing only where a
// later model went into a free area that ends at the other's left or front
// edge (the area is not shortened there); a block that fits is on the plate.
TEST(ModelLayoutDefault, RandomBoxesKeepApartOnThePlate)
{
    const float spacing = 3.0f;
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Models models = randomBoxes(rng, 200);
        std::vector<Vector3> offsets;
        ModelLayout(320, 300).makeLayout(offsets, models, graph::_LT_DEFAULT, spacing);
        ASSERT_EQ(offsets.size(), models.size());
        const std::vector<AABB> boxes = placedBoxes(models, offsets);
        EXPECT_TRUE(noOverlap(boxes));
        EXPECT_TRUE(onPlate(boxes, 320, 300));

        std::vector<size_t> order(models.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return graph::ModelSortSizeFunc(models[a], models[b]);
        });
        for (size_t p = 0; p < order.size(); ++p)
            for (size_t q = p + 1; q < order.size(); ++q) {
                const AABB& early = boxes[order[p]];
                const AABB& late = boxes[order[q]];
                if (separation(early, late) >= spacing - 0.002f)
                    continue;
                const bool rightOrBehind =
                    early.min.x >= late.max.x - 0.002f || early.min.y >= late.max.y - 0.002f;
                EXPECT_TRUE(rightOrBehind) << "models " << order[p] << " and " << order[q]
                                           << " are " << separation(early, late) << " apart";
            }
    }
}

// Models the size order does not separate (within 0.001) keep the input
// order: an unstable sort shuffles them, and on a chain of near-equal sizes
// (no strict weak order) it may even read outside the list.
TEST(ModelLayoutDefault, NearEqualModelsKeepTheirInputOrder)
{
    // A plate 25 mm wide stacks 20 mm boxes in one column, in placing order.
    struct Case {
        const char* name;
        int count;
        float heightStep;  // pairwise equal for 1e-6, only neighbours for 4e-5
    };
    const Case cases[] = {{"all equal within the tolerance", 40, 1e-6f},
                          {"a chain of neighbours, largest first", 200, 4e-5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Models models;
        for (int i = 0; i < c.count; ++i)
            models.push_back(sizedBox(Vector3(20, 20, 10 + (c.count - i) * c.heightStep)));
        std::vector<Vector3> offsets;
        ModelLayout(25, 10000).makeLayout(offsets, models, graph::_LT_DEFAULT, 5);
        ASSERT_EQ(offsets.size(), models.size());
        int misplaced = -1;
        for (int i = 1; i < c.count && misplaced < 0; ++i) {
            const float step = movedBox(models[i], offsets[i]).min.y -
                               movedBox(models[i - 1], offsets[i - 1]).min.y;
            if (std::fabs(step - 25.0f) > 1e-2f)
                misplaced = i;
        }
        EXPECT_EQ(misplaced, -1) << "the first model not right behind its predecessor";
    }
}

// ------------------------------------------------------- tallest in the centre

TEST(ModelLayoutHighCenter, WorkedExamples)
{
    struct Case {
        const char* name;
        float frameW;
        float frameD;
        std::vector<Vector3> sizes;
        std::vector<Vector2> centres;
    };
    const Case cases[] = {
        {"one model is centred", 200, 200, {{13, 7, 3}}, {{0, 0}}},
        // Tall 10 mm column in the centre; the 20 mm box beside it, 5 mm away,
        // along the axis where the plate has more room.
        {"second behind on a square plate", 200, 200, {{20, 20, 5}, {10, 10, 50}},
         {{0, 20}, {0, 0}}},
        {"second to the right on a wide plate", 200, 100, {{20, 20, 5}, {10, 10, 50}},
         {{20, 0}, {0, 0}}},
        // Heights within 0.001: the larger box counts as taller.
        {"equal heights, larger box first", 200, 200, {{10, 10, 30.0005f}, {12, 12, 30}},
         {{0, 16}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Models models;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            models.push_back(sizedBox(c.sizes[i], Vector3(31.0f * i + 7, -12.0f * i, 4.0f * i - 3)));
        std::vector<Vector3> offsets;
        ModelLayout(c.frameW, c.frameD).makeLayout(offsets, models, graph::_LT_HIGH_CENTER, 5);
        ASSERT_EQ(offsets.size(), models.size());
        for (size_t i = 0; i < models.size(); ++i) {
            SCOPED_TRACE(i);
            expectCentre(movedBox(models[i], offsets[i]), c.centres[i]);
        }
    }
}

TEST(ModelLayoutHighCenter, FirstOfNearEqualModelsStaysInTheCentre)
{
    Models models;
    for (int i = 0; i < 40; ++i)
        models.push_back(sizedBox(Vector3(20, 20, 10 + (40 - i) * 1e-6f), Vector3(3.0f * i, 0, 0)));
    std::vector<Vector3> offsets;
    ModelLayout(300, 300).makeLayout(offsets, models, graph::_LT_HIGH_CENTER, 5);
    expectCentre(movedBox(models[0], offsets[0]), Vector2(0, 0));
}

// The same random set, packed and tallest-in-the-centre: the packing starts
// the largest model in the block's corner, the other puts the tallest in the
// middle; both keep the footprints apart.
TEST(ModelLayoutModes, PackedAndTallestInTheCentreDiffer)
{
    std::mt19937 rng(77);
    const Models models = randomBoxes(rng, 200);
    size_t largest = 0;
    size_t tallest = 0;
    for (size_t i = 1; i < models.size(); ++i) {
        if (graph::ModelSortSizeFunc(models[i], models[largest]))
            largest = i;
        if (graph::ModelSortHighFunc(models[i], models[tallest]))
            tallest = i;
    }
    ASSERT_NE(largest, tallest);

    std::vector<Vector3> packed;
    std::vector<Vector3> centred;
    ModelLayout(320, 300).makeLayout(packed, models, graph::_LT_DEFAULT, 3);
    ModelLayout(320, 300).makeLayout(centred, models, graph::_LT_HIGH_CENTER, 3);

    const std::vector<AABB> packedBoxes = placedBoxes(models, packed);
    const std::vector<AABB> centredBoxes = placedBoxes(models, centred);
    // The packed block's lower left corner is the largest model's.
    float minX = packedBoxes[0].min.x;
    float minY = packedBoxes[0].min.y;
    for (const AABB& b : packedBoxes) {
        minX = std::min(minX, b.min.x);
        minY = std::min(minY, b.min.y);
    }
    EXPECT_NEAR(packedBoxes[largest].min.x, minX, 1e-3f);
    EXPECT_NEAR(packedBoxes[largest].min.y, minY, 1e-3f);
    expectCentre(centredBoxes[tallest], Vector2(0, 0));

    EXPECT_TRUE(noOverlap(packedBoxes));
    EXPECT_TRUE(noOverlap(centredBoxes));
    for (const AABB& b : centredBoxes)
        EXPECT_NEAR(b.min.z, 0.0f, 1e-3f);
}

// ------------------------------------------------------------ free-list steps

TEST(ModelLayoutFreeList, InsertTakesLowestFittingAreaEarlierOnTies)
{
    const ModelLayout layout(200, 200);
    const std::vector<Rectangle> free = {
        {0, 30, 50, 60},        // fits, but higher
        {60, 10, 70, 40},       // too narrow
        {80, 10, 120, 40},      // fits, lowest
        {130, 10, 180, 40},     // fits, same minY: later loses
    };
    EXPECT_EQ(layout.insertRemainingRectangle(Rectangle(0, 0, 20, 20), free), 2);
    // 0.0005 mm too wide still fits; 0.002 does not.
    EXPECT_EQ(layout.insertRemainingRectangle(Rectangle(0, 0, 10.0005f, 20), free), 1);
    EXPECT_EQ(layout.insertRemainingRectangle(Rectangle(0, 0, 50.002f, 20), free), -1);
    EXPECT_EQ(layout.insertRemainingRectangle(Rectangle(0, 0, 1, 1), {}), -1);
}

TEST(ModelLayoutFreeList, SplitKeepsUntouchedAreasInOrder)
{
    const ModelLayout layout(200, 200);
    std::vector<Rectangle> free = {{0, 0, 10, 10}, {20, 0, 60, 40}, {100, 100, 110, 110}};
    std::vector<Rectangle> pieces;
    layout.splitRemainingRectangle(free, pieces, Rectangle(30, 10, 40, 20));
    EXPECT_TRUE(sameRects({{0, 0, 10, 10}, {100, 100, 110, 110}}, free));
    // Left, right, bottom, top.
    EXPECT_TRUE(sameRects({{20, 0, 30, 40}, {40, 0, 60, 40}, {20, 0, 60, 10}, {20, 20, 60, 40}},
                          pieces));

    // An area only sharing an edge counts as touched; what it keeps is all of it.
    free = {{0, 0, 10, 10}};
    pieces.clear();
    layout.splitRemainingRectangle(free, pieces, Rectangle(10, 0, 20, 10));
    EXPECT_TRUE(free.empty());
    EXPECT_TRUE(sameRects({{0, 0, 10, 10}}, pieces));
}

TEST(ModelLayoutFreeList, UpdateMergesEachPiece)
{
    struct Case {
        const char* name;
        std::vector<Rectangle> free;
        Rectangle piece;
        std::vector<Rectangle> expected;
    };
    const Case cases[] = {
        {"into an empty list", {}, {0, 0, 5, 5}, {{0, 0, 5, 5}}},
        {"contained: dropped", {{0, 0, 10, 10}}, {2, 2, 8, 8}, {{0, 0, 10, 10}}},
        {"containing: replaces the first touched area only",
         {{50, 50, 60, 60}, {1, 1, 4, 4}, {5, 5, 9, 9}}, {0, 0, 10, 10},
         {{50, 50, 60, 60}, {0, 0, 10, 10}, {5, 5, 9, 9}}},
        {"same x extent: extended along y", {{0, 0, 10, 10}}, {0, 5, 10, 30}, {{0, 0, 10, 30}}},
        {"same y extent: extended along x", {{0, 0, 10, 10}}, {-20, 0, 3, 10}, {{-20, 0, 10, 10}}},
        {"touching but unrelated: appended", {{0, 0, 10, 10}}, {5, 5, 20, 8},
         {{0, 0, 10, 10}, {5, 5, 20, 8}}},
        {"not touching: appended", {{0, 0, 10, 10}}, {10.01f, 0, 20, 10},
         {{0, 0, 10, 10}, {10.01f, 0, 20, 10}}},
    };
    const ModelLayout layout(200, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rectangle> free = c.free;
        layout.updateRemainingRectangle(free, {c.piece});
        EXPECT_TRUE(sameRects(c.expected, free));
    }
}

TEST(ModelLayoutFreeList, SmallAreasStayOnlyOnTheMatchingBlockEdge)
{
    const ModelLayout layout(200, 200);
    const Rectangle block(0, 0, 100, 100);
    const Rectangle model(0, 0, 10, 10);  // needs 13 x 13 with spacing 3
    std::vector<Rectangle> free = {
        {0, 20, 5, 80},      // narrow, on the left edge: stays
        {40, 20, 45, 80},    // narrow, inside: goes
        {95, 20, 100, 80},   // narrow, on the right edge: stays
        {20, 0, 80, 12},     // shallow, on the front edge: stays
        {0, 40, 60, 50},     // shallow, touching only the left edge: goes
        {20, 30, 33, 43},    // just large enough: stays
    };
    layout.removeSmallRectangle(free, model, block, 3);
    EXPECT_TRUE(sameRects({{0, 20, 5, 80}, {95, 20, 100, 80}, {20, 0, 80, 12}, {20, 30, 33, 43}},
                          free));

    std::vector<Rectangle> valid;
    std::vector<Rectangle> border;
    layout.getValidRectangle(valid, border, free, model, block, 3);
    EXPECT_TRUE(sameRects({{20, 30, 33, 43}}, valid));
    EXPECT_TRUE(sameRects({{0, 20, 5, 80}, {95, 20, 100, 80}, {20, 0, 80, 12}}, border));
}

TEST(ModelLayoutFreeList, OptimalPositionNearestTheCentreFirstOnTies)
{
    const ModelLayout layout(200, 200);
    const Rectangle block(-50, -50, 50, 50);
    const Rectangle model(0, 0, 10, 10);
    // On the block's left or front edge the model keeps to the far side.
    const std::vector<Rectangle> rects = {{-50, 0, -20, 30}, {20, -50, 40, -20}, {-30, 10, 0, 40}};
    const Vector2 p = layout.getOptimalPosition(rects, model, block, 3);
    // Candidates: (-28, 8), (28, -28), (-22, 18): distances 848, 1568, 808.
    EXPECT_NEAR(p.x, -22.0f, 1e-4f);
    EXPECT_NEAR(p.y, 18.0f, 1e-4f);
    const Vector2 tie =
        layout.getOptimalPosition({{10, 10, 40, 40}, {-40, 10, -10, 40}}, model, block, 0);
    EXPECT_NEAR(tie.x, 15.0f, 1e-4f);
    EXPECT_EQ(layout.getOptimalPosition({}, model, block, 3), Vector2(0, 0));

    const Rectangle grown = layout.expendRectangle(block, Vector3(5, 5, 7), Vector2(52, 0));
    EXPECT_TRUE(sameRects({{-50, -50, 57, 50}}, {grown}));
}

// ------------------------------------------------------------ new models

TEST(ModelLayoutNewModels, WithoutExistingModelsCentredOnThePlate)
{
    const Models added = {sizedBox(Vector3(10, 10, 5), Vector3(30, 40, 8)),
                          sizedBox(Vector3(4, 4, 2), Vector3(50, 40, 6))};
    Vector3 offset;
    ModelLayout(200, 200).getOptimalPos(offset, {}, added, 3);
    // Joint box (30..54, 40..50, 6..13).
    EXPECT_NEAR(offset.x, -42.0f, 1e-4f);
    EXPECT_NEAR(offset.y, -45.0f, 1e-4f);
    EXPECT_NEAR(offset.z, -6.0f, 1e-4f);
}

TEST(ModelLayoutNewModels, WorkedExamples)
{
    struct Case {
        const char* name;
        float frameW;
        float frameD;
        std::vector<AABB> existing;
        Vector2 centre;
    };
    const float z0 = 0;
    const Case cases[] = {
        // The block is full: the model goes outside it along the plate's
        // roomier axis.
        {"beside one model on a wide plate", 300, 200,
         {AABB(Vector3(-10, -10, z0), Vector3(10, 10, 5))}, {18, 0}},
        {"behind one model on a square plate", 200, 200,
         {AABB(Vector3(-10, -10, z0), Vector3(10, 10, 5))}, {0, 18}},
        // Four corner models leave a cross of free area; of the two equally
        // near places the first area's wins.
        {"into the hole between four models", 200, 200,
         {AABB(Vector3(-50, -50, z0), Vector3(-30, -30, 5)),
          AABB(Vector3(30, -50, z0), Vector3(50, -30, 5)),
          AABB(Vector3(-50, 30, z0), Vector3(-30, 50, 5)),
          AABB(Vector3(30, 30, z0), Vector3(50, 50, 5))},
         {-22, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Models existing;
        for (const AABB& b : c.existing)
            existing.push_back(std::make_shared<LayoutBox>(b));
        auto added = sizedBox(Vector3(10, 10, 4), Vector3(70, -20, 3));
        Vector3 offset;
        ModelLayout(c.frameW, c.frameD).getOptimalPos(offset, existing, {added}, 3);
        expectCentre(movedBox(added, offset), c.centre);
    }
}

// Random plates of laid-out models: a new group always lands clear of every
// model already there.
TEST(ModelLayoutNewModels, RandomNewModelsFindAFreePlace)
{
    std::mt19937 rng(4242);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const Models existing = randomBoxes(rng, 30);
        std::vector<Vector3> offsets;
        // Spread out with a wide spacing so that holes are left.
        ModelLayout(320, 300).makeLayout(offsets, existing,
                                         round % 2 ? graph::_LT_HIGH_CENTER : graph::_LT_DEFAULT,
                                         12);
        for (size_t i = 0; i < existing.size(); ++i)
            existing[i]->translate(offsets[i], true);

        const Models added = randomBoxes(rng, 2);
        Vector3 offset;
        ModelLayout(320, 300).getOptimalPos(offset, existing, added, 3);
        AABB group = movedBox(added[0], offset);
        group.merge(movedBox(added[1], offset));
        EXPECT_NEAR(group.min.z, 0.0f, 1e-3f);
        for (size_t i = 0; i < existing.size(); ++i)
            EXPECT_GT(separation(group, existing[i]->aabb()), -0.002f) << "model " << i;
    }
}

// ------------------------------------------------------------ the command

class ModelLayoutCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = graph::Singleton<graph::CommandManager>::instance();
        graph::Singleton<graph::Scene>::instance()->setRenderMode(graph::_RM_MODEL, true);
        m_manager->clearAllCommand();
    }
    void TearDown() override { m_manager->clearAllCommand(); }

    graph::CommandManager* m_manager = nullptr;
};

TEST_F(ModelLayoutCommandTest, OneUndoableStep)
{
    std::mt19937 rng(9);
    const Models models = randomBoxes(rng, 12);
    const std::shared_ptr<graph::Support> support =
        addSupportAt(models[3], models[3]->aabb().min - Vector3(0, 0, 1));
    std::vector<Matrix4> before;
    for (const auto& m : models)
        before.push_back(m->transformedMatrix());
    const Matrix4 supportBefore = support->transform();

    ASSERT_TRUE(m_manager->callCommand(std::make_unique<graph::ModelLayoutCommand>(models, 320, 300, graph::_LT_DEFAULT, 3), true));
    std::vector<Matrix4> after;
    for (const auto& m : models)
        after.push_back(m->transformedMatrix());
    const std::vector<AABB> laidOut = placedBoxes(models, std::vector<Vector3>(models.size()));
    EXPECT_TRUE(noOverlap(laidOut));
    EXPECT_TRUE(onPlate(laidOut, 320, 300));
    // The support went with its model.
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(support->transform().m[r][3] - supportBefore.m[r][3],
                    after[3].m[r][3] - before[3].m[r][3], 1e-3f);

    auto expectAll = [&](const std::vector<Matrix4>& expected) {
        for (size_t i = 0; i < models.size(); ++i)
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(models[i]->transformedMatrix().m[r][3], expected[i].m[r][3], 1e-3f)
                    << "model " << i << ", row " << r;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(m_manager->undo());
        expectAll(before);
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(support->transform().m[r][3], supportBefore.m[r][3], 1e-3f);
        EXPECT_FALSE(m_manager->canUndo());
        ASSERT_TRUE(m_manager->redo());
        expectAll(after);
    }
}

TEST_F(ModelLayoutCommandTest, MeasuresOnceAtConstruction)
{
    auto a = sizedBox(Vector3(20, 20, 10), Vector3(40, 40, 2));
    auto b = sizedBox(Vector3(20, 20, 10), Vector3(-70, 10, 0));
    graph::ModelLayoutCommand command({a, b}, 200, 200, graph::_LT_DEFAULT, 5);
    // Nothing moves before start(), and start() moves by what was measured
    // then, however the models stand now.
    EXPECT_NEAR(a->aabb().min.x, 40.0f, 1e-4f);
    a->translate(Vector3(7, 0, 1), true);
    command.start();
    expectCentre(b->aabb(), Vector2(12.5f, 0));
    EXPECT_NEAR(a->aabb().getCenter().x, -12.5f + 7, 1e-4f);
    EXPECT_NEAR(a->aabb().min.z, 1.0f, 1e-4f);
    command.cancel();
    EXPECT_NEAR(a->aabb().min.x, 47.0f, 1e-4f);
    EXPECT_NEAR(b->aabb().min.x, -70.0f, 1e-4f);
}

}  // namespace
