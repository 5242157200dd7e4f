// Undo and redo histories: ordering, ownership of the commands and the choice
// of history by the scene's render mode. No OpenGL: the scene is only read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Command.h"
#include "CommandManager.h"
#include "CommandStack.h"
#include "GraphTypes.h"
#include "Scene.h"
#include "Singleton.h"

using graph::Command;
using graph::CommandManager;
using graph::CommandStack;
using graph::RenderMode;
using graph::Scene;
using graph::Singleton;

namespace {

// What the commands of one test did, in order, and how often each was destroyed.
struct Journal {
    // Entries read name.start or name.cancel, in the order the manager called them.
    std::vector<std::string> calls;
    // Counts deletions per command name. A count of one after a clear shows the history deleted
    // that command exactly once.
    std::map<std::string, int> destroyed;
};

// Its start and cancel only append to the journal, and its destructor counts itself. Tests can
// therefore see call order and ownership without editing a scene.
class RecordingCommand : public Command {
public:
    // Keeps a reference to the journal, so each command must be destroyed while the journal still
    // exists.
    RecordingCommand(const std::string& name, Journal& journal)
        : m_name(name)
        , m_journal(journal)
    {
    }
    ~RecordingCommand() override { ++m_journal.destroyed[m_name]; }
    void start() override { m_journal.calls.push_back(m_name + ".start"); }
    void cancel() override { m_journal.calls.push_back(m_name + ".cancel"); }

private:
    std::string m_name;
    Journal& m_journal;
};

// Compared whole with EXPECT_EQ, so both the order and the number of calls must match.
typedef std::vector<std::string> Calls;

// Every test starts on empty histories in model editing with one history per
// mode, and leaves the shared manager and scene that way.
class CommandManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager comes from Singleton and is shared by every test, so histories left behind
        // by any earlier code are cleared first.
        m_manager = Singleton<CommandManager>::instance();
        m_manager->clearAllCommand();
        setMode(graph::_RM_MODEL);
    }
    void TearDown() override
    {
        m_manager->clearAllCommand();  // before the journal goes
        setMode(graph::_RM_MODEL);
    }

    // Writes the scene singleton's fields directly. Later tests show that the manager reads them
    // at each call, so a mode change takes effect at once.
    void setMode(RenderMode mode, bool historyPerMode = true)
    {
        Scene* scene = Singleton<Scene>::instance();
        scene->m_renderMode = mode;
        scene->m_historyPerRenderMode = historyPerMode;
    }

    // Returns an owning pointer bound to this fixture's journal. callCommand takes ownership of
    // it.
    std::unique_ptr<Command> make(const std::string& name)
    {
        return std::make_unique<RecordingCommand>(name, m_journal);
    }

    // The calls recorded since the last look.
    Calls takeCalls()
    {
        Calls calls;
        // The swap empties the journal's list, so each check sees only the calls made since the
        // previous take.
        calls.swap(m_journal.calls);
        return calls;
    }

    CommandManager* m_manager = nullptr;
    Journal m_journal;
};

// Undo first moves a to the redo list, so the test can show that refused null commands leave that
// list and a alive.
TEST_F(CommandManagerTest, NullCommandIsRefusedAndRecordsNothing)
{
    ASSERT_TRUE(m_manager->callCommand(make("a"), true));
    m_manager->undo();
    ASSERT_TRUE(m_manager->canRedo());
    // Drops a.start and a.cancel, so later checks see only new calls.
    takeCalls();

    EXPECT_FALSE(m_manager->callCommand(nullptr, true));
    EXPECT_FALSE(m_manager->callCommand(nullptr, false));
    // The redo list is untouched: a refused command is no new edit.
    EXPECT_TRUE(m_manager->canRedo());
    EXPECT_FALSE(m_manager->canUndo());
    EXPECT_EQ(0, m_journal.destroyed["a"]);
}

// Without `execute` the caller has already applied the edit, yet it is undoable.
TEST_F(CommandManagerTest, ExecuteDecidesWhetherStartRunsOnRecording)
{
    // With execute true, recording runs start; with false, it runs nothing. Either way, undo
    // cancels and redo starts.
    const struct {
        bool execute;
        Calls onRecord;
    } cases[] = {
        {true, {"a.start"}},
        {false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.execute);
        // Clearing between cases deletes the previous case's a and empties both histories.
        m_manager->clearAllCommand();
        takeCalls();
        EXPECT_TRUE(m_manager->callCommand(make("a"), c.execute));
        EXPECT_EQ(c.onRecord, takeCalls());
        EXPECT_TRUE(m_manager->canUndo());
        EXPECT_FALSE(m_manager->canRedo());

        EXPECT_TRUE(m_manager->undo());
        EXPECT_EQ(Calls({"a.cancel"}), takeCalls());
        EXPECT_TRUE(m_manager->redo());
        EXPECT_EQ(Calls({"a.start"}), takeCalls());
    }
}

TEST_F(CommandManagerTest, UndoAndRedoWalkTheHistoryNewestFirst)
{
    m_manager->callCommand(make("a"), true);
    m_manager->callCommand(make("b"), true);
    m_manager->callCommand(make("c"), true);
    takeCalls();

    // Undo cancels the newest first: c, then b. Redo then restarts b, the last one undone, before
    // c.
    EXPECT_TRUE(m_manager->undo());
    EXPECT_TRUE(m_manager->undo());
    EXPECT_EQ(Calls({"c.cancel", "b.cancel"}), takeCalls());
    EXPECT_TRUE(m_manager->canUndo());
    EXPECT_TRUE(m_manager->canRedo());

    EXPECT_TRUE(m_manager->redo());
    EXPECT_EQ(Calls({"b.start"}), takeCalls());
    EXPECT_TRUE(m_manager->undo());
    EXPECT_TRUE(m_manager->undo());
    // The third undo here finds the list empty and returns false without any call.
    EXPECT_FALSE(m_manager->undo());
    EXPECT_EQ(Calls({"b.cancel", "a.cancel"}), takeCalls());
    EXPECT_FALSE(m_manager->canUndo());

    EXPECT_TRUE(m_manager->redo());
    EXPECT_TRUE(m_manager->redo());
    EXPECT_TRUE(m_manager->redo());
    EXPECT_FALSE(m_manager->redo());
    EXPECT_EQ(Calls({"a.start", "b.start", "c.start"}), takeCalls());
    EXPECT_FALSE(m_manager->canRedo());

    // Moving between the lists never destroys a command.
    EXPECT_TRUE(m_journal.destroyed.empty());
}

TEST_F(CommandManagerTest, UndoAndRedoOnEmptyHistoryChangeNothing)
{
    // On empty histories, undo and redo return false and record no calls.
    EXPECT_FALSE(m_manager->undo());
    EXPECT_FALSE(m_manager->redo());
    m_manager->callCommand(make("a"), true);
    EXPECT_FALSE(m_manager->redo());
    EXPECT_TRUE(m_manager->undo());
    EXPECT_FALSE(m_manager->undo());
    EXPECT_EQ(Calls({"a.start", "a.cancel"}), takeCalls());
    EXPECT_TRUE(m_manager->canRedo());
}

// Recording after an undo deletes b and c from the redo list once each, while a and the new d stay
// owned.
TEST_F(CommandManagerTest, NewCommandDestroysTheRedoList)
{
    m_manager->callCommand(make("a"), true);
    m_manager->callCommand(make("b"), true);
    m_manager->callCommand(make("c"), true);
    m_manager->undo();
    m_manager->undo();
    ASSERT_TRUE(m_manager->canRedo());
    takeCalls();

    EXPECT_TRUE(m_manager->callCommand(make("d"), true));
    EXPECT_FALSE(m_manager->canRedo());
    EXPECT_EQ(1, m_journal.destroyed["b"]);
    EXPECT_EQ(1, m_journal.destroyed["c"]);
    EXPECT_EQ(0, m_journal.destroyed["a"]);
    EXPECT_EQ(0, m_journal.destroyed["d"]);
    // Discarding reverts nothing; the next undo reaches d, then a.
    EXPECT_EQ(Calls({"d.start"}), takeCalls());
    m_manager->undo();
    m_manager->undo();
    EXPECT_EQ(Calls({"d.cancel", "a.cancel"}), takeCalls());
}

// clearCommand deletes the entries of both lists without running cancel on them.
TEST_F(CommandManagerTest, ClearCommandDestroysBothListsWithoutReverting)
{
    m_manager->callCommand(make("a"), true);
    m_manager->callCommand(make("b"), true);
    m_manager->undo();
    takeCalls();

    m_manager->clearCommand();
    EXPECT_FALSE(m_manager->canUndo());
    EXPECT_FALSE(m_manager->canRedo());
    EXPECT_EQ(1, m_journal.destroyed["a"]);
    EXPECT_EQ(1, m_journal.destroyed["b"]);
    EXPECT_TRUE(takeCalls().empty());

    // Nothing is destroyed twice later on.
    m_manager->clearAllCommand();
    // A later clearAllCommand leaves the counts at one: cleared commands are not deleted again.
    EXPECT_EQ(1, m_journal.destroyed["a"]);
    EXPECT_EQ(1, m_journal.destroyed["b"]);
}

// Each mode's history survives visits to the other modes.
TEST_F(CommandManagerTest, EachRenderModeKeepsItsOwnHistory)
{
    // Records one command per mode, named m followed by the mode's number, then visits the modes
    // in another order. Each undo cancels only that mode's command and empties its history.
    const RenderMode modes[] = {graph::_RM_MODEL, graph::_RM_GCODE, graph::_RM_SUPPORT,
                                graph::_RM_PRIME_TOWER};
    for (RenderMode mode : modes) {
        setMode(mode);
        m_manager->callCommand(make("m" + std::to_string(mode)), true);
    }
    takeCalls();
    for (RenderMode mode : {graph::_RM_SUPPORT, graph::_RM_MODEL, graph::_RM_PRIME_TOWER,
                            graph::_RM_GCODE}) {
        SCOPED_TRACE(mode);
        setMode(mode);
        EXPECT_TRUE(m_manager->canUndo());
        EXPECT_TRUE(m_manager->undo());
        EXPECT_FALSE(m_manager->canUndo());
        EXPECT_EQ(Calls({"m" + std::to_string(mode) + ".cancel"}), takeCalls());
    }
}

// commandStack returns a different stack for support than for model, picked from the scene's mode
// at each call.
TEST_F(CommandManagerTest, CommandStackFollowsTheModeAtEveryCall)
{
    setMode(graph::_RM_SUPPORT);
    CommandStack* support = m_manager->commandStack();
    setMode(graph::_RM_MODEL);
    CommandStack* model = m_manager->commandStack();
    EXPECT_NE(support, model);

    setMode(graph::_RM_SUPPORT);
    m_manager->callCommand(make("s"), true);
    EXPECT_TRUE(support->canUndo());
    EXPECT_FALSE(model->canUndo());

    setMode(graph::_RM_MODEL);
    EXPECT_FALSE(m_manager->canUndo());
    EXPECT_FALSE(m_manager->undo());
    setMode(graph::_RM_SUPPORT);
    EXPECT_TRUE(m_manager->undo());
    EXPECT_EQ(Calls({"s.start", "s.cancel"}), takeCalls());
}

// With the flag off every mode shares the history of model editing.
TEST_F(CommandManagerTest, SharedHistoryFlagRoutesEveryModeToStackZero)
{
    for (RenderMode mode : {graph::_RM_GCODE, graph::_RM_SUPPORT, graph::_RM_PRIME_TOWER}) {
        SCOPED_TRACE(mode);
        // Clearing each time around means the model history holds only this pass's x.
        m_manager->clearAllCommand();
        setMode(graph::_RM_MODEL);
        CommandStack* model = m_manager->commandStack();

        // With the flag false, commandStack gives the model's stack, so x lands in the model
        // history.
        setMode(mode, false);
        EXPECT_EQ(model, m_manager->commandStack());
        m_manager->callCommand(make("x"), true);

        setMode(graph::_RM_MODEL);
        EXPECT_TRUE(m_manager->canUndo());
        // Turning the flag back on shows that the mode's own stack never received x.
        setMode(mode);
        EXPECT_FALSE(m_manager->canUndo());
    }
}

// In support mode, clearCommand deletes both support commands and leaves the model's command in
// place.
TEST_F(CommandManagerTest, ClearCommandEmptiesOnlyTheCurrentHistory)
{
    m_manager->callCommand(make("model"), true);
    setMode(graph::_RM_SUPPORT);
    m_manager->callCommand(make("support"), true);
    m_manager->callCommand(make("support2"), true);
    m_manager->undo();

    m_manager->clearCommand();
    EXPECT_FALSE(m_manager->canUndo());
    EXPECT_FALSE(m_manager->canRedo());
    EXPECT_EQ(1, m_journal.destroyed["support"]);
    EXPECT_EQ(1, m_journal.destroyed["support2"]);
    EXPECT_EQ(0, m_journal.destroyed["model"]);

    setMode(graph::_RM_MODEL);
    EXPECT_TRUE(m_manager->canUndo());
}

TEST_F(CommandManagerTest, ClearAllCommandEmptiesEveryHistory)
{
    // Each mode gets one undo entry u and one redo entry r. A single clearAllCommand from model
    // mode must delete all eight, once each.
    const RenderMode modes[] = {graph::_RM_MODEL, graph::_RM_GCODE, graph::_RM_SUPPORT,
                                graph::_RM_PRIME_TOWER};
    for (RenderMode mode : modes) {
        setMode(mode);
        m_manager->callCommand(make("u" + std::to_string(mode)), true);
        m_manager->callCommand(make("r" + std::to_string(mode)), true);
        m_manager->undo();
    }
    setMode(graph::_RM_MODEL);
    m_manager->clearAllCommand();
    for (RenderMode mode : modes) {
        SCOPED_TRACE(mode);
        setMode(mode);
        EXPECT_FALSE(m_manager->canUndo());
        EXPECT_FALSE(m_manager->canRedo());
        EXPECT_EQ(1, m_journal.destroyed["u" + std::to_string(mode)]);
        EXPECT_EQ(1, m_journal.destroyed["r" + std::to_string(mode)]);
    }
}

// Works on a CommandStack directly. Popping an empty list gives null, pushing null adds nothing,
// and pops return the last command pushed.
TEST(CommandStackTest, PushAndPopIgnoreNullAndEmpty)
{
    Journal journal;
    CommandStack stack;
    EXPECT_EQ(nullptr, stack.popUndoCommand());
    EXPECT_EQ(nullptr, stack.popRedoCommand());
    stack.pushUndoCommand(nullptr);
    stack.pushRedoCommand(nullptr);
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());

    auto a = std::make_unique<RecordingCommand>("a", journal);
    auto b = std::make_unique<RecordingCommand>("b", journal);
    Command* const rawA = a.get();
    Command* const rawB = b.get();
    stack.pushUndoCommand(std::move(a));
    stack.pushUndoCommand(std::move(b));
    std::unique_ptr<Command> poppedB = stack.popUndoCommand();
    std::unique_ptr<Command> poppedA = stack.popUndoCommand();
    // Pops return the same objects that were pushed, newest first, compared by address.
    EXPECT_EQ(rawB, poppedB.get());
    EXPECT_EQ(rawA, poppedA.get());
    EXPECT_EQ(nullptr, stack.popUndoCommand());

    // Popping hands the command back: the stack no longer owns it.
    stack.pushRedoCommand(std::move(poppedA));
    // clearCommand deletes only a, the command it still holds; b is owned by poppedB until the
    // reset.
    stack.clearCommand();
    EXPECT_EQ(1, journal.destroyed["a"]);
    EXPECT_EQ(0, journal.destroyed["b"]);
    poppedB.reset();
    EXPECT_EQ(1, journal.destroyed["b"]);
    // The stack only stores commands; it never calls start or cancel.
    EXPECT_TRUE(journal.calls.empty());
}

}  // namespace
