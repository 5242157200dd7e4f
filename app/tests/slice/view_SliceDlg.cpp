// The slice dialogs as a user meets them: rows by machine, material changes
// that keep the pair printable, the quality tabs, the stored choice, the
// slice from the dialog, and choices the tables hold nothing for.
#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>

#include "Exposed.h"
#include "SliceViewTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/profile/CustomProfileMgr.h"
#include "slice/SliceDlgSimple.h"

namespace {

// Collects the shown text of every item in order, so a whole combo box can be compared with one
// expected list.
QStringList itemTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// Collects the Qt::UserRole data of every item. Compared beside itemTexts, this ties each material
// name to its id: PLA to 1, PETG to 7, ABS to 0, TPU 95A to 4 and PLA-CF10 to 15.
QVariantList itemData(const QComboBox& combo)
{
    QVariantList data;
    for (int i = 0; i < combo.count(); ++i)
        data << combo.itemData(i, Qt::UserRole);
    return data;
}

// Collects the shown tab titles, which change with the language, unlike the tab data checked in
// the language test.
QStringList tabTitles(const QTabWidget& tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs.count(); ++i)
        titles << tabs.tabText(i);
    return titles;
}

// Gives each test a fresh simple dialog on top of the shared slice view setup, so machine, config
// and interface state come from SliceViewTest.
class SliceDlgTest : public SliceViewTest {
protected:
    void SetUp() override
    {
        SliceViewTest::SetUp();
        // Built after the base setup so the dialog fills its rows from the machine and config the
        // base has prepared; with a null parent only m_dlg owns it.
        m_dlg = std::make_unique<SliceDlgSimple>(nullptr);
    }
    void TearDown() override
    {
        // Destroyed before the base teardown so the dialog no longer reacts to machine or language
        // changes while the shared state is reset.
        m_dlg.reset();
        SliceViewTest::TearDown();
    }
    // Selects by item data, as a user's pick does (with the change signals).
    static void pick(QComboBox& combo, const QVariant& data)
    {
        // findData compares item data with the given variant, so callers pass the type the box
        // holds, such as 0.4f for nozzles and an int for materials.
        const int index = combo.findData(data);
        // In a void helper ASSERT only returns from pick, not from the test; the message names the
        // data that was not found.
        ASSERT_GE(index, 0) << data.toString().toStdString();
        // setCurrentIndex emits the change signals, so the dialog's slots run as on a user's
        // choice; picking the current index emits nothing.
        combo.setCurrentIndex(index);
    }
    SliceDlgSimple& dlg() { return *m_dlg; }
    std::unique_ptr<SliceDlgSimple> m_dlg;
};

TESTKIT_SUITE_SHARES_PROCESS(SliceDlgTest);

// Walks the rows over four machines: the one-extruder default, the twin, the independent machine's
// frame modes, and a nozzle change.
TEST_F(SliceDlgTest, RowsFollowTheMachine)
{
    SliceDlgSimple& d = dlg();
    d.show();
    EXPECT_EQ(d.windowTitle(), "Slice");
    EXPECT_EQ(itemTexts(d.machineCmb()), QStringList{"Dunmar 3D"});
    EXPECT_FALSE(d.machineCmb().isEnabled());
    EXPECT_EQ(itemTexts(d.nozzleCmb()), (QStringList{"0.3 mm", "0.4 mm", "0.6 mm"}));
    EXPECT_EQ(d.nozzleCmb().currentData().toFloat(), 0.4f);
    EXPECT_EQ(d.materialLbl(0).text(), "Material Type");
    EXPECT_EQ(itemTexts(d.materialCmb(0)), (QStringList{"PLA", "PETG", "ABS", "TPU 95A", "PLA-CF10"}));
    EXPECT_EQ(itemData(d.materialCmb(0)), (QVariantList{1, 7, 0, 4, 15}));
    EXPECT_EQ(itemTexts(d.filamentCmb(0)), QStringList{"1.75mm"});
    // The second material row and the supports row belong to two-extruder machines and must be
    // hidden here; the casts give the initializer list one element type.
    for (QWidget* w : {static_cast<QWidget*>(&d.materialLbl(1)), static_cast<QWidget*>(&d.materialCmb(1)),
                       static_cast<QWidget*>(&d.filamentCmb(1)), static_cast<QWidget*>(&d.supportCmb()),
                       static_cast<QWidget*>(&d.supportLbl())})
        EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(d.materialCmb(1).isEnabled());
    EXPECT_EQ(itemTexts(d.supportCmb()), (QStringList{"Automatch", "Right Extruder", "Left Extruder"}));
    EXPECT_EQ(d.modeBtn().text(), "Expert Mode >");
    EXPECT_EQ(tabTitles(d.qualityTab()), (QStringList{"Fine", "Standard", "Draft"}));
    // Index 1 comes from the stored config, not from the first tab that a material change selects.
    EXPECT_EQ(d.qualityTab().currentIndex(), 1) << "the stored quality, Standard";
    EXPECT_TRUE(d.sliceBtn().isEnabled());

    // machine() switches the current machine through the test kit; the open dialog must rebuild
    // its rows without being reopened.
    machine(kTwin);
    EXPECT_EQ(itemTexts(d.machineCmb()), QStringList{"Twin 901"});
    EXPECT_EQ(itemTexts(d.nozzleCmb()), (QStringList{"0.4 mm", "0.6 mm"}));
    EXPECT_EQ(d.materialLbl(0).text(), "Material Right");
    EXPECT_EQ(d.materialLbl(1).text(), "Material Left");
    for (QWidget* w : {static_cast<QWidget*>(&d.materialLbl(1)), static_cast<QWidget*>(&d.materialCmb(1)),
                       static_cast<QWidget*>(&d.filamentCmb(1)), static_cast<QWidget*>(&d.supportCmb())})
        EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(d.materialCmb(1).isEnabled());
    // The twin offers two filament sizes where the one-extruder machine offered only 1.75mm.
    EXPECT_EQ(itemTexts(d.filamentCmb(0)), (QStringList{"1.75mm", "2.85mm"}));

    // Independent extruders in duplicate mode: no supports row, back at once in single mode.
    machine(kIndependent);
    // The frame mode is set on the graph, so the supports row follows scene state as well as the
    // machine.
    graph()->setFrameMode(graph::_FM_DUPLICATE);
    EXPECT_FALSE(d.supportCmb().isVisible());
    graph()->setFrameMode(graph::_FM_SINGLE);
    EXPECT_TRUE(d.supportCmb().isVisible());

    // The dialog follows the nozzle box to the nozzle of the interface.
    machine(kOneExtruder);
    // The nozzle picked in the dialog must reach the interface and reload the materials, and TPU
    // 95A is not offered for 0.6 mm.
    pick(d.nozzleCmb(), 0.6f);
    EXPECT_FLOAT_EQ(ui()->nozzleSize(), 0.6f);
    EXPECT_EQ(itemTexts(d.materialCmb(0)), (QStringList{"PLA", "PETG", "ABS", "PLA-CF10"}));
}

// On the twin a change to a material that cannot print with the other side moves that side to a
// partner, and the tabs list the pair's profiles.
TEST_F(SliceDlgTest, MaterialChangesKeepTheOtherSidePrintable)
{
    SliceDlgSimple& d = dlg();
    machine(kTwin);
    ComboBox &right = d.materialCmb(0), &left = d.materialCmb(1);
    EXPECT_EQ(right.currentData().toInt(), 1);
    EXPECT_EQ(left.currentData().toInt(), 1);
    EXPECT_EQ(tabTitles(d.qualityTab()), (QStringList{"Fine", "Standard", "Draft"})) << "one-extruder profiles";

    pick(left, 8);  // PVA prints with PLA
    EXPECT_EQ(right.currentData().toInt(), 1);
    EXPECT_EQ(tabTitles(d.qualityTab()), (QStringList{"Standard", "Fine"})) << "the pair's profiles";
    pick(right, 0);  // ABS does not print with PVA: the left side moves to ABS's first partner
    // Data 0 is ABS, so the left side now holds ABS with 1.75 mm filament.
    EXPECT_EQ(left.currentData().toInt(), 0);
    EXPECT_FLOAT_EQ(d.filamentCmb(1).currentData().toFloat(), 1.75f);
    pick(left, 2);  // HIPS with ABS
    EXPECT_EQ(right.currentData().toInt(), 0);
    pick(right, 1);
    // Changing the right filament also moves the left side to 2.85 mm and leaves a single Standard
    // tab.
    pick(d.filamentCmb(0), 2.85f);  // PLA of 2.85 mm prints alone
    EXPECT_EQ(left.currentData().toInt(), 1);
    EXPECT_FLOAT_EQ(d.filamentCmb(1).currentData().toFloat(), 2.85f);
    EXPECT_EQ(tabTitles(d.qualityTab()), QStringList{"Standard"});

    // The pair turned round takes the profile the other way round.
    pick(d.filamentCmb(0), 1.75f);
    pick(right, 8);
    pick(left, 1);
    ASSERT_EQ(right.currentData().toInt(), 8);
    ASSERT_EQ(left.currentData().toInt(), 1);
    // getProfile fills the given profile from the current choices; extruder 0 follows the right
    // side, 220 with PVA there and 205 once PLA is back on the right.
    SliceProfile p;
    d.getProfile(p);
    EXPECT_FLOAT_EQ(p.extruderTemp0, 220);
    EXPECT_FLOAT_EQ(p.extruderTemp1, 205);
    EXPECT_FLOAT_EQ(p.retractLen0, 2);
    EXPECT_FLOAT_EQ(p.fanSpeed0, 70);
    pick(right, 1);
    pick(left, 8);
    d.getProfile(p);
    EXPECT_FLOAT_EQ(p.extruderTemp0, 205) << "already in order";

    // The supports extruder goes into the profile, shown or not.
    pick(d.supportCmb(), 2);
    d.getProfile(p);
    EXPECT_EQ(p.supportExtruderType, 2);
}

TEST_F(SliceDlgTest, CustomMaterialOnOneSideTakesTheOtherSideWithIt)
{
    machine(kTwin);
    SliceProfile own;
    // Adding an entry under the twin's 0.4 mm key creates the custom profile mine; the map is
    // cleared at the end because the suite shares one process.
    CustomProfileMgr::profileMap(kTwin, 0.4f)[QStringLiteral("mine")] = own;
    dlg().updateMaterialsFilamentSizes();
    EXPECT_EQ(dlg().materialCmb(0).findData(-2), -1) << "the simple dialog offers no custom material";
    // The base dialog built with true lists custom profiles; its custom entry carries data -2.
    SliceDlgBase expert(nullptr, true);
    expert.updateMaterialsFilamentSizes();
    const int custom = expert.materialCmb(1).findData(-2);
    ASSERT_GE(custom, 0);
    EXPECT_EQ(expert.materialCmb(1).itemText(custom), "[Custom Material]");
    expert.materialCmb(1).setCurrentIndex(custom);
    // Applying the pairing rule from the left side moves the right side to the custom material
    // too.
    expert.setMaterialFilamentSizeValid(1);
    EXPECT_EQ(expert.materialCmb(0).currentData().toInt(), -2);
    expert.updateFilamentSizeCmb(&expert.filamentCmb(0), -2);
    EXPECT_EQ(itemTexts(expert.filamentCmb(0)), (QStringList{"1.75mm", "2.85mm"}));
    std::vector<std::pair<const QString*, const SliceProfile*>> list;
    // The custom pair resolves to a single named profile, the one added above.
    expert.getCurrentDatNameProfiles(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(*list[0].first, "mine");
    CustomProfileMgr::profileMap(kTwin, 0.4f).clear();
}

TEST_F(SliceDlgTest, QualityTabsShowFourValuesAndShareTheWidth)
{
    SliceDlgSimple& d = dlg();
    d.show();
    // The tab width is only real once the dialog is laid out and shown, so the test waits for
    // exposure before reading it.
    ASSERT_TRUE(waitExposed(&d));
    // Page 1 is Standard; each of the four values sits in its own paragraph with a fixed line
    // height.
    const QString standard = d.pageLbl(1).text();
    EXPECT_EQ(standard, "<p style='line-height:24px'>Layer Height : 0.18mm</p>"
                        "<p style='line-height:24px'>Fill Density : 15%</p>"
                        "<p style='line-height:24px'>Print Speed : 60mm/s</p>"
                        "<p style='line-height:24px'>Shell Count : 2</p>");
    // The expected rule shares the widget width less 8 pixels evenly among the tabs, so a
    // 308-pixel widget with three tabs gives 100px each.
    const auto widthRule = [&d]() {
        return QStringLiteral("QTabBar::tab{padding:0px; width:%1px;}")
            .arg((d.qualityTab().width() - 8) / d.qualityTab().count());
    };
    EXPECT_EQ(d.qualityTab().styleSheet(), widthRule());
    // Two profiles of TPU: two tabs, each half the width.
    pick(d.materialCmb(0), 4);
    // processEvents delivers the resize, after which the rule must be recomputed from the new
    // width.
    d.qualityTab().resize(d.qualityTab().width() + 10, d.qualityTab().height());
    QCoreApplication::processEvents();
    EXPECT_EQ(d.qualityTab().count(), 2);
    EXPECT_EQ(d.qualityTab().styleSheet(), widthRule());
    EXPECT_TRUE(d.qualityTab().styleSheet().contains(QString::number((d.qualityTab().width() - 8) / 2)));
    // Five HIPS profiles still give three tabs.
    machine(kTwin);
    // Data 2 is HIPS on both sides.
    pick(d.materialCmb(0), 2);
    pick(d.materialCmb(1), 2);
    EXPECT_EQ(tabTitles(d.qualityTab()), (QStringList{"Standard", "Fine", "Draft"}));
}

TEST_F(SliceDlgTest, TabFollowsTheStoredNameAndFallsBackToTheFirst)
{
    SliceDlgSimple& d = dlg();
    d.qualityTab().setCurrentIndex(2);
    pick(d.materialCmb(0), 0);
    EXPECT_EQ(d.qualityTab().currentIndex(), 0) << "a material change starts from the first tab";
    // The config is taken by reference, so these edits reach loadConfig without being saved.
    CfgSliceSimple& cfg = ConfigMgr::cfgSliceSimple(kOneExtruder, 0.4f);
    cfg.qualityName = "Draft";
    cfg.material0 = 7;
    // loadConfig restores the material from material0 and the tab from qualityName.
    d.loadConfig();
    EXPECT_EQ(d.materialCmb(0).currentData().toInt(), 7);
    EXPECT_EQ(d.qualityTab().currentIndex(), 2);
    // Neither value is in the tables; both are expected to be skipped.
    cfg.qualityName = "Extreme";
    cfg.material0 = 999;
    d.loadConfig();
    EXPECT_EQ(d.materialCmb(0).currentData().toInt(), 7) << "an unknown material is ignored";
    EXPECT_EQ(d.qualityTab().currentIndex(), 2) << "an unknown name leaves the tab";
    pick(d.materialCmb(0), 1);
    // The material change put the tab on the first; loadConfig, still naming Extreme, leaves it
    // there.
    d.loadConfig();
    EXPECT_EQ(d.qualityTab().currentIndex(), 0);
}

TEST_F(SliceDlgTest, LanguageChangeKeepsTheTabAndTranslatesTitlesAndPages)
{
    SliceDlgSimple& d = dlg();
    d.qualityTab().setCurrentIndex(2);
    // The dialog retranslates on the event that follows the language switch, which processEvents
    // delivers.
    ConfigMgr::useLanguage("de_DE");
    QCoreApplication::processEvents();
    EXPECT_EQ(d.qualityTab().currentIndex(), 2);
    EXPECT_EQ(tabTitles(d.qualityTab()), (QStringList{"Fein", "Standard", "Entwurf"}));
    EXPECT_TRUE(d.pageLbl(2).text().startsWith("<p style='line-height:24px'>Schichthöhe : "));
    EXPECT_EQ(d.materialCmb(0).itemText(1), "PETG (Glykol)");
    // Titles are translated but the tab data keeps the English name, the form the stored
    // qualityName takes.
    EXPECT_EQ(d.qualityTab().tabBar()->tabData(0).toString(), "Fine") << "the data stays untranslated";
    ConfigMgr::useLanguage("en_US");
    QCoreApplication::processEvents();
    EXPECT_EQ(tabTitles(d.qualityTab()), (QStringList{"Fine", "Standard", "Draft"}));
}

TEST_F(SliceDlgTest, ChoicesAreStoredOnlyWhenASliceStarts)
{
    load({cube("a.stl")});
    SliceDlgSimple& d = dlg();
    // The settings group the test reads back for the one-extruder machine at 0.4 mm.
    const QString group = "sliceSimple_212_0.4";
    const auto stored = [&group](const char* key) {
        // Reopening the file on each read shows only values written to disk, not the in-memory
        // config.
        QSettings file(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
        return file.value(group + "/" + key);
    };
    const CfgSliceSimple before = ConfigMgr::cfgSliceSimple(kOneExtruder, 0.4f);
    // Every scenario makes the same choice: PETG (data 7) and the third tab, Draft.
    const auto choose = [this, &d] {
        pick(d.materialCmb(0), 7);
        d.qualityTab().setCurrentIndex(2);
    };
    // Compares the in-memory config with the snapshot taken before any scenario.
    const auto unchanged = [&before] {
        const CfgSliceSimple& now = ConfigMgr::cfgSliceSimple(kOneExtruder, 0.4f);
        EXPECT_EQ(now.material0, before.material0);
        EXPECT_EQ(now.qualityName, before.qualityName);
    };
    // Cancel.
    QTimer::singleShot(0, &d, [this, &d, choose] {
        choose();
        QTest::mouseClick(&d.cancelBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    unchanged();

    // A slice refused by a question keeps the dialog open.
    placeModel(0, 0, 0, 5);
    {
        // The script answers the box with No, and the message it records shows the slice asked
        // because models were off the platform.
        ModalScript script({ModalScript::box("No")});
        script.ignore(&d);
        QTimer::singleShot(0, &d, [&d, choose] {
            choose();
            QTest::mouseClick(&d.sliceBtn(), Qt::LeftButton);
        });
        // The reject at 1000 ms ends exec in any case, while the check at 500 ms records whether
        // the refused slice left the dialog open.
        QTimer::singleShot(1000, &d, [&d] { d.reject(); });
        bool openAfter = false;
        QTimer::singleShot(500, &d, [&d, &openAfter] { openAfter = d.isVisible(); });
        d.exec();
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(script.seen, QStringList{"Information|Models are off the platform, do you want to continue slicing?"});
    }
    unchanged();
    // Puts the model back so later scenarios slice without the question.
    placeModel(0, 0, 0, 0);

    // A run that cannot start (its output name is taken by a folder) keeps it open too.
    const QString output = Singleton<PathMgr>::instance()->tempDir() +
                           QStringLiteral("/slice_%1.gx").arg(QCoreApplication::applicationPid());
    // The subfolder makes the output path a non-empty folder, so removing the old output fails and
    // the run cannot start.
    ASSERT_TRUE(QDir().mkpath(output + "/keep"));
    {
        ModalScript script({ModalScript::box("OK")});
        script.ignore(&d);
        bool openAfter = false;
        QTimer::singleShot(0, &d, [&d, choose] {
            choose();
            QTest::mouseClick(&d.sliceBtn(), Qt::LeftButton);
        });
        QTimer::singleShot(500, &d, [&d, &openAfter] { openAfter = d.isVisible(); });
        QTimer::singleShot(1000, &d, [&d] { d.reject(); });
        d.exec();
        EXPECT_TRUE(openAfter);
        ASSERT_EQ(script.seen.size(), 1);
        EXPECT_TRUE(script.seen[0].startsWith("Error|Failed to remove file " + output));
    }
    unchanged();
    // The disk copy must not hold Draft either: nothing is written before a run starts.
    EXPECT_NE(stored("qualityName").toString(), "Draft");
    // Removes the folder so the next run's output can be written at that path.
    QDir(output).removeRecursively();

    // A started slice stores the choice, closes the dialog and makes the preview.
    QObject context;
    bool finished = false;
    // The context object ends the connection when it goes out of scope at the end of the test.
    QObject::connect(aid(), &SliceDlgAid::sliceProcFinished, &context, [&finished] { finished = true; });
    QTimer::singleShot(0, &d, [&d, choose] {
        choose();
        QTest::mouseClick(&d.sliceBtn(), Qt::LeftButton);
    });
    // exec returns Accepted once the slice starts, before the slice process finishes.
    EXPECT_EQ(d.exec(), int(QDialog::Accepted));
    const CfgSliceSimple& now = ConfigMgr::cfgSliceSimple(kOneExtruder, 0.4f);
    EXPECT_EQ(now.material0, 7);
    EXPECT_EQ(now.qualityName, "Draft");
    EXPECT_EQ(stored("material0").toInt(), 7);
    EXPECT_EQ(stored("qualityName").toString(), "Draft");
    // Waits up to 60000 ms for the process to finish, then expects the preview's temporary gcode
    // to be valid.
    EXPECT_TRUE(spinUntil([&finished] { return finished; }, 60000));
    EXPECT_TRUE(aid()->tmpGcodeValid());
}

TEST_F(SliceDlgTest, ChoicesWithoutStandardProfilesLeaveNoTabAndNothingToSlice)
{
    SliceDlgSimple& d = dlg();
    d.show();
    ASSERT_TRUE(waitExposed(&d));
    machine(kTwin);
    // PETG has no profile and no partner: the left side stays, there is no tab.
    pick(d.materialCmb(1), 0);
    pick(d.materialCmb(0), 7);
    EXPECT_EQ(d.materialCmb(1).currentData().toInt(), 0);
    EXPECT_EQ(d.qualityTab().count(), 0);
    // Lets pending layout and style updates run before the style is captured.
    QCoreApplication::processEvents();
    const QString style = d.qualityTab().styleSheet();
    EXPECT_FALSE(d.sliceBtn().isEnabled());
    d.qualityTab().resize(d.qualityTab().width() + 20, d.qualityTab().height() + 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.qualityTab().styleSheet(), style) << "no width to share out";
    SliceProfile p;
    // getProfile runs with no tab at all; the test only needs it to return.
    d.getProfile(p);
    // A nozzle without a standard set: empty rows.
    pick(d.materialCmb(0), 1);
    EXPECT_TRUE(d.sliceBtn().isEnabled());
    // The twin has no standard set for 0.6 mm, so every row empties and slicing is disabled.
    pick(d.nozzleCmb(), 0.6f);
    EXPECT_EQ(d.materialCmb(0).count(), 0);
    EXPECT_EQ(d.filamentCmb(0).count(), 0);
    EXPECT_EQ(d.qualityTab().count(), 0);
    EXPECT_FALSE(d.sliceBtn().isEnabled());
}

TEST_F(SliceDlgTest, ModeButtonAsksForTheExpertDialogAndStoresNothing)
{
    SliceDlgSimple& d = dlg();
    // Counts emissions of setExpertMode, the signal that asks for the expert dialog.
    QSignalSpy expert(&d, &SliceDlgSimple::setExpertMode);
    const CfgSliceSimple before = ConfigMgr::cfgSliceSimple(kOneExtruder, 0.4f);
    pick(d.materialCmb(0), 0);
    QTest::mouseClick(&d.modeBtn(), Qt::LeftButton);
    EXPECT_EQ(expert.count(), 1);
    // The config still holds the material from before ABS was picked, so the click stored nothing.
    EXPECT_EQ(ConfigMgr::cfgSliceSimple(kOneExtruder, 0.4f).material0, before.material0);
}

}  // namespace
