/*
 * Wraps an automatic layout as an undoable command: the constructor computes each model's
 * translation once, start() applies them and cancel() applies their negations.
 */
#include "ModelLayoutCommand.h"

#include "Model.h"
#include "ModelLayout.h"

namespace graph {

ModelLayoutCommand::ModelLayoutCommand(const std::vector<std::shared_ptr<Model>>& models,
                                       float frameWidth, float frameDepth, LayoutType type,
                                       float spacing)
    : m_models(models)
{
    ModelLayout(frameWidth, frameDepth).makeLayout(m_offsets, models, type, spacing);
}

ModelLayoutCommand::~ModelLayoutCommand()
{
}

void ModelLayoutCommand::start()
{
    // Both bounds are checked because makeLayout leaves the offsets empty for an empty list or an
    // unknown layout type, and then nothing moves.
    for (size_t i = 0; i < m_models.size() && i < m_offsets.size(); ++i)
        m_models[i]->translate(m_offsets[i], true);
}

void ModelLayoutCommand::cancel()
{
    // This returns each model by the offset start() applied.
    for (size_t i = 0; i < m_models.size() && i < m_offsets.size(); ++i)
        m_models[i]->translate(-m_offsets[i], true);
}

}  // namespace graph
