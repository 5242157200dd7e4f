/*
 * Runs a slice of the scene and manages the files it leaves in the temporary folder. doSlice()
 * names the output, startSlice() hands the arguments to the singleton SliceRun and draws
 * thumbnails during the run, and onSliceCompleted() renames the output to the preview name, opens
 * it read-only and, if asked, loads it. The preview path is the state the other methods read. Only
 * dropPreview() clears it: on scene edits, on loads of another file, after a failed rename and at
 * cleanup.
 */
#include "slice/SliceDlgAid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include "back/base/PathMgr.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/SliceRun.h"
#include "back/tasks/TaskSlice.h"
#include "kit/MsgBox.h"

SliceDlgAid::SliceDlgAid()
{
    GraphMgr* graph = graphMgr();
    connect(graph, &GraphMgr::projEdited, this, &SliceDlgAid::removeTmpGcode);
    connect(Singleton<SliceRun>::instance(), &SliceRun::completed, this, &SliceDlgAid::onSliceCompleted);
    // A direct connection runs the handler in the emitting thread as soon as the load is reported.
    connect(graph, &GraphMgr::gcodeLoaded, this, &SliceDlgAid::onGcodeLoaded, Qt::DirectConnection);
}

QString SliceDlgAid::previewPathFor(const QString& outputPath)
{
    // Only the file name changes: a folder whose path holds "slice" (a user
    // named "slicer") stays as it is.
    const QFileInfo info(outputPath);
    QString name = info.fileName();
    // Every "slice" in the name is replaced: "slice_42.gcode" becomes "preview_42.gcode".
    name.replace(QStringLiteral("slice"), QStringLiteral("preview"));
    return Utils::joinPath(info.path(), name);
}

bool SliceDlgAid::doSlice(const engine::SliceProfile& profile,
                          const std::vector<std::shared_ptr<graph::Model>>& models, bool loadAfterSlice, QWidget*)
{
    GraphMgr* graph = graphMgr();
    const int machineId = Singleton<UiStateMgr>::instance()->machineId();
    // Machine id 5 takes the X3G extension list; the list's first extension names the output.
    const QStringList exts = machineId == 5 ? graph->getX3gExtList() : graph->getXGcodeExtList();
    const QString name = QStringLiteral("slice_%1.%2").arg(QCoreApplication::applicationPid()).arg(exts.value(0));
    const QString output = Utils::joinPath(Singleton<PathMgr>::instance()->tempDir(), name);
    // An output left under this name must go first; if it cannot be removed, nothing starts.
    if (QFile::exists(output) && !QFile::remove(output)) {
        MsgBox::critical(mainWnd(), TextMgr::text(Tx13_Error), TextMgr::text(Tx653_FailedToRemoveFile).arg(output));
        return false;
    }
    DataMgr::getTimeParam(machineId, m_timeParam);
    return startSlice(output, profile, models, loadAfterSlice);
}

bool SliceDlgAid::startSlice(const QString& outputPath, const engine::SliceProfile& profile,
                             const std::vector<std::shared_ptr<graph::Model>>& models, bool loadAfterSlice)
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    // The task's arguments must not change under a run of it.
    if (tasks->isBusy())
        return false;
    GraphMgr* graph = graphMgr();
    // Outputs with an extension in the XGcode list are wrapped with thumbnails, which are promised
    // before the start and handed over after it.
    const bool wrapped = graph->getXGcodeExtList().contains(QFileInfo(outputPath).suffix().toLower());
    SliceRun* run = Singleton<SliceRun>::instance();
    TaskSlice& task = run->task();
    task.setArgs(models, profile, m_timeParam, outputPath, nullptr, nullptr);
    if (wrapped)
        task.promiseThumbnails();
    // Stored before start() so that the completion handler finds them.
    m_loadAfterSlice = loadAfterSlice;
    m_outputPath = outputPath;
    if (!run->start())
        return false;
    if (!wrapped)
        return true;
    // Drawn while the worker exports the models and the engine slices them:
    // only the wrap needs the pictures. Still before any event is handled, so
    // they show the scene that was handed over.
    const bool withSupports = profile.supportExtruder != 0;
    QImage small, large;
    // The 80 × 60 picture is always drawn, the 320 × 320 one only for a machine marked for large
    // thumbnails; otherwise a null pointer is handed over.
    graph->getModelThumb(small, 80, 60, withSupports, false, 0.1f);
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    const bool hasLarge = machine && machine->largeThumbnail;
    if (hasLarge)
        graph->getModelThumb(large, 320, 320, withSupports, false, 0.1f);
    task.giveThumbnails(&small, hasLarge ? &large : nullptr);
    return true;
}

void SliceDlgAid::onSliceCompleted()
{
    const QString title = TextMgr::text(Tx13_Error);
    // The old preview goes first; removing an open QFile closes it first. If the removal fails,
    // the new output keeps its slice name.
    if (m_previewFile.exists() && !m_previewFile.remove()) {
        MsgBox::critical(mainWnd(), title, m_previewFile.errorString());
        return;
    }
    QFile output(m_outputPath);
    const QString preview = previewPathFor(m_outputPath);
    // A file of that name left by an earlier run with the same process id
    // would make the rename fail.
    if (QFile::exists(preview))
        QFile::remove(preview);
    if (!output.rename(preview)) {
        // The old preview is gone already; the new output keeps its name so
        // that cleanTmpGcode still removes it.
        MsgBox::critical(mainWnd(), title, output.errorString());
        dropPreview();
        return;
    }
    m_outputPath = preview;
    m_previewPath = preview;
    if (m_loadAfterSlice) {
        // m_timeParam still holds what doSlice() read for this run.
        m_loadTask.setArgs(QStringList{m_previewPath}, m_timeParam, true);
        Singleton<TaskMgr>::instance()->doTask(&m_loadTask);
    }
    m_previewFile.setFileName(m_previewPath);
    m_previewFile.open(QIODevice::ReadOnly);
    emit sliceProcFinished();
}

bool SliceDlgAid::loadTmpGcode()
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    if (tasks->isBusy()) {
        MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return false;
    }
    m_loadTask.setArgs(QStringList{m_previewPath}, m_timeParam, true);
    return tasks->doTask(&m_loadTask);
}

bool SliceDlgAid::canSendTmpGcode() const
{
    // The extension test ignores case, so ".X3G" is refused too.
    return !m_previewPath.isEmpty() && !m_previewPath.endsWith(QStringLiteral(".x3g"), Qt::CaseInsensitive);
}

void SliceDlgAid::dropPreview()
{
    if (m_previewPath.isEmpty())
        return;
    m_previewFile.remove();
    m_previewPath.clear();
    emit tmpGcodeRemoved();
}

void SliceDlgAid::removeTmpGcode()
{
    dropPreview();
}

void SliceDlgAid::cleanTmpGcode()
{
    // After a successful slice this equals the preview path; otherwise it is the slice output that
    // was not renamed.
    if (QFile::exists(m_outputPath))
        QFile::remove(m_outputPath);
    dropPreview();
}

void SliceDlgAid::onGcodeLoaded()
{
    // Loading the preview itself keeps it; loading a file of any other name drops it.
    if (m_previewPath.isEmpty() || graphMgr()->getGcodeFileName() == m_previewPath)
        return;
    dropPreview();
}
