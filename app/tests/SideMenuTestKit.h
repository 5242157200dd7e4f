#ifndef APP_TESTS_SIDEMENUTESTKIT_H
#define APP_TESTS_SIDEMENUTESTKIT_H

// The side menu and its panels over a widget standing in for the overlay, on
// the real scene (one process per test), with the fixtures the panels need:
// cubes and boxes, a flat square, a contour-slice model and a supported model
// saved as a project and opened again.

#include <QTest>

#include <memory>

#include "Exposed.h"
#include "SliceTestKit.h"
#include "SupportFixture.h"
#include "ViewTestKit.h"
#include "MeshLoader.h"
#include "SlcData.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/TaskSlice.h"
#include "sidemenu/MainSideMenu.h"

// A real slice held running: its engine is a script that sleeps until the
// slice is stopped.
class RunningSlice {
public:
    bool start()
    {
        m_task.setArgs(cubeModels(m_dir.path()),
                       defaultSliceProfile(m_dir.path(), scriptEngine(m_dir.path(), "sleep 30\n")),
                       graph::GTimeParam(), m_dir.filePath("out.gx"), nullptr, nullptr);
        return Singleton<TaskMgr>::instance()->doTask(&m_task);
    }
    // Stops the slice and waits until its stop has reached the GUI thread's
    // receivers (those connected earlier are served first).
    void stop()
    {
        QObject receiver;
        bool stopped = false;
        QObject::connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskStoped, &receiver,
                         [&stopped](TaskBase*) { stopped = true; });
        Singleton<TaskMgr>::instance()->abortTask();
        ASSERT_TRUE(spinUntil([&stopped] { return stopped; }, 30000));
    }

private:
    QTemporaryDir m_dir;
    TaskSlice m_task;
};

class PanelTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_host = std::make_unique<QWidget>();
        m_host->resize(1000, 760);
        m_host->show();
        ASSERT_TRUE(waitExposed(m_host.get()));
    }
    void TearDown() override { m_host.reset(); }

    // Opens the files through the load task and waits for its end.
    void load(const QStringList& files)
    {
        m_load.setArgs(files, graph::GTimeParam(), false);
        ASSERT_TRUE(tasks()->doTask(&m_load));
        ASSERT_TRUE(settle());
    }
    // A box from the origin with the given sizes.
    QString box(const QString& name, float sx, float sy, float sz)
    {
        const QString p = path(name);
        writeBoxStl(p, 0, 0, 0, sx, sy, sz);
        return p;
    }
    // Shows the panel over the host and loads a 20 x 10 x 4 mm box, picked:
    // the scene the edit panels' tests start from.
    void showOverBox(QWidget& panel)
    {
        panel.show();
        load({box("b.stl", 20, 10, 4)});
    }
    // A closed square of 10 mm, flat: no height at all.
    QString flatSquare(const QString& name)
    {
        const QString p = path(name);
        QFile file(p);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write("solid flat\n"
                   " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 10 0 0\n   vertex 10 10 0\n"
                   "  endloop\n endfacet\n"
                   " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 10 10 0\n   vertex 0 10 0\n"
                   "  endloop\n endfacet\n"
                   " facet normal 0 0 -1\n  outer loop\n   vertex 0 0 0\n   vertex 10 10 0\n   vertex 10 0 0\n"
                   "  endloop\n endfacet\n"
                   " facet normal 0 0 -1\n  outer loop\n   vertex 0 0 0\n   vertex 0 10 0\n   vertex 10 10 0\n"
                   "  endloop\n endfacet\n"
                   "endsolid flat\n");
        return p;
    }
    // A contour-slice model: ten layers of a 10 mm square.
    QString contourSlices(const QString& name)
    {
        auto data = std::make_shared<zqmesh::slc_data_t>();
        data->name = name.toStdString();
        data->minZ = 0.0f;
        data->layerThickness = 0.5f;
        for (int i = 0; i < 10; ++i)
            data->layers.push_back({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}});
        const QString p = path(name);
        EXPECT_EQ(zqmesh::MeshLoader::saveSlcModel(data, p.toStdString(), zqmesh::Matrix4::identity, nullptr,
                                                   nullptr),
                  0);
        return p;
    }
    // A 20 mm cube standing on a support post of the type (0 tree, 1 line,
    // 2 pillar), saved as a project and opened again: the scene then holds
    // the supported cube, picked, and the type the project was made with.
    QString supportedProject(const QString& name, int type)
    {
        load({cube("held.stl")});
        graph::ModelPtrs models;
        graph()->getModelList(models);
        EXPECT_EQ(models.size(), 1u);
        if (models.empty())
            return QString();
        graph()->movePickedModel(0, 0, 5);  // room for the post under it
        QVector3D min, max;
        graph()->getModelAabb(min, max, false);
        attachTestSupport(models[0], type, (min.x() + max.x()) / 2, (min.y() + max.y()) / 2, min.z());
        const QString p = path(name);
        QImage thumbnail;
        m_save.setFileName(thumbnail, p, true);
        EXPECT_TRUE(tasks()->doTask(&m_save));
        EXPECT_TRUE(settle());
        graph()->newProj();
        load({p});
        graph()->pickAll();
        return p;
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    // A click as the user makes it, then the queued reactions.
    static void click(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Types text into a spin box's line and presses Return.
    static void type(QAbstractSpinBox* spin, const QString& text)
    {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> m_host;
    TaskLoadFile m_load;
    TaskSaveFile m_save;
};

// The side menu placed as the overlay places it: 20 pixels from the right
// edge, centred vertically.
class SideMenuTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        m_menu = std::make_unique<MainSideMenu>(m_host.get());
        m_menu->adjustSize();
        m_menu->move(m_host->width() - m_menu->width() - 20, (m_host->height() - m_menu->height()) / 2);
        m_menu->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_menu.reset();
        PanelTest::TearDown();
    }
    SideMenuBtn* btn(MainSideMenu::Button b) { return m_menu->button(b); }

    std::unique_ptr<MainSideMenu> m_menu;
};

#endif
