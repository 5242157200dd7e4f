#include "CommandManager.h"

#include "Command.h"
#include "GraphTypes.h"
#include "Scene.h"
#include "Singleton.h"

namespace graph {

CommandManager::CommandManager()
    : m_commandStacks(_RM_COUNT)
{
}

bool CommandManager::callCommand(std::unique_ptr<Command> command, bool execute)
{
    return commandStack()->callCommand(std::move(command), execute);
}

bool CommandManager::undo()
{
    return commandStack()->undo();
}

bool CommandManager::redo()
{
    return commandStack()->redo();
}

bool CommandManager::canUndo()
{
    return commandStack()->canUndo();
}

bool CommandManager::canRedo()
{
    return commandStack()->canRedo();
}

void CommandManager::clearCommand()
{
    commandStack()->clearCommand();
}

// Read from the scene at every call: the mode changes under the manager's
// feet, and nothing tells it.
CommandStack* CommandManager::commandStack()
{
    const Scene* scene = Singleton<Scene>::instance();
    size_t index = 0;
    if (scene->m_historyPerRenderMode) {
        const int mode = static_cast<int>(scene->m_renderMode);
        // A mode outside the four histories falls back to model editing's.
        if (mode >= 0 && mode < static_cast<int>(m_commandStacks.size()))
            index = static_cast<size_t>(mode);
    }
    return &m_commandStacks[index];
}

void CommandManager::clearAllCommand()
{
    for (CommandStack& stack : m_commandStacks)
        stack.clearCommand();
}

}  // namespace graph
