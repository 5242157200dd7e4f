#ifndef GRAPH_GRAPHFACTORY_H
#define GRAPH_GRAPHFACTORY_H

namespace graph {

class EditManager;
class MaterialManager;
class ModelManager;
class ProjectManager;
class SceneManager;

// The only way to obtain the services. Each delete operation destroys the
// manager it is given (null is ignored); the scene, the selection and the undo
// histories the managers share stay. The slicing driver makes and deletes a
// set of managers for every slice.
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
