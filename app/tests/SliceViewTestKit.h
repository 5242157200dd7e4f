#ifndef APP_TESTS_SLICEVIEWTESTKIT_H
#define APP_TESTS_SLICEVIEWTESTKIT_H

// The slicing side on a real scene: machine rows of the tests' making beside
// the built-in one, towers, extruders and sliced files read back.

#include <QFile>
#include <QImage>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "BoxTestKit.h"
#include "PreviewTestKit.h"
#include "SideMenuTestKit.h"
#include "TaskTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"

// Machine ids of the rows below.
enum TestMachine {
    kOneExtruder = 212,  // the built-in row
    kX3g = 5,            // from DataMgr::addTestMachines
    kTwin = 901,         // two extruders, a standard set for 0.4 mm only
    kIndependent = 902,  // the same with independent extruders
    kFeatures = 903,     // one extruder with every optional switch
    kNarrow = 904,       // two extruders whose X range shrinks by 20 mm with both
    kAutoLift = 17,      // two extruders that lift on their own
};

// A named copy of a standard profile with some values changed.
inline std::pair<QString, SliceProfile> namedProfile(const QString& name, float temp0, float temp1)
{
    SliceProfile p;
    p.extruderTemp0 = temp0;
    p.extruderTemp1 = temp1;
    p.retractLen0 = 1;
    p.retractLen1 = 2;
    p.fanSpeed0 = 30;
    p.fanSpeed1 = 70;
    return {name, p};
}

// Two extruders; 0.4 mm holds PLA (1.75 and 2.85 mm), ABS, PVA, HIPS (five
// profiles) and PETG (no profile at all), the pairs PLA with PVA and ABS with
// HIPS; 0.6 mm has no standard set.
inline DatMachine twinMachine(int id)
{
    DatMachine m = DataMgr::machine(kOneExtruder);
    m.id = id;
    m.name = QStringLiteral("Tessor Twin %1").arg(id);
    m.shortName = QStringLiteral("Twin %1").arg(id);
    m.usbPid = id;
    m.dualExtruder = true;
    m.nozzleSizes = {0.4f, 0.6f};
    m.filamentSizes = {1.75f, 2.85f};
    DatSolution s;
    s.materials = {{1, {1.75f, 2.85f}}, {0, {1.75f}}, {8, {1.75f}}, {2, {1.75f}}, {7, {1.75f}}};
    const DatSolution& builtIn = m.solutions.at(0.4f);
    for (const DatProfile& group : builtIn.datProfiles)
        if (group.materialId == 1 || group.materialId == 0)
            s.datProfiles.push_back(group);
    s.datProfiles.push_back({1, 2.85f, {namedProfile("Standard", 215, 215)}});
    s.datProfiles.push_back({8, 1.75f, {namedProfile("Standard", 200, 200)}});
    s.datProfiles.push_back({2, 1.75f,
                             {namedProfile("Standard", 230, 230), namedProfile("Fine", 231, 231),
                              namedProfile("Draft", 232, 232), namedProfile("Strong", 233, 233),
                              namedProfile("Quick", 234, 234)}});
    DatProfile2 plaPva;
    plaPva.materialIds[0] = 1;
    plaPva.materialIds[1] = 8;
    plaPva.filamentSizes[0] = plaPva.filamentSizes[1] = 1.75f;
    plaPva.profiles = {namedProfile("Standard", 205, 220), namedProfile("Fine", 206, 221)};
    DatProfile2 absHips = plaPva;
    absHips.materialIds[0] = 0;
    absHips.materialIds[1] = 2;
    absHips.profiles = {namedProfile("Standard", 240, 235)};
    s.datProfile2s = {plaPva, absHips};
    m.solutions.clear();
    m.solutions[0.4f] = s;
    return m;
}

// Adds the rows unless there; before the settings store is first used, so it
// keeps their settings too.
inline void addSliceTestMachines()
{
    const auto has = [](int id) {
        for (const DatMachine& m : Singleton<DataMgr>::instance()->m_machines)
            if (m.id == id)
                return true;
        return false;
    };
    DataMgr::addTestMachines();
    if (!has(kTwin))
        DataMgr::addMachineForTest(twinMachine(kTwin));
    if (!has(kIndependent)) {
        DatMachine m = twinMachine(kIndependent);
        m.independentDual = true;
        m.dittoExtruderGap = 12;
        DataMgr::addMachineForTest(m);
    }
    if (!has(kFeatures)) {
        DatMachine m = DataMgr::machine(kOneExtruder);
        m.id = kFeatures;
        m.name = "Tessor Features";
        m.shortName = "Features";
        m.heatedChamber = true;
        m.fanSpeedControl = true;
        m.separateLeftFan = true;
        m.voltageControl = true;
        m.gcodeLineNumbers = true;
        m.gcodeLineNumberMod = 7;
        m.gcodeFlavor = 1;
        m.zTravelSpeed = 9;
        m.largeThumbnail = true;
        m.highTempNozzle = false;
        DataMgr::addMachineForTest(m);
    }
    if (!has(kNarrow)) {
        DatMachine m = twinMachine(kNarrow);
        m.platformSizeX = 150;
        m.dualSizeDiffX = -20;
        DataMgr::addMachineForTest(m);
    }
    if (!has(kAutoLift))
        DataMgr::addMachineForTest(twinMachine(kAutoLift));
}

// The fields of a sliced file's header that the tests read.
struct GxFile {
    QByteArray bytes;
    bool read(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        return bytes.size() >= 58;
    }
    quint32 field(int at) const { return qFromLittleEndian<quint32>(bytes.constData() + at); }
    QImage thumb0() const { return QImage::fromData(bytes.mid(int(field(16)), int(field(20) - field(16)))); }
    QImage thumb1() const { return QImage::fromData(bytes.mid(int(field(20)), int(field(24) - field(20)))); }
    QByteArray gcode() const { return bytes.mid(int(field(24))); }
};

// Answers the modal windows that come, in order, each by its step: a file
// dialog gets a name typed (and a filter chosen) or is cancelled; a message
// box gets the button pressed; the send-name dialog gets its text and OK or
// Cancel. What was seen is recorded: "file dialog", "<title>|<text>" of a box,
// "<title>|<text in the field>" of the name dialog.
class ModalScript : public QObject {
public:
    struct Step {
        QString text;        // the name typed; empty: cancel (file dialog) or keep (name dialog)
        QString button;      // box button, or "OK"/"Cancel" for the name dialog
        int filter = -1;     // file dialog: the filter entry to choose
    };
    static Step file(const QString& name, int filter = -1) { return {name, {}, filter}; }
    static Step cancelFile() { return {}; }
    static Step box(const QString& button) { return {{}, button}; }
    static Step input(const QString& text, const QString& button) { return {text, button}; }

    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start(10);
    }
    bool done() const { return m_next >= m_steps.size(); }
    // A modal window that is no step (the dialog the steps come from).
    void ignore(QWidget* w) { m_ignored << w; }
    QStringList seen;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last || m_ignored.contains(modal))
            return;
        m_last = modal;
        if (done()) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            seen << "unexpected: " + modal->windowTitle() + (box ? "|" + box->text() : QString());
            modal->close();
            return;
        }
        const Step step = m_steps[m_next++];
        if (auto* dlg = qobject_cast<QFileDialog*>(modal)) {
            seen << "file dialog";
            if (step.text.isEmpty()) {
                QMetaObject::invokeMethod(dlg, "reject", Qt::QueuedConnection);
                return;
            }
            if (step.filter >= 0)
                dlg->selectNameFilter(dlg->nameFilters().value(step.filter));
            dlg->findChild<QLineEdit*>("fileNameEdit")->setText(step.text);
            QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->windowTitle() + "|" + box->text();
            if (QAbstractButton* b = boxButton(box, step.button)) {
                b->click();
                return;
            }
            seen << "no button " + step.button;
            box->close();
        } else if (auto* edit = modal->findChild<QLineEdit*>()) {
            seen << modal->windowTitle() + "|" + edit->text();
            if (!step.text.isEmpty()) {
                edit->selectAll();
                QTest::keyClicks(edit, step.text);
            }
            for (QPushButton* b : modal->findChildren<QPushButton*>())
                if (b->text() == step.button) {
                    b->click();
                    return;
                }
            seen << "no button " + step.button;
            modal->close();
        } else {
            seen << "unknown: " + modal->windowTitle();
            modal->close();
        }
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QList<QWidget*> m_ignored;
};

// Holds the worker with a task of its own while `during` runs, then lets it
// end and waits for its last signal: the task outlives the signals queued for
// it (receivers look at the task they name).
inline void whileWorkerBusy(const std::function<void()>& during)
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    std::atomic<bool> release{false};
    FnTask busy(tasks, [&release](FnTask&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing until released
    });
    QObject context;
    bool stopped = false;
    QObject::connect(tasks, &TaskMgr::taskStoped, &context, [&busy, &stopped](TaskBase* t) {
        if (t == &busy)
            stopped = true;
    });
    ASSERT_TRUE(tasks->doTask(&busy));
    during();
    release = true;
    ASSERT_TRUE(spinUntil([&stopped] { return stopped; }));
    QCoreApplication::processEvents();
}

class SliceViewTest : public PanelTest {
protected:
    void SetUp() override
    {
        addSliceTestMachines();
        PanelTest::SetUp();
        ui()->setUiMode(UiModeModel, nullptr);
        ui()->setMachineId(kOneExtruder, nullptr);
        ui()->setNozzleSize(0.4f, nullptr);
        graph()->setFrameMode(graph::_FM_SINGLE);
    }
    void TearDown() override
    {
        ASSERT_TRUE(settle());
        aid()->cleanTmpGcode();
        graph()->newProj();
        PanelTest::TearDown();
    }
    static SliceDlgAid* aid() { return Singleton<SliceDlgAid>::instance(); }
    static void machine(int id) { ui()->setMachineId(id, nullptr); }
    // Every model on that extruder.
    static void allOn(graph::ExtruderType extruder)
    {
        graph()->pickAll();
        graph()->setPickedModelExtruder(extruder);
        graph()->clearPickedModel();
    }
    // Moves model i (scene order) so that the centre of its bottom is at (x, y, z).
    static void placeModel(size_t i, float x, float y, float z = 0)
    {
        graph::ModelPtrs models;
        graph()->getModelList(models);
        ASSERT_LT(i, models.size());
        graph()->setModelSelected({models[i]});
        float px = 0, py = 0, pz = 0;
        graph()->getPickedModelPos(px, py, pz);
        graph()->movePickedModel(x - px, y - py, z - pz);
        graph()->clearPickedModel();
    }
    // Puts model i on the extruder.
    static void modelOn(size_t i, graph::ExtruderType extruder)
    {
        graph::ModelPtrs models;
        graph()->getModelList(models);
        ASSERT_LT(i, models.size());
        graph()->setModelSelected({models[i]});
        graph()->setPickedModelExtruder(extruder);
        graph()->clearPickedModel();
    }
    // A tower of the extruder at the first point of the view on the plate.
    static bool addTower(graph::ExtruderType extruder)
    {
        GraphMgr* g = graph();
        const int before = g->getPrimeTowerCnt();
        const int w = s_view->viewport()->width(), h = s_view->viewport()->height();
        for (int y = h / 2; y > 0 && g->getPrimeTowerCnt() == before; y -= 20)
            for (int x = w / 2; x < w && g->getPrimeTowerCnt() == before; x += 20)
                g->addPrimeTower(extruder, x, y, graph::PrimeTowerParam{15, 25, 2.5f}, false);
        return g->getPrimeTowerCnt() > before;
    }
    QString engine() { return gcodeWritingEngine(path("")); }
    bool slice(bool loadAfterSlice = false) { return slicePreview(path("run"), engine(), loadAfterSlice); }
    std::shared_ptr<BoxLog> m_boxes = std::make_shared<BoxLog>();
};

#endif
