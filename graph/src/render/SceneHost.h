#ifndef GRAPH_SCENEHOST_H
#define GRAPH_SCENEHOST_H

#include "GraphTypes.h"

namespace graph {

// The scene as the objects it draws see it: where they report a change, and the
// view state that picks their colours, bands and boxes. The scene implements it,
// so that models, supports, towers and shaders need know nothing more of it.
class SceneHost {
public:
    SceneHost() = default;
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;
    virtual ~SceneHost();

    // Notices from an object held by the scene.
    virtual void needRerender(const UpdateType& type) = 0;
    virtual void setDirty(bool dirty) = 0;

    virtual RenderMode renderMode() const = 0;
    virtual HighlightType highlightType() const = 0;
    virtual bool isVisualSliceShown() const = 0;
    // While a pointer drag moves models their boxes are left stale.
    virtual bool isDrag() const = 0;
    virtual ProjectionMode projectionMode() const = 0;
    // Zoom of the view: 1 at the home view.
    virtual float scaleFactor() const = 0;

    // The process's one scene, read by whatever holds no link to a scene of its
    // own (supports, models outside a scene, the shaders). Until the scene side has
    // named its provider it answers as a scene just made.
    static SceneHost& process();
    // Names the provider of process(); the scene side does it once, before main.
    static bool setProcessProvider(SceneHost* (*provider)());
};

}  // namespace graph

#endif
