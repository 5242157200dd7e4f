// The sliced-file action panel as a user meets it: which buttons are enabled
// after a slice, an X3G slice, a load from disk and during a send; the preview
// button by mode; the steps of a send to a printer; the panel's size.
#include <QCoreApplication>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <thread>

#include "printer/ConnectMachineDlg.h"
#include "printer/ConnectMgr.h"
#include "ComTestKit.h"
#include "FileSizeLimit.h"
#include "SliceViewTestKit.h"
#include "TaskTestKit.h"
#include "back/core/MainWndAid.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "preview/GCtrlWgt.h"

namespace {

class GCtrlWgtTest : public SliceViewTest {
protected:
    void SetUp() override
    {
        SliceViewTest::SetUp();
        m_panel = std::make_unique<GCtrlWgt>(m_host.get());
        m_panel->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_panel.reset();
        MultiComMgr* coms = Singleton<MultiComMgr>::instance();
        for (int id : m_ids)
            coms->closeConnection(id);
        waitUntil([this, coms] {
            return std::none_of(m_ids.begin(), m_ids.end(), [coms](int id) { return coms->isConnected(id); });
        });
        SliceViewTest::TearDown();
    }
    struct Enabled {
        bool slice, print, save;
    };
    Enabled enabled() const
    {
        return {m_panel->sliceBtn()->isEnabled(), m_panel->printBtn()->isEnabled(), m_panel->exportBtn()->isEnabled()};
    }
    void expectEnabled(const Enabled& e)
    {
        EXPECT_EQ(m_panel->sliceBtn()->isEnabled(), e.slice);
        EXPECT_EQ(m_panel->printBtn()->isEnabled(), e.print);
        EXPECT_EQ(m_panel->exportBtn()->isEnabled(), e.save);
    }
    int printer()
    {
        sim::PrinterConfig cfg = ownMachine();
        cfg.print_rate = 50;
        m_printers.push_back(std::make_unique<SimPrinter>(cfg));
        MultiComMgr* coms = Singleton<MultiComMgr>::instance();
        const int id = coms->openConnection("127.0.0.1", m_printers.back()->sim.port());
        m_ids.push_back(id);
        EXPECT_TRUE(waitUntil([coms, id] {
            std::vector<int> ready;
            coms->getReadyConnections(ready);
            return std::find(ready.begin(), ready.end(), id) != ready.end();
        }));
        coms->setCurrentConnection(id);
        return id;
    }

    std::unique_ptr<GCtrlWgt> m_panel;
    std::vector<std::unique_ptr<SimPrinter>> m_printers;
    std::vector<int> m_ids;
};

TESTKIT_SUITE_SHARES_PROCESS(GCtrlWgtTest);

TEST_F(GCtrlWgtTest, ButtonsFollowSlicesLoadsAndSends)
{
    expectEnabled({false, true, false});
    load({cube("a.stl")});
    ASSERT_TRUE(slice());
    expectEnabled({true, true, true});

    // An X3G slice cannot be sent but can be saved.
    machine(kX3g);
    ASSERT_TRUE(slice());
    expectEnabled({true, false, true});

    // A file loaded from disk: sendable unless an X3G file (whatever the case of its extension).
    const QString x3g = path("part.X3G"), gcode = path("part.gcode");
    writeGcode(gcode, 3);
    TaskLoadFile load;
    load.setArgs({x3g}, graph::GTimeParam(), false);
    emit tasks()->taskFinished(&load);
    expectEnabled({true, false, true});
    load.setArgs({gcode}, graph::GTimeParam(), false);
    emit tasks()->taskFinished(&load);
    expectEnabled({true, true, true});
    aid()->removeTmpGcode();
    emit tasks()->taskFinished(&load);
    expectEnabled({false, true, true});  // the slice button follows the sliced file

    // During a send to printers the slice button waits.
    machine(kOneExtruder);
    ASSERT_TRUE(slice());
    const int id = printer();
    QFile big(path("big.gcode"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(600000, ';'));
    big.close();
    QSignalSpy done(Singleton<MultiSendMgr>::instance(), &MultiSendMgr::sendMultiGcodeDone);
    ASSERT_TRUE(Singleton<MultiSendMgr>::instance()->sendMultiGcode({id}, path("big.gcode"), "big.gcode"));
    EXPECT_FALSE(m_panel->sliceBtn()->isEnabled());
    EXPECT_TRUE(m_panel->exportBtn()->isEnabled());
    ASSERT_TRUE(waitUntil([&done] { return done.count() == 1; }, 30000));
    EXPECT_TRUE(m_panel->sliceBtn()->isEnabled());
}

TEST_F(GCtrlWgtTest, PreviewButtonLoadsTheSliceOrClosesThePreview)
{
    load({cube("a.stl")});
    ASSERT_TRUE(slice());
    EXPECT_EQ(m_panel->previewBtn()->text(), "Slice Preview");
    QTest::mouseClick(m_panel->previewBtn(), Qt::LeftButton);
    ASSERT_TRUE(settle());
    EXPECT_EQ(graph()->getGcodeFileName(), aid()->previewPath());
    ui()->setUiMode(UiModeGcode, nullptr);
    EXPECT_EQ(m_panel->previewBtn()->text(), "Close Preview");
    EXPECT_TRUE(m_panel->previewBtn()->isEnabled());
    QTest::mouseClick(m_panel->previewBtn(), Qt::LeftButton);
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
    EXPECT_EQ(m_panel->previewBtn()->text(), "Slice Preview");
    // Support and tower modes leave the text as it is.
    ui()->setUiMode(UiModeSupport, nullptr);
    EXPECT_EQ(m_panel->previewBtn()->text(), "Slice Preview");
    ui()->setUiMode(UiModeModel, nullptr);
}

TEST_F(GCtrlWgtTest, SendGoesThroughItsChecksInOrderAndUploadsTheSlice)
{
    load({cube("a.stl")});
    ASSERT_TRUE(slice());
    QSignalSpy multiCtrl(Singleton<MainWndAid>::instance(), &MainWndAid::execMultiCtrl);
    const auto press = [this] { QTest::mouseClick(m_panel->printBtn(), Qt::LeftButton); };

    // A running task: the notice and nothing else.
    whileWorkerBusy([&press] {
        ModalScript script({ModalScript::box("OK")});
        press();
        EXPECT_EQ(script.seen, QStringList{"Information|Last task is in progress, pending..."});
    });
    ASSERT_TRUE(settle());

    // No printer: the connection check offers the connect dialog (on its
    // address page); closed without a connection, it ends the send before
    // anything is loaded.
    Singleton<ConfigMgr>::instance()->connectMode = 0;
    ConnectMachineDlg connectDlg(nullptr);
    Singleton<ConnectMgr>::instance()->setDlg(&connectDlg, nullptr, nullptr);
    QStringList offered;
    whenModal([&offered](QWidget* modal) {
        offered << modal->metaObject()->className();
        modal->close();
    });
    press();
    Singleton<ConnectMgr>::instance()->setDlg(nullptr, nullptr, nullptr);
    EXPECT_EQ(offered, QStringList{"ConnectMachineDlg"});
    EXPECT_EQ(multiCtrl.count(), 0);

    // No printer (and no connect dialog to offer here): nothing else happens.
    {
        ModalScript script({});
        press();
        QCoreApplication::processEvents();
        EXPECT_TRUE(script.seen.isEmpty()) << script.seen.join("; ").toStdString();
    }
    EXPECT_EQ(multiCtrl.count(), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(graph()->getGcodeFileName(), QString());
    const int id = printer();

    // In model editing the scene holds no G-code of the slice: the press loads
    // it and, once loaded, asks for the name. Cancelled: no multi-printer window.
    {
        ModalScript script({ModalScript::input("", "Cancel")});
        press();
        EXPECT_TRUE(spinUntil([&script] { return script.done(); }, 60000));
        EXPECT_EQ(script.seen, QStringList{"Send GCode|a"});
    }
    EXPECT_EQ(graph()->getGcodeFileName(), aid()->previewPath());
    EXPECT_EQ(multiCtrl.count(), 0);

    // OK: the window opens and the preview file reaches the printer byte for byte.
    QSignalSpy done(Singleton<MultiSendMgr>::instance(), &MultiSendMgr::sendMultiGcodeDone);
    {
        ModalScript script({ModalScript::input("cube one", "OK")});
        press();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(multiCtrl.count(), 1);
    ASSERT_TRUE(waitUntil([&done] { return done.count() == 1; }, 30000));
    QFile preview(aid()->previewPath());
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    const auto files = m_printers[0]->sim.files();
    ASSERT_EQ(files.count("0:/user/cube one.gx"), 1u);
    EXPECT_TRUE(QByteArray::fromStdString(files.at("0:/user/cube one.gx")) == preview.readAll());
    EXPECT_EQ(Singleton<MultiComMgr>::instance()->getCurrentConnection(), id);
}

TEST_F(GCtrlWgtTest, ExportWhileATaskRunsShowsTheNotice)
{
    load({cube("a.stl")});
    ASSERT_TRUE(slice());
    whileWorkerBusy([this] {
        ModalScript script({ModalScript::box("OK")});
        QTest::mouseClick(m_panel->exportBtn(), Qt::LeftButton);
        EXPECT_EQ(script.seen, QStringList{"Information|Last task is in progress, pending..."});
    });
    ASSERT_TRUE(settle());
}

// Save To Local onto an existing file while the disk takes no more: the user
// is told why and keeps the old file; with room again the export replaces it.
TEST_F(GCtrlWgtTest, AnExportThatCannotFinishKeepsTheOldFileAndSaysWhy)
{
    load({cube("a.stl")});
    ASSERT_TRUE(slice());
    const QString target = path("kept.gx");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old file");
    old.close();
    QFile preview(aid()->previewPath());
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    const QByteArray sliced = preview.readAll();
    ASSERT_GT(sliced.size(), 4096);
    {
        ModalScript script({ModalScript::file(target, 0), ModalScript::box("Yes"), ModalScript::box("OK")});
        FileSizeLimit limit(4096);
        QTest::mouseClick(m_panel->exportBtn(), Qt::LeftButton);
        EXPECT_TRUE(script.done()) << script.seen.join("; ").toStdString();
        EXPECT_EQ(script.seen.value(2), "Error|Save file failed " + target + "\nFile too large");
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old file"));
    old.close();

    ModalScript script({ModalScript::file(target, 0), ModalScript::box("Yes")});
    QTest::mouseClick(m_panel->exportBtn(), Qt::LeftButton);
    EXPECT_TRUE(script.done()) << script.seen.join("; ").toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll() == sliced);
}

TEST_F(GCtrlWgtTest, PanelFitsItsButtonsAndResizesAfterALanguageChangeWhileHidden)
{
    // Shown by the set-up, sized by then.
    QSignalSpy sized(m_panel.get(), &GCtrlWgt::sizeChanged);
    const auto sum = [this] {
        return m_panel->sliceBtn()->width() + m_panel->previewBtn()->width() + m_panel->exportBtn()->width() +
               m_panel->printBtn()->width() + 2;
    };
    EXPECT_EQ(m_panel->width(), sum());
    EXPECT_EQ(m_panel->sliceBtn()->height(), 40);
    EXPECT_EQ(m_panel->exportBtn()->toolTip(), "Save To Local");
    EXPECT_EQ(m_panel->printBtn()->toolTip(), "Send To Printer");
    const int wide = m_panel->width();

    m_panel->hide();
    sized.clear();
    ConfigMgr::useLanguage("de_DE");
    // The language change reaches every widget as posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(sized.count(), 0) << "no size work while hidden";
    m_panel->show();
    ASSERT_TRUE(spinUntil([&sized] { return sized.count() > 0; }));
    EXPECT_EQ(m_panel->width(), sum());
    ConfigMgr::useLanguage("en_US");
    QCoreApplication::processEvents();
    ASSERT_TRUE(spinUntil([this, wide] { return m_panel->width() == wide; }));
}

}  // namespace
