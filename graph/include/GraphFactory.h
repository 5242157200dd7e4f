#ifndef GRAPH_GRAPHFACTORY_H
#define GRAPH_GRAPHFACTORY_H

namespace graph {

class EditManager;
class MaterialManager;
class ModelManager;
class ProjectManager;
class SceneManager;

// The only way to obtain the services. The delete operations release
// nothing: the scene keeps raw pointers into an edit manager (its gizmo and
// cut plane), so every manager handed out lives until the process ends.
class GraphFactory {
public:
    SceneManager* createSceneManager();
    MaterialManager* createMaterialManager();
    ModelManager* createModelManager();
    ProjectManager* createProjectManager();
    EditManager* createEditManager();

    void deleteSceneManager(SceneManager* manager);
    void deleteMaterialManager(MaterialManager* manager);
    void deleteModelManager(ModelManager* manager);
    void deleteProjectManager(ProjectManager* manager);
    void deleteEditManager(EditManager* manager);
};

}  // namespace graph

#endif
