#ifndef GRAPH_MODELLAYOUTCOMMAND_H
#define GRAPH_MODELLAYOUTCOMMAND_H

#include <memory>
#include <vector>

#include "Command.h"
#include "GraphTypes.h"
#include "base/Vector.h"

namespace graph {

class Model;

// The automatic layout of a set of models as one undoable step. The layout
// is measured once, at construction; start() and cancel() only move each
// model, with its supports, by its translation or back.
class ModelLayoutCommand : public Command {
public:
    ModelLayoutCommand(const std::vector<std::shared_ptr<Model>>& models, float frameWidth,
                       float frameDepth, LayoutType type, float spacing);
    ~ModelLayoutCommand() override;
    void start() override;
    void cancel() override;

private:
    std::vector<zqmesh::Vector3> m_offsets;  // one per model, in list order
    std::vector<std::shared_ptr<Model>> m_models;
};

}  // namespace graph

#endif
