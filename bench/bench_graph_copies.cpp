// Many copies of one 100k-triangle ball on a 300 mm plate seen from the home view in
// an 800 x 600 framebuffer: a frame, select all, a move and its undo, each with its
// frame. Every figure is printed beside one copy's frame times the copy count (the
// goal: within 2x of it) and beside the same frame drawn the way the scene drew
// before its vertex buffers (per-mesh display lists of immediate-mode triangles).
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include "BenchGl.h"
#include "BenchMesh.h"
#include "EditManagerImpl.h"
#include "MeshModel.h"
#include "RenderMesh.h"
#include "Scene.h"
#include "SceneManagerImpl.h"
#include "Simple3DObject.h"
#include "Singleton.h"

namespace copies_bench {

typedef std::chrono::steady_clock Clock;

// The old drawing: each run of triangles compiled once into a display list.
std::map<std::tuple<const zqmesh::Mesh*, size_t, size_t>, GLuint> g_lists;

void listPathDraw(const zqmesh::Mesh& mesh, size_t first, size_t count)
{
    GLuint& list = g_lists[std::make_tuple(&mesh, first, count)];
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

struct CopiesPlate {
    graph::SceneManagerImpl manager;
    graph::EditManagerImpl edit;
    graph::Scene* scene = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::shared_ptr<graph::MeshModel> ball;
    int64_t ballTriangles = 0;

    CopiesPlate()
    {
        benchGl();
        manager.initialize(300.0f, 300.0f, 300.0f);
        manager.setViewport(0, 0, kViewWidth, kViewHeight);
        manager.setViewMode(graph::_VM_HOME);
        scene = graph::Singleton<graph::Scene>::instance();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo.reset(new QOpenGLFramebufferObject(kViewWidth, kViewHeight, format));
        // About 100,000 triangles, 14 mm across.
        ball = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeSphere(7.0f, 250, 201));
        ballTriangles = int64_t(ball->m_renderMesh.m_mesh->m_indices.size() / 3);
    }

    // `count` copies on a grid, nothing picked.
    void place(int count)
    {
        manager.clearPickedModels();
        edit.clearCommandStack();
        scene->clearModel();
        const int columns = count <= 1 ? 1 : 20;
        for (int n = 0; n < count; ++n) {
            auto copy = std::static_pointer_cast<graph::MeshModel>(ball->duplicate());
            const int i = n % columns, j = n / columns;
            copy->translate(zqmesh::Vector3(14.0f * (i - (columns - 1) / 2.0f), 14.0f * (j - 4.5f), 7.0f),
                            true);
            scene->addModel(copy);
        }
        frame();  // uploads before anything is timed
    }

    double frame()
    {
        fbo->bind();
        const Clock::time_point start = Clock::now();
        scene->render();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        fbo->release();
        return ms;
    }

    // Median-free but steady enough: the mean of a few frames.
    double meanFrame(int frames)
    {
        double total = 0.0;
        for (int i = 0; i < frames; ++i) total += frame();
        return total / frames;
    }
};

CopiesPlate& copiesPlate()
{
    static CopiesPlate p;
    return p;
}

double oneCopyFrameMs()
{
    static double ms = [] {
        CopiesPlate& p = copiesPlate();
        p.place(1);
        return p.meanFrame(10);
    }();
    return ms;
}

void report(benchmark::State& state, int copies, double ms)
{
    const double one = oneCopyFrameMs();
    state.counters["copies"] = copies;
    state.counters["ms"] = ms;
    state.counters["one_copy_frame_x_copies_ms"] = one * copies;
    state.counters["ratio_to_goal_base"] = ms / (one * copies);
}

// One frame of the copies.
void BM_CopiesFrame(benchmark::State& state)
{
    const int copies = int(state.range(0));
    oneCopyFrameMs();
    CopiesPlate& p = copiesPlate();
    p.place(copies);
    double ms = 0.0;
    for (auto _ : state) {
        ms = p.frame();
        state.SetIterationTime(ms / 1000.0);
    }
    report(state, copies, ms);
    state.SetItemsProcessed(state.iterations() * copies * p.ballTriangles);
}
BENCHMARK(BM_CopiesFrame)->Arg(50)->Arg(200)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame through per-mesh display lists, as the scene drew before.
void BM_CopiesFrameListPath(benchmark::State& state)
{
    const int copies = int(state.range(0));
    oneCopyFrameMs();
    CopiesPlate& p = copiesPlate();
    p.place(copies);
    const graph::RenderMesh::RangeDrawer previous = graph::RenderMesh::setRangeDrawer(&listPathDraw);
    p.frame();  // compiles the lists
    double ms = 0.0;
    for (auto _ : state) {
        ms = p.frame();
        state.SetIterationTime(ms / 1000.0);
    }
    graph::RenderMesh::setRangeDrawer(previous);
    for (const auto& entry : g_lists) glDeleteLists(entry.second, 1);
    g_lists.clear();
    report(state, copies, ms);
}
BENCHMARK(BM_CopiesFrameListPath)->Arg(50)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Select all, a move of every copy and its undo, each with the one frame that shows it.
void BM_CopiesEdits(benchmark::State& state)
{
    const int copies = int(state.range(0));
    oneCopyFrameMs();
    CopiesPlate& p = copiesPlate();
    p.place(copies);
    double selectMs = 0.0, moveMs = 0.0, undoMs = 0.0;
    for (auto _ : state) {
        p.manager.clearPickedModels();
        p.frame();
        Clock::time_point start = Clock::now();
        graph::UpdateType update = graph::_UT_NONE;
        p.manager.pickAll(update);
        p.frame();
        selectMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        p.edit.translatePickedModel(2.0f, 0.0f, 0.0f);
        p.frame();
        moveMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        p.edit.undo();
        p.frame();
        undoMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime((selectMs + moveMs + undoMs) / 1000.0);
    }
    const double one = oneCopyFrameMs();
    state.counters["copies"] = copies;
    state.counters["select_all_ms"] = selectMs;
    state.counters["move_ms"] = moveMs;
    state.counters["undo_ms"] = undoMs;
    state.counters["one_copy_frame_x_copies_ms"] = one * copies;
}
BENCHMARK(BM_CopiesEdits)->Arg(50)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first frame of a fresh 1M-triangle model as a freshly loaded file gets it: the
// upload (or, through the old path, the compile of its lists) and the frame, with
// the second frame beside it.
void firstFrame1M(benchmark::State& state, bool listPath)
{
    CopiesPlate& p = copiesPlate();
    p.manager.clearPickedModels();
    p.scene->clearModel();
    const graph::RenderMesh::RangeDrawer previous =
        graph::RenderMesh::setRangeDrawer(listPath ? &listPathDraw : nullptr);
    double first = 0.0, second = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto mesh = makeBenchRelief(500);
        auto model = std::make_shared<graph::MeshModel>(mesh);  // no buffer: built at the draw
        graph::RenderMesh::dropBuffers(*mesh);
        const zqmesh::Vector3 size = mesh->m_aabb.max - mesh->m_aabb.min;
        model->translate(zqmesh::Vector3(-size.x / 2, -size.y / 2, 0.0f), true);
        p.scene->addModel(model);
        state.ResumeTiming();
        first = p.frame();
        second = p.frame();
        state.SetIterationTime(first / 1000.0);
        state.PauseTiming();
        p.scene->clearModel();
        for (const auto& entry : g_lists) glDeleteLists(entry.second, 1);
        g_lists.clear();
        state.ResumeTiming();
    }
    graph::RenderMesh::setRangeDrawer(previous);
    state.counters["first_frame_ms"] = first;
    state.counters["second_frame_ms"] = second;
}

void BM_FirstFrame1M(benchmark::State& state) { firstFrame1M(state, false); }
BENCHMARK(BM_FirstFrame1M)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstFrame1MListPath(benchmark::State& state) { firstFrame1M(state, true); }
BENCHMARK(BM_FirstFrame1MListPath)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace copies_bench
