// The machine detail dialog against simulated printers: the stored files and
// their previews, starting a stored file, the switch to the print tabs and
// back, the light and the camera (the camera stand-in on port 8080 of the
// printer's address).
#include "printer/MachineDetailDlg.h"

#include <QLabel>
#include <QListWidget>

#include <cstdio>
#include <QPushButton>

#include "CamSim.h"
#include "ImageBombs.h"
#include "MultiCtrlKit.h"
#include "back/printer/ComFileCmds.h"
#include "back/printer/ComCtrlCmds.h"
#include "printer/FileInfoTabWidget.h"
#include "printer/PictureTransmission.h"

namespace {

using namespace mctest;

// Reference thumbnail colours. Any two of them differ by at least 200 on one channel, so near()
// below can never confuse them.
const QColor red(220, 0, 0), green(0, 200, 0), blue(0, 0, 220);

// Both sides are converted to QImage, so they match only when size, format and every pixel agree,
// not merely when they look alike.
bool sameImage(const QPixmap& a, const QString& resource)
{
    return a.toImage() == QPixmap(resource).toImage();
}

// Each channel must differ by less than 30, so a decoded and scaled preview still matches its
// colour. For example, (205, 10, 5) is near red (220, 0, 0) because 15, 10 and 5 are all under 30,
// while green against red differs by 220 on the red channel.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 &&
           std::abs(a.blue() - b.blue()) < 30;
}

// Stored files: a ".gx" file in folders, one with upper-case letters, a plain
// G-code file and another ".gx" file (the printer lists them in name order).
void storeFiles(sim::PrinterSim& sim, size_t size = 1000)
{
    // Each file holds size copies of 'G'; the print tests pass 300000 so a print lasts long enough
    // to watch the tabs appear and go.
    sim.put_file("0:/user/a/b/c.gx", std::string(size, 'G'));
    sim.put_file("0:/user/C.GX", std::string(size, 'G'));
    sim.put_file("0:/user/d.gx", std::string(size, 'G'));
    sim.put_file("0:/user/notes.g", std::string(size, 'G'));
    // Only the two lower-case ".gx" files get thumbnails; "C.GX" and "notes.g" have none and are
    // expected to show the generic file picture.
    sim.set_thumbnail("0:/user/a/b/c.gx", pngOf(red));
    sim.set_thumbnail("0:/user/d.gx", pngOf(blue));
}

// Folder parts are dropped, so "0:/user/a/b/c.gx" shows as "c.gx". Upper-case "C.GX" comes first
// in the printer's order, which makes it row 0.
const QStringList shownNames = {"C.GX", "c.gx", "d.gx", "notes.g"};

class MachineDetailTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The dialog is destroyed before closeAllAndWait, so no dialog of this fixture outlives
        // the test.
        m_dlg.reset();
        closeAllAndWait();
    }
    // The dialog of the printer, on screen.
    MachineDetailDlg& open(int id)
    {
        // A second call replaces and destroys the earlier dialog; with a null parent, m_dlg alone
        // owns it.
        m_dlg = std::make_unique<MachineDetailDlg>(id, nullptr);
        m_dlg->show();
        return *m_dlg;
    }
    // The refresh button stays disabled while previews are pending, so its enabled state marks the
    // end of the preview sequence.
    static bool previewsDone(const MachineDetailDlg& d) { return d.refreshButton()->isEnabled(); }
    // The picture a row of the list shows.
    static QPixmap rowPicture(const MachineDetailDlg& d, int row)
    {
        QListWidgetItem* item = d.fileList()->item(row);
        // A missing row yields a null pixmap; the icon is rendered at 40x40 so centreOf samples
        // the middle of the drawn picture.
        return item ? item->icon().pixmap(40, 40) : QPixmap();
    }
    std::unique_ptr<MachineDetailDlg> m_dlg;
};

TEST_F(MachineDetailTest, ListsNamesWithoutFoldersAndAsksGxPreviewsOneAtATime)
{
    SimAt printer(1, machineCfg("detail"));
    storeFiles(printer.sim);
    // Slow previews: the second request must wait for the first answer.
    printer.sim.add_fault("M662", sim::Fault{sim::Fault::Delay, "", 300});
    printer.sim.add_fault("M662", sim::Fault{sim::Fault::Delay, "", 300});
    const int id = printer.open();
    ASSERT_NE(id, -1);
    MachineDetailDlg& d = open(id);
    EXPECT_EQ(d.windowTitle(), "Machine Detail");
    EXPECT_EQ(d.nameLabel()->text(), "detail");
    EXPECT_EQ(d.addressLabel()->text(), QString::fromStdString(printer.address));
    EXPECT_EQ(d.listTitleLabel()->text(), "File Memory List");
    EXPECT_FALSE(d.printButton()->isEnabled());
    // Until the list arrives, both buttons are disabled and the wait message shows.
    EXPECT_FALSE(d.refreshButton()->isEnabled());
    EXPECT_EQ(d.messageLabel()->text(), "Please wait for get file list.");
    ASSERT_TRUE(waitUntil([&] { return d.fileNames().size() == 4; }));
    EXPECT_EQ(d.fileNames(), shownNames);
    EXPECT_TRUE(d.printButton()->isEnabled());
    EXPECT_TRUE(d.messageLabel()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return previewsDone(d); }));

    // Only the lower-case ".gx" files are asked for, each under its full printer path rather than
    // the shown name; "C.GX" and "notes.g" get no request.
    const std::vector<std::string> asked = linesOf(printer.sim, "M662");
    EXPECT_EQ(asked, (std::vector<std::string>{"~M662 0:/user/a/b/c.gx\r\n", "~M662 0:/user/d.gx\r\n"}));
    std::vector<int64_t> times;
    // Entries with data set are skipped, and rfind(..., 0) == 0 is a prefix test, so only the text
    // lines of M662 requests are timed.
    for (const sim::Entry& e : printer.sim.transcript())
        if (!e.data && e.text.rfind("~M662", 0) == 0)
            times.push_back(e.ms);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times[1] - times[0], 280);

    // Icons follow the row order of shownNames: row 0 ("C.GX") and row 3 ("notes.g") show
    // ":/file-g", while rows 1 and 2 carry the red and blue thumbnails.
    ASSERT_EQ(d.fileIcons().size(), 4);
    EXPECT_TRUE(sameImage(d.fileIcons()[0], ":/file-g"));
    EXPECT_TRUE(near(centreOf(d.fileIcons()[1]), red));
    EXPECT_TRUE(near(centreOf(d.fileIcons()[2]), blue));
    EXPECT_TRUE(sameImage(d.fileIcons()[3], ":/file-g"));
    // The list items' own icons are checked too, not only the dialog's icon list.
    EXPECT_TRUE(near(centreOf(rowPicture(d, 1)), red));
    EXPECT_TRUE(near(centreOf(rowPicture(d, 2)), blue));
}

TEST_F(MachineDetailTest, AnEmptyFirstListSaysNoFileWasObtained)
{
    // No files are stored, so the first listing comes back with nothing.
    SimAt printer(2, machineCfg("empty"));
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    // After an empty first listing, print stays disabled while refresh is enabled so the user can
    // ask again.
    ASSERT_TRUE(waitUntil([&] { return d.messageLabel()->text() == "File not obtained."; }));
    EXPECT_FALSE(d.messageLabel()->isHidden());
    EXPECT_TRUE(d.fileList()->isHidden());
    EXPECT_TRUE(d.refreshButton()->isEnabled());
    EXPECT_FALSE(d.printButton()->isEnabled());
}

TEST_F(MachineDetailTest, PrintAsksForTheWholeNameThePrinterReported)
{
    SimAt printer(3, machineCfg("print"));
    storeFiles(printer.sim);
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    ASSERT_TRUE(waitUntil([&] { return previewsDone(d); }));
    // With no current item, print must send nothing; pumpFor(200) gives any stray command time to
    // reach the simulator.
    d.fileList()->setCurrentItem(nullptr);
    d.printButton()->click();
    pumpFor(200);
    EXPECT_TRUE(linesOf(printer.sim, "M23").empty());
    // Row 1 is "c.gx" in shownNames.
    d.fileList()->setCurrentRow(1);
    d.printButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !linesOf(printer.sim, "M23").empty(); }));
    // Shown as c.gx, started under the name the printer listed.
    EXPECT_EQ(d.fileList()->item(1)->text(), "c.gx");
    // M23 carries the full "0:/user/a/b/c.gx" although the row shows only "c.gx".
    EXPECT_EQ(linesOf(printer.sim, "M23"), std::vector<std::string>{"~M23 0:/user/a/b/c.gx\r\n"});
    // The registry's status then names the same file, with up to 10 s allowed.
    EXPECT_TRUE(waitUntil([&] { return registry()->dat(id).status.currentFile == "0:/user/a/b/c.gx"; }, 10000));
}

TEST(MachineDetailPaths, AReportedNameKeepsItsDriveAndFoldersAndABareOneGoesToTheUserFolder)
{
    // A name with a drive prefix such as "1:" is kept as it is. Any other name, including one with
    // folders or an empty one, gets "0:/user/" in front, so "sub/part.gx" becomes
    // "0:/user/sub/part.gx".
    const std::pair<const char*, const char*> cases[] = {
        {"0:/user/a/b/c.gx", "0:/user/a/b/c.gx"},
        {"1:part.gx", "1:part.gx"},
        {"part.gx", "0:/user/part.gx"},
        {"sub/part.gx", "0:/user/sub/part.gx"},
        {"", "0:/user/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MachineDetailDlg::printerPath(c.first), c.second) << c.first;
}

TEST_F(MachineDetailTest, TenThousandNamesListTheFirstFiveThousandAndSaySo)
{
    SimAt printer(20, machineCfg("many"));
    for (int i = 0; i < 10000; ++i) {
        char name[32];
        // "%05d" pads to five digits, so names sort as text in numeric order; i = 4999 gives
        // "0:/user/f04999.g", the last one listed.
        std::snprintf(name, sizeof name, "0:/user/f%05d.g", i);
        printer.sim.put_file(name, "G");
    }
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    // The list stops at maxListedFiles, 5000 per the next check; 30 s are allowed for the
    // 10000-name transfer.
    ASSERT_TRUE(waitUntil([&] { return d.fileNames().size() == MachineDetailDlg::maxListedFiles; }, 30000));
    EXPECT_EQ(d.fileList()->count(), 5000);
    EXPECT_EQ(d.fileNames().last(), "f04999.g");
    EXPECT_FALSE(d.listNoteLabel()->isHidden());
    EXPECT_EQ(d.listNoteLabel()->text(), "The printer holds 10000 files; the first 5000 are listed.");
    ASSERT_TRUE(waitUntil([&] { return previewsDone(d); }));
    // The last listed row still prints under its full printer path.
    d.fileList()->setCurrentRow(4999);
    d.printButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !linesOf(printer.sim, "M23").empty(); }));
    EXPECT_EQ(linesOf(printer.sim, "M23"), std::vector<std::string>{"~M23 0:/user/f04999.g\r\n"});
}

TEST_F(MachineDetailTest, NamesAndThePrintedFileShowAsTheTextTheyHold)
{
    // Both the machine name and a file name hold markup-like text, which must appear literally.
    SimAt printer(21, machineCfg("<img src=\"/dev/zero\">"));
    const std::string marked = "0:/user/<b>bold<b>_and_a_long_name.g";
    printer.sim.put_file(marked, "G");
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    ASSERT_TRUE(waitUntil([&] { return d.fileList()->count() == 1; }));
    // Items are text; a long name is shortened, with the whole name as a tip
    // that Qt must not read as markup.
    EXPECT_EQ(d.fileList()->item(0)->text(), "<b>bold<b>_and_a_lon...");
    const QString tip = d.fileList()->item(0)->toolTip();
    // The tip holds the full path with "<" and ">" escaped, so they render as characters.
    EXPECT_TRUE(tip.contains("0:/user/&lt;b&gt;bold&lt;b&gt;_and_a_long_name.g")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<b>"));
    // Every label that shows text from the printer is set to plain text.
    for (QLabel* label : {d.nameLabel(), d.addressLabel(), d.listTitleLabel(), d.listNoteLabel()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.nameLabel()->text(), "<img src=\"/dev/zero\">");
}

TEST_F(MachineDetailTest, APreviewLargerThanAThumbnailIsNotDecoded)
{
    SimAt printer(22, machineCfg("bomb"));
    printer.sim.put_file("0:/user/a.gx", "A");
    printer.sim.put_file("0:/user/b.gx", "B");
    // 25 megapixels in a few kilobytes; the next preview still comes.
    printer.sim.set_thumbnail("0:/user/a.gx", imagebombs::whitePng(5000, 5000).toStdString());
    printer.sim.set_thumbnail("0:/user/b.gx", pngOf(blue));
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    ASSERT_TRUE(waitUntil([&] { return d.fileNames().size() == 2 && previewsDone(d); }));
    EXPECT_EQ(linesOf(printer.sim, "M662").size(), 2u);
    EXPECT_TRUE(sameImage(d.fileIcons()[0], ":/file-gx"));
    EXPECT_TRUE(near(centreOf(d.fileIcons()[1]), blue));
    EXPECT_TRUE(near(centreOf(rowPicture(d, 1)), blue));
}

TEST_F(MachineDetailTest, AReloadAnsweredEmptyBringsTheKeptListBackWithItsPrinterNames)
{
    SimAt printer(4, machineCfg("restore"));
    // Printing d.gx takes about three seconds.
    storeFiles(printer.sim, 300000);
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    ASSERT_TRUE(waitUntil([&] { return previewsDone(d); }));
    const QList<QPixmap> icons = d.fileIcons();

    // This fault sends this fixed raw text as the next M661 reply; the dialog treats it as a
    // listing without files.
    std::string empty = "CMD M661 Received.\r\nok\r\n";
    empty += std::string("\x44\xAA\xAA\x44\0\0\0\0", 8);
    printer.sim.add_fault("M661", sim::Fault{sim::Fault::Raw, empty, 0});
    d.refreshButton()->click();
    // Print is disabled as soon as the reload starts.
    EXPECT_FALSE(d.printButton()->isEnabled());
    // The list held from before comes back with its names and icons, and print is enabled again;
    // refresh stays disabled, the same state previewsDone reads as unfinished.
    ASSERT_TRUE(waitUntil([&] { return d.fileList()->count() == 4 && !d.fileList()->isHidden(); }));
    EXPECT_EQ(d.fileNames(), shownNames);
    EXPECT_TRUE(near(centreOf(d.fileIcons()[2]), blue));
    EXPECT_TRUE(d.printButton()->isEnabled());
    EXPECT_FALSE(d.refreshButton()->isEnabled());

    // A print started here ends without a reload: the previews of the kept
    // list resume, asked under the names the printer reported.
    printer.sim.clear_transcript();
    d.fileList()->setCurrentRow(2);
    d.printButton()->click();
    // During the print, the list gives way to the print tabs and the title shows the file name;
    // when the print ends, the list and its title return.
    ASSERT_TRUE(waitUntil([&] { return !d.printTabs()->isHidden(); }, 30000));
    EXPECT_EQ(d.listTitleLabel()->text(), "d.gx");
    EXPECT_TRUE(d.fileList()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return d.printTabs()->isHidden(); }, 30000));
    EXPECT_EQ(d.listTitleLabel()->text(), "File Memory List");
    ASSERT_TRUE(waitUntil([&] { return previewsDone(d); }));
    // No M661 is sent, so no reload happens; previews are asked again under the full paths the
    // printer reported.
    EXPECT_TRUE(linesOf(printer.sim, "M661").empty());
    EXPECT_EQ(linesOf(printer.sim, "M662"),
              (std::vector<std::string>{"~M662 0:/user/a/b/c.gx\r\n", "~M662 0:/user/d.gx\r\n"}));
}

TEST_F(MachineDetailTest, APrintStartedElsewhereReloadsTheListWhenItEnds)
{
    SimAt printer(5, machineCfg("elsewhere"));
    storeFiles(printer.sim, 300000);
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    ASSERT_TRUE(waitUntil([&] { return previewsDone(d); }));
    // The print is started through the registry, not through the dialog's button.
    registry()->putCmd(id, new ComStartRemotePrint("0:/user/notes.g"));
    ASSERT_TRUE(waitUntil([&] { return !d.printTabs()->isHidden(); }, 30000));
    EXPECT_TRUE(d.printButton()->isHidden());
    EXPECT_TRUE(d.refreshButton()->isHidden());
    // Cleared while the tabs show, so the single M661 counted below is the reload after the print
    // ended.
    printer.sim.clear_transcript();
    ASSERT_TRUE(waitUntil([&] { return d.printTabs()->isHidden(); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M661").size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return previewsDone(d) && d.fileNames() == shownNames; }));
}

TEST_F(MachineDetailTest, AnotherPrintersPreviewNeitherLandsHereNorMovesTheSequence)
{
    SimAt printer(6, machineCfg("own"));
    printer.sim.put_file("0:/user/a.gx", "A");
    printer.sim.put_file("0:/user/b.gx", "B");
    printer.sim.set_thumbnail("0:/user/a.gx", pngOf(green));
    printer.sim.set_thumbnail("0:/user/b.gx", pngOf(blue));
    // Only this printer's preview is delayed 800 ms, leaving time for the other printer's answer
    // to arrive first.
    printer.sim.add_fault("M662", sim::Fault{sim::Fault::Delay, "", 800});
    SimAt other(7, machineCfg("other"));
    other.sim.put_file("0:/user/x.gx", "X");
    other.sim.set_thumbnail("0:/user/x.gx", pngOf(red));
    const int id = printer.open();
    const int otherId = other.open();
    ASSERT_NE(otherId, -1);
    MachineDetailDlg& d = open(id);
    // While the first preview of this printer is on its way, the other
    // printer's preview arrives.
    ASSERT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M662").size() == 1; }));
    registry()->putCmd(otherId, new ComGetFileInfo("0:/user/x.gx"));
    ASSERT_TRUE(waitUntil([&] { return linesOf(other.sim, "M662").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return previewsDone(d); }));
    // Green then blue: the other printer's red preview lands in no row, and b.gx is still asked
    // right after a.gx.
    EXPECT_TRUE(near(centreOf(d.fileIcons()[0]), green));
    EXPECT_TRUE(near(centreOf(d.fileIcons()[1]), blue));
    EXPECT_EQ(linesOf(printer.sim, "M662"),
              (std::vector<std::string>{"~M662 0:/user/a.gx\r\n", "~M662 0:/user/b.gx\r\n"}));
}

TEST_F(MachineDetailTest, APreviewArrivingAfterAReloadEmptiedTheListIsDropped)
{
    SimAt printer(8, machineCfg("reload"));
    storeFiles(printer.sim);
    // The first preview answer is held back 600 ms so the reload below overtakes it.
    printer.sim.add_fault("M662", sim::Fault{sim::Fault::Delay, "", 600});
    const int id = printer.open();
    MachineDetailDlg& d = open(id);
    ASSERT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M662").size() == 1; }));
    // The reload empties the list while that preview is on its way.
    d.refreshButton()->setEnabled(true);
    d.refreshButton()->click();
    // The click empties the list at once, before the new listing arrives.
    EXPECT_EQ(d.fileList()->count(), 0);
    ASSERT_TRUE(waitUntil([&] { return d.fileList()->count() == 4 && previewsDone(d); }));
    // Both previews land in the right rows of the new list.
    EXPECT_TRUE(near(centreOf(d.fileIcons()[1]), red));
    EXPECT_TRUE(near(centreOf(d.fileIcons()[2]), blue));
    EXPECT_TRUE(near(centreOf(rowPicture(d, 1)), red));
}

TEST_F(MachineDetailTest, ThePendingLightKeepsTheUsersLastChoiceUntilAStatusMatches)
{
    SimAt printer(9, machineCfg("light"));
    const int id = printer.open();
    // Waits until the printer is idle and has reported a nozzle temperature, so the dialog opens
    // on a complete status.
    ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).status.currentFile.isEmpty() &&
                                        registry()->dat(id).temp.nozzle0 > 0; }));
    MachineDetailDlg& d = open(id);
    // The simulated light starts lit.
    EXPECT_TRUE(d.lightOn());
    EXPECT_TRUE(d.lightButton()->styleSheet().contains(":/details_lightON)"));
    // Off, then on again: the button shows the last choice (on) and stays pending until a status
    // matches. Both clicks send M146, two lines in all.
    d.lightButton()->click();
    d.lightButton()->click();
    EXPECT_TRUE(d.lightOn());
    EXPECT_TRUE(d.lightPending());
    EXPECT_TRUE(d.lightButton()->styleSheet().contains(":/details_lightON)"));
    ASSERT_TRUE(waitUntil([&] { return !d.lightPending(); }));
    EXPECT_TRUE(d.lightOn());
    EXPECT_EQ(linesOf(printer.sim, "M146").size(), 2u);
    // Switched off from elsewhere: the button follows the printer.
    registry()->putCmd(id, new ComSetLedColor(Qt::black));
    ASSERT_TRUE(waitUntil([&] { return !d.lightOn(); }));
    EXPECT_TRUE(d.lightButton()->styleSheet().contains(":/details_lightOFF)"));
}

TEST_F(MachineDetailTest, CameraOnShowsTheStreamOffStopsItAndUnreachableSaysSo)
{
    SimAt printer(10, machineCfg("camera"));
    camsim::CamSim camera;
    // The camera listens on port 8080 at this printer's address; "dark" has no camera.
    ASSERT_TRUE(camera.start(printer.address, 8080));
    SimAt dark(11, machineCfg("dark"));
    const int id = printer.open();
    const int darkId = dark.open();
    {
        MachineDetailDlg& d = open(id);
        EXPECT_EQ(d.videoLabel()->text(), "The current camera is off");
        EXPECT_FALSE(d.snapButton()->isEnabled());
        d.cameraButton()->click();
        EXPECT_TRUE(d.cameraOn());
        EXPECT_TRUE(d.snapButton()->isEnabled());
        EXPECT_TRUE(d.cameraButton()->styleSheet().contains(":/details_cameraON)"));
        // At least one frame is shown, and the camera sees exactly one request.
        EXPECT_TRUE(waitUntil([&] { return d.transmission()->shownCount() > 0; }));
        EXPECT_EQ(camera.requests().size(), 1u);
        d.cameraButton()->click();
        EXPECT_FALSE(d.cameraOn());
        EXPECT_EQ(d.videoLabel()->text(), "The current camera is off");
        EXPECT_FALSE(d.snapButton()->isEnabled());
        EXPECT_TRUE(d.cameraButton()->styleSheet().contains(":/details_cameraOFF)"));
        // Snapshot while off: nothing but the message.
        d.onCameraOn();
        EXPECT_EQ(d.videoLabel()->text(), "The current camera is off");
    }
    // This open() replaces and destroys the first dialog, which is why the earlier reference lives
    // only in the block above.
    MachineDetailDlg& d = open(darkId);
    d.cameraButton()->click();
    EXPECT_TRUE(d.cameraOn());
    // With nothing to reach, the camera state is still on, but the message shows and snapshots
    // stay disabled.
    EXPECT_EQ(d.videoLabel()->text(), "Abnormal connection of camera \n unable to display ");
    EXPECT_FALSE(d.snapButton()->isEnabled());
    EXPECT_TRUE(d.snapButton()->styleSheet().contains(":/details_photoOFF)"));
    d.cameraButton()->click();
    EXPECT_FALSE(d.cameraOn());
}

TEST_F(MachineDetailTest, APrinterTypeWithoutAMachineRecordGetsTheDefaultPicture)
{
    const struct {
        const char* type;
        QString picture;
    } cases[] = {{"Tessor Dunmar 3D", ":/mac-olvar3"}, {"Quillon Brenna 4", ":/mac-olvar3"}};
    // n gives each case its own SimAt number, starting at 12.
    int n = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sim::PrinterConfig cfg = machineCfg("norecord");
        cfg.type = c.type;
        SimAt printer(n++, cfg);
        const int id = printer.open();
        // Waits until the registry holds the machine name, so the dialog opens with the printer's
        // info already known.
        ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).info.machineName == "norecord"; }));
        MachineDetailDlg& d = open(id);
        EXPECT_EQ(d.iconResource(), c.picture);
        // The icon label takes exactly the picture's size.
        EXPECT_EQ(d.iconLabel()->size(), QPixmap(c.picture).size());
        // Each case ends its dialog and connections before the next printer is made.
        m_dlg.reset();
        closeAllAndWait();
    }
}

}  // namespace
