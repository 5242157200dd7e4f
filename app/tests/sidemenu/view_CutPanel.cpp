/*
 * Drives the cut tool's panel and the duplicate and automatic layout dialogs against the shared
 * scene, checking results through the scene manager rather than the widgets alone. Each cut test
 * loads a 20 x 12 x 4 box, moves its centre to (10, -5) and enters the cut tool, then presses the
 * dialog's direction buttons, position field and Start Cut and reads back the shown plane and the
 * model list. CutPanelTest builds a fresh CutDlg for every test with X as the cut direction and
 * destroys it before the base teardown. The last cut test holds the cut worker mid-task through a
 * direct connection to change direction while it runs.
 */
#include <QSemaphore>
#include <QSignalSpy>

#include "SideMenuTestKit.h"
#include "back/core/MainWndAid.h"
#include "sidemenu/AutoLayoutDlg.h"
#include "sidemenu/CutDlg.h"
#include "sidemenu/CutDlgAid.h"
#include "sidemenu/DuplicateDlg.h"

namespace {

CutDlgAid* aid()
{
    return Singleton<CutDlgAid>::instance();
}

// The plane shown now; dist stays NaN without one.
CutPlaneInfo shownPlane()
{
    CutPlaneInfo plane;
    plane.dist = std::numeric_limits<float>::quiet_NaN();
    Singleton<GraphMgr>::instance()->getCutPlaneInfo(plane);
    return plane;
}

// Sizes of every model in the scene, picked one at a time.
QVector<QVector3D> modelSizes()
{
    // Picking each model in turn changes the selection: afterwards only the last model listed is
    // picked.
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    graph::ModelPtrs models;
    graph->getModelList(models);
    QVector<QVector3D> sizes;
    for (const graph::ModelPtr& m : models) {
        graph->setModelSelected({m});
        float x = 0, y = 0, z = 0;
        graph->getPickedModelSize(x, y, z);
        sizes << QVector3D(x, y, z);
    }
    return sizes;
}

class CutPanelTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Setting X before the dialog is built gives every test the same starting direction,
        // whatever an earlier test in the process left.
        ui()->setModelCutDir(CutX, nullptr);
        m_dlg = std::make_unique<CutDlg>(m_host.get());
        m_dlg->show();
    }
    void TearDown() override
    {
        // The dialog's parent is the host; if the host went first, Qt would delete the dialog with
        // it and this reset would delete it again.
        m_dlg.reset();
        PanelTest::TearDown();
    }
    // A 20 x 12 x 4 box with its centre at (10, -5), picked, in the cut tool.
    void boxInCutTool()
    {
        load({box("b.stl", 20, 12, 4)});
        float x = 0, y = 0, z = 0;
        graph()->getPickedModelPos(x, y, z);
        // Moves by the difference from the current centre: a box loaded centred at (0, 0) moves by
        // (10, -5), giving X cuts through 10 and Y cuts through -5.
        graph()->movePickedModel(10 - x, -5 - y, 0);
        ui()->setModelEditMode(EditCut, nullptr);
    }
    // Presses Start Cut, answering a notice box with its button; its text, if one came.
    QString startCut()
    {
        QString notice;
        // If no box appears within 3000 ms the notice stays empty, which is how a cut that went
        // ahead shows.
        whenModal([&notice](QWidget* w) {
            notice = boxText(w);
            if (QAbstractButton* ok = qobject_cast<QMessageBox*>(w)->buttons().value(0))
                ok->click();
        }, 3000);
        click(m_dlg->startButton());
        return notice;
    }

    std::unique_ptr<CutDlg> m_dlg;
};

TESTKIT_SUITE_SHARES_PROCESS(CutPanelTest);

TEST_F(CutPanelTest, AxisDirectionsPutThePlaneThroughThePickedModels)
{
    boxInCutTool();
    struct Case {
        int dir;
        QVector3D normal;
        float dist;
    };
    // The expected distances are the box's centre on each axis: 10 on X, -5 on Y, and 2 on Z, half
    // the 4 high box resting on the plate.
    const Case cases[] = {{CutY, {0, 1, 0}, -5}, {CutZ, {0, 0, 1}, 2}, {CutX, {1, 0, 0}, 10}};
    ASSERT_NEAR(shownPlane().dist, 10.0f, 1e-3f);  // X, the direction at the start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        click(m_dlg->dirButton(c.dir));
        const CutPlaneInfo plane = shownPlane();
        EXPECT_EQ(QVector3D(plane.nx, plane.ny, plane.nz), c.normal);
        EXPECT_NEAR(plane.dist, c.dist, 1e-3f);
        EXPECT_NEAR(m_dlg->positionField()->value(), c.dist, 0.006);
        EXPECT_EQ(ui()->modelCutDir(), c.dir);
    }
}

TEST_F(CutPanelTest, PositionFieldAndPlaneFollowEachOther)
{
    boxInCutTool();
    QSignalSpy moved(graph(), &GraphMgr::cutPosChanged);
    // Every typed digit moves the plane.
    m_dlg->positionField()->setFocus();
    m_dlg->positionField()->selectAll();
    // With the old text selected, "1" and then "14" each move the plane, so two position signals
    // are expected.
    QTest::keyClicks(m_dlg->positionField(), "14");
    EXPECT_NEAR(shownPlane().dist, 14.0f, 1e-4f);
    EXPECT_EQ(moved.count(), 2);

    // Moved from the view (a drag): the field follows without moving it again.
    moved.clear();
    // A change from the view emits once; the field taking the new value must not feed back and
    // emit a second time.
    graph()->setCutPlaneDist(7.5f);
    EXPECT_DOUBLE_EQ(m_dlg->positionField()->value(), 7.5);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_NEAR(shownPlane().dist, 7.5f, 1e-4f);
}

TEST_F(CutPanelTest, ManualDirectionWaitsForADrawnPlane)
{
    boxInCutTool();
    click(m_dlg->dirButton(CutManual));
    // Manual direction clears the field to 0 and shows no plane until one is drawn, so Start Cut
    // only raises the no-plane notice and the model count stays 1.
    EXPECT_DOUBLE_EQ(m_dlg->positionField()->value(), 0.0);
    EXPECT_TRUE(std::isnan(shownPlane().dist));
    EXPECT_EQ(startCut(), TextMgr::text(Tx631_NoAvailableCutPlane));
    EXPECT_EQ(graph()->getModelCnt(), 1);

    // A line drawn in the view: the cut goes ahead.
    const int cx = s_view->width() / 2;
    // A vertical line through the view's middle, 10 pixels in from top and bottom; the aid flag
    // then marks the drawn plane as ready.
    graph()->addCutPlane(float(cx), 10.0f, float(cx), float(s_view->height() - 10));
    aid()->setReadyDrawPlane(true);
    EXPECT_TRUE(startCut().isEmpty());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(aid()->isReadyDrawPlane());
}

TEST_F(CutPanelTest, LeavingTheToolOrUnpickingTakesThePlaneAway)
{
    boxInCutTool();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool plane;
    };
    GraphMgr* g = graph();
    UiStateMgr* u = ui();
    // The plane comes back only while an axis direction is chosen; once manual is chosen, neither
    // re-entering the tool nor picking again restores it.
    const Step steps[] = {
        {"another tool", [u] { u->setModelEditMode(EditMove, nullptr); }, false},
        {"back to cut", [u] { u->setModelEditMode(EditCut, nullptr); }, true},
        {"unpicked", [g] { g->clearPickedModel(); }, false},
        {"picked again", [g] { g->pickAll(); }, true},
        {"manual", [this] { click(m_dlg->dirButton(CutManual)); }, false},
        {"away and back in manual", [u] {
             u->setModelEditMode(EditView, nullptr);
             u->setModelEditMode(EditCut, nullptr);
         }, false},
        {"re-picked in manual", [g] {
             g->clearPickedModel();
             g->pickAll();
         }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(!std::isnan(shownPlane().dist), s.plane);
    }
}

TEST_F(CutPanelTest, BusyWorkerRefusesTheCutAndKeepsThePlane)
{
    boxInCutTool();
    // A running slice keeps the worker busy, so the cut is refused with a notice and the plane
    // stays at 10; the slice is stopped before the model count is checked.
    RunningSlice slice;
    ASSERT_TRUE(slice.start());
    EXPECT_EQ(startCut(), TextMgr::text(Tx668_LastTaskIsIn));
    EXPECT_NEAR(shownPlane().dist, 10.0f, 1e-3f);
    slice.stop();
    EXPECT_EQ(graph()->getModelCnt(), 1);
}

TEST_F(CutPanelTest, StartCutReplacesTheModelByItsPartsKeptOrMovedApart)
{
    struct Case {
        bool keep;
        bool apart;
    };
    // Keeping positions leaves the halves touching, so the overall X span stays 20; moving them
    // apart must widen it by more than 1.
    const Case cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        // A new project clears the scene so the second case starts from one box again.
        graph()->newProj();
        boxInCutTool();
        QVector3D min0, max0;
        graph()->getModelAabb(min0, max0, false);
        m_dlg->keepBox()->setChecked(c.keep);
        EXPECT_EQ(ui()->cutKeepPartsPos(), c.keep);
        EXPECT_TRUE(startCut().isEmpty());
        EXPECT_TRUE(std::isnan(shownPlane().dist));  // gone at once, before the cut ends
        EXPECT_EQ(CutDlgAid::s_taskCut.keepPosition(), c.keep);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(CutDlgAid::s_taskCut.modelList().empty());
        ASSERT_EQ(graph()->getModelCnt(), 2);
        // Cutting the 20 wide box at X 10 leaves two parts each 10 wide.
        for (const QVector3D& size : modelSizes())
            EXPECT_NEAR(size.x(), 10.0f, 1e-3f);
        QVector3D min1, max1;
        graph()->getModelAabb(min1, max1, false);
        EXPECT_EQ((max1.x() - min1.x()) > (max0.x() - min0.x()) + 1, c.apart);
        // One undo brings the whole box back.
        graph()->undoEdit();
        EXPECT_EQ(graph()->getModelCnt(), 1);
    }
}

TEST_F(CutPanelTest, CutTakesThePlaneShownWhenItStarted)
{
    boxInCutTool();
    // The worker waits inside the cut until the user has turned the plane
    // across Y (a direction click while the cut runs).
    QSemaphore turned, waiting;
    // The direct connection runs on the worker's thread as it reports progress 0: it signals the
    // test, then blocks the worker up to 5 s until the direction has been turned.
    QObject::connect(
        &CutDlgAid::s_taskCut, &TaskBase::updated, &CutDlgAid::s_taskCut,
        [&](TaskStatus status) {
            if (status.progress == 0) {
                waiting.release();
                turned.tryAcquire(1, 5000);
            }
        },
        Qt::DirectConnection);
    EXPECT_TRUE(startCut().isEmpty());
    ASSERT_TRUE(waiting.tryAcquire(1, 5000));
    click(m_dlg->dirButton(CutY));
    ASSERT_NEAR(shownPlane().ny, 1.0f, 1e-6f);
    turned.release();
    ASSERT_TRUE(settle());
    // Disconnecting keeps later cuts in the same process from blocking on this handler.
    QObject::disconnect(&CutDlgAid::s_taskCut, &TaskBase::updated, &CutDlgAid::s_taskCut, nullptr);

    const QVector<QVector3D> sizes = modelSizes();
    ASSERT_EQ(sizes.size(), 2);
    for (const QVector3D& size : sizes) {
        // Halves 10 wide and still 12 deep show the cut used the X plane shown at the start, not
        // the Y plane chosen during it.
        EXPECT_NEAR(size.x(), 10.0f, 1e-3f);  // halves across X, as shown at the start
        EXPECT_NEAR(size.y(), 12.0f, 1e-3f);
    }
}

// ---- duplicate and automatic layout -----------------------------------------

TESTKIT_SUITE_SHARES_PROCESS(PanelTest);

TEST_F(PanelTest, DuplicateAddsTheCountOfCopiesAndStaysOpen)
{
    DuplicateDlg dlg(m_host.get());
    dlg.show();
    // The copy count is clamped to 1 through 100: 0 reads back as 1 and 101 as 100.
    EXPECT_EQ(dlg.countField()->value(), 1);
    dlg.countField()->setValue(0);
    EXPECT_EQ(dlg.countField()->value(), 1);
    dlg.countField()->setValue(101);
    EXPECT_EQ(dlg.countField()->value(), 100);

    load({cube("a.stl")});
    type(dlg.countField(), "3");
    click(dlg.okButton());
    // Three copies plus the original make four models.
    EXPECT_EQ(graph()->getModelCnt(), 4);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.okButton()->text(), TextMgr::text(Tx139_OK));

    graph()->clearPickedModel();
    // With nothing picked the duplicate dialog shows its tip, unlike the layout dialog below.
    EXPECT_TRUE(dlg.isTipShown());
}

TEST_F(PanelTest, AutoLayoutPassesTheSpacingShown)
{
    AutoLayoutDlg dlg(m_host.get());
    dlg.show();
    EXPECT_DOUBLE_EQ(dlg.spacingField()->value(), 2.0);
    EXPECT_EQ(dlg.spacingField()->decimals(), 1);
    EXPECT_DOUBLE_EQ(dlg.spacingField()->maximum(), 100.0);
    load({cube("a.stl"), cube("b.stl"), box("c.stl", 30, 8, 8)});
    graph()->clearPickedModel();
    EXPECT_FALSE(dlg.isTipShown());

    type(dlg.spacingField(), "17.5");
    click(dlg.okButton());
    QVector3D min, max;
    graph()->getModelAabb(min, max, false);
    // The dialog's layout is undone and redone directly with 17.5; matching bounds show the dialog
    // passed the spacing typed.
    graph()->undoEdit();
    graph()->layoutModel(17.5f);
    QVector3D expectMin, expectMax;
    graph()->getModelAabb(expectMin, expectMax, false);
    EXPECT_EQ(min, expectMin);
    EXPECT_EQ(max, expectMax);
    // A wider spacing spreads the plate further.
    graph()->layoutModel(2.0f);
    QVector3D narrowMin, narrowMax;
    graph()->getModelAabb(narrowMin, narrowMax, false);
    EXPECT_GT((max - min).length(), (narrowMax - narrowMin).length());
}

}  // namespace
