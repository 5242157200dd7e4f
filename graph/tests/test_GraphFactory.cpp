// The service factory and the project service: every manager works on the
// one process-wide scene, and the project answers from it.
#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "CommandManager.h"
#include "DataCache.h"
#include "EditManager.h"
#include "EditManagerImpl.h"
#include "GcodeModel.h"
#include "GraphFactory.h"
#include "MaterialManager.h"
#include "MaterialManagerImpl.h"
#include "MeshModel.h"
#include "ModelManager.h"
#include "ModelManagerImpl.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "ProjectManager.h"
#include "ProjectManagerImpl.h"
#include "Scene.h"
#include "SceneManager.h"
#include "SceneManagerImpl.h"
#include "Simple3DObject.h"
#include "Singleton.h"

using graph::GraphFactory;
using graph::Model;
using graph::Scene;
using graph::Singleton;

namespace {

Scene* scene() { return Singleton<Scene>::instance(); }

// Managers a test keeps for its whole run stay reachable, so the leak
// checker does not report them.
template <typename T>
T* kept(T* manager)
{
    // This static is per instantiation of T and is never freed, so every kept pointer stays
    // reachable until the process exits.
    static std::vector<const void*>* all = new std::vector<const void*>();
    all->push_back(manager);
    return manager;
}

// Empties the shared scene, selection and every undo history.
void resetScene()
{
    Scene* s = scene();
    // Clears every undo history first, so no command can refer to models removed below.
    Singleton<graph::CommandManager>::instance()->clearAllCommand();
    // Returns to model mode, since the project answers for name and dirty state differ in G-code
    // preview.
    s->setRenderMode(graph::_RM_MODEL, true);
    s->clearModel();
    s->clearGcodeModel();
    Singleton<graph::PickContainer>::instance()->reset();
    // An empty cache restarts name sequence counts, so a reused file name such as "a.stl" starts
    // over.
    Singleton<graph::DataCache>::instance()->resetModelNameCache({});
    // Set last so that each test starts from a clean project, whatever the clearing calls above
    // set.
    s->setDirty(false);
}

std::shared_ptr<Model> cube(const std::string& name)
{
    // A 10 mm cube mesh wrapped as a mesh model; tests compare these shared pointers by identity.
    auto model = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeCube(10.0f));
    model->setName(name);
    return model;
}

class GraphFactoryTest : public ::testing::Test {
protected:
    // Reset both before and after each test, because the scene, selection, caches and history are
    // process-wide singletons shared across tests.
    void SetUp() override { resetScene(); }
    void TearDown() override { resetScene(); }
    GraphFactory m_factory;
};

TEST_F(GraphFactoryTest, CreatesOneImplementationOfEachService)
{
    graph::SceneManager* sceneManager = kept(m_factory.createSceneManager());
    graph::MaterialManager* materialManager = kept(m_factory.createMaterialManager());
    graph::ModelManager* modelManager = kept(m_factory.createModelManager());
    graph::ProjectManager* projectManager = kept(m_factory.createProjectManager());
    graph::EditManager* editManager = kept(m_factory.createEditManager());
    // dynamic_cast checks the concrete class behind each returned interface.
    EXPECT_NE(nullptr, dynamic_cast<graph::SceneManagerImpl*>(sceneManager));
    EXPECT_NE(nullptr, dynamic_cast<graph::MaterialManagerImpl*>(materialManager));
    EXPECT_NE(nullptr, dynamic_cast<graph::ModelManagerImpl*>(modelManager));
    EXPECT_NE(nullptr, dynamic_cast<graph::ProjectManagerImpl*>(projectManager));
    EXPECT_NE(nullptr, dynamic_cast<graph::EditManagerImpl*>(editManager));
    // Each call makes a new object.
    graph::EditManager* second = kept(m_factory.createEditManager());
    EXPECT_NE(editManager, second);

    // Creating the managers touched nothing in the scene.
    EXPECT_TRUE(scene()->getModels().empty());
    EXPECT_FALSE(scene()->isDirty());
    EXPECT_EQ(nullptr, scene()->m_modelManipulation);
    EXPECT_EQ(nullptr, scene()->m_cutPlane);
}

TEST_F(GraphFactoryTest, EveryManagerSeesTheOneSharedScene)
{
    // The application's set of managers and, later, a second set such as the
    // slicing driver makes for one slice.
    graph::EditManager* edit = kept(m_factory.createEditManager());
    graph::ModelManager* models = kept(m_factory.createModelManager());
    graph::ProjectManager* project = kept(m_factory.createProjectManager());
    graph::SceneManager* view = kept(m_factory.createSceneManager());

    const std::shared_ptr<Model> a = cube("a.stl");
    const std::shared_ptr<Model> b = cube("b.stl");
    // Adding the models also selects them and marks the project dirty, as the checks below show.
    ASSERT_TRUE(edit->addModel({a, b}, graph::_ET_NONE, true));

    EXPECT_EQ(2, view->getModelCount());
    EXPECT_EQ((std::vector<std::shared_ptr<Model>>{a, b}), models->getModel());
    EXPECT_TRUE(project->isDirty());
    EXPECT_EQ(2, edit->getPickedModelCount());

    // A second factory stands for the second set of managers; its managers read the same
    // singletons.
    GraphFactory other;
    graph::ModelManager* otherModels = kept(other.createModelManager());
    graph::EditManager* otherEdit = kept(other.createEditManager());
    EXPECT_EQ(models->getModel(), otherModels->getModel());
    EXPECT_EQ(2, otherEdit->getPickedModelCount());
    // An edit through the second set is undone through the first: one history.
    ASSERT_TRUE(otherEdit->translatePickedModel(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(edit->canUndo());
    ASSERT_TRUE(edit->undo());
    EXPECT_TRUE(edit->undo());  // the addition
    EXPECT_TRUE(models->getModel().empty());
}

TEST_F(GraphFactoryTest, DeletingTheEditManagerTakesItsGizmoAndCutPlaneOutOfTheScene)
{
    const struct {
        const char* what;
        graph::DraggingMode mode;
    } cases[] = {
        {"gizmo", graph::DM_TRANSLATE},
        {"cut plane", graph::DM_CUT_PLANE},
    };
    graph::ModelManager* models = kept(m_factory.createModelManager());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetScene();
        // Not kept: it is deleted within the loop.
        graph::EditManager* edit = m_factory.createEditManager();
        ASSERT_TRUE(edit->addModel({cube("a.stl")}, graph::_ET_NONE, true));
        edit->setDraggingMode(c.mode);
        // Which of the two is set depends on the dragging mode.
        ASSERT_TRUE(scene()->m_modelManipulation != nullptr || scene()->m_cutPlane != nullptr);

        m_factory.deleteEditManager(edit);
        EXPECT_EQ(nullptr, scene()->m_modelManipulation);
        EXPECT_EQ(nullptr, scene()->m_cutPlane);
        // What the managers share stays: the models and their history.
        EXPECT_EQ(1u, models->getModel().size());
        EXPECT_TRUE(Singleton<graph::CommandManager>::instance()->canUndo());
    }
    // Deleting a null edit manager is expected to be accepted without a crash.
    m_factory.deleteEditManager(nullptr);
}

// The slicing driver makes and deletes a set of managers for every slice.
TEST_F(GraphFactoryTest, ManagersMadeAndDeletedAThousandTimesLeaveMemoryFlat)
{
    auto oneSet = [this] {
        m_factory.deleteSceneManager(m_factory.createSceneManager());
        m_factory.deleteMaterialManager(m_factory.createMaterialManager());
        m_factory.deleteModelManager(m_factory.createModelManager());
        m_factory.deleteProjectManager(m_factory.createProjectManager());
        graph::EditManager* edit = m_factory.createEditManager();
        // Rotate mode makes the edit manager build its gizmo, so deletion must release it too.
        edit->setDraggingMode(graph::DM_ROTATE);
        m_factory.deleteEditManager(edit);
    };
    // Run once outside the measurement so that singleton allocations on first use do not count as
    // growth.
    oneSet();  // first-use allocations of the process-wide objects
    // mallinfo2().uordblks is glibc's count of heap bytes in use.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i) oneSet();
    const size_t after = mallinfo2().uordblks;
    // One edit manager alone holds several kilobytes (gizmo meshes, labels).
    EXPECT_LT(after, before + 16 * 1024) << "grew by " << (after - before) << " bytes";
}

class ProjectManagerTest : public GraphFactoryTest {
protected:
    void SetUp() override
    {
        GraphFactoryTest::SetUp();
        // Kept like other managers, so the project manager lives for the test run.
        m_project = kept(m_factory.createProjectManager());
    }
    graph::ProjectManager* m_project = nullptr;
};

TEST_F(ProjectManagerTest, StartsAsANewUntitledProject)
{
    EXPECT_TRUE(m_project->isNew());
    EXPECT_EQ(QString("untitled.kvx"), m_project->getProjectName());
    // The accepted project extension list holds only "kvx".
    EXPECT_EQ(QStringList() << "kvx", m_project->getSupprotedProjectExt());
}

TEST_F(ProjectManagerTest, UnsavedChangesAreTheScenesExceptInGcodePreview)
{
    EXPECT_FALSE(m_project->isDirty());
    scene()->addModel(cube("a.stl"));
    EXPECT_TRUE(m_project->isDirty());

    // In G-code preview the project reports clean even though the scene is dirty; back in model
    // mode the scene's flag shows again.
    scene()->setRenderMode(graph::_RM_GCODE, true);
    EXPECT_FALSE(m_project->isDirty());
    scene()->setRenderMode(graph::_RM_MODEL, true);
    EXPECT_TRUE(m_project->isDirty());
}

TEST_F(ProjectManagerTest, NameInGcodePreviewIsThePreviewsName)
{
    scene()->setRenderMode(graph::_RM_GCODE, true);
    EXPECT_EQ(QString("untitled.g"), m_project->getProjectName());

    // The expected name is built with fromUtf8 so the umlaut compares as the same characters.
    auto* preview = new graph::GcodeModel("/tmp/Würfel.gx");
    preview->setName("Würfel.gx");
    scene()->addGcodeModel(preview);
    EXPECT_EQ(QString::fromUtf8("Würfel.gx"), m_project->getProjectName());

    scene()->setRenderMode(graph::_RM_MODEL, true);
    EXPECT_EQ(QString("untitled.kvx"), m_project->getProjectName());
}

TEST_F(ProjectManagerTest, NewProjectHidesTheTowersKeepingTheirShapeAndCleansTheScene)
{
    Scene* s = scene();
    // One tower per extruder; their size and position must survive newProject.
    const auto left = s->primeTower(graph::_ET_LEFT);
    const auto right = s->primeTower(graph::_ET_RIGHT);
    left->setSize(12.0f);
    left->setPosition(zqmesh::Vector2(30.0f, -20.0f));
    left->setVisible(true);
    right->setVisible(true);
    const std::shared_ptr<Model> model = cube("a.stl");
    s->addModel(model);
    ASSERT_TRUE(s->isDirty());

    // newProject returns 0, hides both towers, clears the dirty flag and restores the untitled
    // name, but leaves the models in the scene.
    EXPECT_EQ(0, m_project->newProject());
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_FLOAT_EQ(12.0f, left->size());
    EXPECT_FLOAT_EQ(30.0f, left->position().x);
    EXPECT_FLOAT_EQ(-20.0f, left->position().y);
    EXPECT_FALSE(s->isDirty());
    EXPECT_TRUE(m_project->isNew());
    EXPECT_EQ(QString("untitled.kvx"), m_project->getProjectName());
    // The models are the caller's to clear.
    EXPECT_EQ(1u, s->getModels().size());
}

TEST_F(ProjectManagerTest, ClearProjectEmptiesSceneSelectionHistoryAndNames)
{
    Scene* s = scene();
    graph::EditManager* edit = kept(m_factory.createEditManager());
    ASSERT_TRUE(edit->addModel({cube("a.stl")}, graph::_ET_NONE, true));
    auto* cache = Singleton<graph::DataCache>::instance();
    // The first call registers the name; the second returns 1, and after clearing the count reads
    // 0 again.
    cache->getModelNameSequence("a.stl");
    ASSERT_EQ(1, cache->getModelNameSequence("a.stl"));
    // Support mode is entered before clearing so the test can show that only that mode's history
    // is emptied.
    s->setRenderMode(graph::_RM_SUPPORT, true);

    // clearProject returns 0 and puts the scene back into model mode.
    EXPECT_EQ(0, m_project->clearProject());
    EXPECT_EQ(graph::_RM_MODEL, s->m_renderMode);
    EXPECT_TRUE(s->getModels().empty());
    EXPECT_EQ(0, edit->getPickedModelCount());
    EXPECT_EQ(0, cache->getModelNameSequence("a.stl"));
    // Only the history of the mode in force when clearing was emptied; the
    // model history keeps the addition.
    EXPECT_TRUE(edit->canUndo());
}

}  // namespace
