#ifndef GRAPH_PROJECTMANAGER_H
#define GRAPH_PROJECTMANAGER_H

#include <QString>
#include <QStringList>

#include "GraphTypes.h"

namespace graph {

// Service interface for the project: its name, whether it is new or has
// unsaved changes, starting a new one and clearing the scene.
class ProjectManager {
public:
    virtual ~ProjectManager() = default;

    virtual int newProject() = 0;
    virtual int clearProject() = 0;
    virtual bool isNew() = 0;
    virtual bool isDirty() = 0;
    virtual QString getProjectName() = 0;
    virtual QStringList getSupprotedProjectExt() = 0;
};

}  // namespace graph

#endif
