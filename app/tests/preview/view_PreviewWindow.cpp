// The preview panels in the real main window on a real X display, as a user
// meets them after opening a sliced file: where they stand, what the frame
// shows of them, and the layer controls steering the drawing.
#include <QTest>

#include <memory>

#include "GcodeTestKit.h"
#include "MainWindow.h"
#include "OverlayMenu.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "files/LoadDlgMgr.h"
#include "view/GraphicsView.h"

#include <QGLWidget>

namespace {

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ConfigMgr* config = Singleton<ConfigMgr>::instance();
        config->language = "en_US";
        TextMgr::retranslate();
        config->windowRect = QRect(30, 30, 1210, 820);
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QApplication::setActiveWindow(m_window.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        Singleton<GraphMgr>::instance()->newProj();
        m_window->close();
        m_window.reset();
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    static GraphMgr* graph() { return Singleton<GraphMgr>::instance(); }
    OverlayMenu* overlay() { return m_window->overlay(); }
    GraphicsView* view() { return m_window->view(); }
    // The view's own frame, overlay included.
    QImage shot()
    {
        QCoreApplication::processEvents();
        view()->viewport()->repaint();
        QCoreApplication::processEvents();
        return view()->glWidget()->grabFrameBuffer();
    }
    // A point of an overlay widget in the view's frame.
    QPoint inFrame(QWidget* w, QPoint at) { return view()->mapFromScene(QPointF(w->mapTo(overlay(), at))); }
    // Panels resize themselves through queued calls; the overlay places them then.
    void settleLayout() { spinUntil([] { return false; }, 300); }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(PreviewWindowTest, OpenedSlicedFileShowsThePanelsAndTheLayerControlsSteerTheDrawing)
{
    const QString file = QDir(m_dir.path()).filePath("tower.gx");
    writeFile(file, gxFile(5400, 4120, 0, gcodeText(30, {}, ";right_extruder_material:PLA\n")));
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{file}));
    ASSERT_TRUE(spinUntil([] { return ui()->uiMode() == UiModeGcode && !Singleton<TaskMgr>::instance()->isBusy(); }));
    settleLayout();

    OverlayMenu* o = overlay();
    const int W = o->width(), H = o->height();
    GPreviewWgt* layers = o->gPreviewWgt();
    GPreviewDetailWgt* legend = o->gPreviewDetailWgt();
    GInfoWgt* info = o->gInfoWgt();
    for (QWidget* w : {static_cast<QWidget*>(layers), static_cast<QWidget*>(legend), static_cast<QWidget*>(info)})
        ASSERT_TRUE(w->isVisible()) << w->metaObject()->className();
    EXPECT_EQ(layers->pos(), QPoint((W - layers->width()) / 2, H - layers->height() - 20));
    EXPECT_EQ(legend->pos(), QPoint(20, 116));
    EXPECT_EQ(info->pos(), QPoint(W - info->width() - 20, 20));
    // Each panel fits what it shows.
    EXPECT_EQ(layers->size(), QSize(layers->sizeHint().width(), 130));
    EXPECT_EQ(info->size(), info->sizeHint());


    // The frame shows the legend's thirteen swatches in the structure colours
    // and the panels' dark fill.
    const QImage frame = shot();
    const char* const colours[13] = {"#ffd510", "#f47300", "#f40000", "#0f9f00", "#fbb992", "#188690", "#457cfa",
                                     "#540b67", "#958d4a", "#a9a9a9", "#1f148d", "#e43600", "#8b2222"};
    for (int i = 0; i < 13; ++i) {
        QLabel* swatch = legend->row(i)->swatch();
        EXPECT_EQ(frame.pixelColor(inFrame(swatch, swatch->rect().center())).name(), colours[i]) << i;
    }
    EXPECT_EQ(frame.pixelColor(inFrame(layers, QPoint(6, layers->height() / 2))), QColor(57, 62, 77));
    EXPECT_EQ(frame.pixelColor(inFrame(info, QPoint(6, 8))), QColor(57, 62, 77));

    // The estimate of the file's header.
    EXPECT_EQ(info->value(0)->text(), "tower.gx");
    EXPECT_EQ(info->value(1)->text(), "1 Hours 30 Minutes");
    EXPECT_EQ(info->value(2)->text(), "12.29g / 4.12m");

    // The layer controls range over the file's layers and stand at the top.
    EXPECT_EQ(layers->layerSlider()->minimum(), 1);
    EXPECT_EQ(layers->layerSlider()->maximum(), 30);
    EXPECT_EQ(layers->layerSlider()->value(), 30);
    EXPECT_EQ(layers->layerBox()->text(), "30 / 6mm");

    // Layer 1: only the first layer is drawn.
    QTest::keyClick(layers->layerSlider(), Qt::Key_Home);
    EXPECT_EQ(layers->layerBox()->text(), "1 / 0.2mm");
    EXPECT_NEAR(graph()->getGcodeCurHeight(), 0.2f, 1e-5);
    const QImage first = shot();
    // Back to the top: the tower is drawn again, the same frame as before.
    QTest::keyClick(layers->layerSlider(), Qt::Key_End);
    const QImage whole = shot();
    const QRect scene(0, 0, frame.width(), layers->y() - 10);
    int changed = 0;
    for (int y = scene.top(); y < scene.bottom(); y += 2)
        for (int x = scene.left(); x < scene.right(); x += 2)
            changed += first.pixel(x, y) != whole.pixel(x, y);
    EXPECT_GT(changed, 200) << "the upper 29 layers are drawn at the top layer only";
    EXPECT_EQ(whole, frame);
}

}  // namespace
