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
    int openProject(std::shared_ptr<Project>& project, const QString& path, void (*progress)(int, void*),
                    void* userData) override;
    int applyProject(const std::shared_ptr<Project>& project) override;
    int saveProject(const QImage& thumbnail0, const QImage& thumbnail1, void (*progress)(int, void*),
                    void* userData) override;
    int saveProject(const QString& path, const QImage& thumbnail0, const QImage& thumbnail1,
                    void (*progress)(int, void*), void* userData) override;
    int clearProject() override;
    bool isNew() override;
    bool isDirty() override;
    QString getProjectName() override;
    QStringList getSupprotedProjectExt() override;

private:
    bool m_isNew = true;     // false after a successful open or save
    int m_fileVersion = 0;   // version of the last file opened
    QString m_projectName = QStringLiteral("untitled.kvx");  // or the path of the last open or save
};

}  // namespace graph

#endif
