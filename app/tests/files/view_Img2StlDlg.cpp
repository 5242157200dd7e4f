/*
 * Tests the image-to-relief dialog through a fixture that adds a test machine with a 220 mm plate,
 * writes gradient images to disk and opens the dialog modally, as the file front end does. Each
 * test passes open() a callback that runs while the dialog's modal loop is up. The callback reads
 * and sets the spin boxes through the fixture's row helpers, and the dialog is closed before
 * open() returns. The tests check default sizes per shape and plate, the linked thickness and
 * aspect fields, which rows each shape shows, what OK and Cancel write to the settings file, the
 * builder's parameters, and OK pressed while the worker is busy.
 */
#include <QSettings>
#include <QTest>

#include <atomic>
#include <cmath>
#include <thread>

#include "BoxTestKit.h"
#include "TaskTestKit.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "files/Img2StlDlg.h"
#include "files/LoadDlgMgr.h"

namespace {

const int kWidePlate = 9;  // a test machine with a 220 mm cube of build volume

class Img2StlTest : public ViewTest {
protected:
    void SetUp() override
    {
        // Before the settings store is first used, so it keeps its settings.
        DatMachine wide = DataMgr::machine(212);
        wide.id = kWidePlate;
        wide.shortName = "Wide Test";
        wide.platformSizeX = wide.platformSizeY = wide.platformSizeZ = 220;
        DataMgr::addMachineForTest(wide);
        ViewTest::SetUp();
        // Selects the test machine, so default sizes are limited by the 220 mm plate unless a test
        // selects another machine before opening.
        ui()->setMachineId(kWidePlate, nullptr);
        m_dlg = std::make_unique<Img2StlDlg>(nullptr);
    }
    void TearDown() override
    {
        // Lets any blocker task a test left on the worker leave its loop; settle() then waits for
        // it, so it has ended before the dialog is destroyed.
        m_release = true;
        settle();
        m_dlg.reset();
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    static CfgImg2Stl& cfg() { return Singleton<ConfigMgr>::instance()->img2stl; }
    // An image of w x h pixels, dark on the left, light on the right.
    QString image(const QString& name, int w, int h, const char* format = "PNG")
    {
        // A grey ramp with equal channels: each column's level is x * 255 / w, so a 100 px row
        // runs from 0 up to 252 in steps of about 2.55.
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb(x * 255 / w, x * 255 / w, x * 255 / w));
        const QString p = path(name);
        EXPECT_TRUE(img.save(p, format));
        return p;
    }
    // Opens the dialog on the image as the file front end does; act runs
    // while it is open (and must close it).
    void open(const QString& file, const std::function<void(Img2StlDlg&)>& act)
    {
        bool ran = false;
        // The handler is armed for the next modal widget; ran is checked only after
        // onImageSelected returns, so the dialog must have been shown modally by then.
        whenModal([&](QWidget* w) {
            ran = w == m_dlg.get();
            act(*m_dlg);
            // Rejecting a dialog the callback left open ends the modal loop, so onImageSelected
            // also returns when the callback only reads values.
            if (m_dlg->isVisible())
                m_dlg->reject();
        });
        m_dlg->onImageSelected(file);
        EXPECT_TRUE(ran) << "the dialog opened";
    }
    // spin() returns null for rows without a spin box (the combo rows), so these helpers are only
    // for numeric rows.
    double value(Img2StlDlg::Row row) { return m_dlg->spin(row)->value(); }
    void setValue(Img2StlDlg::Row row, double v) { m_dlg->spin(row)->setValue(v); }
    // Selects by the item's data, so a shape value picks its entry whatever position it has in the
    // combo.
    void chooseShape(int shape) { m_dlg->shapeCombo()->setCurrentIndex(m_dlg->shapeCombo()->findData(shape)); }

    std::unique_ptr<Img2StlDlg> m_dlg;
    // Read by the blocker's loop on the worker thread while the GUI thread sets it, hence atomic.
    std::atomic<bool> m_release{false};
    // Held by the fixture so the task outlives the callback that hands it to the worker.
    std::unique_ptr<FnTask> m_blocker;
};

TESTKIT_SUITE_SHARES_PROCESS(Img2StlTest);

TEST_F(Img2StlTest, DefaultsOfEveryShapeFitTheImageToThePlate)
{
    using D = Img2StlDlg;
    struct Case {
        const char* name;
        int machine;
        int w, h;
        int shape;
        std::vector<std::pair<D::Row, double>> expected;
    };
    // A rounded pi; expected values are rounded to two decimals like the spin boxes, and the
    // checks allow 0.006 of slack.
    const double pi = 3.1416;
    // A 100 x 50 image's shorter side is raised to 32 mm, so 0.64 mm per pixel gives 64 x 32; 2000
    // x 1000 is capped by the 220 mm plate at 220 x 110; 400 x 300 at 0.2 mm per pixel is 80 x 60.
    // A sphere's diameter is the width times the scale over pi, 2000 * 0.2 / 3.1416 = 127.32,
    // capped at 220 - 2 * 4 = 212 for a 4000 px width. A 20 px high column at 0.5 mm per pixel is
    // 10 mm; a lamp's top and bottom are 0.8 and 1.2 times the column's.
    const Case cases[] = {
        {"small plane grows to 32 mm", kWidePlate, 100, 50, D::Plane,
         {{D::RowWidth, 64}, {D::RowDepth, 32}, {D::RowHeight, 50}}},
        {"large plane fits the plate", kWidePlate, 2000, 1000, D::Plane,
         {{D::RowWidth, 220}, {D::RowDepth, 110}, {D::RowHeight, 50}}},
        {"plane at the scale", kWidePlate, 400, 300, D::Plane, {{D::RowWidth, 80}, {D::RowDepth, 60}}},
        {"seal as the plane", 212, 2000, 1000, D::Seal, {{D::RowWidth, 150}, {D::RowDepth, 75}}},
        {"small sphere at least 50 mm", kWidePlate, 100, 100, D::Sphere, {{D::RowSphereDiameter, 50}}},
        {"sphere at the scale", kWidePlate, 2000, 1000, D::Sphere,
         {{D::RowSphereDiameter, std::round(2000 * 0.2 / pi * 100) / 100}}},
        {"large sphere fits the plate less the thickness", kWidePlate, 4000, 1000, D::Sphere,
         {{D::RowSphereDiameter, 220 - 2 * 4}}},
        {"tube at least 10 mm high", kWidePlate, 100, 20, D::Tube,
         {{D::RowHeight, 10}, {D::RowTopDiameter, std::round(100 * 0.5 / pi * 100) / 100},
          {D::RowBottomDiameter, std::round(100 * 0.5 / pi * 100) / 100}}},
        {"canister at the scale", kWidePlate, 300, 200, D::Canister,
         {{D::RowHeight, 40}, {D::RowTopDiameter, std::round(300 * 0.2 / pi * 100) / 100},
          {D::RowBottomDiameter, std::round(300 * 0.2 / pi * 100) / 100}}},
        {"lamp narrower on top", kWidePlate, 300, 200, D::Lamp,
         {{D::RowHeight, 40}, {D::RowTopDiameter, std::round(300 * 0.8 * 0.2 / pi * 100) / 100},
          {D::RowBottomDiameter, std::round(300 * 1.2 * 0.2 / pi * 100) / 100}}},
        {"tall tube fits the height", 212, 100, 3000, D::Tube,
         {{D::RowHeight, 150}, {D::RowTopDiameter, std::round(100 * 0.05 / pi * 100) / 100}}},
    };
    // Each case sets its machine and stored shape before opening, so the dialog starts on that
    // shape with that plate's limits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui()->setMachineId(c.machine, nullptr);
        cfg().shape = c.shape;
        // Each case writes its own image file, named after the case.
        open(image(QString("%1.png").arg(c.name), c.w, c.h), [&](Img2StlDlg& dlg) {
            EXPECT_EQ(dlg.shapeCombo()->currentData().toInt(), c.shape);
            for (const auto& e : c.expected)
                EXPECT_NEAR(dlg.spin(e.first)->value(), e.second, 0.006) << "row " << e.first;
        });
    }
}

TEST_F(Img2StlTest, ImagesOfEachFormatOpenAndAnUnreadableOneDoesNot)
{
    // The same 100 x 50 gradient saved in three formats must load to the same default width of 64
    // mm.
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        SCOPED_TRACE(format);
        cfg().shape = Img2StlDlg::Plane;
        open(image(QString("img.%1").arg(QString(format).toLower()), 100, 50, format),
             [](Img2StlDlg& dlg) { EXPECT_DOUBLE_EQ(dlg.spin(Img2StlDlg::RowWidth)->value(), 64); });
    }
    const QString broken = path("broken.png");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Begins like a PNG file but holds no image data, so reading it fails.
        f.write("\x89PNG not really an image");
    }
    auto log = std::make_shared<BoxLog>();
    // Only the error box is answered; the dialog itself must not open, so no handler is armed for
    // it.
    answerBox(log, "OK");
    m_dlg->onImageSelected(broken);
    // Each logged box is its title and its text, joined by a bar.
    EXPECT_EQ(log->boxes, QStringList{"Error|Open image failed! " + broken});
    EXPECT_FALSE(m_dlg->isVisible());
}

TEST_F(Img2StlTest, ThicknessesKeepBaseAtMostThreeQuartersOfTheMaximum)
{
    using D = Img2StlDlg;
    open(image("a.png", 100, 50), [this](Img2StlDlg&) {
        // The base is kept at most 0.75 of the maximum: lowering the maximum from 4 to 2 cuts a
        // base of 1.8 to 1.5; raising the base to 3 lifts the maximum to 3 / 0.75 = 4; a base of
        // 10 lifts it to 13.333, shown as 13.33 at two decimals.
        setValue(D::RowMaxThickness, 4);
        setValue(D::RowBaseThickness, 1.8);
        setValue(D::RowMaxThickness, 2);
        EXPECT_DOUBLE_EQ(value(D::RowBaseThickness), 1.5);
        EXPECT_DOUBLE_EQ(value(D::RowMaxThickness), 2);
        setValue(D::RowBaseThickness, 3);
        EXPECT_DOUBLE_EQ(value(D::RowMaxThickness), 4);
        EXPECT_DOUBLE_EQ(value(D::RowBaseThickness), 3);
        // The maximum clamps to its field.
        setValue(D::RowBaseThickness, 10);
        EXPECT_DOUBLE_EQ(value(D::RowMaxThickness), 13.33);
    });
}

TEST_F(Img2StlTest, SizesKeepTheImageAspect)
{
    using D = Img2StlDlg;
    cfg().shape = D::Plane;
    open(image("a.png", 300, 200), [this](Img2StlDlg& dlg) {
        // For a 300 x 200 image the depth's range follows the width's through the aspect: a 10 mm
        // width gives a depth of at least 6.67 mm.
        EXPECT_NEAR(dlg.spin(D::RowDepth)->minimum(), 10 * 200.0 / 300, 0.006);
        EXPECT_DOUBLE_EQ(dlg.spin(D::RowDepth)->maximum(), 200);
        // A width of 90 gives a depth of 90 * 200 / 300 = 60; a depth of 100 gives a width of 100
        // * 300 / 200 = 150.
        setValue(D::RowWidth, 90);
        EXPECT_DOUBLE_EQ(value(D::RowDepth), 60);
        EXPECT_DOUBLE_EQ(value(D::RowWidth), 90);
        setValue(D::RowDepth, 100);
        EXPECT_DOUBLE_EQ(value(D::RowWidth), 150);
        // A column's diameters follow its height, not the other way round.
        chooseShape(D::Lamp);
        // A 100 mm height over 200 px is 0.5 mm per pixel, so the lamp's top is 300 * 0.8 * 0.5 /
        // pi = 38.20 mm and its bottom 57.30 mm.
        setValue(D::RowHeight, 100);
        EXPECT_NEAR(value(D::RowTopDiameter), 300 * 0.8 * 0.5 / 3.1416, 0.006);
        EXPECT_NEAR(value(D::RowBottomDiameter), 300 * 1.2 * 0.5 / 3.1416, 0.006);
        setValue(D::RowTopDiameter, 20);
        EXPECT_DOUBLE_EQ(value(D::RowHeight), 100);
    });
}

TEST_F(Img2StlTest, RowsShownPerShapeAndShapeChangesApplyTheirDefaults)
{
    using D = Img2StlDlg;
    // Rows by shape, in the combo's order: Plane, Sphere, Tube, Canister, Lamp, Seal.
    const struct {
        // Each string holds one character per shape value 0 to 5; a dot hides the row for that
        // shape and any letter shows it.
        D::Row row;
        const char* shown;
    } rows[] = {
        {D::RowShape, "PSTCLE"},          {D::RowMode, "PSTCLE"},         {D::RowSphereDiameter, ".S...."},
        {D::RowBaseThickness, "PSTCL."},  {D::RowMaxThickness, "PSTCL."}, {D::RowPatternThickness, ".....E"},
        {D::RowTopThickness, "....L."},   {D::RowBottomThickness, "...C.."}, {D::RowWidth, "P....E"},
        {D::RowDepth, "P....E"},          {D::RowHeight, "..TCLE"},       {D::RowTopDiameter, "..TCL."},
        {D::RowBottomDiameter, "..TCL."}, {D::RowEllipsoid, ".S...."},
    };
    cfg().shape = D::Plane;
    open(image("a.png", 100, 50), [&](Img2StlDlg& dlg) {
        // The loop index is both the shape value passed to chooseShape and the position in each
        // string.
        for (int shape = 0; shape < 6; ++shape) {
            SCOPED_TRACE(shape);
            chooseShape(shape);
            for (const auto& r : rows) {
                const bool shown = r.shown[shape] != '.';
                EXPECT_EQ(dlg.label(r.row)->isVisible(), shown) << "row " << r.row;
                // Combo rows have no spin box, so for them only the label is checked.
                if (QDoubleSpinBox* spin = dlg.spin(r.row)) {
                    EXPECT_EQ(spin->isVisible(), shown) << "row " << r.row;
                }
            }
        }
        // Each switch applies the new shape's defaults for this image instead of keeping the
        // earlier shape's values, so the plane gets back its 64 mm width and 50 mm height after
        // the tube set a 10 mm height.
        chooseShape(D::Sphere);
        EXPECT_DOUBLE_EQ(value(D::RowSphereDiameter), 50);
        chooseShape(D::Tube);
        EXPECT_DOUBLE_EQ(value(D::RowHeight), 10);
        chooseShape(D::Plane);
        EXPECT_DOUBLE_EQ(value(D::RowWidth), 64);
        EXPECT_DOUBLE_EQ(value(D::RowHeight), 50);
    });
}

TEST_F(Img2StlTest, OkStoresTheShapesSettingsAndCancelStoresNothing)
{
    using D = Img2StlDlg;
    struct Case {
        const char* name;
        int shape;
        bool ok;
        double top, bottom;  // stored afterwards
    };
    const Case cases[] = {
        {"canister stores its bottom", D::Canister, true, 2, 7},
        {"lamp stores its top", D::Lamp, true, 6, 2},
        {"plane stores neither", D::Plane, true, 2, 2},
        {"cancel stores nothing", D::Seal, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the settings and writes them to the file, so each case starts from defaults on
        // disk as well as in memory.
        cfg() = CfgImg2Stl();
        ConfigMgr::syncImg2Stl();
        open(image("a.png", 100, 50), [&](Img2StlDlg& dlg) {
            chooseShape(c.shape);
            dlg.modeCombo()->setCurrentIndex(1);  // lighter is thicker
            // The item at index 0 stores true, as the enableEllipsoid check below expects after
            // OK.
            dlg.ellipsoidCombo()->setCurrentIndex(0);
            setValue(D::RowMaxThickness, 8);
            setValue(D::RowBaseThickness, 1);
            setValue(D::RowPatternThickness, 3);
            // Only the shape's own thickness row is stored: the canister keeps its bottom of 7 and
            // the lamp its top of 6, while the other value stays at the 2 left by the reset.
            setValue(D::RowTopThickness, 6);
            setValue(D::RowBottomThickness, 7);
            QTest::mouseClick(c.ok ? dlg.okButton() : dlg.cancelButton(), Qt::LeftButton);
        });
        // Waits for the work queued by the click before the stored settings are checked.
        ASSERT_TRUE(settle());
        EXPECT_FALSE(m_dlg->isVisible());
        EXPECT_TRUE(m_dlg->image().isNull()) << "the image is let go";
        // Reads the ini file directly, so the check covers what reached the disk and not only
        // cfg().
        QSettings file(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
        file.beginGroup("img2stl");
        const CfgImg2Stl def;
        // After Cancel, both cfg() and the file still hold the defaults from the reset.
        EXPECT_EQ(cfg().shape, c.ok ? c.shape : def.shape);
        EXPECT_EQ(file.value("shape").toInt(), c.ok ? c.shape : def.shape);
        EXPECT_EQ(file.value("maxThickness").toDouble(), c.ok ? 8 : def.maxThickness);
        EXPECT_EQ(file.value("baseThickness").toDouble(), c.ok ? 1 : def.baseThickness);
        EXPECT_EQ(file.value("patternThickness").toDouble(), c.ok ? 3 : def.patternThickness);
        EXPECT_EQ(file.value("darkBulge").toBool(), c.ok ? false : def.darkBulge);
        EXPECT_EQ(file.value("enableEllipsoid").toBool(), c.ok ? true : def.enableEllipsoid);
        EXPECT_EQ(file.value("topThickness").toDouble(), c.top);
        EXPECT_EQ(file.value("bottomThickness").toDouble(), c.bottom);
        EXPECT_EQ(cfg().topThickness, c.top);
        EXPECT_EQ(cfg().bottomThickness, c.bottom);
    }
}

TEST_F(Img2StlTest, ParametersNumberTheReliefTypesTheBuildersWay)
{
    using D = Img2StlDlg;
    // Pairs of a dialog shape and the builder's relief type. The two numberings differ: Sphere
    // comes second in the combo but is type 5.
    const int types[6][2] = {{D::Plane, 0}, {D::Sphere, 5}, {D::Tube, 1}, {D::Canister, 2}, {D::Lamp, 3},
                             {D::Seal, 4}};
    for (const auto& t : types)
        EXPECT_EQ(D::reliefType(t[0]), t[1]) << t[0];
    cfg().shape = D::Sphere;
    open(image("a.png", 100, 100), [&](Img2StlDlg& dlg) {
        dlg.ellipsoidCombo()->setCurrentIndex(dlg.ellipsoidCombo()->findData(true));
        dlg.modeCombo()->setCurrentIndex(dlg.modeCombo()->findData(true));
        setValue(D::RowMaxThickness, 5);
        setValue(D::RowBaseThickness, 1.5);
        // For a 100 x 100 sphere the 50 mm default diameter gives a radius of 25, the relief
        // thickness is the maximum less the base, 5 - 1.5 = 3.5, and the pixel size is 0.2 mm.
        const graph::AnaglyphParam p = dlg.anaglyphParam();
        EXPECT_EQ(p.type, 5);
        EXPECT_FLOAT_EQ(p.sphereRadius, 25);
        EXPECT_FLOAT_EQ(p.reliefThickness, 3.5);
        EXPECT_FLOAT_EQ(p.baseThickness, 1.5);
        EXPECT_FLOAT_EQ(p.pixelSize, 0.2f);
        EXPECT_EQ(p.mapMode, graph::_AMM_ELLIPSOID);
        EXPECT_TRUE(p.darkBulge);
        dlg.ellipsoidCombo()->setCurrentIndex(dlg.ellipsoidCombo()->findData(false));
        // The parameters are built afresh on each call, so turning the ellipsoid off changes the
        // mapping to stretch.
        EXPECT_EQ(dlg.anaglyphParam().mapMode, graph::_AMM_STRETCH);
    });
}

TEST_F(Img2StlTest, OkWhileTheWorkerIsBusyKeepsTheDialogAndItsImage)
{
    cfg().shape = Img2StlDlg::Plane;
    const QString file = image("a.png", 100, 50);
    auto log = std::make_shared<BoxLog>();
    bool stillOpen = false;
    bool imageKept = false;
    open(file, [&](Img2StlDlg& dlg) {
        // A task handed over while the dialog is open.
        m_blocker = std::make_unique<FnTask>(tasks(), [this](FnTask&) {
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing until released
        });
        ASSERT_TRUE(tasks()->doTask(m_blocker.get()));
        answerBox(log, "OK");
        // This first OK meets the busy worker: the information box is answered, and the dialog
        // stays open with its image.
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        stillOpen = dlg.isVisible();
        imageKept = !dlg.image().isNull();
        // Once the worker is free, OK builds the relief.
        m_release = true;
        ASSERT_TRUE(settle());
        // The second OK, with the worker free, builds the relief and closes the dialog.
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(log->boxes, QStringList{"Information|Last task is in progress, pending..."});
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(imageKept);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(m_dlg->isVisible());
    // Only the second OK added a model.
    EXPECT_EQ(graph()->getModelCnt(), 1);
}

TEST_F(Img2StlTest, ImageFromTheFileFrontEndOpensTheDialogAndOkAddsTheRelief)
{
    const QString file = image("relief.png", 120, 80);
    cfg().shape = Img2StlDlg::Plane;
    bool opened = false;
    whenModal([&](QWidget* w) {
        opened = w == m_dlg.get();
        EXPECT_EQ(w->windowTitle(), "Convert image to stl");
        EXPECT_EQ(m_dlg->imagePath(), file);
        QTest::mouseClick(m_dlg->okButton(), Qt::LeftButton);
    });
    // loadFile hands the image to the dialog, and the armed handler presses OK inside its modal
    // loop.
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(file));
    ASSERT_TRUE(spinUntil([&opened] { return opened; }));
    // Building the relief can take a while, hence the 30 s limit.
    ASSERT_TRUE(spinUntil([] { return graph()->getModelCnt() == 1; }, 30000));
    // A plate of the dialog's sizes: the shorter side 32 mm.
    graph()->pickAll();
    float x = 0, y = 0, z = 0;
    graph()->getPickedModelSize(x, y, z);
    // The 80 px side at 32 mm gives 0.4 mm per pixel, so the 120 px side is 48 mm.
    EXPECT_NEAR(x, 48, 0.5);
    EXPECT_NEAR(y, 32, 0.5);
}

}  // namespace
