// The expert slice dialog as a user meets it: the settings table, rows that
// follow the machine and each other, the wheel guard, reset buttons and
// "Restore Defaults", the stored edits of standard profiles, the user's own
// profiles with import and export, and the slice of the values shown.
#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cstring>
#include <set>
#include <typeinfo>

#include "Exposed.h"
#include "SliceViewTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/profile/CustomProfileMgr.h"
#include "back/profile/SliceProfileLoader.h"
#include "slice/SliceDlgExpert.h"

namespace {

// Two extruders with sequential printing, clearances of 100 mm and more, own
// limits, and a pair of materials whose standard set has different diameters.
const int kSequential = 905;
// The built-in machine without sequential printing.
const int kPlain = 906;

// Starts from the kit's twin layout so the machine has two extruders and a 0.4 nozzle solution,
// then overrides the fields the later tests read back: the limits in
// RangesFollowTheMachineAndTheNozzle and the clearances in
// ClearanceDisplaysShowMachineValuesOf100mmAndMore. Changing a number here means changing those
// expectations as well.
DatMachine sequentialMachine()
{
    DatMachine m = twinMachine(kSequential);
    m.name = "Tessor Sequential";
    m.shortName = "Sequential";
    m.sequentialPrint = true;
    m.rightMarginX = 120.5f;
    m.rightMarginY = 100;
    m.leftMarginX = 130.25f;
    m.leftMarginY = 99.5f;
    m.gantryHeight = 150;
    m.maxExtruderTemp = 300;
    m.maxPlatformTemp = 120;
    m.maxPrintSpeed = 250;
    m.maxTravelSpeed = 400;
    m.heatedChamber = true;
    m.separateLeftFan = true;
    m.pauseAtLayers = true;
    // at() throws std::out_of_range if the twin layout lacks a 0.4 solution. The reference lets
    // the push_back below land in this machine's copy of the solution.
    DatSolution& s = m.solutions.at(0.4f);
    // PLA 2.85 mm on the right with PVA 1.75 mm on the left.
    DatProfile2 mixed;
    // Materials 1 and 8 match the PLA and PVA ids that the dialog tests pick. The diameters pair
    // up by index, so the right extruder carries 2.85 and the left carries 1.75.
    mixed.materialIds[0] = 1;
    mixed.materialIds[1] = 8;
    mixed.filamentSizes[0] = 2.85f;
    mixed.filamentSizes[1] = 1.75f;
    // PairWithDifferentDiametersChosenTheOtherWayRoundFindsItsStoredCopy expects 196 on the right
    // and 211 on the left when this pair is chosen swapped. These two numbers are therefore the
    // pair's extruder temperatures in stored order.
    mixed.profiles = {namedProfile("Standard", 211, 196)};
    s.datProfile2s.push_back(mixed);
    return m;
}

// Scans the machine's 0.4 solution for the group with this material and diameter, then for the
// profile with this name. It returns a reference into DataMgr's data rather than a copy. The
// diameter is compared with ==, so callers must pass the same float literal the data holds, such
// as 1.75f.
const SliceProfile& standardProfile(int machine, int material, float diameter, const QString& name)
{
    for (const DatProfile& group : DataMgr::machine(machine).solutions.at(0.4f).datProfiles)
        if (group.materialId == material && group.filamentSize == diameter)
            for (const auto& named : group.profiles)
                if (named.first == name)
                    return named.second;
    // A miss records a non-fatal failure and hands back a default profile, so the calling test
    // runs on. The object is static because a reference to a local would dangle once the function
    // returns.
    static const SliceProfile none;
    ADD_FAILURE() << "no standard profile " << name.toStdString();
    return none;
}

// Gives the item texts in index order, so comparisons also check the order the user sees.
QStringList comboTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// Reads Qt::UserRole, the same role pick() searches. These are the stored values, which need not
// equal the item positions.
QVariantList comboData(const QComboBox& combo)
{
    QVariantList data;
    for (int i = 0; i < combo.count(); ++i)
        data << combo.itemData(i, Qt::UserRole);
    return data;
}

class SliceDlgExpertTest : public SliceViewTest {
protected:
    // The machines are added only if kSequential is not yet known, so tests that run one after
    // another in the same process do not add them twice. They are added before the base SetUp, so
    // the base fixture already finds them. Each test then gets a fresh dialog.
    void SetUp() override
    {
        bool known = false;
        for (const DatMachine& m : Singleton<DataMgr>::instance()->m_machines)
            known = known || m.id == kSequential;
        if (!known) {
            DataMgr::addMachineForTest(sequentialMachine());
            // The plain machine is a copy of the one-extruder machine with its own id and
            // sequential printing switched off. That copy is what RowsFollowTheMachine expects for
            // kPlain.
            DatMachine plain = DataMgr::machine(kOneExtruder);
            plain.id = kPlain;
            plain.name = "Tessor Plain";
            plain.shortName = "Plain";
            plain.sequentialPrint = false;
            DataMgr::addMachineForTest(plain);
        }
        SliceViewTest::SetUp();
        m_dlg = std::make_unique<SliceDlgExpert>(nullptr);
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base fixture tears down its own state.
        m_dlg.reset();
        SliceViewTest::TearDown();
    }
    // Selects an item by its stored datum, not its text or position. A missing datum is a fatal
    // assertion, which in a void helper returns only from pick, not from the calling test. Qt's
    // setCurrentIndex emits nothing when the index is already current, so picking the current item
    // fires no dialog rules.
    static void pick(QComboBox& combo, const QVariant& data)
    {
        const int index = combo.findData(data, Qt::UserRole);
        ASSERT_GE(index, 0) << data.toString().toStdString();
        combo.setCurrentIndex(index);
    }
    SliceDlgExpert& dlg() { return *m_dlg; }
    QWidget* w(const char* key) { return m_dlg->cfgWidget(key); }
    // A widget of another type yields null here. The failure message names the key.
    QDoubleSpinBox& spin(const char* key)
    {
        auto* box = qobject_cast<QDoubleSpinBox*>(w(key));
        EXPECT_NE(box, nullptr) << key;
        return *box;
    }
    QComboBox& combo(const char* key)
    {
        auto* box = qobject_cast<QComboBox*>(w(key));
        EXPECT_NE(box, nullptr) << key;
        return *box;
    }
    // Returns "-" when the row has no label, so a missing label cannot be mistaken for an empty
    // one.
    QString label(const char* key) { return m_dlg->cfgLabel(key) ? m_dlg->cfgLabel(key)->text() : QString("-"); }
    // Shown as the user sees it on its page: the widget and its label.
    bool rowShown(const char* key)
    {
        QWidget* widget = w(key);
        QLabel* l = m_dlg->cfgLabel(key);
        const bool shown = !widget->isHidden();
        EXPECT_TRUE(!l || l->isHidden() != shown) << key << ": label and widget disagree";
        return shown;
    }
    // Valid only for keys whose editor has a reset button. List editors return none.
    bool resetShown(const char* key) { return !m_dlg->resetBtn(w(key))->isHidden(); }
    std::unique_ptr<SliceDlgExpert> m_dlg;
};

// The registration check in SetUp depends on this: machines added by one test remain for the next
// in the same process.
TESTKIT_SUITE_SHARES_PROCESS(SliceDlgExpertTest);

// Walks every field of SliceProfile and checks each one for a single editor of the expected class
// on one page. A reset button must exist exactly for the non-list kinds.
TEST_F(SliceDlgExpertTest, EveryEditedValueHasOneEditorOfItsKindOnItsPage)
{
    SliceDlgExpert& d = dlg();
    std::set<QWidget*> editors;
    int resetCount = 0;
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        const QString key = QString::fromLatin1(field.key);
        SCOPED_TRACE(key.toStdString());
        QWidget* editor = d.cfgWidget(key);
        // Fields whose key starts with "voltage" are skipped by every later check. They keep
        // whatever value the selected profile has, as
        // RatiosShowInPercentAndChoicesReturnToTheFirstProfile shows.
        if (key.startsWith("voltage")) {
            EXPECT_EQ(editor, nullptr) << "the motor voltages are not shown";
            continue;
        }
        ASSERT_NE(editor, nullptr);
        editors.insert(editor);
        const char* expected = "";
        switch (field.kind) {
        case SliceProfile::Float: expected = "QDoubleSpinBox"; break;
        // A Bool field may be shown as a check box or as a yes/no list. The expected name is taken
        // from the widget itself, so this line only separates those two forms.
        case SliceProfile::Bool: expected = qobject_cast<QCheckBox*>(editor) ? "QCheckBox" : "ComboBox"; break;
        case SliceProfile::Enum: expected = "ComboBox"; break;
        case SliceProfile::RangeList: expected = "DuvirEangeCfgWgt"; break;
        case SliceProfile::PairList: expected = "SlicePointCfgWgt"; break;
        case SliceProfile::LayerList: expected = "DuvirEawPointCfgWgt"; break;
        }
        // typeid on the dereferenced QWidget gives the dynamic class. On the usual Itanium C++ ABI
        // a top-level class name is prefixed by its length, for example "14QDoubleSpinBox". strspn
        // skips the digits, leaving "QDoubleSpinBox". "ComboBox" therefore means a class of that
        // exact name, not QComboBox itself.
        EXPECT_STREQ(typeid(*editor).name() + std::strspn(typeid(*editor).name(), "0123456789"), expected);
        if (field.kind == SliceProfile::Bool && !qobject_cast<QCheckBox*>(editor)) {
            // Yes/no lists; the layer height mode offers "Fixed" (false) first.
            const QVariantList yesNo{true, false}, fixedFirst{false, true};
            // Bool lists compare their stored data, not their texts. Every yes/no list must hold
            // true then false, except the layer height mode, whose first item is false.
            EXPECT_EQ(comboData(*static_cast<QComboBox*>(editor)), key == "layerLHeightsEnable" ? fixedFirst : yesNo);
        }
        // A list editor has no reset button; every other editor has its own.
        const bool list = field.kind == SliceProfile::RangeList || field.kind == SliceProfile::PairList ||
                          field.kind == SliceProfile::LayerList;
        // The reset button is looked up by editor, so two fields sharing one editor would share
        // one button.
        EXPECT_EQ(d.resetBtn(editor) != nullptr, !list);
        resetCount += d.resetBtn(editor) != nullptr;
        // The editor sits on one of the ten pages.
        int page = -1;
        // isAncestorOf follows the parent chain, so an editor nested in group boxes still counts.
        // If several pages matched, the last one would be kept.
        for (int i = 0; i < SliceDlgExpert::kPageCount; ++i)
            if (d.page(i).isAncestorOf(editor))
                page = i;
        EXPECT_GE(page, 0);
    }
    // The set counts distinct widgets. 155 means no two non-voltage fields share an editor. The
    // gap of nine between 155 and 146 is the list editors, which have no reset button.
    EXPECT_EQ(editors.size(), 155u);
    EXPECT_EQ(resetCount, 146);
    // resetOrder must hold one entry per reset button. WheelChangesOnlyTheFocusedSetting walks it
    // as the set of guarded settings.
    EXPECT_EQ(d.resetOrder().size(), 146u);

    // Rows of the table, their label as shown on a one-extruder machine, range and unit.
    const DatMachine& machine = DataMgr::machine(kOneExtruder);
    struct Row {
        const char* key;
        QString label;
        double min, max;
        int decimals;
        double step;
        QString suffix;
    };
    // Labels are not unique: the three raft heights all read "Layer Height", so rows are always
    // found by key. Ratios such as fillDensity and shrinkageOffsetX are shown in percent, which is
    // why their ranges run over whole percent values.
    const Row rows[] = {
        {"extruderTemp0", "Extruder Temperature", 0, machine.maxExtruderTemp, 0, 1, "℃"},
        {"chamberTemp", "Chamber Temperature", 0, 100, 0, 1, "℃"},
        {"chamberPreheatTime", "Chamber Preheat Time", 0, 1000, 0, 1, "min"},
        {"layerHeight", "Layer Height", 0.01, 0.4, 2, 0.01, "mm"},
        {"baseSpeed", "Base Print Speed", 5, machine.maxPrintSpeed, 0, 10, "mm/s"},
        {"minSpeed", "Minimum Speed", 1, 20, 0, 1, "mm/s"},
        {"firstLayerMaxSpeed", "First Layer Maximum Speed", 5, 60, 0, 5, "mm/s"},
        {"firstFewLayerCnt", "Slow Down First Few Layers", 0, 100, 0, 1, ""},
        {"retractLen0", "Retraction Length", 0, 20, 1, 0.1, "mm"},
        {"retractInSpeed0", "Retract Speed", 10, 100, 0, 5, "mm/s"},
        {"shellCnt", "Shell Count", 1, 1000, 0, 1, ""},
        {"shellStartPosClosestX0", "X", -10000, 10000, 1, 10, "mm"},
        {"fillDensity", "Fill Density", 0, 100, 0, 5, "%"},
        {"fillMinCombineLayerArea", "Combine Area Threshold", 0, 10000, 0, 10, "mm^2"},
        {"fillInsideSolidInterval", "Interval Layers", 0, 9999, 0, 10, ""},
        {"raftBottomHeight", "Layer Height", 0.2, 0.4, 2, 0.01, "mm"},
        {"raftMiddleHeight", "Layer Height", 0.1, 0.4, 2, 0.01, "mm"},
        {"raftTopHeight", "Layer Height", 0.05, 0.4, 2, 0.01, "mm"},
        {"delayMaxTime", "Maximum Delay Time", 1, 6, 1, 1, "s"},
        {"fanSpeed0", "Cooling Fan Default Speed", 0, 100, 0, 5, "%"},
        {"pathWidth", "Path Width", 0.2, 0.8, 2, 0.01, "mm"},
        {"shrinkageOffsetX", "X Compensation", -5, 5, 2, 0.1, "%"},
        {"#shellThickness", "Shell Thickness", 0, 1000, 2, 1, "mm"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        QDoubleSpinBox& box = spin(r.key);
        EXPECT_EQ(label(r.key), r.label);
        EXPECT_DOUBLE_EQ(box.minimum(), r.min);
        // The maximum is compared with a tolerance, because a machine limit such as maxPrintSpeed
        // may come from a float and pass through double.
        EXPECT_NEAR(box.maximum(), r.max, 1e-6);
        EXPECT_EQ(box.decimals(), r.decimals);
        EXPECT_DOUBLE_EQ(box.singleStep(), r.step);
        EXPECT_EQ(box.suffix(), r.suffix);
    }
    // The computed shell thickness is display-only. SettingsShowAndHideEachOther checks how it
    // follows the count and the width.
    EXPECT_FALSE(spin("#shellThickness").isEnabled());

    // Lists: the datum, not the position, is the stored value.
    struct Items {
        const char* key;
        QStringList texts;
        QVariantList data;
    };
    // The data columns show the stored value is independent of position. For example, the first
    // start-position item stores 1 and "random" stores 0, and "Linear" support stores 1.
    // Reordering the texts must therefore not change what is saved.
    const Items lists[] = {
        {"shellStartPosMode",
         {"closest to specific location", "inner recess point", "use random start points"},
         {1, 2, 0}},
        {"supportLinePattern", {"Polyline", "Grid"}, {0, 1}},
        {"fanMode0",
         {"Always On", "Always Off", "ON (when first layer printed)", "ON (while printing raft top)"},
         {0, 1, 2, 3}},
        {"zHopMode", {"Automatch", "Always Enable", "Always Disable", "Enable When Cross Outline"}, {0, 1, 2, 3}},
        {"vaseMode", {"Yes", "No"}, {true, false}},
        {"#supportType", {"Linear", "Treelike"}, {1, 0}},
    };
    for (const Items& l : lists) {
        SCOPED_TRACE(l.key);
        EXPECT_EQ(comboTexts(combo(l.key)), l.texts);
        EXPECT_EQ(comboData(combo(l.key)), l.data);
    }
    // "Linear" is item 0 and carries datum 1, so the dialog's default is checked by datum.
    EXPECT_EQ(combo("#supportType").currentData().toInt(), 1) << "starts on Linear";

    // The per-layer editors' value boxes.
    auto& temps = *static_cast<DuvirEangeCfgWgt*>(w("layerPlatTemps"));
    EXPECT_EQ(temps.addDlg().valueSpin().value(), 50);
    EXPECT_EQ(temps.addDlg().valueSpin().maximum(), machine.maxExtruderTemp) << "the extruder's maximum";
    EXPECT_EQ(temps.table().horizontalHeaderItem(2)->text(), "Temperature");
    // The layer height list takes percentages, bounded between 10 and 100.
    auto& heights = *static_cast<SlicePointCfgWgt*>(w("layerLHeights"));
    EXPECT_EQ(heights.addDlg().valueSpin().minimum(), 10);
    EXPECT_EQ(heights.addDlg().valueSpin().maximum(), 100);
    EXPECT_EQ(heights.table().horizontalHeaderItem(1)->text(), "Percent");
    EXPECT_EQ(static_cast<DuvirEangeCfgWgt*>(w("fillLayerDensitys"))->table().horizontalHeaderItem(2)->text(),
              "Density");
}

TEST_F(SliceDlgExpertTest, RangesFollowTheMachineAndTheNozzle)
{
    SliceDlgExpert& d = dlg();
    // machine() is the kit's way to make the dialog follow a machine change. The sequential
    // machine's limits are set in sequentialMachine above.
    machine(kSequential);
    EXPECT_EQ(spin("extruderTemp0").maximum(), 300);
    EXPECT_EQ(spin("extruderTemp1").maximum(), 300);
    EXPECT_EQ(spin("platformTemp").maximum(), 120);
    EXPECT_EQ(spin("baseSpeed").minimum(), 5);
    EXPECT_EQ(spin("baseSpeed").maximum(), 250);
    EXPECT_EQ(spin("travelSpeed").maximum(), 400);
    // The maximum of each per-layer temperature box, including the platform and chamber lists,
    // follows the extruder maximum of 300, not the platform's 120.
    for (const char* key : {"layerExtruderTemps0", "layerExtruderTemps1", "layerPlatTemps", "layerChamberTemps"})
        EXPECT_EQ(static_cast<DuvirEangeCfgWgt*>(w(key))->addDlg().valueSpin().maximum(), 300) << key;

    // A value above a new limit is clamped.
    spin("extruderTemp0").setValue(290);
    machine(kOneExtruder);
    const double oneMax = DataMgr::machine(kOneExtruder).maxExtruderTemp;
    EXPECT_EQ(spin("extruderTemp0").maximum(), oneMax);
    EXPECT_LE(spin("extruderTemp0").value(), oneMax);

    struct Case {
        float nozzle;
        double top;
    };
    // Each case picks a nozzle and expects one cap on all five layer heights. A 0.3 nozzle still
    // allows 0.4, and a 0.6 nozzle raises the cap to 0.6. The final 0.4 case checks that the cap
    // comes back down. pick() fails fatally if the machine offers no such nozzle.
    for (const Case& c : {Case{0.3f, 0.4}, Case{0.6f, 0.6}, Case{0.4f, 0.4}}) {
        SCOPED_TRACE(c.nozzle);
        pick(d.nozzleCmb(), c.nozzle);
        for (const char* key : {"layerHeight", "firstLayerHeight", "raftBottomHeight", "raftMiddleHeight",
                                "raftTopHeight"})
            EXPECT_NEAR(spin(key).maximum(), c.top, 1e-9) << key;
    }
}

TEST_F(SliceDlgExpertTest, RowsFollowTheMachine)
{
    SliceDlgExpert& d = dlg();
    // The dialog is shown so that row states are checked as a user would see them.
    d.show();
    // These rows exist only for a second, left extruder. Every case expects them to appear and
    // disappear together.
    const char* leftRows[] = {"extruderTemp1", "retractLen1", "retractInSpeed1", "retractOutSpeed1",
                              "retractOverExtrudeLen1", "shellStartPosClosestX1", "shellStartPosClosestY1",
                              "supportExtruderType", "raftExtruderType", "brimExtruderType"};
    struct Case {
        int machine;
        bool left, chamber, leftFan, sequential, pauses;
        QVariantList modules;
        QStringList moduleTexts;
        QString tempLabel, retractLabel, xLabel, fanLabel;
    };
    // In each case, left, chamber and leftFan mirror the machine's hardware. The module list holds
    // 0 right, 1 left, 2 platform and 3 chamber, keeping only what the machine has. The labels
    // gain "Right Extruder" or "Right" once a left extruder or a separate left fan exists. Three
    // cases take their pause flag from the one-extruder machine.
    const Case cases[] = {
        {kPlain, false, false, false, false, DataMgr::machine(kOneExtruder).pauseAtLayers, {0, 2},
         {"Right Extruder", "Platform"}, "Extruder Temperature", "Retraction Length", "X",
         "Cooling Fan Control"},
        {kTwin, true, false, false, true, DataMgr::machine(kOneExtruder).pauseAtLayers, {0, 1, 2},
         {"Right Extruder", "Left Extruder", "Platform"}, "Right Extruder Temperature", "Right Extruder Length",
         "Right Extruder X", "Cooling Fan Control"},
        {kFeatures, false, true, true, true, DataMgr::machine(kOneExtruder).pauseAtLayers, {0, 2, 3},
         {"Right Extruder", "Platform", "Chamber"}, "Extruder Temperature", "Retraction Length", "X",
         "Right Cooling Fan Control"},
        {kSequential, true, true, true, true, true, {0, 1, 2, 3},
         {"Right Extruder", "Left Extruder", "Platform", "Chamber"}, "Right Extruder Temperature",
         "Right Extruder Length", "Right Extruder X", "Right Cooling Fan Control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        machine(c.machine);
        // The table's sequential column is checked against the machine data first. A wrong table
        // entry then stops the case instead of failing every row.
        ASSERT_EQ(DataMgr::machine(c.machine).sequentialPrint, c.sequential);
        // The machine chooser holds only the current machine's short name, not a list of machines.
        EXPECT_EQ(comboTexts(d.machineCmb()), QStringList{DataMgr::machine(c.machine).shortName});
        for (const char* key : leftRows)
            EXPECT_EQ(rowShown(key), c.left) << key;
        EXPECT_EQ(rowShown("chamberTemp"), c.chamber);
        EXPECT_EQ(rowShown("chamberPreheatTime"), c.chamber);
        EXPECT_EQ(rowShown("fanMode1"), c.leftFan);
        EXPECT_EQ(rowShown("fanLayerSpeeds1"), c.leftFan);
        // The clearance rows appear only on sequential machines, and the left clearances also need
        // a left extruder.
        EXPECT_EQ(rowShown("#marginRX"), c.sequential);
        EXPECT_EQ(rowShown("#gantry"), c.sequential);
        EXPECT_EQ(rowShown("#marginLY"), c.sequential && c.left);
        EXPECT_TRUE(rowShown("sequentialPrinting")) << "the switch itself stays";
        // Checked on the widget alone, without rowShown's check that the label agrees.
        EXPECT_EQ(!w("layerPauses")->isHidden(), c.pauses);
        EXPECT_EQ(comboData(combo("#layerTempType")), c.modules);
        EXPECT_EQ(comboTexts(combo("#layerTempType")), c.moduleTexts);
        EXPECT_EQ(label("extruderTemp0"), c.tempLabel);
        EXPECT_EQ(label("retractLen0"), c.retractLabel);
        EXPECT_EQ(label("shellStartPosClosestX0"), c.xLabel);
        EXPECT_EQ(label("fanMode0"), c.fanLabel);
        EXPECT_EQ(label("#layerTempType"), "Control Module");
        // An invalid row's reset button stays hidden whatever its value.
        if (!c.left) {
            // With no left extruder, a changed left temperature must still not show its reset
            // button. The value is raised by 7 so that it surely differs from the reference.
            spin("extruderTemp1").setValue(spin("extruderTemp1").value() + 7);
            EXPECT_FALSE(resetShown("extruderTemp1"));
        }
    }

    // Duplicate and mirror print on independent extruders: no extruder to choose.
    machine(kIndependent);
    // Only single mode lets the user pick the extruder for support, raft and brim. The loop ends
    // on _FM_SINGLE, so the graph is left in single mode.
    for (const auto mode : {graph::_FM_DUPLICATE, graph::_FM_MIRROR, graph::_FM_SINGLE}) {
        graph()->setFrameMode(mode);
        for (const char* key : {"supportExtruderType", "raftExtruderType", "brimExtruderType"})
            EXPECT_EQ(rowShown(key), mode == graph::_FM_SINGLE) << key << " in mode " << int(mode);
    }
    EXPECT_TRUE(rowShown("extruderTemp1")) << "only the extruder choices go";
}

TEST_F(SliceDlgExpertTest, SettingsShowAndHideEachOther)
{
    SliceDlgExpert& d = dlg();
    machine(kSequential);
    d.show();

    // Control module: exactly one temperature list, entries kept when coming back.
    const char* lists[4] = {"layerExtruderTemps0", "layerExtruderTemps1", "layerPlatTemps", "layerChamberTemps"};
    // A single entry is put in the platform list before the module is switched around. The row
    // count below shows that hiding a list does not clear it.
    static_cast<DuvirEangeCfgWgt*>(w("layerPlatTemps"))->setCfg({{1, 3, 60}});
    // The order ends on the platform module, 2, after visiting every other one.
    for (int module : {1, 3, 0, 2}) {
        pick(combo("#layerTempType"), module);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!w(lists[i])->isHidden(), i == module) << lists[i] << " under module " << module;
    }
    EXPECT_EQ(static_cast<DuvirEangeCfgWgt*>(w("layerPlatTemps"))->table().rowCount(), 1);

    // Layer height mode.
    pick(combo("layerLHeightsEnable"), true);
    EXPECT_TRUE(rowShown("layerLHeights"));
    pick(combo("layerLHeightsEnable"), false);
    EXPECT_FALSE(rowShown("layerLHeights"));

    // Fill pattern: start angle for line and triangle, cross angle for line only.
    struct Fill {
        int pattern;
        bool start, cross;
    };
    // Start angle is shown for patterns 0 and 2, cross angle only for pattern 0, and patterns 1
    // and 3 show neither.
    for (const Fill& f : {Fill{0, true, true}, Fill{1, false, false}, Fill{2, true, false}, Fill{3, false, false}}) {
        pick(combo("fillPattern"), f.pattern);
        EXPECT_EQ(rowShown("fillStartAngle"), f.start) << f.pattern;
        EXPECT_EQ(rowShown("fillCrossAngle"), f.cross) << f.pattern;
    }

    // Optimised start points: anti-overrush order with a start mode other than random.
    struct Start {
        int order, mode;
        bool shown;
    };
    // Traced case by case, the row shows only for print order 2 with a start mode other than 0,
    // the random one. The order is picked before the mode, so each case is judged after both
    // changes.
    for (const Start& s : {Start{2, 1, true}, Start{2, 0, false}, Start{0, 1, false}, Start{2, 2, true},
                           Start{1, 2, false}}) {
        pick(combo("shellPrintOrder"), s.order);
        pick(combo("shellStartPosMode"), s.mode);
        EXPECT_EQ(rowShown("shellAlterableStartPos"), s.shown) << s.order << "/" << s.mode;
    }

    // Supports: line or tree group, path density for grid, path space for polyline.
    struct Support {
        int type, shape;
        bool density, space;
    };
    // Density shows only for line supports (type 1) with grid shape 1. Space shows only for type 1
    // with polyline shape 0. Tree supports hide both. The shape is still picked while its row is
    // hidden, so the tree cases also prove a hidden list accepts values.
    for (const Support& s : {Support{1, 1, true, false}, Support{1, 0, false, true}, Support{0, 1, false, false},
                             Support{0, 0, false, false}}) {
        pick(combo("#supportType"), s.type);
        pick(combo("supportLinePattern"), s.shape);
        SCOPED_TRACE(QString("type %1 shape %2").arg(s.type).arg(s.shape).toStdString());
        EXPECT_EQ(rowShown("supportLinePathDensity"), s.density);
        EXPECT_EQ(rowShown("supportLinePathSpace"), s.space);
        for (const char* key : {"supportLineSpeedRatio", "supportLinePattern", "supportLineWithOutline"})
            EXPECT_EQ(rowShown(key), s.type == 1) << key;
        for (const char* key : {"supportTreeSpeedRatio", "supportTreeSpaceXy", "supportTreeShellCnt",
                                "supportTreeAutoZHop"})
            EXPECT_EQ(rowShown(key), s.type == 0) << key;
    }

    // Shell thickness follows the count and the width at once.
    spin("shellCnt").setValue(3);
    spin("pathWidth").setValue(0.45);
    EXPECT_NEAR(spin("#shellThickness").value(), 1.35, 1e-9);
    spin("shellCnt").setValue(4);
    EXPECT_NEAR(spin("#shellThickness").value(), 1.8, 1e-9);

    // Vase mode: no top layers; off again, the loaded profile's count comes back.
    SliceProfile p = standardProfile(kOneExtruder, 1, 1.75f, "Standard");
    p.vaseMode = false;
    p.fillTopSolidCnt = 5;
    d.loadProfile(p);
    pick(combo("vaseMode"), true);
    // Vase mode forces the top count to 0 but leaves the field editable.
    EXPECT_EQ(spin("fillTopSolidCnt").value(), 0);
    EXPECT_TRUE(spin("fillTopSolidCnt").isEnabled());
    spin("fillTopSolidCnt").setValue(2);
    pick(combo("vaseMode"), false);
    // The 2 typed while vase mode was on is discarded. Switching off restores the loaded 5, not
    // the value shown just before.
    EXPECT_EQ(spin("fillTopSolidCnt").value(), 5);
    // A loaded count of 0 leaves the field as it is.
    p.fillTopSolidCnt = 0;
    d.loadProfile(p);
    pick(combo("vaseMode"), true);
    spin("fillTopSolidCnt").setValue(4);
    pick(combo("vaseMode"), false);
    EXPECT_EQ(spin("fillTopSolidCnt").value(), 4);

    // Loading a vase profile: over "off" its count goes to 0, over "on" it stays.
    SliceProfile vase = p;
    vase.vaseMode = true;
    vase.fillTopSolidCnt = 3;
    // The two loads must stay in this order. The first lands while the vase list still shows "off"
    // and shows 0. The second lands after the first has switched vase mode on and keeps the loaded
    // 3.
    d.loadProfile(vase);
    EXPECT_EQ(spin("fillTopSolidCnt").value(), 0) << "loaded over vase mode off";
    d.loadProfile(vase);
    EXPECT_EQ(spin("fillTopSolidCnt").value(), 3) << "loaded over vase mode on";
}

TEST_F(SliceDlgExpertTest, PagesSwitchAndResizeAndEditsEnableSaving)
{
    SliceDlgExpert& d = dlg();
    d.show();
    // waitExposed waits until the window is really on screen, so sizes and clicks below act on
    // laid-out widgets.
    ASSERT_TRUE(waitExposed(&d));
    EXPECT_EQ(d.height(), 600);
    EXPECT_EQ(d.windowTitle(), "Slice");
    const QStringList pages{"Printer", "General", "Shells",  "Infill",   "Supports",
                            "Raft",    "Additions", "Cooling", "Advanced", "Others"};
    for (int i = 0; i < SliceDlgExpert::kPageCount; ++i)
        EXPECT_EQ(d.pageBtn(i).text(), pages[i]);
    // Page 0 starts checked and current. A click on another button moves the stack and unchecks
    // the first, so the buttons act as an exclusive group.
    EXPECT_TRUE(d.pageBtn(0).isChecked());
    EXPECT_EQ(d.stack().currentIndex(), 0);
    QTest::mouseClick(&d.pageBtn(7), Qt::LeftButton);
    EXPECT_EQ(d.stack().currentIndex(), 7);
    EXPECT_FALSE(d.pageBtn(0).isChecked());
    EXPECT_TRUE(d.scrollArea(7).isVisible());
    // One width for all pages; each scroll area 12 wider than its page.
    for (int i = 0; i < SliceDlgExpert::kPageCount; ++i) {
        EXPECT_EQ(d.page(i).width(), d.page(0).width()) << i;
        EXPECT_EQ(d.scrollArea(i).width(), d.page(i).width() + 12) << i;
    }
    EXPECT_EQ(d.stack().width(), d.scrollArea(0).width() + 80);
    // "Basic Mode >" asks for the simple dialog.
    EXPECT_EQ(d.modeBtn().text(), "Basic Mode >");
    // setSimpleMode is used as a signal here. One click must emit it once, leaving the switch to
    // the code that receives it.
    QSignalSpy simple(&d, &SliceDlgExpert::setSimpleMode);
    QTest::mouseClick(&d.modeBtn(), Qt::LeftButton);
    EXPECT_EQ(simple.count(), 1);
    EXPECT_TRUE(d.cancelBtn().isHidden() || !d.isAncestorOf(&d.cancelBtn())) << "no Cancel button";

    // A list edit grows its page and counts as a change.
    EXPECT_FALSE(d.saveBtn().isEnabled());
    // Switching the machine reloads the stored choice, so by itself it counts as no edit.
    machine(kSequential);
    EXPECT_FALSE(d.saveBtn().isEnabled()) << "a machine change ends with the stored choice";
    const int before = d.page(9).height();
    // Adding pause layers lengthens the "Others" page. This shows list edits relayout the page and
    // mark the dialog as changed.
    static_cast<DuvirEawPointCfgWgt*>(w("layerPauses"))->setCfg({5, 10, 15, 20});
    EXPECT_GT(d.page(9).height(), before);
    EXPECT_TRUE(d.saveBtn().isEnabled());

    // Every kind of editor enables "Save Configuration".
    const std::vector<std::function<void()>> edits = {
        [&] { spin("minSpeed").setValue(spin("minSpeed").value() + 1); },
        [&] { pick(combo("fillPattern"), combo("fillPattern").currentData().toInt() == 1 ? 2 : 1); },
        [&] { static_cast<QCheckBox*>(w("layerTempsEnable"))->toggle(); },
        [&] { static_cast<SlicePointCfgWgt*>(w("layerLHeights"))->setCfg({{2, 50}}); },
        [&] { static_cast<DuvirEangeCfgWgt*>(w("fanLayerSpeeds0"))->setCfg({{1, 2, 50}}); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        // onSave stores the current state and disables the button. Each edit must then enable it
        // on its own, with no earlier edit still pending.
        d.onSave();
        EXPECT_FALSE(d.saveBtn().isEnabled());
        edits[i]();
        EXPECT_TRUE(d.saveBtn().isEnabled()) << "edit " << i;
    }
}

TEST_F(SliceDlgExpertTest, WheelChangesOnlyTheFocusedSetting)
{
    SliceDlgExpert& d = dlg();
    d.show();
    ASSERT_TRUE(waitExposed(&d));
    // The window is made active so that the clicks below really move keyboard focus.
    QApplication::setActiveWindow(&d);
    QTest::mouseClick(&d.pageBtn(1), Qt::LeftButton);
    QDoubleSpinBox& box = spin("minSpeed");
    box.setValue(10);
    QComboBox& list = combo("fillPattern");
    // The event carries one notch down: an angle delta of -120, at a point inside the target.
    // sendEvent delivers it at once, so the value can be checked on the next line.
    const auto wheel = [](QWidget* target) {
        QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
    };
    // Focus is parked on the page button so that neither editor has it.
    d.pageBtn(1).setFocus();
    ASSERT_FALSE(box.hasFocus());
    wheel(&box);
    EXPECT_EQ(box.value(), 10) << "unfocused";
    const int index = list.currentIndex();
    wheel(&list);
    EXPECT_EQ(list.currentIndex(), index) << "unfocused";
    // StrongFocus, rather than Qt::WheelFocus, keeps a wheel turn from giving the editor focus.
    // The guarded editors therefore stay unfocused while the page scrolls.
    EXPECT_EQ(box.focusPolicy(), Qt::StrongFocus);

    // A click into the spin box's line edit gives the box focus, as a user's click would.
    QTest::mouseClick(box.findChild<QLineEdit*>(), Qt::LeftButton);
    ASSERT_TRUE(box.hasFocus());
    wheel(&box);
    // One notch down moves the value by the single step of 1, from 10 to 9.
    EXPECT_EQ(box.value(), 9) << "focused: one step down";

    // Guarded: the settings with reset buttons and the choosers of page 1 but the machine and nozzle.
    for (QWidget* editor : d.resetOrder())
        EXPECT_TRUE(d.wheelGuarded().count(editor));
    for (QWidget* chooser : {static_cast<QWidget*>(&d.materialCmb(0)), static_cast<QWidget*>(&d.filamentCmb(1)),
                             static_cast<QWidget*>(&d.qualityCmb()), w("#layerTempType")})
        EXPECT_TRUE(d.wheelGuarded().count(chooser));
    for (QWidget* free : {static_cast<QWidget*>(&d.machineCmb()), static_cast<QWidget*>(&d.nozzleCmb()),
                          w("#supportType"), w("layerPauses")})
        EXPECT_FALSE(d.wheelGuarded().count(free));
}

TEST_F(SliceDlgExpertTest, ResetButtonsFollowTheSelectedStandardProfile)
{
    SliceDlgExpert& d = dlg();
    // Material 1 is picked first, so the quality list holds that material's standard profiles.
    pick(d.materialCmb(0), 1);
    pick(d.qualityCmb(), "Standard");
    const SliceProfile& standard = standardProfile(kOneExtruder, 1, 1.75f, "Standard");
    for (QWidget* editor : d.resetOrder())
        EXPECT_TRUE(d.resetBtn(editor)->isHidden()) << "a fresh standard profile differs nowhere";

    // A changed value shows its button; the button puts the value back.
    spin("extruderTemp0").setValue(double(standard.extruderTemp0) + 4);
    EXPECT_TRUE(resetShown("extruderTemp0"));
    d.resetBtn(w("extruderTemp0"))->click();
    EXPECT_EQ(spin("extruderTemp0").value(), double(standard.extruderTemp0));
    EXPECT_FALSE(resetShown("extruderTemp0"));
    // A ratio is compared in percent.
    spin("fillDensity").setValue(double(standard.fillDensity) * 100 + 10);
    EXPECT_TRUE(resetShown("fillDensity"));
    d.resetBtn(w("fillDensity"))->click();
    EXPECT_NEAR(spin("fillDensity").value(), double(standard.fillDensity) * 100, 1e-4);

    // A reset fires the dialog's rules: the fill pattern brings back its angle rows.
    pick(combo("fillPattern"), standard.fillPattern == 1 ? 3 : 1);
    EXPECT_TRUE(resetShown("fillPattern"));
    d.resetBtn(w("fillPattern"))->click();
    EXPECT_EQ(combo("fillPattern").currentData().toInt(), standard.fillPattern);
    EXPECT_EQ(rowShown("fillStartAngle"), standard.fillPattern == 0 || standard.fillPattern == 2);

    // Restore Defaults: every setting back, every list empty.
    spin("minSpeed").setValue(double(standard.minSpeed) + 2);
    spin("shellCnt").setValue(double(standard.shellCnt) + 2);
    static_cast<QCheckBox*>(w("layerTempsEnable"))->setChecked(!standard.layerTempsEnable);
    static_cast<DuvirEangeCfgWgt*>(w("layerExtruderTemps0"))->setCfg({{1, 2, 210}});
    static_cast<DuvirEangeCfgWgt*>(w("fanLayerSpeeds1"))->setCfg({{1, 2, 30}});
    static_cast<SlicePointCfgWgt*>(w("layerLHeights"))->setCfg({{3, 50}});
    static_cast<DuvirEawPointCfgWgt*>(w("layerPauses"))->setCfg({4});
    QTest::mouseClick(&d.defaultBtn(), Qt::LeftButton);
    EXPECT_EQ(spin("minSpeed").value(), double(standard.minSpeed));
    EXPECT_EQ(spin("shellCnt").value(), double(standard.shellCnt));
    EXPECT_EQ(static_cast<QCheckBox*>(w("layerTempsEnable"))->isChecked(), standard.layerTempsEnable);
    SliceProfile shown;
    // getSliceProfile fills the profile from the shown widgets. This is how the emptied lists are
    // read back.
    d.getSliceProfile(shown);
    EXPECT_TRUE(shown.layerExtruderTemps0.empty());
    EXPECT_TRUE(shown.fanLayerSpeeds1.empty());
    EXPECT_TRUE(shown.layerLHeights.empty());
    EXPECT_TRUE(shown.layerPauses.empty());
    for (QWidget* editor : d.resetOrder())
        EXPECT_TRUE(d.resetBtn(editor)->isHidden());

    // A user profile has no reference: all buttons hidden, "Restore Defaults" off, "Remove" on.
    SliceProfile own = standard;
    own.extruderTemp0 = 199;
    // profileMap returns the stored map itself, so this inserts a user profile without a file.
    // updateSolutionRelated rebuilds the choosers, so the user-profile material item, datum -2,
    // appears.
    CustomProfileMgr::profileMap(kOneExtruder, 0.4f)["mine"] = own;
    d.updateSolutionRelated();
    pick(d.materialCmb(0), -2);
    EXPECT_EQ(d.qualityCmb().currentText(), "mine");
    EXPECT_EQ(spin("extruderTemp0").value(), 199);
    for (QWidget* editor : d.resetOrder())
        EXPECT_TRUE(d.resetBtn(editor)->isHidden());
    EXPECT_FALSE(d.defaultBtn().isEnabled());
    EXPECT_TRUE(d.removeBtn().isEnabled());
    pick(d.materialCmb(0), 1);
    EXPECT_TRUE(d.defaultBtn().isEnabled());
    EXPECT_FALSE(d.removeBtn().isEnabled());
    // The map is emptied so that later tests start without a user profile.
    CustomProfileMgr::profileMap(kOneExtruder, 0.4f).clear();
}

TEST_F(SliceDlgExpertTest, PairChosenTheOtherWayRoundShowsAndComparesTheSwappedValues)
{
    SliceDlgExpert& d = dlg();
    // The twin machine's standard PLA/PVA pair is stored with PLA on the right.
    machine(kTwin);
    // Stored as PLA right, PVA left (205 / 220); chosen PVA right, PLA left.
    pick(d.materialCmb(0), 8);
    pick(d.materialCmb(1), 1);
    pick(d.qualityCmb(), "Standard");
    // PVA is now on the right, so the stored left values show on the right and the reset reference
    // is swapped as well.
    EXPECT_EQ(spin("extruderTemp0").value(), 220);
    EXPECT_EQ(spin("extruderTemp1").value(), 205);
    EXPECT_EQ(spin("retractLen0").value(), 2);
    EXPECT_EQ(spin("retractLen1").value(), 1);
    EXPECT_FALSE(resetShown("extruderTemp0"));
    spin("extruderTemp0").setValue(205);
    EXPECT_TRUE(resetShown("extruderTemp0")) << "the reference is the swapped 220";
    d.resetBtn(w("extruderTemp0"))->click();
    EXPECT_EQ(spin("extruderTemp0").value(), 220);

    // Saved in this order, stored in the standard order under the key of the sorted pair.
    spin("extruderTemp0").setValue(224);
    QTest::mouseClick(&d.saveBtn(), Qt::LeftButton);
    // The copy is looked up with the materials in stored order, 1 then 8. The value typed on the
    // right, 224, therefore lands in extruderTemp1.
    const int stored[2] = {1, 8};
    const float sizes[2] = {1.75f, 1.75f};
    const SliceProfile& copy = ConfigMgr::cfgSliceExpertProfile2(kTwin, 0.4f, stored, sizes, "Standard");
    EXPECT_EQ(copy.extruderTemp0, 205);
    EXPECT_EQ(copy.extruderTemp1, 224);
    QSettings file(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
    SliceProfile reread;
    // The settings group names the machine and the nozzle. The key names the materials and
    // diameters in stored order and then the profile name, as in the single-material key of
    // SaveConfigurationKeepsTheEditsAndTheChoiceForTheNextDialog.
    ASSERT_TRUE(reread.fromString(file.value("sliceExpertProfile_901_0.4/1_8_1.75_1.75_Standard").toString()));
    EXPECT_EQ(reread.extruderTemp1, 224);
    // Chosen the stored way round, the values come back in that order.
    pick(d.materialCmb(0), 1);
    pick(d.materialCmb(1), 8);
    pick(d.qualityCmb(), "Standard");
    EXPECT_EQ(spin("extruderTemp0").value(), 205);
    EXPECT_EQ(spin("extruderTemp1").value(), 224);
}

TEST_F(SliceDlgExpertTest, PairWithDifferentDiametersChosenTheOtherWayRoundFindsItsStoredCopy)
{
    SliceDlgExpert& d = dlg();
    machine(kSequential);
    // The standard group is PLA 2.85 right with PVA 1.75 left; chosen the other way round.
    pick(d.materialCmb(0), 8);
    pick(d.filamentCmb(0), 1.75f);
    pick(d.materialCmb(1), 1);
    // Each material is picked before its diameter, so the diameter list belongs to that material.
    pick(d.filamentCmb(1), 2.85f);
    ASSERT_GE(d.qualityCmb().findData("Standard"), 0);
    pick(d.qualityCmb(), "Standard");
    EXPECT_EQ(spin("extruderTemp0").value(), 196);
    EXPECT_EQ(spin("extruderTemp1").value(), 211);
    spin("extruderTemp0").setValue(193);
    QTest::mouseClick(&d.saveBtn(), Qt::LeftButton);
    EXPECT_FALSE(d.saveBtn().isEnabled()) << "saved";
    QSettings file(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
    SliceProfile reread;
    ASSERT_TRUE(
        reread.fromString(file.value("sliceExpertProfile_905_0.4/1_8_2.85_1.75_Standard").toString()));
    EXPECT_EQ(reread.extruderTemp1, 193);
    // Another profile, then back: the stored copy, not the standard one.
    pick(d.materialCmb(0), 1);
    pick(d.filamentCmb(0), 1.75f);
    pick(d.materialCmb(0), 8);
    pick(d.filamentCmb(0), 1.75f);
    pick(d.materialCmb(1), 1);
    pick(d.filamentCmb(1), 2.85f);
    pick(d.qualityCmb(), "Standard");
    EXPECT_EQ(spin("extruderTemp0").value(), 193);
}

TEST_F(SliceDlgExpertTest, RatiosShowInPercentAndChoicesReturnToTheFirstProfile)
{
    SliceDlgExpert& d = dlg();
    pick(d.materialCmb(0), 1);
    // Collects the profile names from the list's stored data, in list order.
    const QStringList names = [&] {
        QStringList n;
        for (const QVariant& v : comboData(d.qualityCmb()))
            n << v.toString();
        return n;
    }();
    ASSERT_GE(names.size(), 2);
    // The second profile is chosen on purpose, so the change of material later has to move the
    // choice back to index 0.
    pick(d.qualityCmb(), names[1]);
    SliceProfile p = standardProfile(kOneExtruder, 1, 1.75f, names[1]);
    p.fillDensity = 0.25f;
    p.shrinkageOffsetX = -0.031f;
    p.extrusionRatio = 1.05f;
    p.fanSpeed0 = 40;  // stored in percent already
    d.loadProfile(p);
    // Each ratio shows in percent: 0.25 as 25, -0.031 as -3.1 and 1.05 as 105. getSliceProfile
    // divides by 100 again on the way back.
    EXPECT_NEAR(spin("fillDensity").value(), 25, 1e-4);
    EXPECT_NEAR(spin("shrinkageOffsetX").value(), -3.1, 1e-4);
    EXPECT_NEAR(spin("extrusionRatio").value(), 105, 1e-4);
    EXPECT_EQ(spin("fanSpeed0").value(), 40);
    SliceProfile back;
    d.getSliceProfile(back);
    EXPECT_FLOAT_EQ(back.fillDensity, 0.25f);
    EXPECT_NEAR(back.shrinkageOffsetX, -0.031f, 1e-6);
    EXPECT_FLOAT_EQ(back.fanSpeed0, 40);
    EXPECT_EQ(back.voltageX, p.voltageX) << "the voltages come from the selected profile";

    // Another material: the first profile of its list, the edits gone.
    spin("minSpeed").setValue(double(p.minSpeed) + 3);
    // Switching to material 7 and back to 1 resets the quality choice to the first item. The first
    // profile's values replace the unsaved minSpeed edit.
    pick(d.materialCmb(0), 7);
    EXPECT_EQ(d.qualityCmb().currentIndex(), 0);
    pick(d.materialCmb(0), 1);
    EXPECT_EQ(d.qualityCmb().currentIndex(), 0);
    const SliceProfile& first = standardProfile(kOneExtruder, 1, 1.75f, names[0]);
    EXPECT_EQ(spin("minSpeed").value(), double(first.minSpeed));
}

TEST_F(SliceDlgExpertTest, SaveConfigurationKeepsTheEditsAndTheChoiceForTheNextDialog)
{
    SliceDlgExpert& d = dlg();
    // Material 0 and its Standard profile are used here, so the stored keys name material 0 and a
    // single diameter.
    pick(d.materialCmb(0), 0);
    pick(d.qualityCmb(), "Standard");
    const SliceProfile& standard = standardProfile(kOneExtruder, 0, 1.75f, "Standard");
    spin("extruderTemp0").setValue(double(standard.extruderTemp0) - 6);
    spin("fillDensity").setValue(35);
    ASSERT_TRUE(d.saveBtn().isEnabled());
    QTest::mouseClick(&d.saveBtn(), Qt::LeftButton);
    EXPECT_FALSE(d.saveBtn().isEnabled());

    QSettings file(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
    // The choice is stored under the machine and nozzle group: the material datum and the quality
    // name. A new dialog reads it back below.
    EXPECT_EQ(file.value("sliceExpert_212_0.4/material0").toInt(), 0);
    EXPECT_EQ(file.value("sliceExpert_212_0.4/qualityName").toString(), "Standard");
    SliceProfile stored;
    ASSERT_TRUE(stored.fromString(file.value("sliceExpertProfile_212_0.4/0_1.75_Standard").toString()));
    EXPECT_EQ(stored.extruderTemp0, standard.extruderTemp0 - 6);
    // The 35 shown in percent is stored as the ratio 0.35.
    EXPECT_FLOAT_EQ(stored.fillDensity, 0.35f);

    // Another profile and back: the saved values, the reset button against the standard one.
    pick(d.qualityCmb(), d.qualityCmb().itemData(0).toString() == "Standard" ? d.qualityCmb().itemData(1)
                                                                              : d.qualityCmb().itemData(0));
    pick(d.qualityCmb(), "Standard");
    EXPECT_EQ(spin("extruderTemp0").value(), double(standard.extruderTemp0) - 6);
    // The saved copy is loaded, but the reset button still compares against the standard profile.
    EXPECT_TRUE(resetShown("extruderTemp0"));
    // Unsaved edits are lost by the same round trip.
    spin("minSpeed").setValue(double(standard.minSpeed) + 1);
    pick(d.qualityCmb(), d.qualityCmb().itemData(0).toString() == "Standard" ? d.qualityCmb().itemData(1)
                                                                              : d.qualityCmb().itemData(0));
    pick(d.qualityCmb(), "Standard");
    EXPECT_EQ(spin("minSpeed").value(), double(standard.minSpeed));

    // A new dialog opens on the stored choice with the saved values.
    pick(d.materialCmb(0), 1);
    // The new dialog is built before the old one is destroyed by the assignment. From here on d
    // refers to a destroyed dialog, so the checks go through dlg().
    m_dlg = std::make_unique<SliceDlgExpert>(nullptr);
    EXPECT_EQ(dlg().materialCmb(0).currentData().toInt(), 0);
    EXPECT_EQ(dlg().qualityCmb().currentData().toString(), "Standard");
    EXPECT_EQ(spin("extruderTemp0").value(), double(standard.extruderTemp0) - 6);
    EXPECT_NEAR(spin("fillDensity").value(), 35, 1e-4);
    EXPECT_FALSE(dlg().saveBtn().isEnabled());
}

TEST_F(SliceDlgExpertTest, SaveAsNewAndRemoveManageTheUsersProfiles)
{
    SliceDlgExpert& d = dlg();
    d.show();
    pick(d.materialCmb(0), 1);
    spin("extruderTemp0").setValue(203);
    // Runs one button click with a script that answers the modal dialogs in the given order. It
    // returns what the script saw, as "title|text" entries, in the order they appeared.
    const auto run = [&d](std::vector<ModalScript::Step> steps, QPushButton& button) {
        ModalScript script(std::move(steps));
        script.ignore(&d);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_TRUE(script.done());
        return script.seen;
    };
    // Refused names.
    EXPECT_EQ(run({ModalScript::input("   ", "OK"), ModalScript::box("OK")}, d.saveAsNewBtn()),
              (QStringList{"Save New Profile|my_profile", "Warning|Invalid profile name entered."}));
    // The name is trimmed, so " fast " is saved as "fast". A name of only spaces is refused with a
    // warning. Every attempt proposes "my_profile".
    EXPECT_EQ(run({ModalScript::input(" fast ", "OK")}, d.saveAsNewBtn()), QStringList{"Save New Profile|my_profile"});
    // A new user profile selects the user-profile material item, datum -2, and keeps the shown
    // values.
    EXPECT_EQ(d.materialCmb(0).currentData().toInt(), -2);
    EXPECT_EQ(d.qualityCmb().currentData().toString(), "fast");
    EXPECT_EQ(spin("extruderTemp0").value(), 203);
    ASSERT_TRUE(CustomProfileMgr::profileMap(kOneExtruder, 0.4f).count("fast"));
    EXPECT_EQ(CustomProfileMgr::profileMap(kOneExtruder, 0.4f).at("fast").extruderTemp0, 203);
    const QString file = CustomProfileMgr::getProfileFileName(kOneExtruder, 0.4f, "fast");
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // A duplicate name is refused after the dialog itself has accepted the input.
    EXPECT_EQ(run({ModalScript::input("fast", "OK"), ModalScript::box("OK")}, d.saveAsNewBtn()),
              (QStringList{"Save New Profile|my_profile", "Warning|A profile with this name already exists."}));

    // Save Configuration on a user profile rewrites its file.
    spin("extruderTemp0").setValue(207);
    QTest::mouseClick(&d.saveBtn(), Qt::LeftButton);
    int machineId = -1;
    float nozzle = 0, sizes[2] = {0, 0};
    QString name;
    SliceProfile reread;
    // Reading the file back shows the save went to the user profile's own file, not to the
    // standard copies.
    ASSERT_TRUE(SliceProfileLoader::loadCustomProfile(file, reread, machineId, nozzle, sizes, name));
    EXPECT_EQ(reread.extruderTemp0, 207);

    // Remove: No keeps it, Yes removes it and the custom item goes with the last one.
    EXPECT_EQ(run({ModalScript::box("No")}, d.removeBtn()),
              QStringList{"Information|Are you Sure to remove profile \"fast\"?"});
    EXPECT_TRUE(CustomProfileMgr::profileMap(kOneExtruder, 0.4f).count("fast"));
    run({ModalScript::box("Yes")}, d.removeBtn());
    EXPECT_FALSE(CustomProfileMgr::profileMap(kOneExtruder, 0.4f).count("fast"));
    EXPECT_FALSE(QFile::exists(file));
    // Removing the last user profile also removes the -2 item. The material list falls back to its
    // first entry, whose standard profiles switch Restore Defaults back on.
    EXPECT_LT(d.materialCmb(0).findData(-2), 0);
    EXPECT_EQ(d.materialCmb(0).currentIndex(), 0);
    EXPECT_GT(d.qualityCmb().count(), 0);
    EXPECT_TRUE(d.defaultBtn().isEnabled());
}

TEST_F(SliceDlgExpertTest, ImportTakesBothFormatsUnderUniqueNamesAndRefusesUnfitFiles)
{
    SliceDlgExpert& d = dlg();
    d.show();
    // The file step answers the open dialog and the box step closes the result message. value(1)
    // is the second entry seen, the message, and is empty if none came.
    const auto import = [&d](const QString& path, const QString& button = "OK") {
        ModalScript script({ModalScript::file(path), ModalScript::box(button)});
        script.ignore(&d);
        QTest::mouseClick(&d.importBtn(), Qt::LeftButton);
        EXPECT_TRUE(script.done());
        return script.seen.value(1);
    };
    // A current-format file written by the loader, twice: P, then P (1); with P (1) there, P (2).
    SliceProfile p = standardProfile(kOneExtruder, 1, 1.75f, "Standard");
    p.extruderTemp0 = 212;
    const float sizes[2] = {1.75f, 1.75f};
    // path() gives a place in the kit's test folder.
    const QString kcfg = path("P.kcfg");
    ASSERT_TRUE(SliceProfileLoader::saveCustomProfile(kcfg, p, kOneExtruder, 0.4f, sizes, "P"));
    const QString done = "Information|Profile import completed.\nMachine Type: %1\nNozzle Size: 0.4mm\n"
                         "Profile Name: %2";
    const QString oneName = DataMgr::machine(kOneExtruder).name;
    EXPECT_EQ(import(kcfg), done.arg(oneName, "P"));
    EXPECT_EQ(d.materialCmb(0).currentData().toInt(), -2);
    EXPECT_EQ(d.qualityCmb().currentData().toString(), "P");
    EXPECT_EQ(spin("extruderTemp0").value(), 212);
    // Each import of the same file finds a free name by counting up: P, then P (1), then P (2).
    EXPECT_EQ(import(kcfg), done.arg(oneName, "P (1)"));
    EXPECT_EQ(import(kcfg), done.arg(oneName, "P (2)"));
    // The folder of the last imported file becomes the start folder for the next file dialog.
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->loadFileDir, QFileInfo(kcfg).absolutePath());

    // The old format, by a writer of this test: other key names, the name inside.
    const QString old = path("legacy.kprofile");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old format keeps the machine, nozzle and name inside the file under its own key
        // names. Its density of 30 is a percent and shows as 30.
        f.write("[General]\nmachineId=212\nnozzleSize=0.4\nprofileName=Legacy\nrightTemp=197\ninfillDensity=30\n");
    }
    EXPECT_EQ(import(old), done.arg(oneName, "Legacy"));
    EXPECT_EQ(spin("extruderTemp0").value(), 197);
    EXPECT_NEAR(spin("fillDensity").value(), 30, 1e-4);
    // The same suffix in capitals goes to the current-format reader, which finds no profile in it.
    const QString upper = path("legacy.KPROFILE");
    // Only the lower-case suffix selects the old-format reader. The copy in capitals goes to the
    // current-format reader and fails.
    ASSERT_TRUE(QFile::copy(old, upper));
    EXPECT_EQ(import(upper), "Error|Profile import failed.");

    // Failures store nothing: an unreadable file, an unknown machine, a nozzle the machine lacks.
    const auto before = CustomProfileMgr::profileMap(kOneExtruder, 0.4f).size();
    const QString junk = path("junk.kcfg");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x01\x02 not a profile");
    }
    EXPECT_EQ(import(junk), "Error|Profile import failed.");
    // The loader writes valid files for a machine id and a nozzle the dialog cannot use. Only the
    // machine and nozzle checks can refuse them.
    ASSERT_TRUE(SliceProfileLoader::saveCustomProfile(path("ghost.kcfg"), p, 4444, 0.4f, sizes, "Ghost"));
    EXPECT_EQ(import(path("ghost.kcfg")), "Error|Profile import failed.");
    ASSERT_TRUE(SliceProfileLoader::saveCustomProfile(path("wide.kcfg"), p, kOneExtruder, 0.8f, sizes, "Wide"));
    EXPECT_EQ(import(path("wide.kcfg")), "Error|Profile import failed.");
    EXPECT_EQ(CustomProfileMgr::profileMap(kOneExtruder, 0.4f).size(), before);

    // Another known machine: stored there, reported, the dialog's lists unchanged.
    const QStringList materials = comboTexts(d.materialCmb(0));
    const QString shown = d.qualityCmb().currentText();
    // A file for the twin machine is stored for that machine even though the dialog shows the
    // one-extruder machine. The dialog's lists and selection do not change.
    ASSERT_TRUE(SliceProfileLoader::saveCustomProfile(path("twin.kcfg"), p, kTwin, 0.4f, sizes, "Twins"));
    EXPECT_EQ(import(path("twin.kcfg")), done.arg(DataMgr::machine(kTwin).name, "Twins"));
    EXPECT_TRUE(CustomProfileMgr::profileMap(kTwin, 0.4f).count("Twins"));
    EXPECT_EQ(comboTexts(d.materialCmb(0)), materials);
    EXPECT_EQ(d.qualityCmb().currentText(), shown);

    // Cancelling the file dialog does nothing.
    ModalScript cancel({ModalScript::cancelFile()});
    cancel.ignore(&d);
    QTest::mouseClick(&d.importBtn(), Qt::LeftButton);
    EXPECT_EQ(cancel.seen, QStringList{"file dialog"});
    // The imported profiles write files, so they are removed by name rather than by clearing the
    // map.
    for (const char* n : {"P", "P (1)", "P (2)", "Legacy"})
        CustomProfileMgr::removeProfile(kOneExtruder, 0.4f, n);
    CustomProfileMgr::removeProfile(kTwin, 0.4f, "Twins");
}

TEST_F(SliceDlgExpertTest, ExportWritesTheShownValuesUnderTheFilesBaseName)
{
    SliceDlgExpert& d = dlg();
    d.show();
    pick(d.materialCmb(0), 1);
    pick(d.qualityCmb(), "Standard");
    spin("extruderTemp0").setValue(218);
    // Points the start folder at the test folder, so the proposed path can be compared with
    // path().
    Singleton<ConfigMgr>::instance()->loadFileDir = path("");
    // The proposed name: the translated standard name in the last folder.
    QString proposed;
    // singleShot(0) queues the probe, so it runs inside the modal file dialog's event loop once
    // the click has opened it. The probe reads the folder and the name field that Qt's
    // widget-based file dialog calls fileNameEdit, then rejects the dialog, so nothing is written.
    QTimer::singleShot(0, &d, [&proposed] {
        spinUntil([&proposed] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                proposed = QDir(dialog->directory()).filePath(dialog->findChild<QLineEdit*>("fileNameEdit")->text());
                dialog->reject();
                return true;
            }
            return false;
        });
    });
    QTest::mouseClick(&d.exportBtn(), Qt::LeftButton);
    // For a standard profile the proposal is the profile name in the last folder. Both sides are
    // made absolute before comparing.
    EXPECT_EQ(QFileInfo(proposed).absoluteFilePath(), QFileInfo(path("Standard")).absoluteFilePath());

    const QString target = path("out/shared.kcfg");
    ASSERT_TRUE(QDir().mkpath(path("out")));
    {
        // The chosen path has no suffix. The file appears as shared.kcfg, and its base name
        // becomes the profile name inside.
        ModalScript script({ModalScript::file(path("out/shared"))});
        script.ignore(&d);
        QTest::mouseClick(&d.exportBtn(), Qt::LeftButton);
        EXPECT_EQ(script.seen, QStringList{"file dialog"});
    }
    int machineId = -1;
    float nozzle = 0, sizes[2] = {0, 0};
    QString name;
    SliceProfile written;
    ASSERT_TRUE(SliceProfileLoader::loadCustomProfile(target, written, machineId, nozzle, sizes, name));
    EXPECT_EQ(name, "shared");
    EXPECT_EQ(machineId, kOneExtruder);
    EXPECT_FLOAT_EQ(nozzle, 0.4f);
    EXPECT_FLOAT_EQ(sizes[0], 1.75f);
    EXPECT_EQ(written.extruderTemp0, 218);
    // A successful export moves the start folder to the target's folder.
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->loadFileDir, QFileInfo(target).absolutePath());

    // A user profile proposes its own name.
    CustomProfileMgr::profileMap(kOneExtruder, 0.4f)["Mine B"] = written;
    d.updateSolutionRelated();
    pick(d.materialCmb(0), -2);
    pick(d.qualityCmb(), "Mine B");
    QTimer::singleShot(0, &d, [&proposed] {
        spinUntil([&proposed] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                dialog->reject();
                return true;
            }
            return false;
        });
    });
    QTest::mouseClick(&d.exportBtn(), Qt::LeftButton);
    EXPECT_EQ(proposed, "Mine B");
    // The map is emptied so that later tests start without a user profile.
    CustomProfileMgr::profileMap(kOneExtruder, 0.4f).clear();
}

TEST_F(SliceDlgExpertTest, ExportThatCannotWriteSaysSoAndNamesThePath)
{
    SliceDlgExpert& d = dlg();
    d.show();
    // Not even root creates files in the proc file system.
    const QString target = "/proc/expert-export.kcfg";
    // The box step answers the error message that follows the failed write.
    ModalScript script({ModalScript::file(target), ModalScript::box("OK")});
    script.ignore(&d);
    QTest::mouseClick(&d.exportBtn(), Qt::LeftButton);
    EXPECT_TRUE(script.done());
    // The message names the exact target path.
    EXPECT_EQ(script.seen, (QStringList{"file dialog", "Error|The profile could not be written to " + target + "."}));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(SliceDlgExpertTest, ChoiceWithoutStandardProfilesLeavesNothingToSliceSaveOrRestore)
{
    SliceDlgExpert& d = dlg();
    // On the twin machine both extruders get PLA, so the list holds the Standard profile.
    machine(kTwin);
    pick(d.materialCmb(0), 1);
    pick(d.materialCmb(1), 1);
    pick(d.qualityCmb(), "Standard");
    spin("minSpeed").setValue(spin("minSpeed").value() + 1);
    ASSERT_TRUE(resetShown("minSpeed"));
    const double temp = spin("extruderTemp0").value();
    const double minSpeed = spin("minSpeed").value();
    // PETG has no standard profile on this machine.
    pick(d.materialCmb(0), 7);
    EXPECT_EQ(d.qualityCmb().count(), 0);
    EXPECT_EQ(spin("extruderTemp0").value(), temp) << "the widgets stay as they were";
    EXPECT_EQ(spin("minSpeed").value(), minSpeed);
    EXPECT_FALSE(d.sliceBtn().isEnabled());
    EXPECT_FALSE(d.saveBtn().isEnabled());
    EXPECT_FALSE(d.defaultBtn().isEnabled());
    for (QWidget* editor : d.resetOrder())
        EXPECT_TRUE(d.resetBtn(editor)->isHidden());
    // The operations that read the list's entry run without one.
    spin("minSpeed").setValue(minSpeed + 1);
    EXPECT_FALSE(d.saveBtn().isEnabled()) << "nowhere to save to";
    // These handlers are called directly, as signals might call them, and must cope without a list
    // entry.
    d.onQualityChanged();
    d.updateResetBtnsState(false);
    SliceProfile p;
    // Set beforehand, because getSliceProfile writes only the shown fields when no profile is
    // selected. The voltage, which has no editor, keeps its 77.
    p.voltageX = 77;
    d.getSliceProfile(p);
    EXPECT_EQ(p.minSpeed, float(minSpeed + 1));
    EXPECT_EQ(p.voltageX, 77);
    // With no profile, onSave and onSetDefault leave the shown value unchanged.
    d.onSave();
    d.onSetDefault();
    EXPECT_EQ(spin("minSpeed").value(), minSpeed + 1);
    // A profile again: everything back on.
    pick(d.materialCmb(0), 1);
    EXPECT_GT(d.qualityCmb().count(), 0);
    EXPECT_TRUE(d.sliceBtn().isEnabled());
    EXPECT_TRUE(d.defaultBtn().isEnabled());
}

TEST_F(SliceDlgExpertTest, ClearanceDisplaysShowMachineValuesOf100mmAndMore)
{
    dlg();
    // The clearances shown are the sequential machine's own, so values of 100 mm and more must be
    // displayed in full with two decimals.
    machine(kSequential);
    struct Case {
        const char* key;
        double value;
        QString label;
    };
    for (const Case& c : {Case{"#marginRX", 120.5, "Right Nozzle Margin X"}, Case{"#marginRY", 100, "Right Nozzle Margin Y"},
                          Case{"#marginLX", 130.25, "Left Nozzle Margin X"}, Case{"#marginLY", 99.5, "Left Nozzle Margin Y"},
                          Case{"#gantry", 150, "Gantry Height"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_DOUBLE_EQ(spin(c.key).value(), c.value);
        EXPECT_EQ(spin(c.key).decimals(), 2);
        EXPECT_FALSE(spin(c.key).isEnabled());
        EXPECT_EQ(label(c.key), c.label);
        EXPECT_EQ(spin(c.key).toolTip().isEmpty(), false);
    }
}

TEST_F(SliceDlgExpertTest, LongLabelsWrapAtTheirColumnLimitsAndTipsExplain)
{
    SliceDlgExpert& d = dlg();
    // Each entry pairs a label with its width limit, 300 or 240. A label wraps only when its text,
    // measured in its own font, is wider than its limit. When it wraps, its maximum width is
    // capped at the limit.
    for (const auto& [l, limit] : d.wrapLabels()) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_TRUE(limit == 300 || limit == 240);
        const int width = QFontMetrics(l->font()).boundingRect(l->text()).width();
        EXPECT_EQ(l->wordWrap(), width > limit);
        if (width > limit) {
            EXPECT_EQ(l->maximumWidth(), limit);
        }
    }
    // 190 labels are under this rule. This is more than the 155 editors, so labels other than the
    // editor rows are included.
    EXPECT_EQ(d.wrapLabels().size(), 190u);
    // A label set longer and measured again wraps; shorter again, it keeps its cap.
    QLabel* l = d.cfgLabel("minSpeed");
    // updateLblsWordWarp measures again only when called. A longer text wraps and gets the 240
    // cap.
    l->setText(QString("Minimum speed ").repeated(6));
    d.updateLblsWordWarp();
    EXPECT_TRUE(l->wordWrap());
    EXPECT_EQ(l->maximumWidth(), 240);
    l->setText("Min");
    d.updateLblsWordWarp();
    // A short text stops wrapping, but the cap of 240 stays. The cap is not reset by shortening.
    EXPECT_FALSE(l->wordWrap());
    EXPECT_EQ(l->maximumWidth(), 240);

    EXPECT_EQ(w("raftTopCnt")->toolTip(),
              "The layers of top raft, when build plate temperature is higher than 110℃,\nit is recommended to "
              "print more layers to improve the thermal insulation.");
    // A label shares its widget's tooltip. The left extruder's row reuses the right one's text.
    EXPECT_EQ(d.cfgLabel("raftTopCnt")->toolTip(), w("raftTopCnt")->toolTip());
    EXPECT_EQ(w("extruderTemp1")->toolTip(), w("extruderTemp0")->toolTip());
    EXPECT_FALSE(w("layerHeight")->toolTip().isEmpty());
}

TEST_F(SliceDlgExpertTest, SliceUsesTheShownValuesWithoutSavingThem)
{
    // A cube is loaded so that the slice has a model.
    load({cube("a.stl")});
    SliceDlgExpert& d = dlg();
    pick(d.materialCmb(0), 1);
    pick(d.qualityCmb(), "Standard");
    // The stored choice and the stored copy of Standard are captured first, to show later that
    // slicing wrote neither.
    const CfgSliceExpert before = ConfigMgr::cfgSliceExpert(kOneExtruder, 0.4f);
    const SliceProfile storedBefore = ConfigMgr::cfgSliceExpertProfile(kOneExtruder, 0.4f, 1, 1.75f, "Standard");
    // The local context object ends the connection when the test returns.
    QObject context;
    bool finished = false;
    QObject::connect(aid(), &SliceDlgAid::sliceProcFinished, &context, [&finished] { finished = true; });
    // singleShot(0) queues the edits and the click, so they run inside exec's event loop. The
    // click closes the dialog with Accepted.
    QTimer::singleShot(0, &d, [this, &d] {
        spin("extruderTemp0").setValue(223);
        spin("layerHeight").setValue(0.15);
        spin("shellCnt").setValue(4);
        QTest::mouseClick(&d.sliceBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), int(QDialog::Accepted));
    // Slicing runs after exec returns. The wait polls up to 120000 ms until the finished signal
    // sets the flag.
    ASSERT_TRUE(spinUntil([&finished] { return finished; }, 120000));
    GxFile gx;
    ASSERT_TRUE(gx.read(aid()->previewPath()));
    // Reads a little-endian 16-bit value at a byte offset of the preview file.
    const auto u16 = [&gx](int at) { return qFromLittleEndian<quint16>(gx.bytes.constData() + at); };
    // A 0.15 mm layer height is 150 micrometres.
    EXPECT_EQ(u16(42), 150) << "layer height in micrometres";
    EXPECT_EQ(u16(46), 4) << "shells";
    EXPECT_EQ(u16(52), 223) << "right temperature";
    EXPECT_TRUE(gx.gcode().contains("G1"));
    // Nothing stored; the edits stay in the dialog.
    EXPECT_EQ(ConfigMgr::cfgSliceExpert(kOneExtruder, 0.4f).qualityName, before.qualityName);
    EXPECT_EQ(ConfigMgr::cfgSliceExpertProfile(kOneExtruder, 0.4f, 1, 1.75f, "Standard").extruderTemp0,
              storedBefore.extruderTemp0);
    EXPECT_EQ(spin("extruderTemp0").value(), 223);
    // The sliced edits still count as unsaved, so Save stays enabled.
    EXPECT_TRUE(d.saveBtn().isEnabled());
}

}  // namespace
