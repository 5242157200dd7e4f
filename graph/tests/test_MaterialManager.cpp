// The colour service: values land in the colour table, and each setter tells
// whether the change shows in the scene right now.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ColorManager.h"
#include "CutPlane.h"
#include "GcodeModel.h"
#include "MaterialManagerImpl.h"
#include "Model.h"
#include "ModelManipulation.h"
#include "PickContainer.h"
#include "Scene.h"
#include "Singleton.h"
#include "TestModels.h"

using graph::Color;
using graph::ExtruderType;
using graph::MaterialManagerImpl;
using graph::Model;
using graph::Singleton;
using zqmesh::AABB;
using zqmesh::Vector3;

namespace {

class PlainBox : public testutil::InertModel {
public:
    PlainBox()
    {
        m_aabb = AABB(Vector3(0, 0, 0), Vector3(10, 10, 10));
        // The box is written straight into m_aabb, and this call follows that write so the support
        // bounds are flagged to follow it.
        needUpdateSupportAABB();
    }
    Vector3 modelCenter() const override { return Vector3(5, 5, 5); }
};

// One RGBA value, so that every setter and getter pair can be driven and compared through a single
// type; the getters fill its four fields by reference.
struct Rgba {
    float r, g, b, a;
};

// The scene state that makes a colour visible, set up and taken down again
// around one check; the scene and selection are process-wide.
class MaterialManagerTest : public ::testing::Test {
protected:
    // Resetting on both sides matters because the scene and the selection are singletons shared by
    // every test; a model or flag left behind would turn a later "not visible yet" check into a
    // false failure.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Turns off every condition the tests use to make a colour visible: models, pick and hover,
    // the outline and steep displays, the cut plane, the manipulation gizmo and the preview.
    // Selection and hover are cleared before the scene's models.
    void reset()
    {
        picks()->clearModel();
        picks()->setHoverObject(nullptr);
        scene()->clearModel();
        scene()->m_showOutline = false;
        scene()->m_showSteep = false;
        scene()->setCutPlane(nullptr);
        scene()->setModelManipulation(nullptr);
        // Only the pointer is read: no preview model is drawn or released here.
        scene()->m_gcodeModel = nullptr;
    }

    // Each shorthand returns the one process-wide instance, so state set through it is the same
    // state the manager's setters consult.
    static graph::Scene* scene() { return Singleton<graph::Scene>::instance(); }
    static graph::PickContainer* picks() { return Singleton<graph::PickContainer>::instance(); }
    static graph::ColorManager* colors() { return Singleton<graph::ColorManager>::instance(); }

    // Adds a fresh box to the scene and returns it, so a case can also pick it or hover over it.
    std::shared_ptr<Model> addModel()
    {
        auto model = std::make_shared<PlainBox>();
        scene()->addModel(model);
        return model;
    }

    // Google Test builds a new fixture for each TEST_F, so each test gets a new manager. The
    // values it stores still land in the shared ColorManager, as the tower and height-table checks
    // read back through colors().
    MaterialManagerImpl manager;
};

// EXPECT_FLOAT_EQ allows a few units in the last place per channel, and it reports each channel
// separately.
void expectColour(const Rgba& got, const Rgba& want)
{
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
}

}  // namespace

// Every setter against the scene state that makes its colour visible: false
// before, true once the state is there, and the value stored either way.
TEST_F(MaterialManagerTest, SettersAnswerWhetherTheChangeIsVisibleNow)
{
    using Setter = std::function<bool(MaterialManagerImpl&, const Rgba&)>;
    using Getter = std::function<Rgba(MaterialManagerImpl&)>;
    // Every per-extruder case uses the right extruder, which shares its table entry with _ET_NONE
    // (see the gcode test below).
    const ExtruderType right = graph::_ET_RIGHT;
    // Wraps a setter and getter that take an extruder into the uniform Setter and Getter callables
    // bound to the right extruder, so rows with and without an extruder fit one table.
    auto withExt = [right](bool (MaterialManagerImpl::*set)(const ExtruderType&, float, float, float, float),
                           void (MaterialManagerImpl::*get)(const ExtruderType&, float&, float&, float&, float&)) {
        return std::make_pair(
            Setter([=](MaterialManagerImpl& m, const Rgba& c) { return (m.*set)(right, c.r, c.g, c.b, c.a); }),
            Getter([=](MaterialManagerImpl& m) {
                // Zero-initialised, so a channel the getter never writes reads as 0 and fails the
                // comparison instead of holding garbage.
                Rgba c{};
                (m.*get)(right, c.r, c.g, c.b, c.a);
                return c;
            }));
    };
    // The same wrapping for colours that take no extruder.
    auto plain = [](bool (MaterialManagerImpl::*set)(float, float, float, float),
                    void (MaterialManagerImpl::*get)(float&, float&, float&, float&)) {
        return std::make_pair(
            Setter([=](MaterialManagerImpl& m, const Rgba& c) { return (m.*set)(c.r, c.g, c.b, c.a); }),
            Getter([=](MaterialManagerImpl& m) {
                Rgba c{};
                (m.*get)(c.r, c.g, c.b, c.a);
                return c;
            }));
    };

    std::shared_ptr<Model> model;
    // The scene only receives the plane's address, so the plane must outlive every case; the reset
    // at the start of each later case detaches it again.
    graph::CutPlane plane;
    const std::function<void()> nothing = [] {};
    const std::function<void()> aModel = [&] { model = addModel(); };
    const std::function<void()> aPick = [&] {
        model = addModel();
        picks()->addModel(model);
    };
    // Hovering an unpicked model is enough for both the hover and the picked-hover setters to
    // report true.
    const std::function<void()> aHover = [&] {
        model = addModel();
        picks()->setHoverObject(model);
    };
    const std::function<void()> aPreview = [&] {
        // An empty preview: the colours only ask whether one is shown.
        scene()->m_gcodeModel = std::make_unique<graph::GcodeModel>("preview.gx");
    };
    const std::function<void()> aCutPlane = [&] { scene()->setCutPlane(&plane); };

    // Each row holds a trace label, the accessors, whether the setter reports true even in an
    // empty scene, and the step that builds the state which makes the colour visible.
    const struct {
        const char* what;
        std::pair<Setter, Getter> access;
        bool alwaysVisible;
        std::function<void()> makeVisible;
    } cases[] = {
        {"model", withExt(&MaterialManagerImpl::setModelColor, &MaterialManagerImpl::getModelColor), false, aModel},
        {"picked model",
         withExt(&MaterialManagerImpl::setPickedModelColor, &MaterialManagerImpl::getPickedModelColor), false, aPick},
        {"model hover", withExt(&MaterialManagerImpl::setModelHoverColor, &MaterialManagerImpl::getModelHoverColor),
         false, aHover},
        {"picked model hover",
         withExt(&MaterialManagerImpl::setPickedModelHoverColor, &MaterialManagerImpl::getPickedModelHoverColor),
         false, aHover},
        {"touch floor",
         plain(&MaterialManagerImpl::setTouchFloorSurfaceColor, &MaterialManagerImpl::getTouchFloorSurfaceColor),
         false, aModel},
        {"model error", plain(&MaterialManagerImpl::setModelErrorColor, &MaterialManagerImpl::getModelErrorColor),
         false, aModel},
        {"gcode model", withExt(&MaterialManagerImpl::setGcodeModelColor, &MaterialManagerImpl::getGcodeModelColor),
         false, aPreview},
        {"gcode support",
         withExt(&MaterialManagerImpl::setGcodeSupportColor, &MaterialManagerImpl::getGcodeSupportColor), false,
         aPreview},
        {"cut plane", plain(&MaterialManagerImpl::setCutPlaneColor, &MaterialManagerImpl::getCutPlaneColor), false,
         aCutPlane},
        {"picked cut plane",
         plain(&MaterialManagerImpl::setCutPlanePickedColor, &MaterialManagerImpl::getCutPlanePickedColor), false,
         aCutPlane},
        // Support colours are always worth a redraw, with or without supports.
        {"support", plain(&MaterialManagerImpl::setSupportColor, &MaterialManagerImpl::getSupportColor), true,
         nothing},
        {"picked support",
         plain(&MaterialManagerImpl::setPickedSupportColor, &MaterialManagerImpl::getPickedSupportColor), true,
         nothing},
        {"support hover", plain(&MaterialManagerImpl::setSupportHoverColor, &MaterialManagerImpl::getSupportHoverColor),
         true, nothing},
        {"picked support hover",
         plain(&MaterialManagerImpl::setPickedSupportHoverColor, &MaterialManagerImpl::getPickedSupportHoverColor),
         true, nothing},
        {"support preview",
         plain(&MaterialManagerImpl::setSupportPreviewColor, &MaterialManagerImpl::getSupportPreviewColor), true,
         nothing},
        {"support preview error",
         plain(&MaterialManagerImpl::setSupportPreviewErrorColor, &MaterialManagerImpl::getSupportPreviewErrorColor),
         true, nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, state from the previous row would leak forward; for example, the
        // model added for "model" would make "touch floor" report true on its first set.
        reset();
        const Rgba first{0.1f, 0.2f, 0.3f, 0.4f};
        // In the empty scene the result must equal alwaysVisible: false for most rows, true for
        // the support rows. The value must be stored either way.
        EXPECT_EQ(c.access.first(manager, first), c.alwaysVisible);
        expectColour(c.access.second(manager), first);

        c.makeVisible();
        // A second value different from the first, so a getter still returning the first value
        // fails.
        const Rgba second{0.9f, 0.8f, 0.7f, 0.6f};
        EXPECT_TRUE(c.access.first(manager, second));
        expectColour(c.access.second(manager), second);
    }
}

TEST_F(MaterialManagerTest, OutlineAndSteepColoursShowOnlyWhileTheirDisplayIsOnAndModelsExist)
{
    const struct {
        const char* what;
        // A pointer to a bool member of Scene, so that one loop can toggle either display flag
        // through ->*.
        bool graph::Scene::*flag;
        bool (MaterialManagerImpl::*set)(float, float, float, float);
    } cases[] = {
        {"outline", &graph::Scene::m_showOutline, &MaterialManagerImpl::setModelOutlineColor},
        {"steep", &graph::Scene::m_showSteep, &MaterialManagerImpl::setSteepSurfaceColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        scene()->*c.flag = true;
        // Each half of the condition is checked alone: first the display flag with no model, then
        // a model with the flag off. Only both together give true.
        EXPECT_FALSE((manager.*c.set)(1, 0, 0, 1)) << "display on, but no model";
        scene()->*c.flag = false;
        addModel();
        EXPECT_FALSE((manager.*c.set)(1, 0, 0, 1)) << "a model, but the display is off";
        scene()->*c.flag = true;
        EXPECT_TRUE((manager.*c.set)(1, 0, 0, 1));
    }
}

TEST_F(MaterialManagerTest, ExtruderEntriesAndTheTowerColourFollowTheModelColour)
{
    // The order of writes matters. _ET_NONE is written after _ET_RIGHT into their shared entry, so
    // reading right gives none's 0.3, while left keeps its own 0.5.
    manager.setGcodeModelColor(graph::_ET_LEFT, 0.5f, 0.5f, 0.5f, 1.0f);
    manager.setGcodeModelColor(graph::_ET_RIGHT, 0.2f, 0.2f, 0.2f, 1.0f);
    manager.setGcodeModelColor(graph::_ET_NONE, 0.3f, 0.3f, 0.3f, 1.0f);
    Rgba got{};
    manager.getGcodeModelColor(graph::_ET_RIGHT, got.r, got.g, got.b, got.a);
    expectColour(got, {0.3f, 0.3f, 0.3f, 1.0f});  // right and none share an entry
    manager.getGcodeModelColor(graph::_ET_LEFT, got.r, got.g, got.b, got.a);
    expectColour(got, {0.5f, 0.5f, 0.5f, 1.0f});

    // A model colour set for an extruder must also reach the ColorManager's tower colour for that
    // extruder.
    manager.setModelColor(graph::_ET_RIGHT, 0.25f, 0.5f, 0.75f, 1.0f);
    const Color& tower = colors()->towerColor(graph::_ET_RIGHT);
    expectColour({tower.r, tower.g, tower.b, tower.a}, {0.25f, 0.5f, 0.75f, 1.0f});
}

TEST_F(MaterialManagerTest, RotationBallRadiusShowsOnlyOnTheRotationGizmo)
{
    graph::ModelManipulation gizmo(nullptr);
    // Only a gizmo that is installed and in rotate mode makes the radius visible. The "no gizmo"
    // row still sets DM_ROTATE, so the missing gizmo alone explains its false result.
    const struct {
        const char* what;
        bool installed;
        graph::DraggingMode mode;
        bool visible;
    } cases[] = {
        {"no gizmo", false, graph::DM_ROTATE, false},
        {"moving", true, graph::DM_TRANSLATE, false},
        {"scaling", true, graph::DM_SCALE, false},
        {"rotating", true, graph::DM_ROTATE, true},
    };
    float radius = 1.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        gizmo.m_draggingMode = c.mode;
        if (c.installed)
            scene()->setModelManipulation(&gizmo);
        // The radius grows before each case (2, 3, 4, 5), so the stored-value check cannot pass on
        // the previous case's value.
        radius += 1.0f;
        EXPECT_EQ(manager.setRotationBallRadius(radius), c.visible);
        EXPECT_FLOAT_EQ(colors()->m_rotationBallRadius, radius) << "stored either way";
    }
    // The gizmo is a local that is destroyed when the test body returns, which happens before
    // TearDown runs. Detaching it here keeps the singleton scene from holding its address after
    // that.
    reset();
}

TEST_F(MaterialManagerTest, NonColourValuesReachTheTable)
{
    // The back alpha reports true even in an empty scene.
    EXPECT_TRUE(manager.setSupportBackAlpha(0.35f));
    EXPECT_FLOAT_EQ(manager.getSupportBackAlpha(), 0.35f);

    manager.setModelCurrentColor(0.1f, 0.6f, 0.2f, 0.9f);
    Rgba got{};
    manager.getModelCurrentColor(got.r, got.g, got.b, got.a);
    expectColour(got, {0.1f, 0.6f, 0.2f, 0.9f});
    // The current model colour is also exposed through the ColorManager's support accessor, and it
    // must match what the getter returned.
    const Color& current = colors()->modelCurrentColorForSupport();
    expectColour({current.r, current.g, current.b, current.a}, got);

    // The range sets the ends of the height table: the first entry holds the minimum (0.1) and the
    // last holds the maximum (0.3).
    manager.setGcodeLayerHeightRange(0.1f, 0.3f);
    ASSERT_FALSE(colors()->m_heightTable.empty());
    EXPECT_FLOAT_EQ(colors()->m_heightTable.front().value, 0.1f);
    EXPECT_FLOAT_EQ(colors()->m_heightTable.back().value, 0.3f);
}
