#ifndef GRAPH_OBJECT_H
#define GRAPH_OBJECT_H

#include "GraphTypes.h"

namespace graph {

// Root of everything the scene draws and the user can pick. Holds the state
// the selection and the editing code set on any object; every real change is
// reported through needUpdate (redraw) and needResave (unsaved changes), which
// the kinds living in a scene override. Setters that find the state already
// in place do nothing, so callers may call them on every frame.
class Object {
public:
    Object() = default;
    // A copy is a new scene object: it takes none of the source's state.
    Object(const Object&) {}
    Object& operator=(const Object&) = default;

    virtual ~Object();

    virtual bool isVisible() const;
    virtual void show();
    virtual void hide();

    virtual RenderStatus status() const;
    virtual void resetStatus(int status);
    // Adds the bits only when none of them is set yet.
    virtual void setStatus(RenderStatus bits);
    // Removes all given bits when any of them is set.
    virtual void unsetStatus(RenderStatus bits);
    virtual bool isPicked() const;

    virtual bool isDirty() const;
    virtual void clearDirtyFlag();
    virtual void setDirtyFlag();

    virtual bool isAttached() const;
    virtual void setAttachFlag(bool attach);

    virtual void enableHighlight(bool enable);
    virtual bool isHighlightEnabled() const;

    virtual void needUpdate();
    virtual void needResave();

protected:
    bool m_visible = true;
    bool m_dirty = false;
    bool m_attached = false;
    bool m_highlight = true;
    int m_status = 0;
};

}  // namespace graph

#endif
