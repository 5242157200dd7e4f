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

// Nothing is released: the scene may still point into any of them.
void GraphFactory::deleteSceneManager(SceneManager*) {}
void GraphFactory::deleteMaterialManager(MaterialManager*) {}
void GraphFactory::deleteModelManager(ModelManager*) {}
void GraphFactory::deleteProjectManager(ProjectManager*) {}
void GraphFactory::deleteEditManager(EditManager*) {}

}  // namespace graph
