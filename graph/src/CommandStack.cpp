/*
 * Keeps undo and redo history as two stacks of raw Command pointers that it owns and deletes.
 * callCommand optionally runs a command and pushes it onto the undo stack. undo calls cancel on
 * the newest entry and moves it to the redo stack, and redo calls start and moves it back. A new
 * command empties the redo stack, and clearCommand deletes every entry in both.
 */
#include "CommandStack.h"

#include "Command.h"

namespace graph {

// With execute false, the command is recorded as already done without calling start. A null
// command is rejected before anything changes, so the redo history is left intact.
bool CommandStack::callCommand(Command* command, bool execute)
{
    if (!command)
        return false;
    if (execute)
        command->start();
    pushUndoCommand(command);
    // A new edit forks the history: what could be redone no longer applies.
    deleteRedoCommand();
    return true;
}

bool CommandStack::undo()
{
    if (m_undoCommands.empty())
        return false;
    Command* command = popUndoCommand();
    if (!command)
        return false;
    // cancel runs before the move, so the command is on neither stack while it reverses its
    // effect.
    command->cancel();
    pushRedoCommand(command);
    return true;
}

bool CommandStack::redo()
{
    if (m_redoCommands.empty())
        return false;
    Command* command = popRedoCommand();
    if (!command)
        return false;
    command->start();
    pushUndoCommand(command);
    return true;
}

bool CommandStack::canUndo() const
{
    return !m_undoCommands.empty();
}

bool CommandStack::canRedo() const
{
    return !m_redoCommands.empty();
}

void CommandStack::clearCommand()
{
    deleteUndoCommand();
    deleteRedoCommand();
}

void CommandStack::pushUndoCommand(Command* command)
{
    // Null pointers are never stored, so the pop functions return null only when their stack is
    // empty.
    if (command)
        m_undoCommands.push_back(command);
}

void CommandStack::pushRedoCommand(Command* command)
{
    if (command)
        m_redoCommands.push_back(command);
}

Command* CommandStack::popUndoCommand()
{
    if (m_undoCommands.empty())
        return nullptr;
    Command* command = m_undoCommands.back();
    m_undoCommands.pop_back();
    return command;
}

Command* CommandStack::popRedoCommand()
{
    if (m_redoCommands.empty())
        return nullptr;
    Command* command = m_redoCommands.back();
    m_redoCommands.pop_back();
    return command;
}

// Newest first. Each entry leaves the list before its destructor runs, so a
// destructor that reaches the undo manager never sees a dangling entry.
void CommandStack::deleteUndoCommand()
{
    while (!m_undoCommands.empty()) {
        Command* command = m_undoCommands.back();
        m_undoCommands.pop_back();
        delete command;
    }
}

void CommandStack::deleteRedoCommand()
{
    while (!m_redoCommands.empty()) {
        Command* command = m_redoCommands.back();
        m_redoCommands.pop_back();
        delete command;
    }
}

}  // namespace graph
