// Two hundred copies of one model in the running view, some picked and all outlined:
// the frame a user sees is the one the per-mesh display lists drew before the models
// moved to shared vertex buffers (pixels of the models, outlines and picked colours).
// A right drag over such a plate, whose frames are slow, turns the view.
#include <QGLWidget>
#include <QImage>
#include <QMouseEvent>

#include <GL/gl.h>

#include <map>
#include <tuple>

#include "PaintCounter.h"
#include "RenderMesh.h"
#include "ViewTestKit.h"
#include "base/Mesh.h"
#include "files/LoadDlgMgr.h"
#include "view/GraphicsScene.h"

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

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff))
                ++n;
    return n;
}

class ManyCopiesTest : public ViewTest {
protected:
    QImage frame()
    {
        s_view->viewport()->repaint();
        QCoreApplication::processEvents();
        return s_view->glWidget()->grabFrameBuffer();
    }
    // `copies` copies of a ball of 2 * segments * (rings - 1) triangles on the plate.
    void loadCopies(int copies, int rings, int segments)
    {
        const QString ball = path("ball.stl");
        writeSphereStl(ball, 3.0f, rings, segments);
        ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(ball));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(spinUntil([] { return graph()->getModelCnt() == 1; }));
        graph()->pickAll();
        graph()->duplicatePickedModel(copies - 1);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(spinUntil([copies] { return graph()->getModelCnt() == copies; }, 30000));
    }
    static void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* vp = s_view->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &event);
    }
};

TESTKIT_SUITE_SHARES_PROCESS(ManyCopiesTest);

TEST_F(ManyCopiesTest, TwoHundredCopiesLookAsTheListPathDrewThem)
{
    loadCopies(200, 10, 16);
    if (HasFatalFailure())
        return;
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
    EXPECT_EQ(0, differingPixels(old, buffers)) << "pixels unlike the list path's";

    // What was compared shows the picked colour: picking none changes the picked half.
    graph()->clearPickedModel();
    ASSERT_TRUE(settle());
    const QImage unpicked = frame();
    EXPECT_GT(differingPixels(unpicked, buffers), 200) << "picked copies drawn in the plain colour";
}

// A right drag as a user makes it, pressed on one of the crowded copies: the press,
// steps that reach the view one by one with its event loop running between them,
// the release. Each step only turns the camera: a frame of its own would be drawn
// before the next step is read, and every step would wait a whole frame. The frame
// after the release shows the view turned by the whole drag.
TEST_F(ManyCopiesTest, RightDragTurnsTheViewByTheWholeDragInOneFrameWhenFramesAreSlow)
{
    // What matters is that a frame is too slow to follow the pointer, not the
    // triangles of a user's ball: the plate of the test above, with the limit of
    // a frame that follows the pointer put under its frame time, is that on a
    // machine of any speed and keeps the frames the test draws affordable.
    loadCopies(200, 10, 16);
    if (HasFatalFailure())
        return;
    graph()->clearPickedModel();
    graph()->setHomeView();
    ASSERT_TRUE(settle());
    const QImage home = frame();
    GraphicsScene* scene = s_view->graphicsScene();
    scene->setFollowFrameMs(-1);
    const QPoint gl = findModelPoint();
    ASSERT_GE(gl.x(), 0);
    const QPoint from(gl.x(), s_view->viewport()->height() - gl.y());
    graph()->pointPick(gl.x(), gl.y(), true);  // the pointer got there: that copy is highlighted

    PaintCounter paints(s_view->viewport());
    mouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    deliverQueued();  // the highlight's frame, and any other asked for before the drag
    const int pressed = paints.count;
    const int steps = 8, step = 3;
    for (int i = 1; i <= steps; ++i) {
        mouse(QEvent::MouseMove, from + QPoint(step * i, 0), Qt::NoButton, Qt::RightButton);
        // What the step queued runs before the next step is read, as in the
        // event loop; a rest of the pointer (a timer) is no part of it.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(paints.count, pressed) << "step " << i << " drew a frame of its own";
    }
    mouse(QEvent::MouseButtonRelease, from + QPoint(step * steps, 0), Qt::RightButton, Qt::NoButton);
    // Bound only against a hang: a sanitizer build on a busy machine draws slowly.
    ASSERT_TRUE(spinUntil([&] { return paints.count > pressed; }, 120000)) << "the drag was never drawn";
    const QImage dragged = s_view->glWidget()->grabFrameBuffer();
    EXPECT_FALSE(scene->contextMenu().isVisible());

    // The camera turned by the whole drag at once: the same picture, but for the
    // rounding of one turn against eight.
    graph()->setHomeView();
    graph()->yaw(float(step * steps));
    const QImage turned = frame();
    ASSERT_EQ(dragged.size(), turned.size());
    const int turnedFromHome = differingPixels(home, turned);
    EXPECT_GT(turnedFromHome, 1000);
    EXPECT_GT(differingPixels(home, dragged), 1000) << "the view did not turn";
    EXPECT_LT(differingPixels(dragged, turned) * 20, turnedFromHome) << "turned by another angle than the drag's";
}

}  // namespace
