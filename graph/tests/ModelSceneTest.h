#ifndef GRAPH_TESTS_MODELSCENETEST_H
#define GRAPH_TESTS_MODELSCENETEST_H

// Fixture of the model manager's tests: the process-wide scene and selection
// emptied, and the model name counters reset, before and after each test.

#include <gtest/gtest.h>

#include "DataCache.h"
#include "PickContainer.h"
#include "Scene.h"
#include "Singleton.h"

namespace testutil {

class ModelSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = graph::Singleton<graph::Scene>::instance();
        clearScene();
        clearNames();
    }
    void TearDown() override
    {
        clearScene();
        clearNames();
    }

    virtual void clearScene()
    {
        graph::PickContainer* picks = graph::Singleton<graph::PickContainer>::instance();
        picks->setHoverObject(nullptr);
        picks->clearModel();
        picks->clearSupport();
        scene->clearModel();
    }

    // Sequence numbers start again at 0 for every name.
    static void clearNames() { graph::Singleton<graph::DataCache>::instance()->resetModelNameCache({}); }

    graph::Scene* scene = nullptr;
};

}  // namespace testutil

#endif
