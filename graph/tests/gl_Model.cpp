#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "Model.h"
#include "Scene.h"
#include "Singleton.h"
#include "Simple3DObject.h"
#include "Support.h"
#include "SupportStructure.h"
#include "TestModels.h"
#include "base/AABB.h"
#include "base/Matrix4.h"

using graph::Model;
using graph::Support;
using zqmesh::AABB;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// A model over a fixed world box.
class FixedBoxModel : public testutil::InertModel {
public:
    explicit FixedBoxModel(const AABB& box = AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)))
    {
        m_aabb = box;
        needUpdateSupportAABB();
    }

    Vector3 modelCenter() const override { return Vector3(); }
};

struct WindowSegment {
    float a[3];
    float b[3];
};

// Draws the model's box marks in feedback mode with identity matrices and a
// 100 x 100 viewport, and returns the line segments in window coordinates.
std::vector<WindowSegment> feedbackLines(Model& model)
{
    std::vector<GLfloat> buffer(4096);
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    model.renderAABB();
    const GLint used = glRenderMode(GL_RENDER);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    std::vector<WindowSegment> lines;
    for (GLint i = 0; i < used;) {
        const GLfloat token = buffer[i++];
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            WindowSegment s;
            for (int k = 0; k < 3; ++k)
                s.a[k] = buffer[i + k];
            for (int k = 0; k < 3; ++k)
                s.b[k] = buffer[i + 3 + k];
            i += 6;
            lines.push_back(s);
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
    }
    return lines;
}

}  // namespace

TEST(GlModelTest, BoxMarksAreDrawnOnlyForAPickedModel)
{
    FixedBoxModel model(AABB(Vector3(-0.8f, -0.8f, -0.4f), Vector3(0.8f, 0.4f, 0.4f)));
    EXPECT_TRUE(feedbackLines(model).empty());

    model.setStatus(graph::_RS_PICKED);
    const std::vector<WindowSegment> lines = feedbackLines(model);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // First corner is (min x, min y, min z); its x arm is a quarter of the
    // box width (0.4 in clip space, 20 pixels) pointing inwards.
    EXPECT_NEAR(lines[0].a[0], 10.0f, 1e-3f);
    EXPECT_NEAR(lines[0].a[1], 10.0f, 1e-3f);
    EXPECT_NEAR(lines[0].a[2], 0.3f, 1e-3f);
    EXPECT_NEAR(lines[0].b[0], 30.0f, 1e-3f);
    EXPECT_NEAR(lines[0].b[1], 10.0f, 1e-3f);
    // Last corner is (min x, max y, max z); its z arm points down by 0.2.
    EXPECT_NEAR(lines[23].a[0], 10.0f, 1e-3f);
    EXPECT_NEAR(lines[23].a[1], 70.0f, 1e-3f);
    EXPECT_NEAR(lines[23].a[2], 0.7f, 1e-3f);
    EXPECT_NEAR(lines[23].b[2], 0.6f, 1e-3f);
}

// The support box covers nested supports and goes stale whenever the model
// moves, so a move with the supports is seen on the next query.
TEST(GlModelTest, SupportBoxFollowsSupportsMovedWithTheModel)
{
    support::SupportStructure top;
    top.pieces.emplace_back(zqmesh::Simple3DObject::makeCube(2.0f),
                            Matrix4::translation(Vector3(5, 0, 1)));
    support::SupportStructure branch;
    branch.pieces.emplace_back(zqmesh::Simple3DObject::makeCube(2.0f),
                               Matrix4::translation(Vector3(-5, 0, 1)));

    auto model = std::make_shared<FixedBoxModel>();
    auto s = std::make_shared<Support>(top, Support::Param());
    auto child = std::make_shared<Support>(branch, Support::Param());
    s->addChild(child);
    model->addSupport(s);

    const AABB before = model->supportAABB();
    const AABB own = s->getAABB();
    EXPECT_LT(before.min.x, own.min.x) << "the nested support widens the box";
    AABB expected = model->aabb();
    expected.merge(before);
    const AABB all = model->allAABB();
    EXPECT_EQ(all.min, expected.min);
    EXPECT_EQ(all.max, expected.max);

    model->translate(Vector3(0, 10, 0), true);
    const AABB after = model->supportAABB();
    EXPECT_FLOAT_EQ(after.min.y, before.min.y + 10);
    EXPECT_FLOAT_EQ(after.max.y, before.max.y + 10);
    EXPECT_FLOAT_EQ(after.min.x, before.min.x);
}

// A model change must never clear the scene's unsaved flag: the scene may be
// unsaved for reasons the model knows nothing about (another model, the print
// layout), and clearing it would close the project without a save prompt.
TEST(GlModelTest, ModelChangeClearsTheScenesUnsavedFlag)
{
    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    auto model = std::make_shared<FixedBoxModel>();
    model->setScene(scene);

    scene->m_dirty = true;
    ASSERT_FALSE(model->isDirty());
    model->setAttachFlag(true);  // asks for a resave on a clean model
    EXPECT_TRUE(scene->m_dirty) << "the unsaved work would be lost";

    // A saved scene is marked unsaved again by a real change of the model,
    // which also asks for a redraw.
    scene->m_dirty = false;
    scene->m_updateType = graph::_UT_NONE;
    model->setExtruder(graph::_ET_RIGHT);
    EXPECT_TRUE(scene->m_dirty);
    EXPECT_EQ(scene->m_updateType, graph::_UT_MODEL);

    model->setScene(nullptr);
    scene->m_dirty = false;
    scene->m_updateType = graph::_UT_NONE;
}
