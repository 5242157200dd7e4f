/*
 * Tests the file front end: which files it accepts in each UI mode, its refusals while the task
 * worker is busy, the save questions and file dialogs around loading and saving projects, and the
 * questions it asks about models once they are loaded. The fixture builds one blocker task that
 * spins on m_release, so a test can occupy the worker at a chosen moment, even from inside a modal
 * handler, and TearDown frees it. Boxes and file dialogs are answered by whenModal handlers armed
 * before the call that opens them. A handler armed inside another handler answers the next modal
 * widget, which scripts a question followed by a dialog.
 */
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QApplication>
#include <QSignalSpy>

#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

#include "files/LoadDlgMgr.h"
#include "back/base/PathMgr.h"
#include "TaskTestKit.h"
#include "back/core/UiStateMgr.h"
#include "ViewTestKit.h"
#include "BoxTestKit.h"

namespace {

class LoadDlgMgrTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Made but not started; occupyWorker hands it to the worker, and it runs until m_release
        // is set.
        m_blocker = std::make_unique<FnTask>(tasks(), [this](FnTask&) {
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing until released
        });
    }
    void TearDown() override
    {
        // Frees any blocker a test left running and waits, so the next test starts with an idle
        // worker.
        m_release = true;
        settle();
    }
    static LoadDlgMgr* loader() { return Singleton<LoadDlgMgr>::instance(); }
    // Occupies the worker until the test ends.
    void occupyWorker() { ASSERT_TRUE(tasks()->doTask(m_blocker.get())); }
    // Loads a file through the front end and waits for its models.
    void loadAndSettle(const QString& file)
    {
        // settle() waits for the load's tasks, so the models exist when this returns.
        ASSERT_TRUE(loader()->loadFile(file));
        ASSERT_TRUE(settle());
    }

    std::atomic<bool> m_release{false};
    std::unique_ptr<FnTask> m_blocker;
};

TESTKIT_SUITE_SHARES_PROCESS(LoadDlgMgrTest);

TEST_F(LoadDlgMgrTest, AcceptedFilesDependOnTheUiMode)
{
    struct Case {
        int mode;
        QStringList in;
        QStringList out;
    };
    // In model mode, meshes pass whatever the case of the extension, while a project or an image
    // passes only on its own. Unknown files are dropped from a mixed list, and a list of only
    // unknown files gives nothing. Gcode mode takes a single .gx or .x3g file but no mesh. Support
    // and prime-tower modes take nothing.
    const Case cases[] = {
        {UiModeModel, {"a.stl", "b.OBJ", "c.slc", "d.3mf"}, {"a.stl", "b.OBJ", "c.slc", "d.3mf"}},
        {UiModeModel, {"a.stl", "p.kvx"}, {}},
        {UiModeModel, {"p.KVX"}, {"p.KVX"}},
        {UiModeModel, {"i.png"}, {"i.png"}},
        {UiModeModel, {"a.stl", "i.png"}, {}},
        {UiModeModel, {"s.gcode"}, {"s.gcode"}},
        {UiModeModel, {"a.stl", "n.txt", "b.stl"}, {"a.stl", "b.stl"}},
        {UiModeModel, {"n.txt"}, {}},
        {UiModeGcode, {"s.gx"}, {"s.gx"}},
        {UiModeGcode, {"s.x3g"}, {"s.x3g"}},
        {UiModeGcode, {"a.stl"}, {}},
        {UiModeGcode, {"s.g", "t.g"}, {}},
        {UiModeSupport, {"a.stl"}, {}},
        {UiModePrimeTower, {"a.stl"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("mode %1: %2").arg(c.mode).arg(c.in.join(' ')).toStdString());
        // Switches the mode on the shared UI state for each case.
        Singleton<UiStateMgr>::instance()->setUiMode(c.mode, nullptr);
        EXPECT_EQ(loader()->getAcceptedFileList(c.in), c.out);
    }
}

TEST_F(LoadDlgMgrTest, BusyWorkerRefusesEveryCommand)
{
    // The worker stays busy for the whole test, so every command below meets it busy.
    occupyWorker();
    QSignalSpy loaded(loader(), &LoadDlgMgr::fileLoaded);
    const std::function<bool()> commands[] = {
        [] { return loader()->loadFile(QStringList{"a.stl"}); },
        [] { return loader()->saveProj(); },
    };
    for (const auto& command : commands) {
        QString text;
        // Each command raises one refusal box, and its first button closes it.
        whenModal([&text](QWidget* w) {
            text = boxText(w);
            static_cast<QMessageBox*>(w)->buttons().value(0)->click();
        });
        EXPECT_FALSE(command());
        EXPECT_EQ(text, "Last task is in progress, pending...");
    }
    // No refused command announces a load.
    EXPECT_EQ(loaded.count(), 0);
}

// The worker may become busy while a question is open: a refused hand-over is
// reported, not counted as a load.
TEST_F(LoadDlgMgrTest, LoadRefusedByTheWorkerIsReportedAndAnnouncesNothing)
{
    loadAndSettle(cube("a.stl"));
    ASSERT_TRUE(graph()->isDirty());
    QSignalSpy loaded(loader(), &LoadDlgMgr::fileLoaded);
    QString refusal;
    // The worker becomes busy while the save question is open. A handler is armed for the refusal
    // box that follows, then No is clicked, so the load is tried only after the worker became
    // busy.
    whenModal([&](QWidget* w) {
        occupyWorker();
        whenModal([&refusal](QWidget* box) {
            refusal = boxText(box);
            static_cast<QMessageBox*>(box)->buttons().value(0)->click();
        });
        boxButton(w, "No")->click();
    });
    EXPECT_FALSE(loader()->loadFile(path("p.kvx")));
    EXPECT_EQ(refusal, "Last task is in progress, pending...");
    EXPECT_EQ(loaded.count(), 0);
}

TEST_F(LoadDlgMgrTest, SaveRefusedByTheWorkerIsReported)
{
    loadAndSettle(cube("a.stl"));
    QString refusal;
    // For an unsaved project the save opens a file dialog; the worker is occupied there, so the
    // chosen path is refused.
    whenModal([&](QWidget* w) {
        occupyWorker();
        whenModal([&refusal](QWidget* box) {
            refusal = boxText(box);
            static_cast<QMessageBox*>(box)->buttons().value(0)->click();
        });
        answerFileDialog(w, path("p.kvx"));
    });
    EXPECT_FALSE(loader()->saveProj());
    EXPECT_EQ(refusal, "Last task is in progress, pending...");
}

TEST_F(LoadDlgMgrTest, ProjectLoadAsksToSaveUnsavedChanges)
{
    struct Case {
        const char* answer;
        bool result;
        int loads;
    };
    // Cancel abandons the load; No discards the changes, and the load goes on and is announced
    // once.
    const Case cases[] = {{"Cancel", false, 0}, {"No", true, 1}};
    loadAndSettle(cube("a.stl"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QSignalSpy loaded(loader(), &LoadDlgMgr::fileLoaded);
        QString question;
        whenModal([&](QWidget* w) {
            question = boxText(w);
            boxButton(w, c.answer)->click();
        });
        EXPECT_EQ(loader()->loadFile(path("p.KVX")), c.result);
        EXPECT_EQ(question, "Save changes to this file before closing?");
        EXPECT_EQ(loaded.count(), c.loads);
        // Lets the load finish before the next case.
        settle();
    }
}

TEST_F(LoadDlgMgrTest, SavingANewProjectAsksForItsPathAndCancelSavesNothing)
{
    loadAndSettle(cube("a.stl"));
    QSignalSpy started(tasks(), &TaskMgr::taskStarted);
    bool dialog = false;
    whenModal([&](QWidget* w) {
        whenModal([&dialog](QWidget* d) {
            dialog = qobject_cast<QFileDialog*>(d) != nullptr;
            answerFileDialog(d, QString());
        });
        boxButton(w, "Yes")->click();
    });
    // An empty name stands for a project never saved, so Yes leads to the file dialog; an empty
    // answer there cancels, and no task starts.
    EXPECT_FALSE(loader()->questionSaveAndWait(QString()));
    EXPECT_TRUE(dialog);
    settle();
    EXPECT_EQ(started.count(), 0);
}

// Stops and errors of earlier tasks may still be queued when the save starts:
// only the save's own end decides. The stale signals are delivered as the
// save starts, inside the wait.
TEST_F(LoadDlgMgrTest, SaveAndWaitAnswersForTheSaveItself)
{
    loadAndSettle(cube("a.stl"));
    // Never run; only its address serves as the sender of the stale signals.
    FnTask earlier(tasks());
    struct Case {
        const char* name;
        bool staleError;
        bool staleStop;
    };
    const Case cases[] = {{"stale stop", false, true}, {"stale error", true, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a new project and makes it dirty, so the save question is asked again.
        graph()->newProj();
        loadAndSettle(cube(QString("m%1.stl").arg(n)));
        ASSERT_TRUE(graph()->isDirty());
        // Owns the two connections below, which end with this iteration.
        QObject scope;
        bool saveErrored = false;
        QObject::connect(tasks(), &TaskMgr::taskErrored, &scope, [&saveErrored](TaskBase* task, TaskError) {
            saveErrored = saveErrored || task == &LoadDlgMgr::s_saveTask;
        });
        // Stale signals of the earlier task are emitted the moment the save task starts, so they
        // arrive while the front end waits.
        QObject::connect(tasks(), &TaskMgr::taskStarted, &scope, [&](TaskBase* task) {
            if (task != &LoadDlgMgr::s_saveTask)
                return;
            if (c.staleError)
                emit tasks()->taskErrored(&earlier, TaskError{4, "earlier"});
            if (c.staleStop)
                emit tasks()->taskStoped(&earlier);
        });
        const QString target = path(QString("saved%1.kvx").arg(n++));
        whenModal([&](QWidget* w) {
            whenModal([&target](QWidget* d) { answerFileDialog(d, target); });
            boxButton(w, "Yes")->click();
        });
        const bool result = loader()->questionSaveAndWait(QString());
        EXPECT_FALSE(tasks()->isBusy());
        settle();
        // The result depends only on the save task's own error, whatever the earlier task's
        // signals said.
        EXPECT_EQ(result, !saveErrored);
    }
}

TEST_F(LoadDlgMgrTest, ModelsOffThePlatformAreOfferedForCentring)
{
    // With auto layout off, the loaded cube stays where the file places it, off the platform.
    Singleton<ConfigMgr>::instance()->autoLayout = false;
    struct Case {
        const char* answer;
        bool onPlatform;
    };
    const Case cases[] = {{"No", false}, {"Yes", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        graph()->newProj();
        QString question;
        whenModal([&](QWidget* w) {
            question = boxText(w);
            boxButton(w, c.answer)->click();
        });
        loadAndSettle(cube(QString("float%1.stl").arg(n++), 0, 0, 50));
        // The question can come after the load settles, so the test waits up to 3 s for it.
        spinUntil([&question] { return !question.isEmpty(); }, 3000);
        EXPECT_EQ(question, "This model is off the platform, do you want to put it on the platform?");
        EXPECT_EQ(graph()->isModelOnPlatform(), c.onPlatform);
    }
}

// The open dialog starts in the documents folder, made when missing (as in a
// fresh home), or in the last folder while it exists; the name field empty.
TEST_F(LoadDlgMgrTest, OpenDialogStartsInAnExistingFolderWithAnEmptyName)
{
    const QString documents = Singleton<PathMgr>::instance()->documentsDir();
    const QString kept = path("kept");
    ASSERT_TRUE(QDir().mkpath(kept));
    struct Case {
        const char* name;
        QString stored;
        QString expected;
    };
    const Case cases[] = {
        {"first start, documents folder missing", documents, documents},
        {"last folder gone", path("gone"), documents},
        {"last folder there", kept, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed in every case, so the first-start case finds no documents folder.
        QDir(documents).removeRecursively();
        Singleton<ConfigMgr>::instance()->loadFileDir = c.stored;
        QString folder, name = "unset";
        whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            folder = dlg->directory().absolutePath();
            name = dlg->findChild<QLineEdit*>("fileNameEdit")->text();
            dlg->reject();
        });
        // With no file given, loadFile opens the dialog; rejecting it returns false.
        EXPECT_FALSE(loader()->loadFile());
        EXPECT_EQ(folder, QDir(c.expected).absolutePath());
        EXPECT_TRUE(name.isEmpty()) << name.toStdString();
        // The expected folder exists afterwards, so a missing documents folder has been created.
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
    }
}

// A nail lying on its first side, its axis along (dx, dy) on the plate: a square rod
// `thick` mm across and `rod` mm long, then a 40 mm square head 2 mm thick, lofted
// along the axis. Its head is its largest flat face (a side of the rod is smaller), so
// levelling would stand it on the head.
void writeNailStl(const QString& path, float thick, float rod, float dx, float dy)
{
    // Each section is a square across the axis (x0, y0, x1, y1) and its distance along the axis:
    // the two ends of the rod, then the two faces of the head, 2 mm apart.
    const float t = thick / 2;
    const float sections[4][5] = {{-t, -t, t, t, 0}, {-t, -t, t, t, rod}, {-20, -20, 20, 20, rod},
                                  {-20, -20, 20, 20, rod + 2}};
    std::vector<std::array<float, 3>> v;
    // Vertex 4k + e is corner e of section k. The distance along the axis goes along (dx, dy). The
    // first cross coordinate becomes height, raised by 20 so the head spans z 0 to 40. The second
    // runs across the axis on the plate.
    for (const auto& s : sections)
        for (const auto& c : {std::array<float, 2>{s[0], s[1]}, std::array<float, 2>{s[2], s[1]},
                              std::array<float, 2>{s[2], s[3]}, std::array<float, 2>{s[0], s[3]}})
            // A turn, so the faces still face outward.
            v.push_back({dx * s[4] + dy * c[1], dy * s[4] - dx * c[1], c[0] + 20});
    std::vector<std::array<int, 3>> f;
    auto quad = [&f](int p, int q, int r, int s) {
        f.push_back({p, q, r});
        f.push_back({p, r, s});
    };
    // Caps the rod's free end. The loop then joins each section to the next with four side quads,
    // and the last quad caps the head: 14 quads, 28 triangles.
    quad(0, 3, 2, 1);
    for (int k = 0; k < 3; ++k)
        for (int e = 0; e < 4; ++e)
            quad(4 * k + e, 4 * k + (e + 1) % 4, 4 * (k + 1) + (e + 1) % 4, 4 * (k + 1) + e);
    quad(12, 13, 14, 15);
    writeTrianglesStl(path, v, f);
}

// A nail of 160 mm along the plate's diagonal fits the 150 mm volume as stored;
// laid on its head it would stand 162 mm tall.
TEST_F(LoadDlgMgrTest, LevellingOnLoadKeepsAModelThatFitsInTheVolume)
{
    Singleton<ConfigMgr>::instance()->autoLayout = true;
    ASSERT_EQ(Singleton<UiStateMgr>::instance()->machineId(), 212);
    const QString nail = path("nail.stl");
    // A unit axis along the diagonal: the rod's end reaches -3 * 0.707 and the head's far corner
    // (162 + 20) * 0.707, so each plate extent is 185 * 0.707 = 130.8 mm.
    const float a = std::sqrt(0.5f);
    writeNailStl(nail, 6, 160, a, a);

    loadAndSettle(nail);
    ASSERT_EQ(graph()->getModelCnt(), 1);
    float x = 0, y = 0, z = 0;
    graph()->getPickedModelSize(x, y, z);
    // Height stays the head's 40 mm, so the model still lies as written.
    EXPECT_NEAR(z, 40.0f, 0.5f) << "kept as stored, not stood on its head";
    EXPECT_LE(x, 150.0f);
    EXPECT_LE(y, 150.0f);
    EXPECT_TRUE(graph()->isModelOnPlatform());
    graph::ModelPtrs models;
    graph()->getModelList(models);
    EXPECT_TRUE(graph()->isModelListPosFitPlatform(models));
}

// A nail of 300 mm fits the 150 mm volume in no orientation (its diagonal is 260 mm):
// levelling keeps it lying as stored, 40 mm high, rather than standing it 302 mm tall.
TEST_F(LoadDlgMgrTest, LevellingOnLoadKeepsAModelThatFitsNowhereLyingAsStored)
{
    Singleton<ConfigMgr>::instance()->autoLayout = true;
    ASSERT_EQ(Singleton<UiStateMgr>::instance()->machineId(), 212);
    const QString nail = path("long-nail.stl");
    // Along x the nail is 302 mm with its head, 40 mm across and 40 mm high.
    writeNailStl(nail, 4, 300, 1, 0);

    loadAndSettle(nail);
    ASSERT_EQ(graph()->getModelCnt(), 1);
    float x = 0, y = 0, z = 0;
    graph()->getPickedModelSize(x, y, z);
    EXPECT_NEAR(x, 302.0f, 0.5f);
    EXPECT_NEAR(y, 40.0f, 0.5f);
    EXPECT_NEAR(z, 40.0f, 0.5f) << "kept lying as stored, not stood on its head";
    EXPECT_TRUE(graph()->isModelOnPlatform());
}

TEST_F(LoadDlgMgrTest, ModelsWithErrorsCanBeDeletedOrKept)
{
    struct Case {
        const char* answer;
        int models;
    };
    // Ignore keeps the model and Delete removes it. Repair keeps it and then shows a message,
    // which the nested handler closes.
    const Case cases[] = {{"Ignore", 1}, {"Delete model", 0}, {"Repair model", 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        graph()->newProj();
        const QString open = path(QString("open%1.stl").arg(n++));
        // The box written here draws the loader's error question.
        writeBoxStl(open, 0, 0, 0, 20, 20, 20, true);
        QString question;
        whenModal([&](QWidget* w) {
            question = boxText(w);
            // A repair ends in its message.
            if (QString(c.answer) == "Repair model")
                whenModal([](QWidget* box) { static_cast<QMessageBox*>(box)->buttons().value(0)->click(); });
            boxButton(w, c.answer)->click();
        });
        loadAndSettle(open);
        // The question can come after settle returns, so the test waits for it.
        spinUntil([&question] { return !question.isEmpty(); }, 3000);
        EXPECT_EQ(question, "Errors has occured to the model. You can");
        EXPECT_EQ(graph()->getModelCnt(), c.models);
    }
}

TEST_F(LoadDlgMgrTest, SaveAsWritesTheModelsToAMeshFile)
{
    loadAndSettle(cube("a.stl"));
    const QString target = path("copy.stl");
    whenModal([&target](QWidget* d) { answerFileDialog(d, target); });
    loader()->saveFileAs();
    ASSERT_TRUE(settle());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A binary STL of a cube: 84 bytes of header and triangle count, then 50 bytes for each of its
    // 12 triangles, 684 bytes in all.
    EXPECT_EQ(written.size(), 84 + 12 * 50);
    // Saving also stores the target's folder for the next dialog.
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->loadFileDir, m_dir.path());
}

TEST_F(LoadDlgMgrTest, SaveAsProjectThenSaveWritesWithoutAsking)
{
    loadAndSettle(cube("a.stl"));
    const QString target = path("as.kvx");
    whenModal([&target](QWidget* d) { answerFileDialog(d, target); });
    loader()->saveFileAs();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(QFile::exists(target));
    // Saving as a project makes it the current project and clears the dirty flag.
    EXPECT_EQ(graph()->getProjectName(), target);
    EXPECT_FALSE(graph()->isDirty());

    // An opened project is saved under its own name, with no dialog.
    graph()->movePickedModel(5, 0, 0);
    ASSERT_TRUE(graph()->isDirty());
    QSignalSpy errors(tasks(), &TaskMgr::taskErrored);
    // No handler is armed here, so the save must go straight to the project's own file without a
    // dialog.
    EXPECT_TRUE(loader()->saveProj());
    ASSERT_TRUE(settle());
    EXPECT_EQ(errors.count(), 0);
    EXPECT_FALSE(graph()->isDirty());
}

TEST_F(LoadDlgMgrTest, ProjectSavedFromTheQuestionReopens)
{
    loadAndSettle(cube("a.stl"));
    const QString target = path("asked.kvx");
    whenModal([&](QWidget* w) {
        whenModal([&target](QWidget* d) { answerFileDialog(d, target); });
        boxButton(w, "Yes")->click();
    });
    // Yes and a path save the project, and the wait returns true once the save is done.
    EXPECT_TRUE(loader()->questionSaveAndWait(QString()));
    EXPECT_FALSE(graph()->isDirty());
    graph()->newProj();
    loadAndSettle(target);
    // Reopening the saved file gives back the one cube under the same project name.
    EXPECT_EQ(graph()->getModelCnt(), 1);
    EXPECT_EQ(graph()->getProjectName(), target);
}

// Answers the error question of the next load, then the repair's message.
struct RepairAnswers {
    // Text of the error question box.
    QString question;
    // Text of the box that ends a repair; stays empty when no such box is shown.
    QString message;
};

TEST_F(LoadDlgMgrTest, AnswersToBrokenModelsActOnTheLoadedModels)
{
    Singleton<ConfigMgr>::instance()->autoLayout = false;
    // Three models of one load, two of them broken: loaded one by one (kept),
    // then handed to the front end as one load.
    const QString holes1 = path("holes1.stl");
    const QString holes2 = path("holes2.stl");
    writeSphereStl(holes1, 10, 10, 12, {20, 51}, -30, 0);
    writeSphereStl(holes2, 10, 10, 12, {33}, 30, 0);
    struct Case {
        const char* answer;
        int models;
        int broken;
        bool message;
    };
    // Repair fixes both broken spheres and reports once; Delete leaves no model, the whole cube
    // included; Ignore keeps all three, two still broken.
    const Case cases[] = {{"Repair model", 3, 0, true}, {"Delete model", 0, 0, false}, {"Ignore", 3, 2, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        graph()->newProj();
        // Each broken sphere loaded alone asks its own question. Ignore keeps it, so the two
        // spheres and the cube end up in one project.
        for (const QString& file : {holes1, holes2}) {
            bool ignored = false;
            whenModal([&ignored](QWidget* w) {
                boxButton(w, "Ignore")->click();
                ignored = true;
            });
            loadAndSettle(file);
            ASSERT_TRUE(spinUntil([&ignored] { return ignored; }));
        }
        loadAndSettle(cube(QString("whole%1.stl").arg(n++), 0, 40));
        graph::ModelPtrs three;
        graph()->getModelList(three);
        ASSERT_EQ(three.size(), 3u);
        RepairAnswers seen;
        whenModal([&](QWidget* w) {
            seen.question = boxText(w);
            if (c.message) {
                whenModal([&seen](QWidget* box) {
                    seen.message = boxText(box);
                    static_cast<QMessageBox*>(box)->buttons().value(0)->click();
                });
            }
            boxButton(w, c.answer)->click();
        });
        // Emits modelLoaded with all three, as one load of three files would, so a single question
        // covers them all.
        emit graph()->modelLoaded(three);
        ASSERT_TRUE(settle());
        // The repair message can come after settle returns, so the test waits only when a message
        // is expected.
        spinUntil([&] { return !c.message || !seen.message.isEmpty(); }, 4000);
        EXPECT_EQ(seen.question, "Errors has occured to the model. You can");
        EXPECT_EQ(graph()->getModelCnt(), c.models);
        int broken = 0;
        graph::ModelPtrs now;
        graph()->getModelList(now);
        for (const graph::ModelPtr& m : now)
            broken += graph()->isModelError(m);
        EXPECT_EQ(broken, c.broken);
        EXPECT_EQ(seen.message, c.message ? QString("The model has been repaired.") : QString());
    }
}

TEST_F(LoadDlgMgrTest, RepairAskedForWhileTheWorkerIsBusyRunsWhenItStops)
{
    const QString holes = path("holes.stl");
    writeSphereStl(holes, 10, 10, 12, {20, 51});
    RepairAnswers seen;
    whenModal([&](QWidget* w) {
        seen.question = boxText(w);
        // The worker is still busy (a load of several files goes on).
        if (!tasks()->isBusy())
            occupyWorker();
        // This handler waits up to 8 s, since the repair can start only after the worker is freed.
        whenModal([&seen](QWidget* box) {
            seen.message = boxText(box);
            static_cast<QMessageBox*>(box)->buttons().value(0)->click();
        }, 8000);
        boxButton(w, "Repair model")->click();
    });
    ASSERT_TRUE(loader()->loadFile(holes));
    ASSERT_TRUE(spinUntil([&seen] { return !seen.question.isEmpty(); }));
    // The repair is only pending: the worker is still held and the model still broken.
    ASSERT_TRUE(tasks()->isBusy());
    graph::ModelPtrs models;
    graph()->getModelList(models);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_TRUE(graph()->isModelError(models[0]));
    // The blocker stops; the repair follows.
    m_release = true;
    // The repair starts once the blocker ends and can take a while, hence the 30 s limit.
    EXPECT_TRUE(spinUntil([&seen] { return !seen.message.isEmpty(); }, 30000));
    EXPECT_EQ(seen.message, "The model has been repaired.");
    EXPECT_FALSE(graph()->isModelError(models[0]));
}

TEST_F(LoadDlgMgrTest, RepairModelsRepairsTheGivenModelsUnlessBusy)
{
    const QString holes = path("holes.stl");
    writeSphereStl(holes, 10, 10, 12, {7});
    whenModal([](QWidget* w) { boxButton(w, "Ignore")->click(); });
    loadAndSettle(holes);
    // Waits until the Ignore answer has closed the question, so the handlers below meet only their
    // own boxes.
    spinUntil([] { return !QApplication::activeModalWidget(); }, 2000);
    graph::ModelPtrs models;
    graph()->getModelList(models);
    ASSERT_EQ(models.size(), 1u);
    ASSERT_TRUE(graph()->isModelError(models[0]));

    occupyWorker();
    QString refusal;
    whenModal([&refusal](QWidget* box) {
        refusal = boxText(box);
        static_cast<QMessageBox*>(box)->buttons().value(0)->click();
    });
    // Refused while busy, with the same text the other commands use.
    EXPECT_FALSE(loader()->repairModels(models));
    EXPECT_EQ(refusal, "Last task is in progress, pending...");
    m_release = true;
    ASSERT_TRUE(settle());

    QString message;
    whenModal([&message](QWidget* box) {
        message = boxText(box);
        static_cast<QMessageBox*>(box)->buttons().value(0)->click();
    });
    // The message comes later, once the repair ends, so the test waits for it.
    EXPECT_TRUE(loader()->repairModels(models));
    EXPECT_TRUE(spinUntil([&message] { return !message.isEmpty(); }, 30000));
    EXPECT_EQ(message, "The model has been repaired.");
    EXPECT_FALSE(graph()->isModelError(models[0]));
}

TEST_F(LoadDlgMgrTest, GcodeDialogOffersGcodeAndSlicedFilesOnly)
{
    const QString file = path("part.gcode");
    // The loaded file must show 2 layers, as checked below.
    writeGcode(file, 2);
    QStringList filters;
    QWidget parent;
    QWidget* dialogParent = nullptr;
    whenModal([&](QWidget* d) {
        auto* dlg = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dlg, nullptr);
        filters = dlg->nameFilters();
        dialogParent = dlg->parentWidget();
        answerFileDialog(d, file);
    });
    QSignalSpy loaded(loader(), &LoadDlgMgr::fileLoaded);
    // The dialog must be parented to the widget passed in.
    EXPECT_TRUE(loader()->loadGFile(&parent));
    ASSERT_TRUE(settle());
    EXPECT_EQ(dialogParent, &parent);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(graph()->getGcodeLayerCnt(), 2);
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->loadFileDir, m_dir.path());
    // The filters are joined so each pattern can be found in one string: gcode and gx are offered,
    // x3g and mesh formats are not.
    const QString all = filters.join(' ');
    EXPECT_TRUE(all.contains("*.gcode"));
    EXPECT_TRUE(all.contains("*.gx"));
    EXPECT_FALSE(all.contains("x3g"));
    EXPECT_FALSE(all.contains("stl"));

    // Busy: the refusal comes over the given parent.
    occupyWorker();
    QWidget* refusalParent = nullptr;
    whenModal([&refusalParent](QWidget* box) {
        refusalParent = box->parentWidget();
        static_cast<QMessageBox*>(box)->buttons().value(0)->click();
    });
    EXPECT_FALSE(loader()->loadGFile(&parent));
    EXPECT_EQ(refusalParent, &parent);
}

}  // namespace
