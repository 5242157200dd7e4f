// The legend's rows for the show modes that need no loaded file, against the
// scene's own colour tables.
#include <QColor>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

#include "render/ColorManager.h"
#include "render/Singleton.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "preview/GPreviewDetailWgt.h"

namespace {

// What the swatch of a row shows.
QColor swatchColour(GColorItem* row)
{
    // The swatch is painted off screen and its centre pixel is read, so the test checks the colour
    // actually drawn and not a stored property.
    QLabel* swatch = row->swatch();
    // The legend is never shown, so the label is polished here to get its style applied before it
    // is painted.
    swatch->ensurePolished();
    QImage img(swatch->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // An empty region paints the whole label, and empty flags draw neither the window background
    // nor child widgets, so the pixel comes from the label's own painting alone.
    swatch->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img.pixelColor(swatch->width() / 2, swatch->height() / 2);
}

// The scene's colour components are read as 0 to 1 floats and alpha stays opaque; only name(),
// #rrggbb, is compared.
QColor toQColor(const graph::Color& c)
{
    return QColor::fromRgbF(c.r, c.g, c.b);
}

class LegendTest : public ::testing::Test {
protected:
    // Titles and row texts below are compared as English strings, so each test starts in that
    // language.
    void SetUp() override
    {
        ConfigMgr::useLanguage("en_US");
    }
    // Rows shown (to the panel) and their texts and swatch colours.
    static int shownRows(GPreviewDetailWgt& legend)
    {
        // isVisibleTo looks only at each row's own hidden state under the legend, so rows count as
        // shown even though the legend itself is never shown.
        int n = 0;
        for (int i = 0; i < GPreviewDetailWgt::RowCount; ++i)
            n += legend.row(i)->isVisibleTo(&legend) ? 1 : 0;
        return n;
    }
};

TEST_F(LegendTest, EachModeShowsItsTitleRowsTextsAndColours)
{
    // One case is a render mode number with its title, then in row order the texts and colours (as
    // #rrggbb names) expected.
    struct Case {
        int mode;
        QString title;
        QStringList texts;
        QStringList colours;
    };
    const Case cases[] = {
        {0,
         "Structure",
         {"Infill", "Solid Fill", "Bridge", "Inner Shell", "Outer Shell", "Supports", "Brim", "Raft", "Wiping Tower",
          "Wall", "Travel", "Retraction", "Others"},
         {"#ffd510", "#f47300", "#f40000", "#0f9f00", "#fbb992", "#188690", "#457cfa", "#540b67", "#958d4a",
          "#a9a9a9", "#1f148d", "#e43600", "#8b2222"}},
        {1, "Extruder", {"Left Extruder", "Right Extruder"}, {"#00c063", "#007fe1"}},
        {3,
         "Speed(mm/s)",
         {"150", "135", "120", "105", "90", "75", "60", "45", "30", "15", "1"},
         {"#e93700", "#e97300", "#e9aa00", "#e9e600", "#a4e900", "#58dc00", "#00c000", "#00c063", "#00c0ac",
          "#007fe1", "#005fe1"}},
    };
    GPreviewDetailWgt legend(nullptr);
    // The order is that of a user switching back and forth.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass goes from the eleven-row speed mode back to the thirteen-row structure
        // mode, so rows hidden by a shorter mode must come back.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            legend.onGcodeShowModeChanged(graph::GcodeRenderMode(c.mode));
            EXPECT_EQ(legend.showMode(), graph::GcodeRenderMode(c.mode));
            EXPECT_EQ(legend.titleLabel()->text(), c.title);
            // A wrong count ends the test, so the per-row checks do not add a failure for every
            // shifted row.
            ASSERT_EQ(shownRows(legend), c.texts.size());
            for (int i = 0; i < c.texts.size(); ++i) {
                EXPECT_TRUE(legend.row(i)->isVisibleTo(&legend)) << i;
                EXPECT_EQ(legend.row(i)->textLabel()->text(), c.texts[i]) << i;
                EXPECT_EQ(swatchColour(legend.row(i)).name(), c.colours[i]) << i;
            }
        }
    }
}

// Mode 1 is set first so there is a known title and row count for mode 7 to leave untouched.
TEST_F(LegendTest, AModeBeyondTheFourLeavesRowsAndTextsAsTheyAre)
{
    GPreviewDetailWgt legend(nullptr);
    legend.onGcodeShowModeChanged(graph::GcodeRenderMode(1));
    legend.onGcodeShowModeChanged(graph::GcodeRenderMode(7));
    // The new mode is stored even though the title, the two extruder rows and their texts stay as
    // mode 1 left them.
    EXPECT_EQ(legend.showMode(), graph::GcodeRenderMode(7));
    EXPECT_EQ(legend.titleLabel()->text(), "Extruder");
    EXPECT_EQ(shownRows(legend), 2);
    EXPECT_EQ(legend.row(0)->textLabel()->text(), "Left Extruder");
}

TEST_F(LegendTest, SwatchesAreTheColoursTheSceneDrawsWith)
{
    // The colour manager is a process-wide singleton, so the legend and this test read the same
    // tables.
    graph::ColorManager* scene = graph::Singleton<graph::ColorManager>::instance();
    GPreviewDetailWgt legend(nullptr);

    // Structure: every row the colour of its own kind (brim before raft, the
    // wiping tower before the wall).
    const graph::GcodeStructure kinds[GPreviewDetailWgt::RowCount] = {
        graph::GcodeStructure(0), graph::GcodeStructure(1),  graph::GcodeStructure(2),  graph::GcodeStructure(3),
        graph::GcodeStructure(4), graph::GcodeStructure(5),  graph::GcodeStructure(7),  graph::GcodeStructure(6),
        graph::GcodeStructure(9), graph::GcodeStructure(8),  graph::GcodeStructure(10), graph::GcodeStructure(11),
        graph::GcodeStructure(12)};
    // Row i must match kinds[i]; values 6/7 and 8/9 are swapped, e.g. row 6 (Brim) uses structure
    // 7 and row 8 (Wiping Tower) uses structure 9.
    legend.onGcodeShowModeChanged(graph::GcodeRenderMode(0));
    for (int i = 0; i < GPreviewDetailWgt::RowCount; ++i)
        EXPECT_EQ(swatchColour(legend.row(i)).name(), toQColor(scene->gcodeStructureColor(kinds[i])).name()) << i;

    legend.onGcodeShowModeChanged(graph::GcodeRenderMode(1));
    EXPECT_EQ(swatchColour(legend.row(0)).name(), toQColor(scene->gcodeExtruderColor(graph::_ET_LEFT)).name());
    EXPECT_EQ(swatchColour(legend.row(1)).name(), toQColor(scene->gcodeExtruderColor(graph::_ET_RIGHT)).name());

    // Speeds: row j stands for the table's entry 10 - j, the fastest first.
    legend.onGcodeShowModeChanged(graph::GcodeRenderMode(3));
    // This guards the index 10 - j below, which needs eleven entries to stay in range.
    ASSERT_EQ(scene->m_speedTable.size(), 11u);
    // Row 0, "150", pairs with entry 10 and row 10, "1", with entry 0, so the table runs slowest
    // first.
    for (int j = 0; j < 11; ++j)
        EXPECT_EQ(swatchColour(legend.row(j)).name(), toQColor(scene->m_speedTable[size_t(10 - j)].color).name()) << j;
}

}  // namespace
