/*
 * Holds project-level state around the shared scene. newProject resets the name and the new flag,
 * hides both prime towers and marks the scene clean. clearProject empties the scene in a fixed
 * order. In G-code render mode the name and dirty queries answer from the G-code model; otherwise
 * they answer from this object's name and the scene's dirty flag.
 */
#include "ProjectManagerImpl.h"

#include "CommandManager.h"
#include "DataCache.h"
#include "GcodeModel.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"

namespace graph {

int ProjectManagerImpl::newProject()
{
    m_projectName = QStringLiteral("untitled.kvx");
    m_isNew = true;
    Scene* s = scene();
    s->primeTower(_ET_RIGHT)->hide();
    s->primeTower(_ET_LEFT)->hide();
    s->setDirty(false);
    return 0;
}

int ProjectManagerImpl::clearProject()
{
    // The history of the mode being left goes first: clearCommand reads the
    // scene's render mode to pick its stack.
    Singleton<CommandManager>::instance()->clearCommand();
    Scene* s = scene();
    // Model mode is set only after clearCommand has used the old mode, and before the models are
    // cleared.
    s->setRenderMode(_RM_MODEL, true);
    s->clearModel();
    s->setPreviewSupport(nullptr);
    Singleton<PickContainer>::instance()->reset();
    Singleton<DataCache>::instance()->resetModelNameCache({});
    return 0;
}

bool ProjectManagerImpl::isNew() { return m_isNew; }

bool ProjectManagerImpl::isDirty()
{
    const Scene* s = scene();
    // In G-code mode the scene's flag is ignored, and the project always reads as clean.
    if (s->m_renderMode == _RM_GCODE)
        return false;
    return s->isDirty();
}

QString ProjectManagerImpl::getProjectName()
{
    const Scene* s = scene();
    if (s->m_renderMode == _RM_GCODE) {
        // G-code mode with no G-code model loaded falls back to a fixed name.
        if (!s->m_gcodeModel)
            return QStringLiteral("untitled.g");
        return QString::fromStdString(s->m_gcodeModel->name());
    }
    return m_projectName;
}

void ProjectManagerImpl::setDirty(bool dirty) { scene()->setDirty(dirty); }

QStringList ProjectManagerImpl::getSupprotedProjectExt() { return QStringList() << QStringLiteral("kvx"); }

}  // namespace graph
