#ifndef APP_LOADDLGMGR_H
#define APP_LOADDLGMGR_H

#include <QObject>
#include <QString>
#include <QStringList>

#include "back/tasks/FileTasks.h"
#include "back/tasks/ModelTasks.h"
#include "GraphTypes.h"
#include "back/base/Singleton.h"

class QWidget;
struct TaskError;

// The one door for opening and saving files: which chosen files are accepted
// together, asking to save before a project is replaced, handing the work to
// the worker thread and reacting to loaded models.
class LoadDlgMgr : public QObject, public Singleton<LoadDlgMgr> {
    Q_OBJECT
public:
    LoadDlgMgr();

    static TaskLoadFile s_loadTask;
    static TaskRepairModel s_repairTask;
    static TaskSaveFile s_saveTask;

    // The paths of the list that may be opened together in the current UI mode:
    // any number of meshes, or exactly one project, image or G-code file.
    QStringList getAcceptedFileList(const QStringList& fileList);
    // Save dialog over parent; the chosen path or an empty string.
    QString getSaveFileName(const QString& filter, QWidget* parent);
    // Asks to save unsaved changes and, when the user wants it, saves and waits
    // for the save; true when the caller may go on.
    bool questionSaveAndWait(const QString& text);

public slots:
    bool loadFile();
    bool loadFile(const QString& fileName);
    // False when the worker refuses: nothing is loaded.
    bool loadFile(const QStringList& fileList);
    bool loadModelFile();
    // One G-code or sliced file (no X3G), with the dialog over parent.
    bool loadGFile(QWidget* parent);
    bool repairModels(const graph::ModelPtrs& modelList);
    // True once the save task has been handed over.
    bool saveProj();
    void saveFileAs();

signals:
    // Handed over for loading (emitted once the load has started).
    void fileLoaded(const QString& fileName);
    void imageSelected(const QString& fileName);
    // A file of a load ended: opened, or failed to load.
    void fileOpened(const QString& fileName);
    void fileFailed(const QString& fileName);
    // A project was saved (Save or Save As) to this file.
    void projectSaved(const QString& fileName);

private slots:
    void onModelLoaded(graph::ModelPtrs idList);
    void onModelRepaired();
    void onModelRepairIncomplete();
    void onSaveProjErrored(TaskBase* task, TaskError error);

private:
    // Shows "Last task is in progress" when the worker is busy.
    bool checkBusy(QWidget* parent);
    bool openDialog(const QString& filter);
    QImage projectThumb();

    // Starts the repairs the user asked for while the worker was busy.
    void startPendingRepair();

    bool m_saveOk = true;
    // Models whose repair was asked for while another task ran (a load of
    // several files is still running when its first models arrive).
    graph::ModelPtrs m_pendingRepair;
};

#endif
