/*
 * Checks how PickContainer keeps its picked models, picked supports and hover object, and how
 * these move the objects' status bits (1 hover, 2 picked). It also covers the dirty mark and the
 * union box of the picked models. LoggedModel writes "name:status" into the fixture's log on every
 * redraw request, so the order in which several objects change can be checked. Tests set the pick
 * mode and the box's dirty flag directly, clearing the flag before a call to see whether that call
 * marks it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Model.h"
#include "PickContainer.h"
#include "Support.h"
#include "TestModels.h"
#include "base/AABB.h"

using graph::Model;
using graph::PickContainer;
using graph::Support;
using zqmesh::AABB;
using zqmesh::Vector3;

namespace {

typedef std::vector<std::shared_ptr<Model>> Models;
typedef std::vector<std::shared_ptr<Support>> Supports;

// A model with a fixed box that writes "<name>:<status>" into a shared log on
// every redraw request, so the order of status changes can be checked.
class LoggedModel : public testutil::InertModel {
public:
    LoggedModel(std::string name, std::vector<std::string>* log, const AABB& box = AABB())
        : m_label(std::move(name)), m_log(log)
    {
        // A fixed box, with the default AABB when none is given.
        m_aabb = box;
        needUpdateSupportAABB();
    }

    void needUpdate() override
    {
        // A model built without a log records nothing.
        if (m_log)
            m_log->push_back(m_label + ":" + std::to_string(status()));
    }

    Vector3 modelCenter() const override { return Vector3(); }

private:
    std::string m_label;
    std::vector<std::string>* m_log;
};

class PickContainerTest : public ::testing::Test {
protected:
    std::shared_ptr<LoggedModel> model(const std::string& name, const AABB& box = AABB())
    {
        // Every model made here writes into the fixture's shared log.
        return std::make_shared<LoggedModel>(name, &log, box);
    }

    PickContainer picks;
    std::vector<std::string> log;
};

}  // namespace

// How a click on m1 or m2 treats a selection that already holds m1.
TEST_F(PickContainerTest, PickModesOnModels)
{
    struct Case {
        const char* what;
        graph::PickMode mode;
        bool clickSecond;  // click m2 instead of the picked m1
        bool m1Picked;
        bool m2Picked;
        int listSize;
    };
    const Case cases[] = {
        {"single: clicking the picked model keeps it", graph::_PM_SINGLE, false, true, false, 1},
        {"single: another model replaces it", graph::_PM_SINGLE, true, false, true, 1},
        {"toggle: clicking the picked model unpicks it", graph::_PM_TOGGLE, false, false, false, 0},
        {"toggle: another model is added", graph::_PM_TOGGLE, true, true, true, 2},
        {"append: clicking the picked model keeps it", graph::_PM_APPEND, false, true, false, 1},
        {"append: another model is added", graph::_PM_APPEND, true, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickContainer p;
        auto m1 = model("m1");
        auto m2 = model("m2");
        // m1 is picked first in the container's starting mode. Only then is the mode under test
        // set, and the dirty flag cleared, so the second add is judged alone.
        p.addModel(m1);
        p.m_pickMode = c.mode;
        p.m_modelAABBDirty = false;

        p.addModel(c.clickSecond ? m2 : m1);
        EXPECT_EQ(m1->isPicked(), c.m1Picked);
        EXPECT_EQ(m2->isPicked(), c.m2Picked);
        ASSERT_EQ(static_cast<int>(p.m_pickedModels.size()), c.listSize);
        // The list holds exactly the models that carry the picked bit, in pick order.
        Models expected;
        if (c.m1Picked)
            expected.push_back(m1);
        if (c.m2Picked)
            expected.push_back(m2);
        EXPECT_EQ(p.m_pickedModels, expected);
        EXPECT_TRUE(p.m_modelAABBDirty) << "every add with a model marks the box";
    }
}

TEST_F(PickContainerTest, ToggleTwicePicksAgain)
{
    picks.m_pickMode = graph::_PM_TOGGLE;
    auto m = model("m");
    picks.addModel(m);
    picks.addModel(m);
    EXPECT_FALSE(m->isPicked());
    picks.addModel(m);
    EXPECT_TRUE(m->isPicked());
    EXPECT_EQ(picks.m_pickedModels, Models{m});
}

TEST_F(PickContainerTest, SinglePickUnpicksTheOldModelBeforePickingTheNew)
{
    auto m1 = model("m1");
    auto m2 = model("m2");
    picks.addModel(m1);
    log.clear();
    picks.addModel(m2);
    // m1 drops to 0 before m2 reaches 2, so the old pick is undone first.
    EXPECT_EQ(log, (std::vector<std::string>{"m1:0", "m2:2"}));
}

TEST_F(PickContainerTest, EmptyPointersChangeNothing)
{
    auto m = model("m");
    picks.addModel(m);
    picks.m_modelAABBDirty = false;
    // Null pointers leave both lists and the box flag as they were.
    picks.addModel(nullptr);
    picks.removeModel(nullptr);
    picks.addSupport(nullptr);
    picks.removeSupport(nullptr);
    EXPECT_EQ(picks.m_pickedModels, Models{m});
    EXPECT_TRUE(picks.m_pickedSupports.empty());
    EXPECT_FALSE(picks.m_modelAABBDirty);
}

TEST_F(PickContainerTest, ClearAndRemoveModels)
{
    EXPECT_FALSE(picks.clearModel());
    EXPECT_FALSE(picks.m_modelAABBDirty) << "clearing nothing leaves the box alone";

    auto m1 = model("m1");
    auto m2 = model("m2");
    auto m3 = model("m3");
    picks.m_pickMode = graph::_PM_APPEND;
    for (const auto& m : {m1, m2, m3})
        picks.addModel(m);

    picks.m_modelAABBDirty = false;
    // Removing a model that was never picked still marks the box.
    picks.removeModel(model("stranger"));
    EXPECT_EQ(picks.m_pickedModels.size(), 3u);
    EXPECT_TRUE(picks.m_modelAABBDirty) << "even a model that is not picked marks the box";

    picks.removeModel(m2);
    EXPECT_EQ(picks.m_pickedModels, (Models{m1, m3}));
    EXPECT_FALSE(m2->isPicked());

    picks.m_modelAABBDirty = false;
    EXPECT_TRUE(picks.clearModel());
    EXPECT_TRUE(picks.m_pickedModels.empty());
    EXPECT_FALSE(m1->isPicked());
    EXPECT_FALSE(m3->isPicked());
    EXPECT_TRUE(picks.m_modelAABBDirty);
}

// A single click on a support drops the picked models, not the picked supports.
TEST_F(PickContainerTest, SinglePickOfASupportUnpicksModelsOnly)
{
    auto m = model("m");
    auto s1 = std::make_shared<Support>();
    auto s2 = std::make_shared<Support>();
    picks.addModel(m);
    picks.m_pickMode = graph::_PM_APPEND;
    picks.addSupport(s1);
    picks.m_pickMode = graph::_PM_SINGLE;

    // In single mode a support click drops the picked models but keeps s1 among the supports.
    picks.addSupport(s2);
    EXPECT_FALSE(m->isPicked());
    EXPECT_TRUE(picks.m_pickedModels.empty());
    EXPECT_EQ(picks.m_pickedSupports, (Supports{s1, s2}));
    EXPECT_TRUE(s1->isPicked());
    EXPECT_TRUE(s2->isPicked());

    // Already picked: single and append keep it, toggle drops it.
    picks.addSupport(s1);
    EXPECT_EQ(picks.m_pickedSupports.size(), 2u);
    picks.m_pickMode = graph::_PM_TOGGLE;
    picks.addSupport(s1);
    EXPECT_EQ(picks.m_pickedSupports, Supports{s2});
    EXPECT_FALSE(s1->isPicked());
}

TEST_F(PickContainerTest, AddingASupportDoesNotMarkTheModelBox)
{
    picks.addSupport(std::make_shared<Support>());
    EXPECT_FALSE(picks.m_modelAABBDirty);
}

TEST_F(PickContainerTest, RemoveModelSupportKeepsOtherModelsSupportsInOrder)
{
    auto m1 = model("m1");
    auto m2 = model("m2");
    Supports all;
    for (int i = 0; i < 5; ++i) {
        auto s = std::make_shared<Support>();
        // Supports 0, 2 and 4 belong to m1, and 1 and 3 belong to m2.
        s->setParentModel(i % 2 ? m2 : m1, false);
        all.push_back(s);
    }
    picks.m_pickMode = graph::_PM_APPEND;
    for (const auto& s : all)
        picks.addSupport(s);

    picks.removeModelSupport(m1);
    // m1's supports are dropped and unpicked, while m2's stay in their pick order.
    EXPECT_EQ(picks.m_pickedSupports, (Supports{all[1], all[3]}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(all[i]->isPicked(), i % 2 == 1) << "support " << i;

    picks.removeSupport(all[3]);
    EXPECT_EQ(picks.m_pickedSupports, Supports{all[1]});
    EXPECT_FALSE(all[3]->isPicked());

    EXPECT_TRUE(picks.clearSupport());
    EXPECT_FALSE(all[1]->isPicked());
    // Once the list is empty, clearing again returns false.
    EXPECT_FALSE(picks.clearSupport());
}

TEST_F(PickContainerTest, HoverMovesTheHoverBit)
{
    auto a = model("a");
    auto b = model("b");

    picks.setHoverObject(nullptr);
    EXPECT_TRUE(log.empty());

    picks.setHoverObject(a);
    EXPECT_EQ(a->status(), 1);
    picks.setHoverObject(a);
    // Hovering the same object again fires no second log entry.
    EXPECT_EQ(log, std::vector<std::string>{"a:1"}) << "the same object again changes nothing";

    picks.addModel(b);
    log.clear();
    picks.setHoverObject(b);
    // b is picked (2) and gains hover (1) to make 3. a loses the bit first and falls to 0.
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:3"})) << "the old object loses the bit first";
    EXPECT_EQ(picks.m_hoverObject, b);

    picks.setHoverObject(nullptr);
    // Leaving hover removes only bit 1, so b keeps its picked bit.
    EXPECT_EQ(b->status(), 2);
    EXPECT_EQ(picks.m_hoverObject, nullptr);
}

TEST_F(PickContainerTest, ResetForgetsWithoutTouchingStatusBits)
{
    auto m = model("m");
    auto s = std::make_shared<Support>();
    picks.m_pickMode = graph::_PM_APPEND;
    picks.addModel(m);
    picks.addSupport(s);
    picks.setHoverObject(m);
    picks.m_modelAABBDirty = false;

    // Reset empties the lists and the hover object and marks the box, but leaves the status bits.
    // m stays at 3, picked and hovered.
    picks.reset();
    EXPECT_TRUE(picks.m_pickedModels.empty());
    EXPECT_TRUE(picks.m_pickedSupports.empty());
    EXPECT_EQ(picks.m_hoverObject, nullptr);
    EXPECT_TRUE(picks.m_modelAABBDirty);
    EXPECT_TRUE(m->isPicked());
    EXPECT_EQ(m->status(), 3);
    EXPECT_TRUE(s->isPicked());
}

TEST_F(PickContainerTest, ModelBoxFollowsThePickedModels)
{
    // Before any pick the box reads all zeros, while after clearModel it is AABB::invalid.
    EXPECT_EQ(picks.getModelAABB().min, Vector3(0, 0, 0));
    EXPECT_EQ(picks.getModelAABB().max, Vector3(0, 0, 0));

    auto a = model("a", AABB(Vector3(1, 1, 1), Vector3(2, 2, 2)));
    auto b = model("b", AABB(Vector3(-3, 0, 0), Vector3(0, 4, 1)));
    picks.m_pickMode = graph::_PM_APPEND;
    picks.addModel(a);
    EXPECT_EQ(picks.getModelAABB().min, Vector3(1, 1, 1));
    picks.addModel(b);
    EXPECT_EQ(picks.getModelAABB().min, Vector3(-3, 0, 0));
    // Union of both boxes: min (-3,0,0), max (2,4,2).
    EXPECT_EQ(picks.getModelAABB().max, Vector3(2, 4, 2));

    // The box is read fresh on every query: a picked model that moves is followed.
    a->translate(Vector3(10, 0, 0), false);
    // a's max x becomes 2 + 10 = 12, so the box is taken from the current models on each query.
    EXPECT_EQ(picks.getModelAABB().max, Vector3(12, 4, 2));

    picks.clearModel();
    EXPECT_EQ(picks.getModelAABB().min, AABB::invalid.min);
    EXPECT_EQ(picks.getModelAABB().max, AABB::invalid.max);
}
