#ifndef GRAPH_PROJECTMANAGER_H
#define GRAPH_PROJECTMANAGER_H

#include <memory>

#include <QImage>
#include <QString>
#include <QStringList>

#include "GraphTypes.h"

namespace graph {

// Service interface for the project: project files (".kvx"), its name,
// whether it is new or has unsaved changes, starting a new one and clearing
// the scene. Opening and saving with a path run on the worker thread; the
// rest on the GUI thread.
class ProjectManager {
public:
    virtual ~ProjectManager() = default;

    virtual int newProject() = 0;
    // Reads a project file into a new project without touching the scene.
    // 0 opened; -1 not a ".kvx" path; 1 not readable or damaged; 5 unknown
    // version; 2 out of memory; 3 another exception. On failure the name and
    // flags stay as they were.
    virtual int openProject(std::shared_ptr<Project>& project, const QString& path,
                            void (*progress)(int, void*), void* userData) = 0;
    // Puts a read project into the (cleared) scene. -1 for an empty pointer.
    virtual int applyProject(const std::shared_ptr<Project> project) = 0;
    // Saves under the current name when there are unsaved changes, else 0.
    virtual int saveProject(const QImage& thumb0, const QImage& thumb1,
                            void (*progress)(int, void*), void* userData) = 0;
    // Writes the scene to `path`: 0 written, 1 refused or failed. A failed save
    // leaves any previous file at `path` untouched.
    virtual int saveProject(const QString& path, const QImage& thumb0, const QImage& thumb1,
                            void (*progress)(int, void*), void* userData) = 0;
    // The errno of the last save's failed write (ENOSPC for a full disk), so
    // the caller can say why; 0 after a success, a refusal or an unknown cause.
    virtual int lastSaveError() const = 0;
    virtual int clearProject() = 0;
    virtual bool isNew() = 0;
    virtual bool isDirty() = 0;
    virtual QString getProjectName() = 0;
    virtual QStringList getSupprotedProjectExt() = 0;
};

}  // namespace graph

#endif
