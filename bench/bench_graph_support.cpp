// Supports in the scene library, on a 300 mm build volume seen from the front
// in an 800 x 600 framebuffer (needs a display: run under xvfb-run):
// - 5,000 tree supports with two branches each (15,000 supports) added as one
//   command next to 5,000 supports already there, its undo and redo, and
//   leaving support editing (the one step recorded then);
// - on a 1M-triangle sphere floating 250 mm up, with its slices cached: a
//   click's line and pillar support, a two-click tree support and a drag
//   preview step, each picking through the camera as the view does;
// - a frame of that sphere in support editing clipped at mid-height against
//   the same frame unclipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include "BenchGl.h"
#include "BenchMesh.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditCommand.h"
#include "EditManagerImpl.h"
#include "MeshModel.h"
#include "PickContainer.h"
#include "Scene.h"
#include "SceneManagerImpl.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportGenerator.h"
#include "SupportStructure.h"
#include "base/Mesh.h"

namespace {

typedef std::vector<std::shared_ptr<graph::Support>> Supports;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct SupportBench {
    graph::SceneManagerImpl manager;
    graph::EditManagerImpl edit;
    graph::Scene* scene = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::shared_ptr<graph::MeshModel> sphere;

    SupportBench()
    {
        benchGl();
        scene = graph::Singleton<graph::Scene>::instance();
        // The scene is shared with the other scene benchmarks: set up once.
        if (!scene->m_camera)
            manager.initialize(300.0f, 300.0f, 300.0f);
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo.reset(new QOpenGLFramebufferObject(kViewWidth, kViewHeight, format));
        // 1M triangles; its lowest point 250 mm up, well above the front camera
        // (at half the volume's height), so that its underside faces the view.
        sphere = std::make_shared<graph::MeshModel>(makeBenchSphere(500, 1000));
        sphere->translate(zqmesh::Vector3(0.0f, 0.0f, 250.0f - sphere->aabb().min.z), true);
    }

    // The front view of this file's benchmarks (others use the home view).
    void view()
    {
        manager.setViewport(0, 0, kViewWidth, kViewHeight);
        manager.setViewMode(graph::_VM_FRONT);
    }

    void reset(graph::RenderMode mode)
    {
        manager.setRenderMode(graph::_RM_MODEL, true);
        graph::Singleton<graph::CommandManager>::instance()->clearAllCommand();
        graph::Singleton<graph::PickContainer>::instance()->clearModel();
        scene->clearModel();
        manager.setRenderMode(mode, true);
    }

    zqmesh::Vector2 pixel(const zqmesh::Vector3& p) const
    {
        const zqmesh::Vector3 w = scene->sceneToViewport(p);
        return zqmesh::Vector2(std::round(w.x), std::round(w.y));
    }

    void frame()
    {
        fbo->bind();
        scene->render();
        glFinish();
        fbo->release();
    }
};

SupportBench& supportBench()
{
    static SupportBench b;
    return b;
}

// A tree support: a trunk with two branches, all on one model.
std::shared_ptr<graph::Support> tree(const std::shared_ptr<graph::Model>& model, float x, float y,
                                     const support::SupportParam& param)
{
    auto branch = [&](float dx) {
        support::SupportStructure s;
        s.topContact = true;
        s.points = {{x + dx, y, 10.0f}, {x, y, 6.0f}};
        s.pieces = support::SupportGenerator().getSupportMeshInfo(s, param);
        return s;
    };
    support::SupportStructure trunk;
    trunk.bottomContact = true;
    trunk.points = {{x, y, 6.0f}, {x, y, 0.0f}};
    trunk.pieces = support::SupportGenerator().getSupportMeshInfo(trunk, param);
    auto root = std::make_shared<graph::Support>(trunk, param);
    root->setParentModel(model, false);
    for (float dx : {-0.5f, 0.5f}) {
        auto child = std::make_shared<graph::Support>(branch(dx), param);
        child->setParentModel(model, false);
        child->setParentSupport(root);
        root->addChild(child);
    }
    return root;
}

void BM_ThousandsOfTreeSupportsAsOneStep(benchmark::State& state)
{
    SupportBench& b = supportBench();
    b.view();
    const support::SupportParam param;
    auto plate = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeCube(100.0f));
    plate->translate(zqmesh::Vector3(0, 0, 10), true);
    double add = 0, undo = 0, redo = 0, leave = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.reset(graph::_RM_MODEL);
        plate->clearSupport();
        b.scene->addModel(plate);
        for (int i = 0; i < 5000; ++i)
            plate->addSupport(tree(plate, -45.0f + 0.9f * float(i % 100), -45.0f + 1.8f * float(i / 100), param));
        Supports made;
        for (int i = 0; i < 5000; ++i)
            made.push_back(tree(plate, -44.5f + 0.9f * float(i % 100), -44.0f + 1.8f * float(i / 100), param));
        b.manager.setRenderMode(graph::_RM_SUPPORT, true);
        state.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        b.edit.addSupport(made);
        add += msSince(t);
        t = std::chrono::steady_clock::now();
        graph::Singleton<graph::CommandManager>::instance()->undo();
        undo += msSince(t);
        t = std::chrono::steady_clock::now();
        graph::Singleton<graph::CommandManager>::instance()->redo();
        redo += msSince(t);
        t = std::chrono::steady_clock::now();
        b.manager.setRenderMode(graph::_RM_MODEL, true);
        leave += msSince(t);
        if (plate->supports().size() != 10000)
            state.SkipWithError("the supports did not stay");
    }
    const double n = double(state.iterations());
    state.counters["add_ms"] = add / n;
    state.counters["undo_ms"] = undo / n;
    state.counters["redo_ms"] = redo / n;
    state.counters["leave_ms"] = leave / n;
}
BENCHMARK(BM_ThousandsOfTreeSupportsAsOneStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floating sphere in support editing, its slices cached by one click.
SupportBench& sphereScene()
{
    SupportBench& b = supportBench();
    b.view();
    if (b.scene->getModels() != std::vector<std::shared_ptr<graph::Model>>{b.sphere}) {
        b.reset(graph::_RM_MODEL);
        b.scene->addModel(b.sphere);
        b.manager.setRenderMode(graph::_RM_SUPPORT, true);
    }
    b.frame();  // the projection the picks go through
    return b;
}

void BM_HandEditOnTheSphere(benchmark::State& state)
{
    SupportBench& b = sphereScene();
    support::SupportParam param;
    param.type = state.range(0) == 0 ? support::Line : support::Pillar;
    if (state.range(0) == 0) {
        param.pointSpacing = 0.2f;
        param.postSize = 1.5f;
    }
    // A point of the underside, 12 mm off the axis, and the plate below it.
    const zqmesh::Vector3 centre(0, 0, 290);
    const zqmesh::Vector3 under = centre + zqmesh::Vector3(12, 0, -std::sqrt(1600.0f - 144.0f));
    const zqmesh::Vector2 at = b.pixel(under);
    const zqmesh::Vector2 plate = b.pixel(zqmesh::Vector3(under.x, -60, 0));
    const int kind = static_cast<int>(state.range(0));
    if (kind >= 2)
        param.type = support::Tree;
    b.edit.addSupport(int(at.x), int(at.y), param, false);  // the slices cached
    const size_t before = b.sphere->supports().size();
    size_t made = 0;
    if (kind == 3)
        b.edit.beginAddSupport(int(at.x), int(at.y));  // the drag's upper end on the underside
    for (auto _ : state) {
        if (kind <= 1) {
            b.edit.addSupport(int(at.x), int(at.y), param, false);
        } else if (kind == 2) {
            b.edit.beginAddSupport(int(at.x), int(at.y));
            b.edit.endAddSupport(int(plate.x), int(plate.y), param);
            // The next drag starts on the model again, not on this support.
            state.PauseTiming();
            if (b.sphere->supports().size() == before + 1)
                ++made;
            graph::Singleton<graph::CommandManager>::instance()->undo();
            state.ResumeTiming();
        } else {
            b.edit.dragPreviewSupport(int(plate.x), int(plate.y), param);
        }
    }
    if (kind <= 1)
        made = b.sphere->supports().size() - before;
    if (kind <= 2 && made != size_t(state.iterations()))
        state.SkipWithError("a support was not made");
    graph::Singleton<graph::CommandManager>::instance()->clearCommand();
    b.sphere->clearSupport();
}
// 0 line click, 1 pillar click, 2 two-click tree, 3 drag preview step.
BENCHMARK(BM_HandEditOnTheSphere)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SupportEditingFrame(benchmark::State& state)
{
    SupportBench& b = sphereScene();
    b.manager.setClipPlane(state.range(0) ? 290.0f : graph::FLOAT_MIN);
    b.frame();
    for (auto _ : state)
        b.frame();
    b.manager.setClipPlane(graph::FLOAT_MIN);
}
// 0 unclipped, 1 clipped at mid-height.
BENCHMARK(BM_SupportEditingFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
