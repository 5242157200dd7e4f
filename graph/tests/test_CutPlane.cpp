// Cut plane state and redraw requests; nothing here builds the disc mesh.
#include <gtest/gtest.h>

#include <functional>

#include "CutPlane.h"
#include "Scene.h"

using graph::CutPlane;
using graph::PickInfo;
using graph::Scene;
using zqmesh::Plane;
using zqmesh::Ray;
using zqmesh::Vector3;

namespace {

// A disc installed in a scene of its own, whose redraw request the tests
// read and clear.
class CutPlaneState : public ::testing::Test {
protected:
    // Installs the test class's disc in its scene, then clears whatever the installation itself
    // flagged, so each test reads only the effect of its own calls.
    void SetUp() override
    {
        m_scene.setCutPlane(&m_plane);
        forget();
    }

    // Detaches the disc before the members are destroyed: m_plane is declared after m_scene and so
    // is destroyed first, and the scene should not be left holding a pointer to it.
    void TearDown() override { m_scene.setCutPlane(nullptr); }

    // Clears both outputs the tests read, the scene's pending update type and the disc's own
    // transform flag. Tests call it between steps so that a request from an earlier step cannot
    // satisfy a later expectation.
    void forget()
    {
        m_scene.m_updateType = graph::_UT_NONE;
        m_plane.m_needUpdateTransform = false;
    }

    // A redraw request shows only as the scene's update type set to the cut-plane kind; any other
    // value, including another update kind, reads as no request.
    bool redrawRequested() const { return m_scene.m_updateType == graph::_UT_CUT_PLANE; }

    Scene m_scene;
    CutPlane m_plane{Vector3(0.0f, 0.0f, 1.0f), -5.0f};
};

}  // namespace

// The default disc starts hidden, unpicked, with radius 1 and no scene. A disc built from a normal
// and d starts shown and stores both as given. Either way the transform is pending, so the first
// frame places it.
TEST(CutPlaneConstruct, DefaultIsHiddenAPlaneIsShown)
{
    const CutPlane hidden;
    EXPECT_FALSE(hidden.m_show);
    EXPECT_TRUE(hidden.m_needUpdateTransform);
    EXPECT_FALSE(hidden.m_picked);
    EXPECT_EQ(1.0f, hidden.m_radius);
    EXPECT_EQ(nullptr, hidden.m_scene);

    const CutPlane shown(Vector3(0.0f, 1.0f, 0.0f), -3.0f);
    EXPECT_TRUE(shown.m_show);
    EXPECT_TRUE(shown.m_needUpdateTransform);
    EXPECT_EQ(Vector3(0.0f, 1.0f, 0.0f), shown.m_plane.normal);
    EXPECT_EQ(-3.0f, shown.m_plane.d);
}

// Each case starts from a known show state, unpicked and with both outputs cleared. A redraw is
// expected only where the call changes what is visible, or for needRerender, which always asks.
// The shown state afterwards is checked too, so show and hide are seen to act and not merely to
// ask for a redraw.
TEST_F(CutPlaneState, OnlyRealChangesRequestARedraw)
{
    struct Case {
        const char* name;
        bool startShown;
        std::function<void(CutPlane&)> change;
        bool redraw;
        bool shownAfter;
    };
    const Case cases[] = {
        {"show a hidden disc", false, [](CutPlane& c) { c.show(); }, true, true},
        {"show a shown disc", true, [](CutPlane& c) { c.show(); }, false, true},
        {"hide a shown disc", true, [](CutPlane& c) { c.hide(); }, true, false},
        {"hide a hidden disc", false, [](CutPlane& c) { c.hide(); }, false, false},
        {"plain redraw request", true, [](CutPlane& c) { c.needRerender(); }, true, true},
        {"picked", true, [](CutPlane& c) { c.setPicked(true); }, true, true},
        {"unpicked while not picked", true, [](CutPlane& c) { c.setPicked(false); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_plane.m_show = c.startShown;
        m_plane.m_picked = false;
        forget();
        c.change(m_plane);
        EXPECT_EQ(c.redraw, redrawRequested());
        EXPECT_EQ(c.shownAfter, m_plane.m_show);
        // None of these moves the disc.
        EXPECT_FALSE(m_plane.m_needUpdateTransform);
    }
}

// setPicked(true) on a disc that is already picked asks for no redraw; the change back to false
// asks for one and clears the flag.
TEST_F(CutPlaneState, PickedTwiceRequestsOneRedraw)
{
    m_plane.setPicked(true);
    EXPECT_TRUE(redrawRequested());
    EXPECT_TRUE(m_plane.m_picked);
    forget();
    m_plane.setPicked(true);
    EXPECT_FALSE(redrawRequested());

    m_plane.setPicked(false);
    EXPECT_TRUE(redrawRequested());
    EXPECT_FALSE(m_plane.m_picked);
}

// Each case first puts the disc back on the plane from SetUp, so "changed" means differing from
// that plane. A difference of 0.001 in one normal component or of 0.5 in d already counts, and the
// same values ask for nothing. The new values are stored in every case, and a change both flags
// the transform and requests a redraw.
TEST_F(CutPlaneState, UpdateMovesTheDiscOnlyForAChangedPlane)
{
    struct Case {
        const char* name;
        Vector3 normal;
        float d;
        bool changed;
    };
    const Case cases[] = {
        {"same plane", Vector3(0.0f, 0.0f, 1.0f), -5.0f, false},
        {"new d", Vector3(0.0f, 0.0f, 1.0f), -5.5f, true},
        {"new normal x", Vector3(0.001f, 0.0f, 1.0f), -5.0f, true},
        {"new normal y", Vector3(0.0f, -0.001f, 1.0f), -5.0f, true},
        {"new normal z", Vector3(0.0f, 0.0f, -1.0f), -5.0f, true},
    };
    // Both overloads follow the same rule.
    const std::function<void(CutPlane&, const Case&)> updates[] = {
        [](CutPlane& p, const Case& c) { p.update(c.normal, c.d); },
        [](CutPlane& p, const Case& c) { p.update(Plane(c.normal, c.d)); },
    };
    // Every case runs once through each overload, ten runs in all.
    for (const auto& update : updates) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            m_plane.m_plane = Plane(Vector3(0.0f, 0.0f, 1.0f), -5.0f);
            forget();
            update(m_plane, c);
            EXPECT_EQ(c.changed, redrawRequested());
            EXPECT_EQ(c.changed, m_plane.m_needUpdateTransform);
            EXPECT_EQ(c.normal, m_plane.m_plane.normal);
            EXPECT_EQ(c.d, m_plane.m_plane.d);
        }
    }
}

// needUpdate flags the transform and asks for a redraw without comparing anything, and hiding the
// disc first suppresses neither.
TEST_F(CutPlaneState, NeedUpdateAlwaysMovesTheDisc)
{
    m_plane.needUpdate();
    EXPECT_TRUE(m_plane.m_needUpdateTransform);
    EXPECT_TRUE(redrawRequested());

    // Also for a hidden disc: it must be placed right when it is shown again.
    m_plane.hide();
    forget();
    m_plane.needUpdate();
    EXPECT_TRUE(m_plane.m_needUpdateTransform);
    EXPECT_TRUE(redrawRequested());
}

// Installing another disc clears the replaced disc's scene pointer. Afterwards the replaced disc's
// calls still set its own transform flag, but no request reaches the scene, although hide on a
// shown disc and needUpdate each ask for one while a disc is installed.
TEST_F(CutPlaneState, ReplacedDiscNoLongerReachesTheScene)
{
    CutPlane other;
    m_scene.setCutPlane(&other);
    EXPECT_EQ(nullptr, m_plane.m_scene);
    forget();
    m_plane.hide();
    m_plane.needUpdate();
    EXPECT_FALSE(redrawRequested());
    EXPECT_TRUE(m_plane.m_needUpdateTransform);
}

// No disc mesh is built, so even after updateTransform a ray pointing straight down through the
// plane reports no hit, and the caller's PickInfo distance keeps its earlier value of 3.
TEST(CutPlanePick, DiscWithoutMeshIsNeverHit)
{
    CutPlane plane(Vector3(0.0f, 0.0f, 1.0f), 0.0f);
    plane.updateTransform();
    PickInfo info;
    info.distance = 3.0f;
    EXPECT_FALSE(plane.pointPick(info, Ray(Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f, 0.0f, -1.0f))));
    EXPECT_EQ(3.0f, info.distance);
}
