#include "CommandStack.h"

#include "Command.h"

namespace graph {

namespace {

// Null when the list is empty.
Command* takeNewest(std::deque<Command*>& commands)
{
    if (commands.empty())
        return nullptr;
    Command* command = commands.back();
    commands.pop_back();
    return command;
}

}  // namespace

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
    Command* command = popUndoCommand();
    if (!command)
        return false;
    command->cancel();
    pushRedoCommand(command);
    return true;
}

bool CommandStack::redo()
{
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
    return takeNewest(m_undoCommands);
}

Command* CommandStack::popRedoCommand()
{
    return takeNewest(m_redoCommands);
}

// Newest first. Each entry leaves the list before its destructor runs, so a
// destructor that reaches the undo manager never sees a dangling entry.
void CommandStack::deleteUndoCommand()
{
    while (Command* command = takeNewest(m_undoCommands))
        delete command;
}

void CommandStack::deleteRedoCommand()
{
    while (Command* command = takeNewest(m_redoCommands))
        delete command;
}

}  // namespace graph
