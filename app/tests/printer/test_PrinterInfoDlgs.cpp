// The printer preferences, machine information and machine type dialogs as
// a user meets them, against simulated printers.
#include "printer/BoardPrefDlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include "PrinterUiKit.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/ComboBox.h"
#include "printer/MInfoDlg.h"
#include "printer/MSelectDlg.h"

namespace {

using Lines = std::vector<std::string>;

// Starts from ownMachine(name) and overrides only the machine type and tool count.
sim::PrinterConfig infoPrinterOf(const char* name, const char* type, int tools)
{
    sim::PrinterConfig cfg = ownMachine(name);
    cfg.type = type;
    cfg.tools = tools;
    return cfg;
}

class PrinterDlgTest : public ::testing::Test {
protected:
    // SetUp registers the test machines, adds 0.4 nozzles for machines 5 and 7, and resets
    // hideBoardTip so the rename tip shows. It also makes m_main the main window.
    void SetUp() override
    {
        DataMgr::addTestMachines();
        // emplace leaves an entry that already exists for the key untouched.
        Singleton<ConfigMgr>::instance()->nozzleSizes.emplace(5, 0.4f);
        Singleton<ConfigMgr>::instance()->nozzleSizes.emplace(7, 0.4f);
        Singleton<ConfigMgr>::instance()->hideBoardTip = false;
        Singleton<MainWndAid>::instance()->setMainWnd(&m_main);
    }
    void TearDown() override
    {
        closeAllAndWait();
        // The main window pointer is cleared before m_main is destroyed with the fixture.
        Singleton<MainWndAid>::instance()->setMainWnd(nullptr);
    }
    // Starts a simulated printer, opens a ready connection and makes it current, then pumps 50 ms
    // so dialogs see its state. Each call replaces m_printer, which destroys the previous
    // simulated printer.
    int current(const sim::PrinterConfig& cfg)
    {
        m_printer = std::make_unique<SimPrinter>(cfg);
        const int id = openReady(*m_printer);
        EXPECT_NE(id, -1);
        registry()->setCurrentConnection(id);
        pumpFor(50);
        return id;
    }
    QWidget m_main;
    std::unique_ptr<SimPrinter> m_printer;
};

// ---- printer preferences ---------------------------------------------------

TEST_F(PrinterDlgTest, NameTypedIsLimitedTo32BytesWithoutSemicolons)
{
    BoardPrefDlg dlg(&m_main);
    QLineEdit* name = dlg.nameEdit();
    dlg.show();
    const struct {
        const char* typed;
        QString kept;
    } cases[] = {
        {"0123456789012345678901234567890123456789", "01234567890123456789012345678901"},
        {"front;back", "frontback"},
        {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC",
         QString(16, QChar(0xFC))},
    };
    // Each case starts from an empty, focused field and types the text one key event at a time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        name->clear();
        name->setFocus();
        // Key by key, as typed (any character, not only ASCII).
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            // Key code 0 with text means only the text reaches the field's input handling.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(name, &press);
        }
        EXPECT_EQ(name->text(), c.kept);
    }
}

TEST_F(PrinterDlgTest, OkSendsOnlyWhatChangedAndRefusesABlankName)
{
    current(infoPrinterOf("desk", "Tessor Dunmar 3D", 1));
    BoardPrefDlg dlg(&m_main);
    const struct {
        const char* name;
        QString typed;
        QStringList boxes;
        bool accepted;
        Lines lines;
    } cases[] = {
        {"spaces only", "   ", {"Machine name can not be blank."}, false, {}},
        {"unchanged", "desk", {}, true, {}},
        {"renamed, leading space kept", " shelf", {}, true, {"~M610  shelf\r\n", "~M115\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxRecorder boxes;
        bool openAfter = true;
        QString shownName;
        // The transcript is cleared so each case's awaitLines sees only its own commands.
        m_printer->sim.clear_transcript();
        whenModalOf<BoardPrefDlg>([&](BoardPrefDlg* d) {
            shownName = d->nameEdit()->text();
            EXPECT_TRUE(d->offsetLabel()->isHidden());  // one tool: no offset row
            d->nameEdit()->setText(c.typed);
            d->okButton()->click();
            // Visibility after OK tells whether the click closed the dialog; one still open is
            // rejected so exec returns.
            openAfter = d->isVisible();
            if (openAfter)
                d->reject();
        });
        const int result = dlg.exec(-1);
        EXPECT_EQ(shownName, "desk");
        EXPECT_EQ(result == QDialog::Accepted, c.accepted);
        EXPECT_EQ(openAfter, !c.accepted);
        EXPECT_EQ(boxes.log.texts(), c.boxes);
        if (!boxes.log.boxes.empty()) {
            EXPECT_EQ(boxes.log.boxes[0].title, "Warning");
            EXPECT_EQ(boxes.log.boxes[0].parent, &dlg);
        }
        // Waits up to 300 ms for as many lines as expected, so an empty expectation also checks
        // that nothing was sent.
        EXPECT_EQ(awaitLines(m_printer->sim, c.lines.size(), 300), c.lines);
    }
    // The rename from the last case persists on the simulated printer.
    EXPECT_EQ(m_printer->sim.config().name, " shelf");
}

// Machine 7 has independent extruders; machine 19 ("Quillon Brenna 4") has
// no record in the machine table.
TEST_F(PrinterDlgTest, OffsetRowOnlyForTwoExtrudersOnOneCarriage)
{
    const struct {
        const char* name;
        const char* type;
        int tools;
        bool printing;
        bool shown;
        bool enabled;
    } cases[] = {
        {"one tool", "Tessor Dunmar 3D", 1, false, false, false},
        {"two tools on one carriage", "Tessor Dunmar 3D", 2, false, true, true},
        {"printing", "Tessor Dunmar 3D", 2, true, true, false},
        {"independent extruders", "Quillon Rhelan", 2, false, false, false},
        {"type without a record", "Quillon Brenna 4", 2, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = current(infoPrinterOf("p", c.type, c.tools));
        if (c.printing) {
            // A 20,000,000-byte file keeps the print running. Starting it from a second socket
            // makes the app observe the printing state, as it would from another client.
            m_printer->sim.put_file("long.g", std::string(20000000, ';'));
            QTcpSocket other;
            other.connectToHost("127.0.0.1", m_printer->sim.port());
            ASSERT_TRUE(other.waitForConnected(3000));
            other.write("~M23 long.g\r\n");
            other.waitForBytesWritten(3000);
            ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).status.state == MachinePrinting; }));
        }
        BoardPrefDlg dlg(&m_main);
        bool shown = false;
        bool enabled = false;
        whenModalOf<BoardPrefDlg>([&](BoardPrefDlg* d) {
            // The row counts as shown only if both the label and the second offset box are
            // visible.
            shown = !d->offsetLabel()->isHidden() && !d->offsetBox(1)->isHidden();
            enabled = d->offsetBox(0)->isEnabled();
            // Setting Y to 0.2 yields "X0.000 Y0.200" followed by M650, but only when the boxes
            // are enabled.
            d->offsetBox(1)->setValue(0.2);
            m_printer->sim.clear_transcript();
            d->okButton()->click();
        });
        dlg.exec(id);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(enabled, c.enabled);
        const Lines expected =
            c.enabled ? Lines{"~M612 X0.000 Y0.200\r\n", "~M650\r\n"} : Lines{};
        EXPECT_EQ(awaitLines(m_printer->sim, expected.size(), 300), expected);
        // Connections are closed between cases so the next current() starts fresh.
        closeAllAndWait();
    }
}

TEST_F(PrinterDlgTest, RenameTipUntilTheUserSwitchesItOff)
{
    current(infoPrinterOf("p", "Tessor Dunmar 3D", 1));
    BoardPrefDlg dlg(&m_main);
    // True here because SetUp reset hideBoardTip.
    EXPECT_TRUE(BoardPrefDlg::needShowRenameTip(registry()->getCurrentConnection()));
    bool tipShown = false;
    whenModalOf<BoardPrefDlg>([&](BoardPrefDlg* d) {
        tipShown = !d->tipLabel()->isHidden() && !d->tipCheck()->isHidden();
        // Ticking the box and then cancelling still stores the choice, both in memory and in the
        // ini file under general_/hideBoardTip.
        d->tipCheck()->click();
        d->cancelButton()->click();
    });
    EXPECT_EQ(dlg.exec(-1), QDialog::Rejected);
    EXPECT_TRUE(tipShown);
    EXPECT_TRUE(Singleton<ConfigMgr>::instance()->hideBoardTip);
    QSettings stored(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
    EXPECT_TRUE(stored.value("general_/hideBoardTip").toBool());
    whenModalOf<BoardPrefDlg>([&](BoardPrefDlg* d) {
        tipShown = !d->tipLabel()->isHidden();
        d->reject();
    });
    dlg.exec(-1);
    EXPECT_FALSE(tipShown);
    EXPECT_EQ(dlg.windowTitle(), "On Board Preferences");
}

TEST_F(PrinterDlgTest, PreferencesCloseWhenTheirPrinterDisconnects)
{
    const int id = current(infoPrinterOf("p", "Tessor Dunmar 3D", 1));
    BoardPrefDlg dlg(&m_main);
    bool closed = false;
    whenModalOf<BoardPrefDlg>([&](BoardPrefDlg* d) {
        // The connection is closed while the dialog is modal; waitUntil polls until it hides, and
        // reject is the fallback so exec cannot block.
        registry()->closeConnection(id);
        closed = waitUntil([d] { return !d->isVisible(); });
        if (!closed)
            d->reject();
    });
    dlg.exec(id);
    EXPECT_TRUE(closed);
}

// ---- machine information ---------------------------------------------------

TEST_F(PrinterDlgTest, MachineInformationShowsWhatThePrinterReported)
{
    MInfoDlg dlg(&m_main);
    // The name and serial contain markup; they must show verbatim as plain text.
    sim::PrinterConfig cfg = infoPrinterOf("<b>bold</b>", "Tessor Dunmar 3D", 2);
    cfg.x = 220;
    cfg.y = 220.5f;
    cfg.z = 180;
    cfg.sn = "<img src=\"/dev/zero\">";
    current(cfg);
    QStringList values;
    QList<int> widths;
    whenModalOf<MInfoDlg>([&](MInfoDlg* d) {
        for (int i = 0; i < 6; ++i) {
            values << d->valueLabel(i)->text();
            widths << d->nameLabel(i)->width();
        }
        d->reject();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(values, (QStringList{"Tessor Dunmar 3D", "<b>bold</b>", "v2.3.1", "<img src=\"/dev/zero\">",
                                   "X 220MM, Y 220.5MM, Z 180MM", "2"}));
    // What the printer reported shows as the characters it holds.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dlg.valueLabel(i)->textFormat(), Qt::PlainText) << i;
    EXPECT_EQ(dlg.nameLabel(0)->text(), "Machine Type:");
    // The names take the width of the widest.
    ASSERT_EQ(widths.size(), 6);
    // All six name labels share the first one's width.
    EXPECT_EQ(widths.count(widths[0]), 6);
    EXPECT_TRUE(dlg.windowTitle().isEmpty());
}

TEST_F(PrinterDlgTest, MachineInformationClosesWhenThePrinterGoesAndNeedsOne)
{
    MInfoDlg dlg(&m_main);
    const int id = current(infoPrinterOf("p", "Tessor Dunmar 3D", 1));
    bool closed = false;
    whenModalOf<MInfoDlg>([&](MInfoDlg* d) {
        registry()->closeConnection(id);
        closed = waitUntil([d] { return !d->isVisible(); });
        if (!closed)
            d->reject();
    });
    dlg.exec();
    EXPECT_TRUE(closed);
    ASSERT_TRUE(waitUntil([] { return registry()->getConnectionCnt() == 0; }));
    // Without a printer (and no connect dialog to offer) nothing opens.
    QSignalSpy finished(&dlg, &QDialog::finished);
    // With no connection, exec returns 0 at once and never emits finished.
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_EQ(finished.count(), 0);
}

// ---- machine type ----------------------------------------------------------

TEST(MSelectDlgTest, ListsTheMachineTableAndOkWithTheSameMachineChangesNothing)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    // Aligning the stored machine with the UI's makes the dialog preselect it.
    config->machineId = ui->machineId();
    MSelectDlg dlg(nullptr);
    const auto& machines = Singleton<DataMgr>::instance()->m_machines;
    ASSERT_EQ(dlg.machineBox()->count(), int(machines.size()));
    for (int i = 0; i < dlg.machineBox()->count(); ++i) {
        EXPECT_EQ(dlg.machineBox()->itemText(i), machines[size_t(i)].name);
        EXPECT_EQ(dlg.machineBox()->itemData(i).toInt(), machines[size_t(i)].id);
    }
    EXPECT_EQ(dlg.machineBox()->currentData().toInt(), ui->machineId());
    EXPECT_EQ(dlg.windowTitle(), "Select type of Machine");
    EXPECT_TRUE(dlg.noteLabel()->text().contains(
        QStringLiteral("line-height:%1px").arg(ui->fontPixels()[0] * 3 / 2)));
    QSignalSpy changed(ui, &UiStateMgr::machineIdChanged);
    whenModalOf<MSelectDlg>([](MSelectDlg* d) { d->okButton()->click(); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    // OK with the machine already selected emits no machineIdChanged.
    EXPECT_EQ(changed.count(), 0);
    // A last machine the table lacks selects nothing: the first entry stays.
    config->machineId = 999999;
    MSelectDlg other(nullptr);
    EXPECT_EQ(other.machineBox()->currentIndex(), 0);
    // Restored so later tests see the original machine.
    config->machineId = ui->machineId();
}

}  // namespace
