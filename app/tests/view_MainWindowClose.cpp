// Closing the main window while the worker runs a task: what is asked, what
// is stopped, what is waited for.
#include <QFileInfo>

#include "ProgrammerKit.h"
#include "SliceTestKit.h"
#include "WindowTestKit.h"
#include "TaskTestKit.h"
#include "back/tasks/PrinterTasks.h"
#include "online/FirmwareDlg.h"

namespace {

const QString kSaveChanges = "Save changes to this file before closing?";

class CloseTest : public WindowTest {
protected:
    // A sphere of about a million triangles: loading and saving it take a while.
    QString bigModel()
    {
        const QString p = path("big.stl");
        writeSphereStl(p, 40, 500, 1000);
        return p;
    }
    // Saves the project under a name, as Save Project does, and waits for it.
    bool saveAs(const QString& file)
    {
        QImage thumbnail(64, 64, QImage::Format_ARGB32);
        thumbnail.fill(Qt::white);
        LoadDlgMgr::s_saveTask.setFileName(thumbnail, file, true);
        return runTask(&LoadDlgMgr::s_saveTask, 60000);
    }
};

// The user agrees to leave while the meshes are being exported: the export
// is not stopped, the close waits for it, then asks about the unsaved project
// and saves it.
TEST_F(CloseTest, CloseDuringASaveWaitsForTheSave)
{
    showWindow();
    ASSERT_TRUE(load({bigModel()}));
    const QString project = path("scene.kvx");
    ASSERT_TRUE(saveAs(project));
    graph()->movePickedModel(10, 0, 0);
    ASSERT_TRUE(graph()->isDirty());
    // 3MF: compressed, so writing it takes a while.
    const QString meshes = path("export.3mf");
    QImage none;
    LoadDlgMgr::s_saveTask.setFileName(none, meshes, true);
    ASSERT_TRUE(tasks()->doTask(&LoadDlgMgr::s_saveTask));
    BoxAnswerer answers({{"Saving file task", "Yes"}, {kSaveChanges, "Yes"}});
    EXPECT_TRUE(window()->close());
    EXPECT_EQ(answers.boxes, (QStringList{"Information|Saving file task is in progress, do you want to abort it?",
                                          "Information|" + kSaveChanges}));
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(graph()->isDirty());
    EXPECT_GT(QFileInfo(meshes).size(), 1000000);
}

// A load cannot be stopped: the close waits for it, then asks about the
// unsaved changes and saves them.
TEST_F(CloseTest, CloseDuringALoadWaitsThenSaves)
{
    showWindow();
    ASSERT_TRUE(load({cube("a.stl")}));
    const QString file = path("scene.kvx");
    ASSERT_TRUE(saveAs(file));
    const qint64 before = QFileInfo(file).size();
    graph()->movePickedModel(10, 0, 0);
    ASSERT_TRUE(graph()->isDirty());
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{bigModel()}));
    BoxAnswerer answers({{kSaveChanges, "Yes"}});
    EXPECT_TRUE(window()->close());
    EXPECT_EQ(answers.boxes, QStringList{"Information|" + kSaveChanges});
    EXPECT_FALSE(window()->isVisible());
    // Saved with the model that was still loading.
    EXPECT_GT(QFileInfo(file).size(), before + 15000000);
}

TEST_F(CloseTest, CloseDuringASliceStopsItOnlyAfterAYes)
{
    showWindow();
    QTemporaryDir engine;
    TaskSlice& slice = Singleton<SliceDlgAid>::instance()->taskSlice();
    // An engine that runs until it is stopped.
    slice.setArgs(cubeModels(engine.path()),
                  defaultSliceProfile(engine.path(), scriptEngine(engine.path(), "sleep 30\n")), graph::GTimeParam(),
                  engine.filePath("out.gx"), nullptr, nullptr);
    SignalLog log(*tasks());
    ASSERT_TRUE(tasks()->doTask(&slice));
    const QString question = "Information|Slice task is in progress, do you want to abort it?";
    {
        BoxAnswerer answers({{"Slice task", "No"}});
        EXPECT_FALSE(window()->close());
        EXPECT_EQ(answers.boxes, QStringList{question});
    }
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(tasks()->isBusy());
    BoxAnswerer answers({{"Slice task", "Yes"}});
    EXPECT_TRUE(window()->close());
    EXPECT_EQ(answers.boxes.first(), question);
    EXPECT_FALSE(window()->isVisible());
    ASSERT_TRUE(log.waitStops(1));
    EXPECT_TRUE(log.lines.contains("aborted"));
}

TEST_F(CloseTest, CloseDuringAFirmwareUploadIsRefused)
{
    showWindow();
    ASSERT_TRUE(installProgrammer());
    TaskFirmware& firmware = FirmwareDlg::s_firmwareTask;
    firmware.setArgs(path("fw.hex"), 0, path("fake-silent"));
    firmware.setTimeLimit(1500);
    SignalLog log(*tasks());
    ASSERT_TRUE(tasks()->doTask(&firmware));
    {
        BoxAnswerer answers({{"Update firmware task", "OK"}});
        EXPECT_FALSE(window()->close());
        EXPECT_EQ(answers.boxes, QStringList{"Information|Update firmware task is in progress, pending..."});
    }
    EXPECT_TRUE(window()->isVisible());
    // Once the upload has ended (its failure box closed), the window closes.
    BoxAnswerer answers{};
    ASSERT_TRUE(log.waitStops(1, 20000));
    EXPECT_TRUE(window()->close());
    EXPECT_FALSE(window()->isVisible());
}

}  // namespace
