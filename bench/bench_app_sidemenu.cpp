// The side menu and its panels on the running scene, each beside the same
// work without them (run under Xvfb with QT_QPA_PLATFORM=xcb, or offscreen):
// one drag step of 1,000 picked copies of a 10k-triangle mesh with the Move,
// Rotate and Scale panels built and Move open, against the step with no
// panel (with the frame that shows each step, and without it); the enabling
// rules over 1,000 models; a panel from the click to
// shown; 100 copies of a 100k-triangle model through DuplicateDlg against
// GraphMgr::duplicatePickedModel, their layout through AutoLayoutDlg against
// GraphMgr::layoutModel; a 1M-triangle Start Cut to the parts in the scene
// against the facade's cutPickedModel and the edit manager's cutModel.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

#include "BenchApp.h"
#include "BenchMesh.h"
#include "EditManager.h"
#include "GraphFactory.h"
#include "back/base/TaskMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "files/LoadDlgMgr.h"
#include "sidemenu/MainSideMenu.h"
#include "view/GraphicsView.h"

namespace {

BenchScratchDir& scratch()
{
    static BenchScratchDir dir{"app-sidemenu"};
    return dir;
}

// A relief STL of about the triangle count asked for, written once per size.
QString reliefFile(unsigned n)
{
    const std::string path = scratch().file("relief" + std::to_string(n) + ".stl");
    static std::map<unsigned, bool> written;
    if (!written[n])
        written[n] = saveBenchStl(path, makeBenchRelief(n), true);
    return written[n] ? QString::fromStdString(path) : QString();
}

// A scene of one model from the file and count - 1 copies of it, all picked.
bool sceneOf(unsigned n, int count)
{
    benchGraph()->newProj();
    benchGraph()->clearUndoStack();
    const QString file = reliefFile(n);
    if (file.isEmpty() || !Singleton<LoadDlgMgr>::instance()->loadFile(file) || !settle(120000, 2))
        return false;
    if (count > 1)
        benchGraph()->duplicatePickedModel(count - 1);
    benchGraph()->pickAll();
    return benchGraph()->getModelCnt() == count;
}

// The side menu over a widget standing in for the overlay.
struct Menu {
    Menu()
    {
        host.resize(1200, 800);
        menu = std::make_unique<MainSideMenu>(&host);
        menu->adjustSize();
        menu->move(host.width() - menu->width() - 20, (host.height() - menu->height()) / 2);
        host.show();
        QCoreApplication::processEvents();
    }
    ~Menu() { menu.reset(); }
    void click(QWidget* w)
    {
        const QPoint at = w->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    QWidget host;
    std::unique_ptr<MainSideMenu> menu;
};

// ---- one drag step ----------------------------------------------------------

// A step as the user meets it: the pointer moves with the models held (the
// view's drag call and what it sets off: the panels' updates) and, with
// frames, the frame that shows them there.
void dragSteps(benchmark::State& state, bool frames)
{
    const int cx = benchView()->width() / 2, cy = benchView()->height() / 2;
    benchView()->viewport()->repaint();  // the models' first frame builds their drawing lists
    benchGraph()->setDraggingMode(graph::DM_TRANSLATE);
    benchGraph()->beginDragPickedModel(cx, cy);
    benchGraph()->dragPickedModel(cx + 4, cy, false);
    benchView()->viewport()->repaint();
    int step = 1;
    for (auto _ : state) {
        benchGraph()->dragPickedModel(cx + ((++step & 1) ? 4 : -4), cy, false);
        if (frames)
            benchView()->viewport()->repaint();
    }
    benchGraph()->endDragPickedModel();
    benchGraph()->setDraggingMode(graph::DM_NONE);
}

void dragWithPanels(benchmark::State& state, bool frames)
{
    if (!sceneOf(50, 1000)) {
        state.SkipWithError("scene not built");
        return;
    }
    Menu menu;
    menu.click(menu.menu->button(MainSideMenu::Move));
    QCoreApplication::processEvents();
    if (!menu.menu->moveDlg()->isVisible()) {
        state.SkipWithError("Move panel not open");
        return;
    }
    dragSteps(state, frames);
}

void dragWithoutPanels(benchmark::State& state, bool frames)
{
    if (!sceneOf(50, 1000)) {
        state.SkipWithError("scene not built");
        return;
    }
    dragSteps(state, frames);
}

void BM_DragStep1000x10kWithPanels(benchmark::State& state)
{
    dragWithPanels(state, true);
}
BENCHMARK(BM_DragStep1000x10kWithPanels)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DragStep1000x10kWithoutPanels(benchmark::State& state)
{
    dragWithoutPanels(state, true);
}
BENCHMARK(BM_DragStep1000x10kWithoutPanels)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same steps without their frames: the drag call and the panels' share alone.
void BM_DragCall1000x10kWithPanels(benchmark::State& state)
{
    dragWithPanels(state, false);
}
BENCHMARK(BM_DragCall1000x10kWithPanels)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_DragCall1000x10kWithoutPanels(benchmark::State& state)
{
    dragWithoutPanels(state, false);
}
BENCHMARK(BM_DragCall1000x10kWithoutPanels)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---- the enabling rules and a panel opening -----------------------------------

void BM_UpdateModelRelatedEnable1000(benchmark::State& state)
{
    if (!sceneOf(10, 1000)) {
        state.SkipWithError("scene not built");
        return;
    }
    Menu menu;
    for (auto _ : state)
        menu.menu->updateModelRelatedEnable();
}
BENCHMARK(BM_UpdateModelRelatedEnable1000)->Unit(benchmark::kMicrosecond);

void BM_PanelClickToShown(benchmark::State& state)
{
    if (!sceneOf(50, 1)) {
        state.SkipWithError("scene not built");
        return;
    }
    Menu menu;
    SideMenuBtn* move = menu.menu->button(MainSideMenu::Move);
    MoveDlg* panel = menu.menu->moveDlg();
    for (auto _ : state) {
        menu.click(move);
        if (!spinWhile([panel] { return !panel->isVisible(); })) {
            state.SkipWithError("never shown");
            break;
        }
        state.PauseTiming();
        menu.click(move);
        spinWhile([panel] { return panel->isVisible(); });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelClickToShown)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- duplicate and layout -----------------------------------------------------

void duplicateRuns(benchmark::State& state, const std::function<void(Menu&)>& duplicate)
{
    if (!sceneOf(158, 1)) {
        state.SkipWithError("scene not built");
        return;
    }
    Menu menu;
    menu.menu->duplicateDlg()->countField()->setValue(100);
    for (auto _ : state) {
        duplicate(menu);
        state.PauseTiming();
        const bool copied = benchGraph()->getModelCnt() == 101;
        benchGraph()->undoEdit();
        benchGraph()->pickAll();
        state.ResumeTiming();
        if (!copied) {
            state.SkipWithError("copies missing");
            break;
        }
    }
}

void BM_DuplicateDlg100x100k(benchmark::State& state)
{
    duplicateRuns(state, [](Menu& m) { m.click(m.menu->duplicateDlg()->okButton()); });
}
BENCHMARK(BM_DuplicateDlg100x100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GraphMgrDuplicate100x100k(benchmark::State& state)
{
    duplicateRuns(state, [](Menu&) { benchGraph()->duplicatePickedModel(100); });
}
BENCHMARK(BM_GraphMgrDuplicate100x100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each run lays the plate out with the other of two spacings.
void layoutRuns(benchmark::State& state, const std::function<void(Menu&, float)>& layout)
{
    if (!sceneOf(158, 101)) {
        state.SkipWithError("scene not built");
        return;
    }
    Menu menu;
    int run = 0;
    for (auto _ : state) {
        const float spacing = (++run & 1) ? 12.0f : 2.0f;
        state.PauseTiming();
        menu.menu->autoLayoutDlg()->spacingField()->setValue(double(spacing));
        const bool undoable = benchGraph()->canUndoEdit();
        state.ResumeTiming();
        layout(menu, spacing);
        if (benchGraph()->getModelCnt() != 101 || (!undoable && !benchGraph()->canUndoEdit())) {
            state.SkipWithError("no layout recorded");
            break;
        }
    }
}

void BM_AutoLayoutDlg101x100k(benchmark::State& state)
{
    layoutRuns(state, [](Menu& m, float) { m.click(m.menu->autoLayoutDlg()->okButton()); });
}
BENCHMARK(BM_AutoLayoutDlg101x100k)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_GraphMgrLayout101x100k(benchmark::State& state)
{
    layoutRuns(state, [](Menu&, float spacing) { benchGraph()->layoutModel(spacing); });
}
BENCHMARK(BM_GraphMgrLayout101x100k)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// ---- the cut ------------------------------------------------------------------

void BM_StartCut1MToParts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!sceneOf(500, 1)) {
            state.SkipWithError("scene not built");
            break;
        }
        Menu menu;
        Singleton<UiStateMgr>::instance()->setModelCutDir(CutX, nullptr);
        menu.click(menu.menu->button(MainSideMenu::Cut));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        menu.click(menu.menu->cutDlg()->startButton());
        if (!spinWhile([] { return benchGraph()->getModelCnt() != 2; })) {
            state.SkipWithError("parts never arrived");
            break;
        }
        state.PauseTiming();
        settle(120000, 2);
        Singleton<UiStateMgr>::instance()->setModelEditMode(EditView, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartCut1MToParts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The facade's cut with its checks of the parts and their entry into the
// scene, on the GUI thread (where its hand-over signals arrive at once).
void BM_GraphMgrCutPickedModel1M(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!sceneOf(500, 1)) {
            state.SkipWithError("scene not built");
            break;
        }
        benchGraph()->addCutPlane(graph::CPT_AXIS_X);
        CutPlaneInfo plane;
        benchGraph()->getCutPlaneInfo(plane);
        benchGraph()->removeCutPlane();
        graph::ModelPtrs models;
        benchGraph()->getPickedModelList(models);
        state.ResumeTiming();
        benchGraph()->cutPickedModel(models, plane, false, nullptr, nullptr);
        if (benchGraph()->getModelCnt() != 2) {
            state.SkipWithError("parts missing");
            break;
        }
    }
}
BENCHMARK(BM_GraphMgrCutPickedModel1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditManagerCutModel1M(benchmark::State& state)
{
    if (!sceneOf(500, 1)) {
        state.SkipWithError("scene not built");
        return;
    }
    // A service object of its own keeps no shown plane: the cut takes the shown one's copy.
    benchGraph()->addCutPlane(graph::CPT_AXIS_X);
    CutPlaneInfo plane;
    benchGraph()->getCutPlaneInfo(plane);
    graph::ModelPtrs models;
    benchGraph()->getPickedModelList(models);
    graph::GraphFactory factory;
    graph::EditManager* edit = factory.createEditManager();
    for (auto _ : state) {
        graph::ModelPtrs made, replaced;
        if (edit->cutModel(made, replaced, models, plane.nx, plane.ny, plane.nz, plane.dist, false, nullptr,
                           nullptr) != 0
            || made.size() != 2) {
            state.SkipWithError("cut failed");
            break;
        }
        benchmark::DoNotOptimize(made);
    }
    factory.deleteEditManager(edit);
    benchGraph()->removeCutPlane();
}
BENCHMARK(BM_EditManagerCutModel1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
