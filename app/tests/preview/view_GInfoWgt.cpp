// The estimate panel and its settings grid over the real scene: loads through
// the worker, the machine rows of the table, and the grid's values.
#include <QTest>

#include <memory>

#include "Exposed.h"
#include "GcodeTestKit.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/FileTasks.h"
#include "preview/GInfoWgt.h"

namespace {

// Machine rows of the test: two extruders, and two that move independently.
constexpr int kTwinId = 9102;
constexpr int kIndependentId = 9103;

// Two dual-extruder machines are added and the UI is put in G-code mode before the panel is built,
// and the host is shown and exposed so the visibility checks see realised widgets.
class EstimatePanelTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        addMachine(kTwinId, false);
        addMachine(kIndependentId, true);
        // Machine 212 gives the single "Estimated Material:" title; cases that switch machines
        // rely on TearDown resetting it.
        ui()->setMachineId(212, nullptr);
        ui()->setUiMode(UiModeGcode, nullptr);
        m_host = std::make_unique<QWidget>();
        m_host->resize(900, 700);
        // The host owns the panel through Qt parenting; m_panel does not own it, and resetting
        // m_host deletes it.
        m_panel = new GInfoWgt(m_host.get());
        m_host->show();
        ASSERT_TRUE(waitExposed(m_host.get()));
    }
    void TearDown() override
    {
        // The host, and with it the panel, is destroyed before the mode and machine are reset, so
        // the panel does not react to the reset.
        m_host.reset();
        ui()->setUiMode(UiModeModel, nullptr);
        ui()->setMachineId(212, nullptr);
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    static void addMachine(int id, bool independent)
    {
        // The data manager keeps machines across tests, so a later SetUp finds the id and adds
        // nothing.
        if (DataMgr::findMachine(id))
            return;
        // A copy of machine 212 that differs only in id and the two dual-extruder flags.
        DatMachine m = DataMgr::machine(212);
        m.id = id;
        m.dualExtruder = true;
        m.independentDual = independent;
        DataMgr::addMachineForTest(m);
        // Nozzle sizes are kept per machine id outside the machine record, so the new id gets
        // machine 212's sizes.
        Singleton<ConfigMgr>::instance()->nozzleSizes[id] = Singleton<ConfigMgr>::instance()->nozzleSizes.at(212);
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        writeFile(p, bytes);
        return p;
    }
    void load(const QStringList& files, bool preview = false)
    {
        m_load.setArgs(files, graph::GTimeParam(), preview);
        ASSERT_TRUE(runTask(&m_load));
    }
    // A row counts as shown only when both its title and value labels are visible under the panel.
    bool rowShown(int row) { return m_panel->title(row)->isVisibleTo(m_panel) && m_panel->value(row)->isVisibleTo(m_panel); }
    bool detailRowShown(int row)
    {
        GInfoDetailWgt* d = m_panel->detail();
        return d->title(row)->isVisibleTo(d) && d->value(row)->isVisibleTo(d);
    }

    std::unique_ptr<QWidget> m_host;
    GInfoWgt* m_panel = nullptr;
    TaskLoadFile m_load;
};

TESTKIT_SUITE_SHARES_PROCESS(EstimatePanelTest);

TEST_F(EstimatePanelTest, SummaryShowsTheHeadersTimeAndEachUsedExtrudersFilament)
{
    // The seconds and the two lengths in millimetres go into the .gx header; a zero length leaves
    // that extruder's row hidden.
    struct Case {
        const char* name;
        QByteArray comments;
        uint32_t seconds, rightMm, leftMm;
        const char* time;
        const char* right;  // null: row hidden
        const char* left;
        const char* rightTitle;
    };
    // 600 s shows "10 Minutes" and 3629 s "1 Hour 0 Minutes", so leftover seconds drop; 4120 mm
    // shows "4.12m". A weight appears only with a known material, and a 2.85 diameter turns 12.29g
    // into 32.59g for the same length.
    const Case cases[] = {
        {"right only, known material", ";right_extruder_material:PLA\n", 600, 4120, 0, "10 Minutes",
         "12.29g / 4.12m", nullptr, "Estimated Material:"},
        {"thicker filament", ";right_extruder_material:PLA\n;filament_diameter0:2.85\n", 600, 4120, 0,
         "10 Minutes", "32.59g / 4.12m", nullptr, "Estimated Material:"},
        {"unknown material", ";right_extruder_material:Mystery\n", 5400, 4120, 0, "1 Hour 30 Minutes", "4.12m",
         nullptr, "Estimated Material:"},
        {"no material named", "", 3629, 1500, 0, "1 Hour 0 Minutes", "1.5m", nullptr, "Estimated Material:"},
        {"both extruders", ";right_extruder_material:PLA\n;left_extruder_material:PETG\n", 60, 4120, 2000,
         "1 Minute", "12.29g / 4.12m", "6.11g / 2m", "Estimated Material Right:"},
        {"left only", ";left_extruder_material:PETG\n", 60, 0, 2000, "1 Minute", nullptr, "6.11g / 2m",
         "Estimated Material Right:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so a row hidden by one case must return when the
        // next uses that extruder.
        const QString file = write("part.gx", gxFile(c.seconds, c.rightMm, c.leftMm, gcodeText(3, {}, c.comments)));
        load({file});
        EXPECT_EQ(m_panel->title(0)->text(), "Slice File Name:");
        EXPECT_EQ(m_panel->value(0)->text(), "part.gx");
        EXPECT_EQ(m_panel->title(1)->text(), "Estimated Print Time:");
        EXPECT_EQ(m_panel->value(1)->text(), c.time);
        EXPECT_EQ(rowShown(2), c.right != nullptr);
        if (c.right) {
            EXPECT_EQ(m_panel->value(2)->text(), c.right);
        }
        // The right title is checked even when the row is hidden, as it names the side once the
        // left extruder is used.
        EXPECT_EQ(m_panel->title(2)->text(), c.rightTitle);
        EXPECT_EQ(rowShown(3), c.left != nullptr);
        if (c.left) {
            EXPECT_EQ(m_panel->value(3)->text(), c.left);
        }
        EXPECT_EQ(m_panel->title(3)->text(), "Estimated Material Left:");
        // The grid shows the extruders the summary shows.
        EXPECT_EQ(m_panel->detail()->rightVisible(), c.right != nullptr);
        EXPECT_EQ(m_panel->detail()->leftVisible(), c.left != nullptr);
    }
}

TEST_F(EstimatePanelTest, MachineRowsNameTheExtruderAndAddTheToolChangesOfIndependentOnes)
{
    // Plain G-code: planned, with ten tool changes.
    QByteArray text = gcodeText(4, {}, ";right_extruder_material:PLA\n");
    // Five T1/T0 pairs make ten tool changes.
    for (int i = 0; i < 5; ++i)
        text += "M108 T1\nM108 T0\n";
    const QString file = write("changes.gcode", text);
    load({file});
    float minutes = 0, right = 0, left = 0;
    // The scene's own estimate is the base time; the expected text adds only the tool-change
    // minutes.
    graph()->getGcodeEstimated(minutes, right, left, 0);
    ASSERT_GT(right, 0.0f);
    struct Case {
        int machine;
        const char* rightTitle;
        float addedMinutes;  // ten changes of 6 s each
    };
    // Only the independent machine adds time: ten changes at 6 s make 1.0 minute.
    const Case cases[] = {{212, "Estimated Material:", 0}, {kTwinId, "Estimated Material Right:", 0},
                          {kIndependentId, "Estimated Material Right:", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        ui()->setMachineId(c.machine, nullptr);
        // Entering the preview again updates the summary.
        ui()->setUiMode(UiModeModel, nullptr);
        // The file is reloaded in model mode, and entering G-code mode again makes the summary use
        // the new machine.
        load({file});
        ui()->setUiMode(UiModeGcode, nullptr);
        EXPECT_EQ(m_panel->title(2)->text(), c.rightTitle);
        EXPECT_FALSE(rowShown(3));
        EXPECT_EQ(m_panel->value(1)->text(), GInfoWgt::estimateTimeText(minutes + c.addedMinutes));
    }
}

TEST_F(EstimatePanelTest, MoreButtonOpensTheGridAndX3gLoadsCloseAndDisableIt)
{
    const QString gcode = write("part.gcode", gcodeText(3, {}, ";machine_type:Tessor\n"));
    // An upper-case extension, so X3G is recognised whatever the case.
    const QString x3g = write("PART.X3G", x3gFile());
    load({gcode});
    QPushButton* more = m_panel->moreButton();
    ASSERT_TRUE(more->isEnabled());
    EXPECT_FALSE(m_panel->detail()->isVisible());
    // A click both checks the button and opens the grid.
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_TRUE(more->isChecked());
    EXPECT_TRUE(m_panel->detail()->isVisible());
    EXPECT_EQ(m_panel->detail()->value(0)->text(), "Tessor");

    // The X3G load closes the grid, unchecks the button and disables it, while the summary still
    // names the file.
    load({x3g});
    EXPECT_FALSE(m_panel->detail()->isVisible());
    EXPECT_FALSE(more->isChecked());
    EXPECT_FALSE(more->isEnabled());
    EXPECT_EQ(m_panel->value(0)->text(), "PART.X3G");

    // Loading a mesh changes nothing; a G-code file enables the button again.
    load({cube("c.stl")});
    // The mesh load leaves the button as the X3G load set it.
    EXPECT_FALSE(more->isEnabled());
    load({gcode});
    EXPECT_TRUE(more->isEnabled());
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(m_panel->detail()->isVisible());
    // Leaving the preview closes the grid.
    ui()->setUiMode(UiModeModel, nullptr);
    // Leaving the preview unchecks the button as well as hiding the grid.
    EXPECT_FALSE(more->isChecked());
    EXPECT_TRUE(m_panel->detail()->isHidden());
}

TEST_F(EstimatePanelTest, SlicePreviewIsNamedAfterTheScene)
{
    // The mesh is loaded in model mode so the scene has a name for the preview to take.
    ui()->setUiMode(UiModeModel, nullptr);
    load({cube("bracket.stl")});
    ui()->setUiMode(UiModeGcode, nullptr);
    // The final true marks this as a preview load, so the summary shows "bracket.gx" instead of
    // slice_77.gx.
    load({write("slice_77.gx", gxFile(60, 100, 0, gcodeText(2)))}, true);
    EXPECT_EQ(m_panel->value(0)->text(), "bracket.gx");
    // A long file name is shortened in the middle to 200 pixels.
    const QString name = QString(30, 'n') + "_middle_" + QString(30, 'm') + ".gcode";
    load({write(name, gcodeText(2))});
    const QString shown = m_panel->value(0)->text();
    EXPECT_LE(m_panel->fontMetrics().horizontalAdvance(shown), 200);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith("nnn"));
    EXPECT_TRUE(shown.endsWith("mm.gcode"));
}

TEST_F(EstimatePanelTest, NamesAndValuesFromTheFileShowAsTheTextTheyHold)
{
    // Markup in a file's name or header is text: no picture of it loads.
    const QString name = "<b>x<b>.gcode";
    // The machine type uses a space after its key, so the grid reads the whole rest of the line as
    // the value.
    load({write(name, gcodeText(2, {}, ";machine_type <img src=\"/dev/zero\">\n;right_extruder_material:PLA\n"))});
    EXPECT_EQ(m_panel->value(0)->text(), name);
    // Plain text format keeps the label from rendering the name as markup.
    EXPECT_EQ(m_panel->value(0)->textFormat(), Qt::PlainText);
    GInfoDetailWgt* d = m_panel->detail();
    EXPECT_EQ(d->value(0)->text(), "<img src=\"/dev/zero\">");
    // Every one of the twelve grid rows is plain text, not only the machine type.
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(d->value(row)->textFormat(), Qt::PlainText) << row;
}

TEST_F(EstimatePanelTest, GridShowsTheSettingsTheFileWasSlicedWith)
{
    // The header mixes "key:value" lines with the space form for the machine type.
    const QByteArray header = ";machine_type Tessor Twin\n;right_extruder_material:PA\n"
                              ";left_extruder_material:my_custom_material_2\n;layer_height:0.125\n"
                              ";perimeter_shells:3\n;fill_density:20\n;fill_pattern:gyroid\n"
                              ";base_print_speed:60\n;travel_speed:120\n;right_extruder_temperature:245\n"
                              ";left_extruder_temperature:215\n;platform_temperature:90\n";
    // Both extruders extrude, so the left rows show.
    QByteArray text = header + gcodeText(2) + "M108 T1\nG1 X5 Y5 E20\nG1 X6 Y5 E21\n";
    // The T1 moves extrude, so the file uses the left extruder as well.
    load({write("dual.gcode", text)});
    GInfoDetailWgt* d = m_panel->detail();
    ASSERT_TRUE(d->leftVisible());
    // Values are shown as formatted by the grid: 0.125 shows as 0.13mm, gyroid as "3D Infill", an
    // unknown material as "Custom Material", and temperatures get a degree sign.
    const struct {
        int row;
        const char* title;
        const char* value;
    } rows[] = {
        {0, "Machine Type :", "Tessor Twin"},
        {1, "Material Right :", "PA6/66"},  // an alias, shown by the table's name
        {2, "Material Left :", "Custom Material"},
        {3, "Layer Height :", "0.13mm"},
        {4, "Shell Count :", "3"},
        {5, "Fill Density :", "20%"},
        {6, "Fill Pattern :", "3D Infill"},
        {7, "Print Speed :", "60mm/s"},
        {8, "Travel Speed :", "120mm/s"},
        {9, "Right Extruder Temperature :", "245\u2103"},
        {10, "Left Extruder Temperature :", "215\u2103"},
        {11, "Platform Temperature :", "90\u2103"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_TRUE(detailRowShown(r.row));
        EXPECT_EQ(d->title(r.row)->text(), r.title);
        EXPECT_EQ(d->value(r.row)->text(), QString::fromUtf8(r.value));
    }

    // A right-only file on a one-extruder machine: the side goes unnamed and
    // the left rows hide (and are disabled).
    load({write("single.gcode", gcodeText(2, {}, ";right_extruder_material:PLA\n;right_extruder_temperature:210\n"))});
    // Without left extrusion the grid drops the side names from the right-hand titles.
    EXPECT_FALSE(d->leftVisible());
    EXPECT_EQ(d->title(1)->text(), "Material :");
    EXPECT_EQ(d->title(9)->text(), "Extruder Temperature :");
    EXPECT_EQ(d->value(1)->text(), "PLA");
    // Rows 2 and 10 are the left material and left temperature.
    for (int row : {2, 10}) {
        EXPECT_FALSE(detailRowShown(row));
        EXPECT_FALSE(d->title(row)->isEnabled());
    }
}

TEST_F(EstimatePanelTest, GridClearsMaterialsAndTemperaturesTheNewHeaderLacks)
{
    // Both sides' materials and temperatures are set first so that their clearing can be seen.
    load({write("ours.gcode", gcodeText(2, {}, ";right_extruder_material:PLA\n;right_extruder_temperature:210\n"
                                              ";left_extruder_material:PETG\n;left_extruder_temperature:230\n"))});
    GInfoDetailWgt* d = m_panel->detail();
    ASSERT_EQ(d->value(1)->text(), "PLA");
    ASSERT_EQ(d->value(9)->text(), QString::fromUtf8("210\u2103"));
    // A file from another slicer names no material or temperature.
    load({write("theirs.gcode", gcodeText(2, {}, ";generated elsewhere\n"))});
    // Rows 1, 2, 9 and 10 hold the materials and temperatures of both sides.
    for (int row : {1, 2, 9, 10}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(d->value(row)->text().isEmpty()) << d->value(row)->text().toStdString();
    }
}

TEST_F(EstimatePanelTest, GridShowsAbsentNumbersAsEmptyValuesInRowsThatStay)
{
    load({write("bare.gcode", gcodeText(2, {}, ";machine_type:Tessor\n"))});
    GInfoDetailWgt* d = m_panel->detail();
    // Rows for the absent numbers stay visible with empty values instead of hiding.
    for (int row : {3, 4, 5, 7, 8, 9, 11}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(detailRowShown(row));
        EXPECT_TRUE(d->value(row)->text().isEmpty()) << d->value(row)->text().toStdString();
    }
    // Zero is a value, not an absence.
    load({write("zero.gcode", gcodeText(2, {}, ";fill_density:0\n;platform_temperature:0\n"))});
    // A 0 in the header still gets its unit, "0%" and "0℃".
    EXPECT_EQ(d->value(5)->text(), "0%");
    EXPECT_EQ(d->value(11)->text(), QString::fromUtf8("0\u2103"));
}

}  // namespace
