// The test kits' pollers (AppTestEnv.h) end with the test that armed them: the tests of a
// suite share a process, and a poller left from an earlier test would act on a later
// test's dialog with what the earlier test left behind.
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include "AppTestEnv.h"

// Declared first: its suite's next test runs after it in the same process.
TEST(TestPollers, ArmedForADialogThatNeverComes)
{
    whenModal([](QWidget*) { ADD_FAILURE() << "no dialog shows in this suite"; }, 600000);
    EXPECT_EQ(testPollers()->children().size(), 1);
}

TEST(TestPollers, AreStoppedBeforeTheNextTest)
{
    EXPECT_TRUE(testPollers()->children().isEmpty());
}
