// Bound groups over stand-in members that draw nothing and answer picks as told:
// what the group passes on to its members, what it keeps for itself.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "BindModel.h"
#include "DataCache.h"
#include "ModelFunc.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using graph::BindModel;
using graph::Model;
using graph::PickInfo;
using zqmesh::AABB;
using zqmesh::Matrix3;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// Each pair is a mesh and the matrix it is drawn with; the support test compares only the mesh
// pointers, in order.
typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, Matrix4>> MeshList;

// Read access to the state Model keeps without getters.
class Peek {
public:
    virtual ~Peek() = default;
    // Each accessor returns a protected Model field, so one predicate in the setter test can read
    // the same state from a member or from the group through the same interface.
    virtual float clipPlane() const = 0;
    virtual bool steepShown() const = 0;
    virtual float steepSin() const = 0;
};

// A member with a box of its own (placed by its matrices), a settable support
// box, and picks that hit or miss as the test says.
class Member : public Model, public Peek {
public:
    // The default local box is the cube from -1 to 1, so a member translated by (5, 5, 5) covers
    // [4, 6] on every axis. Every member gets the same name, so each copy made in duplicate draws
    // its sequence under the same name key.
    explicit Member(const AABB& local = AABB(Vector3(-1, -1, -1), Vector3(1, 1, 1)))
        : m_local(local)
    {
        setName("part.stl");
    }

    // Bits 0, 1 and 2 of i pick min or max on x, y and z; for example, i = 5 (binary 101) gives
    // (max.x, min.y, max.z). The eight corners are placed by the full matrix and the box is
    // rebuilt on every call, so a member moved after the group last asked still shows up at once.
    const AABB& aabb() const override
    {
        std::vector<Vector3> corners;
        for (int i = 0; i < 8; ++i)
            corners.emplace_back(i & 1 ? m_local.max.x : m_local.min.x,
                                 i & 2 ? m_local.max.y : m_local.min.y,
                                 i & 4 ? m_local.max.z : m_local.min.z);
        m_aabb = graph::PublicFunc::calcAABB(corners, fullTransformedMatrix());
        m_needUpdateAABB = false;
        return m_aabb;
    }
    // Returned as set; it stays AABB::invalid until a test assigns one.
    const AABB& supportAABB() const override { return supportBox; }
    // The view arguments are ignored and one of two canned boxes is returned by the flag, so a
    // test can tell which flag the group passed on.
    AABB projectionAABB(const Matrix4&, const double*, const int*, bool withSupports) const override
    {
        return withSupports ? projectionWithSupports : projection;
    }

    // Only counts the call and records the arguments other than the box; nothing is drawn.
    void render(graph::ModelRenderMode mode, const AABB&, graph::ClipType clip, float clipHeight,
                float alpha, graph::ExtruderType extruder) override
    {
        ++renders;
        lastRender = {mode, clip, clipHeight, alpha, extruder};
    }
    void renderSupport(graph::ModelRenderMode, const AABB&, graph::ClipType, float, float,
                       graph::ExtruderType) override
    {
        ++supportRenders;
    }
    void renderForImage() override { ++imageRenders; }
    void renderSupportForImage() override { ++supportImageRenders; }

    // A negative distance is a miss and leaves info untouched; a hit writes the distance and a
    // point at that depth. info.model is never set here, so any model in info after a group pick
    // was written by the group.
    bool pointPick(PickInfo& info, const zqmesh::Ray&) override
    {
        ++picks;
        if (hitDistance < 0)
            return false;
        info.distance = hitDistance;
        info.point = Vector3(0, 0, hitDistance);
        return true;
    }
    bool pointPickSupport(PickInfo& info, const zqmesh::Ray&) override
    {
        ++supportPicks;
        if (supportHitDistance < 0)
            return false;
        info.distance = supportHitDistance;
        info.point = Vector3(0, 0, supportHitDistance);
        return true;
    }
    bool rectanglePick(const Vector2&, const Vector2&, const Matrix4&, const double*,
                       const int*) override
    {
        ++rectPicks;
        return rectHit;
    }
    // The canned list is appended even when the flag reports a miss, so the test can see whether
    // the group keeps entries from members that report no hit.
    bool rectanglePickSupport(std::vector<PickInfo>& out, const Vector2&, const Vector2&,
                              const Matrix4&, const double*, const int*) override
    {
        ++rectSupportPicks;
        out.insert(out.end(), rectSupportList.begin(), rectSupportList.end());
        return rectSupportHit;
    }
    // Always the origin; the group centre checked in the box test is the middle of the union box,
    // not any member's answer.
    zqmesh::Vector3 modelCenter() const override { return Vector3(); }

    // Model's contract: the list is cleared first.
    int getSupportInfo(MeshList& out) const override
    {
        // Assigning the whole list drops whatever the caller's list held, which keeps the contract
        // above; the count returned is the new size.
        out = pieces;
        return static_cast<int>(out.size());
    }

    // Throws on request so the group's failure path can be tested. Otherwise the whole member is
    // copied, canned answers and counters included, and the copy takes a fresh sequence from the
    // DataCache singleton for this name.
    std::shared_ptr<Model> duplicate() const override
    {
        if (failDuplicate)
            throw std::bad_alloc();
        auto copy = std::make_shared<Member>(*this);
        copy->setSequence(graph::Singleton<graph::DataCache>::instance()->getModelNameSequence(m_name));
        return copy;
    }

    // Counts the call, then forwards it so Model's own bookkeeping still runs.
    void needResave() override
    {
        ++resaves;
        Model::needResave();
    }

    float clipPlane() const override { return m_clipPlane; }
    bool steepShown() const override { return m_showSteep; }
    float steepSin() const override { return m_steepSinValue; }

    // The render arguments other than the box, as last received.
    struct RenderArgs {
        graph::ModelRenderMode mode;
        graph::ClipType clip;
        float clipHeight;
        float alpha;
        graph::ExtruderType extruder;
    };

    // The member's box in its own coordinates, before any matrix is applied.
    AABB m_local;
    AABB supportBox = AABB::invalid;
    AABB projection = AABB::invalid;
    AABB projectionWithSupports = AABB::invalid;
    float hitDistance = -1;  // negative: miss
    // Same rule as hitDistance, for support picks.
    float supportHitDistance = -1;
    bool rectHit = false;
    bool rectSupportHit = false;
    // Appended to the caller's list on every support rectangle pick.
    std::vector<PickInfo> rectSupportList;
    // Returned whole by getSupportInfo.
    MeshList pieces;
    bool failDuplicate = false;
    // Per-method call counts; a copy made by duplicate starts with the source's counts.
    int renders = 0, supportRenders = 0, imageRenders = 0, supportImageRenders = 0;
    int picks = 0, supportPicks = 0, rectPicks = 0, rectSupportPicks = 0;
    int resaves = 0;
    // Value-initialised, so it reads as zeros until the first render.
    RenderArgs lastRender{};
};

// The group with the same read access as its members.
class Group : public BindModel, public Peek {
public:
    using BindModel::BindModel;
    // The constructors are inherited, so a Group is built from a member list exactly as a
    // BindModel is.
    float clipPlane() const override { return m_clipPlane; }
    bool steepShown() const override { return m_showSteep; }
    float steepSin() const override { return m_steepSinValue; }
};

// Each Bound holds two fresh default members and a group over them in the order a, b. No parent
// link is set here; tests that need it set it themselves.
struct Bound {
    std::shared_ptr<Member> a = std::make_shared<Member>();
    std::shared_ptr<Member> b = std::make_shared<Member>();
    std::shared_ptr<Group> group = std::make_shared<Group>(std::vector<std::shared_ptr<Model>>{a, b});
};

// Moves centre to the origin, applies m, then moves back, so m acts about centre. For example,
// scaling by 2 about (2, -1, 0) takes (3, -1, 0) to (1, 0, 0), then (2, 0, 0), then (4, -1, 0).
Matrix4 about(const Matrix4& m, const Vector3& centre)
{
    return Matrix4::translation(centre) * m * Matrix4::translation(-centre);
}

// Rotation about +z by angle radians, with no translation.
Matrix4 rotationZ(float angle)
{
    Matrix3 r;
    r.fromAngleAxis(Vector3(0, 0, 1), angle);
    return Matrix4(r);
}

::testing::AssertionResult near(const Matrix4& expected, const Matrix4& actual, float tol = 1e-3f)
{
    // Absolute tolerance per element; the first element out of tolerance in row-major order is the
    // one reported.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(expected[r][c] - actual[r][c]) > tol)
                return ::testing::AssertionFailure()
                       << "element (" << r << ", " << c << "): expected " << expected[r][c]
                       << ", got " << actual[r][c];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult near(const Vector3& expected, const Vector3& actual, float tol = 1e-3f)
{
    // Per-component absolute tolerance, with both vectors printed on failure.
    if (std::fabs(expected.x - actual.x) > tol || std::fabs(expected.y - actual.y) > tol ||
        std::fabs(expected.z - actual.z) > tol)
        return ::testing::AssertionFailure()
               << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
               << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameBox(const AABB& expected, const AABB& actual)
{
    ::testing::AssertionResult lo = near(expected.min, actual.min);
    // The minimum corner is checked first, so a failure there hides any failure at the maximum
    // corner.
    if (!lo)
        return lo << " at the minimum corner";
    ::testing::AssertionResult hi = near(expected.max, actual.max);
    if (!hi)
        return hi << " at the maximum corner";
    return ::testing::AssertionSuccess();
}

// Only the x and z bounds are compared with AABB::invalid; y is not looked at.
bool isInvalid(const AABB& box)
{
    return box.min.x == AABB::invalid.min.x && box.max.x == AABB::invalid.max.x &&
           box.min.z == AABB::invalid.min.z && box.max.z == AABB::invalid.max.z;
}

}  // namespace

// ---------------------------------------------------------------------------
// State setters

TEST(BindModelState, SettersReachEveryMemberAndTheGroup)
{
    // Declared outside the cases so the setScene lambdas can capture it by reference and it
    // outlives each Bound.
    graph::Scene scene;
    struct Case {
        const char* what;
        // prepare may be null; then the default state is already the opposite of what apply sets.
        std::function<void(Model&)> prepare;  // brings everyone into the opposite state
        std::function<void(Model&)> apply;
        std::function<bool(const Model&, const Peek&)> holds;
    } cases[] = {
        {"hide", nullptr, [](Model& m) { m.hide(); },
         [](const Model& m, const Peek&) { return !m.isVisible(); }},
        {"show", [](Model& m) { m.hide(); }, [](Model& m) { m.show(); },
         [](const Model& m, const Peek&) { return m.isVisible(); }},
        {"resetStatus", nullptr, [](Model& m) { m.resetStatus(3); },
         [](const Model& m, const Peek&) { return m.status() == 3; }},
        {"setStatus", nullptr, [](Model& m) { m.setStatus(graph::_RS_PICKED); },
         [](const Model& m, const Peek&) { return m.isPicked(); }},
        {"unsetStatus", [](Model& m) { m.resetStatus(3); },
         [](Model& m) { m.unsetStatus(graph::_RS_PICKED); },
         [](const Model& m, const Peek&) { return m.status() == graph::_RS_HOVER; }},
        {"setDirtyFlag", nullptr, [](Model& m) { m.setDirtyFlag(); },
         [](const Model& m, const Peek&) { return m.isDirty(); }},
        {"clearDirtyFlag", [](Model& m) { m.setDirtyFlag(); }, [](Model& m) { m.clearDirtyFlag(); },
         [](const Model& m, const Peek&) { return !m.isDirty(); }},
        {"setAttachFlag", nullptr, [](Model& m) { m.setAttachFlag(true); },
         [](const Model& m, const Peek&) { return m.isAttached(); }},
        {"enableHighlight", nullptr, [](Model& m) { m.enableHighlight(false); },
         [](const Model& m, const Peek&) { return !m.isHighlightEnabled(); }},
        {"setInitExtruder", nullptr, [](Model& m) { m.setInitExtruder(graph::_ET_LEFT); },
         [](const Model& m, const Peek&) { return m.initExtruder() == graph::_ET_LEFT; }},
        {"setExtruder", nullptr, [](Model& m) { m.setExtruder(graph::_ET_RIGHT); },
         [](const Model& m, const Peek&) { return m.extruder() == graph::_ET_RIGHT; }},
        {"setClipPlane", nullptr, [](Model& m) { m.setClipPlane(5.5f); },
         [](const Model&, const Peek& p) { return p.clipPlane() == 5.5f; }},
        {"setDisplayMode", nullptr, [](Model& m) { m.setDisplayMode(graph::_DISP_OUTLINE); },
         [](const Model& m, const Peek&) { return m.getDisplayMode() == graph::_DISP_OUTLINE; }},
        {"showSteep", nullptr, [](Model& m) { m.showSteep(true); },
         [](const Model&, const Peek& p) { return p.steepShown(); }},
        {"setSteepSinValue", nullptr, [](Model& m) { m.setSteepSinValue(0.25f); },
         [](const Model&, const Peek& p) { return p.steepSin() == 0.25f; }},
        {"setError", nullptr, [](Model& m) { m.setError(graph::_EF_ERROR); },
         [](const Model& m, const Peek&) { return m.getError() == graph::_EF_ERROR; }},
        {"setScene", nullptr, [&scene](Model& m) { m.setScene(&scene); },
         [&scene](const Model& m, const Peek&) { return m.scene() == &scene; }},
    };
    // A fresh Bound per case, so no state carries from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bound bound;
        if (c.prepare) {
            // prepare goes to each member and to the group directly, not through the group, so the
            // starting state does not depend on the code under test.
            for (Model* m : std::vector<Model*>{bound.a.get(), bound.b.get(), bound.group.get()})
                c.prepare(*m);
        }
        // Checking first that the state does not hold proves apply changed it. The same object is
        // passed as Model and as Peek.
        ASSERT_FALSE(c.holds(*bound.a, *bound.a));
        ASSERT_FALSE(c.holds(*bound.b, *bound.b));
        ASSERT_FALSE(c.holds(*bound.group, *bound.group));
        // Only the group is edited; the checks below expect the change on both members as well.
        c.apply(*bound.group);
        EXPECT_TRUE(c.holds(*bound.a, *bound.a));
        EXPECT_TRUE(c.holds(*bound.b, *bound.b));
        EXPECT_TRUE(c.holds(*bound.group, *bound.group));
    }
}

TEST(BindModelState, SetExtruderRaisesEachDirtyFlagOnce)
{
    graph::Scene scene;
    Bound bound;
    bound.group->setScene(&scene);
    // The second call repeats the same value; the single resave counted per member below shows it
    // causes no second resave.
    bound.group->setExtruder(graph::_ET_RIGHT);
    bound.group->setExtruder(graph::_ET_RIGHT);
    for (const auto& m : {bound.a, bound.b}) {
        EXPECT_EQ(graph::_ET_RIGHT, m->extruder());
        EXPECT_TRUE(m->isDirty());
        EXPECT_EQ(1, m->resaves);
    }
    EXPECT_TRUE(bound.group->isDirty());
    // The scene reached through setScene must be marked dirty too.
    EXPECT_TRUE(scene.m_dirty);
    bound.group->setScene(nullptr);
}

// ---------------------------------------------------------------------------
// Placement

namespace {

// Two members placed apart and a group that has been edited before, so the
// group's own matrix is neither the identity nor any member's.
Bound placedApart()
{
    Bound bound;
    // a is moved to (-20, 0, 0), then turned 0.5 rad about that point; b is doubled about the
    // origin, then moved. The group's own translate and rotate at the end also carry the members,
    // as the placement test checks for every edit.
    bound.a->translate(Vector3(-20, 0, 0), false);
    bound.a->rotate(Vector3(0, 0, 1), 0.5f, Vector3(-20, 0, 0));
    bound.b->scale(Vector3(2, 2, 2), Vector3());
    bound.b->translate(Vector3(15, 5, 2), false);
    bound.group->translate(Vector3(3, 0, 0), false);
    bound.group->rotate(Vector3(0, 0, 1), 0.3f, Vector3(1, 1, 0));
    return bound;
}

}  // namespace

TEST(BindModelPlacement, EveryEditMovesTheMembersAsOneBody)
{
    // Pivot used by rotate, scale, mirror, setRotation and setScale.
    const Vector3 c(2, -1, 0);
    // Translation times rotation times uniform scale, so setTransformedMatrix gets a matrix with
    // all three parts.
    const Matrix4 target = Matrix4::translation(Vector3(7, 8, 9)) * rotationZ(1.2f) *
                           Matrix4::scaling(Vector3(1.5f, 1.5f, 1.5f));
    struct Case {
        const char* what;
        std::function<void(BindModel&)> edit;
        // What the edit must leave in the group's own state.
        std::function<void(const BindModel& after, const Matrix4& before)> own;
    } cases[] = {
        {"translate",
         [](BindModel& g) { g.translate(Vector3(4, -2, 1), true); },
         [](const BindModel& g, const Matrix4& before) {
             // translate left-multiplies the old matrix. The expected translation is (3, 0, 0)
             // from placedApart plus (4, -2, 1); the rotation in placedApart is not expected to
             // change it.
             EXPECT_TRUE(near(Matrix4::translation(Vector3(4, -2, 1)) * before, g.transformedMatrix()));
             EXPECT_TRUE(near(Vector3(7, -2, 1), g.translation()));
         }},
        {"rotate",
         [c](BindModel& g) { g.rotate(Vector3(0, 0, 1), 0.7f, c); },
         [c](const BindModel& g, const Matrix4& before) {
             // The rotation acts about c and is left-multiplied onto the old matrix.
             EXPECT_TRUE(near(about(rotationZ(0.7f), c) * before, g.transformedMatrix()));
         }},
        {"scale",
         [c](BindModel& g) { g.scale(Vector3(2, 3, 0.5f), c); },
         [c](const BindModel& g, const Matrix4& before) {
             EXPECT_TRUE(near(about(Matrix4::scaling(Vector3(2, 3, 0.5f)), c) * before,
                              g.transformedMatrix()));
             // The group had no earlier scale, so its factor equals the one just applied.
             EXPECT_TRUE(near(Vector3(2, 3, 0.5f), g.scaleFactor()));
         }},
        {"mirror",
         [c](BindModel& g) { g.mirror(graph::_AT_X, c); },
         [c](const BindModel& g, const Matrix4& before) {
             // Mirroring in x is scaling x by -1 about c.
             EXPECT_TRUE(near(about(Matrix4::scaling(Vector3(-1, 1, 1)), c) * before,
                              g.transformedMatrix()));
         }},
        {"transform",
         [](BindModel& g) { g.transform(Matrix4::translation(Vector3(0, 0, 6)) * rotationZ(-0.4f)); },
         [](const BindModel& g, const Matrix4& before) {
             // transform left-multiplies its argument onto the old matrix.
             EXPECT_TRUE(near(Matrix4::translation(Vector3(0, 0, 6)) * rotationZ(-0.4f) * before,
                              g.transformedMatrix()));
         }},
        {"setTransformedMatrix",
         [target](BindModel& g) { g.setTransformedMatrix(target); },
         [target](const BindModel& g, const Matrix4&) {
             // Replaces the matrix outright, whatever it held before.
             EXPECT_TRUE(near(target, g.transformedMatrix()));
         }},
        {"setTranslation",
         [](BindModel& g) { g.setTranslation(Vector3(-1, 10, 0), true); },
         [](const BindModel& g, const Matrix4&) {
             // The set* cases check only the value read back; the member checks below use the
             // change worked out from the group's matrices.
             EXPECT_TRUE(near(Vector3(-1, 10, 0), g.translation()));
         }},
        {"setRotation",
         [c](BindModel& g) {
             Matrix3 r;
             r.fromAngleAxis(Vector3(0, 0, 1), -1.0f);
             g.setRotation(r, c);
         },
         [](const BindModel& g, const Matrix4&) {
             // Only the rotation part is compared, turned into a 4x4 for near.
             EXPECT_TRUE(near(rotationZ(-1.0f), Matrix4(g.rotation())));
         }},
        {"setScale",
         [c](BindModel& g) { g.setScale(Vector3(3, 3, 3), c); },
         [](const BindModel& g, const Matrix4&) {
             // setScale sets the factor outright rather than multiplying it into the old one.
             EXPECT_TRUE(near(Vector3(3, 3, 3), g.scaleFactor()));
         }},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        // Every case starts from the same edited placement, so no case hides behind identity
        // matrices.
        Bound bound = placedApart();
        const Matrix4 groupBefore = bound.group->transformedMatrix();
        const Matrix4 aBefore = bound.a->transformedMatrix();
        const Matrix4 bBefore = bound.b->transformedMatrix();

        cs.edit(*bound.group);

        cs.own(*bound.group, groupBefore);
        // The change the group recorded is the one each member received.
        const Matrix4 change = bound.group->transformedMatrix() * groupBefore.inverse();
        // Without this, an edit that did nothing would pass every member check below trivially.
        ASSERT_FALSE(near(Matrix4::identity, change));
        // Each member must receive the same left factor the group recorded, on top of its own
        // earlier matrix.
        EXPECT_TRUE(near(change * aBefore, bound.a->transformedMatrix()));
        EXPECT_TRUE(near(change * bBefore, bound.b->transformedMatrix()));
        // Hence the members sit where they sat relative to each other.
        EXPECT_TRUE(near(aBefore.inverse() * bBefore,
                         bound.a->transformedMatrix().inverse() * bound.b->transformedMatrix()));
    }
}

TEST(BindModelPlacement, SetInitMatrixTurnsIntoAChangeOfTheMembers)
{
    Bound bound = placedApart();
    const Matrix4 oldInit = Matrix4::translation(Vector3(0, 0, 5));
    // Model's version is called to plant an old init matrix on the group alone, without the group
    // passing anything to its members.
    bound.group->Model::setInitMatrix(oldInit);
    const Matrix4 groupPlacement = bound.group->transformedMatrix();
    const Matrix4 aBefore = bound.a->transformedMatrix();
    const Matrix4 bBefore = bound.b->transformedMatrix();

    const Matrix4 init = Matrix4::translation(Vector3(1, 2, 3)) * rotationZ(0.25f);
    bound.group->setInitMatrix(init);

    // The members are expected to move by new init times the inverse of the old one; here that
    // means undoing the lift to z = 5, then applying T(1, 2, 3) Rz(0.25).
    const Matrix4 change = init * oldInit.inverse();
    EXPECT_TRUE(near(change * aBefore, bound.a->transformedMatrix()));
    EXPECT_TRUE(near(change * bBefore, bound.b->transformedMatrix()));
    // The members' own init matrices stay identity; only their placement changes.
    EXPECT_TRUE(near(Matrix4::identity, bound.a->initMatrix()));
    EXPECT_TRUE(near(init, bound.group->initMatrix()));
    // The group's placement is left as it was; only its init matrix is replaced.
    EXPECT_TRUE(near(groupPlacement, bound.group->transformedMatrix()));
}

TEST(BindModelPlacement, TranslateCarriesTheMembersSupportsOnlyWhenAsked)
{
    for (const bool withSupports : {true, false}) {
        SCOPED_TRACE(withSupports);
        Bound bound;
        auto s = std::make_shared<graph::Support>();
        // The support is parented to b and added to b directly, not through the group.
        s->setParentModel(bound.b, false);
        bound.b->addSupport(s);
        const Matrix4 before = s->transform();

        bound.group->translate(Vector3(0, 7, 0), withSupports);

        // With the flag set, the support's transform is left-multiplied by the same translation;
        // without it, it is left as it was.
        EXPECT_TRUE(near(withSupports ? Matrix4::translation(Vector3(0, 7, 0)) * before : before,
                         s->transform()));
        // In a fresh Bound all three start at the origin, so each translation equals the offset.
        EXPECT_TRUE(near(Vector3(0, 7, 0), bound.a->translation()));
        EXPECT_TRUE(near(Vector3(0, 7, 0), bound.b->translation()));
        EXPECT_TRUE(near(Vector3(0, 7, 0), bound.group->translation()));
    }
}

// ---------------------------------------------------------------------------
// Boxes

TEST(BindModelBoxes, BoxesAreUnionsOfTheMembersRecomputedOnEveryCall)
{
    Bound bound;
    bound.a->translate(Vector3(-10, 0, 0), false);  // [-11, -9] x [-1, 1] x [-1, 1]
    bound.b->translate(Vector3(5, 5, 5), false);    // [4, 6] x [4, 6] x [4, 6]
    // a keeps its invalid support box, so only b's counts in the union.
    bound.b->supportBox = AABB(Vector3(4, 4, 0), Vector3(5, 5, 4));

    // The minimum comes from a, the maximum from b.
    EXPECT_TRUE(sameBox(AABB(Vector3(-11, -1, -1), Vector3(6, 6, 6)), bound.group->aabb()));
    // a's invalid support box adds nothing, so the union is b's box alone.
    EXPECT_TRUE(sameBox(bound.b->supportBox, bound.group->supportAABB()));
    // b's support box lies inside the model boxes, so allAABB adds nothing yet.
    EXPECT_TRUE(sameBox(AABB(Vector3(-11, -1, -1), Vector3(6, 6, 6)), bound.group->allAABB()));
    // The middle of the union box: (-11 + 6) / 2 = -2.5 and (-1 + 6) / 2 = 2.5 on each of y and z.
    EXPECT_TRUE(near(Vector3(-2.5f, 2.5f, 2.5f), bound.group->modelCenter()));

    // A member moved on its own shows in the group's box at once.
    bound.a->translate(Vector3(0, 0, -4), false);
    // a now spans z from -5 to -3, so the minimum z drops to -5.
    EXPECT_TRUE(sameBox(AABB(Vector3(-11, -1, -5), Vector3(6, 6, 6)), bound.group->aabb()));
    // A support reaching below every model counts in allAABB only.
    bound.a->supportBox = AABB(Vector3(-10, 0, -8), Vector3(-10, 0, -5));
    EXPECT_TRUE(sameBox(AABB(Vector3(-11, -1, -5), Vector3(6, 6, 6)), bound.group->aabb()));
    // The support reaching z = -8 extends allAABB only; aabb above is unchanged.
    EXPECT_TRUE(sameBox(AABB(Vector3(-11, -1, -8), Vector3(6, 6, 6)), bound.group->allAABB()));
    // Union of a's new support box with b's: minimum (-10, 0, -8), maximum (5, 5, 4).
    EXPECT_TRUE(sameBox(AABB(Vector3(-10, 0, -8), Vector3(5, 5, 4)), bound.group->supportAABB()));

    // Window boxes merge the members' answers to the same question.
    bound.a->projection = AABB(Vector3(10, 10, 0), Vector3(20, 20, 0.5f));
    bound.b->projection = AABB(Vector3(30, 5, 0.2f), Vector3(40, 15, 0.7f));
    bound.b->projectionWithSupports = AABB(Vector3(30, 0, 0.2f), Vector3(40, 15, 0.7f));
    // Identity projection and a full viewport; the members ignore both anyway.
    const double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, 100, 100};
    // Without supports: x from 10 (a) to 40 (b), y from 5 (b) to 20 (a), z from 0 (a) to 0.7 (b).
    EXPECT_TRUE(sameBox(AABB(Vector3(10, 5, 0), Vector3(40, 20, 0.7f)),
                        bound.group->projectionAABB(Matrix4(), projection, viewport, false)));
    // With supports, a's box is invalid, so only b's with-supports box remains.
    EXPECT_TRUE(sameBox(AABB(Vector3(30, 0, 0.2f), Vector3(40, 15, 0.7f)),
                        bound.group->projectionAABB(Matrix4(), projection, viewport, true)));
}

TEST(BindModelBoxes, EmptyGroupHasTheInvalidBoxAndPicksNothing)
{
    // A default-constructed group with no members at all.
    BindModel group;
    EXPECT_TRUE(isInvalid(group.aabb()));
    EXPECT_TRUE(isInvalid(group.allAABB()));
    EXPECT_TRUE(isInvalid(group.supportAABB()));
    const double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, 100, 100};
    EXPECT_TRUE(isInvalid(group.projectionAABB(Matrix4(), projection, viewport, true)));

    PickInfo info;
    const zqmesh::Ray ray(Vector3(0, 0, 10), Vector3(0, 0, -1));
    EXPECT_FALSE(group.pointPick(info, ray));
    EXPECT_FALSE(group.pointPickSupport(info, ray));
    std::vector<PickInfo> list;
    EXPECT_FALSE(group.rectanglePickSupport(list, Vector2(0, 0), Vector2(1, 1), Matrix4(),
                                            projection, viewport));
    // After failed picks the distance is expected to still be FLT_MAX.
    EXPECT_EQ(FLT_MAX, info.distance);
}

// ---------------------------------------------------------------------------
// Supports

TEST(BindModelSupports, SupportsAreGatheredFromTheMembersInOrder)
{
    Bound bound;
    auto make = [](const std::shared_ptr<Model>& parent) {
        auto s = std::make_shared<graph::Support>();
        s->setParentModel(parent, false);
        return s;
    };
    // s1 and s2 hang on a and s3 on b. The branch is a child of s2 and is never added to a model
    // directly.
    auto s1 = make(bound.a), s2 = make(bound.a), s3 = make(bound.b);
    auto branch = make(bound.a);
    s2->addChild(branch);
    bound.a->addSupport(s1);
    bound.a->addSupport(s2);
    bound.b->addSupport(s3);

    typedef std::vector<std::shared_ptr<graph::Support>> List;
    // Top-level supports only, member by member in member order.
    EXPECT_EQ((List{s1, s2, s3}), bound.group->supports());
    // allSupports also walks children, each right after its parent: s1, s2, branch, s3.
    EXPECT_EQ((List{s1, s2, branch, s3}), bound.group->allSupports());
    // The count includes the branch.
    EXPECT_EQ(4, bound.group->getAllSupportCount());

    // Each member's render pieces, in member order, in a list that was not empty.
    auto mesh = [](const char* name) { return std::make_shared<zqmesh::Mesh>(name); };
    bound.a->pieces = {{mesh("a1"), Matrix4::translation(Vector3(1, 0, 0))},
                       {mesh("a2"), Matrix4::translation(Vector3(2, 0, 0))}};
    bound.b->pieces = {{mesh("b1"), Matrix4::translation(Vector3(3, 0, 0))}};
    // The stale entry must be gone afterwards, as each member's contract requires.
    MeshList out = {{mesh("stale"), Matrix4()}};
    EXPECT_EQ(3, bound.group->getSupportInfo(out));
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(bound.a->pieces[0].first, out[0].first);
    EXPECT_EQ(bound.a->pieces[1].first, out[1].first);
    EXPECT_EQ(bound.b->pieces[0].first, out[2].first);
}

TEST(BindModelSupports, ChangesGoToTheOwningMemberOnly)
{
    Bound bound;
    auto outsider = std::make_shared<Member>();
    auto onB = std::make_shared<graph::Support>();
    onB->setParentModel(bound.b, false);
    auto foreign = std::make_shared<graph::Support>();
    foreign->setParentModel(outsider, false);
    auto orphan = std::make_shared<graph::Support>();

    // addSupport routes each support by its parent: onB goes to b; foreign's parent is outside the
    // group, orphan has none, and null is passed too. None of the last three may reach a member.
    bound.group->addSupport(onB);
    bound.group->addSupport(foreign);
    bound.group->addSupport(orphan);
    bound.group->addSupport(nullptr);
    EXPECT_TRUE(bound.a->supports().empty());
    ASSERT_EQ(1u, bound.b->supports().size());
    EXPECT_EQ(onB, bound.b->supports()[0]);
    EXPECT_TRUE(outsider->supports().empty());
    // Only the member that took a support is marked dirty.
    EXPECT_TRUE(bound.b->isDirty());
    EXPECT_FALSE(bound.a->isDirty());

    auto onA = std::make_shared<graph::Support>();
    onA->setParentModel(bound.a, false);
    bound.group->addSupport(onA);
    // Removal is routed to b, the owner of onB.
    bound.group->removeSupport(onB);
    EXPECT_TRUE(bound.b->supports().empty());
    ASSERT_EQ(1u, bound.a->supports().size());

    // Added to b directly, so clearSupport below has to clear each member, not just entries the
    // group routed.
    bound.b->addSupport(onB);
    bound.group->clearSupport();
    EXPECT_TRUE(bound.a->supports().empty());
    EXPECT_TRUE(bound.b->supports().empty());
    EXPECT_TRUE(bound.group->supports().empty());
}

// ---------------------------------------------------------------------------
// Picking

TEST(BindModelPick, FirstMemberHitWinsEvenWhenALaterOneIsNearer)
{
    const zqmesh::Ray ray(Vector3(0, 0, 10), Vector3(0, 0, -1));
    struct Case {
        const char* what;
        // Member pointers let one loop body test both model and support picks.
        bool (Model::*pick)(PickInfo&, const zqmesh::Ray&);
        float Member::*hit;
        int Member::*calls;
    } cases[] = {
        {"model", &Model::pointPick, &Member::hitDistance, &Member::picks},
        {"support", &Model::pointPickSupport, &Member::supportHitDistance, &Member::supportPicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bound bound;
        (*bound.a).*c.hit = 9;
        (*bound.b).*c.hit = 2;
        PickInfo info;
        EXPECT_TRUE(((*bound.group).*c.pick)(info, ray));
        EXPECT_EQ(bound.a, info.model);
        // The first hit in member order wins; the distances are not compared.
        EXPECT_EQ(9, info.distance);
        // b is never asked once a has hit.
        EXPECT_EQ(0, (*bound.b).*c.calls);

        (*bound.a).*c.hit = -1;
        info = PickInfo();
        EXPECT_TRUE(((*bound.group).*c.pick)(info, ray));
        EXPECT_EQ(bound.b, info.model);
        EXPECT_EQ(2, info.distance);

        (*bound.b).*c.hit = -1;
        info = PickInfo();
        // Both miss: false, no model, and distance still FLT_MAX.
        EXPECT_FALSE(((*bound.group).*c.pick)(info, ray));
        EXPECT_EQ(nullptr, info.model);
        EXPECT_EQ(FLT_MAX, info.distance);
    }
}

TEST(BindModelPick, RectanglePicksAskMembersInOrder)
{
    const double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, 100, 100};
    const Vector2 p1(10, 10), p2(20, 20);

    Bound bound;
    // Both members miss, so b is asked once.
    EXPECT_FALSE(bound.group->rectanglePick(p1, p2, Matrix4(), projection, viewport));
    EXPECT_EQ(1, bound.b->rectPicks);
    bound.b->rectHit = true;
    // b alone hits; this is b's second call.
    EXPECT_TRUE(bound.group->rectanglePick(p1, p2, Matrix4(), projection, viewport));
    bound.a->rectHit = true;
    EXPECT_TRUE(bound.group->rectanglePick(p1, p2, Matrix4(), projection, viewport));
    // The count stays at 2: once a hits, b is not asked.
    EXPECT_EQ(2, bound.b->rectPicks);  // not asked once the first member answered

    // Support rectangles: only the lists of members that report a hit are kept,
    // appended after what the caller's list held.
    auto support = [] { return std::make_shared<graph::Support>(); };
    // Each entry gets its own Support, so entries can be told apart by pointer.
    PickInfo earlier, a1, a2, b1;
    earlier.support = support();
    a1.support = support();
    a2.support = support();
    b1.support = support();
    bound.a->rectSupportList = {a1, a2};
    bound.a->rectSupportHit = true;
    bound.b->rectSupportList = {b1};
    // b still appends b1 but reports a miss; the expected list has no b1.
    bound.b->rectSupportHit = false;
    std::vector<PickInfo> out = {earlier};
    EXPECT_TRUE(bound.group->rectanglePickSupport(out, p1, p2, Matrix4(), projection, viewport));
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(earlier.support, out[0].support);
    EXPECT_EQ(a1.support, out[1].support);
    EXPECT_EQ(a2.support, out[2].support);
    // b is still asked for support rectangles after a hit, unlike rectanglePick.
    EXPECT_EQ(1, bound.b->rectSupportPicks);

    // An earlier entry alone still makes the answer true.
    bound.a->rectSupportHit = false;
    out = {earlier};
    EXPECT_TRUE(bound.group->rectanglePickSupport(out, p1, p2, Matrix4(), projection, viewport));
    EXPECT_EQ(1u, out.size());
    out.clear();
    // With an empty start and both members missing, the answer is false.
    EXPECT_FALSE(bound.group->rectanglePickSupport(out, p1, p2, Matrix4(), projection, viewport));
}

// ---------------------------------------------------------------------------
// Drawing

TEST(BindModelDraw, DrawingGoesToTheMembersWhileTheGroupIsVisible)
{
    Bound bound;
    const AABB box(Vector3(0, 0, 0), Vector3(1, 1, 1));
    // Every argument must reach each member unchanged.
    bound.group->render(graph::_MRM_TRANSLUCENT, box, graph::_CT_BELOW, 2.5f, 0.3f, graph::_ET_LEFT);
    bound.group->renderSupport(graph::_MRM_NORMAL, box, graph::_CT_NONE, 0, 1, graph::_ET_NONE);
    for (const auto& m : {bound.a, bound.b}) {
        EXPECT_EQ(1, m->renders);
        EXPECT_EQ(1, m->supportRenders);
        EXPECT_EQ(graph::_MRM_TRANSLUCENT, m->lastRender.mode);
        EXPECT_EQ(graph::_CT_BELOW, m->lastRender.clip);
        EXPECT_EQ(2.5f, m->lastRender.clipHeight);
        EXPECT_EQ(0.3f, m->lastRender.alpha);
        EXPECT_EQ(graph::_ET_LEFT, m->lastRender.extruder);
    }

    // A hidden group reaches no member, but thumbnails show it all the same.
    bound.group->Model::hide();
    bound.group->render(graph::_MRM_NORMAL, box, graph::_CT_NONE, 0, 1, graph::_ET_NONE);
    bound.group->renderSupport(graph::_MRM_NORMAL, box, graph::_CT_NONE, 0, 1, graph::_ET_NONE);
    // Image renders still reach each member once, though the group is hidden.
    bound.group->renderForImage();
    bound.group->renderSupportForImage();
    for (const auto& m : {bound.a, bound.b}) {
        EXPECT_EQ(1, m->renders);
        EXPECT_EQ(1, m->supportRenders);
        EXPECT_EQ(1, m->imageRenders);
        EXPECT_EQ(1, m->supportImageRenders);
    }
}

// ---------------------------------------------------------------------------
// Duplication

TEST(BindModelDuplicate, CopyHoldsCopiesOfTheMembersAndTheNextSequence)
{
    Bound bound = placedApart();
    bound.group->setName("dup-group.stl");
    bound.group->setExtruder(graph::_ET_LEFT);
    // The members are linked back to the group, so the test can check that copies do not carry
    // that link.
    for (const auto& m : {bound.a, bound.b})
        m->setParentModel(bound.group);
    graph::DataCache* cache = graph::Singleton<graph::DataCache>::instance();
    // Each duplicate is expected to take the next number after this one under the group's name.
    const int loaded = cache->getModelNameSequence("dup-group.stl");  // as loading registers it

    const std::shared_ptr<Model> first = bound.group->duplicate();
    const std::shared_ptr<Model> second = bound.group->duplicate();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(graph::ModelFunc::isBindModel(first));
    // Two duplicates in a row take two successive numbers.
    EXPECT_EQ(loaded + 1, first->sequence());
    EXPECT_EQ(loaded + 2, second->sequence());
    EXPECT_EQ("dup-group.stl", first->name());
    EXPECT_EQ(graph::_ET_LEFT, first->extruder());
    EXPECT_TRUE(near(bound.group->transformedMatrix(), first->transformedMatrix()));
    // The copy is not linked to any parent.
    EXPECT_EQ(nullptr, first->parentModel());

    // Gives access to the copy's member list.
    const auto copy = graph::ModelFunc::modelToBindModel(first);
    const std::vector<std::shared_ptr<Model>> originals = {bound.a, bound.b};
    ASSERT_EQ(2u, copy->models().size());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Each copied member is a new object, placed like its original and with no parent link.
        EXPECT_NE(originals[i], copy->models()[i]);
        EXPECT_TRUE(near(originals[i]->transformedMatrix(), copy->models()[i]->transformedMatrix()));
        EXPECT_EQ(nullptr, copy->models()[i]->parentModel());
    }
    // Both copied members have the name part.stl, yet each draws its own number from the same
    // counter.
    EXPECT_NE(copy->models()[0]->sequence(), copy->models()[1]->sequence());

    // The copy moves alone.
    const Matrix4 aBefore = bound.a->transformedMatrix();
    // Moving the copy must leave the originals, their list and their link back to the group
    // untouched.
    first->translate(Vector3(50, 0, 0), true);
    EXPECT_TRUE(near(aBefore, bound.a->transformedMatrix()));
    EXPECT_EQ(bound.a, bound.group->models()[0]);
    EXPECT_EQ(bound.group, bound.a->parentModel());
}

TEST(BindModelDuplicate, MemberFailureIsReportedAndThrownOn)
{
    Bound bound;
    // a copies fine; b throws partway through the group's duplicate.
    bound.b->failDuplicate = true;
    captureLog();
    EXPECT_THROW(bound.group->duplicate(), std::bad_alloc);
    // Flushes buffered stdout so the message reaches the capture before it is read.
    std::fflush(stdout);
    const std::string printed = capturedLog();
    // The message is expected with its trailing newline, and the bad_alloc must still leave the
    // group's duplicate.
    EXPECT_NE(std::string::npos, printed.find("Fail To Duplicate Model, May Be Not Enough Memory!\n"));
}

// ---------------------------------------------------------------------------
// Member list and the link back from the members

TEST(BindModelMembers, ListKeepsMembersAliveUntilCleared)
{
    auto member = std::make_shared<Member>();
    std::weak_ptr<Model> watch = member;
    BindModel group;
    group.addModel(member);
    // Adding the same member twice gives two entries.
    group.addModel(member);  // no duplicate test
    EXPECT_EQ(2u, group.models().size());
    // addModel does not set the member's parent link.
    EXPECT_EQ(nullptr, member->parentModel());

    // Passing the group its own list leaves both entries in place.
    group.setModels(group.models());  // its own list: unchanged
    EXPECT_EQ(2u, group.models().size());

    member.reset();
    // After the local pointer is dropped, the group's list alone keeps the member alive.
    EXPECT_FALSE(watch.expired());
    group.clearModels();
    EXPECT_TRUE(group.models().empty());
    // Clearing the list releases the last owner.
    EXPECT_TRUE(watch.expired());

    auto other = std::make_shared<Member>();
    // setModels replaces the whole list.
    group.setModels({other});
    ASSERT_EQ(1u, group.models().size());
    EXPECT_EQ(other, group.models()[0]);
}

// A group and its members point at each other. With a strong link back from
// the members, dropping the group (or a command that held it) would leak the
// whole group, since each keeps the other alive.
TEST(BindModelBackLink, DroppedGroupIsFreedThoughMembersLinkBack)
{
    auto first = std::make_shared<Member>();
    auto second = std::make_shared<Member>();
    std::weak_ptr<Model> watch;
    {
        // The group exists only inside this block; the members outlive it.
        auto group = std::make_shared<BindModel>(std::vector<std::shared_ptr<Model>>{first, second});
        for (const auto& m : {first, second})
            m->setParentModel(group);
        watch = group;
        EXPECT_EQ(first->parentModel(), group);
        EXPECT_EQ(second->parentModel(), group);
    }
    // The links back from the members do not keep the group alive once the block ends.
    EXPECT_TRUE(watch.expired());
    // parentModel then yields null, as a non-owning link would.
    EXPECT_EQ(first->parentModel(), nullptr);
    EXPECT_EQ(second->parentModel(), nullptr);
}
