// Send GCode from a machine table of the window's multi-machine dialog, with
// the file the window shows: uploads to the checked printers five at a time
// while the table is locked, "Skip" and "Failed" on their rows, the 36-byte
// name limit, and a file asked for when the window has nothing to send.
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

#include "TableWindowKit.h"
#include "printer/MMachineItem.h"
#include "printer/MTableProWgt.h"
#include "printer/MultiCtrlProDlg.h"

namespace {

using namespace mctest;

class TableSendTest : public TableWindowTest {
protected:
    // A sliced file shown in the window.
    QString showGx(const QString& name)
    {
        const QString p = path(name);
        m_gx = writeGx(p);
        EXPECT_FALSE(m_gx.isEmpty());
        EXPECT_TRUE(load({p}));
        EXPECT_EQ(ui()->uiMode(), UiModeGcode);
        return p;
    }
    static int ready(const SimAt& printer)
    {
        const int id = printer.open();
        EXPECT_NE(id, -1);
        EXPECT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle0 > 0; }));
        return id;
    }
    void clickSend() { QTest::mouseClick(table()->sendButton(), Qt::LeftButton); }
    QByteArray m_gx;
};

TEST_F(TableSendTest, SendGCodeUploadsToTheCheckedPrintersFiveAtATimeWithTheTableLocked)
{
    showWindow();
    showGx("part.gx");
    // Seven printers that take their time to open an upload, one of another
    // machine type (skipped) and one without room (failed).
    std::vector<std::unique_ptr<SimAt>> slow;
    for (int i = 0; i < 7; ++i) {
        slow.push_back(std::make_unique<SimAt>(40 + i, machineCfg("p" + std::to_string(i), "2.1", "S" + std::to_string(i))));
        slow.back()->sim.add_fault("M28", sim::Fault{sim::Fault::Delay, "", 1500});
    }
    sim::PrinterConfig otherType = machineCfg("other", "2.1", "OT");
    otherType.type = "Quillon Brenna 4";
    SimAt other(47, otherType);
    sim::PrinterConfig full = machineCfg("full", "2.1", "FU");
    full.capacity = 100;
    SimAt noRoom(48, full);
    std::vector<int> ids;
    for (auto& s : slow)
        ids.push_back(ready(*s));
    const int io = ready(other), inr = ready(noRoom);
    MTableProWgt* t = table();
    ASSERT_EQ(t->getConnectionIds().size(), 9);

    QTest::mouseClick(t->selectAllBox(), Qt::LeftButton);
    ASSERT_EQ(t->getSelectedConnections().size(), 9);
    ASSERT_TRUE(t->sendButton()->isEnabled());
    clickSend();
    // Locked: the buttons, Select All, the other tabs.
    EXPECT_TRUE(t->sendingHere());
    EXPECT_FALSE(t->selectAllBox()->isEnabled());
    EXPECT_FALSE(t->connectButton()->isEnabled());
    EXPECT_FALSE(t->sendButton()->isEnabled());
    EXPECT_TRUE(window()->multiCtrlDlg()->tabLocked());
    EXPECT_FALSE(window()->multiCtrlDlg()->groupTab()->isTabEnabled(1));
    // The rows show their uploads.
    EXPECT_TRUE(waitUntil([&] { return t->row(ids[0])->sending(); }));
    EXPECT_TRUE(t->row(ids[0])->isEnabled());
    EXPECT_TRUE(t->row(ids[0])->progressBar()->styleSheet().contains("#409cfb"));
    EXPECT_EQ(t->row(ids[0])->statusLabel()->text(), "Streaming printing file...");

    ASSERT_TRUE(waitUntil([&] { return !t->sendingHere(); }, 30000));
    EXPECT_FALSE(window()->multiCtrlDlg()->tabLocked());
    EXPECT_TRUE(t->selectAllBox()->isEnabled());
    EXPECT_EQ(t->selectAllBox()->checkState(), Qt::Unchecked);
    for (size_t i = 0; i < slow.size(); ++i) {
        SCOPED_TRACE(i);
        const auto files = slow[i]->sim.files();
        ASSERT_TRUE(files.count("0:/user/part.gx"));
        EXPECT_TRUE(files.at("0:/user/part.gx") == m_gx.toStdString());
        EXPECT_EQ(linesOf(slow[i]->sim, "M23"), std::vector<std::string>{"~M23 0:/user/part.gx\r\n"});
    }
    // Five uploads in flight at once, never more: the other two opened when
    // a place was free.
    std::vector<std::pair<int64_t, int>> marks;  // (time, +1 opened / -1 closed)
    for (auto& s : slow)
        for (const sim::Entry& e : s->sim.transcript()) {
            if (!e.data && e.text.rfind("~M28", 0) == 0)
                marks.emplace_back(e.ms, +1);
            else if (!e.data && e.text == "~M29\r\n")
                marks.emplace_back(e.ms, -1);
        }
    ASSERT_EQ(marks.size(), 14u);
    std::sort(marks.begin(), marks.end());  // a close before an open of the same moment
    int inFlight = 0, most = 0;
    for (const auto& m : marks)
        most = std::max(most, inFlight += m.second);
    EXPECT_EQ(most, 5);
    EXPECT_EQ(t->row(io)->statusLabel()->text(), "Skip");
    EXPECT_TRUE(linesOf(other.sim, "M28").empty());
    EXPECT_EQ(t->row(inr)->statusLabel()->text(), "Failed");
    EXPECT_TRUE(noRoom.sim.files().empty());
}

TEST_F(TableSendTest, NamesUpTo36BytesAreSentAndEveryPrinterSkippedShowsSkip)
{
    showWindow();
    // The first printer starts printing what it received: a second idle one
    // of the same type for the refused name.
    SimAt own(50, machineCfg("own", "2.1", "OWN"));
    SimAt idle(53, machineCfg("idle", "2.1", "IDL"));
    sim::PrinterConfig otherType = machineCfg("other", "2.1", "OT");
    otherType.type = "Quillon Brenna 4";
    SimAt other(51, otherType);
    const int iown = ready(own), iidle = ready(idle), io = ready(other);
    MTableProWgt* t = table();
    const QString three = QString(11, QChar(0x96F6));  // 33 bytes in UTF-8
    {
        SCOPED_TRACE("36 bytes");
        showGx(three + ".gx");
        t->row(iown)->setSelected(true);
        clickSend();
        ASSERT_TRUE(waitUntil([&] { return !own.sim.files().empty(); }, 30000));
        EXPECT_EQ(own.sim.files().begin()->first, ("0:/user/" + three + ".gx").toStdString());
        ASSERT_TRUE(waitUntil([&] { return !t->sendingHere(); }));
    }
    {
        SCOPED_TRACE("every printer skipped");
        t->row(io)->setSelected(true);
        ASSERT_TRUE(t->sendButton()->isEnabled());
        clickSend();
        EXPECT_FALSE(t->sendingHere());
        EXPECT_EQ(t->row(io)->statusLabel()->text(), "Skip");
        EXPECT_FALSE(t->row(io)->selected());
        EXPECT_TRUE(t->row(io)->isEnabled());
        EXPECT_TRUE(linesOf(other.sim, "M28").empty());
    }
    {
        SCOPED_TRACE("37 bytes");
        showGx(three + "a.gx");
        t->row(iidle)->setSelected(true);
        ASSERT_TRUE(t->sendButton()->isEnabled());
        BoxScript boxes;
        clickSend();
        EXPECT_EQ(boxes.texts, QStringList{"The name length of " + three +
                                           "a.gx reaches the 36-byte limit, please shorten the length and reload "
                                           "the file before printing."});
        EXPECT_FALSE(t->sendingHere());
        pumpFor(300);
        EXPECT_TRUE(linesOf(idle.sim, "M28").empty());
        EXPECT_TRUE(idle.sim.files().empty());
    }
}

TEST_F(TableSendTest, WithNothingToSendAFileIsAskedForAndSentOnceLoaded)
{
    showWindow();
    ASSERT_EQ(ui()->uiMode(), UiModeModel);
    SimAt printer(52, machineCfg("asked", "2.1", "ASK"));
    const int id = ready(printer);
    const QString gx = path("asked.gx");
    m_gx = writeGx(gx);
    MTableProWgt* t = table();
    t->row(id)->setSelected(true);
    bool asked = false;
    whenModalOf<QFileDialog>([&](QFileDialog* dlg) {
        asked = true;
        dlg->findChild<QLineEdit*>("fileNameEdit")->setText(gx);
        QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
    });
    clickSend();
    EXPECT_TRUE(asked);
    // No second click: the send goes on once the file has loaded.
    ASSERT_TRUE(waitUntil([&] { return printer.sim.files().count("0:/user/asked.gx") == 1; }, 30000));
    EXPECT_TRUE(printer.sim.files().at("0:/user/asked.gx") == m_gx.toStdString());
    EXPECT_EQ(ui()->uiMode(), UiModeGcode);
    EXPECT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M23").size() == 1; }));
}

}  // namespace
