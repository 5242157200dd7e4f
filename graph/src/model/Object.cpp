/*
 * Default bodies for the visibility, status bits, dirty, attach and highlight state every scene
 * object holds. Each setter returns early when nothing would change, and otherwise reports through
 * the needUpdate and needResave hooks, which do nothing here.
 */
#include "Object.h"

namespace graph {

Object::~Object() = default;

bool Object::isVisible() const
{
    return m_visible;
}

// The hook runs before the flag flips so that a redraw can still see the old state.
void Object::show()
{
    if (m_visible)
        return;
    needUpdate();
    m_visible = true;
}

void Object::hide()
{
    if (!m_visible)
        return;
    needUpdate();
    m_visible = false;
}

RenderStatus Object::status() const
{
    return static_cast<RenderStatus>(m_status);
}

void Object::resetStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    needUpdate();
}

void Object::setStatus(RenderStatus bits)
{
    // Any overlap returns early: asking for picked and hover while picked is already set adds
    // neither, so hover stays unset.
    if (m_status & bits)
        return;
    m_status |= bits;
    needUpdate();
}

void Object::unsetStatus(RenderStatus bits)
{
    if (!(m_status & bits))
        return;
    // The cast turns the enum into an int so its complement can mask m_status.
    m_status &= ~static_cast<int>(bits);
    needUpdate();
}

bool Object::isPicked() const
{
    return (m_status & _RS_PICKED) != 0;
}

bool Object::isDirty() const
{
    return m_dirty;
}

void Object::clearDirtyFlag()
{
    // Clearing reports nothing; only a clean-to-dirty change calls needResave, once.
    m_dirty = false;
}

void Object::setDirtyFlag()
{
    if (m_dirty)
        return;
    m_dirty = true;
    needResave();
}

bool Object::isAttached() const
{
    return m_attached;
}

void Object::setAttachFlag(bool attach)
{
    if (m_attached == attach)
        return;
    m_attached = attach;
    // Attaching changes both the saved and the drawn state, so both hooks run.
    needResave();
    needUpdate();
}

void Object::enableHighlight(bool enable)
{
    if (m_highlight == enable)
        return;
    m_highlight = enable;
    needUpdate();
}

bool Object::isHighlightEnabled() const
{
    return m_highlight;
}

void Object::needUpdate()
{
}

void Object::needResave()
{
}

}  // namespace graph
