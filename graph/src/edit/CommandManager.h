#ifndef GRAPH_COMMANDMANAGER_H
#define GRAPH_COMMANDMANAGER_H

#include <memory>
#include <vector>

#include "CommandStack.h"

namespace graph {

class Command;

// The undo manager, reached through Singleton<CommandManager>. It keeps one
// history per render mode and routes every call to the history of the
// scene's render mode when the scene's history-per-mode flag is set, else to
// history 0; it reads both from the scene at every call.
class CommandManager {
public:
    // Creates the four histories.
    CommandManager();

    bool callCommand(std::unique_ptr<Command> command, bool execute);
    bool undo();
    bool redo();
    bool canUndo();
    bool canRedo();
    void clearCommand();
    CommandStack* commandStack();
    // Clears every history, in index order.
    void clearAllCommand();

private:
    std::vector<CommandStack> m_commandStacks;  // indexed by RenderMode
};

}  // namespace graph

#endif
