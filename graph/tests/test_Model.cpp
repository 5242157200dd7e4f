/*
 * Exercises how graph::Model places itself and keeps its bookkeeping, through PlacedBox, a small
 * subclass over a local box. PlacedBox recomputes its world box lazily when Model has marked it
 * stale, and it counts every needUpdate and needResave call before passing each one on. The tests
 * check several things: how edits combine with the initial matrix, which edits move the cached box
 * directly and which only mark it stale, and how supports are added, nested, removed and dropped
 * from the pick selection. They also cover which setters notify, how names are formed, what a copy
 * keeps, and who owns groups and supports. The ModelTest fixture clears the PickContainer
 * singleton after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Math.h"
#include "Model.h"
#include "PickContainer.h"
#include "Singleton.h"
#include "Support.h"
#include "TestModels.h"
#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"

using graph::Model;
using graph::Support;
using zqmesh::AABB;
using zqmesh::Math;
using zqmesh::Matrix3;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// The smallest box around the eight corners of `box` under m.
AABB placeBox(const Matrix4& m, const AABB& box)
{
    // Each merge widens the box by one transformed corner, so the result holds all eight corners.
    AABB out = AABB::invalid;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose max or min for x, y and z, which covers all eight corners.
        // For example, i = 5 (binary 101) gives (max.x, min.y, max.z).
        out.merge(m * Vector3(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                              i & 4 ? box.max.z : box.min.z));
    }
    return out;
}

// A model over a box in its own coordinates. Like the real kinds, aabb()
// recomputes the world box when it is stale; the hooks are counted and then
// passed on to Model's own (which reach no scene here).
class PlacedBox : public testutil::InertModel {
public:
    // The cached box starts as the local box, which is right while the placement is still the
    // identity.
    explicit PlacedBox(const AABB& local = AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)))
        : m_local(local)
    {
        m_aabb = local;
    }
    PlacedBox(const PlacedBox& other) = default;

    // Runs only when Model has set m_needUpdateAABB. It puts the local box through the full matrix
    // (transformed times initial) and clears the flag, so later calls return the cached box until
    // an edit marks it stale again.
    const AABB& aabb() const override
    {
        if (m_needUpdateAABB) {
            m_aabb = placeBox(fullTransformedMatrix(), m_local);
            m_needUpdateAABB = false;
        }
        return m_aabb;
    }
    // Lets the tests tell an edit that moved the cached box itself from one that only marked it
    // stale.
    bool boxStale() const { return m_needUpdateAABB; }
    // The cached box as it stands, without a recomputation.
    const AABB& cachedBox() const { return m_aabb; }
    float clipPlane() const { return m_clipPlane; }
    bool steepShown() const { return m_showSteep; }

    // The count rises on every redraw request that reaches this override, so it shows how often
    // Model asks for one.
    void needUpdate() override
    {
        ++updates;
        Model::needUpdate();
    }
    void needResave() override
    {
        ++resaves;
        Model::needResave();
    }

    // The centre is taken in model coordinates, not world coordinates.
    Vector3 modelCenter() const override { return m_local.getCenter(); }

    // These counters are public so that tests can zero them after setup steps and count only the
    // edit under test.
    int updates = 0;
    int resaves = 0;

private:
    AABB m_local;
};

// Quarter turns built here leave small floating-point residue, which is why comparisons go through
// expectClose.
Matrix3 rotationZ3(float angle)
{
    Matrix3 r;
    r.fromAngleAxis(Vector3(0, 0, 1), angle);
    return r;
}

void expectClose(const Vector3& actual, const Vector3& expected, float tol = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Compares all sixteen elements within a tolerance and names the first one that differs.
void expectClose(const Matrix4& actual, const Matrix4& expected, float tol = 1e-4f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tol) << "element " << r << "," << c;
}

void expectBox(const AABB& actual, const Vector3& min, const Vector3& max)
{
    expectClose(actual.min, min);
    expectClose(actual.max, max);
}

class ModelTest : public ::testing::Test {
protected:
    // PickContainer is a process-wide singleton, so without this reset the picks and hover object
    // set by one test would reach the next.
    void TearDown() override { graph::Singleton<graph::PickContainer>::instance()->reset(); }
};

}  // namespace

// Every edit multiplies onto the left of the transformed matrix, so the
// latest edit acts last; the initial matrix acts before all of them.
TEST_F(ModelTest, EditsComposeOnTheLeftAfterTheInitialMatrix)
{
    struct Case {
        const char* what;
        std::function<void(Model&)> edit;
        Vector3 probe;
        Vector3 expected;
    };
    // Worked values: translate 1 then scale 2 sends the origin to 1 and then to 2, while scale
    // then translate sends it to 0 and then to 1. A quarter turn about (1,0,0) takes (2,0,0),
    // which is (1,0,0) from the centre, to (0,1,0) from the centre, that is (1,1,0). Mirroring in
    // y about y = 2 sends y = 3 to 1.
    const Case cases[] = {
        {"translate then scale about the origin",
         [](Model& m) {
             m.translate(Vector3(1, 0, 0), false);
             m.scale(Vector3(2, 2, 2), Vector3(0, 0, 0));
         },
         Vector3(0, 0, 0), Vector3(2, 0, 0)},
        {"scale then translate",
         [](Model& m) {
             m.scale(Vector3(2, 2, 2), Vector3(0, 0, 0));
             m.translate(Vector3(1, 0, 0), false);
         },
         Vector3(0, 0, 0), Vector3(1, 0, 0)},
        {"rotate a quarter turn about a centre",
         [](Model& m) { m.rotate(Vector3(0, 0, 1), Math::pi / 2, Vector3(1, 0, 0)); },
         Vector3(2, 0, 0), Vector3(1, 1, 0)},
        {"scale about a centre keeps the centre",
         [](Model& m) { m.scale(Vector3(3, 3, 3), Vector3(1, 1, 1)); },
         Vector3(1, 1, 1), Vector3(1, 1, 1)},
        {"initial quarter turn acts before the translation",
         [](Model& m) {
             m.setInitMatrix(Matrix4(rotationZ3(Math::pi / 2)));
             m.translate(Vector3(1, 0, 0), false);
         },
         Vector3(1, 0, 0), Vector3(1, 1, 0)},
        {"initial lift plus one move",
         [](Model& m) {
             m.setInitMatrix(Matrix4::translation(Vector3(0, 0, 5)));
             m.translate(Vector3(1, 0, 0), false);
         },
         Vector3(0, 0, 0), Vector3(1, 0, 5)},
        {"mirror in y about a centre",
         [](Model& m) { m.mirror(graph::_AT_Y, Vector3(0, 2, 0)); }, Vector3(1, 3, 1),
         Vector3(1, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedBox m;
        c.edit(m);
        expectClose(m.fullTransformedMatrix() * c.probe, c.expected);
        // The full matrix is always transformed times initial, so the initial matrix acts first.
        expectClose(m.fullTransformedMatrix(), m.transformedMatrix() * m.initMatrix());
    }
}

TEST_F(ModelTest, TranslationMovesTheCachedBoxAndLeavesSupports)
{
    PlacedBox m;
    auto s = std::make_shared<Support>();
    m.addSupport(s);
    // Dirty state and counters are zeroed here so the checks below see only the translation.
    m.clearDirtyFlag();
    m.resaves = m.updates = 0;

    // With false the supports stay put, and the cached box shifts by the same vector without being
    // marked stale.
    m.translate(Vector3(10, 0, 0), false);
    EXPECT_FALSE(m.boxStale());
    expectBox(m.cachedBox(), Vector3(10, 0, 0), Vector3(11, 1, 1));
    expectClose(m.translation(), Vector3(10, 0, 0));
    EXPECT_TRUE(m.isDirty());
    EXPECT_EQ(m.resaves, 1);
    EXPECT_EQ(m.updates, 1);
    EXPECT_EQ(s->transform(), Matrix4()) << "the caller moves the supports itself";

    // With true the same translation is also applied to each support's transform.
    m.translate(Vector3(0, 2, 0), true);
    EXPECT_EQ(s->transform(), Matrix4::translation(Vector3(0, 2, 0)));
    expectBox(m.cachedBox(), Vector3(10, 2, 0), Vector3(11, 3, 1));

    // setTranslation is absolute: it replaces the accumulated (10,2,0) with (1,1,1).
    m.setTranslation(Vector3(1, 1, 1), false);
    expectClose(m.translation(), Vector3(1, 1, 1));
    expectBox(m.cachedBox(), Vector3(1, 1, 1), Vector3(2, 2, 2));
}

TEST_F(ModelTest, ScalingMovesTheCachedBox)
{
    PlacedBox m;
    // Scaling by 2 about (1,1,0) maps x to 1 + 2(x - 1), so x and y go from 0..1 to -1..1, while z
    // goes from 0..1 to 0..2.
    m.scale(Vector3(2, 2, 2), Vector3(1, 1, 0));
    EXPECT_FALSE(m.boxStale());
    expectBox(m.cachedBox(), Vector3(-1, -1, 0), Vector3(1, 1, 2));
    expectClose(m.scaleFactor(), Vector3(2, 2, 2));
    EXPECT_TRUE(m.isDirty());

    // Back to unit scale: the factor 0.5 restores the matrix.
    m.setScale(Vector3(1, 1, 1), Vector3(1, 1, 0));
    expectClose(m.scaleFactor(), Vector3(1, 1, 1));
    expectClose(m.transformedMatrix(), Matrix4());
    expectBox(m.cachedBox(), Vector3(0, 0, 0), Vector3(1, 1, 1));
}

TEST_F(ModelTest, MirrorFlipsTheBoxAndSupportsButKeepsTheScaleFactor)
{
    PlacedBox m;
    auto s = std::make_shared<Support>();
    m.addSupport(s);
    // The support is added before the scale, and the scale does not reach it, as the check on its
    // transform below shows.
    m.scale(Vector3(2, 1, 1), Vector3(0, 0, 0));

    m.mirror(graph::_AT_X, Vector3(2, 0, 0));
    // The reported factor stays positive even though the mirror makes the matrix's x entry
    // negative.
    expectClose(m.scaleFactor(), Vector3(2, 1, 1));
    EXPECT_FALSE(m.boxStale());
    // The box spans x 0..2 before; mirrored about x = 2 it spans 2..4.
    expectBox(m.cachedBox(), Vector3(2, 0, 0), Vector3(4, 1, 1));
    EXPECT_LT(m.transformedMatrix().m[0][0], 0.0f);
    const Matrix4 mirror = Matrix4::translation(Vector3(2, 0, 0)) *
                           Matrix4::scaling(Vector3(-1, 1, 1)) *
                           Matrix4::translation(Vector3(-2, 0, 0));
    // Only the mirror about x = 2 reaches the support; the earlier scale left it untouched.
    expectClose(s->transform(), mirror);
}

TEST_F(ModelTest, MirrorWithAnUnknownAxisOnlyMarksTheModel)
{
    PlacedBox m;
    m.clearDirtyFlag();
    // Seven is not one of the named axes. The placement stays as it was, but the model is still
    // marked dirty and asks for one redraw.
    m.mirror(static_cast<graph::AxisType>(7), Vector3(5, 5, 5));
    EXPECT_EQ(m.transformedMatrix(), Matrix4());
    expectClose(m.scaleFactor(), Vector3(1, 1, 1));
    EXPECT_TRUE(m.isDirty());
    EXPECT_EQ(m.updates, 1);
}

// Everything but translation and scaling marks the box stale; the stale flag
// then swallows further redraw requests until the box has been recomputed.
TEST_F(ModelTest, OtherPlacementChangesMarkTheBoxStale)
{
    struct Case {
        const char* what;
        std::function<void(Model&)> edit;
    };
    const Case cases[] = {
        {"rotate", [](Model& m) { m.rotate(Vector3(0, 0, 1), 0.3f, Vector3(0, 0, 0)); }},
        {"setRotation", [](Model& m) { m.setRotation(rotationZ3(0.3f), Vector3(0, 0, 0)); }},
        {"transform", [](Model& m) { m.transform(Matrix4::translation(Vector3(1, 0, 0))); }},
        {"setTransformedMatrix",
         [](Model& m) { m.setTransformedMatrix(Matrix4::translation(Vector3(1, 0, 0))); }},
        {"setInitMatrix",
         [](Model& m) { m.setInitMatrix(Matrix4::translation(Vector3(0, 0, 1))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedBox m;
        c.edit(m);
        EXPECT_TRUE(m.boxStale());
        EXPECT_TRUE(m.isDirty());
        EXPECT_EQ(m.updates, 1);
        EXPECT_EQ(m.resaves, 1);

        // While the box is stale, a second edit asks for no redraw.
        c.edit(m);
        EXPECT_EQ(m.updates, 1) << "no second redraw while the box is still stale";

        const AABB want = placeBox(m.fullTransformedMatrix(), AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)));
        // Reading aabb() recomputes the box and clears the stale flag, so the next edit asks for a
        // redraw again and the count goes to 2.
        const AABB fresh = m.aabb();
        EXPECT_FALSE(m.boxStale());
        expectBox(fresh, want.min, want.max);
        c.edit(m);
        EXPECT_EQ(m.updates, 2);
    }
}

TEST_F(ModelTest, RotationKeepsTheAccumulatedTranslation)
{
    PlacedBox m;
    m.translate(Vector3(3, 0, 0), false);
    const Matrix4 before = m.transformedMatrix();
    // After translating by 3 and turning a quarter turn about the origin, translation() still
    // reports (3,0,0) even though the origin now lands at (0,3,0).
    m.rotate(Vector3(0, 0, 1), Math::pi / 2, Vector3(0, 0, 0));
    expectClose(m.translation(), Vector3(3, 0, 0));
    EXPECT_NE(m.transformedMatrix(), before);
    // The model did move: its origin is now at (0, 3, 0).
    expectClose(m.transformedMatrix() * Vector3(0, 0, 0), Vector3(0, 3, 0));

    // setRotation replaces the rotation part, and rotation() reads it back.
    m.setRotation(rotationZ3(Math::pi / 4), Vector3(0, 0, 0));
    const Matrix3 r = m.rotation();
    const Matrix3 want = rotationZ3(Math::pi / 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(r.m[i][j], want.m[i][j], 1e-4f);
}

TEST_F(ModelTest, AbsoluteMatrixReplacesTheAccumulatedParts)
{
    PlacedBox m;
    m.translate(Vector3(9, 9, 9), false);
    // Translation and scale are read back from the new matrix, (1,2,3) and (2,3,4), and the
    // earlier (9,9,9) is gone.
    m.setTransformedMatrix(Matrix4::translation(Vector3(1, 2, 3)) *
                           Matrix4::scaling(Vector3(2, 3, 4)));
    expectClose(m.translation(), Vector3(1, 2, 3));
    expectClose(m.scaleFactor(), Vector3(2, 3, 4));

    // transform() then adds to the new matrix, so the translation becomes (2,2,3).
    m.transform(Matrix4::translation(Vector3(1, 0, 0)));
    expectClose(m.translation(), Vector3(2, 2, 3));
}

TEST_F(ModelTest, InitialMatrixParts)
{
    PlacedBox m;
    m.setInitMatrix(Matrix4::translation(Vector3(4, 5, 6)) * Matrix4(rotationZ3(Math::pi / 2)));
    expectClose(m.initPosition(), Vector3(4, 5, 6));
    expectClose(m.initScale(), Vector3(1, 1, 1));
    // initRotation reports angles, here a quarter turn about z only.
    expectClose(m.initRotation(), Vector3(0, 0, Math::pi / 2));

    m.setInitMatrix(Matrix4::translation(Vector3(4, 5, 6)) * Matrix4::scaling(Vector3(2, 3, 4)));
    expectClose(m.initScale(), Vector3(2, 3, 4));
    expectClose(m.initPosition(), Vector3(4, 5, 6));
}

TEST_F(ModelTest, SupportBoxIsInvalidWithoutSupportsAndStaleAfterListChanges)
{
    // The box runs from 1 to 2 so that a wrong fallback to the unit box would show.
    PlacedBox m(AABB(Vector3(1, 1, 1), Vector3(2, 2, 2)));
    // Any placement change marks the support box stale, as the kinds'
    // constructors do through needUpdateAABB.
    m.translate(Vector3(0, 0, 0), false);
    // With no supports the support box stays invalid, and allAABB equals the model's own box.
    EXPECT_EQ(m.supportAABB().min, AABB::invalid.min);
    EXPECT_EQ(m.supportAABB().max, AABB::invalid.max);
    expectBox(m.allAABB(), Vector3(1, 1, 1), Vector3(2, 2, 2));

    // A support without pieces has the empty box, which widens nothing.
    m.addSupport(std::make_shared<Support>());
    expectBox(m.allAABB(), Vector3(1, 1, 1), Vector3(2, 2, 2));
}

TEST_F(ModelTest, AddingTheSameSupportTwiceKeepsOneEntry)
{
    PlacedBox m;
    m.clearDirtyFlag();
    auto s = std::make_shared<Support>();
    // Only the first add is kept and saved. The repeat leaves one entry and makes no second
    // resave.
    m.addSupport(s);
    m.addSupport(s);
    ASSERT_EQ(m.supports().size(), 1u);
    EXPECT_EQ(m.resaves, 1);
    EXPECT_TRUE(m.isDirty());
    EXPECT_EQ(m.getAllSupportCount(), 1);

    m.clearDirtyFlag();
    // Removing a support that is not in the list changes nothing and leaves the model clean.
    m.removeSupport(std::make_shared<Support>());
    EXPECT_EQ(m.supports().size(), 1u);
    EXPECT_FALSE(m.isDirty());
}

TEST_F(ModelTest, SupportsListsIncludeNestedChildren)
{
    PlacedBox m;
    auto a = std::make_shared<Support>();
    auto b = std::make_shared<Support>();
    auto a1 = std::make_shared<Support>();
    a->addChild(a1);
    m.addSupport(a);
    m.addSupport(b);
    // supports() lists top-level entries in insertion order, and allSupports() adds nested
    // children after them: a, b, then a1.
    EXPECT_EQ(m.supports(), (std::vector<std::shared_ptr<Support>>{a, b}));
    EXPECT_EQ(m.allSupports(), (std::vector<std::shared_ptr<Support>>{a, b, a1}));
    EXPECT_EQ(m.getAllSupportCount(), 3);

    a1->setDirtyFlag();
    m.setDirtyFlag();
    // Clearing the model's dirty flag also clears the flags of nested supports.
    m.clearDirtyFlag();
    EXPECT_FALSE(m.isDirty());
    EXPECT_FALSE(a1->isDirty()) << "clearing the model reaches nested supports";
}

TEST_F(ModelTest, RemovingSupportsDropsThemFromTheSelection)
{
    auto& picks = *graph::Singleton<graph::PickContainer>::instance();
    auto m = std::make_shared<PlacedBox>();
    auto s1 = std::make_shared<Support>();
    auto s2 = std::make_shared<Support>();
    auto other = std::make_shared<Support>();
    for (const auto& s : {s1, s2}) {
        s->setParentModel(m, false);
        m->addSupport(s);
    }
    // Append mode keeps all three picks together, as the list left after each removal shows.
    picks.m_pickMode = graph::_PM_APPEND;
    picks.addSupport(s1);
    picks.addSupport(s2);
    picks.addSupport(other);
    picks.setHoverObject(s1);

    // Removal unpicks the support, drops it from the picked list while the others keep their
    // order, clears the hover object that pointed at it, and resets its status to 0.
    m->removeSupport(s1);
    EXPECT_EQ(m->supports(), std::vector<std::shared_ptr<Support>>{s2});
    EXPECT_FALSE(s1->isPicked());
    EXPECT_EQ(picks.m_pickedSupports, (std::vector<std::shared_ptr<Support>>{s2, other}));
    EXPECT_EQ(picks.m_hoverObject, nullptr);
    EXPECT_EQ(s1->status(), 0);

    picks.setHoverObject(s2);
    // clearSupport does the same for every listed support, and a picked support from outside the
    // list stays picked.
    m->clearSupport();
    EXPECT_TRUE(m->supports().empty());
    EXPECT_EQ(picks.m_pickedSupports, std::vector<std::shared_ptr<Support>>{other});
    EXPECT_EQ(picks.m_hoverObject, nullptr);
    EXPECT_EQ(s2->status(), 0);
    EXPECT_TRUE(other->isPicked());
}

TEST_F(ModelTest, ExtruderAndDisplaySettersNotifyOnChangeOnly)
{
    PlacedBox m;
    // Changing the extruder marks the model dirty and asks for a redraw; setting the same value
    // again does neither.
    m.setExtruder(graph::_ET_LEFT);
    EXPECT_EQ(m.extruder(), graph::_ET_LEFT);
    EXPECT_TRUE(m.isDirty());
    EXPECT_EQ(m.updates, 1);
    m.setExtruder(graph::_ET_LEFT);
    EXPECT_EQ(m.updates, 1);

    m.clearDirtyFlag();
    // Each of these three setters asks for one redraw only when its value changes, and none of
    // them marks the model dirty.
    m.setDisplayMode(graph::_DISP_OUTLINE);
    m.showSteep(true);
    m.setError(graph::_EF_ERROR);
    EXPECT_EQ(m.updates, 4);
    m.setDisplayMode(graph::_DISP_OUTLINE);
    m.showSteep(true);
    m.setError(graph::_EF_ERROR);
    EXPECT_EQ(m.updates, 4);
    EXPECT_FALSE(m.isDirty()) << "display state is not saved in the project";
}

TEST_F(ModelTest, FullNameInsertsTheSequenceBeforeTheExtension)
{
    PlacedBox m;
    m.setName("part.ext");
    // Before setSequence the name has no suffix. After it, "-3" goes before the extension, or at
    // the end when the name has none.
    EXPECT_EQ(m.fullName(), "part.ext");
    m.setSequence(3);
    EXPECT_EQ(m.fullName(), "part-3.ext");
    m.setName("noext");
    EXPECT_EQ(m.fullName(), "noext-3");
}

TEST_F(ModelTest, CopyTakesPlacementButNotSceneLinks)
{
    auto group = std::make_shared<PlacedBox>();
    PlacedBox src;
    src.setName("cube.stl");
    src.setSequence(2);
    src.setLocalFilePath("/tmp/cube.stl");
    src.setInitMatrix(Matrix4::translation(Vector3(0, 0, 5)));
    src.translate(Vector3(1, 2, 3), false);
    src.scale(Vector3(2, 2, 2), Vector3(0, 0, 0));
    src.setExtruder(graph::_ET_RIGHT);
    src.setInitExtruder(graph::_ET_LEFT);
    src.setError(graph::_EF_SOUND);
    src.setDisplayMode(graph::_DISP_LINES);
    src.showSteep(true);
    src.setSteepSinValue(0.5f);
    src.setClipPlane(3.0f);
    src.setParentModel(group);
    src.addSupport(std::make_shared<Support>());
    src.resetStatus(3);
    // Reading the box first leaves it fresh, and the copy takes it as it is, not stale.
    const AABB box = src.aabb();

    PlacedBox copy(src);
    EXPECT_EQ(copy.name(), "cube.stl");
    EXPECT_EQ(copy.sequence(), 2);
    EXPECT_EQ(copy.localFilePath(), "/tmp/cube.stl");
    EXPECT_EQ(copy.initMatrix(), src.initMatrix());
    EXPECT_EQ(copy.transformedMatrix(), src.transformedMatrix());
    EXPECT_EQ(copy.translation(), src.translation());
    EXPECT_EQ(copy.scaleFactor(), src.scaleFactor());
    EXPECT_EQ(copy.extruder(), graph::_ET_RIGHT);
    EXPECT_EQ(copy.initExtruder(), graph::_ET_LEFT);
    EXPECT_EQ(copy.getError(), graph::_EF_SOUND);
    EXPECT_EQ(copy.getDisplayMode(), graph::_DISP_LINES);
    expectBox(copy.cachedBox(), box.min, box.max);
    EXPECT_FALSE(copy.boxStale());

    // The copy leaves behind steep display, the clip height (back to -FLT_MAX), the scene, the
    // parent, the supports, the status and the dirty flag.
    EXPECT_FALSE(copy.steepShown());
    EXPECT_EQ(copy.clipPlane(), -FLT_MAX);
    EXPECT_EQ(copy.scene(), nullptr);
    EXPECT_EQ(copy.parentModel(), nullptr);
    EXPECT_TRUE(copy.supports().empty());
    EXPECT_EQ(copy.status(), 0);
    EXPECT_FALSE(copy.isDirty());
}

// A member's link to its group must not own the group: with a strong link
// the group and its members keep each other alive after the last outside
// reference is gone.
TEST_F(ModelTest, MemberLinkToItsGroupDoesNotKeepTheGroupAlive)
{
    // The group holds its members strongly, as a real group would.
    struct Group : PlacedBox {
        std::vector<std::shared_ptr<Model>> members;
    };
    auto member = std::make_shared<PlacedBox>();
    std::weak_ptr<Model> watch;
    {
        auto group = std::make_shared<Group>();
        group->members.push_back(member);
        member->setParentModel(group);
        EXPECT_EQ(member->parentModel(), group);
        watch = group;
    }
    // Only the outside reference kept the group alive, so once it goes out of scope the member's
    // parentModel() returns null.
    EXPECT_TRUE(watch.expired()) << "the member keeps its dropped group alive";
    EXPECT_EQ(member->parentModel(), nullptr);

    // A null parent is accepted.
    member->setParentModel(nullptr);
    EXPECT_EQ(member->parentModel(), nullptr);
}

// Supports are owned forward by the model: the model's list alone keeps them.
TEST_F(ModelTest, ModelOwnsItsSupports)
{
    std::weak_ptr<Support> watch;
    auto m = std::make_shared<PlacedBox>();
    {
        auto s = std::make_shared<Support>();
        // The support's link back to m must not keep m alive, so after m.reset() both the model
        // and its support expire.
        s->setParentModel(m, false);
        m->addSupport(s);
        watch = s;
    }
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->parentModel(), m);

    std::weak_ptr<Model> modelWatch = m;
    m.reset();
    EXPECT_TRUE(modelWatch.expired());
    EXPECT_TRUE(watch.expired());
}
