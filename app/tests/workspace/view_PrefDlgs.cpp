/*
 * Checks the preference dialogs against the shared config and its settings file: the general
 * preferences, the overhang threshold, the OpenGL notice and the weight estimate. Each dialog runs
 * modally, with whenModal driving it from inside, and results are read both from the config
 * singleton and from a fresh QSettings over the config's file, so what OK writes to disk is
 * checked apart from what stays in memory. Test machines are registered before the base setup, and
 * machine 212 is chosen for each test, while some tests switch to machine 7 for two extruders.
 */
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "BoxTestKit.h"
#include "GraphFactory.h"
#include "SceneManager.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "workspace/EstimateWeightDlg.h"
#include "workspace/PrefDlg.h"

namespace {

class PrefTest : public ViewTest {
protected:
    void SetUp() override
    {
        // Before the settings store is first used, so it keeps their settings:
        // machine 7 has two extruders.
        DataMgr::addTestMachines();
        ViewTest::SetUp();
        // Machine 212 is the default for every test; a test that needs two extruders switches to
        // machine 7.
        ui()->setMachineId(212, nullptr);
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    static ConfigMgr* config() { return Singleton<ConfigMgr>::instance(); }
    // Each call builds a new QSettings over the config's INI file, so values written since the
    // last call are read from disk; the previous object is deleted first, so only one is alive at
    // a time.
    static QSettings* stored()
    {
        static QSettings* settings = nullptr;
        delete settings;
        settings = new QSettings(config()->fileName(), QSettings::IniFormat);
        return settings;
    }
    // Selects the item whose data matches; findData() gives -1 when none does, and setting index
    // -1 clears the selection.
    static void choose(QComboBox* box, const QVariant& data) { box->setCurrentIndex(box->findData(data)); }
    // The steep-surface angle the scene uses now (every scene manager works
    // on the one scene).
    static float sceneSteepAngle()
    {
        // A scene manager is made only to read the angle and is deleted right away.
        graph::GraphFactory factory;
        graph::SceneManager* scene = factory.createSceneManager();
        const float angle = scene->steepAngle();
        factory.deleteSceneManager(scene);
        return angle;
    }
};

// Counts the language changes that reach a window.
class LanguageProbe : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};

TESTKIT_SUITE_SHARES_PROCESS(PrefTest);

// Starts from French, no auto layout, the left extruder (1) and no update check on two-extruder
// machine 7, checks that the rows show these, then changes three rows and presses OK.
TEST_F(PrefTest, RowsShowTheSettingsAndOkStoresThem)
{
    config()->language = "fr_FR";
    config()->autoLayout = false;
    config()->defExtruder = 1;
    config()->autoCheckUpdate = false;
    ui()->setMachineId(7, nullptr);
    PrefDlg dlg(nullptr);
    EXPECT_EQ(dlg.languageCombo()->count(), int(Singleton<DataMgr>::instance()->m_languages.size()));
    EXPECT_EQ(dlg.languageCombo()->itemText(dlg.languageCombo()->findData("de_DE")), "Deutsch");
    // The handler runs once exec() has shown the dialog, so the rows are read while it is open,
    // and OK ends exec() with Accepted.
    whenModal([&](QWidget*) {
        EXPECT_EQ(dlg.windowTitle(), "Preferences");
        EXPECT_EQ(dlg.languageCombo()->currentData().toString(), "fr_FR");
        EXPECT_FALSE(dlg.autoLayoutCombo()->currentData().toBool());
        EXPECT_EQ(dlg.extruderCombo()->currentText(), "Left Extruder");
        EXPECT_FALSE(dlg.updateCombo()->currentData().toBool());
        EXPECT_TRUE(dlg.extruderCombo()->isVisible());
        choose(dlg.autoLayoutCombo(), true);
        choose(dlg.extruderCombo(), 0);
        choose(dlg.updateCombo(), true);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_TRUE(config()->autoLayout);
    EXPECT_EQ(config()->defExtruder, 0);
    EXPECT_TRUE(config()->autoCheckUpdate);
    EXPECT_EQ(config()->language, "fr_FR");
    // The keys sit under "general_"; reading them through a fresh QSettings shows that OK wrote
    // them to the file.
    QSettings* file = stored();
    EXPECT_TRUE(file->value("general_/autoLayout").toBool());
    EXPECT_EQ(file->value("general_/defExtruder").toInt(), 0);
    EXPECT_TRUE(file->value("general_/autoCheckUpdate").toBool());
}

TEST_F(PrefTest, ExtruderRowOnlyOnTwoExtruderMachinesAndCancelStoresNothing)
{
    config()->defExtruder = 1;
    config()->autoLayout = true;
    // syncGeneral() writes these values out first, so the file already holds autoLayout true
    // before Cancel is tried.
    ConfigMgr::syncGeneral();
    PrefDlg dlg(nullptr);
    // One extruder: the row is hidden, OK keeps the value it was set to.
    whenModal([&](QWidget*) {
        EXPECT_FALSE(dlg.extruderCombo()->isVisible());
        EXPECT_FALSE(dlg.extruderLabel()->isVisible());
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    });
    dlg.exec();
    EXPECT_EQ(config()->defExtruder, 1);
    // Cancel: nothing changes, in memory or in the file.
    whenModal([&](QWidget*) {
        choose(dlg.autoLayoutCombo(), false);
        choose(dlg.languageCombo(), "de_DE");
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(config()->autoLayout);
    // The language stays en_US even though German was chosen, and the translated text for OK stays
    // English.
    EXPECT_EQ(config()->language, "en_US");
    EXPECT_TRUE(stored()->value("general_/autoLayout").toBool());
    EXPECT_EQ(TextMgr::text(Tx139_OK), "OK");
}

// Each step picks a language and presses OK; only a language different from the previous one sends
// LanguageChange to other windows, so the count rises on the second and fourth steps only.
TEST_F(PrefTest, OnlyAnotherLanguageRetranslates)
{
    LanguageProbe probe;
    probe.show();
    PrefDlg dlg(nullptr);
    const struct {
        const char* language;
        int changes;
        const char* ok;
    } steps[] = {{"en_US", 0, "OK"}, {"de_DE", 1, "Gut"}, {"de_DE", 1, "Gut"}, {"en_US", 2, "OK"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.language);
        whenModal([&](QWidget*) {
            choose(dlg.languageCombo(), s.language);
            QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        });
        dlg.exec();
        deliverQueued();  // the language change's events
        EXPECT_EQ(probe.changes, s.changes);
        EXPECT_EQ(config()->language, s.language);
        EXPECT_EQ(stored()->value("general_/language").toString(), s.language);
        EXPECT_EQ(TextMgr::text(Tx139_OK), s.ok);
        // The dialog itself follows.
        EXPECT_EQ(dlg.okButton()->text(), s.ok);
    }
}

TEST_F(PrefTest, OverhangThresholdInFivesFromTwentyToSeventyFiveAppliedAtOnce)
{
    config()->overhangThresh = 50;
    OverhangPrefDlg dlg(nullptr);
    // In force from the dialog's construction on.
    EXPECT_FLOAT_EQ(sceneSteepAngle(), 50);
    // isVisibleTo() checks the save button relative to the dialog itself, so the result holds even
    // though the dialog is not shown yet.
    EXPECT_FALSE(dlg.saveButton()->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "Set Overhang Threshold");
    QDoubleSpinBox* spin = dlg.angleSpin();
    float appliedWhileOpen = -1;
    QObject probe;
    // Records the scene's angle on each scene update while the dialog is open, to show that the
    // value takes effect before OK rather than after it.
    QObject::connect(graph(), &GraphMgr::sceneUpdated, &probe, [&] {
        if (dlg.isVisible())
            appliedWhileOpen = sceneSteepAngle();
    });
    whenModal([&](QWidget*) {
        EXPECT_EQ(spin->value(), 50);
        EXPECT_EQ(spin->suffix(), "°");
        // Typed text is taken when the field loses the focus (Return would
        // press OK).
        const auto type = [spin](const char* text) {
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, text);
            QTest::keyClick(spin, Qt::Key_Tab);
        };
        // Each step starts from the value the previous one left: Up from 50 gives 55, 80 and 15
        // lie outside 20 to 75 and leave 55, ten Downs from 55 stop at 20, fifteen Ups from 20
        // stop at 75, and 35 is taken as typed.
        const struct {
            const char* name;
            std::function<void()> input;
            double value;
        } steps[] = {
            {"step up", [spin] { QTest::keyClick(spin, Qt::Key_Up); }, 55},
            {"typed above the range", [type] { type("80"); }, 55},
            {"typed below the range", [type] { type("15"); }, 55},
            {"down to the bottom", [spin] { for (int i = 0; i < 10; ++i) QTest::keyClick(spin, Qt::Key_Down); }, 20},
            {"up to the top", [spin] { for (int i = 0; i < 15; ++i) QTest::keyClick(spin, Qt::Key_Up); }, 75},
            {"typed in range", [type] { type("35"); }, 35},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            s.input();
            EXPECT_EQ(spin->value(), s.value);
        }
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    // The last update seen while the dialog was open already carried 35.
    EXPECT_FLOAT_EQ(appliedWhileOpen, 35);
    EXPECT_FLOAT_EQ(sceneSteepAngle(), 35);
    EXPECT_FLOAT_EQ(config()->overhangThresh, 35);
    EXPECT_FLOAT_EQ(stored()->value("general_/overhangThresh").toFloat(), 35);

    // Cancel leaves angle and setting.
    whenModal([&](QWidget*) {
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    });
    // Cancel after one Up step leaves both the scene's angle and the stored threshold at 35.
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(sceneSteepAngle(), 35);
    EXPECT_FLOAT_EQ(config()->overhangThresh, 35);

    // The font level sets the minimum width.
    for (const auto& level : {std::make_pair(FontSize0, 320), std::make_pair(FontSize2, 640),
                              std::make_pair(FontSize1, 480)}) {
        // The levels are visited out of order and end at FontSize1; the minimum width follows each
        // one at once: 320, 640, then 480.
        ui()->setFontSize(level.first, nullptr);
        EXPECT_EQ(dlg.minimumWidth(), level.second);
    }
}

// In this test setup the notice's exec() returns 1 without showing any window, whatever the "show
// again" setting is, and leaves that setting unchanged.
TEST_F(PrefTest, OpenGlNoticeReturnsAtOnceWithOpenGl21)
{
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        config()->showOpenGLExcept = wanted;
        OglExceptDlg dlg(nullptr);
        ShownWindows windows;
        EXPECT_EQ(dlg.exec(), 1);
        EXPECT_TRUE(windows.shown.isEmpty());
        EXPECT_EQ(config()->showOpenGLExcept, wanted);
    }
    // A dialog that is built but not executed still reports its title, width and texts.
    OglExceptDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Warning");
    EXPECT_EQ(dlg.width(), 640);
    EXPECT_EQ(dlg.checkBox()->text(), "Don't show this message again");
    EXPECT_TRUE(dlg.textLabel()->wordWrap());
}

TEST_F(PrefTest, WeightFollowsLengthMaterialAndDensity)
{
    const int pla = DataMgr::getMaterialId("PLA");
    const int petg = DataMgr::getMaterialId("PETG");
    const double plaDensity = DataMgr::material(pla).density;
    const double petgDensity = DataMgr::material(petg).density;
    // Expected weight: length in metres times a fixed factor times the density, printed with two
    // decimals and a "g" suffix.
    const auto weight = [](double metres, double density) {
        return QString::number(metres * 2.4052818726562504 * density, 'f', 2) + "g";
    };
    EstimateWeightDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Weight Estimation");
    const int count = dlg.materialCombo()->count();
    // The combo holds every material plus one last entry for a custom material.
    EXPECT_EQ(count, int(Singleton<DataMgr>::instance()->m_materials.size()) + 1);
    EXPECT_EQ(dlg.materialCombo()->itemText(count - 1), "[Custom Material]");

    struct Case {
        const char* name;
        int machine;
        int rightMaterial;
        float rightLength;
        int leftMaterial;
        float leftLength;
        QStringList items;
        QString weight;  // of the first item
        QString weightOfSecond;
    };
    // -1 as the left material with a zero length means no left use; machine 7 labels a single
    // length "Right Extruder" while 212 has no label; a left length alone is labelled "Left
    // Extruder" even on 212; with no length the list is empty and the weight is 0g.
    const Case cases[] = {
        {"one extruder", 212, pla, 5.0f, -1, 0.0f, {"5.00 Meters"}, weight(5, plaDensity), QString()},
        {"right only on two extruders", 7, pla, 5.0f, -1, 0.0f, {"Right Extruder: 5.00 Meters"},
         weight(5, plaDensity), QString()},
        {"both", 7, petg, 1.5f, pla, 2.25f, {"Right Extruder: 1.50 Meters", "Left Extruder: 2.25 Meters"},
         weight(1.5, petgDensity), weight(2.25, plaDensity)},
        {"left only", 212, pla, 0.0f, petg, 3.0f, {"Left Extruder: 3.00 Meters"}, weight(3, petgDensity), QString()},
        {"no length", 212, pla, 0.0f, pla, 0.0f, {}, "0g", QString()},
        {"unknown material keeps the choice", 212, 99999, 5.0f, -1, 0.0f, {"5.00 Meters"}, weight(5, petgDensity),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui()->setMachineId(c.machine, nullptr);
        // Id 99999 matches no material, so PETG is chosen first and the expected weight uses
        // PETG's density: the dialog keeps the choice it already had.
        if (c.rightMaterial == 99999)
            choose(dlg.materialCombo(), petg);
        QStringList items;
        whenModal([&](QWidget*) {
            for (int i = 0; i < dlg.lengthCombo()->count(); ++i)
                items << dlg.lengthCombo()->itemText(i);
            EXPECT_EQ(dlg.weightEdit()->text(), c.weight);
            EXPECT_FALSE(dlg.weightEdit()->isEnabled());
            if (!c.weightOfSecond.isEmpty()) {
                // Switching to the second length selects that length's material, PLA in the "both"
                // case, and the weight follows it.
                dlg.lengthCombo()->setCurrentIndex(1);
                EXPECT_EQ(dlg.materialCombo()->currentData().toInt(), pla);
                EXPECT_EQ(dlg.weightEdit()->text(), c.weightOfSecond);
            }
            // reject() ends exec(), so the loop can move on to the next case.
            dlg.reject();
        });
        // exec() takes the right material and length, then the left material and length; the modal
        // handler runs inside this call.
        dlg.exec(c.rightMaterial, c.rightLength, c.leftMaterial, c.leftLength);
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(PrefTest, CustomMaterialTakesATypedDensity)
{
    const int pla = DataMgr::getMaterialId("PLA");
    EstimateWeightDlg dlg(nullptr);
    whenModal([&](QWidget*) {
        QComboBox* materials = dlg.materialCombo();
        QDoubleSpinBox* density = dlg.densitySpin();
        EXPECT_FALSE(density->isEnabled());
        // The density box shows two decimals, so the expected value is rounded to hundredths the
        // same way.
        EXPECT_DOUBLE_EQ(density->value(), double(qRound(DataMgr::material(pla).density * 100)) / 100);
        // The last entry is the custom material: choosing it enables the density box and starts it
        // at 1.0.
        materials->setCurrentIndex(materials->count() - 1);
        EXPECT_TRUE(density->isEnabled());
        EXPECT_DOUBLE_EQ(density->value(), 1.0);
        EXPECT_EQ(dlg.weightEdit()->text(), "12.03g");  // 5 m at 1.00 g/cm^3
        density->selectAll();
        QTest::keyClicks(density, "2.5");
        // Typing a density of 2.5 updates the weight at once, with no OK or focus change needed.
        EXPECT_EQ(dlg.weightEdit()->text(), QString::number(5 * 2.4052818726562504 * 2.5, 'f', 2) + "g");
        materials->setCurrentIndex(materials->findData(pla));
        // Going back to PLA disables the density box again.
        EXPECT_FALSE(density->isEnabled());
        dlg.reject();
    });
    dlg.exec(pla, 5.0f, -1, 0.0f);
}

}  // namespace
