#ifndef APP_TESTS_VIEWTESTKIT_H
#define APP_TESTS_VIEWTESTKIT_H

// The running application's pieces on a real X display (Xvfb): the 3D view
// creates the worker's shared context and the scene facade once per process.
// A test in a process of its own starts from an empty scene and fresh settings;
// a suite that shares its process among its tests (TESTKIT_SUITE_SHARES_PROCESS)
// has its scene emptied before each test after the first.

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AppTestEnv.h"
#include "ForkedTests.h"
#include "ModalSteps.h"
#include "QtPrint.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "view/GraphicsView.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "printer/MSelectDlg.h"


// Processes events until done() or the time is up; whether done() became true.
// Between two looks the thread sleeps in the event loop (woken by any event):
// a busy loop would take a core from the program or the threads it waits for.
inline bool spinUntil(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return done();
}

// Delivers what is queued for this thread (posted events such as layouts and
// repaints, the calls other threads queued, due timers) until nothing is left,
// so that what a step set off in this thread has happened.
inline void deliverQueued()
{
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (!events->hasPendingEvents())
            return;
    }
}

// Counts the tasks handed to the worker and the ends of them this thread has
// heard of: the worker reads idle before its last signals arrive here.
class WorkerWatch : public QObject {
public:
    WorkerWatch()
    {
        TaskMgr* tasks = Singleton<TaskMgr>::instance();
        connect(tasks, &TaskMgr::taskHandedOver, this, [this](TaskBase* task) { m_running.insert(task); });
        // Only the end of a task handed over counts: a test may emit a stale end of
        // another, which must not stand for the end of one still running.
        connect(tasks, &TaskMgr::taskStoped, this, [this](TaskBase* task) { m_running.erase(task); });
    }
    // Waits until every task handed over since has ended and its end has been
    // delivered, then delivers what that queued; false when the worker was
    // still busy after ms.
    bool settle(int ms = 30000)
    {
        const bool quiet = spinUntil([this] { return m_running.empty(); }, ms);
        deliverQueued();
        return quiet;
    }

private:
    std::set<TaskBase*> m_running;
};

// A binary STL of the faces f over the vertices v (zero normals).
inline void writeTrianglesStl(const QString& path, const std::vector<std::array<float, 3>>& v,
                              const std::vector<std::array<int, 3>>& f)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray data(80, '\0');
    const uint32_t count = uint32_t(f.size());
    data.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& tri : f) {
        const float normal[3] = {0, 0, 0};
        data.append(reinterpret_cast<const char*>(normal), 12);
        for (int i : tri)
            data.append(reinterpret_cast<const char*>(v[size_t(i)].data()), 12);
        data.append(2, '\0');
    }
    ASSERT_EQ(file.write(data), data.size());
}

// A binary STL of an axis-aligned box from (x0, y0, z0) to (x1, y1, z1); with
// open, the top two facets are left out (a mesh with a hole).
inline void writeBoxStl(const QString& path, float x0, float y0, float z0, float x1, float y1, float z1,
                        bool open = false)
{
    const std::vector<std::array<float, 3>> v = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                                 {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    std::vector<std::array<int, 3>> f = {{0, 2, 1}, {0, 3, 2}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                         {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    if (!open) {
        f.push_back({4, 5, 6});
        f.push_back({4, 6, 7});
    }
    writeTrianglesStl(path, v, f);
}

// A closed T lofted through rectangular sections (x0, y0, x1, y1, z): a stem
// widening from 20 to 28 mm over 40 mm (far less steep than the overhang
// angle) under arms 80 mm across at 40 to 50 mm.
inline void writeTeeStl(const QString& path)
{
    const float sections[4][5] = {{-10, -10, 10, 10, 0}, {-14, -14, 14, 14, 40}, {-40, -14, 40, 14, 40},
                                  {-40, -14, 40, 14, 50}};
    std::vector<std::array<float, 3>> v;
    for (const auto& s : sections)
        for (const auto& c : {std::array<float, 2>{s[0], s[1]}, std::array<float, 2>{s[2], s[1]},
                              std::array<float, 2>{s[2], s[3]}, std::array<float, 2>{s[0], s[3]}})
            v.push_back({c[0], c[1], s[4]});
    std::vector<std::array<int, 3>> f;
    auto quad = [&f](int a, int b, int c, int d) {
        f.push_back({a, b, c});
        f.push_back({a, c, d});
    };
    quad(0, 3, 2, 1);
    for (int k = 0; k < 3; ++k)
        for (int e = 0; e < 4; ++e)
            quad(4 * k + e, 4 * k + (e + 1) % 4, 4 * (k + 1) + (e + 1) % 4, 4 * (k + 1) + e);
    quad(12, 13, 14, 15);
    writeTrianglesStl(path, v, f);
}

// A binary STL of a latitude-ring sphere of radius r standing on the plate at
// (cx, cy), wound outward; faces whose numbers are in `holes` are left out.
inline void writeSphereStl(const QString& path, float r, int rings, int segments, const std::set<int>& holes = {},
                           float cx = 0, float cy = 0)
{
    std::vector<std::array<float, 3>> v;
    const double pi = 3.14159265358979323846;
    v.push_back({cx, cy, 2 * r});
    for (int i = 1; i < rings; ++i)
        for (int k = 0; k < segments; ++k) {
            const double t = pi * i / rings, p = 2 * pi * k / segments;
            v.push_back({float(cx + r * std::sin(t) * std::cos(p)), float(cy + r * std::sin(t) * std::sin(p)),
                         float(r + r * std::cos(t))});
        }
    v.push_back({cx, cy, 0});
    const int bottom = int(v.size()) - 1;
    const auto ring = [&](int i, int k) { return 1 + (i - 1) * segments + k % segments; };
    std::vector<std::array<int, 3>> f;
    int n = 0;
    const auto face = [&](int a, int b, int c) {
        if (!holes.count(n++))
            f.push_back({a, b, c});
    };
    for (int k = 0; k < segments; ++k)
        face(0, ring(1, k), ring(1, k + 1));
    for (int i = 1; i + 1 < rings; ++i)
        for (int k = 0; k < segments; ++k) {
            face(ring(i, k), ring(i + 1, k), ring(i + 1, k + 1));
            face(ring(i, k), ring(i + 1, k + 1), ring(i, k + 1));
        }
    for (int k = 0; k < segments; ++k)
        face(bottom, ring(rings - 1, k + 1), ring(rings - 1, k));
    writeTrianglesStl(path, v, f);
}

// A G-code file of `layers` layers 0.2 mm apart, each one square loop of side
// `side` mm around (cx, cy), with the layer markers the preview reads.
inline void writeGcode(const QString& path, int layers, float cx = 0, float cy = 0, float side = 20)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QByteArray text = ";generated by the test\nG28\n";
    const float h = side / 2;
    float e = 0;
    for (int l = 1; l <= layers; ++l) {
        const float z = 0.2f * float(l);
        text += QByteArray(";layer:0.2\n");
        text += QString("G1 X%1 Y%2 Z%3 F3000\n").arg(cx - h).arg(cy - h).arg(z).toLatin1();
        const float corners[4][2] = {{cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}, {cx - h, cy - h}};
        for (const auto& c : corners) {
            e += 1.0f;
            text += QString("G1 X%1 Y%2 E%3 F1800\n").arg(c[0]).arg(c[1]).arg(e).toLatin1();
        }
    }
    ASSERT_EQ(file.write(text), text.size());
}

// The first start of a version offers the machine choice over the window
// once it shows: answered with OK (the machine stays), as a user would. The
// flag turns true once answered (or when none came within ms).
inline std::shared_ptr<bool> acceptMachineChoiceWhenOffered(QWidget* window, int ms = 5000)
{
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer(testPollers());
    auto left = std::make_shared<int>(ms / 10);
    QObject::connect(timer, &QTimer::timeout, [timer, left, window, answered]() {
        auto* choice = window->findChild<MSelectDlg*>();
        if ((choice && choice->isVisible()) || --*left <= 0) {
            timer->stop();
            timer->deleteLater();
            if (choice && choice->isVisible())
                choice->okButton()->click();
            *answered = true;
        }
    });
    timer->start(10);
    return answered;
}

inline QString boxText(QWidget* w)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    return box ? box->text() : QString();
}

// Shows the window; when it was hidden on a version's first start, the machine
// choice it offers is answered (unless answer is false) and gone before the
// test meets the window.
inline void showAnsweringMachineChoice(QWidget* window, bool answer = true)
{
    std::shared_ptr<bool> answered;
    if (answer && Singleton<ConfigMgr>::instance()->versionChanged() && !window->isVisible())
        answered = acceptMachineChoiceWhenOffered(window);
    window->show();
    ASSERT_TRUE(spinUntil([window] { return window->isVisible(); }));
    if (answered) {
        ASSERT_TRUE(spinUntil([answered] { return *answered; }));
    }
    QCoreApplication::processEvents();
}

// Hands the task to the application's worker and waits until the run's
// last signal (taskStoped) has reached the GUI thread.
inline bool runTask(TaskBase* task, int ms = 20000)
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    QObject context;
    bool stopped = false;
    QObject::connect(tasks, &TaskMgr::taskStoped, &context, [&stopped, task](TaskBase* t) {
        if (t == task)
            stopped = true;
    });
    if (!tasks->doTask(task))
        return false;
    const bool done = spinUntil([&stopped] { return stopped; }, ms);
    QCoreApplication::processEvents();
    return done;
}

// Records the order in which named signals reach the GUI thread.
class OrderLog : public QObject {
public:
    void add(const QString& name) { lines << name; }
    QStringList lines;
};

// Connects every public change signal of GraphMgr to the log.
inline void logGraphSignals(OrderLog& log)
{
    GraphMgr* g = Singleton<GraphMgr>::instance();
    struct Entry {
        const char* name;
        void (GraphMgr::*signal)();
    };
    const Entry entries[] = {
        {"sceneUpdated", &GraphMgr::sceneUpdated},
        {"pickedModelChanged", &GraphMgr::pickedModelChanged},
        {"pickedSupportChanged", &GraphMgr::pickedSupportChanged},
        {"pickedModelMoved", &GraphMgr::pickedModelMoved},
        {"pickedModelRotated", &GraphMgr::pickedModelRotated},
        {"pickedModelScaled", &GraphMgr::pickedModelScaled},
        {"modelCntChanged", &GraphMgr::modelCntChanged},
        {"projEdited", &GraphMgr::projEdited},
        {"projStateUpdated", &GraphMgr::projStateUpdated},
        {"projLoaded", &GraphMgr::projLoaded},
        {"gcodeLoaded", &GraphMgr::gcodeLoaded},
        {"modelRepaired", &GraphMgr::modelRepaired},
        {"frameModeChanged", &GraphMgr::frameModeChanged},
        {"cutPosChanged", &GraphMgr::cutPosChanged},
        {"undoRedoEdit", &GraphMgr::undoRedoEdit},
    };
    for (const Entry& e : entries) {
        const QString name = e.name;
        QObject::connect(g, e.signal, &log, [&log, name]() { log.add(name); });
    }
    QObject::connect(g, &GraphMgr::modelLoaded, &log, [&log](graph::ModelPtrs) { log.add("modelLoaded"); });
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ConfigMgr* config = Singleton<ConfigMgr>::instance();
        ConfigMgr::useLanguage("en_US");
        config->autoLayout = true;
        if (!s_view) {
            s_worker = new WorkerWatch;
            s_view = new GraphicsView;
            s_startMachine = uiState()->machineId();
            s_view->resize(640, 480);
            s_view->show();
            spinUntil([] { return s_view->isVisible(); });
        } else {
            // A test before this one in the process: its tasks end, its drags
            // end, its preview, models, supports, tower and cut plane go with its
            // undo steps, the interface's modes, the machine and the camera are
            // those of a start, and the view is as made.
            ASSERT_TRUE(settle());
            graph()->endDragPickedModel();  // a test may stop halfway through a drag
            graph()->endDragCutPlane();
            UiStateMgr* ui = uiState();
            ui->setUiMode(UiModeModel, nullptr);
            ui->setModelEditMode(EditView, nullptr);
            ui->setModelRotateMode(RotateFree, nullptr);
            ui->setModelCutDir(CutX, nullptr);
            ui->setSupportEditMode(SupportAdd, nullptr);
            ui->setPrimeTowerEditMode(TowerAddRight, nullptr);
            ui->setMachineId(s_startMachine, nullptr);
            graph()->setDraggingMode(graph::DM_NONE);  // a test may set it past the modes
            graph()->setRenderMode(graph::_RM_MODEL);  // leaving a preview drops its G-code
            graph()->removeCutPlane();
            graph()->newProj();
            graph()->clearUndoStack();
            graph()->setHomeView();  // the camera of a start, whatever the last test turned
            deliverQueued();
            s_view->resize(640, 480);
            s_view->show();
            ASSERT_TRUE(spinUntil([] { return s_view->isVisible(); }));
            ASSERT_EQ(graph()->getModelCnt(), 0);
        }
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // A 20 mm cube standing on the plate at (x, y).
    QString cube(const QString& name, float x = 0, float y = 0, float z = 0)
    {
        const QString p = path(name);
        writeBoxStl(p, x, y, z, x + 20, y + 20, z + 20);
        return p;
    }
    static GraphMgr* graph() { return Singleton<GraphMgr>::instance(); }
    static TaskMgr* tasks() { return Singleton<TaskMgr>::instance(); }
    // Waits until the worker's tasks have ended and what they queued here has
    // been delivered; false when the worker was still busy after 30 s.
    static bool settle() { return s_worker->settle(); }

    // A GL position (origin bottom left) of the view where a hover pick hits a
    // model, searched from the view's centre outwards in 6-pixel steps;
    // (-1, -1) when no model is hit anywhere.
    static QPoint findModelPoint()
    {
        const int w = s_view->viewport()->width();
        const int h = s_view->viewport()->height();
        for (int r = 0; r < std::max(w, h) / 2; r += 6) {
            for (int dy = -r; dy <= r; dy += 6) {
                for (int dx = -r; dx <= r; dx += 6) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r)
                        continue;  // only the ring of this radius
                    const QPoint p(w / 2 + dx, h / 2 + dy);
                    if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
                        continue;
                    if (graph()->pointPick(p.x(), p.y(), true))
                        return p;
                }
            }
        }
        return QPoint(-1, -1);
    }


    static inline GraphicsView* s_view = nullptr;
    static inline WorkerWatch* s_worker = nullptr;  // from the first task on
    static inline DMachineId s_startMachine = 0;
    QTemporaryDir m_dir;
};

#endif
