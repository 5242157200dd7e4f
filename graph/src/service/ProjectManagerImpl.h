#ifndef GRAPH_PROJECTMANAGERIMPL_H
#define GRAPH_PROJECTMANAGERIMPL_H

#include "ProjectManager.h"

namespace graph {

// The project file service.
class ProjectManagerImpl : public ProjectManager {
public:
    ProjectManagerImpl() = default;
    ~ProjectManagerImpl() override = default;

    int newProject() override;
    int clearProject() override;
    bool isNew() override;
    bool isDirty() override;
    QString getProjectName() override;
    QStringList getSupprotedProjectExt() override;

private:
    bool m_isNew = true;     // false after a successful open or save
    QString m_projectName = QStringLiteral("untitled.kvx");  // or the path of the last open or save
};

}  // namespace graph

#endif
