#ifndef GRAPH_GCODEMODEL_H
#define GRAPH_GCODEMODEL_H

#include <string>

#include "GraphTypes.h"
#include "base/AABB.h"

namespace graph {

// Preview of one sliced file, owned by the scene once handed over.
class GcodeModel {
public:
    explicit GcodeModel(const std::string& path);
    ~GcodeModel();

    // Draws the shown layers in the current OpenGL state; the matrix stack
    // stays balanced. secondCopy marks the copy of duplicate and mirror print.
    void render(float alpha, bool secondCopy);
    const GcodeCommentValue& commentValue() const { return m_commentValue; }

    // Box of all moves of the file, mm, in scene coordinates of the main copy.
    zqmesh::AABB m_aabb;

private:
    GcodeCommentValue m_commentValue;
};

}  // namespace graph

#endif
