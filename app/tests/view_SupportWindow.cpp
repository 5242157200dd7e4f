// Supports, the height clip and wiping towers in the real main window, as a
// user meets them: a T whose arms overhang, seen from below with the view's
// fixed bottom camera, edited by clicks and keys through the 3D view; the
// project saved and opened again; the scene sliced by the real engine.
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BoxTestKit.h"
#include "SliceTestKit.h"
#include "WorkspaceTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/profile/DataMgr.h"
#include "back/profile/SliceMgr.h"

namespace {

// Pixels of a that differ from b by more than a trace.
int differingPixels(const QImage& a, const QImage& b, const QRect& within)
{
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60)
                ++n;
        }
    return n;
}

// The box of the pixels in which a differs from b, looked for within `area`.
QRect changedBox(const QImage& a, const QImage& b, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

class SupportWindowTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // The T stands as written: no laying on its largest face.
        Singleton<ConfigMgr>::instance()->autoLayout = false;
        m_window->action(MainWindow::ActBottomView)->trigger();
        m_empty = settledShot();
        const QString tee = QDir(m_dir.path()).filePath("tee.stl");
        writeTeeStl(tee);
        ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(tee));
        ASSERT_TRUE(settle());
        clickThroughView(QPoint(5, view()->height() - 5));  // nothing picked
        m_bare = settledShot();
        // Seen from below: the arms' undersides 80 mm across, the stem's foot
        // between them, in the middle of the view (the overlay's widgets, which
        // change with a model loaded, stay at its edges).
        const QRect middle(m_bare.width() / 4, m_bare.height() / 5, m_bare.width() / 2, m_bare.height() * 3 / 5);
        m_model = changedBox(m_bare, m_empty, middle);
        ASSERT_GT(m_model.width(), 100);
    }
    // The view's frame once the worker's tasks have ended and what the last step
    // queued has been delivered.
    QImage settledShot()
    {
        EXPECT_TRUE(settle());
        return shot();
    }
    // A point of the left arm's underside, 35 mm from the middle.
    QPoint leftArm() const { return QPoint(m_model.left() + m_model.width() / 16, m_model.center().y()); }
    void clickThroughView(QPoint at)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(settle());
    }
    void clickButton(QWidget* w) { WorkspaceTest::clickThroughView(w); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QApplication::setActiveWindow(m_window.get());
        QTest::keyClick(m_window.get(), k, m);
        QCoreApplication::processEvents();
    }
    // Changed pixels left and right of the stem's column, and inside it.
    void sides(const QImage& with, const QImage& without, int& left, int& middle, int& right) const
    {
        const int third = m_model.width() * 14 / 80;  // the stem's top is 28 of the 80 mm
        const QRect l(m_model.left(), m_model.top(), m_model.width() / 2 - third, m_model.height());
        const QRect m(m_model.center().x() - third / 2, m_model.top(), third, m_model.height());
        const QRect r(m_model.center().x() + third, m_model.top(), m_model.width() / 2 - third, m_model.height());
        left = differingPixels(with, without, l);
        middle = differingPixels(with, without, m);
        right = differingPixels(with, without, r);
    }
    // Slices the scene with the real engine; the G-code of the output.
    QByteArray sliceScene()
    {
        graph::ModelPtrs models;
        graph()->getModelList(models);
        const QString engine = Utils::joinPath(Singleton<PathMgr>::instance()->engineDir(), "dezeduri.exe");
        engine::SliceProfile profile = defaultSliceProfile(m_dir.path(), engine);
        profile.supportExtruder = 1;
        graph::GTimeParam time;
        DataMgr::getTimeParam(212, time);
        QString out = QDir(m_dir.path()).filePath("tee.gx");
        const int result = Singleton<SliceMgr>::instance()->slice(models, profile, time, nullptr, out, nullptr,
                                                                  nullptr);
        EXPECT_EQ(result, 0) << Singleton<SliceMgr>::instance()->errorString().toStdString();
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // X of every extruding move of the structures whose name starts with `name`,
    // relative to the middle of the model's outer walls.
    static std::vector<double> structureXs(const QByteArray& gcode, const QString& name)
    {
        std::vector<double> xs, walls;
        QString current;
        const QRegularExpression move("^G1 .*X([-0-9.]+).*E[-0-9.]+");
        for (const QByteArray& raw : gcode.split('\n')) {
            const QString line = QString::fromLatin1(raw).trimmed();
            if (line.startsWith(";structure:")) {
                current = line.mid(11);
                continue;
            }
            const QRegularExpressionMatch m = move.match(line);
            if (!m.hasMatch())
                continue;
            if (current.startsWith(name))
                xs.push_back(m.captured(1).toDouble());
            else if (current.startsWith("shell-outer"))
                walls.push_back(m.captured(1).toDouble());
        }
        if (walls.empty())
            return {};
        const auto [lo, hi] = std::minmax_element(walls.begin(), walls.end());
        const double middle = (*lo + *hi) / 2;
        for (double& x : xs)
            x -= middle;
        return xs;
    }

    QImage m_empty, m_bare;
    QRect m_model;
    std::shared_ptr<BoxLog> m_boxes = std::make_shared<BoxLog>();
};

TEST_F(SupportWindowTest, TreeSupportsClipAndTowerThroughTheWindowAndThePrint)
{
    // Support editing from the Edit menu; tree-like supports, automatic.
    QAction* supports = m_window->action(MainWindow::ActSupports);
    ASSERT_TRUE(supports->isEnabled());
    supports->trigger();
    ASSERT_EQ(ui()->uiMode(), UiModeSupport);
    SupportDlg* panel = overlay()->supportDlg();
    ASSERT_TRUE(panel->isVisible());
    clickButton(panel->treeButton());
    const QImage editing = settledShot();
    clickButton(panel->autoButton());
    ASSERT_TRUE(settle());
    const int made = graph()->getModelSupportCnt();
    ASSERT_GT(made, 0);
    const QImage with = settledShot();
    int left = 0, middle = 0, right = 0;
    sides(with, editing, left, middle, right);
    EXPECT_GT(left, 300) << "supports under the left arm";
    EXPECT_GT(right, 300) << "supports under the right arm";
    EXPECT_LT(middle, std::min(left, right) / 4) << "none under the stem";

    // Ctrl+Z takes them away, Ctrl+Y puts them back.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(graph()->getModelSupportCnt(), 0);
    EXPECT_LT(differingPixels(settledShot(), editing, m_model), 50);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(graph()->getModelSupportCnt(), made);
    EXPECT_LT(differingPixels(settledShot(), with, m_model), 50);

    // The height typed at mid-height clips the models: below it they turn translucent.
    QLineEdit* height = overlay()->hideHeightWgt()->heightField();
    ASSERT_TRUE(height->isVisible());
    EXPECT_EQ(height->text(), "0.00");
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, "25");
    QTest::keyClick(height, Qt::Key_Return);
    EXPECT_EQ(overlay()->hideHeightWgt()->slider()->value(), 250);
    const QImage clipped = settledShot();
    EXPECT_GT(differingPixels(clipped, with, m_model), 500);

    // Back to model editing: the whole period is one step.
    clickButton(panel->backButton());
    ASSERT_EQ(ui()->uiMode(), UiModeModel);
    EXPECT_EQ(graph()->getModelSupportCnt(), made);

    // A wiping tower where the plate is clicked, with the panel's add tool.
    m_window->action(MainWindow::ActPrimeTower)->trigger();
    ASSERT_EQ(ui()->uiMode(), UiModePrimeTower);
    PrimeTowerDlg* towers = overlay()->primeTowerDlg();
    ASSERT_TRUE(towers->isVisible());
    EXPECT_TRUE(towers->addButton()->isChecked());
    const QImage noTower = settledShot();
    const QPoint plate(m_model.center().x(), std::min(view()->height() - 40, m_model.bottom() + 120));
    clickThroughView(plate);
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 1);
    clickButton(towers->backButton());
    ASSERT_EQ(ui()->uiMode(), UiModeModel);
    const QImage withTower = settledShot();
    EXPECT_GT(differingPixels(withTower, noTower, QRect(QPoint(0, 0), withTower.size())), 300);

    // Saved, closed and opened again: the same supports and tower, drawn alike.
    const QString project = QDir(m_dir.path()).filePath("tee.kvx");
    whenModal([&project](QWidget* d) { answerFileDialog(d, project); });
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(QFile::exists(project));
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(graph()->getModelCnt(), 0);
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(project));
    ASSERT_TRUE(settle());
    m_window->action(MainWindow::ActBottomView)->trigger();
    clickThroughView(QPoint(5, view()->height() - 5));
    EXPECT_EQ(graph()->getModelSupportCnt(), made);
    EXPECT_EQ(graph()->getPrimeTowerCnt(), 1);
    EXPECT_LT(differingPixels(settledShot(), withTower, QRect(QPoint(0, 0), withTower.size())), 200);

    // Printed as support structures, under the arms.
    const std::vector<double> xs = structureXs(sliceScene(), "tree-support");
    ASSERT_GT(xs.size(), 20u);
    const long under = std::count_if(xs.begin(), xs.end(), [](double x) { return std::fabs(x) > 12; });
    EXPECT_GT(under, long(xs.size()) * 9 / 10);
    EXPECT_GT(std::count_if(xs.begin(), xs.end(), [](double x) { return x < 0; }), 0);
    EXPECT_GT(std::count_if(xs.begin(), xs.end(), [](double x) { return x > 0; }), 0);
}

TEST_F(SupportWindowTest, LineSupportsByHandAndAutomaticallyThroughTheWindowAndThePrint)
{
    // Support editing from the side menu; linear supports added and removed by hand.
    clickButton(overlay()->sideMenu()->button(MainSideMenu::Supports));
    ASSERT_EQ(ui()->uiMode(), UiModeSupport);
    SupportDlg* panel = overlay()->supportDlg();
    clickButton(panel->linearButton());
    clickButton(panel->addButton());
    ASSERT_EQ(ui()->supportEditMode(), SupportAdd);
    const QImage before = settledShot();
    clickThroughView(leftArm());
    ASSERT_EQ(graph()->getModelSupportCnt(), 1);
    EXPECT_EQ(graph()->getCurrentSupportType(), support::Line);
    const QImage added = settledShot();
    EXPECT_GT(differingPixels(added, before, m_model), 20);
    clickButton(panel->removeButton());
    ASSERT_EQ(ui()->supportEditMode(), SupportRemove);
    clickThroughView(leftArm());
    EXPECT_EQ(graph()->getModelSupportCnt(), 0);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(graph()->getModelSupportCnt(), 1) << "the removal undone";

    // Automatic line supports after the question about the one there.
    clickButton(panel->addButton());  // a tool chosen: every model
    answerBox(m_boxes, "Yes");
    clickButton(panel->autoButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_boxes->boxes.size(), 1);
    EXPECT_GT(graph()->getModelSupportCnt(), 20);
    clickButton(panel->backButton());
    ASSERT_EQ(ui()->uiMode(), UiModeModel);

    const std::vector<double> xs = structureXs(sliceScene(), "line-support-");
    ASSERT_GT(xs.size(), 20u);
    const long under = std::count_if(xs.begin(), xs.end(), [](double x) { return std::fabs(x) > 12; });
    EXPECT_GT(under, long(xs.size()) * 9 / 10);
}

}  // namespace
