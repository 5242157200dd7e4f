#ifndef APP_FILETASKS_H
#define APP_FILETASKS_H

#include <QImage>
#include <QString>
#include <QStringList>

#include "GraphTypes.h"
#include "back/base/TaskBase.h"

// Loads projects and model files on the worker thread through GraphMgr; the
// models reach the scene later on the GUI thread. Every file is tried; each
// failure is reported (code 5), the last one ending the run's error.
class TaskLoadFile : public TaskBase {
    Q_OBJECT
public:
    TaskLoadFile() = default;
    explicit TaskLoadFile(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread, before the hand-over. With sceneNamed, G-code files are
    // shown under the scene's base name.
    void setArgs(const QStringList& files, const graph::GTimeParam& timeParam, bool sceneNamed);
    const QStringList& files() const { return m_files; }
    const QStringList& displayNames() const { return m_displayNames; }
    // Set when the load previews the current slice (files shown under the
    // scene's name).
    bool previewFlag() const { return m_sceneNamed; }

    bool isModelTask() override { return true; }
    QString description() override;
    void run() override;

    static void updateCall(int percent, void* task);
    // "Load file failed" and the file for a result other than 0, followed by the reader's
    // reason when there is one.
    bool checkRet(int result, const QString& reason = QString());

signals:
    // Worker thread, after each file: whether it was loaded.
    void fileDone(const QString& file, bool loaded);

private:
    QStringList m_files;
    QStringList m_displayNames;
    bool m_sceneNamed = false;
    graph::GTimeParam m_timeParam;
    int m_current = 0;
};

// Saves the project or the scene's meshes on the worker thread (code 7 on
// failure).
class TaskSaveFile : public TaskBase {
    Q_OBJECT
public:
    TaskSaveFile() = default;
    explicit TaskSaveFile(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread: the thumbnail is swapped in (the caller gets the previous
    // one); without saveToFile the project is saved under its own name.
    void setFileName(QImage& thumbnail, const QString& fileName, bool saveToFile);

    QString description() override;
    void run() override;

    static void updateCall(int percent, void* task);

signals:
    // Worker thread: a project was written to this file.
    void projectSaved(const QString& file);

private:
    // "Save file failed" and the name, then why when error (the errno of a
    // failed mesh write) or the folder's free space tells.
    void reportFailure(const QString& name, int error);

    QString m_fileName;
    QImage m_thumbnail;
    bool m_saveToFile = false;
};

#endif
