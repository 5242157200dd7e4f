/*
 * Checks the flags that Object keeps: visibility, the status bits (1 for hover, 2 for picked), the
 * dirty and attach flags, and highlighting. RecordingObject overrides the two notification hooks
 * to log each call, and records visibility on redraw requests. Each test can therefore check which
 * hooks a setter fires, in what order, and that repeated or no-op calls fire none. StatusBitRules
 * runs a table of start status, operation and expected result through one fresh object per case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Object.h"

using graph::Object;
using graph::RenderStatus;

namespace {

// Records every hook call, with the visibility seen at that moment.
class RecordingObject : public Object {
public:
    using Object::Object;
    // Visibility is logged at the moment of the call. This is how the show and hide test sees that
    // the request comes before the flag flips.
    void needUpdate() override { calls.push_back(isVisible() ? "update(visible)" : "update(hidden)"); }
    void needResave() override { calls.push_back("resave"); }
    int count(const std::string& what) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(what, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls;
};

RenderStatus bits(int v)
{
    // The cast lets combined bits such as 3 be passed where one status value is expected.
    return static_cast<RenderStatus>(v);
}

enum class StatusOp { Set, Unset, Reset };

struct StatusCase {
    const char* what;
    int start;
    StatusOp op;
    int arg;
    int expected;
    // The number of redraw requests the operation alone is expected to fire.
    int redraws;
};

}  // namespace

TEST(ObjectTest, FreshObjectDefaults)
{
    Object o;
    EXPECT_TRUE(o.isVisible());
    EXPECT_FALSE(o.isDirty());
    EXPECT_FALSE(o.isAttached());
    EXPECT_TRUE(o.isHighlightEnabled());
    EXPECT_EQ(o.status(), 0);
    EXPECT_FALSE(o.isPicked());
}

// A setter only notifies when the status really changes; setStatus refuses
// when any requested bit is already there, unsetStatus acts when any is.
TEST(ObjectTest, StatusBitRules)
{
    const StatusCase cases[] = {
        {"pick a hovered object", 1, StatusOp::Set, 2, 3, 1},
        {"pick a picked object again", 3, StatusOp::Set, 2, 3, 0},
        {"set both while one is set", 1, StatusOp::Set, 3, 1, 0},
        {"set both on a clean object", 0, StatusOp::Set, 3, 3, 1},
        {"unpick a merely hovered object", 1, StatusOp::Unset, 2, 1, 0},
        {"unpick a hovered picked object", 3, StatusOp::Unset, 2, 1, 1},
        {"unset both while one is set", 1, StatusOp::Unset, 3, 0, 1},
        {"unset on a clean object", 0, StatusOp::Unset, 1, 0, 0},
        {"reset clears both at once", 3, StatusOp::Reset, 0, 0, 1},
        {"reset to the current value", 2, StatusOp::Reset, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingObject o;
        o.resetStatus(c.start);
        // The setup's own notifications are dropped so that only the operation under test is
        // counted.
        o.calls.clear();
        switch (c.op) {
        case StatusOp::Set: o.setStatus(bits(c.arg)); break;
        case StatusOp::Unset: o.unsetStatus(bits(c.arg)); break;
        case StatusOp::Reset: o.resetStatus(c.arg); break;
        }
        EXPECT_EQ(o.status(), c.expected);
        // Bit 2 is the picked bit.
        EXPECT_EQ(o.isPicked(), (c.expected & 2) != 0);
        EXPECT_EQ(o.count("update"), c.redraws);
        EXPECT_EQ(o.count("resave"), 0);
    }
}

TEST(ObjectTest, DirtyFlagNotifiesOnlyWhenRaised)
{
    RecordingObject o;
    o.setDirtyFlag();
    o.setDirtyFlag();
    EXPECT_TRUE(o.isDirty());
    // The second raise fires no further resave.
    EXPECT_EQ(o.calls, std::vector<std::string>{"resave"});

    o.clearDirtyFlag();
    EXPECT_FALSE(o.isDirty());
    EXPECT_EQ(o.calls.size(), 1u) << "clearing the flag tells nobody";

    o.setDirtyFlag();
    EXPECT_EQ(o.count("resave"), 2);
}

TEST(ObjectTest, AttachFlagResavesThenRedraws)
{
    RecordingObject o;
    o.setAttachFlag(true);
    EXPECT_TRUE(o.isAttached());
    // Attaching fires a resave and then a redraw, still while visible.
    EXPECT_EQ(o.calls, (std::vector<std::string>{"resave", "update(visible)"}));

    o.setAttachFlag(true);
    EXPECT_EQ(o.calls.size(), 2u);

    o.setAttachFlag(false);
    EXPECT_FALSE(o.isAttached());
    // Detaching fires the same pair again, making four calls in all.
    EXPECT_EQ(o.calls.size(), 4u);
    EXPECT_FALSE(o.isDirty()) << "attaching does not raise the object's own dirty flag";
}

// The redraw request of show and hide comes before the flag changes.
TEST(ObjectTest, ShowAndHideNotifyBeforeTheChange)
{
    RecordingObject o;
    o.show();
    EXPECT_TRUE(o.calls.empty());

    o.hide();
    EXPECT_FALSE(o.isVisible());
    EXPECT_EQ(o.calls, std::vector<std::string>{"update(visible)"});
    o.hide();
    EXPECT_EQ(o.calls.size(), 1u);

    o.show();
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"update(visible)", "update(hidden)"}));
}

TEST(ObjectTest, HighlightSwitchRedrawsOnChangeOnly)
{
    RecordingObject o;
    o.enableHighlight(true);
    EXPECT_TRUE(o.calls.empty());
    o.enableHighlight(false);
    EXPECT_FALSE(o.isHighlightEnabled());
    EXPECT_EQ(o.count("update"), 1);
    o.enableHighlight(false);
    EXPECT_EQ(o.count("update"), 1);
}

TEST(ObjectTest, CopyStartsAsANewObject)
{
    RecordingObject src;
    src.hide();
    src.resetStatus(3);
    src.setDirtyFlag();
    src.setAttachFlag(true);
    src.enableHighlight(false);

    // The source changed all five flags, yet the copy is expected to have every default back.
    RecordingObject copy(src);
    EXPECT_TRUE(copy.isVisible());
    EXPECT_EQ(copy.status(), 0);
    EXPECT_FALSE(copy.isPicked());
    EXPECT_FALSE(copy.isDirty());
    EXPECT_FALSE(copy.isAttached());
    EXPECT_TRUE(copy.isHighlightEnabled());
}
