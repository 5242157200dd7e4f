#include "Scene.h"

#include "GcodeModel.h"

// The G-code preview model, apart from Scene.cpp because releasing it needs
// the preview subsystem's body.

namespace graph {

void Scene::addGcodeModel(GcodeModel* model)
{
    // A new preview over an old one first ends the old preview: the old model
    // is released and the frame mode kept aside while it was shown comes
    // back, so that the caller sets aside the user's mode again, not the
    // mode of the file being replaced.
    if (m_gcodeModel && m_gcodeModel.get() != model) {
        setFrameMode(m_cachedFrameMode);
        clearGcodeModel();
    }
    if (m_gcodeModel.get() != model)
        m_gcodeModel.reset(model);
}

bool Scene::clearGcodeModel()
{
    m_gcodeModel.reset();
    return true;
}

}  // namespace graph
