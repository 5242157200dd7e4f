// The slice information dialog on the built-in one-extruder machine: rows,
// values, captions and what setGcodeComment reports.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "Exposed.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "slice/SliceInfoDlg.h"

namespace {

// Every test runs with English texts. SetUp stops a test when the current machine has two
// extruders, because the expected rows assume one.
class SliceInfoDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useLanguage("en_US");
        ASSERT_FALSE(Singleton<UiStateMgr>::instance()->machine()->dualExtruder);
    }
    // Restores English after each test, since one test switches to a test language.
    void TearDown() override { useLanguage("en_US"); }
    static void useLanguage(const char* code)
    {
        ConfigMgr::useLanguage(code);
    }
    // A header as a slice of the system writes it.
    static graph::GcodeCommentValue fullHeader()
    {
        graph::GcodeCommentValue v;
        v.machineType = "Tessor 212";
        // Only the right extruder's material is set. The left material and left temperature stay
        // unset, which hides rows 2 and 10.
        v.rightExtruderMaterial = "PLA";
        v.layerHeight = 0.2f;
        v.perimeterShells = 3;
        v.fillDensity = 0.15f;
        v.fillPattern = "hexagon";
        v.basePrintSpeed = 60;
        v.travelSpeed = 120;
        v.rightExtruderTemperature = 210;
        v.platformTemperature = 50;
        return v;
    }
    static bool shown(SliceInfoDlg& dlg, int row)
    {
        // isVisibleTo gives the visibility a row has within the dialog, so it works while the
        // dialog itself is not shown.
        const bool caption = dlg.caption(row)->isVisibleTo(&dlg);
        // A caption and its value must be shown or hidden together; this is checked for every row
        // looked at.
        EXPECT_EQ(caption, dlg.value(row)->isVisibleTo(&dlg)) << "row " << row;
        return caption;
    }
};

TEST_F(SliceInfoDlgTest, RowsShowTheHeaderValuesAndHideWhatItLacks)
{
    SliceInfoDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Slice Information");
    // Before any header every row shows, empty.
    for (int row = 0; row < SliceInfoDlg::RowCount; ++row) {
        EXPECT_TRUE(shown(dlg, row));
        EXPECT_TRUE(dlg.value(row)->text().isEmpty());
    }

    EXPECT_TRUE(dlg.setGcodeComment(fullHeader()));
    // Density 0.15 shows as 15%, the pattern name is capitalised, and units follow without a
    // space.
    const struct {
        int row;
        const char* caption;
        const char* value;  // null: hidden
    } rows[] = {
        {0, "Machine Type:", "Tessor 212"},
        {1, "Material Type:", "PLA"},
        {2, "Material Left:", nullptr},
        {3, "Layer Height:", "0.2mm"},
        {4, "Perimeter Shells:", "3"},
        {5, "Fill Density:", "15%"},
        {6, "Fill Pattern:", "Hexagon"},
        {7, "Print Speed:", "60mm/s"},
        {8, "Travel Speed:", "120mm/s"},
        {9, "Extruder Temperature:", "210\u2103"},
        {10, "Left Extruder Temperature:", nullptr},
        {11, "Platform Temperature:", "50\u2103"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(dlg.caption(r.row)->text(), r.caption);
        EXPECT_EQ(shown(dlg, r.row), r.value != nullptr);
        if (r.value) {
            // fromUtf8 because the expected texts carry the degree sign as UTF-8.
            EXPECT_EQ(dlg.value(r.row)->text(), QString::fromUtf8(r.value));
        }
    }
}

TEST_F(SliceInfoDlgTest, EachValueDecidesItsOwnRow)
{
    struct Case {
        const char* name;
        std::function<void(graph::GcodeCommentValue&)> change;
        int row;
        const char* value;  // null: hidden
    };
    // Each case is read against fullHeader. Density 0 still shows 0%, while -1 hides the row. Of
    // several patterns only the first is shown, and gyroid reads as 3D Infill. An unknown pattern,
    // zero shells, a zero platform temperature, a negative layer height or an empty machine type
    // hide their row.
    const Case cases[] = {
        {"no infill", [](graph::GcodeCommentValue& v) { v.fillDensity = 0; }, 5, "0%"},
        {"density absent", [](graph::GcodeCommentValue& v) { v.fillDensity = -1; }, 5, nullptr},
        {"several patterns", [](graph::GcodeCommentValue& v) { v.fillPattern = "line hexagon"; }, 6, "Line"},
        {"3D pattern", [](graph::GcodeCommentValue& v) { v.fillPattern = "gyroid"; }, 6, "3D Infill"},
        {"unknown pattern", [](graph::GcodeCommentValue& v) { v.fillPattern = "zigzag"; }, 6, nullptr},
        {"no shells", [](graph::GcodeCommentValue& v) { v.perimeterShells = 0; }, 4, nullptr},
        {"fine layers", [](graph::GcodeCommentValue& v) { v.layerHeight = 0.05f; }, 3, "0.05mm"},
        {"layer height absent", [](graph::GcodeCommentValue& v) { v.layerHeight = -1; }, 3, nullptr},
        {"left material", [](graph::GcodeCommentValue& v) { v.leftExtruderMaterial = "PETG"; }, 2, "PETG"},
        {"unheated platform", [](graph::GcodeCommentValue& v) { v.platformTemperature = 0; }, 11, nullptr},
        {"no machine", [](graph::GcodeCommentValue& v) { v.machineType.clear(); }, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, so no row carries over from an earlier header.
        SliceInfoDlg dlg(nullptr);
        graph::GcodeCommentValue v = fullHeader();
        c.change(v);
        dlg.setGcodeComment(v);
        EXPECT_EQ(shown(dlg, c.row), c.value != nullptr);
        if (c.value) {
            EXPECT_EQ(dlg.value(c.row)->text(), c.value);
        }
    }
}

TEST_F(SliceInfoDlgTest, ResultTellsWhetherAnythingBesidesTheMachineIsPresent)
{
    struct Case {
        const char* name;
        std::function<void(graph::GcodeCommentValue&)> set;
        bool result;
    };
    // Starting from a default value, a machine type alone, an unknown pattern, or zero shells and
    // platform temperature give false. Any one other shown value, even 0% infill, gives true.
    const Case cases[] = {
        {"nothing", [](graph::GcodeCommentValue&) {}, false},
        {"only the machine", [](graph::GcodeCommentValue& v) { v.machineType = "Tessor 212"; }, false},
        {"only an unknown pattern", [](graph::GcodeCommentValue& v) { v.fillPattern = "zigzag"; }, false},
        {"zero shells and temperatures",
         [](graph::GcodeCommentValue& v) { v.perimeterShells = 0; v.platformTemperature = 0; }, false},
        {"only a platform temperature", [](graph::GcodeCommentValue& v) { v.platformTemperature = 60; }, true},
        {"only no infill", [](graph::GcodeCommentValue& v) { v.fillDensity = 0; }, true},
        {"only a pattern", [](graph::GcodeCommentValue& v) { v.fillPattern = "3dInfill"; }, true},
        {"only a left material", [](graph::GcodeCommentValue& v) { v.leftExtruderMaterial = "PVA"; }, true},
        {"only a travel speed", [](graph::GcodeCommentValue& v) { v.travelSpeed = 150; }, true},
        {"only a layer height", [](graph::GcodeCommentValue& v) { v.layerHeight = 0.3f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceInfoDlg dlg(nullptr);
        graph::GcodeCommentValue v;
        c.set(v);
        EXPECT_EQ(dlg.setGcodeComment(v), c.result);
    }
}

TEST_F(SliceInfoDlgTest, RightExtruderCaptionsNameTheSideWhenTheFileUsesTheLeftOne)
{
    SliceInfoDlg dlg(nullptr);
    graph::GcodeCommentValue v = fullHeader();
    // The one-extruder header, reused below to check that the captions return.
    dlg.setGcodeComment(v);
    EXPECT_EQ(dlg.caption(1)->text(), "Material Type:");
    EXPECT_EQ(dlg.caption(9)->text(), "Extruder Temperature:");

    struct Case {
        const char* name;
        std::function<void(graph::GcodeCommentValue&)> change;
        const char* material;
        const char* temperature;
    };
    // Each left-side field renames only its own row. A left material turns row 1 into Material
    // Right, and a left temperature turns row 9 into Right Extruder Temperature.
    const Case cases[] = {
        {"left material", [](graph::GcodeCommentValue& x) { x.leftExtruderMaterial = "PVA"; }, "Material Right:",
         "Extruder Temperature:"},
        {"left temperature", [](graph::GcodeCommentValue& x) { x.leftExtruderTemperature = 200; },
         "Material Type:", "Right Extruder Temperature:"},
        {"both", [](graph::GcodeCommentValue& x) { x.leftExtruderMaterial = "PVA"; x.leftExtruderTemperature = 200; },
         "Material Right:", "Right Extruder Temperature:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph::GcodeCommentValue w = fullHeader();
        c.change(w);
        // The same dialog is reused, so each case checks that the captions switch both ways.
        dlg.setGcodeComment(w);
        EXPECT_EQ(dlg.caption(1)->text(), c.material);
        EXPECT_EQ(dlg.caption(9)->text(), c.temperature);
        // A one-extruder header afterwards names no side again.
        dlg.setGcodeComment(v);
        EXPECT_EQ(dlg.caption(1)->text(), "Material Type:");
        EXPECT_EQ(dlg.caption(9)->text(), "Extruder Temperature:");
    }
}

TEST_F(SliceInfoDlgTest, MaterialsAreTranslatedAndTheFixedCaptionsFollowTheLanguage)
{
    // Registers a language for the test whose texts differ from English.
    DataMgr::addLanguageForTest({"xx_XX", "Test", true});
    SliceInfoDlg dlg(nullptr);
    dlg.setGcodeComment(fullHeader());
    useLanguage("xx_XX");
    // Lets the language change reach the dialog, which then sets its fixed captions anew.
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.caption(0)->text(), "XMachine Type");
    // A material's name in the current language at the next header.
    dlg.setGcodeComment(fullHeader());
    EXPECT_EQ(dlg.value(1)->text(), "XPLA");
    graph::GcodeCommentValue v = fullHeader();
    v.rightExtruderMaterial = "Unheard-of";
    dlg.setGcodeComment(v);
    // A material with no translation is shown as written.
    EXPECT_EQ(dlg.value(1)->text(), "Unheard-of");
}

TEST_F(SliceInfoDlgTest, WidthFollowsTheFontLevelAndTheShownRowsSetTheHeight)
{
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    const FontSize start = ui->fontSize();
    SliceInfoDlg dlg(nullptr);
    // Indexed by font level: 320, 480 and 640 px for levels 0, 1 and 2.
    const int widths[3] = {320, 480, 640};
    // Visited as 0, 2, 1, so the width must follow a change downwards as well as upwards.
    for (int level : {0, 2, 1}) {
        SCOPED_TRACE(level);
        ui->setFontSize(FontSize(level), nullptr);
        EXPECT_EQ(dlg.minimumWidth(), widths[level]);
    }
    // Restores the font level so later tests start where this one did.
    ui->setFontSize(start, nullptr);

    dlg.setGcodeComment(fullHeader());
    dlg.show();
    // Waits until the dialog is on screen, so height() reports the laid-out size.
    ASSERT_TRUE(waitExposed(&dlg));
    const int full = dlg.height();
    dlg.hide();
    graph::GcodeCommentValue few;
    // Only the platform temperature is set, so every other row hides and the dialog must shrink.
    few.platformTemperature = 50;
    dlg.setGcodeComment(few);
    dlg.show();
    ASSERT_TRUE(waitExposed(&dlg));
    EXPECT_LT(dlg.height(), full);
    EXPECT_TRUE(shown(dlg, 11));
    EXPECT_FALSE(shown(dlg, 3));
}

}  // namespace
