#include "GraphFactory.h"

#include "EditManagerImpl.h"
#include "MaterialManagerImpl.h"
#include "ModelManagerImpl.h"
#include "ProjectManagerImpl.h"
#include "SceneManagerImpl.h"

namespace graph {

SceneManager* GraphFactory::createSceneManager() { return new SceneManagerImpl(); }
MaterialManager* GraphFactory::createMaterialManager() { return new MaterialManagerImpl(); }
ModelManager* GraphFactory::createModelManager() { return new ModelManagerImpl(); }
ProjectManager* GraphFactory::createProjectManager() { return new ProjectManagerImpl(); }
EditManager* GraphFactory::createEditManager() { return new EditManagerImpl(); }

// The scene, selection and histories are process-wide and stay; an edit manager
// takes its gizmo and cut plane out of the scene as it goes.
void GraphFactory::deleteSceneManager(SceneManager* manager) { delete manager; }
void GraphFactory::deleteMaterialManager(MaterialManager* manager) { delete manager; }
void GraphFactory::deleteModelManager(ModelManager* manager) { delete manager; }
void GraphFactory::deleteProjectManager(ProjectManager* manager) { delete manager; }
void GraphFactory::deleteEditManager(EditManager* manager) { delete manager; }

}  // namespace graph
