// Placing by hand in the real main window, as a user meets it: tree supports
// dragged from a face that faces down towards the plate in the home and front
// views, wiping towers clicked onto the plate (never onto a model), the status
// bar saying why a placement made nothing, and a single tower on the
// single-extruder machine sliced into the print and shown in the preview.
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "SliceViewTestKit.h"
#include "StatusBar.h"
#include "WorkspaceTestKit.h"
#include "preview/GCtrlWgt.h"
#include "preview/GPreviewDetailWgt.h"
#include "slice/SliceDlgAid.h"
#include "workspace/PrimeTowerDlg.h"
#include "workspace/SupportDlg.h"

namespace {

// A closed solid lofted through rectangular sections (x0, y0, x1, y1, z), shifted by (dx, dy).
void writeLoftStl(const QString& path, const std::vector<std::array<float, 5>>& sections, float dx = 0, float dy = 0)
{
    std::vector<std::array<float, 3>> v;
    for (const auto& s : sections)
        for (const auto& c : {std::array<float, 2>{s[0], s[1]}, std::array<float, 2>{s[2], s[1]},
                              std::array<float, 2>{s[2], s[3]}, std::array<float, 2>{s[0], s[3]}})
            v.push_back({c[0] + dx, c[1] + dy, s[4]});
    std::vector<std::array<int, 3>> f;
    auto quad = [&f](int a, int b, int c, int d) {
        f.push_back({a, b, c});
        f.push_back({a, c, d});
    };
    quad(0, 3, 2, 1);
    const int n = int(sections.size());
    for (int k = 0; k + 1 < n; ++k)
        for (int e = 0; e < 4; ++e)
            quad(4 * k + e, 4 * k + (e + 1) % 4, 4 * (k + 1) + (e + 1) % 4, 4 * (k + 1) + e);
    quad(4 * n - 4, 4 * n - 3, 4 * n - 2, 4 * n - 1);
    writeTrianglesStl(path, v, f);
}

// A 10 mm block under an upside-down frustum: from 10 mm square at 10 mm high
// it widens to 40 mm square at 30 mm, so its four slanted faces face down at
// 53 degrees from straight down (within the 55-degree overhang threshold of
// the supports) and are seen from the front and from the home view.
void writeOverhangStl(const QString& path)
{
    writeLoftStl(path, {{-5, -5, 5, 5, 0}, {-5, -5, 5, 5, 10}, {-20, -20, 20, 20, 30}});
}

// A post under a 40 mm wide flat arm 20 mm up: the arm's underside needs supports.
void writePostAndArmStl(const QString& path, float dy)
{
    writeLoftStl(path, {{-4, -4, 4, 4, 0}, {-4, -4, 4, 4, 20}, {-20, -6, 20, 6, 20}, {-20, -6, 20, 6, 25}}, 0, dy);
}

bool closeColour(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The box of the pixels in which a differs from b within `area`.
QRect differingBox(const QImage& a, const QImage& b, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!closeColour(a.pixel(x, y), b.pixel(x, y), 60))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Moves and extrusions of one layer of a sliced file, by structure.
struct PrintedLayer {
    QRectF tower, model;  // boxes of the extruding moves' end points: the tower's, the model's
};

std::vector<PrintedLayer> printedLayers(const QByteArray& gcode)
{
    std::vector<PrintedLayer> layers;
    QString structure;
    double e = 0;
    const QRegularExpression number("([XYE])(-?[0-9.]+)");
    for (const QByteArray& raw : gcode.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(";layer:")) {
            layers.emplace_back();
            continue;
        }
        if (line.startsWith(";structure:")) {
            structure = line.mid(11);
            continue;
        }
        if (layers.empty() || !(line.startsWith("G1 ") || line.startsWith("G0 ")))
            continue;
        double x = qQNaN(), y = qQNaN(), ne = e;
        for (auto it = number.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const double value = m.captured(2).toDouble();
            if (m.captured(1) == "X")
                x = value;
            else if (m.captured(1) == "Y")
                y = value;
            else
                ne = value;
        }
        const bool extrudes = ne > e && !std::isnan(x) && !std::isnan(y);
        e = ne;
        if (!extrudes)
            continue;
        // The model's own walls and fills (not the brim or the priming rings around everything).
        const bool model = structure.startsWith("shell") || structure.startsWith("infill");
        if (structure != "prime-tower" && !model)
            continue;
        QRectF& box = model ? layers.back().model : layers.back().tower;
        box = box.isNull() ? QRectF(x, y, 1e-6, 1e-6) : box.united(QRectF(x, y, 1e-6, 1e-6));
    }
    return layers;
}

class PlacementWindowTest : public WorkspaceTest {
protected:
    StatusBar* statusBar() { return overlay()->statusBar(); }
    QImage settledShot()
    {
        QImage last = shot();
        spinUntil([&] {
            const QImage next = shot();
            const bool same = next == last;
            last = next;
            return same;
        }, 2000);
        return last;
    }
    void click(QPoint at)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        spinUntil([] { return false; }, 50);
    }
    // A left drag through the view in steps, as a hand moves the mouse.
    void drag(QPoint from, QPoint to)
    {
        QWidget* port = view()->viewport();
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 8; ++i) {
            const QPoint at = from + (to - from) * i / 8;
            QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(port, &move);
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
        spinUntil([] { return false; }, 50);
    }
    // Where the model is on the screen: the pixels that change when it is loaded.
    QRect loadAndFind(const QString& file)
    {
        const QImage empty = settledShot();
        EXPECT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(file));
        EXPECT_TRUE(settle());
        click(QPoint(5, view()->height() - 5));  // nothing picked
        // The overlay's buttons, which change with a model loaded, stay at the view's edges.
        const QRect middle(empty.width() / 5, empty.height() / 6, empty.width() * 3 / 5, empty.height() * 2 / 3);
        return differingBox(settledShot(), empty, middle);
    }
    // A point well inside the model's pixels that the steep-overhang colouring changes: on its
    // faces that face down, as the user sees them marked (and its box, through `box`).
    QPoint steepFaces(QRect* box = nullptr)
    {
        // Marked: faces within 60 degrees of straight down (the angle counts from the plate).
        graph()->setSteepAngle(30);
        QAction* overhang = m_window->action(MainWindow::ActOverhang);
        if (overhang->isChecked())
            overhang->trigger();
        const QImage plain = settledShot();
        overhang->trigger();
        const QImage marked = settledShot();
        const QRect middle(plain.width() / 5, plain.height() / 6, plain.width() * 3 / 5, plain.height() * 2 / 3);
        if (box)
            *box = differingBox(marked, plain, middle);
        auto changed = [&](int x, int y) { return !closeColour(marked.pixel(x, y), plain.pixel(x, y), 60); };
        std::vector<QPoint> inner;
        for (int y = middle.top() + 3; y <= middle.bottom() - 3; ++y)
            for (int x = middle.left() + 3; x <= middle.right() - 3; ++x)
                if (changed(x, y) && changed(x - 3, y) && changed(x + 3, y) && changed(x, y - 3) && changed(x, y + 3))
                    inner.push_back(QPoint(x, y));
        return inner.empty() ? QPoint(-1, -1) : inner[inner.size() / 2];
    }
    bool hintShown(const QString& text)
    {
        return spinUntil([&] { return statusBar()->isVisible() && statusBar()->label().text() == text; }, 5000);
    }

    std::shared_ptr<BoxLog> m_boxes = std::make_shared<BoxLog>();
};

TEST_F(PlacementWindowTest, DragFromAFaceThatFacesDownTowardsThePlateAddsATreeSupport)
{
    Singleton<ConfigMgr>::instance()->autoLayout = false;
    const QString file = QDir(m_dir.path()).filePath("overhang.stl");
    writeOverhangStl(file);
    const QRect model = loadAndFind(file);
    ASSERT_GT(model.width(), 60);
    SupportDlg* panel = overlay()->supportDlg();

    struct Case {
        const char* name;
        MainWindow::Act view;
    };
    const Case cases[] = {{"home view", MainWindow::ActHomeView}, {"front view", MainWindow::ActFrontView}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->action(c.view)->trigger();
        QRect steep;
        const QPoint start = steepFaces(&steep);
        ASSERT_GE(start.x(), 0) << "the slanted faces are seen";
        // Support editing with the tree-like type and the add tool.
        clickThroughView(overlay()->sideMenu()->button(MainSideMenu::Supports));
        ASSERT_EQ(ui()->uiMode(), UiModeSupport);
        clickThroughView(panel->treeButton());
        if (!panel->addButton()->isChecked())
            clickThroughView(panel->addButton());
        ASSERT_EQ(ui()->supportEditMode(), SupportAdd);
        // Pressed on the marked faces, dragged down the screen below the model.
        const QPoint below(start.x(), std::min(view()->height() - 10, steep.bottom() + 150));
        drag(start, below);
        ASSERT_EQ(graph()->getModelSupportCnt(), ++made) << statusBar()->label().text().toStdString();
        EXPECT_FALSE(statusBar()->isVisible() && !statusBar()->progressBar().isVisible())
            << "no hint: " << statusBar()->label().text().toStdString();

        // A drag that starts on a face that faces up says why it made nothing.
        const QPoint onTop(steep.center().x(), model.top() + 4);
        drag(onTop, below);
        EXPECT_EQ(graph()->getModelSupportCnt(), made);
        EXPECT_TRUE(hintShown("Start on a face that faces down, then drag towards the plate."))
            << statusBar()->label().text().toStdString();
        clickThroughView(panel->backButton());
        ASSERT_EQ(ui()->uiMode(), UiModeModel);
    }
    // The hint goes by itself.
    EXPECT_TRUE(spinUntil([this] { return !statusBar()->isVisible(); }, StatusBar::kHintMs + 5000));
}

// Auto Supports makes supports for the picked models when no tool is chosen and
// some are picked, else for every model.
TEST_F(PlacementWindowTest, AutoSupportsGoToThePickedModelsUnlessAToolIsChosen)
{
    // Three models side by side, each with an arm to hold up.
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << QDir(m_dir.path()).filePath(QStringLiteral("arm%1.stl").arg(i));
        writePostAndArmStl(files.back(), float(i - 1) * 25);
    }
    Singleton<ConfigMgr>::instance()->autoLayout = false;
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(files));
    ASSERT_TRUE(settle());
    graph::ModelPtrs models;
    graph()->getModelList(models);
    ASSERT_EQ(models.size(), 3u);
    auto supportsOf = [this](const graph::ModelPtr& m) {
        graph()->setModelSelected({m});
        return graph()->getPickedModelSupportCnt();
    };
    auto answerYes = [this] { answerBox(m_boxes, "Yes"); };

    // Every model gets tree supports first (nothing picked).
    click(QPoint(5, view()->height() - 5));
    clickThroughView(overlay()->sideMenu()->button(MainSideMenu::Supports));
    ASSERT_EQ(ui()->uiMode(), UiModeSupport);
    SupportDlg* panel = overlay()->supportDlg();
    ASSERT_EQ(ui()->supportEditMode(), SupportPick);
    clickThroughView(panel->treeButton());
    clickThroughView(panel->autoButton());
    ASSERT_TRUE(settle());
    for (const graph::ModelPtr& m : models)
        ASSERT_GT(supportsOf(m), 0);

    // Only the middle one picked; switching to linear supports asks to remove the others' kind.
    graph()->setModelSelected({models[1]});
    answerYes();
    clickThroughView(panel->linearButton());
    ASSERT_TRUE(spinUntil([panel] { return panel->linearButton()->isChecked(); }));
    EXPECT_EQ(graph()->getModelSupportCnt(), 0);
    graph()->setModelSelected({models[1]});
    ASSERT_EQ(graph()->getPickedModelCnt(), 1);
    clickThroughView(panel->autoButton());
    ASSERT_TRUE(settle());
    EXPECT_GT(supportsOf(models[1]), 0);
    EXPECT_EQ(supportsOf(models[0]), 0);
    EXPECT_EQ(supportsOf(models[2]), 0);
    EXPECT_EQ(graph()->getCurrentSupportType(), support::Line);

    // With the add tool chosen: every model, after the question about the ones there.
    graph()->setModelSelected({models[1]});
    clickThroughView(panel->addButton());
    ASSERT_EQ(ui()->supportEditMode(), SupportAdd);
    answerYes();
    clickThroughView(panel->autoButton());
    ASSERT_TRUE(settle());
    for (const graph::ModelPtr& m : models)
        EXPECT_GT(supportsOf(m), 0);
}

TEST_F(PlacementWindowTest, SingleTowerIsPrintedAtItsPlaceOnEveryLayerAndShownInThePreview)
{
    ASSERT_EQ(ui()->machineId(), 212);
    const QRect model = loadAndFind(cube("part.stl"));
    ASSERT_GT(model.width(), 20);

    // Tower editing from the side menu, its add tool chosen.
    clickThroughView(overlay()->sideMenu()->button(MainSideMenu::PrimeTower));
    ASSERT_EQ(ui()->uiMode(), UiModePrimeTower);
    PrimeTowerDlg* towers = overlay()->primeTowerDlg();
    ASSERT_TRUE(towers->addButton()->isChecked());
    // Over the model: refused, with the reason.
    click(model.center());
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 0);
    EXPECT_TRUE(hintShown("Place the wiping tower beside the models, not over them."))
        << statusBar()->label().text().toStdString();
    // On the plate in front of it: placed.
    click(QPoint(model.right() + 70, model.center().y()));
    ASSERT_EQ(graph()->getPrimeTowerCnt(), 1);
    float tx = 0, ty = 0;
    ASSERT_TRUE(graph()->getPrimeTowerPosition(graph::_ET_NONE, tx, ty));
    clickThroughView(towers->backButton());
    ASSERT_EQ(ui()->uiMode(), UiModeModel);
    graph::ModelPtrs models;
    graph()->getModelList(models);
    graph()->setModelSelected(models);
    float mx = 0, my = 0, mz = 0;
    graph()->getPickedModelPos(mx, my, mz);
    graph()->clearPickedModel();

    // Sliced from the button and the simple dialog, then previewed.
    whenModal(
        [](QWidget* dialog) {
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == "Slice")
                    b->click();
        },
        30000);
    clickThroughView(overlay()->sliceBtn());
    SliceDlgAid* aid = Singleton<SliceDlgAid>::instance();
    ASSERT_TRUE(spinUntil([aid] { return aid->tmpGcodeValid(); }, 120000));
    ASSERT_TRUE(settle());
    GxFile gx;
    ASSERT_TRUE(gx.read(aid->previewPath()));
    const std::vector<PrintedLayer> layers = printedLayers(gx.gcode());
    ASSERT_GT(layers.size(), 50u) << "20 mm of layers";
    int modelLayers = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE("layer " + std::to_string(i + 1));
        if (layers[i].model.isNull())
            continue;
        ++modelLayers;
        ASSERT_FALSE(layers[i].tower.isNull()) << "no tower on a layer of the model";
        // The tower stands where it was placed, relative to the model (the file's origin is
        // the plate's, not the scene's).
        const QPointF offset = layers[i].tower.center() - layers[i].model.center();
        EXPECT_NEAR(offset.x(), tx - mx, 1.0);
        EXPECT_NEAR(offset.y(), ty - my, 1.0);
        // Above its flared base the tower has the set size (its outer line half a line in).
        if (i > layers.size() / 2) {
            EXPECT_NEAR(layers[i].tower.width(), 15.0 - 0.4, 0.3) << "the set size";
        }
    }
    EXPECT_GT(modelLayers, 90);

    // The preview, its legend naming the tower's colour, and that colour drawn.
    GCtrlWgt* panel = overlay()->gcodeCtrl();
    clickThroughView(panel->previewBtn());
    ASSERT_TRUE(spinUntil([this] { return ui()->uiMode() == UiModeGcode; }, 60000));
    ASSERT_TRUE(settle());
    GPreviewDetailWgt* legend = overlay()->gPreviewDetailWgt();
    ASSERT_TRUE(legend->isVisible());
    QColor towerColour;
    for (int i = 0; i < GPreviewDetailWgt::RowCount; ++i)
        if (legend->row(i)->isVisible() && legend->row(i)->textLabel()->text() == "Wiping Tower") {
            const QRegularExpressionMatch m =
                QRegularExpression("#[0-9a-fA-F]{6}").match(legend->row(i)->swatch()->styleSheet());
            towerColour = QColor(m.captured(0));
        }
    ASSERT_TRUE(towerColour.isValid()) << "a legend row for the tower";
    const QImage preview = settledShot();
    int drawn = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            drawn += closeColour(preview.pixel(x, y), towerColour.rgb(), 45) ? 1 : 0;
    EXPECT_GT(drawn, 100) << "the tower in its colour";
}

}  // namespace
