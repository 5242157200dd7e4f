// The project manager across a project's life: new, save, open, apply, save
// under the current name, clear; in model editing and in G-code preview.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModelFunc.h"
#include "ProjectTestScene.h"
#include "LogCapture.h"

using graph::Project;
using graph::ModelFunc;

namespace {

class ProjectLifecycle : public testutil::ProjectFileTest {};

TEST_F(ProjectLifecycle, SaveOpenApplyAndSaveAgainUnderTheSameName)
{
    testutil::buildProjectScene(scene);
    scene->setDirty(true);
    const QString file = path("life.kvx");

    // A new project: saving under its name writes "untitled.kvx" nowhere useful,
    // so the caller gives a path first.
    EXPECT_TRUE(manager.isNew());
    ASSERT_EQ(save(manager, file), 0) << output;
    EXPECT_FALSE(manager.isNew());
    EXPECT_FALSE(manager.isDirty());
    EXPECT_EQ(manager.getProjectName(), file);

    // Clean: saving without a path writes nothing.
    const std::string first = readFile(file);
    QFile::remove(file);
    EXPECT_EQ(manager.saveProject(QImage(), QImage(), nullptr, nullptr), 0);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(save(manager, file), 0);

    // Another manager opens it; the scene changes only when applied.
    graph::ProjectManagerImpl other;
    scene->setDirty(true);
    std::shared_ptr<Project> project;
    ASSERT_EQ(open(other, project, file), 0) << output;
    EXPECT_EQ(scene->getModels().size(), 4u);
    EXPECT_FALSE(other.isNew());
    EXPECT_FALSE(other.isDirty());
    EXPECT_EQ(other.getProjectName(), file);

    ASSERT_EQ(other.clearProject(), 0);
    EXPECT_TRUE(scene->getModels().empty());
    scene->setFrameMode(graph::_FM_SINGLE);
    scene->primeTower(graph::_ET_RIGHT)->setVisible(false);
    scene->setDirty(true);
    ASSERT_EQ(other.applyProject(project), 0);
    EXPECT_EQ(scene->getModels(), project->models);
    EXPECT_EQ(scene->getModels()[1]->scene(), scene);
    EXPECT_EQ(scene->frameMode(), graph::_FM_MIRROR);
    const auto right = scene->primeTower(graph::_ET_RIGHT);
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(right->extruder(), graph::_ET_RIGHT);
    EXPECT_FLOAT_EQ(right->size(), 12.0f);
    EXPECT_FLOAT_EQ(right->baseSize(), 20.0f);
    EXPECT_FLOAT_EQ(right->thickness(), 1.5f);
    EXPECT_FLOAT_EQ(right->position().x, 70.0f);
    const auto left = scene->primeTower(graph::_ET_LEFT);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FLOAT_EQ(left->position().y, 6.0f);
    EXPECT_FALSE(other.isDirty());
    // Later copies of a loaded model take the next free sequence numbers.
    EXPECT_EQ(cache->getModelNameSequence("tetra.stl"), 2);

    // An edit, then saving under the current name rewrites the file with the
    // same records (groups now come first in the scene).
    scene->setDirty(true);
    EXPECT_TRUE(other.isDirty());
    captureLog();
    ASSERT_EQ(other.saveProject(QImage(), QImage(), nullptr, nullptr), 0);
    capturedLog();
    EXPECT_FALSE(other.isDirty());
    EXPECT_EQ(readFile(file).size(), first.size());
    std::shared_ptr<Project> again;
    ASSERT_EQ(open(other, again, file), 0);
    EXPECT_EQ(ModelFunc::allModels(again->models).size(), 5u);
}

TEST_F(ProjectLifecycle, ApplyingNothingChangesNothing)
{
    testutil::buildProjectScene(scene);
    const auto models = scene->getModels();
    scene->setDirty(true);
    EXPECT_EQ(manager.applyProject(nullptr), -1);
    EXPECT_EQ(scene->getModels(), models);
    EXPECT_TRUE(scene->isDirty());
}

TEST_F(ProjectLifecycle, PreviewModeNeitherSavesNorReportsChanges)
{
    testutil::buildProjectScene(scene);
    ASSERT_EQ(save(manager, path("p.kvx")), 0);
    scene->setDirty(true);
    scene->m_renderMode = graph::_RM_GCODE;
    EXPECT_FALSE(manager.isDirty());
    EXPECT_EQ(manager.saveProject(QImage(), QImage(), nullptr, nullptr), 0);
    EXPECT_EQ(save(manager, path("p.kvx")), 1);
    EXPECT_EQ(manager.getProjectName(), QString("untitled.g"));
    scene->m_renderMode = graph::_RM_MODEL;
    EXPECT_TRUE(manager.isDirty());
    EXPECT_EQ(manager.getProjectName(), path("p.kvx"));
}

TEST_F(ProjectLifecycle, NewProjectAfterAnOpenIsUntitledAgain)
{
    testutil::buildProjectScene(scene);
    ASSERT_EQ(save(manager, path("n.kvx")), 0);
    std::shared_ptr<Project> project;
    ASSERT_EQ(open(manager, project, path("n.kvx")), 0);
    ASSERT_EQ(manager.clearProject(), 0);
    ASSERT_EQ(manager.newProject(), 0);
    EXPECT_TRUE(manager.isNew());
    EXPECT_EQ(manager.getProjectName(), QString("untitled.kvx"));
    EXPECT_FALSE(scene->primeTower(graph::_ET_RIGHT)->isVisible());
}

TEST_F(ProjectLifecycle, OpenReportsProgressEndingAtOneHundred)
{
    testutil::buildProjectScene(scene);
    ASSERT_EQ(save(manager, path("pr.kvx")), 0);
    std::vector<int> seen;
    auto record = [](int percent, void* user) { static_cast<std::vector<int>*>(user)->push_back(percent); };
    std::shared_ptr<Project> project;
    captureLog();
    ASSERT_EQ(manager.openProject(project, path("pr.kvx"), record, &seen), 0);
    capturedLog();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
