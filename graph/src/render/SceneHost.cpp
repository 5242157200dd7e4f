#include "SceneHost.h"

namespace graph {

namespace {

// Constant-initialised, so a provider named by another file's static
// initialiser is never lost to the order of initialisation.
SceneHost* (*g_sceneProvider)() = nullptr;

// What a scene just made answers; notices go nowhere.
class RestingHost final : public SceneHost {
public:
    void needRerender(const UpdateType&) override {}
    void setDirty(bool) override {}
    RenderMode renderMode() const override { return _RM_MODEL; }
    HighlightType highlightType() const override { return _HT_MODEL_SUPPORT; }
    bool isVisualSliceShown() const override { return false; }
    bool isDrag() const override { return false; }
    ProjectionMode projectionMode() const override { return _PRJ_PERSPECTIVE; }
    float scaleFactor() const override { return 1.0f; }
};

}  // namespace

SceneHost::~SceneHost() = default;

SceneHost& SceneHost::process()
{
    if (g_sceneProvider)
        return *g_sceneProvider();
    static RestingHost resting;
    return resting;
}

bool SceneHost::setProcessProvider(SceneHost* (*provider)())
{
    g_sceneProvider = provider;
    return true;
}

}  // namespace graph
