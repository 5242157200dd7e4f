/*
 * Tests the overlay drawn over the 3D view: it shows, enables and places its panels for each UI
 * mode, keeping them 20 pixels from the edges or from each other. The mode lives in the shared
 * UiStateMgr singleton, and tests change it through setUiMode. The overlay reacts to that, to
 * resizes, to finished tasks and to the held slice file. OverlayTest works on a shown 1200 by 800
 * overlay inside the panel test environment and resets the mode and the held G-code around each
 * test. OverlayAloneTest builds its own overlay per test and shows it at the size it asks for.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <vector>

#include "Exposed.h"
#include "ComTestKit.h"
#include "PreviewTestKit.h"
#include "TaskTestKit.h"
#include "OverlayMenu.h"
#include "SideMenuTestKit.h"
#include "back/base/PathMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"

namespace {

class OverlayTest : public PanelTest {
protected:
    // Steps run in order: base setup, model mode, no held G-code, then the overlay is built.
    // waitExposed makes sure the overlay has been laid out on screen before any test reads a
    // position.
    void SetUp() override
    {
        PanelTest::SetUp();
        ui()->setUiMode(UiModeModel, nullptr);
        // Clears any sliced file left by an earlier test, so the slice button starts in its "no
        // file held" state.
        Singleton<SliceDlgAid>::instance()->removeTmpGcode();
        m_overlay = std::make_unique<OverlayMenu>();
        m_overlay->resize(1200, 800);
        m_overlay->show();
        ASSERT_TRUE(waitExposed(m_overlay.get()));
    }
    void TearDown() override
    {
        // The overlay is destroyed first; the mode then goes back to model editing so the next
        // test in the shared process starts there.
        m_overlay.reset();
        ui()->setUiMode(UiModeModel, nullptr);
        PanelTest::TearDown();
    }
    void mode(int m) { ui()->setUiMode(m, nullptr); }
    // Shown: visible and enabled; hidden: neither.
    static bool shown(QWidget* w) { return w->isVisible() && w->isEnabled(); }
    // A widget that is visible but disabled is neither shown nor hidden, so either expectation
    // fails for it.
    static bool hidden(QWidget* w) { return !w->isVisible() && !w->isEnabled(); }

    std::unique_ptr<OverlayMenu> m_overlay;
};

// All tests in this suite run in one process, so singleton state carries over; SetUp and TearDown
// reset the parts these tests depend on.
TESTKIT_SUITE_SHARES_PROCESS(OverlayTest);

TEST_F(OverlayTest, WidgetsSitTwentyPixelsFromTheEdgesOfAnyOverlaySize)
{
    // Where the preview's panels would meet their neighbours: the action panel at
    // the top centre ends 20 pixels before the estimate panel at the top right, or,
    // without room for that, the estimate panel goes below it; the layer panel at
    // the bottom centre moves right of the print-mode button where there is room.
    enum Top { Centred, Beside, InfoBelow };
    // top selects which of the three layouts of the top row is expected; layersMoved says whether
    // the layer panel sits to the right of the print-mode button instead of being centred.
    struct Size {
        int w, h;
        Top top;
        bool layersMoved;
    };
    // The last overlay is narrower than the G-code layer panel.
    for (const Size size : {Size{1600, 900, Centred, false}, Size{1200, 800, Beside, true},
                            Size{420, 300, InfoBelow, false}}) {
        SCOPED_TRACE(size.w);
        const int W = size.w, H = size.h;
        m_overlay->resize(W, H);
        // Lets the resize event run the overlay's layout before any position is read.
        QCoreApplication::processEvents();
        OverlayMenu& o = *m_overlay;
        auto expectAt = [](QWidget* w, int x, int y) { EXPECT_EQ(w->pos(), QPoint(x, y)) << w->metaObject()->className(); };

        mode(UiModeModel);
        expectAt(o.sliceBtn(), (W - o.sliceBtn()->width()) / 2, 20);
        expectAt(o.sideMenu(), W - o.sideMenu()->width() - 20, (H - o.sideMenu()->height()) / 2);
        expectAt(o.modelBtnWgt(), 20, 20);
        expectAt(o.printModeWgt(), 20, H - o.printModeWgt()->height() - 20);
        expectAt(o.statusBar(), (W - o.statusBar()->width()) / 2, H - o.statusBar()->height() - 20);

        mode(UiModeGcode);
        // The legend panel has a fixed place whatever the overlay size.
        expectAt(o.gPreviewDetailWgt(), 20, 116);
        QWidget* layers = o.gPreviewWgt();
        QWidget* printMode = o.printModeWgt();
        expectAt(layers, size.layersMoved ? printMode->x() + printMode->width() + 20 : (W - layers->width()) / 2,
                 H - layers->height() - 20);
        QWidget* info = o.gInfoWgt();
        QWidget* ctrl = o.gcodeCtrl();
        const int infoX = W - info->width() - 20;
        // For example, with InfoBelow and a control panel 60 pixels high, the estimate panel goes
        // at y = 20 + 60 + 20 = 100.
        expectAt(info, infoX, size.top == InfoBelow ? 20 + ctrl->height() + 20 : 20);
        expectAt(ctrl, size.top == Beside ? infoX - 20 - ctrl->width() : (W - ctrl->width()) / 2, 20);
        EXPECT_FALSE(ctrl->geometry().intersects(info->geometry()));
        // At 420 pixels the layer panel is wider than the overlay, so it is allowed to overlap the
        // print-mode button.
        if (size.w > 420) {
            EXPECT_FALSE(layers->geometry().intersects(printMode->geometry()));
        }

        mode(UiModeSupport);
        expectAt(o.supportDlg(), 20, 20);
        expectAt(o.hideHeightWgt(), W - o.hideHeightWgt()->width() - 20, 20);
        // The height clip fills the height less 20 pixels at top and bottom, e.g. 800 - 40 = 760.
        EXPECT_EQ(o.hideHeightWgt()->height(), H - 40);

        mode(UiModePrimeTower);
        expectAt(o.primeTowerDlg(), 20, 20);
    }
    // The loop leaves the overlay 420 pixels wide. The wider layer panel is still centred, so its
    // x is negative: a 500-pixel panel gives (420 - 500) / 2 = -40, with no clamping.
    ASSERT_GT(m_overlay->gPreviewWgt()->width(), 420);
    EXPECT_EQ(m_overlay->gPreviewWgt()->x(), (420 - m_overlay->gPreviewWgt()->width()) / 2);
    EXPECT_LT(m_overlay->gPreviewWgt()->x(), 0);
}

TEST_F(OverlayTest, EachModeShowsItsWidgets)
{
    OverlayMenu& o = *m_overlay;
    struct Row {
        const char* name;
        QWidget* widget;
        // Indexed by the mode value, so the four columns follow the mode values: model, G-code,
        // support, wiping tower.
        bool shownIn[4];
    };
    const Row rows[] = {
        {"side menu", o.sideMenu(), {true, false, false, false}},
        {"layer panel", o.gPreviewWgt(), {false, true, false, false}},
        {"legend panel", o.gPreviewDetailWgt(), {false, true, false, false}},
        {"information panel", o.gInfoWgt(), {false, true, false, false}},
        {"control panel", o.gcodeCtrl(), {false, true, false, false}},
        {"support panel", o.supportDlg(), {false, false, true, false}},
        {"height clip", o.hideHeightWgt(), {false, false, true, false}},
        {"wiping tower panel", o.primeTowerDlg(), {false, false, false, true}},
        {"print mode", o.printModeWgt(), {true, true, false, false}},
    };
    const bool modelBtnVisible[4] = {true, true, false, false};
    const bool modelBtnEnabled[4] = {true, false, false, false};
    // The order ends on model mode, which the reset check below starts from.
    for (int m : {UiModeGcode, UiModeSupport, UiModePrimeTower, UiModeModel}) {
        SCOPED_TRACE(m);
        mode(m);
        for (const Row& r : rows)
            EXPECT_TRUE(r.shownIn[m] ? shown(r.widget) : hidden(r.widget)) << r.name;
        EXPECT_EQ(o.modelBtnWgt()->isVisible(), modelBtnVisible[m]);
        // In the preview the model-list widget stays visible, but only its button is disabled.
        EXPECT_EQ(o.modelBtnWgt()->button()->isEnabled(), modelBtnEnabled[m]);  // the button only
        EXPECT_EQ(o.sliceBtn()->isVisible(), m == UiModeModel);
        EXPECT_FALSE(o.modelListWgt()->isVisible());
        EXPECT_TRUE(o.statusBar()->isVisible());  // follows the tasks, not the mode
    }
    // The layer panel goes back to colouring by structure with its switches
    // off whenever the preview opens.
    GPreviewWgt* layers = o.gPreviewWgt();
    // Index 3 is just any non-zero choice; leaving the preview and opening it again must bring it
    // back to 0, in UiStateMgr as well.
    layers->showModeBox()->setCurrentIndex(3);
    layers->travelBox()->setChecked(true);
    mode(UiModeModel);
    mode(UiModeGcode);
    EXPECT_EQ(layers->showModeBox()->currentIndex(), 0);
    EXPECT_FALSE(layers->travelBox()->isChecked());
    EXPECT_EQ(ui()->gcodeShowMode(), graph::GcodeRenderMode(0));
}

TEST_F(OverlayTest, SliceButtonFollowsModeHeldFileModelsAndPillars)
{
    OverlayMenu& o = *m_overlay;
    SliceDlgAid* slice = Singleton<SliceDlgAid>::instance();
    struct Case {
        const char* name;
        // Each setUp acts on the state left by the cases before it, e.g. "the file removed" needs
        // the file sliced in the previous case.
        std::function<void()> setUp;
        bool visible, enabled, ctrl;
    };
    const Case cases[] = {
        {"no model", [] {}, true, false, false},
        {"a model", [this] { load({cube("a.stl")}); }, true, true, false},
        {"a sliced file held", [this] { ASSERT_TRUE(slicePreview(path("engine"), gcodeWritingEngine(m_dir.path()))); },
         false, false, true},
        {"the file removed", [slice] { slice->removeTmpGcode(); }, true, true, false},
        {"preview", [this] { mode(UiModeGcode); }, false, false, true},
        {"back to the models", [this] { mode(UiModeModel); }, true, true, false},
        {"tree supports", [this] { graph()->newProj(); supportedProject("tree.kvx", 0); }, true, true, false},
        {"pillar supports", [this] { graph()->newProj(); supportedProject("pillar.kvx", 2); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        // Called directly after each change, so the expectations check what it decides from the
        // current mode, file and supports.
        o.resetSliceGCtrlState();
        EXPECT_EQ(o.sliceBtn()->isVisible(), c.visible);
        EXPECT_EQ(o.sliceBtn()->isEnabled(), c.enabled);
        EXPECT_TRUE(c.ctrl ? shown(o.gcodeCtrl()) : hidden(o.gcodeCtrl()));
        if (c.ctrl) {
            // Centred, or beside the estimate panel where centred would cover it.
            QWidget* info = o.gInfoWgt();
            const int centred = (o.width() - o.gcodeCtrl()->width()) / 2;
            // Example at 1200 wide: a control panel 300 wide next to an estimate panel at x 900
            // gives min(450, 900 - 20 - 300 = 580), so it stays centred at 450.
            const int x = info->isVisible() ? std::min(centred, info->x() - 20 - o.gcodeCtrl()->width()) : centred;
            EXPECT_EQ(o.gcodeCtrl()->pos(), QPoint(x, 20));
        }
    }
}

TEST_F(OverlayTest, ProjectUpdateEnablesTheSliceButtonEvenDuringAMultiPrinterSend)
{
    load({cube("a.stl")});
    ASSERT_TRUE(m_overlay->sliceBtn()->isEnabled());

    // A real send to a simulated printer whose upload command waits.
    SimPrinter printer;
    ASSERT_TRUE(printer.started);
    MultiComMgr* coms = Singleton<MultiComMgr>::instance();
    const int id = coms->openConnection("127.0.0.1", printer.sim.port());
    ASSERT_TRUE(waitUntil([&]() {
        std::vector<int> ready;
        coms->getReadyConnections(ready);
        return std::find(ready.begin(), ready.end(), id) != ready.end();
    }));
    // Delays the printer's reply to M28 by 1500 ms, so the send stays busy long enough to check
    // the button before and after an edit.
    sim::Fault slow;
    slow.kind = sim::Fault::Delay;
    slow.ms = 1500;
    printer.sim.add_fault("M28", slow);
    const QString file = QDir(Singleton<PathMgr>::instance()->tempDir()).filePath("send.gx");
    writeGcode(file, 2);
    MultiSendMgr* send = Singleton<MultiSendMgr>::instance();
    ASSERT_TRUE(send->sendMultiGcode({id}, file, "send.gx"));
    ASSERT_TRUE(send->isBusy());
    EXPECT_FALSE(m_overlay->sliceBtn()->isEnabled());

    graph()->movePickedModel(5, 0, 0);  // an edit updates the project state
    EXPECT_TRUE(send->isBusy());
    EXPECT_TRUE(m_overlay->sliceBtn()->isEnabled());

    // Waits up to 30 seconds for the delayed upload to finish.
    ASSERT_TRUE(waitUntil([&]() { return !send->isBusy(); }, 30000));
    EXPECT_TRUE(m_overlay->sliceBtn()->isEnabled());
    // The connection is closed and the test waits for it to go, so it does not carry into later
    // tests in the shared process.
    coms->closeConnection(id);
    waitUntil([&]() { return !coms->isConnected(id); });
}

// Only the first file's suffix counts, and case does not matter: a mesh followed by G-code stays
// in model mode.
TEST_F(OverlayTest, FinishedLoadEntersThePreviewOnlyForAGcodeFirstFile)
{
    const QString upper = path("PART.GCODE");
    writeGcode(upper, 2);
    const QString gx = path("sliced.Gx");
    writeGcode(gx, 2);
    const QString noSuffix = path("plain");
    writeGcode(noSuffix, 2);
    struct Case {
        const char* name;
        QStringList files;
        int mode;
    };
    const Case cases[] = {{"G-code in capitals", {upper}, UiModeGcode},
                          {"mesh", {cube("a.stl")}, UiModeModel},
                          {"no suffix", {noSuffix}, UiModeModel},
                          {"mesh first", {cube("b.stl"), upper}, UiModeModel},
                          {"nothing", {}, UiModeModel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from model mode, so a case that enters the preview does not carry into
        // the next one.
        mode(UiModeModel);
        load(c.files);
        EXPECT_EQ(ui()->uiMode(), c.mode);
    }
}

TEST_F(OverlayTest, ModelListOpensUnderItsButtonAndClosesWithAModeChange)
{
    ModelBtnWgt* button = m_overlay->modelBtnWgt();
    ModelListWgt* list = m_overlay->modelListWgt();
    auto clickButton = [button]() { QTest::mouseClick(button->button(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); };
    clickButton();
    ASSERT_TRUE(list->isVisible());
    // The list opens at the left margin, 20 pixels below its button.
    EXPECT_EQ(list->pos(), QPoint(20, 20 + button->height() + 20));
    clickButton();
    EXPECT_FALSE(list->isVisible());
    // Opens the list again, so the mode change is tested on a list that is open.
    clickButton();
    mode(UiModeGcode);
    EXPECT_FALSE(list->isVisible());
    mode(UiModeModel);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(OverlayTest, TasksHideTheLayerPanelWhileTheyRunInThePreview)
{
    mode(UiModeGcode);
    ASSERT_TRUE(m_overlay->gPreviewWgt()->isVisible());
    RunningSlice slice;
    ASSERT_TRUE(slice.start());
    // The running task hides the layer panel asynchronously, so the test polls; once the task
    // stops, the panel is visible again at once.
    ASSERT_TRUE(spinUntil([&] { return !m_overlay->gPreviewWgt()->isVisible(); }));
    slice.stop();
    EXPECT_TRUE(m_overlay->gPreviewWgt()->isVisible());
}

// The overlay on its own, at sizes of the test's choosing.
class OverlayAloneTest : public ViewTest {
protected:
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    // The overlay at a size of its own, shown (placements follow resizes).
    void showAt(OverlayMenu& overlay, QSize size)
    {
        overlay.resize(size);
        overlay.show();
        // Show and resize take effect through events, so the test polls until both are seen.
        ASSERT_TRUE(spinUntil([&overlay, size] { return overlay.isVisible() && overlay.size() == size; }));
    }
};

TESTKIT_SUITE_SHARES_PROCESS(OverlayAloneTest);

TEST_F(OverlayAloneTest, PanelsAreShownByModeAndPlacedFromTheEdges)
{
    OverlayMenu overlay;
    showAt(overlay, QSize(800, 600));
    QWidget* side = overlay.sideMenu();
    QWidget* ctrl = overlay.gcodeCtrl();
    struct Case {
        int mode;
        bool side;
        bool ctrl;
    };
    const Case cases[] = {{UiModeGcode, false, true}, {UiModeSupport, false, false},
                          {UiModePrimeTower, false, false}, {UiModeModel, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ui()->setUiMode(c.mode, nullptr);
        EXPECT_EQ(side->isVisible(), c.side);
        EXPECT_EQ(side->isEnabled(), c.side);
        EXPECT_EQ(ctrl->isVisible(), c.ctrl);
        EXPECT_EQ(ctrl->isEnabled(), c.ctrl);
        if (c.side) {
            EXPECT_EQ(side->pos(), QPoint(800 - side->width() - 20, (600 - side->height()) / 2));
        }
        if (c.ctrl) {
            EXPECT_EQ(ctrl->pos(), QPoint((800 - ctrl->width()) / 2, 20));
        }
    }
    // Narrower than the side menu: placed at a negative x, not clamped.
    overlay.resize(side->width() / 2, 300);
    ASSERT_TRUE(spinUntil([&overlay, side] { return overlay.width() == side->width() / 2; }));
    EXPECT_EQ(side->pos(), QPoint(side->width() / 2 - side->width() - 20, (300 - side->height()) / 2));
    EXPECT_LT(side->x(), 0);
}

TEST_F(OverlayAloneTest, FinishedLoadsOfPreviewFilesEnterThePreview)
{
    OverlayMenu overlay;
    struct Case {
        const char* name;
        QStringList files;
        int mode;
    };
    // The paths need not exist, because each task is only handed to onTaskFinished and never run.
    // The G-code suffixes .GCODE, .g, .gx and .x3g are checked, only on the first file.
    const Case cases[] = {
        {"G-code in capitals", {"/x/part.GCODE", "/x/b.stl"}, UiModeGcode},
        {"short G-code", {"/x/part.g"}, UiModeGcode},
        {"sliced file", {"/x/part.gx"}, UiModeGcode},
        {"X3G file", {"/x/part.x3g"}, UiModeGcode},
        {"mesh", {"/x/part.stl", "/x/p.gcode"}, UiModeModel},
        {"no suffix", {"/x/part"}, UiModeModel},
        {"nothing to load", {}, UiModeModel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui()->setUiMode(UiModeModel, nullptr);
        TaskLoadFile load;
        load.setArgs(c.files, graph::GTimeParam(), false);
        // Calls the handler directly, as the task manager would when a load finishes.
        overlay.onTaskFinished(&load);
        EXPECT_EQ(ui()->uiMode(), c.mode);
    }
    // Other tasks leave the mode alone.
    ui()->setUiMode(UiModeModel, nullptr);
    // A task that is not a file load.
    FnTask other(tasks());
    overlay.onTaskFinished(&other);
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
}

TEST_F(OverlayAloneTest, ClosePreviewReturnsToModelEditingAndTheSideMenuSetsTools)
{
    OverlayMenu overlay;
    showAt(overlay, QSize(800, 600));
    ui()->setUiMode(UiModeGcode, nullptr);
    ASSERT_TRUE(overlay.gcodeCtrl()->isVisible());
    EXPECT_EQ(overlay.gcodeCtrl()->previewBtn()->text(), "Close Preview");
    overlay.gcodeCtrl()->previewBtn()->click();
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
    EXPECT_TRUE(overlay.sideMenu()->isVisible());

    // With a model to edit, the tools take their clicks.
    TaskLoadFile load;
    load.setArgs({cube("a.stl")}, graph::GTimeParam(), false);
    // The load runs through the task manager, and settle waits for it, so a model exists before
    // the tool buttons are clicked.
    ASSERT_TRUE(tasks()->doTask(&load));
    ASSERT_TRUE(settle());
    struct Case {
        MainSideMenu::Button button;
        int mode;
    };
    const Case cases[] = {{MainSideMenu::Move, EditMove},
                          {MainSideMenu::Rotate, EditRotate},
                          {MainSideMenu::Scale, EditScale},
                          {MainSideMenu::Cut, EditCut},
                          {MainSideMenu::View, EditView}};
    // Each click must both check its button and set the matching edit mode in UiStateMgr.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QAbstractButton* b = overlay.sideMenu()->button(c.button);
        b->click();
        EXPECT_EQ(ui()->modelEditMode(), c.mode);
        EXPECT_TRUE(b->isChecked());
    }
}

}  // namespace
