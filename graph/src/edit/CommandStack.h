#ifndef GRAPH_COMMANDSTACK_H
#define GRAPH_COMMANDSTACK_H

#include <deque>
#include <memory>

namespace graph {

class Command;

// One undo and redo history; the back of each list is the newest entry. The
// stack owns every command in either list and destroys it when it discards
// it or is destroyed itself.
class CommandStack {
public:
    CommandStack() = default;
    // Destroys the commands newest first, as clearCommand does.
    ~CommandStack();
    CommandStack(CommandStack&&);
    CommandStack& operator=(CommandStack&&);

    // Runs start() first when `execute` is set, records the command and drops
    // the redo list. A null command is refused with false.
    bool callCommand(std::unique_ptr<Command> command, bool execute);
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // Destroys every command of both lists without reverting anything.
    void clearCommand();

    // A null command is ignored.
    void pushUndoCommand(std::unique_ptr<Command> command);
    void pushRedoCommand(std::unique_ptr<Command> command);
    // Null when the list is empty; the caller owns what it gets.
    std::unique_ptr<Command> popUndoCommand();
    std::unique_ptr<Command> popRedoCommand();
    void deleteUndoCommand();
    void deleteRedoCommand();

private:
    std::deque<std::unique_ptr<Command>> m_undoCommands;
    std::deque<std::unique_ptr<Command>> m_redoCommands;
};

}  // namespace graph

#endif
