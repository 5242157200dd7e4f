/*
 * Declares the abstract project service. Every member but the destructor is pure virtual, and
 * Project is only forward-declared because it travels through shared_ptr. saveProject has two
 * overloads, the second taking an explicit path.
 */
#ifndef GRAPH_PROJECTMANAGER_H
#define GRAPH_PROJECTMANAGER_H

#include <memory>

#include <QImage>
#include <QString>
#include <QStringList>

#include "GraphTypes.h"

namespace graph {

class Project;

// Service interface for project files (.kvx).
class ProjectManager {
public:
    virtual ~ProjectManager() = default;

    virtual int newProject() = 0;
    virtual int openProject(std::shared_ptr<Project>& project, const QString& path, void (*progress)(int, void*),
                            void* userData) = 0;
    // Takes the pointer by const reference, so the call makes no shared_ptr copy.
    virtual int applyProject(const std::shared_ptr<Project>& project) = 0;
    // Saves under the current name.
    virtual int saveProject(const QImage& thumbnail0, const QImage& thumbnail1, void (*progress)(int, void*),
                            void* userData) = 0;
    virtual int saveProject(const QString& path, const QImage& thumbnail0, const QImage& thumbnail1,
                            void (*progress)(int, void*), void* userData) = 0;
    virtual int clearProject() = 0;
    virtual bool isNew() = 0;
    virtual bool isDirty() = 0;
    virtual QString getProjectName() = 0;
    virtual QStringList getSupprotedProjectExt() = 0;
};

}  // namespace graph

#endif
