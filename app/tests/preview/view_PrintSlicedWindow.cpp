// A plate with a wiping tower near its front edge, sliced in the window at the
// standard settings and again from the expert dialog with layers thicker than
// the first one, then sent as a user sends it: the action panel's print button
// to the current printer, and Send GCode of the multi-machine table to every
// printer; and a slice sent with one press of the print button. The printers
// are simulated, on addresses of this process's own.
#include <QDoubleSpinBox>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <functional>

#include "MultiCtrlKit.h"
#include "SliceViewTestKit.h"
#include "WindowTestKit.h"
#include "OverlayMenu.h"
#include "back/printer/MultiComMgr.h"
#include "preview/GCtrlWgt.h"
#include "preview/SliceBtn.h"
#include "printer/MTableProWgt.h"
#include "printer/MultiCtrlProDlg.h"
#include "workspace/PrimeTowerDlg.h"

namespace {

using namespace mctest;

const float kTowerBase = 25;  // side of the tower's base, mm

class PrintSlicedWindowTest : public WindowTest {
protected:
    void TearDown() override
    {
        closeAllAndWait();
        WindowTest::TearDown();
    }
    OverlayMenu* overlay() { return window()->overlay(); }
    static SliceDlgAid* aid() { return Singleton<SliceDlgAid>::instance(); }
    // A click at the centre of an overlay widget, through the 3D view that
    // carries the overlay.
    void clickThroughView(QWidget* w)
    {
        QApplication::setActiveWindow(window());
        const QPoint at = window()->view()->mapFromScene(QPointF(w->mapTo(overlay(), w->rect().center())));
        QTest::mouseClick(window()->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The wiping tower as near the plate's front edge as the tower tool puts
    // it on the view's middle column: the tool's click at the lowest point of
    // the column where the tower stands wholly on the plate (nearer the edge
    // the click is refused). Tower editing is entered and left as from the menu.
    bool towerAtTheFrontEdge(float& x, float& y)
    {
        window()->action(MainWindow::ActPrimeTower)->trigger();
        if (ui()->uiMode() != UiModePrimeTower || ui()->primeTowerEditMode() != TowerAdd)
            return false;
        QWidget* viewport = window()->view()->viewport();
        const graph::PrimeTowerParam param{15, kTowerBase, 2.5f};
        // View points from the bottom (the front), as the scene counts them.
        for (int up = 0; up < viewport->height() && graph()->getPrimeTowerCnt() == 0; up += 2)
            graph()->addPrimeTower(graph::_ET_NONE, viewport->width() / 2, up, param, false);
        QTest::mouseClick(overlay()->primeTowerDlg()->backButton(), Qt::LeftButton);
        return ui()->uiMode() == UiModeModel && graph()->getPrimeTowerPosition(graph::_ET_NONE, x, y);
    }
    // The slice button clicked, then "Slice" in the dialog it opens; with a
    // layer height, the simple dialog's "Expert Mode >" first, and that height
    // and the fill density set in the expert dialog before its "Slice".
    void slice(QWidget* button, double layerHeight, double fillDensity)
    {
        // A slice request refused on the way (a box answered No) leaves the
        // dialog open: closed then, so that the test goes on to say why.
        const auto sliceIn = [](SliceDlgBase* d) {
            d->sliceBtn().click();
            if (d->isVisible())
                d->reject();
        };
        ModalSteps steps(60000);
        if (layerHeight <= 0) {
            steps.thenOf<SliceDlgSimple>(sliceIn);
        } else {
            steps.thenOf<SliceDlgSimple>([](SliceDlgSimple* d) { d->modeBtn().click(); })
                .thenOf<SliceDlgExpert>([layerHeight, fillDensity, sliceIn](SliceDlgExpert* d) {
                    qobject_cast<QDoubleSpinBox*>(d->cfgWidget("layerHeight"))->setValue(layerHeight);
                    qobject_cast<QDoubleSpinBox*>(d->cfgWidget("fillDensity"))->setValue(fillDensity);
                    sliceIn(d);
                });
        }
        QObject context;
        bool finished = false;
        QObject::connect(aid(), &SliceDlgAid::sliceProcFinished, &context, [&finished] { finished = true; });
        // A question or a warning on the way is none of the user's plan: recorded
        // and closed (a No), which ends the slice request.
        BoxAnswerer boxes({});
        steps.start();
        clickThroughView(button);
        ASSERT_TRUE(spinUntil([&] { return finished || !boxes.boxes.isEmpty(); }, 180000));
        ASSERT_TRUE(boxes.boxes.isEmpty()) << boxes.boxes.join("; ").toStdString();
        EXPECT_TRUE(steps.finished());
        // A slice in the preview loads its file at once.
        ASSERT_TRUE(settle(60000));
    }
    // Presses a send button, typing the name into the name question (if it
    // comes) and pressing OK, or OK on a box; what was asked.
    static QStringList answeringName(const QString& name, const std::function<void()>& press)
    {
        ModalScript script({ModalScript::input(name, "OK")});
        press();
        return script.seen;
    }
    // The window with the printer connected and current, and a small plate of
    // that name loaded and sliced in model editing.
    void slicedForCurrent(SimAt& printer, const QString& name)
    {
        showWindow();
        ASSERT_TRUE(printer.started);
        const int id = printer.open();
        ASSERT_NE(id, -1);
        ASSERT_TRUE(waitUntil([id] { return registry()->getCurrentConnection() == id; }));
        const QString stl = path(name + ".stl");
        writeBoxStl(stl, 0, 0, 0, 15, 15, 3);
        ASSERT_TRUE(load({stl}));
        ASSERT_NO_FATAL_FAILURE(slice(overlay()->sliceBtn(), 0, 0));
        ASSERT_EQ(ui()->uiMode(), UiModeModel);
    }
    // Waits until the printer reads idle here (a sent file starts printing).
    static bool idle(int id)
    {
        return waitUntil([id] { return registry()->dat(id).status.state == MachineIdle; });
    }
};

TEST_F(PrintSlicedWindowTest, TowerAtTheFrontEdgeSlicedWithLayersThickerThanTheFirstIsPrintedAndSent)
{
    showWindow();
    // Two printers of the window's machine that print whatever they get at once.
    std::vector<std::unique_ptr<SimAt>> printers;
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
        sim::PrinterConfig cfg = machineCfg("plate" + std::to_string(i), "2.1", "PLATE" + std::to_string(i));
        cfg.print_rate = int64_t(1) << 40;
        printers.push_back(std::make_unique<SimAt>(80 + i, cfg));
        ASSERT_TRUE(printers.back()->started);
        ids.push_back(printers.back()->open());
        ASSERT_NE(ids.back(), -1);
    }
    registry()->setCurrentConnection(ids[0]);

    const QString stl = path("plate.stl");
    writeBoxStl(stl, 0, 0, 0, 15, 15, 3);
    ASSERT_TRUE(load({stl}));
    // The machine's one tower, its front side within 3 mm of the plate's front edge.
    float towerX = 0, towerY = 0;
    ASSERT_TRUE(towerAtTheFrontEdge(towerX, towerY));
    ASSERT_FALSE(graph()->isPrimeTowerOutOfPlatform());
    const float frontEdge = -ui()->machine()->platformSizeY / 2;
    EXPECT_LT(towerY - kTowerBase / 2 - frontEdge, 3.0f) << "tower at " << towerX << ", " << towerY;

    // The standard settings first, from the slice button of the model view;
    // then 0.3 mm layers over the first layer's 0.27 mm and 40 % fill, from
    // the action panel's slice button in the preview.
    struct Setting {
        const char* name;
        double layerHeight;  // 0: the simple dialog's standard settings
        double fillDensity;
    };
    const Setting settings[] = {{"standard", 0, 0}, {"thick", 0.3, 40}};
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        if (s.layerHeight <= 0) {
            ASSERT_NO_FATAL_FAILURE(slice(overlay()->sliceBtn(), s.layerHeight, s.fillDensity));
            ASSERT_TRUE(aid()->tmpGcodeValid());
            clickThroughView(overlay()->gcodeCtrl()->previewBtn());
            ASSERT_TRUE(spinUntil([] { return ui()->uiMode() == UiModeGcode; }, 60000));
            ASSERT_TRUE(settle(60000));
        } else {
            ASSERT_NO_FATAL_FAILURE(slice(overlay()->gcodeCtrl()->sliceBtn(), s.layerHeight, s.fillDensity));
        }
        ASSERT_EQ(ui()->uiMode(), UiModeGcode);
        ASSERT_EQ(graph()->getGcodeFileName(), aid()->previewPath());
        const QByteArray sliced = readBytes(aid()->previewPath());
        ASSERT_GT(sliced.size(), 58);
        if (s.layerHeight > 0) {
            // The header's layer height (um) and fill (%): the values the dialog sliced with,
            // over a thinner first layer.
            EXPECT_EQ(qFromLittleEndian<quint16>(sliced.constData() + 42), 300);
            EXPECT_EQ(qFromLittleEndian<quint16>(sliced.constData() + 44), 40);
            const int first = sliced.indexOf(";layer:");
            ASSERT_GE(first, 0);
            EXPECT_LT(sliced.mid(first + 7, 10).split('\n').first().toDouble(), 0.3);
        }

        // What a send asks before anything goes out: the name, offered as the
        // plate's; no refusal.
        const QStringList nameAsked{"Send GCode|plate"};

        // The print button: the file on the current printer, started there.
        const QString printed = QString("%1 print").arg(s.name);
        ASSERT_TRUE(idle(ids[0]));
        const QStringList printAsked = answeringName(printed, [this] {
            clickThroughView(overlay()->gcodeCtrl()->printBtn());
        });
        EXPECT_EQ(printAsked, nameAsked);
        const std::string printedFile = ("0:/user/" + printed + ".gx").toStdString();
        if (printAsked == nameAsked) {
            ASSERT_TRUE(waitUntil([&] { return printers[0]->sim.files().count(printedFile) == 1; }, 60000));
            EXPECT_TRUE(printers[0]->sim.files().at(printedFile) == sliced.toStdString());
            EXPECT_TRUE(waitUntil([&] {
                const std::vector<std::string> started = linesOf(printers[0]->sim, "M23");
                return std::find(started.begin(), started.end(), "~M23 " + printedFile + "\r\n") != started.end();
            }));
        }

        // Send GCode of the multi-machine table (the print button showed it), to both printers.
        MultiCtrlProDlg* multi = window()->multiCtrlDlg();
        ASSERT_TRUE(multi->isVisible());
        MTableProWgt* table = multi->table(0);
        ASSERT_TRUE(waitUntil([&] { return !table->sendingHere() && table->getConnectionIds().size() == 2; }));
        ASSERT_TRUE(idle(ids[0]) && idle(ids[1]));
        QTest::mouseClick(table->selectAllBox(), Qt::LeftButton);
        ASSERT_EQ(table->getSelectedConnections().size(), 2);
        const QString sent = QString("%1 send").arg(s.name);
        const QStringList sendAsked = answeringName(sent, [table] {
            QTest::mouseClick(table->sendButton(), Qt::LeftButton);
        });
        EXPECT_EQ(sendAsked, nameAsked);
        if (sendAsked != nameAsked)
            continue;
        const std::string sentFile = ("0:/user/" + sent + ".gx").toStdString();
        for (size_t i = 0; i < printers.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(waitUntil([&] { return printers[i]->sim.files().count(sentFile) == 1; }, 60000));
            EXPECT_TRUE(printers[i]->sim.files().at(sentFile) == sliced.toStdString());
        }
        ASSERT_TRUE(waitUntil([table] { return !table->sendingHere(); }));
    }
}

// Sliced in model editing, the plate goes to the printer with one press of the
// print button: the slice's preview is loaded on the way and the name asked
// at once; OK sends the sliced file as it is and starts it.
TEST_F(PrintSlicedWindowTest, PrintButtonAfterASliceAsksForTheNameOnItsFirstPress)
{
    SimAt printer(84, machineCfg("once", "2.1", "ONCE"));
    ASSERT_NO_FATAL_FAILURE(slicedForCurrent(printer, "once"));
    OverlayIconBtn* print = overlay()->gcodeCtrl()->printBtn();
    ASSERT_TRUE(print->isVisible() && print->isEnabled());
    const QByteArray sliced = readBytes(aid()->previewPath());
    ASSERT_GT(sliced.size(), 58);

    ModalScript script({ModalScript::input("once sent", "OK")});
    clickThroughView(print);
    ASSERT_TRUE(spinUntil([&script] { return script.done(); }, 60000)) << script.seen.join("; ").toStdString();
    EXPECT_EQ(script.seen, QStringList{"Send GCode|once"});
    EXPECT_EQ(graph()->getGcodeFileName(), aid()->previewPath());
    const std::string sent = "0:/user/once sent.gx";
    ASSERT_TRUE(waitUntil([&] { return printer.sim.files().count(sent) == 1; }, 60000));
    EXPECT_TRUE(printer.sim.files().at(sent) == sliced.toStdString());
    EXPECT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M23").size() == 1; }));
    EXPECT_EQ(linesOf(printer.sim, "M23"), std::vector<std::string>{"~M23 " + sent + "\r\n"});
}

// The press whose load of the slice's preview fails stops there: the window
// says why, no name is asked and nothing reaches the printer.
TEST_F(PrintSlicedWindowTest, PrintButtonStopsWithTheReasonWhenTheSlicesPreviewCannotBeLoaded)
{
    SimAt printer(86, machineCfg("lost", "2.1", "LOST"));
    ASSERT_NO_FATAL_FAILURE(slicedForCurrent(printer, "lost"));
    ASSERT_TRUE(QFile::remove(aid()->previewPath()));

    ModalScript script({ModalScript::box("OK")});
    clickThroughView(overlay()->gcodeCtrl()->printBtn());
    EXPECT_TRUE(spinUntil([&script] { return script.done(); }, 60000));
    ASSERT_TRUE(settle());
    pumpFor(200);  // a name question that would follow the box
    ASSERT_EQ(script.seen.size(), 1) << script.seen.join("; ").toStdString();
    EXPECT_TRUE(script.seen[0].startsWith("Error|")) << script.seen[0].toStdString();
    EXPECT_TRUE(script.seen[0].contains(aid()->previewPath())) << script.seen[0].toStdString();
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
    EXPECT_TRUE(printer.sim.files().empty());
}

}  // namespace
