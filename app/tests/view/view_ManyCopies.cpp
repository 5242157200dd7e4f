// Two hundred copies of one model in the running view, some picked and all outlined:
// the frame a user sees is the one the per-mesh display lists drew before the models
// moved to shared vertex buffers (pixels of the models, outlines and picked colours).
#include <QGLWidget>
#include <QImage>

#include <GL/gl.h>

#include <map>
#include <tuple>

#include "RenderMesh.h"
#include "ViewTestKit.h"
#include "base/Mesh.h"
#include "files/LoadDlgMgr.h"

namespace {

// The drawing the buffers replaced: each run of triangles compiled once into a
// display list of immediate-mode triangles and called from it.
std::map<std::tuple<const zqmesh::Mesh*, size_t, size_t>, GLuint>& lists()
{
    static std::map<std::tuple<const zqmesh::Mesh*, size_t, size_t>, GLuint> names;
    return names;
}

void listPathDraw(const zqmesh::Mesh& mesh, size_t first, size_t count)
{
    GLuint& list = lists()[std::make_tuple(&mesh, first, count)];
    if (list == 0) {
        list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glBegin(GL_TRIANGLES);
        for (size_t t = first; t < first + count; ++t) {
            glNormal3fv(&mesh.m_normals[t].x);
            for (int k = 0; k < 3; ++k) glVertex3fv(&mesh.m_vertices[mesh.m_indices[3 * t + k]].x);
        }
        glEnd();
        glEndList();
    }
    glCallList(list);
}

class ManyCopiesTest : public ViewTest {
protected:
    QImage frame()
    {
        s_view->viewport()->repaint();
        QCoreApplication::processEvents();
        return s_view->glWidget()->grabFrameBuffer();
    }
};

TEST_F(ManyCopiesTest, TwoHundredCopiesLookAsTheListPathDrewThem)
{
    const QString ball = path("ball.stl");
    writeSphereStl(ball, 3.0f, 10, 16);
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(ball));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(spinUntil([] { return graph()->getModelCnt() == 1; }));
    graph()->pickAll();
    graph()->duplicatePickedModel(199);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(spinUntil([] { return graph()->getModelCnt() == 200; }, 30000));
    graph()->setShowOutline(true);
    // The left half of the view picked, the rest plain.
    graph()->clearPickedModel();
    const int w = s_view->viewport()->width(), h = s_view->viewport()->height();
    graph()->rectanglePick(0, 0, w / 2, h);
    ASSERT_TRUE(settle());
    const int picked = graph()->getPickedModelCnt();
    EXPECT_GT(picked, 0);
    EXPECT_LT(picked, 200);

    const QImage buffers = frame();
    ASSERT_FALSE(buffers.isNull());
    QImage old;
    {
        const graph::RenderMesh::RangeDrawer previous = graph::RenderMesh::setRangeDrawer(&listPathDraw);
        old = frame();
        graph::RenderMesh::setRangeDrawer(previous);
    }
    EXPECT_EQ(1u, lists().size()) << "the copies share one run of triangles";
    ASSERT_EQ(buffers.size(), old.size());
    int differing = 0;
    for (int y = 0; y < old.height(); ++y)
        for (int x = 0; x < old.width(); ++x)
            if ((old.pixel(x, y) & 0xffffff) != (buffers.pixel(x, y) & 0xffffff)) ++differing;
    EXPECT_EQ(0, differing) << "pixels unlike the list path's";

    // What was compared shows the picked colour: picking none changes the picked half.
    graph()->clearPickedModel();
    ASSERT_TRUE(settle());
    const QImage unpicked = frame();
    int pickedChanged = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (unpicked.pixel(x, y) != buffers.pixel(x, y)) ++pickedChanged;
    EXPECT_GT(pickedChanged, 200) << "picked copies drawn in the plain colour";
}

}  // namespace
