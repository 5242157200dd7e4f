// The slice information dialog's captions as the current machine changes.
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "slice/SliceInfoDlg.h"

namespace {

class SliceInfoDlgView : public ViewTest {};

TESTKIT_SUITE_SHARES_PROCESS(SliceInfoDlgView);

TEST_F(SliceInfoDlgView, CaptionsFollowTheMachineWithoutANewHeader)
{
    // A copy of machine 212 under an unused id that differs only in having two extruders, so any
    // change in the captions comes from the extruder count alone.
    constexpr int kTwin = 9111;
    DatMachine twin = DataMgr::machine(212);
    twin.id = kTwin;
    twin.dualExtruder = true;
    DataMgr::addMachineForTest(twin);
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // The copy gets machine 212's nozzle sizes; at() throws if 212 has none.
    config->nozzleSizes[kTwin] = config->nozzleSizes.at(212);
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    ui->setMachineId(212, nullptr);

    // One extruder's slice.
    graph::GcodeCommentValue v;
    v.rightExtruderMaterial = "PLA";
    v.rightExtruderTemperature = 210;
    SliceInfoDlg dlg(nullptr);
    dlg.setGcodeComment(v);
    EXPECT_EQ(dlg.caption(1)->text(), "Material Type:");
    EXPECT_EQ(dlg.caption(9)->text(), "Extruder Temperature:");
    EXPECT_TRUE(dlg.caption(2)->isHidden());
    EXPECT_TRUE(dlg.caption(10)->isHidden());

    // Switching the machine relabels the captions of a dialog that already holds its comment
    // values, with no second setGcodeComment call.
    ui->setMachineId(kTwin, nullptr);
    EXPECT_EQ(dlg.caption(1)->text(), "Material Right:");
    EXPECT_EQ(dlg.caption(9)->text(), "Right Extruder Temperature:");
    ui->setMachineId(212, nullptr);
    EXPECT_EQ(dlg.caption(1)->text(), "Material Type:");
    EXPECT_EQ(dlg.caption(9)->text(), "Extruder Temperature:");

    // Built while the two-extruder machine is current.
    ui->setMachineId(kTwin, nullptr);
    SliceInfoDlg later(nullptr);
    EXPECT_EQ(later.caption(1)->text(), "Material Right:");
    // Machine 212 is current again on leaving, so later tests in the shared process start from it.
    ui->setMachineId(212, nullptr);
}

}  // namespace
