// Gizmo shapes without drawing: ring angles, arrow selection, ring visibility
// masks, arc sweeps and the rebuild rules.
#include <gtest/gtest.h>

#include <cmath>

#include "AngleArc.h"
#include "AxisArrow.h"
#include "Circle.h"
#include "RotateCircle.h"

using graph::AngleShape;
using graph::Arrow;
using graph::AxisArrow;
using graph::Circle;
using graph::Color;
using graph::RotateCircle;
using zqmesh::Vector3;

namespace {

Vector3 onRing(float radius, float degrees)
{
    // Converts degrees to radians with a truncated pi; the error this adds is far below the 1e-3
    // degree tolerance the test below allows.
    const float a = degrees * 3.14159265f / 180.0f;
    // Builds the point on a ring of this radius in the local XY plane, counter-clockwise from +x;
    // for example, onRing(10, 90) is about (0, 10, 0).
    return Vector3(radius * std::cos(a), radius * std::sin(a), 0.0f);
}

}  // namespace

TEST(GizmoCircle, DegreeValueOfRingPoints)
{
    // Angles run counter-clockwise from local +x in [0, 360); the point
    // straight below is the one exception and reads -90.
    const struct {
        const char* name;
        Vector3 p;
        float degrees;
    } cases[] = {
        {"right", Vector3(10, 0, 0), 0.0f},
        {"top", Vector3(0, 10, 0), 90.0f},
        {"left", Vector3(-10, 0, 0), 180.0f},
        {"bottom", Vector3(0, -10, 0), -90.0f},
        {"at 350", onRing(10, 350), 350.0f},
        {"at 135", onRing(10, 135), 135.0f},
        {"at 225", onRing(10, 225), 225.0f},
        {"at 300", onRing(10, 300), 300.0f},
    };
    // The first argument is the ring radius and the second its size, as the next test reads them
    // back from m_radius and m_size.
    Circle circle(10.0f, 0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE above labels a failure with the case name, so a failing angle shows which
        // ring point it was.
        EXPECT_NEAR(circle.getDegreeValue(c.p), c.degrees, 1e-3f);
    }
}

TEST(GizmoCircle, SmallRadiusOrSizeChangeKeepsTheTorus)
{
    Circle circle(10.0f, 0.5f);
    // The flag is cleared by hand so the assertions below see only what the setters do to it.
    circle.m_needUpdateMesh = false;
    circle.setRadius(10.0005f);
    circle.setSize(0.5005f);
    EXPECT_FALSE(circle.m_needUpdateMesh);
    // A change of 0.0005 is below the threshold: the old value is kept, not just the mesh rebuild
    // skipped.
    EXPECT_FLOAT_EQ(circle.m_radius, 10.0f);
    EXPECT_FLOAT_EQ(circle.m_size, 0.5f);

    // A change of 0.01 crosses the threshold, so the value is stored and a mesh rebuild is
    // requested.
    circle.setRadius(10.01f);
    EXPECT_TRUE(circle.m_needUpdateMesh);
    EXPECT_FLOAT_EQ(circle.m_radius, 10.01f);
    // The flag is cleared again so that setSize is shown to raise it on its own.
    circle.m_needUpdateMesh = false;
    circle.setSize(0.6f);
    EXPECT_TRUE(circle.m_needUpdateMesh);
    EXPECT_FLOAT_EQ(circle.m_size, 0.6f);
}

TEST(GizmoAxisArrow, OneArrowPerMovedAxisAsLongAsTheMove)
{
    // The first vector is the move (m_offset) and the second the origin (m_origin); z moves only
    // 0.0005, too little for an arrow.
    AxisArrow arrows(Vector3(10.0f, -3.0f, 0.0005f), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(arrows.m_origin.y, 2.0f);
    EXPECT_FLOAT_EQ(arrows.m_offset.x, 10.0f);
    arrows.updateArrows();

    const struct {
        const char* name;
        const Arrow& arrow;
        bool shown;
        float length;
    } first[] = {
        {"+X", arrows.m_xPositiveArrow, true, 10.0f},
        {"-X", arrows.m_xNegativeArrow, false, 0.0f},
        {"+Y", arrows.m_yPositiveArrow, false, 0.0f},
        {"-Y", arrows.m_yNegativeArrow, true, 3.0f},
        {"+Z", arrows.m_zPositiveArrow, false, 0.0f},
        {"-Z", arrows.m_zNegativeArrow, false, 0.0f},
    };
    for (const auto& c : first) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.arrow.m_show, c.shown);
        if (c.shown) {
            // An arrow's length is the size of the move on its axis, so -Y reads 3 for a move of
            // -3; hidden arrows' lengths are not checked.
            EXPECT_FLOAT_EQ(c.arrow.m_length, c.length);
        }
    }

    // The drag turns round on x and stops on y: the old arrows go away.
    arrows.m_offset = Vector3(-2.0f, 0.0f, 7.0f);
    // Re-running updateArrows hides arrows for axes whose sign flipped or whose move became zero,
    // and shows the new ones.
    arrows.updateArrows();
    EXPECT_FALSE(arrows.m_xPositiveArrow.m_show);
    EXPECT_TRUE(arrows.m_xNegativeArrow.m_show);
    EXPECT_FLOAT_EQ(arrows.m_xNegativeArrow.m_length, 2.0f);
    EXPECT_FALSE(arrows.m_yNegativeArrow.m_show);
    EXPECT_TRUE(arrows.m_zPositiveArrow.m_show);
    EXPECT_FLOAT_EQ(arrows.m_zPositiveArrow.m_length, 7.0f);
}

TEST(GizmoAngleShape, SmallChangesAreIgnored)
{
    // Arguments are radius then sweep in degrees; both are stored as doubles, hence the DOUBLE_EQ
    // checks.
    AngleShape shape(20.0f, 0.0f);
    shape.m_needRebuild = false;
    shape.setRadius(20.0005f);
    shape.setDegree(0.0005f);
    EXPECT_FALSE(shape.m_needRebuild);
    EXPECT_DOUBLE_EQ(shape.m_radius, 20.0);
    EXPECT_DOUBLE_EQ(shape.m_degree, 0.0);

    // Negative sweeps are accepted and stored as given.
    shape.setDegree(-45.0f);
    EXPECT_TRUE(shape.m_needRebuild);
    EXPECT_DOUBLE_EQ(shape.m_degree, -45.0);
    shape.m_needRebuild = false;
    shape.setRadius(25.0f);
    EXPECT_TRUE(shape.m_needRebuild);
    EXPECT_DOUBLE_EQ(shape.m_radius, 25.0);
}

TEST(GizmoAngleShapeDeathTest, ZeroRadiusStopsTheProgram)
{
    AngleShape shape(20.0f, 0.0f);
    // EXPECT_DEATH runs the call in a child process and expects it to end with output matching
    // "radius > 0".
    EXPECT_DEATH(shape.setRadius(0.0f), "radius > 0");
}

TEST(GizmoRotateCircle, ShowMaskPicksTheRings)
{
    const struct {
        int mask;
        bool x, y, z;
    } cases[] = {
        {0, true, true, true}, {1, true, false, false}, {2, false, true, false},
        {4, false, false, true}, {3, true, true, false}, {6, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // A fresh object per case keeps one mask's rings from leaking into the next case.
        RotateCircle rings(30.0f);
        rings.initRotateAxis();
        EXPECT_FALSE(rings.isShown());
        rings.m_needRerender = false;
        rings.show(c.mask);
        EXPECT_EQ(rings.m_xCircle.m_show, c.x);
        EXPECT_EQ(rings.m_yCircle.m_show, c.y);
        EXPECT_EQ(rings.m_zCircle.m_show, c.z);
        EXPECT_TRUE(rings.isShown());
        EXPECT_TRUE(rings.isNeedRerender());

        // The arc is shown first so the test can check that hide() turns off the arc as well as
        // the rings.
        rings.showAngleArc();
        rings.m_needRerender = false;
        rings.hide();
        EXPECT_FALSE(rings.isShown());
        EXPECT_FALSE(rings.isAngleArcShown());
        EXPECT_TRUE(rings.isNeedRerender());
    }
}

TEST(GizmoRotateCircle, RingsAreTurnedOntoTheirAxes)
{
    RotateCircle rings(30.0f);
    const struct {
        const char* name;
        const Circle& ring;
        Vector3 rotation;
        Color color;
    } cases[] = {
        {"X", rings.m_xCircle, Vector3(0, -90, 0), Color{1, 0, 0, 1}},
        {"Y", rings.m_yCircle, Vector3(-90, 0, 0), Color{0, 1, 0, 1}},
        {"Z", rings.m_zCircle, Vector3(0, 0, 0), Color{0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ring.m_rotation, c.rotation);
        EXPECT_FLOAT_EQ(c.ring.m_radius, 30.0f);
        EXPECT_FLOAT_EQ(c.ring.m_size, 0.5f);
        EXPECT_FLOAT_EQ(c.ring.m_color.r, c.color.r);
        EXPECT_FLOAT_EQ(c.ring.m_color.g, c.color.g);
        EXPECT_FLOAT_EQ(c.ring.m_color.b, c.color.b);
    }
    EXPECT_FALSE(rings.isAngleArcShown());
    EXPECT_EQ(rings.getRotateAxis(), 0);
    // With no axis chosen (0), the colour reads yellow with zero alpha.
    const Color none = rings.getRotateAxisColor();
    EXPECT_FLOAT_EQ(none.r, 1.0f);
    EXPECT_FLOAT_EQ(none.g, 1.0f);
    EXPECT_FLOAT_EQ(none.b, 0.0f);
    EXPECT_FLOAT_EQ(none.a, 0.0f);
}

TEST(GizmoRotateCircle, RadiusAndSizeReachEveryRing)
{
    // Constructed at radius 0 so that every later radius and size comes from the setters.
    RotateCircle rings(0.0f);
    rings.m_needRerender = false;
    rings.setRadius(40.0f);
    rings.setSize(1.5f);
    EXPECT_TRUE(rings.isNeedRerender());
    EXPECT_FLOAT_EQ(rings.getRadius(), 40.0f);
    EXPECT_FLOAT_EQ(rings.getSize(), 1.5f);
    for (const Circle* ring : {&rings.m_xCircle, &rings.m_yCircle, &rings.m_zCircle}) {
        EXPECT_FLOAT_EQ(ring->m_radius, 40.0f);
        EXPECT_FLOAT_EQ(ring->m_size, 1.5f);
        EXPECT_TRUE(ring->m_needUpdateMesh);
    }
    // The radius also reaches the angle arc's shape, not only the three rings.
    EXPECT_DOUBLE_EQ(rings.m_angleShape.m_radius, 40.0);
}

TEST(GizmoRotateCircle, ArcSweepFoldsFullTurns)
{
    const struct {
        float begin, end, sweep;
    } cases[] = {
        {10.0f, 380.0f, 10.0f},  {10.0f, 370.0f, 0.0f}, {10.0f, 60.0f, 50.0f},
        {10.0f, -355.0f, -5.0f}, {10.0f, -340.0f, -350.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.begin << " -> " << c.end);
        RotateCircle rings(30.0f);
        // The begin angle turns the arc shape about z and is kept for computing the sweep.
        rings.setBeginAngleArc(c.begin);
        EXPECT_EQ(rings.m_angleShape.m_rotation, Vector3(0, 0, c.begin));
        EXPECT_FLOAT_EQ(rings.m_beginAngle, c.begin);
        rings.m_needRerender = false;
        rings.setEndAngleArc(c.end);
        EXPECT_NEAR(rings.m_angleShape.m_degree, c.sweep, 1e-3);
        EXPECT_TRUE(rings.isNeedRerender());
    }
}
