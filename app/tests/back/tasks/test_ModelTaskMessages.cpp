// The failure messages of the model tasks, one per task kind and result.
#include "back/tasks/ModelTasks.h"

#include <gtest/gtest.h>

#include "back/base/TextMgr.h"

namespace {

// Result code 2 appends the out-of-memory hint on its own line; codes 1 and 3 give the task's
// failure text alone, whatever the task.
TEST(ModelTaskMessages, OutOfMemoryAddsItsOwnLine)
{
    const QString oom = "Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to release memory.";
    const struct {
        TextId text;
        const char* failure;
    } tasks[] = {
        {Tx603_SomethingWentWrongDuring, "Something went wrong during Cutting model!"},
        {Tx577_SomethingWentWrongDuring, "Something went wrong during generating supports!"},
        {Tx654_SomethingWentWrongDuring, "Something went wrong during repairing model!"},
        {Tx602_ConvertImageToStl, "Convert image to stl failed!"},
    };
    // Each text id is checked with all three codes, so a task kind added to the table is covered
    // the same way.
    for (const auto& t : tasks) {
        SCOPED_TRACE(t.failure);
        EXPECT_EQ(modelTaskFailure(t.text, 1), t.failure);
        EXPECT_EQ(modelTaskFailure(t.text, 3), t.failure);
        EXPECT_EQ(modelTaskFailure(t.text, 2), QString(t.failure) + "\n" + oom);
    }
}

}  // namespace
