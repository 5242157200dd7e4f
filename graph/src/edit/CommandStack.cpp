#include "CommandStack.h"

#include "Command.h"

namespace graph {

namespace {

// Null when the list is empty.
std::unique_ptr<Command> takeNewest(std::deque<std::unique_ptr<Command>>& commands)
{
    if (commands.empty())
        return nullptr;
    std::unique_ptr<Command> command = std::move(commands.back());
    commands.pop_back();
    return command;
}

}  // namespace

CommandStack::~CommandStack()
{
    clearCommand();
}

CommandStack::CommandStack(CommandStack&&) = default;
CommandStack& CommandStack::operator=(CommandStack&&) = default;

bool CommandStack::callCommand(std::unique_ptr<Command> command, bool execute)
{
    if (!command)
        return false;
    if (execute)
        command->start();
    pushUndoCommand(std::move(command));
    // A new edit forks the history: what could be redone no longer applies.
    deleteRedoCommand();
    return true;
}

bool CommandStack::undo()
{
    std::unique_ptr<Command> command = popUndoCommand();
    if (!command)
        return false;
    command->cancel();
    pushRedoCommand(std::move(command));
    return true;
}

bool CommandStack::redo()
{
    std::unique_ptr<Command> command = popRedoCommand();
    if (!command)
        return false;
    command->start();
    pushUndoCommand(std::move(command));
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

void CommandStack::pushUndoCommand(std::unique_ptr<Command> command)
{
    if (command)
        m_undoCommands.push_back(std::move(command));
}

void CommandStack::pushRedoCommand(std::unique_ptr<Command> command)
{
    if (command)
        m_redoCommands.push_back(std::move(command));
}

std::unique_ptr<Command> CommandStack::popUndoCommand()
{
    return takeNewest(m_undoCommands);
}

std::unique_ptr<Command> CommandStack::popRedoCommand()
{
    return takeNewest(m_redoCommands);
}

// Newest first. Each entry leaves the list before its destructor runs, so a
// destructor that reaches the undo manager never sees a dangling entry.
void CommandStack::deleteUndoCommand()
{
    while (takeNewest(m_undoCommands)) {
    }
}

void CommandStack::deleteRedoCommand()
{
    while (takeNewest(m_redoCommands)) {
    }
}

}  // namespace graph
