// The layer panel over the real scene: loads through the worker, the panel's
// controls as a user works them, and what reaches the preview model.
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "Exposed.h"
#include "GcodeTestKit.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/FileTasks.h"
#include "preview/GPreviewWgt.h"

namespace {

// Hosts a real GPreviewWgt in a shown 1200×400 widget; its controls are worked through their own
// widgets and the results read back from the panel, the UI state and the scene's G-code model
// through graph().
class LayerPanelTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // One test switches to UiModeGcode; setting UiModeModel both before and after each test
        // starts every test from the model mode.
        ui()->setUiMode(UiModeModel, nullptr);
        m_host = std::make_unique<QWidget>();
        m_host->resize(1200, 400);
        m_panel = new GPreviewWgt(m_host.get());
        m_host->show();
        ASSERT_TRUE(waitExposed(m_host.get()));
    }
    void TearDown() override
    {
        m_host.reset();
        ui()->setUiMode(UiModeModel, nullptr);
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }

    // A G-code file of the layers, layer l with l + 2 extruding moves.
    QString gcode(const QString& name, int layers)
    {
        const QString p = path(name);
        // Layer l gets l + 2 extruding moves, so layers differ in segment count and 120 layers
        // give a top layer of 122 moves.
        writeFile(p, gcodeText(layers, [](int l) { return l + 2; }));
        return p;
    }
    void load(const QStringList& files, bool preview = false)
    {
        // preview is true only for the sliced .gx loaded as the slice preview; plain files pass
        // false.
        m_load.setArgs(files, graph::GTimeParam(), preview);
        ASSERT_TRUE(runTask(&m_load));
    }
    // The segment count of each layer as the scene gives it (index l - 1).
    static std::vector<unsigned> segmentCounts()
    {
        std::vector<unsigned> counts;
        // Layers are numbered from 1; stepping the scene through each layer leaves it on the top
        // layer, so the tests call this before moving any control.
        for (int l = 1; l <= graph()->getGcodeLayerCnt(); ++l) {
            graph()->setGcodeCurLayer(l);
            counts.push_back(graph()->getGcodeCurrentLayerPathCount());
        }
        return counts;
    }
    // The panel names the file by its path, shortened in the middle when the
    // temporary folder's random name makes it too wide.
    void expectNamedAfter(const QString& path)
    {
        const QString shown = m_panel->fileNameLabel()->text();
        // U+2026 is the ellipsis the label puts in place of the cut middle; the text passes if it
        // is the whole path, or a head of it, the ellipsis and a tail ending in the file's name.
        const QStringList halves = shown.split(QChar(0x2026));
        EXPECT_TRUE(shown == path || (halves.size() == 2 && path.startsWith(halves[0]) &&
                                      halves[1].endsWith("/" + QFileInfo(path).fileName())))
            << shown.toStdString();
    }
    // The suffix gives the current layer's top height at 0.2 mm a layer: 120 layers give " /
    // 24mm", 8 give " / 1.6mm".
    void expectLayerControls(int min, int max, int value, const QString& suffix)
    {
        for (QSpinBox* box : {m_panel->layerBox()}) {
            EXPECT_EQ(box->minimum(), min);
            EXPECT_EQ(box->maximum(), max);
            EXPECT_EQ(box->value(), value);
            EXPECT_EQ(box->suffix(), suffix);
        }
        EXPECT_EQ(m_panel->layerSlider()->minimum(), min);
        EXPECT_EQ(m_panel->layerSlider()->maximum(), max);
        EXPECT_EQ(m_panel->layerSlider()->value(), value);
    }
    void expectStepControls(int count)
    {
        // After a layer change the step controls stand at that layer's full count and the scene
        // draws that many paths, so the layer is drawn whole.
        EXPECT_EQ(m_panel->stepBox()->maximum(), count);
        EXPECT_EQ(m_panel->stepBox()->value(), count);
        EXPECT_EQ(m_panel->stepSlider()->maximum(), count);
        EXPECT_EQ(m_panel->stepSlider()->value(), count);
        EXPECT_EQ(graph()->getGcodeCurrentLayerPath(), unsigned(count));
    }

    std::unique_ptr<QWidget> m_host;
    GPreviewWgt* m_panel = nullptr;
    TaskLoadFile m_load;
};

TESTKIT_SUITE_SHARES_PROCESS(LayerPanelTest);

TEST_F(LayerPanelTest, LoadShowsEveryLayerWithTheTopLayerDrawnWhole)
{
    // A load that brings no G-code preview: nothing to range over.
    load({cube("c.stl")});
    ASSERT_EQ(graph()->getGcodeLayerCnt(), 0);
    expectLayerControls(0, 0, 0, " / 0mm");
    expectStepControls(0);

    const QString file = gcode("part.gcode", 120);
    load({file});
    ASSERT_EQ(graph()->getGcodeLayerCnt(), 120);
    // 120 × 0.2 = 24 mm, with both slider and box at the top layer.
    expectLayerControls(1, 120, 120, " / 24mm");
    EXPECT_NEAR(graph()->getGcodeCurHeight(), 24.0f, 1e-4);
    const unsigned top = graph()->getGcodeCurrentLayerPathCount();
    // At least, not equal: the scene's count may hold paths beyond the 122 extruding moves.
    EXPECT_GE(top, 122u);  // the top layer's 122 extruding moves
    expectStepControls(int(top));
    expectNamedAfter(file);
}

TEST_F(LayerPanelTest, LayerSliderShowsLayersUpToItAndStepsFollowThatLayer)
{
    load({gcode("part.gcode", 120)});
    const std::vector<unsigned> counts = segmentCounts();
    ASSERT_EQ(counts.size(), 120u);
    // Layers 37 and 120 must differ in count, or the step check below could not tell the new layer
    // from the top one.
    ASSERT_NE(counts[36], counts[119]);
    // Slider value l maps to counts[l − 1]; layer 37 at 0.2 mm a layer ends at 7.4 mm.
    m_panel->layerSlider()->setValue(37);
    EXPECT_EQ(m_panel->layerBox()->value(), 37);
    EXPECT_EQ(m_panel->layerBox()->suffix(), " / 7.4mm");
    EXPECT_NEAR(graph()->getGcodeCurHeight(), 7.4f, 1e-4);
    expectStepControls(int(counts[36]));

    m_panel->layerSlider()->setValue(1);
    EXPECT_EQ(m_panel->layerBox()->suffix(), " / 0.2mm");
    expectStepControls(int(counts[0]));
}

TEST_F(LayerPanelTest, TypingALayerUpdatesAtEveryChangeAndOnceMoreWhenEditingEnds)
{
    load({gcode("part.gcode", 30)});
    const std::vector<unsigned> counts = segmentCounts();
    ASSERT_EQ(counts.size(), 30u);
    // Typing goes into the spin box's own line edit, so each keystroke changes the value as a
    // user's would.
    QLineEdit* edit = m_panel->layerBox()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    // With the text selected, "1" replaces it and moves to layer 1 at once; "2" then makes 12, at
    // 12 × 0.2 = 2.4 mm.
    QTest::keyClicks(edit, "1");
    EXPECT_EQ(m_panel->layerSlider()->value(), 1);
    EXPECT_NEAR(graph()->getGcodeCurHeight(), 0.2f, 1e-4);
    QTest::keyClicks(edit, "2");
    EXPECT_EQ(m_panel->layerSlider()->value(), 12);
    EXPECT_EQ(m_panel->layerBox()->suffix(), " / 2.4mm");
    EXPECT_NEAR(graph()->getGcodeCurHeight(), 2.4f, 1e-4);
    expectStepControls(int(counts[11]));

    // Drawn in part meanwhile; leaving the box (editing ends, the value
    // stays) draws layer 12 whole again.
    m_panel->stepSlider()->setValue(1);
    // Confirms the one-step limit took hold, so the check after the focus-out shows it undone.
    ASSERT_EQ(graph()->getGcodeCurrentLayerPath(), 1u);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(m_panel->layerBox(), &leave);
    EXPECT_EQ(m_panel->layerSlider()->value(), 12);
    expectStepControls(int(counts[11]));
}

TEST_F(LayerPanelTest, StepSliderAndBoxKeepInStepAndLimitTheTopLayer)
{
    load({gcode("part.gcode", 10)});
    const unsigned top = graph()->getGcodeCurrentLayerPathCount();
    ASSERT_GT(top, 3u);
    // Step 0 hides the top layer's paths but keeps the height at 10 × 0.2 = 2 mm.
    m_panel->stepSlider()->setValue(0);
    EXPECT_EQ(m_panel->stepBox()->value(), 0);
    EXPECT_EQ(graph()->getGcodeCurrentLayerPath(), 0u);
    // The layers below stay shown.
    EXPECT_NEAR(graph()->getGcodeCurHeight(), 2.0f, 1e-4);

    QLineEdit* edit = m_panel->stepBox()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "3");
    EXPECT_EQ(m_panel->stepSlider()->value(), 3);
    EXPECT_EQ(graph()->getGcodeCurrentLayerPath(), 3u);
    // Return keeps the typed count of 3 rather than drawing the layer whole again.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(m_panel->stepSlider()->value(), 3);
    EXPECT_EQ(graph()->getGcodeCurrentLayerPath(), 3u);

    // Only the current layer, still limited to the steps.
    m_panel->currentLayerOnlyBox()->setChecked(true);
    EXPECT_TRUE(graph()->isGcodeCurrentLayerOnly());
    EXPECT_EQ(graph()->getGcodeCurrentLayerPath(), 3u);
}

TEST_F(LayerPanelTest, ColouringAndSwitchesReachTheModelAndTheUiState)
{
    load({gcode("part.gcode", 5)});
    struct Case {
        const char* name;
        QCheckBox* box;
        std::function<bool()> on;
    };
    const Case switches[] = {
        {"current layer only", m_panel->currentLayerOnlyBox(), [] { return graph()->isGcodeCurrentLayerOnly(); }},
        {"retraction", m_panel->retractionBox(), [] { return graph()->isGcodeRetractionVisible(); }},
        {"travel", m_panel->travelBox(), [] { return graph()->isGcodeTravelVisible(); }},
    };
    for (const Case& c : switches) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.box->isChecked());
        // A real click 8 px from the left at mid-height sends the toggle through the box's mouse
        // handling; unchecking then uses setChecked.
        QTest::mouseClick(c.box, Qt::LeftButton, Qt::NoModifier, QPoint(8, c.box->height() / 2));
        EXPECT_TRUE(c.box->isChecked());
        EXPECT_TRUE(c.on());
        c.box->setChecked(false);
        EXPECT_FALSE(c.on());
    }
    QSignalSpy shown(ui(), &UiStateMgr::gcodeShowModeChanged);
    const QStringList texts = {"Structure", "Extruder", "Layer Height", "Speed"};
    // Each index differs from the one before it, so every setCurrentIndex is a change and the spy
    // counts four signals; index i maps to GcodeRenderMode(i).
    for (int index : {3, 1, 2, 0}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(m_panel->showModeBox()->itemText(index), texts[index]);
        m_panel->showModeBox()->setCurrentIndex(index);
        EXPECT_EQ(ui()->gcodeShowMode(), graph::GcodeRenderMode(index));
        EXPECT_EQ(graph()->getGcodeRenderMode(), graph::GcodeRenderMode(index));
    }
    EXPECT_EQ(shown.count(), 4);
}

TEST_F(LayerPanelTest, SettingsArePushedIntoEachNewlyLoadedModel)
{
    load({gcode("first.gcode", 5)});
    // Index 2 is layer height; these four settings must reach the model built by the next load.
    m_panel->showModeBox()->setCurrentIndex(2);
    m_panel->retractionBox()->setChecked(true);
    m_panel->travelBox()->setChecked(true);
    m_panel->currentLayerOnlyBox()->setChecked(true);

    load({gcode("second.gcode", 8)});
    EXPECT_EQ(graph()->getGcodeRenderMode(), graph::GcodeRenderMode(2));
    EXPECT_TRUE(graph()->isGcodeRetractionVisible());
    EXPECT_TRUE(graph()->isGcodeTravelVisible());
    EXPECT_TRUE(graph()->isGcodeCurrentLayerOnly());
    expectLayerControls(1, 8, 8, " / 1.6mm");

    // Entering the preview again: back to structure with every switch off.
    m_panel->reset();
    EXPECT_EQ(m_panel->showModeBox()->count(), 4);
    EXPECT_EQ(m_panel->showModeBox()->itemText(2), "Layer Height");
    EXPECT_EQ(m_panel->showModeBox()->currentIndex(), 0);
    EXPECT_EQ(ui()->gcodeShowMode(), graph::GcodeRenderMode(0));
    EXPECT_EQ(graph()->getGcodeRenderMode(), graph::GcodeRenderMode(0));
    for (QCheckBox* box : {m_panel->currentLayerOnlyBox(), m_panel->retractionBox(), m_panel->travelBox()})
        EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(graph()->isGcodeRetractionVisible());
    EXPECT_FALSE(graph()->isGcodeTravelVisible());
    EXPECT_FALSE(graph()->isGcodeCurrentLayerOnly());
}

TEST_F(LayerPanelTest, LoadWhileHiddenUpdatesThePanelAtItsNextShow)
{
    load({gcode("first.gcode", 5)});
    m_panel->hide();
    const QString second = gcode("second.gcode", 9);
    load({second});
    // Hidden: still the first file's controls (the model is the second's).
    expectLayerControls(1, 5, 5, " / 1mm");
    const QString hidden = m_panel->fileNameLabel()->text();
    EXPECT_TRUE(hidden.endsWith("/first.gcode")) << hidden.toStdString();
    // Showing the panel brings in the second file's layers, 9 × 0.2 = 1.8 mm, and its name.
    m_panel->show();
    expectLayerControls(1, 9, 9, " / 1.8mm");
    expectNamedAfter(second);
}

TEST_F(LayerPanelTest, NameIsTheSlicePreviewsOrTheFilesPathElidedInTheMiddle)
{
    // The preview of a slice of the scene's models is named after the scene.
    load({cube("bracket.stl")});
    // The panel is hidden for the preview load and read after show, the path that refreshes it;
    // the name comes out as bracket.gx, not slice_1234.
    ui()->setUiMode(UiModeGcode, nullptr);
    m_panel->hide();
    const QString sliced = path("slice_1234.gx");
    writeFile(sliced, gxFile(60, 1000, 0, gcodeText(3)));
    load({sliced}, true);
    m_panel->show();
    EXPECT_EQ(m_panel->fileNameLabel()->text(), "bracket.gx");

    // A file from disk shows its whole path, shortened in the middle.
    const QString deep = path(QString(40, 'd') + "/" + QString(60, 'e'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString file = QDir(deep).filePath("long_named_part.gcode");
    writeFile(file, gcodeText(3));
    load({file});
    const QString shown = m_panel->fileNameLabel()->text();
    // The width budget is the layers label plus 376 px; the full path must exceed it for eliding
    // to be exercised, and the shown text must fit within it.
    const int room = m_panel->layersLabel()->width() + 376;
    ASSERT_GT(m_panel->fontMetrics().horizontalAdvance(file), room);
    EXPECT_LE(m_panel->fontMetrics().horizontalAdvance(shown), room);
    // Exactly one ellipsis splits the text into a head of the path and a tail that keeps the whole
    // file name.
    const QStringList halves = shown.split(QChar(0x2026));
    ASSERT_EQ(halves.size(), 2) << shown.toStdString();
    EXPECT_TRUE(file.startsWith(halves[0]));
    EXPECT_TRUE(file.endsWith(halves[1]));
    EXPECT_TRUE(shown.endsWith("long_named_part.gcode"));
}

}  // namespace
