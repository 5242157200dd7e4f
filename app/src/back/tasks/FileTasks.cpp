/*
 * Runs file loads and saves on the worker thread through the GraphMgr singleton. TaskLoadFile
 * keeps the file list and the per-file display names from setArgs. Its run picks the loader for
 * each file by its lower-case suffix, and the static updateCall gets the task back through its
 * void pointer and reads m_current to name the file in progress. checkRet turns a non-zero loader
 * result into an error signal. TaskSaveFile either saves the project under its own name or picks
 * the model or project writer by the target's suffix, reporting any failure through reportFailure.
 */
#include "back/tasks/FileTasks.h"

#include <QFileInfo>

#include "back/core/GraphMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"

namespace {

QString lowerSuffix(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

QStringList gcodeExts(GraphMgr* graph)
{
    // The three lists are joined, so any of their suffixes counts as G-code in both setArgs and
    // run.
    return graph->getGcodeExtList() + graph->getXGcodeExtList() + graph->getX3gExtList();
}

}  // namespace

void TaskLoadFile::setArgs(const QStringList& files, const graph::GTimeParam& timeParam, bool sceneNamed)
{
    m_files = files;
    m_timeParam = timeParam;
    m_sceneNamed = sceneNamed;
    m_current = 0;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    const QString baseName = QFileInfo(graph->getSceneName()).completeBaseName();
    const QStringList gcode = gcodeExts(graph);
    m_displayNames.clear();
    for (const QString& file : files) {
        const QString suffix = lowerSuffix(file);
        // With sceneNamed, a G-code file takes the scene's base name and its own lower-case
        // suffix: scene "part.v2.3mf" and file "out.GCODE" show as "part.v2.gcode"; other files
        // show their path.
        if (sceneNamed && gcode.contains(suffix))
            m_displayNames << QStringLiteral("%1.%2").arg(baseName, suffix);
        else
            m_displayNames << file;
    }
}

QString TaskLoadFile::description()
{
    return TextMgr::text(Tx173_LoadingFile);
}

void TaskLoadFile::updateCall(int percent, void* task)
{
    auto* self = static_cast<TaskLoadFile*>(task);
    // The index is checked because updateCall can run with m_current outside the list; the name is
    // then empty.
    const QString name = self->m_current < self->m_displayNames.size() ? self->m_displayNames[self->m_current]
                                                                         : QString();
    emit self->updated(TaskStatus{percent, TextMgr::text(Tx173_LoadingFile) + " " + name});
}

bool TaskLoadFile::checkRet(int result, const QString& reason)
{
    // 0 is success; every other result is reported, and 2 adds an out-of-memory line.
    if (result == 0)
        return true;
    QString message = TextMgr::text(Tx617_LoadFileFailed) + " " + m_files.value(m_current);
    if (!reason.isEmpty())
        message += ": " + reason;
    if (result == 2)
        message += "\n" + TextMgr::text(Tx642_OutOfMemoryYou);
    emit errored(TaskError{5, message});
    return false;
}

void TaskLoadFile::run()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    const QStringList proj = graph->getProjExtList();
    const QStringList model = graph->getModelExtList() + graph->getSlcExtList();
    const QStringList gcode = gcodeExts(graph);
    // m_current is the loop counter itself, so updateCall and checkRet name the file being loaded.
    for (m_current = 0; m_current < m_files.size(); ++m_current) {
        const QString& file = m_files[m_current];
        updateCall(-1, this);
        const QString suffix = lowerSuffix(file);
        bool loaded = false;
        // Project suffixes are tried before model and G-code ones; a file with none of them is
        // skipped and signalled as not loaded.
        if (proj.contains(suffix)) {
            loaded = checkRet(graph->loadProj(file, updateCall, this));
        } else if (model.contains(suffix)) {
            QString reason;
            const int result = graph->loadModel(file, updateCall, this, &reason);
            loaded = checkRet(result, reason);
        } else if (gcode.contains(suffix)) {
            // The G-code loader receives the display name, so a scene-named preview loads under
            // the scene's name.
            loaded = checkRet(graph->loadGcode(file, m_displayNames.value(m_current), m_timeParam, updateCall, this));
        }
        emit fileDone(file, loaded);
    }
}

void TaskSaveFile::setFileName(QImage& thumbnail, const QString& fileName, bool saveToFile)
{
    m_fileName = fileName;
    m_saveToFile = saveToFile;
    m_thumbnail.swap(thumbnail);
}

QString TaskSaveFile::description()
{
    return TextMgr::text(Tx175_SavingFile);
}

void TaskSaveFile::updateCall(int percent, void* task)
{
    auto* self = static_cast<TaskSaveFile*>(task);
    emit self->updated(TaskStatus{percent, TextMgr::text(Tx175_SavingFile) + " " + self->m_fileName});
}

void TaskSaveFile::reportFailure(const QString& name, int error)
{
    QString message = TextMgr::text(Tx657_SaveFileFailed) + " " + name;
    // Even with error 0, writeFailure may still give a reason from the folder; an empty reason
    // adds no line.
    const QString why = Utils::writeFailure(error, QFileInfo(name).absolutePath());
    if (!why.isEmpty())
        message += "\n" + why;
    emit errored(TaskError{7, message});
}

void TaskSaveFile::run()
{
    updateCall(-1, this);
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // Without saveToFile, m_fileName is ignored and both the failure report and projectSaved carry
    // the project's own name.
    if (!m_saveToFile) {
        int error = 0;
        if (!graph->saveProj(m_thumbnail, updateCall, this, &error))
            reportFailure(graph->getProjectName(), error);
        else
            emit projectSaved(graph->getProjectName());
        return;
    }
    const QString suffix = lowerSuffix(m_fileName);
    // Model suffixes are tried before project ones; only a project write emits projectSaved.
    if (graph->getModelExtList().contains(suffix)) {
        int error = 0;
        if (!graph->saveModel(m_fileName, updateCall, this, &error))
            reportFailure(m_fileName, error);
    } else if (graph->getProjExtList().contains(suffix)) {
        int error = 0;
        if (!graph->saveProj(m_fileName, m_thumbnail, updateCall, this, &error))
            reportFailure(m_fileName, error);
        else
            emit projectSaved(m_fileName);
    } else {
        // Writing nothing must not look like a save.
        reportFailure(m_fileName, 0);
    }
}
