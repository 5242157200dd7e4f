// The wiping-tower panel over a stand-in for the overlay, on the real scene:
// its tools for one and two extruders, the tower number and the towers in
// the scene, the size couplings, the defaults and when the settings are
// written.
#include <QSettings>

#include "SideMenuTestKit.h"
#include "back/profile/DataMgr.h"
#include "workspace/PrimeTowerDlg.h"

namespace {

// Id for a two-extruder copy of the current machine, registered in SetUp().
const DMachineId kTwin = 9107;

class PrimeTowerPanelTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Copies the current machine and changes only its id and the dual-extruder flag; a 0.4
        // nozzle size is stored under the new id.
        DatMachine twin = DataMgr::machine(ui()->machineId());
        twin.id = kTwin;
        twin.dualExtruder = true;
        DataMgr::addMachineForTest(twin);
        Singleton<ConfigMgr>::instance()->nozzleSizes[kTwin] = 0.4f;
    }
    void TearDown() override
    {
        // The panel is destroyed before the base teardown runs.
        m_dlg.reset();
        PanelTest::TearDown();
    }
    void open()
    {
        // Each open() builds a new panel, so tests set cfg() or the machine first and the panel
        // starts from those values.
        m_dlg = std::make_unique<PrimeTowerDlg>(m_host.get());
        m_dlg->move(20, 20);
        m_dlg->show();
        QCoreApplication::processEvents();
    }
    static CfgPrimeTower& cfg() { return Singleton<ConfigMgr>::instance()->primeTower; }
    static double stored(const char* key)
    {
        QSettings file(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
        // Reads the key under "primeTower/" from a fresh QSettings on the file; -1 comes back when
        // the key is missing.
        return file.value(QString("primeTower/") + key, -1).toDouble();
    }
    // Tools shown, as A (add), R, L and D, and the checked one in brackets.
    QString tools() const
    {
        QString s;
        const std::pair<QPushButton*, const char*> all[] = {{m_dlg->addButton(), "A"},
                                                            {m_dlg->addRightButton(), "R"},
                                                            {m_dlg->addLeftButton(), "L"},
                                                            {m_dlg->deleteButton(), "D"}};
        // For example "[R]LD" means Right, Left and Delete are shown and Right is checked.
        for (const auto& t : all)
            if (t.first->isVisible())
                s += t.first->isChecked() ? QString("[%1]").arg(t.second) : QString(t.second);
        return s;
    }
    std::unique_ptr<PrimeTowerDlg> m_dlg;
};

TESTKIT_SUITE_SHARES_PROCESS(PrimeTowerPanelTest);

TEST_F(PrimeTowerPanelTest, OneExtruderHasOneAddToolAndNoNumber)
{
    open();
    EXPECT_FALSE(m_dlg->numberBox()->isVisible());
    EXPECT_FALSE(m_dlg->numberLabel()->isVisible());
    EXPECT_EQ(tools(), "[A]D");
    EXPECT_EQ(ui()->primeTowerEditMode(), TowerAdd);
    click(m_dlg->deleteButton());
    EXPECT_EQ(ui()->primeTowerEditMode(), TowerDelete);
    // Restore Defaults leaves the number of a one-extruder machine alone.
    cfg().number = 1;
    m_dlg->sizeBox()->setValue(40);
    // Restore Defaults sets size 15, base 25 and shell 2.5, but keeps the tower number and
    // whichever tool was checked.
    click(m_dlg->defaultsButton());
    EXPECT_EQ(cfg().number, 1);
    EXPECT_EQ(m_dlg->sizeBox()->value(), 15.0);
    EXPECT_EQ(m_dlg->baseSizeBox()->value(), 25.0);
    EXPECT_EQ(m_dlg->thicknessBox()->value(), 2.5);
    EXPECT_EQ(tools(), "A[D]") << "the delete tool stays";
}

TEST_F(PrimeTowerPanelTest, TwoExtrudersWithTwoTowersOfferTheRightAndLeftTools)
{
    ui()->setMachineId(kTwin, nullptr);
    cfg().number = 2;
    open();
    EXPECT_TRUE(m_dlg->numberBox()->isVisible());
    EXPECT_EQ(m_dlg->numberBox()->value(), 2.0);
    // With two towers on two extruders, Right, Left and Delete are shown and Right is checked,
    // which sets the TowerAddRight mode.
    EXPECT_EQ(tools(), "[R]LD");
    EXPECT_EQ(ui()->primeTowerEditMode(), TowerAddRight);
    click(m_dlg->addLeftButton());
    EXPECT_EQ(ui()->primeTowerEditMode(), TowerAddLeft);
    // Lowering the number to 1 writes it to the config at once and falls back to the single Add
    // tool.
    m_dlg->numberBox()->setValue(1);
    EXPECT_EQ(cfg().number, 1);
    EXPECT_EQ(tools(), "[A]D");
}

TEST_F(PrimeTowerPanelTest, ChangingTheNumberClearsTheTowersAsOneUndoableStep)
{
    // A spot on the plate: where a cube standing on its centre is seen.
    load({cube("spot.stl", -10, -10)});
    const QPoint spot = findModelPoint();
    ASSERT_GE(spot.x(), 0);
    ui()->setMachineId(kTwin, nullptr);
    cfg().number = 2;
    graph()->setDoublePrimeTower(true);
    open();
    graph::PrimeTowerParam param;
    param.size = 15;
    param.baseSize = 25;
    param.thickness = 2.5f;
    // Both towers are placed on the same spot with the size, base and shell that the defaults use.
    graph()->addPrimeTower(graph::_ET_RIGHT, spot.x(), spot.y(), param, false);
    graph()->addPrimeTower(graph::_ET_LEFT, spot.x(), spot.y(), param, false);
    ASSERT_EQ(graph()->getPrimeTowerCnt(), 2);
    // Clearing the undo stack leaves the number change as the only edit to undo.
    graph()->clearUndoStack();

    // Going from 2 towers to 1 removes both towers and the double-tower flag in a single undoable
    // edit.
    m_dlg->numberBox()->setValue(1);
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 0);
    EXPECT_FALSE(graph()->isDoublePrimeTower());
    ASSERT_TRUE(graph()->canUndoEdit());
    graph()->undoEdit();
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 2) << "both towers come back";
    // The same number again changes nothing in the scene.
    m_dlg->numberBox()->setValue(1);
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 2);
}

TEST_F(PrimeTowerPanelTest, SizeBoundsTheBaseAndTheShell)
{
    cfg().thickness = 5.5;
    open();
    // The box limits the stored 5.5 to its current maximum of 5.0 without writing the limited
    // value back to cfg().
    EXPECT_EQ(m_dlg->thicknessBox()->value(), 5.0) << "the range is not yet widened";
    EXPECT_EQ(cfg().thickness, 5.5) << "the stored value stays";
    m_dlg->sizeBox()->setValue(20);
    // The base minimum equals the size and the shell maximum is half of it: a size of 20 gives 20
    // and 10, so a base of 12 is raised to 20.
    EXPECT_EQ(m_dlg->baseSizeBox()->minimum(), 20.0);
    EXPECT_EQ(m_dlg->thicknessBox()->maximum(), 10.0);
    m_dlg->baseSizeBox()->setValue(12);
    EXPECT_EQ(m_dlg->baseSizeBox()->value(), 20.0);
    m_dlg->thicknessBox()->setValue(9);
    // Shrinking the size to 11 lowers the shell maximum to 5.5, which pulls the shell of 9 down
    // and writes the new value to cfg().
    m_dlg->sizeBox()->setValue(11);
    EXPECT_DOUBLE_EQ(m_dlg->thicknessBox()->maximum(), 5.5);
    EXPECT_EQ(m_dlg->thicknessBox()->value(), 5.5) << "lowered to the new maximum";
    EXPECT_EQ(cfg().thickness, 5.5);
    EXPECT_EQ(cfg().size, 11.0);
}

TEST_F(PrimeTowerPanelTest, SettingsAreWrittenWhenTowerEditingEnds)
{
    load({cube("a.stl")});
    open();
    m_dlg->sizeBox()->setValue(30);
    const double before = stored("size");
    // Entering tower editing writes nothing to the file; pressing Back returns to model mode, and
    // only then is the size written.
    ui()->setUiMode(UiModePrimeTower, nullptr);
    EXPECT_EQ(stored("size"), before) << "entering writes nothing";
    click(m_dlg->backButton());
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
    EXPECT_EQ(stored("size"), 30.0);
}

}  // namespace
