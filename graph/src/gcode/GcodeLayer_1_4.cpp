/*
 * Draws a layer's segments with the fixed-function pipeline. The draw units are built once from
 * the paths on the first render. Each render sets the material colour per path and skips
 * retraction and travel paths when they are hidden. update does nothing, since colours are taken
 * at every drawing.
 */
#include "GcodeLayer_1_4.h"

#include <GL/gl.h>

#include "GcodePath.h"
#include "OpenGLFunctions.h"

namespace graph {

void GcodeLayer_1_4::updateDrawUnits()
{
    m_drawUnits.clear();
    m_drawUnits.reserve(m_paths.size());
    for (const GcodePath& path : m_paths) m_drawUnits.emplace_back(path);
}

void GcodeLayer_1_4::render(GcodeRenderMode mode, bool showRetraction, bool showTravel,
                            int limit, bool secondCopy)
{
    size_t count = m_paths.size();
    // A negative limit or one past the path count draws every path; a limit of 0 draws nothing.
    if (limit >= 0 && size_t(limit) <= count)
        count = size_t(limit);
    if (count == 0)
        return;
    if (m_drawUnits.empty())
        updateDrawUnits();

    // The second copy is drawn at alpha 0.3 whatever alpha the path colour had.
    const float alpha = secondCopy ? 0.3f : 1.0f;
    for (size_t i = 0; i < count; ++i) {
        const GcodePath& path = m_paths[i];
        const bool retraction = path.m_structure == _GS_RETRACTION;
        if (retraction && !showRetraction)
            continue;
        if (path.m_structure == _GS_TRAVEL && !showTravel)
            continue;
        Color color = pathColor(path, mode, secondCopy);
        color.a = alpha;
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &color.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &color.r);
        m_drawUnits[i].render(retraction);
    }
}

void GcodeLayer_1_4::update(GcodeRenderMode, bool)
{
}

bool GcodeLayer_1_4::isCurrentKind() const
{
    return !isSupportOpenGL_3_3();
}

}  // namespace graph
