// Display lists, OpenGL errors, the pick ray and the vertex pick, in a real context.
#include <algorithm>
#include <cmath>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include "core/ModelRepairData.h"
#include "core/Util.h"

using namespace zqrepair;

namespace {

// A model of `faces` small separate triangles inside the unit cube.
ModelData* makeSoup(ModelData* m, int faces)
{
    // Each face gets three fresh positions, so no two faces share a vertex. Faces sit on a 100 by
    // 100 grid with a step of 0.018, and each triangle has legs of 0.01. For example, f = 150
    // gives column 50 and row 1, so the corner is (0, -0.882). Past 10,000 faces the (f / 100) %
    // 100 term wraps, and later faces reuse the same spots.
    for (int f = 0; f < faces; ++f) {
        const float x = -0.9f + 1.8f * static_cast<float>(f % 100) / 100.0f;
        const float y = -0.9f + 1.8f * static_cast<float>((f / 100) % 100) / 100.0f;
        // The base is taken from the current position count, so a model that already holds
        // positions still gets correct indices.
        const uint32_t base = static_cast<uint32_t>(m->m_positions.size());
        m->m_positions.push_back(Vector3(x, y, 0));
        m->m_positions.push_back(Vector3(x + 0.01f, y, 0));
        m->m_positions.push_back(Vector3(x, y + 0.01f, 0));
        m->m_indices.insert(m->m_indices.end(), {base, base + 1, base + 2});
        // One normal is stored per face, not per vertex.
        m->m_normals.push_back(Vector3(0, 0, 1));
    }
    return m;
}

// The buffer holds the feedback values. size is the value glRenderMode returns on leaving feedback
// mode: the count of values written, or a negative number if the buffer ran out of room.
struct Feedback {
    std::vector<float> buffer;
    GLint size = 0;
};

// Runs the lists in feedback mode with identity matrices.
Feedback feedbackOf(const std::vector<uint32_t>& lists, size_t room)
{
    Feedback fb;
    fb.buffer.assign(room, 0.0f);
    glViewport(0, 0, 2000, 2000); // feedback is in window coordinates: 0.01 is 10 pixels
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Culled polygons produce no feedback, so culling must be off for every triangle to be
    // counted.
    glDisable(GL_CULL_FACE);
    // The buffer has to be set before entering feedback mode. GL_3D makes each vertex three floats
    // (x, y, z).
    glFeedbackBuffer(static_cast<GLsizei>(room), GL_3D, fb.buffer.data());
    glRenderMode(GL_FEEDBACK);
    for (uint32_t list : lists) glCallList(list);
    fb.size = glRenderMode(GL_RENDER);
    return fb;
}

// Walks the token stream. A polygon is its token, a vertex count n and 3n floats, so a triangle
// takes 11 floats. A line is its token plus two 3-float vertices. Any other token is assumed to
// carry verticesPerToken vertices.
int countTokens(const Feedback& fb, float token, int verticesPerToken)
{
    int count = 0;
    for (GLint i = 0; i < fb.size;) {
        const float t = fb.buffer[static_cast<size_t>(i)];
        if (t == GL_POLYGON_TOKEN) {
            const int n = static_cast<int>(fb.buffer[static_cast<size_t>(i) + 1]);
            if (token == GL_POLYGON_TOKEN) ++count;
            i += 2 + 3 * n;
        } else if (t == GL_LINE_TOKEN || t == GL_LINE_RESET_TOKEN) {
            if (token == GL_LINE_TOKEN) ++count;
            i += 1 + 3 * 2;
        } else {
            i += 1 + 3 * verticesPerToken;
        }
    }
    return count;
}

} // namespace

TEST(RepairGl, ShadedListsHoldAboutTenThousandTrianglesEach)
{
    ModelData m;
    makeSoup(&m, 25000);
    ASSERT_TRUE(m.formNormalDisplayLists());
    ASSERT_EQ(m.m_normalDisplayLists.size(), 3u);
    // The three counts add up to the 25,000 faces made by makeSoup.
    const int expected[3] = {10001, 10000, 4999};
    for (int i = 0; i < 3; ++i) {
        // The room is 12 floats per triangle for 10,100 triangles. That is more than the 11 each
        // triangle needs, even for the largest list.
        const Feedback fb = feedbackOf({m.m_normalDisplayLists[i]}, 12 * 10100);
        ASSERT_GT(fb.size, 0);
        EXPECT_EQ(countTokens(fb, GL_POLYGON_TOKEN, 1), expected[i]) << "list " << i;
    }
    // The names are copied first because clear empties the vector. glIsList then shows that each
    // list was deleted.
    const std::vector<uint32_t> names = m.m_normalDisplayLists;
    m.clear();
    for (uint32_t name : names) EXPECT_FALSE(glIsList(name));
    EXPECT_TRUE(m.m_normalDisplayLists.empty());
}

TEST(RepairGl, OutlineListDrawsEachFacesOwnSides)
{
    ModelData m;
    makeSoup(&m, 5);
    // This leaves 16 indices. With five whole faces of three sides each, 15 lines are expected.
    m.m_indices.push_back(0); // a trailing partial triple draws nothing
    ASSERT_TRUE(m.formNormalOutlineDisplayLists());
    ASSERT_EQ(m.getNormalOutlineDisplayIndex().size(), 1u);
    const Feedback fb = feedbackOf(m.m_outlineDisplayLists, 4096);
    EXPECT_EQ(countTokens(fb, GL_LINE_TOKEN, 1), 15);
    // Both ends of every line belong to one face: at most 0.0142 (14.2 pixels) apart, where
    // corners of neighbouring faces are 0.018 apart.
    for (GLint i = 0; i < fb.size; i += 7) {
        // A stride of 7 assumes every record is a line token followed by two 3-float vertices.
        const float* p = &fb.buffer[static_cast<size_t>(i) + 1];
        const float dx = (p[0] - p[3]), dy = (p[1] - p[4]);
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 15.0f);
    }
}

TEST(RepairGl, ErrorTextsByCode)
{
    std::string text = "unchanged";
    // Pending errors are drained so that the first check sees none. With no error, getGLError
    // returns 0 and leaves the text as it was.
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(ModelData::getGLError(text), 0u);
    EXPECT_EQ(text, "unchanged");
    // glEnable rejects this value as an unknown capability.
    glEnable(0xFFFF);
    EXPECT_EQ(ModelData::getGLError(text), static_cast<uint32_t>(GL_INVALID_ENUM));
    EXPECT_EQ(text, "OpenGL Error:  GL_INVALID_ENUM");
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix(); // nothing pushed
    EXPECT_EQ(ModelData::getGLError(text), static_cast<uint32_t>(GL_STACK_UNDERFLOW));
    EXPECT_EQ(text, "OpenGL Error:  GL_STACK_UNDERFLOW");
}

TEST(RepairGl, PickRayThroughTheViewportCentre)
{
    // The viewport aspect 200 / 100 matches the 2.0 given to gluPerspective. The ray through a
    // point near the centre should run straight down -z, starting on the near plane at distance 1.
    glViewport(0, 0, 200, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 2.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    const Ray ray = Util::getRay(Vector2(100.5f, 50.9f), Matrix4::identity);
    EXPECT_NEAR(ray.direction.x, 0.0f, 1e-4);
    EXPECT_NEAR(ray.direction.y, 0.0f, 1e-4);
    EXPECT_NEAR(ray.direction.z, -1.0f, 1e-4);
    EXPECT_NEAR(ray.origin.z, -1.0f, 1e-3);
}

TEST(RepairGl, VertexPickFindsTheNearestOfHundredsInTheRegion)
{
    // 600 vertices under the pick region at depth 10..20, and the nearest at depth 5.
    _s_mesh_data cloud;
    // There are 600 vertices on a circle of radius 0.02 around the view axis, at depths -10 to
    // -19. The angle step of 0.37 spreads them around the circle.
    for (int i = 0; i < 600; ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        cloud.vertices.insert(cloud.vertices.end(),
                              {0.02f * std::cos(a), 0.02f * std::sin(a), -10.0f - static_cast<float>(i % 10)});
    }
    cloud.vertices.insert(cloud.vertices.end(), {0.0f, 0.0f, -5.0f});
    // The cloud has no indices; the test only checks that all 601 vertices are taken in.
    ModelRepairData m(cloud);
    ASSERT_EQ(m.m_vertices.size(), 601u);

    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-3, 3, -3, 3, -3, 3);
    GLdouble projection[16];
    // The projection is saved so it can be compared after picking, showing that pickFacePnt leaves
    // it as it was.
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Starting from (9, 9, 9) shows that found was actually written.
    Vector3 found(9, 9, 9);
    ASSERT_TRUE(m.pickFacePnt(Vector2(50, 50), found, 1.0f, 1.0f, 100.0f, Matrix4::identity));
    EXPECT_EQ(found, Vector3(0, 0, -5));
    // After a second identical pick, the picked list holds index 600 just once.
    ASSERT_TRUE(m.pickFacePnt(Vector2(50, 50), found, 1.0f, 1.0f, 100.0f, Matrix4::identity));
    EXPECT_EQ(m.m_pickedVertices, (IdVector{600}));

    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(mode, GL_RENDER);
    GLdouble after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]);

    // Away from every vertex: nothing.
    EXPECT_FALSE(m.pickFacePnt(Vector2(5, 5), found, 1.0f, 1.0f, 100.0f, Matrix4::identity));
}
