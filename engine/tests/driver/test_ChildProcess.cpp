// A program run beside the application: its arguments as given, both outputs
// read without a full pipe stalling it, how it ended, and what it inherits.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "ChildProcess.h"
#include "DriverTestKit.h"

using engine::ChildProcess;

namespace {

class ChildProcessTest : public DriverTest {
protected:
    // Runs to its end; false if it could not be started.
    static bool run(ChildProcess& child, const QString& program, const QStringList& args)
    {
        if (!child.start(program, args))
            return false;
        child.waitForFinished();
        return true;
    }
};

TEST_F(ChildProcessTest, ArgumentsArriveAsGivenAndThePathIsSearched)
{
    ChildProcess child;
    const QStringList args{"%s|", "two words", "", QString::fromUtf8("\xc3\xa9\"'$HOME*"), "-x"};
    ASSERT_TRUE(run(child, "printf", args));
    EXPECT_EQ(child.takeOutput(), QByteArray("two words||\xc3\xa9\"'$HOME*|-x|"));
    EXPECT_TRUE(child.exitedNormally());
}

TEST_F(ChildProcessTest, OutputsLargerThanAPipeAreReadWhileWaiting)
{
    // A megabyte on each output: a child whose pipes nobody read would block forever.
    const QString program = script("flood.sh",
                                   "head -c 1048576 /dev/zero | tr '\\0' o\n"
                                   "head -c 1048576 /dev/zero | tr '\\0' e >&2\n"
                                   "printf 'last words' >&2\n");
    ChildProcess child;
    ASSERT_TRUE(run(child, program, {}));
    const QByteArray out = child.takeOutput();
    EXPECT_EQ(out.size(), 1048576);
    EXPECT_EQ(out.count('o'), 1048576);
    // Only the end of the error output is kept, and its end is whole.
    const QByteArray err = child.takeErrors();
    EXPECT_LE(err.size(), 64 * 1024);
    EXPECT_TRUE(err.endsWith("eeelast words"));
    EXPECT_TRUE(child.exitedNormally());
}

TEST_F(ChildProcessTest, HowItEnded)
{
    const struct {
        const char* name;
        QByteArray body;
        bool kill;
        bool normal;
    } cases[] = {
        {"exit 0", "exit 0\n", false, true},
        {"exit 3", "exit 3\n", false, false},
        {"killed", "exec sleep 30\n", true, false},
        {"killed by a signal of its own", "kill -TERM $$\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child;
        ASSERT_TRUE(child.start(script("end.sh", c.body), {}));
        EXPECT_FALSE(child.failedToStart());
        if (c.kill) {
            EXPECT_TRUE(child.running());
            child.kill();
        }
        child.waitForFinished();
        EXPECT_FALSE(child.running());
        EXPECT_EQ(child.exitedNormally(), c.normal);
    }
}

TEST_F(ChildProcessTest, ProgramsThatCannotRunFailToStartWithTheReason)
{
    const QString notExecutable = write("plain.sh", "#!/bin/sh\nexit 0\n");
    const struct {
        const char* name;
        QString program;
    } cases[] = {{"missing", path("no-such-program")}, {"not executable", notExecutable}, {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child;
        EXPECT_FALSE(child.start(c.program, {}));
        EXPECT_TRUE(child.failedToStart());
        EXPECT_FALSE(child.errorString().isEmpty());
        EXPECT_FALSE(child.running());
        EXPECT_FALSE(child.exitedNormally());
    }
}

TEST_F(ChildProcessTest, WhatItWroteBeforeEndingIsReadOnceItHasEnded)
{
    ChildProcess child;
    ASSERT_TRUE(child.start(script("last.sh", "printf 'first\\n'\nsleep 0.2\nprintf 'no newline'\n"), {}));
    QByteArray out;
    while (child.running()) {
        child.waitForOutput(1000);
        out += child.takeOutput();
    }
    out += child.takeOutput();
    EXPECT_EQ(out, QByteArray("first\nno newline"));
    EXPECT_TRUE(child.exitedNormally());
}

TEST_F(ChildProcessTest, InputIsEmptyAndSignalsStartAtTheirDefaults)
{
    // An ignored SIGINT here must not be ignored by the child, and the child
    // must not wait for input nobody gives.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &before);
    ChildProcess child;
    const bool started = run(child, script("sig.sh", "cat\nkill -INT $$\necho alive\n"), {});
    sigaction(SIGINT, &before, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(child.takeOutput(), QByteArray());
    EXPECT_FALSE(child.exitedNormally());
}

TEST_F(ChildProcessTest, NoOtherDescriptorOfThisProcessIsInherited)
{
    // Opened without close-on-exec, as a library might.
    const int fd = ::open(write("held", "x").toLocal8Bit().constData(), O_RDONLY);
    ASSERT_GE(fd, 3);
    ChildProcess child;
    const QString probe = QString("[ -e /proc/$$/fd/%1 ] && echo open || echo closed").arg(fd);
    const bool started = run(child, "sh", {"-c", probe});
    ::close(fd);
    ASSERT_TRUE(started);
    EXPECT_EQ(child.takeOutput(), QByteArray("closed\n"));
}

TEST_F(ChildProcessTest, ASecondStartEndsTheFirstChild)
{
    ChildProcess child;
    ASSERT_TRUE(child.start(script("long.sh", "exec sleep 30\n"), {}));
    ASSERT_TRUE(child.start("printf", {"again"}));
    child.waitForFinished();
    EXPECT_EQ(child.takeOutput(), QByteArray("again"));
    EXPECT_TRUE(child.exitedNormally());
}

} // namespace
