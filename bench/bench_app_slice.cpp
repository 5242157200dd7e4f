// Slicing from the window, each beside the work it cannot do without (run
// under Xvfb with QT_QPA_PLATFORM=xcb, or offscreen): the simple dialog's
// construction plus a machine change against a bare dialog of the same
// widgets; the base file with the conversion against reading the base file;
// SliceDlgAid::doSlice of a 1M-triangle scene (the hand-over, then its
// thumbnail drawn while the worker runs) beside its thumbnail alone; "Slice" of a 20 mm cube and of a 1M-triangle sphere to
// sliceProcFinished against the engine executable's own run on the same model
// and configuration, apart and in turn in one loop; the
// extraction of the G-code of a 200 MB sliced file against QFile::copy, with
// the growth of the peak resident memory.
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Application.h"
#include "BenchApp.h"
#include "BenchMesh.h"
#include "ChildProcess.h"
#include "ConfigParser.h"
#include "DiskFile.h"
#include "EngineSliceProfile.h"
#include "MeshLoader.h"
#include "Simple3DObject.h"
#include "back/base/PathMgr.h"
#include "back/base/TaskMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/FileTasks.h"
#include "kit/ComboBox.h"
#include "slice/SliceDlgAid.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgSimple.h"
#include "view/GraphicsView.h"

namespace {

// The runs on the big fixtures get five minutes before they count as stalled.
constexpr qint64 kLongMs = 300000;

BenchScratchDir& scratch()
{
    static BenchScratchDir dir{"app-slice"};
    return dir;
}

// The scene holding only this file's models.
bool sceneOf(const std::string& file)
{
    benchGraph()->newProj();
    static TaskLoadFile load;
    load.setArgs({QString::fromStdString(file)}, graph::GTimeParam(), false);
    return Singleton<TaskMgr>::instance()->doTask(&load) && settle(kLongMs) && benchGraph()->getModelCnt() == 1;
}

const std::string& cubeStl()
{
    static const std::string path = [] {
        const std::string p = scratch().file("cube.stl");
        zqmesh::MeshLoader::saveMesh(p, {{zqmesh::Simple3DObject::makeCube(20.0f), zqmesh::Matrix4()}}, true,
                                     nullptr, nullptr);
        return p;
    }();
    return path;
}

// Machine 212 and the two-extruder test row, in turn.
void toggleMachine()
{
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    ui->setMachineId(ui->machineId() == 212 ? 7 : 212, nullptr);
}

// The simple dialog's widgets, laid out the same way, filled with as many
// items, without the tables behind them.
struct BareDialog : QDialog {
    QLabel labels[7];
    ComboBox combos[7];
    QPushButton buttons[3];
    QTabWidget tabs;
    QLabel pages[3];
    BareDialog()
    {
        auto* grid = new QGridLayout;
        for (int i = 0; i < 6; ++i) {
            grid->addWidget(&labels[i], i, 0);
            grid->addWidget(&combos[i], i, 2);
        }
        grid->addWidget(&combos[6], 2, 3);
        grid->addWidget(&tabs, 6, 2, 1, 2);
        auto* row = new QHBoxLayout;
        for (QPushButton& b : buttons)
            row->addWidget(&b);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(grid);
        layout->addLayout(row);
        fill();
    }
    void fill()
    {
        const int counts[7] = {1, 3, 5, 5, 1, 1, 3};
        for (int i = 0; i < 7; ++i) {
            const QSignalBlocker block(&combos[i]);
            combos[i].clear();
            for (int k = 0; k < counts[i]; ++k)
                combos[i].addItem(QStringLiteral("item %1").arg(k), QVariant(k));
        }
        tabs.clear();
        for (int i = 0; i < 3; ++i) {
            tabs.addTab(&pages[i], QStringLiteral("tab %1").arg(i));
            pages[i].setText(QStringLiteral("<p>Layer Height : 0.2mm</p><p>Fill Density : 15%</p>"));
        }
    }
};

void BM_SimpleDialogAndMachineChange(benchmark::State& state)
{
    benchGraph();
    for (auto _ : state) {
        SliceDlgSimple dlg(nullptr);
        toggleMachine();
        benchmark::DoNotOptimize(dlg.qualityTab().count());
    }
}
BENCHMARK(BM_SimpleDialogAndMachineChange)->Unit(benchmark::kMillisecond);

void BM_BareDialogAndRefill(benchmark::State& state)
{
    for (auto _ : state) {
        BareDialog dlg;
        dlg.fill();
        benchmark::DoNotOptimize(dlg.tabs.count());
    }
}
BENCHMARK(BM_BareDialogAndRefill)->Unit(benchmark::kMillisecond);

void BM_BaseProfileAndConversion(benchmark::State& state)
{
    if (!sceneOf(cubeStl())) {
        state.SkipWithError("no scene");
        return;
    }
    SliceDlgBase dlg(nullptr, false);
    dlg.updateNozzleSizeCmb();
    dlg.updateMaterialsFilamentSizes();
    const SliceProfile profile;
    for (auto _ : state) {
        engine::SliceProfile e;
        if (!dlg.getBaseProfile(e)) {
            state.SkipWithError("no base file");
            break;
        }
        dlg.getMaterialProfile(e);
        dlg.getPrimeTowerProfile(e);
        dlg.convertProfile(profile, e);
        benchmark::DoNotOptimize(e.config.shell.count);
    }
}
BENCHMARK(BM_BaseProfileAndConversion)->Unit(benchmark::kMicrosecond);

void BM_BaseFileAlone(benchmark::State& state)
{
    const std::string path =
        QFile::encodeName(Singleton<PathMgr>::instance()->engineDir() + "/default-fdm.cfg").toStdString();
    for (auto _ : state) {
        dezeduri::duvire_config_t config;
        dezeduri::ConfigParser().load(std::make_shared<dezeduri::DiskFile>(path), config);
        benchmark::DoNotOptimize(config.shell.count);
    }
}
BENCHMARK(BM_BaseFileAlone)->Unit(benchmark::kMicrosecond);

const std::string& bigStl()
{
    static const std::string path = [] {
        const std::string p = scratch().file("relief.stl");
        saveBenchStl(p, makeBenchRelief(500), true);
        return p;
    }();
    return path;
}

// Each iteration renders the thumbnail alone, then runs doSlice (which hands
// the slice over and renders the same thumbnail while the worker exports the
// model and starts the engine): both timed under the same conditions, with
// the rest of the worker's run (an engine that ends at once) between
// iterations, untimed.
void BM_DoSliceHandOverBesideThumbnail1M(benchmark::State& state)
{
    if (!sceneOf(bigStl())) {
        state.SkipWithError("no scene");
        return;
    }
    const QString engine = QString::fromStdString(scratch().file("exit.sh"));
    {
        std::ofstream out(engine.toStdString());
        out << "#!/bin/sh\nexit 1\n";
    }
    QFile::setPermissions(engine, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    engine::SliceProfile profile;
    dezeduri::ConfigParser::set_default(profile.config);
    profile.enginePath = engine;
    profile.tempDir = Singleton<PathMgr>::instance()->tempDir();
    profile.configPath = Singleton<PathMgr>::instance()->engineDir() + "/default-fdm.cfg";
    graph::ModelPtrs models;
    benchGraph()->getModelList(models);
    SliceDlgAid* aid = Singleton<SliceDlgAid>::instance();
    QElapsedTimer timer;
    double thumbnailMs = 0, doSliceMs = 0;
    for (auto _ : state) {
        timer.start();
        QImage image;
        benchGraph()->getModelThumb(image, 80, 60, false, false, 0.1f);
        thumbnailMs += double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        const bool handedOver = aid->doSlice(profile, models, false, nullptr);
        doSliceMs += double(timer.nsecsElapsed()) / 1e6;
        if (!handedOver) {
            state.SkipWithError("not handed over");
            break;
        }
        state.PauseTiming();
        settle(kLongMs);
        state.ResumeTiming();
    }
    const double n = double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.counters["thumbnail_ms"] = thumbnailMs / n;
    state.counters["doslice_ms"] = doSliceMs / n;
    state.counters["ratio"] = doSliceMs / std::max(1e-9, thumbnailMs);
}
BENCHMARK(BM_DoSliceHandOverBesideThumbnail1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// The models sliced from the window and by the engine alone: a 20 mm cube and
// a sphere of 1M triangles.
struct SlicedModel {
    const char* name;
    std::shared_ptr<zqmesh::Mesh> (*make)();
};
const SlicedModel kSlicedModels[] = {
    {"cube20", [] { return zqmesh::Simple3DObject::makeCube(20.0f); }},
    {"sphere1M", [] { return makeBenchSphere(500, 1000); }},
};

// The model's file in `format` (stl or zqm), written once.
const std::string& slicedModelFile(int index, const char* format)
{
    static std::map<std::string, std::string> files;
    const std::string name = std::string(kSlicedModels[index].name) + "." + format;
    auto it = files.find(name);
    if (it == files.end()) {
        const std::string p = scratch().file(name);
        zqmesh::MeshLoader::saveMesh(p, {{kSlicedModels[index].make(), zqmesh::Matrix4()}}, true, nullptr,
                                     nullptr);
        it = files.emplace(name, p).first;
    }
    return it->second;
}

// "Slice" of the model to sliceProcFinished: thumbnail, model export, the
// engine's run and the wrap of its output, with the window's event loop
// running (and the view repainting for the progress) throughout.
void BM_SliceButtonToFinished(benchmark::State& state)
{
    const int index = int(state.range(0));
    state.SetLabel(kSlicedModels[index].name);
    if (!sceneOf(slicedModelFile(index, "stl"))) {
        state.SkipWithError("no scene");
        return;
    }
    Singleton<UiStateMgr>::instance()->setMachineId(212, nullptr);
    SliceDlgSimple dlg(nullptr);
    SliceDlgAid* aid = Singleton<SliceDlgAid>::instance();
    QEventLoop loop;
    QObject::connect(aid, &SliceDlgAid::sliceProcFinished, &loop, &QEventLoop::quit);
    QObject::connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskErrored, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        dlg.sliceBtn().click();
        loop.exec();
        if (!aid->tmpGcodeValid()) {
            state.SkipWithError("the slice failed");
            break;
        }
    }
}
BENCHMARK(BM_SliceButtonToFinished)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SliceButtonToFinished)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The engine executable alone on the same model with the configuration the
// dialog's standard profile converts to, as the driver runs it.
struct EngineAloneRun {
    QString program;
    QStringList args;

    EngineAloneRun(SliceDlgSimple& dlg, int index)
    {
        SliceProfile profile;
        dlg.getProfile(profile);
        engine::SliceProfile e;
        dlg.getBaseProfile(e);
        dlg.getMaterialProfile(e);
        dlg.convertProfile(profile, e);
        const std::string config = scratch().file("engine.cfg");
        dezeduri::ConfigParser().save(std::make_shared<dezeduri::DiskFile>(config), e.config);
        const std::string model = slicedModelFile(index, "zqm");
        program = e.enginePath;
        args = QStringList{"-G", QString::fromStdString(scratch().file("engine.gcode")), "--config",
                           QString::fromStdString(config), "--model",
                           QString::fromStdString("file:" + model +
                                                  "*extruder:0*type:model*format:zqm*sequence:0"
                                                  "*preExtrudeLen0:120*preExtrudeLen1:120"),
                           "--machineType", e.machineType, "--materialR", e.materialR};
    }

    // Spawned as the driver spawns it: a fork here would slow the window's
    // next run, which this one is compared with.
    bool run() const
    {
        engine::ChildProcess engine;
        if (!engine.start(program, args))
            return false;
        engine.waitForFinished();
        return engine.exitedNormally();
    }
};

void BM_EngineAlone(benchmark::State& state)
{
    const int index = int(state.range(0));
    state.SetLabel(kSlicedModels[index].name);
    if (!sceneOf(slicedModelFile(index, "stl"))) {
        state.SkipWithError("no scene");
        return;
    }
    Singleton<UiStateMgr>::instance()->setMachineId(212, nullptr);
    SliceDlgSimple dlg(nullptr);
    const EngineAloneRun engine(dlg, index);
    for (auto _ : state) {
        if (!engine.run()) {
            state.SkipWithError("the engine failed");
            break;
        }
    }
}
BENCHMARK(BM_EngineAlone)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineAlone)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "Slice" to sliceProcFinished and the engine alone, in turn in each
// iteration, so that both meet the same load: the ratio is the figure to
// read on a shared machine.
void BM_SliceButtonBesideEngineAlone(benchmark::State& state)
{
    const int index = int(state.range(0));
    state.SetLabel(kSlicedModels[index].name);
    if (!sceneOf(slicedModelFile(index, "stl"))) {
        state.SkipWithError("no scene");
        return;
    }
    Singleton<UiStateMgr>::instance()->setMachineId(212, nullptr);
    SliceDlgSimple dlg(nullptr);
    const EngineAloneRun engine(dlg, index);
    SliceDlgAid* aid = Singleton<SliceDlgAid>::instance();
    QEventLoop loop;
    QObject::connect(aid, &SliceDlgAid::sliceProcFinished, &loop, &QEventLoop::quit);
    QObject::connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskErrored, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    double windowMs = 0, engineMs = 0;
    for (auto _ : state) {
        timer.start();
        dlg.sliceBtn().click();
        loop.exec();
        windowMs += double(timer.nsecsElapsed()) / 1e6;
        if (!aid->tmpGcodeValid()) {
            state.SkipWithError("the slice failed");
            break;
        }
        timer.start();
        if (!engine.run()) {
            state.SkipWithError("the engine failed");
            break;
        }
        engineMs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double n = double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.counters["window_ms"] = windowMs / n;
    state.counters["engine_ms"] = engineMs / n;
    state.counters["ratio"] = windowMs / std::max(1e-9, engineMs);
}
BENCHMARK(BM_SliceButtonBesideEngineAlone)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A sliced file of the size asked for, in MB: the 58-byte header, 40 kB of
// picture, then G-code lines.
const std::string& slicedFile(int mb)
{
    static std::map<int, std::string> files;
    auto it = files.find(mb);
    if (it != files.end())
        return it->second;
    const std::string path = scratch().file("big" + std::to_string(mb) + ".gx");
    std::ofstream out(path, std::ios::binary);
    std::string header(58, '\0');
    header.replace(0, 11, "xgcode 1.0\n");
    const uint32_t offset = 58 + 40000;
    for (int i = 0; i < 4; ++i)
        header[size_t(24 + i)] = char((offset >> (8 * i)) & 0xff);
    out << header << std::string(40000, 'P');
    const std::string line = "G1 X123.456 Y78.901 E1234.56789 F1800\n";
    std::string block;
    while (block.size() < (1u << 20))
        block += line;
    for (int i = 0; i < mb; ++i)
        out << block;
    return files[mb] = path;
}

long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
        if (word == key) {
            long kb = 0;
            in >> kb;
            return kb;
        }
    return 0;
}

// The peak resident memory that the work adds (the kernel's high-water mark
// is reset first).
template <class Work>
double peakGrowthMb(Work work)
{
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long before = statusKb("VmRSS:");
    work();
    return double(statusKb("VmHWM:") - before) / 1024.0;
}

void BM_ExtractGcode(benchmark::State& state)
{
    const QString source = QString::fromStdString(slicedFile(int(state.range(0))));
    const QString target = QString::fromStdString(scratch().file("out.gcode"));
    double growth = 0;
    for (auto _ : state)
        growth = std::max(growth, peakGrowthMb([&] { SliceDlgAid::extractGcode(source, target); }));
    state.counters["peak_rss_growth_MB"] = growth;
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(source).size());
    QFile::remove(target);
}
BENCHMARK(BM_ExtractGcode)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QFileCopy(benchmark::State& state)
{
    const QString source = QString::fromStdString(slicedFile(int(state.range(0))));
    const QString target = QString::fromStdString(scratch().file("copy.gx"));
    double growth = 0;
    for (auto _ : state) {
        QFile::remove(target);
        growth = std::max(growth, peakGrowthMb([&] { QFile::copy(source, target); }));
    }
    state.counters["peak_rss_growth_MB"] = growth;
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(source).size());
    QFile::remove(target);
}
BENCHMARK(BM_QFileCopy)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the expert dialog ---------------------------------------------------
// Construction (155 editors, 146 reset buttons, texts); the first showing
// and the width pass alone; loading a profile into the widgets (rules and change tracking
// included) beside writing the same 155 values with the widgets' signals
// blocked; the reset buttons' refresh; reading the widgets into a record.

void BM_ExpertDialogConstruction(benchmark::State& state)
{
    benchGraph();
    for (auto _ : state) {
        SliceDlgExpert dlg(nullptr);
        benchmark::DoNotOptimize(dlg.resetOrder().size());
    }
}
BENCHMARK(BM_ExpertDialogConstruction)->Unit(benchmark::kMillisecond);

void BM_ExpertDialogFirstShow(benchmark::State& state)
{
    benchGraph();
    for (auto _ : state) {
        state.PauseTiming();
        auto dlg = std::make_unique<SliceDlgExpert>(nullptr);
        state.ResumeTiming();
        // showEvent runs the width pass over the ten pages, then the first layout and paint.
        dlg->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dlg->stack().width());
        state.PauseTiming();
        dlg.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExpertDialogFirstShow)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Expert Mode >" and the slice button, as a user meets them: the dialog built with the main
// window beforehand, then from its modal opening until its first page is painted, under the
// application's style sheet (its font rules make each widget's first polish the cost), the
// expert dialog beside the simple one. Run on xcb to count the display's part.

// Records that a widget has been painted.
struct PaintSeen : QObject {
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void withApplicationStyle()
{
    static const bool applied = [] {
        Application::initialize();
        return true;
    }();
    (void)applied;
}

template <typename Dialog>
void openToFirstPaint(benchmark::State& state, const std::function<QWidget*(Dialog&)>& firstPage)
{
    benchWindow();
    withApplicationStyle();
    for (auto _ : state) {
        state.PauseTiming();
        auto dlg = std::make_unique<Dialog>(benchWindow());
        PaintSeen seen;
        firstPage(*dlg)->installEventFilter(&seen);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        dlg->open();
        if (!spinWhile([&seen] { return !seen.painted; }, 60000)) {
            state.SkipWithError("never painted");
            break;
        }
        state.PauseTiming();
        dlg->reject();
        dlg.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ExpertDialogOpenToFirstPaint(benchmark::State& state)
{
    openToFirstPaint<SliceDlgExpert>(state, [](SliceDlgExpert& d) { return d.stack().currentWidget(); });
}
BENCHMARK(BM_ExpertDialogOpenToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
// The first opening of the process, caches cold (run it alone).
BENCHMARK(BM_ExpertDialogOpenToFirstPaint)->Name("BM_ExpertDialogFirstOpenToFirstPaint")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same over a 1M-triangle scene: the view behind redraws while the dialog opens.
void BM_ExpertDialogOpenToFirstPaintOver1M(benchmark::State& state)
{
    if (!sceneOf(bigStl())) {
        state.SkipWithError("no scene");
        return;
    }
    openToFirstPaint<SliceDlgExpert>(state, [](SliceDlgExpert& d) { return d.stack().currentWidget(); });
}
BENCHMARK(BM_ExpertDialogOpenToFirstPaintOver1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SimpleDialogOpenToFirstPaint(benchmark::State& state)
{
    openToFirstPaint<SliceDlgSimple>(state, [](SliceDlgSimple& d) { return &d.qualityTab(); });
}
BENCHMARK(BM_SimpleDialogOpenToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimpleDialogOpenToFirstPaint)->Name("BM_SimpleDialogFirstOpenToFirstPaint")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ExpertDialogWidthPass(benchmark::State& state)
{
    benchGraph();
    SliceDlgExpert dlg(nullptr);
    for (auto _ : state) {
        dlg.adjustWgtsSize();
        benchmark::DoNotOptimize(dlg.stack().width());
    }
}
BENCHMARK(BM_ExpertDialogWidthPass)->Unit(benchmark::kMillisecond);

// Two standard profiles of machine 212, PLA, taken in turn so that every load
// changes widgets.
struct ExpertProfiles {
    SliceDlgExpert dlg{nullptr};
    ExpertProfiles()
    {
        Singleton<UiStateMgr>::instance()->setMachineId(212, nullptr);
        const int pla = dlg.materialCmb(0).findData(1);
        if (pla >= 0)
            dlg.materialCmb(0).setCurrentIndex(pla);
    }
    bool ready() { return dlg.qualityCmb().count() >= 2; }
    void select(int index)
    {
        const QSignalBlocker block(&dlg.qualityCmb());
        dlg.qualityCmb().setCurrentIndex(index);
    }
};

void BM_ExpertLoadProfile(benchmark::State& state)
{
    benchGraph();
    ExpertProfiles p;
    if (!p.ready()) {
        state.SkipWithError("fewer than two standard profiles");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        p.select(i++ % 2);
        p.dlg.onQualityChanged();
    }
}
BENCHMARK(BM_ExpertLoadProfile)->Unit(benchmark::kMicrosecond);

void BM_ExpertBlockedWrites(benchmark::State& state)
{
    benchGraph();
    ExpertProfiles p;
    if (!p.ready()) {
        state.SkipWithError("fewer than two standard profiles");
        return;
    }
    SliceProfile records[2];
    for (int k = 0; k < 2; ++k) {
        p.select(k);
        p.dlg.onQualityChanged();
        p.dlg.getSliceProfile(records[k]);
    }
    int i = 0;
    for (auto _ : state) {
        const SliceProfile& r = records[i++ % 2];
        for (const SliceProfile::Field& f : SliceProfile::fields()) {
            QWidget* w = p.dlg.cfgWidget(QString::fromLatin1(f.key));
            if (!w)
                continue;
            const QSignalBlocker block(w);
            switch (f.kind) {
            case SliceProfile::Float: static_cast<QDoubleSpinBox*>(w)->setValue(double(r.*(f.f))); break;
            case SliceProfile::Bool:
                if (auto* box = qobject_cast<QCheckBox*>(w))
                    box->setChecked(r.*(f.b));
                else
                    static_cast<QComboBox*>(w)->setCurrentIndex(
                        static_cast<QComboBox*>(w)->findData(QVariant(r.*(f.b))));
                break;
            case SliceProfile::Enum:
                static_cast<QComboBox*>(w)->setCurrentIndex(static_cast<QComboBox*>(w)->findData(QVariant(r.*(f.e))));
                break;
            case SliceProfile::RangeList: static_cast<DuvirEangeCfgWgt*>(w)->setCfg(r.*(f.r)); break;
            case SliceProfile::PairList: static_cast<SlicePointCfgWgt*>(w)->setCfg(r.*(f.p)); break;
            case SliceProfile::LayerList: static_cast<DuvirEawPointCfgWgt*>(w)->setCfg(r.*(f.l)); break;
            }
        }
    }
}
BENCHMARK(BM_ExpertBlockedWrites)->Unit(benchmark::kMicrosecond);

void BM_ExpertUpdateResetBtnsState(benchmark::State& state)
{
    benchGraph();
    ExpertProfiles p;
    for (auto _ : state)
        p.dlg.updateResetBtnsState(false);
}
BENCHMARK(BM_ExpertUpdateResetBtnsState)->Unit(benchmark::kMicrosecond);

void BM_ExpertGetSliceProfile(benchmark::State& state)
{
    benchGraph();
    ExpertProfiles p;
    for (auto _ : state) {
        SliceProfile record;
        p.dlg.getSliceProfile(record);
        benchmark::DoNotOptimize(record.extruderTemp0);
    }
}
BENCHMARK(BM_ExpertGetSliceProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
