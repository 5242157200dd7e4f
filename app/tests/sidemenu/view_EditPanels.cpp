/*
 * Drives the move, view, rotate and scale side panels against the live graph manager and 3D view.
 * Each test types into their fields or clicks their buttons, then reads back the picked models'
 * position, extent or a frame of the scene. pickedPos and pickedSize wrap the singleton GraphMgr's
 * out-parameter getters so each check is one expression, and sceneShot grabs the view's frame
 * buffer to compare camera directions. The suite shares one process, so the loops that change a
 * model reset its size or field before the next case starts. Field index 0, 1, 2 is X, Y, Z, as
 * the Z and about-Z checks show.
 */
#include <QSignalBlocker>
#include <QSignalSpy>

#include <cmath>

#include "SideMenuTestKit.h"
#include "sidemenu/MoveDlg.h"
#include "sidemenu/RotateDlg.h"
#include "sidemenu/ScaleDlg.h"
#include "sidemenu/ViewDlg.h"
#include "view/GraphicsView.h"

#include <QGLWidget>

namespace {

struct Pos {
    float x = 0, y = 0, z = 0;
};
// Fills a Pos from GraphMgr's out-parameter getter so a check can read the picked models' position
// in one expression; the move tests treat x as what the X field shows and z as the lowest point.
Pos pickedPos()
{
    Pos p;
    Singleton<GraphMgr>::instance()->getPickedModelPos(p.x, p.y, p.z);
    return p;
}
// Same for the picked models' extents: a box loaded as 20 x 10 x 4 reads back as (20, 10, 4) until
// it is turned or scaled.
Pos pickedSize()
{
    Pos p;
    Singleton<GraphMgr>::instance()->getPickedModelSize(p.x, p.y, p.z);
    return p;
}

// ---- move -------------------------------------------------------------------

TESTKIT_SUITE_SHARES_PROCESS(PanelTest);

// Places the cube at x = 3, then types 10. The model must move once, by 10 - 3 = 7 along X only,
// and the field must keep 10, shown with two decimals and the mm suffix.
TEST_F(PanelTest, TypedXMovesByTheDifferenceAndTheFieldKeepsIt)
{
    MoveDlg dlg(m_host.get());
    dlg.show();
    load({cube("a.stl")});
    // Moving by 3 minus the current x lands the cube at 3 wherever the loader put it.
    graph()->movePickedModel(3 - pickedPos().x, 0, 0);
    const Pos before = pickedPos();
    ASSERT_NEAR(before.x, 3.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(dlg.field(0)->value(), 3.0);

    // Created after the setup move, so only the typed edit is counted.
    QSignalSpy moved(graph(), &GraphMgr::pickedModelMoved);
    type(dlg.field(0), "10");
    EXPECT_EQ(moved.count(), 1);
    const Pos after = pickedPos();
    EXPECT_NEAR(after.x - before.x, 7.0f, 1e-4f);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    EXPECT_DOUBLE_EQ(dlg.field(0)->value(), 10.0);
    EXPECT_EQ(dlg.field(0)->text(), "10.00mm");

    // Z sets the lowest point.
    type(dlg.field(2), "4.5");
    EXPECT_NEAR(pickedPos().z, 4.5f, 1e-4f);
}

// Each case puts the model at 3 plus the offset, sets the field to 7 silently, then sets 3 with
// signals, so the field changes by a whole 4 but differs from the model only by the offset. For
// 0.0004 and 0.0009 mm nothing is emitted and x stays bit-identical; 0.002 mm moves once.
TEST_F(PanelTest, MoveBelowAThousandthOfAMillimetreDoesNothing)
{
    MoveDlg dlg(m_host.get());
    load({cube("a.stl")});
    struct Case {
        const char* name;
        float offset;  // of the models from the value the field is set to
        bool moves;
    };
    const Case cases[] = {{"0.0004 mm", 0.0004f, false}, {"0.0009 mm", 0.0009f, false}, {"0.002 mm", 0.002f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph()->movePickedModel(3 + c.offset - pickedPos().x, 0, 0);
        {
            // Without the blocker, setting 7 would move the model to 7, and setting 3 afterwards
            // would be a full 4 mm move in every case.
            const QSignalBlocker blocker(dlg.field(0));
            dlg.field(0)->setValue(7);
        }
        const float x = pickedPos().x;
        QSignalSpy moved(graph(), &GraphMgr::pickedModelMoved);
        dlg.field(0)->setValue(3);
        EXPECT_EQ(moved.count(), c.moves ? 1 : 0);
        // Exact float comparison: a refused move must not nudge x at all.
        EXPECT_EQ(pickedPos().x == x, !c.moves);
    }
}

// A mouse drag, the platform button and the centre button must each leave all three fields within
// 0.006 of the model, which is half of the fields' two-decimal step plus float slack.
TEST_F(PanelTest, MoveFieldsFollowDragsAndTheTwoButtons)
{
    MoveDlg dlg(m_host.get());
    dlg.show();
    load({cube("a.stl")});
    auto fieldsMatch = [&] {
        const Pos p = pickedPos();
        return std::fabs(dlg.field(0)->value() - p.x) < 0.006 && std::fabs(dlg.field(1)->value() - p.y) < 0.006
               && std::fabs(dlg.field(2)->value() - p.z) < 0.006;
    };
    // A drag as the 3D view makes it, from the view's centre to the right.
    const Pos start = pickedPos();
    const int cx = s_view->width() / 2, cy = s_view->height() / 2;
    graph()->setDraggingMode(graph::DM_TRANSLATE);
    graph()->beginDragPickedModel(cx, cy);
    graph()->dragPickedModel(cx + 60, cy, false);
    graph()->endDragPickedModel();
    graph()->setDraggingMode(graph::DM_NONE);
    // ASSERT, so fieldsMatch is never judged after a drag that moved nothing.
    ASSERT_NE(pickedPos().x, start.x);
    EXPECT_TRUE(fieldsMatch());

    graph()->movePickedModel(0, 0, 8);
    // The model is raised 8 first, so the platform button has something to undo; afterwards z must
    // be 0.
    click(dlg.onPlatformButton());
    EXPECT_NEAR(pickedPos().z, 0.0f, 1e-4f);
    EXPECT_TRUE(fieldsMatch());
    graph()->movePickedModel(25, -12, 0);
    const Pos aside = pickedPos();
    click(dlg.centerButton());
    // Only checks that x left the offset spot; the centre's exact coordinates are not asserted.
    EXPECT_NE(pickedPos().x, aside.x);
    EXPECT_TRUE(fieldsMatch());
}

// held.kvx loads one picked model with one support. Z is disabled while X stays enabled, and
// clearing the pick enables Z again.
TEST_F(PanelTest, ZStaysDisabledWhileThePickedModelsCarrySupports)
{
    MoveDlg dlg(m_host.get());
    supportedProject("held.kvx", 0);
    ASSERT_EQ(graph()->getPickedModelSupportCnt(), 1);
    EXPECT_FALSE(dlg.field(2)->isEnabled());
    EXPECT_TRUE(dlg.field(0)->isEnabled());
    graph()->clearPickedModel();
    EXPECT_TRUE(dlg.field(2)->isEnabled());
    // Nothing picked: the fields keep what they showed.
    const double x = dlg.field(0)->value();
    graph()->pickAll();
    graph()->movePickedModel(5, 0, 0);
    graph()->clearPickedModel();
    // The move made while everything was picked reached the field before the pick was cleared, so
    // the field reads the old x plus 5.
    EXPECT_DOUBLE_EQ(dlg.field(0)->value(), x + 5);
}

// ---- view -------------------------------------------------------------------

QImage sceneShot()
{
    // Takes the first top-level GraphicsView. The synchronous repaint and the event flush make the
    // grabbed frame buffer show the last camera change.
    GraphicsView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((view = qobject_cast<GraphicsView*>(w)))
            break;
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    return view->glWidget()->grabFrameBuffer();
}

// Clicks each of the ViewCount buttons in turn and requires every frame to differ from all earlier
// ones. Then Top, clicked again, must reproduce its frame exactly, with the edit mode still
// EditView.
TEST_F(PanelTest, ViewButtonsTurnTheCameraToSixDistinctViews)
{
    ViewDlg dlg(m_host.get());
    dlg.show();
    load({box("b.stl", 30, 16, 8)});
    graph()->movePickedModel(30, 20, 0);  // off the middle: every view sees it elsewhere
    graph()->clearPickedModel();  // the view buttons work without a pick
    QVector<QImage> shots;
    for (int v = 0; v < ViewDlg::ViewCount; ++v) {
        SCOPED_TRACE(v);
        click(dlg.button(ViewDlg::View(v)));
        shots << sceneShot();
        // On a failure, the index of the equal earlier view is streamed after the check.
        for (int w = 0; w < v; ++w)
            EXPECT_NE(shots[v], shots[w]) << w;
    }
    // The same button again gives the same picture.
    click(dlg.button(ViewDlg::Top));
    const QImage again = sceneShot();
    // Counts differing pixels, so a failure reports how many changed rather than a bare image
    // inequality.
    int differ = 0;
    for (int y = 0; y < again.height(); ++y)
        for (int x = 0; x < again.width(); ++x)
            differ += again.pixel(x, y) != shots[ViewDlg::Top].pixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(ui()->modelEditMode(), EditView);
    EXPECT_EQ(dlg.caption(ViewDlg::Back)->text(), TextMgr::text(Tx79_BackView));
}

// ---- rotate -----------------------------------------------------------------

// The X extent of a 20 x 10 box turned by a degrees about Z.
float turnedWidth(float a)
{
    const float r = a * float(M_PI) / 180.0f;
    // Worked: a = 0 gives 20; a = 30 gives 20 × 0.866 + 10 × 0.5 ≈ 22.32; a = 45 gives 30 × 0.7071
    // ≈ 21.21.
    return 20 * std::fabs(std::cos(r)) + 10 * std::fabs(std::sin(r));
}

// The Z field turns the model only by the difference from what it already applied. Typing 30 turns
// 30; 45 then turns 15 more as a second rotation; 45 again turns nothing; 45.04 turns nothing and
// shows 45, so the count stays 2.
TEST_F(PanelTest, RotateFieldAppliesOnlyWhatItHasNotAppliedYet)
{
    RotateDlg dlg(m_host.get());
    showOverBox(dlg);
    QSignalSpy rotated(graph(), &GraphMgr::pickedModelRotated);
    struct Step {
        const char* typed;
        float total;  // degrees turned since the start
        int rotations;
    };
    const Step steps[] = {{"30", 30, 1}, {"45", 45, 2}, {"45", 45, 2}, {"45.04", 45, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        type(dlg.field(2), s.typed);
        EXPECT_NEAR(pickedSize().x, turnedWidth(s.total), 1e-3f);
        EXPECT_EQ(rotated.count(), s.rotations);
        // Expected field value: 30 for the first step, 45 for the rest.
        EXPECT_DOUBLE_EQ(dlg.field(2)->value(), 45.0 > s.total ? double(s.total) : 45.0);
    }
}

// A quarter turn about Z (index 2) swaps the X and Y extents. A quarter turn about X leaves the X
// field's typed 10 as it was, and the half-turn button stays hidden for a mesh.
TEST_F(PanelTest, QuarterTurnButtonsLeaveTheFieldsAlone)
{
    RotateDlg dlg(m_host.get());
    showOverBox(dlg);
    type(dlg.field(0), "10");
    const Pos before = pickedSize();
    click(dlg.button90(2));
    EXPECT_NEAR(pickedSize().x, before.y, 1e-3f);
    EXPECT_NEAR(pickedSize().y, before.x, 1e-3f);
    click(dlg.button90(0));
    EXPECT_DOUBLE_EQ(dlg.field(0)->value(), 10.0);
    EXPECT_TRUE(dlg.button180(0)->isHidden());
}

// Types 20 into the Y field. Then either turns the picked models 15° about Z through GraphMgr or
// narrows the pick to the first model; either must bring the field back to 0.
TEST_F(PanelTest, RotateFieldsResetOnOutsideTurnsAndNewPicks)
{
    RotateDlg dlg(m_host.get());
    dlg.show();
    load({box("b.stl", 20, 10, 4), cube("c.stl")});
    graph()->pickAll();
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"turned with the mouse", [] { Singleton<GraphMgr>::instance()->rotatePickedModel(0, 0, 1, 15); }},
        {"another pick", [] {
             graph::ModelPtrs models;
             Singleton<GraphMgr>::instance()->getModelList(models);
             Singleton<GraphMgr>::instance()->setModelSelected({models[0]});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(dlg.field(1), "20");
        ASSERT_DOUBLE_EQ(dlg.field(1)->value(), 20.0);
        c.act();
        EXPECT_DOUBLE_EQ(dlg.field(1)->value(), 0.0);
        // The next typed angle turns by itself, not by the difference to 20.
        const float before = pickedSize().x;
        type(dlg.field(2), "90");
        // 90 then 0 is a quarter turn and its undo when the field's base is zero, so the X extent
        // comes back to where it was.
        type(dlg.field(2), "0");
        EXPECT_NEAR(pickedSize().x, before, 1e-3f);
    }
}

// A contour-slice pick disables the X and Y fields and swaps their 90° buttons for 180° ones,
// while Z stays usable. It also forces the surface box off and disabled, with the mode back to
// RotateFree.
TEST_F(PanelTest, ContourSliceModelsTurnOnlyHalfwayAboutXAndY)
{
    RotateDlg dlg(m_host.get());
    dlg.show();
    // Checked before loading, so the load is what must clear it and return the mode to RotateFree.
    dlg.surfaceBox()->setChecked(true);
    EXPECT_EQ(ui()->modelRotateMode(), RotateFace);
    load({contourSlices("s.slc")});
    ASSERT_EQ(graph()->getPickedSlcCnt(), 1);
    for (int axis = 0; axis < 2; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_FALSE(dlg.field(axis)->isEnabled());
        EXPECT_TRUE(dlg.button90(axis)->isHidden());
        EXPECT_FALSE(dlg.button180(axis)->isHidden());
    }
    EXPECT_TRUE(dlg.field(2)->isEnabled());
    EXPECT_FALSE(dlg.surfaceBox()->isChecked());
    EXPECT_FALSE(dlg.surfaceBox()->isEnabled());
    EXPECT_EQ(ui()->modelRotateMode(), RotateFree);

    // A half turn about X turns the layers upside down: the box keeps its size.
    const Pos before = pickedSize();
    click(dlg.button180(0));
    EXPECT_NEAR(pickedSize().z, before.z, 1e-3f);

    load({cube("c.stl")});  // a mesh picked: the controls come back
    EXPECT_TRUE(dlg.field(0)->isEnabled());
    EXPECT_FALSE(dlg.button90(1)->isHidden());
    EXPECT_TRUE(dlg.button180(1)->isHidden());
    EXPECT_TRUE(dlg.surfaceBox()->isEnabled());
}

// ---- scale ------------------------------------------------------------------

TEST_F(PanelTest, UniformPercentScalesEveryAxis)
{
    // On the 20 x 10 x 4 box, 200 % in X with uniform scaling gives 40 x 20 x 8, and all three
    // percentages read 200.
    ScaleDlg dlg(m_host.get());
    showOverBox(dlg);
    type(dlg.percentField(0), "200");
    const Pos size = pickedSize();
    EXPECT_NEAR(size.x, 40, 1e-3f);
    EXPECT_NEAR(size.y, 20, 1e-3f);
    EXPECT_NEAR(size.z, 8, 1e-3f);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(dlg.percentField(i)->value(), 200.0) << i;
    EXPECT_DOUBLE_EQ(dlg.sizeField(1)->value(), 20.0);
    // Percentages accumulate: 50 % of now is the original size.
    type(dlg.percentField(2), "100");
    // 100 typed into Z applies to every axis and brings X back to the loaded 20, so the percentage
    // is measured against the loaded size.
    EXPECT_NEAR(pickedSize().x, 20, 1e-3f);
}

// With uniform scaling off, a Y size of 15 on the 10 mm side scales Y alone. Y's percentage
// becomes 15 / 10 = 150 and X stays at 100 %.
TEST_F(PanelTest, OneAxisSizeScalesOnlyThatAxis)
{
    ScaleDlg dlg(m_host.get());
    showOverBox(dlg);
    dlg.uniformBox()->setChecked(false);
    type(dlg.sizeField(1), "15");
    const Pos size = pickedSize();
    EXPECT_NEAR(size.x, 20, 1e-3f);
    EXPECT_NEAR(size.y, 15, 1e-3f);
    EXPECT_NEAR(size.z, 4, 1e-3f);
    EXPECT_DOUBLE_EQ(dlg.percentField(1)->value(), 150.0);
    EXPECT_DOUBLE_EQ(dlg.percentField(0)->value(), 100.0);
}

// A size change of 0.0009 mm must emit no pickedModelScaled, while 0.002 mm scales once, in the mm
// and the inch display alike.
TEST_F(PanelTest, SizeChangeBelowAThousandthOfAMillimetreDoesNothingInEitherUnit)
{
    ScaleDlg dlg(m_host.get());
    load({box("b.stl", 20, 10, 4)});
    struct Case {
        const char* name;
        bool inch;
        double nudge;  // added to the shown size
        bool scales;
    };
    // The dialog's own factor (see getSizeFactor below), widened to double, so an inch nudge
    // stands for the same mm amount: 0.002 mm × 0.03937008 ≈ 0.0000787 inch.
    const double inch = double(0.03937008f);
    const Case cases[] = {{"mm, 0.0009", false, 0.0009, false},
                          {"mm, 0.002", false, 0.002, true},
                          {"inch, 0.0009 mm", true, 0.0009 * inch, false},
                          {"inch, 0.002 mm", true, 0.002 * inch, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.inchBox()->setChecked(c.inch);
        dlg.sizeField(0)->setDecimals(8);  // room to type fractions of a thousandth
        const double shown = dlg.sizeField(0)->value();
        QSignalSpy scaled(graph(), &GraphMgr::pickedModelScaled);
        dlg.sizeField(0)->setValue(shown + c.nudge);
        EXPECT_EQ(scaled.count(), c.scales ? 1 : 0);
        // Restores the loaded size, so every case nudges from 20 mm.
        graph()->resetPickedModelSize();
    }
}

TEST_F(PanelTest, InchesShowSizesTimesTheFactorAndChangeNoModel)
{
    ScaleDlg dlg(m_host.get());
    showOverBox(dlg);
    QSignalSpy scaled(graph(), &GraphMgr::pickedModelScaled);
    dlg.inchBox()->setChecked(true);
    // Worked: 20 mm × 0.03937008 ≈ 0.7874 inch, which the field's two decimals show as 0.79.
    EXPECT_FLOAT_EQ(dlg.getSizeFactor(), 0.03937008f);
    EXPECT_DOUBLE_EQ(dlg.sizeField(0)->value(), 0.79);  // 20 mm, two decimals
    EXPECT_TRUE(dlg.sizeField(0)->text().endsWith(TextMgr::text(Tx150_Inch)));
    EXPECT_TRUE(dlg.sizeField(0)->text().endsWith("inch"));
    dlg.inchBox()->setChecked(false);
    EXPECT_DOUBLE_EQ(dlg.sizeField(0)->value(), 20.0);
    EXPECT_TRUE(dlg.sizeField(0)->text().endsWith("mm"));
    // Switching units only rewrote the fields; no scale was applied in either direction.
    EXPECT_EQ(scaled.count(), 0);
}

// Types 150 %, then makes a UI mode round trip. Back from the G-code preview the percentage must
// still read 150; back from support editing it resets to 100.
TEST_F(PanelTest, ScalePercentagesResetButNotAfterThePreview)
{
    ScaleDlg dlg(m_host.get());
    showOverBox(dlg);
    struct Case {
        const char* name;
        std::function<void()> act;
        double percent;
    };
    const Case cases[] = {
        {"back from the preview", [] {
             Singleton<UiStateMgr>::instance()->setUiMode(UiModeGcode, nullptr);
             Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, nullptr);
         }, 150},
        {"back from support editing", [] {
             Singleton<UiStateMgr>::instance()->setUiMode(UiModeSupport, nullptr);
             Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, nullptr);
         }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(dlg.percentField(0), "150");
        ASSERT_DOUBLE_EQ(dlg.percentField(0)->value(), 150.0);
        c.act();
        EXPECT_DOUBLE_EQ(dlg.percentField(0)->value(), c.percent);
        // Resets both the size and the field, so the next case starts from 100 %.
        graph()->resetPickedModelSize();
        type(dlg.percentField(0), "100");
    }
}

// Maximum takes X to 150 mm, which is 750 % of the 20 mm box. Uniform: 150 % × 5 on every axis. X
// alone: 30 mm × 5 = 150 mm, while Y and Z go from 100 % to 500 %. Each is shown as, e.g.,
// "750.00%".
TEST_F(PanelTest, MaximumShowsTheScaleItReachedInThePercentages)
{
    ScaleDlg dlg(m_host.get());
    showOverBox(dlg);
    struct Case {
        const char* name;
        bool uniform;       // while 150 % is typed into X
        double percent[3];  // after Maximum: X fills the 150 mm volume
    };
    const Case cases[] = {
        {"uniform 150 %, then five times that", true, {750, 750, 750}},
        {"X alone at 150 %, then five times that", false, {750, 500, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.uniformBox()->setChecked(c.uniform);
        type(dlg.percentField(0), "150");
        click(dlg.maximizeButton());
        EXPECT_NEAR(pickedSize().x, 150.0f, 1e-2f);
        EXPECT_DOUBLE_EQ(dlg.sizeField(0)->value(), 150.0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dlg.percentField(i)->text(), QString::number(c.percent[i], 'f', 2) + "%") << i;
        // The percentages go on from there: half of it is half the size.
        dlg.uniformBox()->setChecked(true);
        type(dlg.percentField(0), "375");
        // Worked: 375 % × 20 mm = 75 mm, half of the maximised 150 mm.
        EXPECT_NEAR(pickedSize().x, 75.0f, 1e-2f);
        graph()->resetPickedModelSize();
        // ASSERT, so a case whose reset failed does not feed the next one.
        ASSERT_DOUBLE_EQ(dlg.percentField(0)->value(), 100.0);
    }
}

TEST_F(PanelTest, PercentEditBeforeAnyPickScalesFromAHundredPercent)
{
    load({box("b.stl", 20, 10, 4)});
    // The panel comes after the pick: no change of the picked set has reset it.
    ScaleDlg dlg(m_host.get());
    dlg.show();
    // No tip, since a model is already picked. The percentage base is still 100 %, so 200 % gives
    // 20 × 2 = 40 mm.
    ASSERT_FALSE(dlg.isTipShown());
    EXPECT_DOUBLE_EQ(dlg.percentField(0)->value(), 100.0);
    type(dlg.percentField(0), "200");
    EXPECT_NEAR(pickedSize().x, 40, 1e-3f);
    EXPECT_DOUBLE_EQ(dlg.percentField(0)->value(), 200.0);
}

// The flat square has no Z extent. A typed Z size of 5 is refused, the field shows its old text
// again, and all percentages stay at 100.
TEST_F(PanelTest, SizeOnAnAxisWithoutExtentIsRefusedAndPercentagesStayUsable)
{
    ScaleDlg dlg(m_host.get());
    dlg.show();
    load({flatSquare("flat.stl")});
    ASSERT_EQ(pickedSize().z, 0.0f);
    const QString shownZ = dlg.sizeField(2)->text();
    type(dlg.sizeField(2), "5");
    EXPECT_EQ(dlg.sizeField(2)->text(), shownZ);  // the field shows the model again
    EXPECT_EQ(pickedSize().z, 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(dlg.percentField(i)->value(), 100.0) << i;

    type(dlg.percentField(0), "50");
    // The percentages still work: 50 % in X halves X to 5 and carries Y's percentage to 50.
    EXPECT_NEAR(pickedSize().x, 5, 1e-3f);
    EXPECT_DOUBLE_EQ(dlg.percentField(1)->value(), 50.0);
}

}  // namespace
