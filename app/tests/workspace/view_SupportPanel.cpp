// The support panel over a stand-in for the overlay, on the real scene: the
// type question, the editing tool, the settings and when they are written,
// automatic supports for the picked models or all of them.
#include <QSettings>
#include <QSignalSpy>

#include <atomic>

#include "BoxTestKit.h"
#include "SideMenuTestKit.h"
#include "TaskTestKit.h"
#include "workspace/SupportDlg.h"

namespace {

// Hosts a SupportDlg in PanelTest's host window. m_boxes collects the message boxes shown, each
// recorded as "title|text".
class SupportPanelTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        m_dlg = std::make_unique<SupportDlg>(m_host.get());
        m_dlg->move(20, 20);
        m_dlg->show();
        // Lets the show complete before the tests read which rows are visible.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_dlg.reset();
        PanelTest::TearDown();
    }
    // Reads the settings file directly, under support/<key>, and gives -1 when the key is absent,
    // so the tests can tell what was written apart from what is only in memory.
    static double storedValue(const char* key)
    {
        QSettings file(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
        return file.value(QString("support/") + key, -1).toDouble();
    }
    std::unique_ptr<SupportDlg> m_dlg;
    std::shared_ptr<BoxLog> m_boxes = std::make_shared<BoxLog>();
};

TESTKIT_SUITE_SHARES_PROCESS(SupportPanelTest);

// By default the type is linear (1), the overhang is 55 and the pillar size is 1.5. The linear
// type shows the pillar row, while tree-like shows the post, base and overhang rows instead.
TEST_F(SupportPanelTest, StartsFromTheSettingsWithTheRowsOfTheirType)
{
    const CfgSupport& cfg = Singleton<ConfigMgr>::instance()->support;
    EXPECT_EQ(cfg.type, 1) << "linear by default";
    EXPECT_TRUE(m_dlg->linearButton()->isChecked());
    EXPECT_EQ(m_dlg->overhangBox()->value(), 55.0);
    EXPECT_EQ(m_dlg->pillarBox()->value(), 1.5);
    EXPECT_FALSE(m_dlg->touchPlatformBox()->isChecked());
    EXPECT_TRUE(m_dlg->pillarBox()->isVisible());
    EXPECT_FALSE(m_dlg->postBox()->isVisible());
    EXPECT_EQ(ui()->supportEditMode(), SupportPick);

    click(m_dlg->treeButton());
    // Clicking a type button writes cfg.type at once, with tree-like as 0.
    EXPECT_EQ(cfg.type, 0);
    EXPECT_FALSE(m_dlg->pillarBox()->isVisible());
    for (QWidget* w : {m_dlg->postBox(), m_dlg->baseSizeBox(), m_dlg->baseHeightBox(), m_dlg->overhangBox()})
        EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(m_boxes->boxes.isEmpty()) << "no supports: no question";

    // The overhang moves in steps of 5 degrees between 20 and 85, without decimals.
    QDoubleSpinBox* overhang = m_dlg->overhangBox();
    // With steps of 5, one step takes 55 to 60. Ten steps would reach 110, but the value is held
    // at the 85 maximum.
    overhang->stepBy(1);
    EXPECT_EQ(overhang->value(), 60.0);
    EXPECT_EQ(overhang->text(), QString("60") + TextMgr::text(Tx2_Degree));
    EXPECT_EQ(cfg.overhagThresh, 60.0);
    overhang->stepBy(10);
    EXPECT_EQ(overhang->value(), 85.0);
    type(m_dlg->postBox(), "2.5");
    EXPECT_EQ(cfg.treePostSize, 2.5);
}

TEST_F(SupportPanelTest, ChangingTypeAsksOnlyAgainstSupportsOfTheOtherKind)
{
    struct Case {
        const char* name;
        int sceneType;            // the type of the supports in the scene
        QPushButton* (SupportDlg::*button)();
        const char* answer;       // empty: no question expected
        bool supportsKept;
        bool switched;
    };
    // A question is asked only when the clicked type differs in kind from the supports in the
    // scene. Line (1) and pillar (2) supports both count as linear. "Yes" deletes the supports and
    // switches the type; "No" keeps them and leaves the old button checked.
    const Case cases[] = {
        {"tree supports, linear clicked, No", 0, &SupportDlg::linearButton, "No", true, false},
        {"tree supports, linear clicked, Yes", 0, &SupportDlg::linearButton, "Yes", false, true},
        {"line supports, linear clicked", 1, &SupportDlg::linearButton, "", true, true},
        {"pillar supports, linear clicked", 2, &SupportDlg::linearButton, "", true, true},
        {"line supports, tree-like clicked", 1, &SupportDlg::treeButton, "Yes", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph()->newProj();
        // The counter gives each case its own project file name.
        supportedProject(QString("held%1.kvx").arg(n++), c.sceneType);
        ASSERT_EQ(graph()->getModelSupportCnt(), 1);
        QPushButton* target = (m_dlg.get()->*c.button)();
        QPushButton* other = target == m_dlg->treeButton() ? m_dlg->linearButton() : m_dlg->treeButton();
        // The other button starts checked, so every click is a real change of type.
        other->setChecked(true);
        m_boxes->boxes.clear();
        // An empty answer means no box is scripted, because none should appear.
        if (*c.answer)
            answerBox(m_boxes, c.answer);
        click(target);
        if (*c.answer) {
            ASSERT_EQ(m_boxes->boxes.size(), 1);
            EXPECT_EQ(m_boxes->boxes[0], TextMgr::text(Tx16_Information) + "|" +
                                             TextMgr::text(Tx650_DifferentTypesOfSupports));
        } else {
            // Gives any modal box up to 200 ms to appear, so that a box that should not be there
            // still has time to be recorded.
            spinUntil([] { return QApplication::activeModalWidget() != nullptr; }, 200);
            EXPECT_TRUE(m_boxes->boxes.isEmpty());
        }
        EXPECT_EQ(graph()->getModelSupportCnt(), c.supportsKept ? 1 : 0);
        EXPECT_EQ(target->isChecked(), c.switched);
        EXPECT_EQ(other->isChecked(), !c.switched);
    }
}

// Add and Remove uncheck each other, and clicking the checked one again returns to SupportPick.
TEST_F(SupportPanelTest, AddAndRemoveAreExclusiveAndUncheckBackToPicking)
{
    click(m_dlg->addButton());
    EXPECT_EQ(ui()->supportEditMode(), SupportAdd);
    click(m_dlg->removeButton());
    EXPECT_FALSE(m_dlg->addButton()->isChecked());
    EXPECT_EQ(ui()->supportEditMode(), SupportRemove);
    click(m_dlg->removeButton());
    EXPECT_EQ(ui()->supportEditMode(), SupportPick);
    click(m_dlg->addButton());
    click(m_dlg->addButton());
    EXPECT_EQ(ui()->supportEditMode(), SupportPick);
}

// The settings are written when support editing begins, not when it ends. The 4.0 set after
// entering reaches the file only on the next entry, and Back returns to model mode.
TEST_F(SupportPanelTest, SettingsAreWrittenWhenSupportEditingBeginsNotWhenItEnds)
{
    load({cube("a.stl")});
    click(m_dlg->treeButton());
    m_dlg->postBox()->setValue(2.0);
    ui()->setUiMode(UiModeSupport, nullptr);
    EXPECT_EQ(storedValue("treePostSize"), 2.0);
    EXPECT_EQ(storedValue("type"), 0.0);
    m_dlg->postBox()->setValue(4.0);
    ui()->setUiMode(UiModeModel, nullptr);
    EXPECT_EQ(storedValue("treePostSize"), 2.0) << "leaving writes nothing";
    ui()->setUiMode(UiModeSupport, nullptr);
    EXPECT_EQ(storedValue("treePostSize"), 4.0);
    click(m_dlg->backButton());
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
}

// Two models of the same tee shape are loaded; the second is picked alone and moved 100 units
// beside the first. In picking mode, automatic supports cover only the picked model. With a tool
// chosen they cover every model after a question, giving twice the picked count because the shapes
// are the same.
TEST_F(SupportPanelTest, AutoSupportsForThePickedModelsOrAllOfThem)
{
    const QString first = path("first.stl"), second = path("second.stl");
    writeTeeStl(first);
    writeTeeStl(second);
    load({first});
    load({second});  // picked alone
    graph()->movePickedModel(100, 0, 0);  // beside the first
    ASSERT_EQ(graph()->getModelCnt(), 2);
    ASSERT_EQ(graph()->getPickedModelCnt(), 1);
    click(m_dlg->treeButton());
    ui()->setUiMode(UiModeSupport, nullptr);
    ASSERT_EQ(ui()->supportEditMode(), SupportPick);

    QSignalSpy started(tasks(), &TaskMgr::taskStarted);
    click(m_dlg->autoButton());
    ASSERT_TRUE(settle());
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.first()[0].value<TaskBase*>(), &SupportDlg::s_supportTask);
    const int picked = graph()->getPickedModelSupportCnt();
    EXPECT_GT(picked, 0);
    EXPECT_EQ(graph()->getModelSupportCnt(), picked) << "only the picked model";

    // With a tool chosen the picks do not count: every model, after the question.
    click(m_dlg->addButton());
    answerBox(m_boxes, "Yes");
    click(m_dlg->autoButton());
    ASSERT_TRUE(settle());
    ASSERT_EQ(m_boxes->boxes.size(), 1);
    EXPECT_EQ(m_boxes->boxes[0], TextMgr::text(Tx16_Information) + "|" + TextMgr::text(Tx593_AutoSupportsWillDelete));
    EXPECT_EQ(graph()->getModelSupportCnt(), 2 * picked);

    // Declined: the supports stay, nothing runs.
    started.clear();
    // Answering "No" starts no task and leaves the existing supports in place.
    answerBox(m_boxes, "No");
    click(m_dlg->autoButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(graph()->getModelSupportCnt(), 2 * picked);

    // Clear Supports takes every support without asking, as one step.
    m_boxes->boxes.clear();
    // Clear removes every support without a box, and a single undo brings them all back.
    click(m_dlg->clearButton());
    EXPECT_EQ(graph()->getModelSupportCnt(), 0);
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
    graph()->undoEdit();
    EXPECT_EQ(graph()->getModelSupportCnt(), 2 * picked);
}

TEST_F(SupportPanelTest, PanelWaitsForTheWorkerAndABusyWorkerGetsANotice)
{
    load({cube("a.stl")});
    ui()->setUiMode(UiModeSupport, nullptr);
    std::atomic<bool> release{false};
    // Keeps the worker busy by sleeping 1 ms at a time until release is set.
    FnTask blocker(tasks(), [&release](FnTask&) {
        while (!release)
            QThread::msleep(1);  // pacing until released
    });
    ASSERT_TRUE(tasks()->doTask(&blocker));
    ASSERT_TRUE(spinUntil([this] { return !m_dlg->isEnabled(); })) << "disabled while a task runs";
    // Should the button be reached anyway, the busy worker is told of, not handed a task.
    m_dlg->setEnabled(true);
    QSignalSpy started(tasks(), &TaskMgr::taskStarted);
    answerBox(m_boxes, "OK");
    click(m_dlg->autoButton());
    // Release comes only after the click, so the click happens while the blocker is still running.
    release = true;
    ASSERT_TRUE(settle());
    ASSERT_EQ(m_boxes->boxes.size(), 1);
    EXPECT_EQ(m_boxes->boxes[0], TextMgr::text(Tx16_Information) + "|" + TextMgr::text(Tx668_LastTaskIsIn));
    EXPECT_EQ(started.count(), 0);
    // Once the worker has settled, the panel is enabled again.
    EXPECT_TRUE(m_dlg->isEnabled());
}

}  // namespace
