#ifndef GRAPH_COMMANDSTACK_H
#define GRAPH_COMMANDSTACK_H

#include <deque>

namespace graph {

class Command;

// One undo and redo history; the back of each list is the newest entry. The
// stack owns every command in either list and destroys it when it discards
// it. Destroying the stack itself releases only the lists: stacks live as
// long as the process.
class CommandStack {
public:
    // Runs start() first when `execute` is set, records the command and drops
    // the redo list. A null command is refused with false.
    bool callCommand(Command* command, bool execute);
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // Destroys every command of both lists without reverting anything.
    void clearCommand();

    // A null command is ignored.
    void pushUndoCommand(Command* command);
    void pushRedoCommand(Command* command);
    // Null when the list is empty.
    Command* popUndoCommand();
    Command* popRedoCommand();
    void deleteUndoCommand();
    void deleteRedoCommand();

private:
    std::deque<Command*> m_undoCommands;
    std::deque<Command*> m_redoCommands;
};

}  // namespace graph

#endif
