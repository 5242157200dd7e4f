#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <vector>

#include "ComTestKit.h"
#include "OverlayMenu.h"
#include "SideMenuTestKit.h"
#include "back/base/PathMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"

namespace {

class OverlayTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        ui()->setUiMode(UiModeModel, nullptr);
        Singleton<SliceDlgAid>::instance()->setTmpGcodeValid(false);
        m_overlay = std::make_unique<OverlayMenu>();
        m_overlay->resize(1200, 800);
        m_overlay->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_overlay.get()));
    }
    void TearDown() override
    {
        m_overlay.reset();
        ui()->setUiMode(UiModeModel, nullptr);
        PanelTest::TearDown();
    }
    void mode(int m) { ui()->setUiMode(m, nullptr); }
    // Shown: visible and enabled; hidden: neither.
    static bool shown(QWidget* w) { return w->isVisible() && w->isEnabled(); }
    static bool hidden(QWidget* w) { return !w->isVisible() && !w->isEnabled(); }

    std::unique_ptr<OverlayMenu> m_overlay;
};

TEST_F(OverlayTest, WidgetsSitTwentyPixelsFromTheEdgesOfAnyOverlaySize)
{
    struct Size {
        int w, h;
    };
    // The second overlay is narrower than the G-code layer panel (600 wide).
    for (const Size size : {Size{1200, 800}, Size{420, 300}}) {
        SCOPED_TRACE(size.w);
        const int W = size.w, H = size.h;
        m_overlay->resize(W, H);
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
        expectAt(o.gPreviewDetailWgt(), 20, 116);
        expectAt(o.gPreviewWgt(), (W - 600) / 2, H - o.gPreviewWgt()->height() - 20);
        expectAt(o.gInfoWgt(), W - o.gInfoWgt()->width() - 20, 20);
        expectAt(o.gCtrlWgt(), (W - o.gCtrlWgt()->width()) / 2, 20);

        mode(UiModeSupport);
        expectAt(o.supportDlg(), 20, 20);
        expectAt(o.hideHeightWgt(), W - o.hideHeightWgt()->width() - 20, 20);
        EXPECT_EQ(o.hideHeightWgt()->height(), H - 40);

        mode(UiModePrimeTower);
        expectAt(o.primeTowerDlg(), 20, 20);
    }
    EXPECT_EQ(m_overlay->gPreviewWgt()->x(), (420 - 600) / 2);
    EXPECT_LT(m_overlay->gPreviewWgt()->x(), 0);
}

TEST_F(OverlayTest, EachModeShowsItsWidgets)
{
    OverlayMenu& o = *m_overlay;
    struct Row {
        const char* name;
        QWidget* widget;
        bool shownIn[4];
    };
    const Row rows[] = {
        {"side menu", o.sideMenu(), {true, false, false, false}},
        {"layer panel", o.gPreviewWgt(), {false, true, false, false}},
        {"legend panel", o.gPreviewDetailWgt(), {false, true, false, false}},
        {"information panel", o.gInfoWgt(), {false, true, false, false}},
        {"control panel", o.gCtrlWgt(), {false, true, false, false}},
        {"support panel", o.supportDlg(), {false, false, true, false}},
        {"height clip", o.hideHeightWgt(), {false, false, true, false}},
        {"wiping tower panel", o.primeTowerDlg(), {false, false, false, true}},
        {"print mode", o.printModeWgt(), {true, true, false, false}},
    };
    const bool modelBtnVisible[4] = {true, true, false, false};
    const bool modelBtnEnabled[4] = {true, false, false, false};
    for (int m : {UiModeGcode, UiModeSupport, UiModePrimeTower, UiModeModel}) {
        SCOPED_TRACE(m);
        mode(m);
        for (const Row& r : rows)
            EXPECT_TRUE(r.shownIn[m] ? shown(r.widget) : hidden(r.widget)) << r.name;
        EXPECT_EQ(o.modelBtnWgt()->isVisible(), modelBtnVisible[m]);
        EXPECT_EQ(o.modelBtnWgt()->isEnabled(), modelBtnEnabled[m]);
        EXPECT_EQ(o.sliceBtn()->isVisible(), m == UiModeModel);
        EXPECT_FALSE(o.modelListWgt()->isVisible());
        EXPECT_TRUE(o.statusBar()->isVisible());  // follows the tasks, not the mode
    }
    // The layer panel goes back to its first layer whenever the preview opens.
    const int resets = o.gPreviewWgt()->resets;
    mode(UiModeGcode);
    EXPECT_EQ(o.gPreviewWgt()->resets, resets + 1);
}

TEST_F(OverlayTest, SliceButtonFollowsModeHeldFileModelsAndPillars)
{
    OverlayMenu& o = *m_overlay;
    SliceDlgAid* slice = Singleton<SliceDlgAid>::instance();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool visible, enabled, ctrl;
    };
    const Case cases[] = {
        {"no model", [] {}, true, false, false},
        {"a model", [this] { load({cube("a.stl")}); }, true, true, false},
        {"a sliced file held", [slice] { slice->setTmpGcodeValid(true); emit slice->sliceProcFinished(); },
         false, false, true},
        {"the file removed", [slice] { slice->setTmpGcodeValid(false); emit slice->tmpGcodeRemoved(); },
         true, true, false},
        {"preview", [this] { mode(UiModeGcode); }, false, false, true},
        {"back to the models", [this] { mode(UiModeModel); }, true, true, false},
        {"tree supports", [this] { graph()->newProj(); supportedProject("tree.kvx", 0); }, true, true, false},
        {"pillar supports", [this] { graph()->newProj(); supportedProject("pillar.kvx", 2); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        o.resetSliceGCtrlState();
        EXPECT_EQ(o.sliceBtn()->isVisible(), c.visible);
        EXPECT_EQ(o.sliceBtn()->isEnabled(), c.enabled);
        EXPECT_TRUE(c.ctrl ? shown(o.gCtrlWgt()) : hidden(o.gCtrlWgt()));
        if (c.ctrl) {
            EXPECT_EQ(o.gCtrlWgt()->pos(), QPoint((o.width() - o.gCtrlWgt()->width()) / 2, 20));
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

    ASSERT_TRUE(waitUntil([&]() { return !send->isBusy(); }, 15000));
    EXPECT_TRUE(m_overlay->sliceBtn()->isEnabled());
    coms->closeConnection(id);
    waitUntil([&]() { return !coms->isConnected(id); });
}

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
        mode(UiModeModel);
        load(c.files);
        EXPECT_EQ(ui()->uiMode(), c.mode);
    }
}

TEST_F(OverlayTest, ModelListOpensUnderItsButtonAndClosesWithAModeChange)
{
    ModelBtnWgt* button = m_overlay->modelBtnWgt();
    ModelListWgt* list = m_overlay->modelListWgt();
    auto clickButton = [button]() { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); };
    clickButton();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->pos(), QPoint(20, 20 + button->height() + 20));
    clickButton();
    EXPECT_FALSE(list->isVisible());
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
    TaskSlice slice;
    ASSERT_TRUE(tasks()->doTask(&slice));
    ASSERT_TRUE(spinUntil([&] { return !m_overlay->gPreviewWgt()->isVisible(); }));
    endSlice(slice);
    EXPECT_TRUE(m_overlay->gPreviewWgt()->isVisible());
}

}  // namespace
