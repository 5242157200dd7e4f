// The preview panels in the real main window on a real X display, as a user
// meets them after opening a sliced file: where they stand, what the frame
// shows of them, and the layer controls steering the drawing.
#include <QTest>

#include <cmath>
#include <memory>

#include "DisplayKit.h"
#include "GcodeTestKit.h"
#include "MainWindow.h"
#include "OverlayMenu.h"
#include "ViewTestKit.h"
#include "WindowTestKit.h"
#include "WorkspaceTestKit.h"
#include "back/base/Utils.h"
#include "back/core/UiStateMgr.h"
#include "files/LoadDlgMgr.h"
#include "slice/SliceDlgAid.h"
#include "view/GraphicsView.h"

#include <QGLWidget>

namespace {

class PreviewWindowTest : public ShownWindowTest {
protected:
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
    void settleLayout() { deliverQueued(); }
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
    EXPECT_EQ(frame.pixelColor(inFrame(info, QPoint(info->width() - 6, 8))), QColor(57, 62, 77));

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
    EXPECT_GT(changedPixels(first, whole, scene), 200) << "the upper 29 layers are drawn at the top layer only";
    EXPECT_EQ(whole, frame);
}

// A file's path is the user's text: folder and file names that look like
// markup show as typed, and the panel keeps its controls in the view.
TEST_F(PreviewWindowTest, FilePathsThatLookLikeMarkupShowAsTypedAndKeepThePanelInTheView)
{
    const struct {
        const char* name;
        QString folder;  // under the test's folder; empty: none
        QString file;
    } cases[] = {
        {"coloured folder", "<font color=red>red", "a.gcode"},
        {"heading folder", "<h1>big", "b.gcode"},
        {"picture folder", "<img src=x>", "c.gcode"},
        {"huge picture file", "", "<img width=30000 height=30000 src=x>.gcode"},
    };
    OverlayMenu* o = overlay();
    GPreviewWgt* layers = o->gPreviewWgt();
    QLabel* label = layers->fileNameLabel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir dir(m_dir.path());
        if (!c.folder.isEmpty()) {
            ASSERT_TRUE(dir.mkpath(c.folder));
            ASSERT_TRUE(dir.cd(c.folder));
        }
        const QString file = dir.filePath(c.file);
        writeFile(file, gcodeText(3, {}));
        ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{file}));
        ASSERT_TRUE(spinUntil([&file] {
            return ui()->uiMode() == UiModeGcode && !Singleton<TaskMgr>::instance()->isBusy() &&
                   graph()->getGcodeFileName() == file;
        }));
        settleLayout();
        ASSERT_TRUE(layers->isVisible());
        // The name's characters, markup included, laid out as they are: the
        // label wants the width of its text, character by character (and its
        // padding; a dropped tag alone is wider than that).
        const QString shown = label->text();
        EXPECT_NEAR(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(shown), 16)
            << shown.toStdString();
        // Nothing of it in red.
        const QImage drawn = label->grab().toImage();
        int red = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor p = drawn.pixelColor(x, y);
                red += p.red() > 180 && p.green() < 90 && p.blue() < 90;
            }
        EXPECT_EQ(red, 0);
        // Every control of the panel stands inside the view.
        const QRect view = o->rect();
        for (QWidget* w : {static_cast<QWidget*>(layers->showModeBox()), static_cast<QWidget*>(layers->layerBox()),
                           static_cast<QWidget*>(layers->layerSlider()), static_cast<QWidget*>(layers->stepBox()),
                           static_cast<QWidget*>(layers->stepSlider()), static_cast<QWidget*>(label)}) {
            const QRect at(w->mapTo(o, QPoint(0, 0)), w->size());
            EXPECT_TRUE(view.contains(at)) << w->metaObject()->className();
        }
    }
}

// The whole way a user goes: a model named to the window, sliced by the real
// engine through the slice button and the simple dialog, and "Slice Preview"
// on the action panel.
class SlicePreviewWindowTest : public WindowTest {
protected:
    OverlayMenu* overlay() { return window()->overlay(); }
    QPoint inViewport(QWidget* w, QPoint at)
    {
        return window()->view()->mapFromScene(QPointF(w->mapTo(overlay(), at)));
    }
    void clickThroughView(QWidget* w)
    {
        QApplication::setActiveWindow(window());
        QTest::mouseClick(window()->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          inViewport(w, w->rect().center()));
    }
    QImage shot()
    {
        QCoreApplication::processEvents();
        window()->view()->viewport()->repaint();
        QCoreApplication::processEvents();
        return window()->view()->glWidget()->grabFrameBuffer();
    }
    // A little-endian u32 of the sliced file's header.
    static uint32_t headerField(const QByteArray& bytes, int at)
    {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | uint8_t(bytes[at + i]);
        return v;
    }
};

TEST_F(SlicePreviewWindowTest, SlicePreviewShowsThePanelsOverTheSlicedFile)
{
    showWindow();
    const QString stl = path("part.stl");
    writeBoxStl(stl, 0, 0, 0, 20, 20, 6);
    // What the window does with a file named on its command line.
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    ASSERT_TRUE(loader->loadFile(loader->getAcceptedFileList({stl})));
    ASSERT_TRUE(settle());
    SliceBtn* sliceBtn = overlay()->sliceBtn();
    ASSERT_TRUE(spinUntil([sliceBtn] { return sliceBtn->isEnabled(); }));

    whenModal(
        [](QWidget* dialog) {
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == "Slice")
                    b->click();
        },
        30000);
    clickThroughView(sliceBtn);
    SliceDlgAid* aid = Singleton<SliceDlgAid>::instance();
    ASSERT_TRUE(spinUntil([aid] { return aid->tmpGcodeValid(); }, 120000));
    ASSERT_TRUE(settle());
    GCtrlWgt* actions = overlay()->gcodeCtrl();
    ASSERT_TRUE(actions->isVisible());
    EXPECT_EQ(actions->previewBtn()->text(), "Slice Preview");
    clickThroughView(actions->previewBtn());
    ASSERT_TRUE(spinUntil([] { return ui()->uiMode() == UiModeGcode; }, 60000));
    ASSERT_TRUE(settle());
    deliverQueued();  // the panels' queued size adjustments

    OverlayMenu* o = overlay();
    const int W = o->width(), H = o->height();
    GPreviewWgt* layers = o->gPreviewWgt();
    GPreviewDetailWgt* legend = o->gPreviewDetailWgt();
    GInfoWgt* info = o->gInfoWgt();
    ASSERT_TRUE(layers->isVisible());
    ASSERT_TRUE(legend->isVisible());
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(layers->pos(), QPoint((W - layers->width()) / 2, H - layers->height() - 20));
    EXPECT_EQ(legend->pos(), QPoint(20, 116));
    EXPECT_EQ(info->pos(), QPoint(W - info->width() - 20, 20));

    const QImage frame = shot();
    const char* const colours[13] = {"#ffd510", "#f47300", "#f40000", "#0f9f00", "#fbb992", "#188690", "#457cfa",
                                     "#540b67", "#958d4a", "#a9a9a9", "#1f148d", "#e43600", "#8b2222"};
    for (int i = 0; i < 13; ++i) {
        QLabel* swatch = legend->row(i)->swatch();
        EXPECT_EQ(frame.pixelColor(inViewport(swatch, swatch->rect().center())).name(), colours[i]) << i;
    }

    // The controls range over the sliced file's layers and stand at the top.
    QFile sliced(aid->previewPath());
    ASSERT_TRUE(sliced.open(QIODevice::ReadOnly));
    const QByteArray bytes = sliced.readAll();
    ASSERT_GT(bytes.size(), 58);
    const int markers = bytes.mid(int(headerField(bytes, 24))).count(";layer:");
    const int n = graph()->getGcodeLayerCnt();
    ASSERT_GE(n, 20);  // a 6 mm box
    EXPECT_LE(n, markers);
    EXPECT_GE(n, markers - 2);  // layers without segments at the ends are dropped
    EXPECT_EQ(layers->layerSlider()->minimum(), 1);
    EXPECT_EQ(layers->layerSlider()->maximum(), n);
    EXPECT_EQ(layers->layerSlider()->value(), n);
    EXPECT_EQ(layers->layerBox()->value(), n);
    EXPECT_EQ(layers->fileNameLabel()->text(), "part.gx");

    // The header's time and filament.
    const float minutes = float(headerField(bytes, 28)) / 60.0f;
    const float metres = float(headerField(bytes, 32)) * 0.001f;
    ASSERT_GT(metres, 0.0f);
    EXPECT_EQ(info->value(0)->text(), "part.gx");
    EXPECT_EQ(info->value(1)->text(), GInfoWgt::estimateTimeText(minutes));
    EXPECT_TRUE(info->value(2)->text().endsWith(" / " + Utils::toString(metres, 2) + "m"))
        << info->value(2)->text().toStdString();

    // Layer 1: only the first layer is drawn.
    QTest::keyClick(layers->layerSlider(), Qt::Key_Home);
    EXPECT_EQ(layers->layerBox()->value(), 1);
    const float firstHeight = graph()->getGcodeCurHeight();
    EXPECT_GT(firstHeight, 0.0f);
    EXPECT_LT(firstHeight, 0.5f);
    const QImage first = shot();
    QTest::keyClick(layers->layerSlider(), Qt::Key_End);
    const QImage whole = shot();
    int changed = 0;
    for (int y = 0; y < layers->y() - 10; y += 2)
        for (int x = 0; x < first.width(); x += 2)
            changed += first.pixel(x, y) != whole.pixel(x, y);
    EXPECT_GT(changed, 200);
}

}  // namespace

namespace {

// The estimate panel fits a longer estimate at once, not only at the window's next resize.
TEST_F(PreviewWindowTest, EstimatePanelFitsEveryEstimateItShows)
{
    OverlayMenu* o = overlay();
    GInfoWgt* info = o->gInfoWgt();
    const int seconds[] = {23400, 2760, 23400, 600, 360000};
    int n = 0;
    for (int s : seconds) {
        SCOPED_TRACE(s);
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("part%1.gx").arg(n++));
        writeFile(file, gxFile(s, 4120, 0, gcodeText(5, {}, ";right_extruder_material:PLA\n")));
        ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{file}));
        ASSERT_TRUE(spinUntil([] { return ui()->uiMode() == UiModeGcode && !Singleton<TaskMgr>::instance()->isBusy(); }));
        QLabel* time = info->value(1);
        ASSERT_TRUE(spinUntil([&] { return time->text() == GInfoWgt::estimateTimeText(s / 60.0f); }));
        // Every letter of the estimate is within the label and the label within the window.
        ASSERT_TRUE(spinUntil([&] {
            return time->fontMetrics().horizontalAdvance(time->text()) <= time->contentsRect().width() &&
                   info->geometry().right() <= o->width() - 20 && info->size() == info->sizeHint();
        }, 3000)) << time->text().toStdString() << ": " << time->fontMetrics().horizontalAdvance(time->text())
                  << " in " << time->contentsRect().width() << ", panel right " << info->geometry().right()
                  << " of " << o->width() << ", size " << info->width() << " hint " << info->sizeHint().width();
    }
}

}  // namespace

namespace {

// Another program's vase: no layer markers, two solid rings, then a wall that
// rises with every move, and the lift and travel away at the end.
QByteArray vaseGcode(int turns)
{
    QByteArray text = "G28\nG1 X125 Y100 Z0 F1800\n";
    const int steps = 36;
    double e = 0.0;
    auto point = [&](int k, double z) {
        const double a = 2.0 * M_PI * k / steps;
        e += 0.15;
        text += QStringLiteral("G1 X%1 Y%2 Z%3 E%4\n")
                    .arg(100.0 + 25.0 * std::cos(a), 0, 'f', 3)
                    .arg(100.0 + 25.0 * std::sin(a), 0, 'f', 3)
                    .arg(z, 0, 'f', 4)
                    .arg(e, 0, 'f', 4)
                    .toLatin1();
    };
    for (double z : {0.2, 0.4})
        for (int k = 0; k <= steps; ++k)
            point(k, z);
    for (int k = 1; k <= turns * steps; ++k)
        point(k, 0.4 + 0.2 * k / steps);
    text += QStringLiteral("G1 E%1\nG1 Z10\nG1 X0 Y0\n").arg(e - 1.0, 0, 'f', 4).toLatin1();
    return text;
}

// Every turn of the wall is a layer of the slider and is drawn, not only the
// solid rings below it.
TEST_F(PreviewWindowTest, AnotherProgramsVaseShowsItsWallTurnByTurn)
{
    const QString file = QDir(m_dir.path()).filePath("vase.gcode");
    writeFile(file, vaseGcode(40));
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{file}));
    ASSERT_TRUE(spinUntil([] { return ui()->uiMode() == UiModeGcode && !Singleton<TaskMgr>::instance()->isBusy(); }));
    settleLayout();
    GPreviewWgt* layers = overlay()->gPreviewWgt();
    // The two rings, the first turn on the second ring, 39 more turns and the
    // wall's last step; the lift at the end is no layer.
    EXPECT_EQ(layers->layerSlider()->maximum(), 42);
    EXPECT_EQ(layers->layerSlider()->value(), 42);
    EXPECT_EQ(layers->layerBox()->text(), "42 / 8.4mm");
    const QImage top = shot();
    QTest::keyClick(layers->layerSlider(), Qt::Key_Home);
    QTest::keyClick(layers->layerSlider(), Qt::Key_Right);
    EXPECT_EQ(layers->layerBox()->text(), "2 / 0.5944mm");
    const QImage second = shot();
    const QRect scene(0, 0, top.width(), layers->y() - 10);
    EXPECT_GT(changedPixels(top, second, scene), 200) << "the wall above the second layer is not drawn";
}

}  // namespace
