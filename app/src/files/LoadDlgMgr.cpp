/*
 * Routes opening and saving of files through file dialogs, extension filters and the task
 * manager's worker. The open entry points check that the worker is idle and build a filter from
 * the graph manager's extension lists. openDialog then narrows the choice with getAcceptedFileList
 * and passes it to loadFile(QStringList), which sends images to imageSelected, asks to save before
 * a project replaces the scene, and starts the shared load task. Results come back as signals:
 * fileDone becomes fileOpened or fileFailed, and modelLoaded triggers layout and repair offers.
 * questionSaveAndWait blocks in a nested event loop until the save task stops, and
 * onSaveProjErrored clears m_saveOk; repairs asked for while the worker is busy wait in
 * m_pendingRepair.
 */
#include "files/LoadDlgMgr.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "back/core/ConfigMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/FileSaveDlg.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "kit/MsgBox.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/base/Utils.h"

// Static tasks reused by every request: setArgs, setModelList and setFileName overwrite the
// previous request's arguments before each doTask.
TaskLoadFile LoadDlgMgr::s_loadTask;
TaskRepairModel LoadDlgMgr::s_repairTask;
TaskSaveFile LoadDlgMgr::s_saveTask;

namespace {

// Extensions that may be opened several at a time: models plus sliced files.
QStringList meshExts()
{
    return graphMgr()->getModelExtList() + graphMgr()->getSlcExtList();
}

// Every G-code flavour including X3G; loadGFile builds its own list without the X3G ones.
QStringList gcodeExts()
{
    return graphMgr()->getGcodeExtList() + graphMgr()->getXGcodeExtList() + graphMgr()->getX3gExtList();
}

// Returns a reference, so an assignment writes straight into the stored config directory.
QString& loadFileDir()
{
    return Singleton<ConfigMgr>::instance()->loadFileDir;
}

}  // namespace

LoadDlgMgr::LoadDlgMgr()
{
    connect(graphMgr(), &GraphMgr::modelLoaded, this, &LoadDlgMgr::onModelLoaded);
    connect(graphMgr(), &GraphMgr::modelRepaired, this, &LoadDlgMgr::onModelRepaired);
    connect(graphMgr(), &GraphMgr::modelRepairIncomplete, this, &LoadDlgMgr::onModelRepairIncomplete);
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskErrored, this, &LoadDlgMgr::onSaveProjErrored);
    // Every task stop retries the queued repairs; startPendingRepair returns at once when nothing
    // waits.
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskStoped, this, [this] { startPendingRepair(); });
    // fileDone arrives once per file of a load, and loaded picks the signal, so one failed file of
    // several does not affect the others.
    connect(&s_loadTask, &TaskLoadFile::fileDone, this, [this](const QString& file, bool loaded) {
        if (loaded)
            emit fileOpened(file);
        else
            emit fileFailed(file);
    });
    connect(&s_saveTask, &TaskSaveFile::projectSaved, this, &LoadDlgMgr::projectSaved);
}

// True means busy: the message has been shown and the caller must stop.
bool LoadDlgMgr::checkBusy(QWidget* parent)
{
    if (!Singleton<TaskMgr>::instance()->isBusy())
        return false;
    MsgBox::information(parent, TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
    return true;
}

// Example in model mode: {a.stl, b.obj} gives both, while {a.stl, pic.png} gives an empty list
// because an image must come alone. Suffixes found in neither list are dropped silently, and modes
// other than model and G-code accept nothing.
QStringList LoadDlgMgr::getAcceptedFileList(const QStringList& fileList)
{
    QStringList multi;
    QStringList single;
    const int mode = Singleton<UiStateMgr>::instance()->uiMode();
    if (mode == UiModeModel) {
        multi = meshExts();
        single = graphMgr()->getProjExtList() + graphMgr()->getImgExtList() + gcodeExts();
    } else if (mode == UiModeGcode) {
        single = gcodeExts();
    } else {
        return {};
    }
    QStringList accepted;
    for (const QString& path : fileList) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (single.contains(suffix)) {
            // A single-only file in a list of two or more rejects the whole list, not only that
            // file.
            if (fileList.size() != 1)
                return {};
            accepted << path;
        } else if (multi.contains(suffix)) {
            accepted << path;
        }
    }
    return accepted;
}

// A cancelled dialog returns false without a message; an accepted list that comes back empty shows
// the multiple-files warning.
bool LoadDlgMgr::openDialog(const QString& filter)
{
    QStringList paths = QFileDialog::getOpenFileNames(mainWnd(), TextMgr::text(Tx26_SelectAFileFor),
                                                      Singleton<ConfigMgr>::instance()->fileDialogDir(), filter);
    if (paths.isEmpty())
        return false;
    paths = getAcceptedFileList(paths);
    if (paths.isEmpty()) {
        MsgBox::warning(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx618_NotSupportOpenMultiple));
        return false;
    }
    if (!loadFile(paths))
        return false;
    // The directory of the first path is remembered only after loadFile succeeds, which includes
    // an image handed to its dialog.
    loadFileDir() = QFileInfo(paths.first()).absolutePath();
    return true;
}

bool LoadDlgMgr::loadFile()
{
    if (checkBusy(mainWnd()))
        return false;
    GraphMgr* graph = graphMgr();
    QString filter;
    // G-code mode offers only G-code; other modes offer a combined entry first, then each group.
    if (Singleton<UiStateMgr>::instance()->uiMode() == UiModeGcode) {
        filter = Utils::toQtFilter(gcodeExts());
    } else {
        const QStringList project = graph->getProjExtList();
        const QStringList mesh = meshExts();
        const QStringList gcode = gcodeExts();
        const QStringList image = graph->getImgExtList();
        const QStringList all = project + mesh + gcode + image;
        // toQtFilter takes a nullptr-terminated list of list pointers, the first becoming the
        // combined entry.
        filter = Utils::toQtFilter(&all, &project, &mesh, &gcode, &image, nullptr);
    }
    return openDialog(filter);
}

bool LoadDlgMgr::loadModelFile()
{
    if (checkBusy(mainWnd()))
        return false;
    const QStringList mesh = meshExts();
    const QStringList image = graphMgr()->getImgExtList();
    const QStringList all = mesh + image;
    return openDialog(Utils::toQtFilter(&all, &mesh, &image, nullptr));
}

bool LoadDlgMgr::loadGFile(QWidget* parent)
{
    if (checkBusy(parent))
        return false;
    const QString filter = Utils::toQtFilter(graphMgr()->getGcodeExtList() + graphMgr()->getXGcodeExtList());
    const QString path =
        QFileDialog::getOpenFileName(parent, TextMgr::text(Tx26_SelectAFileFor),
                                     Singleton<ConfigMgr>::instance()->fileDialogDir(), filter);
    // The single path goes straight to loadFile, skipping getAcceptedFileList.
    if (path.isEmpty() || !loadFile(QStringList{path}))
        return false;
    loadFileDir() = QFileInfo(path).absolutePath();
    return true;
}

// Returns false only when busy; doTask's result is not checked here.
bool LoadDlgMgr::repairModels(const graph::ModelPtrs& modelList)
{
    if (checkBusy(mainWnd()))
        return false;
    s_repairTask.setModelList(modelList);
    Singleton<TaskMgr>::instance()->doTask(&s_repairTask);
    return true;
}

// Called after every task stop and right after the user asks for a repair; the queue is cleared
// only when doTask accepts the task, otherwise it waits for the next stop.
void LoadDlgMgr::startPendingRepair()
{
    if (m_pendingRepair.empty())
        return;
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    if (tasks->isBusy())
        return;  // the next stop tries again
    s_repairTask.setModelList(m_pendingRepair);
    if (tasks->doTask(&s_repairTask))
        m_pendingRepair.clear();
}

void LoadDlgMgr::onModelRepaired()
{
    MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx629_TheModelHasBeen));
}

void LoadDlgMgr::onModelRepairIncomplete()
{
    MsgBox::warning(mainWnd(), TextMgr::text(Tx35_Warning), TextMgr::text(Tx821_TheModelWasImproved));
}

bool LoadDlgMgr::loadFile(const QString& fileName)
{
    return loadFile(QStringList{fileName});
}

// Scans in list order: a project first asks to save unsaved changes, and cancelling or a failed
// save aborts everything. The first image ends the scan and goes to the image dialog, so nothing
// else in the list is loaded.
bool LoadDlgMgr::loadFile(const QStringList& fileList)
{
    if (checkBusy(mainWnd()))
        return false;
    GraphMgr* graph = graphMgr();
    const QStringList project = graph->getProjExtList();
    const QStringList image = graph->getImgExtList();
    for (const QString& path : fileList) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The empty text makes questionSaveAndWait use its default prompt.
        if (project.contains(suffix) && !questionSaveAndWait(QString()))
            return false;
        if (image.contains(suffix)) {
            emit imageSelected(path);
            return true;
        }
    }
    graph::GTimeParam param;
    // The time parameters come from the profile data of the current machine id and travel with the
    // load.
    DataMgr::getTimeParam(Singleton<UiStateMgr>::instance()->machineId(), param);
    s_loadTask.setArgs(fileList, param, false);
    if (!Singleton<TaskMgr>::instance()->doTask(&s_loadTask)) {
        MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return false;
    }
    // Emitted on handover, before the worker has read anything; fileOpened and fileFailed report
    // the outcome later.
    for (const QString& path : fileList)
        emit fileLoaded(path);
    return true;
}

// The dialog starts at the config's dialog directory with the scene's base name; exec() returning
// 1 is Accepted, and only then is the directory stored and history synced.
QString LoadDlgMgr::getSaveFileName(const QString& filter, QWidget* parent)
{
    const QString base = QFileInfo(graphMgr()->getSceneName()).completeBaseName();
    const QString dir = Singleton<ConfigMgr>::instance()->fileDialogDir();
    FileSaveDlg dlg(parent, TextMgr::text(Tx28_SelectAPathFor), Utils::joinPath(dir, base), filter);
    if (dlg.exec() != 1)
        return QString();
    const QString path = dlg.getSelectedFile(nullptr);
    loadFileDir() = QFileInfo(path).absolutePath();
    ConfigMgr::syncHistory();
    return path;
}

QImage LoadDlgMgr::projectThumb()
{
    QImage image;
    graphMgr()->getModelThumb(image, 256, 256, true, true, 0);
    return image;
}

// A new project asks for a path; an existing one saves to its current file, given as an empty name
// with false. True means the task was handed over, not that the save finished.
bool LoadDlgMgr::saveProj()
{
    if (checkBusy(mainWnd()))
        return false;
    GraphMgr* graph = graphMgr();
    if (graph->isProjNew()) {
        const QString path = getSaveFileName(Utils::toQtFilter(graph->getProjExtList()), mainWnd());
        if (path.isEmpty())
            return false;
        QImage image = projectThumb();
        s_saveTask.setFileName(image, path, true);
    } else {
        QImage image = projectThumb();
        s_saveTask.setFileName(image, QString(), false);
    }
    if (!Singleton<TaskMgr>::instance()->doTask(&s_saveTask)) {
        MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return false;
    }
    return true;
}

void LoadDlgMgr::saveFileAs()
{
    if (checkBusy(mainWnd()))
        return;
    GraphMgr* graph = graphMgr();
    const QStringList project = graph->getProjExtList();
    QString filter;
    // Model formats are offered only when models exist and none is sliced; otherwise only project
    // formats.
    if (graph->getModelCnt() != 0 && !graph->hasSlc()) {
        const QStringList model = graph->getModelExtList();
        const QStringList all = project + model;
        filter = Utils::toQtFilter(&all, &project, &model, nullptr);
    } else {
        filter = Utils::toQtFilter(project);
    }
    const QString path = getSaveFileName(filter, mainWnd());
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix();
    const int type = graph->getCurrentSupportType();
    // For support types other than 2, saving supported models to a non-project format first asks
    // for confirmation, with type 0 picking one text and any other type the second; the suffix is
    // inserted into the text.
    if (type != 2 && graph->getModelSupportCnt() != 0 && !project.contains(suffix)) {
        const TextId id = type == 0 ? Tx595_IfTheModelWith : Tx596_IfTheModelWith;
        const QString text = TextMgr::text(id).arg("." + suffix);
        if (MsgBox::question(mainWnd(), TextMgr::text(Tx16_Information), text) != QMessageBox::Yes)
            return;
    }
    // Only project files get a thumbnail; other formats get a null image.
    QImage image;
    if (project.contains(suffix))
        image = projectThumb();
    s_saveTask.setFileName(image, path, true);
    Singleton<TaskMgr>::instance()->doTask(&s_saveTask);
}

// A clean scene returns true without asking. Answers: 0 saves and waits, 1 goes on without saving,
// anything else (Cancel or closing the box) returns false.
bool LoadDlgMgr::questionSaveAndWait(const QString& text)
{
    if (!graphMgr()->isDirty())
        return true;
    const int answer = MsgBox::question(mainWnd(), TextMgr::text(Tx16_Information),
                                        text.isEmpty() ? TextMgr::text(Tx651_SaveChangesToThis) : text,
                                        TextMgr::text(Tx481_Yes), TextMgr::text(Tx482_No),
                                        TextMgr::text(Tx137_Cancel));
    if (answer == 1)
        return true;
    if (answer != 0)
        return false;

    // Only the save's own stop ends the wait: a stale stop of an earlier task
    // may still be queued.
    QEventLoop loop;
    // The slot is connected before saveProj, and stopped covers a stop delivered before exec,
    // which would otherwise wait for a quit that never comes.
    bool stopped = false;
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskStoped, &loop, [&loop, &stopped](TaskBase* task) {
        if (task != &s_saveTask)
            return;
        stopped = true;
        loop.quit();
    });
    // Reset before saving; onSaveProjErrored sets it false when the save task errors, and that
    // value is returned once the task stops.
    m_saveOk = true;
    if (!saveProj())
        return false;
    if (!stopped)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_saveOk;
}

void LoadDlgMgr::onSaveProjErrored(TaskBase* task, TaskError error)
{
    Q_UNUSED(error);
    // Errors of other tasks leave m_saveOk untouched.
    if (task == &s_saveTask)
        m_saveOk = false;
}

void LoadDlgMgr::onModelLoaded(graph::ModelPtrs idList)
{
    GraphMgr* graph = graphMgr();
    // With auto layout each model is levelled and then the whole list laid out together; otherwise
    // the user is asked to centre only when the list does not fit the platform.
    if (Singleton<ConfigMgr>::instance()->autoLayout) {
        for (const graph::ModelPtr& model : idList)
            graph->levelModel(model);
        graph->layoutModelList(idList);
    } else if (!graph->isModelListPosFitPlatform(idList)) {
        if (MsgBox::question(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx625_ThisModelIsOff))
            == QMessageBox::Yes)
            graph->centerAndPlatformModelList(idList);
    }
    graph::ModelPtrs broken;
    for (const graph::ModelPtr& model : idList)
        if (graph->isModelError(model))
            broken.push_back(model);
    if (broken.empty())
        return;
    const int answer = MsgBox::question(mainWnd(), TextMgr::text(Tx35_Warning), TextMgr::text(Tx624_ErrorsHasOccuredTo),
                                        TextMgr::text(Tx131_RepairModel), TextMgr::text(Tx132_DeleteModel),
                                        TextMgr::text(Tx133_Ignore));
    // Button 0 repairs, 1 deletes, anything else ignores.
    if (answer == 0) {
        // Models arrive while a load of several files still runs: a repair the
        // worker cannot take now waits for the running task to stop.
        m_pendingRepair.insert(m_pendingRepair.end(), broken.begin(), broken.end());
        startPendingRepair();
    } else if (answer == 1) {
        // Deletes every model of idList, the sound ones too, not only those in broken.
        graph->deleteModelList(idList);
    }
}
