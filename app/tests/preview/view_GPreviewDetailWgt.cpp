// The legend's layer heights over the real scene: the heights of loaded files
// and the range the scene colours the layers by.
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

#include "Exposed.h"
#include "render/ColorManager.h"
#include "GcodeTestKit.h"
#include "render/Singleton.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/FileTasks.h"
#include "preview/GPreviewDetailWgt.h"

namespace {

// Hosts a real GPreviewDetailWgt in a shown 400×700 widget, so titles, row texts and swatch styles
// are read from laid-out widgets while loads go through TaskLoadFile into the scene's
// ColorManager.
class HeightLegendTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_host = std::make_unique<QWidget>();
        m_host->resize(400, 700);
        // Parented to m_host, so resetting m_host in TearDown deletes the legend with it; m_legend
        // is never freed on its own.
        m_legend = new GPreviewDetailWgt(m_host.get());
        m_host->show();
        ASSERT_TRUE(waitExposed(m_host.get()));
    }
    void TearDown() override
    {
        m_host.reset();
        // One test switches to xx_XX; restoring en_US keeps the English texts the other tests
        // compare, such as "Infill" and "Variable Layer Height(mm)".
        ConfigMgr::useLanguage("en_US");
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    static graph::ColorManager* scene() { return graph::Singleton<graph::ColorManager>::instance(); }

    // A file whose layer l (of `layers`) is `height(l)` mm high.
    void load(const QString& name, int layers, const std::function<float(int)>& height)
    {
        const QString p = path(name);
        // Layers are numbered from 1: with height 0.1·l and 4 layers the rows run from 0.4 down to
        // 0.1.
        writeFile(p, gcodeText(layers, {}, {}, height));
        m_load.setArgs({p}, graph::GTimeParam(), false);
        ASSERT_TRUE(runTask(&m_load));
    }
    QStringList rowTexts(int n = 11)
    {
        QStringList texts;
        for (int i = 0; i < n; ++i)
            texts << m_legend->row(i)->textLabel()->text();
        return texts;
    }
    static std::pair<float, float> sceneRange()
    {
        // The table's front holds the low end and its back the high end of the range the scene
        // colours layers by; the table must not be empty.
        return {scene()->m_heightTable.front().value, scene()->m_heightTable.back().value};
    }

    std::unique_ptr<QWidget> m_host;
    GPreviewDetailWgt* m_legend = nullptr;
    TaskLoadFile m_load;
};

TESTKIT_SUITE_SHARES_PROCESS(HeightLegendTest);

TEST_F(HeightLegendTest, HeightRowsSpreadOverTheFilesHeightsAndAtLeastPointTwoToPointFour)
{
    // Without a file the rows and the scene's range stay as they are.
    const auto before = sceneRange();
    const QStringList kinds = rowTexts();
    ASSERT_EQ(kinds.front(), "Infill");
    // Mode 2 is the layer-height mode; the title follows the mode even when nothing is loaded.
    ui()->setGcodeShowMode(graph::GcodeRenderMode(2));
    EXPECT_EQ(m_legend->titleLabel()->text(), "Variable Layer Height(mm)");
    EXPECT_EQ(rowTexts(), kinds);
    EXPECT_EQ(sceneRange(), before);

    struct Case {
        const char* name;
        float low, high;  // the file's layer heights, first and last layer
        QStringList rows;
        float rangeLow, rangeHigh;
    };
    // The range is the file's heights widened to at least 0.2–0.4, and the 11 rows step down from
    // its top in tenths: "across" 0.1–0.3 gives 0.1–0.4, step (0.4 − 0.1)/10 = 0.03; "above"
    // 0.3–0.5 gives 0.2–0.5, step 0.03.
    const Case cases[] = {
        {"all 0.2", 0.2f, 0.2f,
         {"0.4", "0.38", "0.36", "0.34", "0.32", "0.3", "0.28", "0.26", "0.24", "0.22", "0.2"}, 0.2f, 0.4f},
        {"across", 0.1f, 0.3f,
         {"0.4", "0.37", "0.34", "0.31", "0.28", "0.25", "0.22", "0.19", "0.16", "0.13", "0.1"}, 0.1f, 0.4f},
        {"beyond on both sides", 0.05f, 0.6f,
         {"0.6", "0.545", "0.49", "0.435", "0.38", "0.325", "0.27", "0.215", "0.16", "0.105", "0.05"}, 0.05f, 0.6f},
        {"below", 0.05f, 0.15f,
         {"0.4", "0.365", "0.33", "0.295", "0.26", "0.225", "0.19", "0.155", "0.12", "0.085", "0.05"}, 0.05f, 0.4f},
        {"above", 0.3f, 0.5f,
         {"0.5", "0.47", "0.44", "0.41", "0.38", "0.35", "0.32", "0.29", "0.26", "0.23", "0.2"}, 0.2f, 0.5f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded while the legend shows heights: it describes the new file.
        load(QString("h%1.gcode").arg(n++), 6, [&c](int l) { return c.low + (c.high - c.low) * float(l - 1) / 5; });
        EXPECT_EQ(rowTexts(), c.rows);
        EXPECT_NEAR(sceneRange().first, c.rangeLow, 1e-6);
        EXPECT_NEAR(sceneRange().second, c.rangeHigh, 1e-6);
        // Row j in the colour of the scene's entry 10 - j.
        for (int j = 0; j < 11; ++j) {
            // Row 0 shows the top of the range while the table rises from its front, hence the
            // reversed index.
            const graph::Color& entry = scene()->m_heightTable[size_t(10 - j)].color;
            QLabel* swatch = m_legend->row(j)->swatch();
            // The swatch carries its colour in its style sheet as QColor::name(), the #rrggbb
            // form.
            EXPECT_TRUE(swatch->styleSheet().contains(QColor::fromRgbF(entry.r, entry.g, entry.b).name())) << j;
        }
    }
}

TEST_F(HeightLegendTest, LoadsRecomputeHeightsOnlyInTheHeightMode)
{
    load("thin.gcode", 4, [](int) { return 0.1f; });
    // Mode 3 is speed; the load that follows must leave the thin file's height rows and the
    // scene's range untouched.
    ui()->setGcodeShowMode(graph::GcodeRenderMode(3));
    const QStringList speeds = rowTexts();
    const auto range = sceneRange();
    load("thick.gcode", 4, [](int) { return 0.6f; });
    EXPECT_EQ(rowTexts(), speeds);
    EXPECT_EQ(sceneRange(), range);

    ui()->setGcodeShowMode(graph::GcodeRenderMode(2));
    // Recomputed from the thick file on entering the mode: 0.6 lies above 0.4, so it becomes the
    // top, while the bottom stays at the 0.2 floor.
    EXPECT_EQ(rowTexts().front(), "0.6");
    EXPECT_EQ(rowTexts().back(), "0.2");
    EXPECT_NEAR(sceneRange().first, 0.2f, 1e-6);
    EXPECT_NEAR(sceneRange().second, 0.6f, 1e-6);
}

TEST_F(HeightLegendTest, LanguageChangeTranslatesTheTitleAndKeepsTheHeights)
{
    load("part.gcode", 4, [](int l) { return 0.1f * float(l); });
    ui()->setGcodeShowMode(graph::GcodeRenderMode(2));
    const QStringList heights = rowTexts();
    ASSERT_EQ(heights.front(), "0.4");
    ASSERT_EQ(heights.back(), "0.1");
    // The xx_XX translation prefixes texts with X; the title changes only after the switch is
    // processed, so the test waits up to 30 s.
    ConfigMgr::useLanguage("xx_XX");
    ASSERT_TRUE(spinUntil([this] { return m_legend->titleLabel()->text() == "XVariable Layer Height(mm)"; }, 30000));
    EXPECT_EQ(rowTexts(), heights);

    ui()->setGcodeShowMode(graph::GcodeRenderMode(0));
    EXPECT_EQ(m_legend->titleLabel()->text(), "XStructure");
    // In structure mode the legend has a thirteenth row, index 12, beyond the eleven height rows.
    EXPECT_EQ(m_legend->row(12)->textLabel()->text(), "Others");
}

}  // namespace
