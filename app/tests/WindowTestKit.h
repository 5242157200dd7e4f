#ifndef APP_TESTS_WINDOWTESTKIT_H
#define APP_TESTS_WINDOWTESTKIT_H

// The main window on a real X display, one per test (and so per process: it
// owns the 3D view, whose context the worker shares).

#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "BoxTestKit.h"
#include "MainWindow.h"
#include "slice/SliceDlgAid.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgSimple.h"
#include "ViewTestKit.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "files/LoadDlgMgr.h"

// Opens a menu of the menu bar and clicks one of its entries, by their texts.
inline bool clickMenu(QMenuBar* bar, const QString& title, const QString& entry)
{
    QAction* top = nullptr;
    for (QAction* a : bar->actions())
        if (a->text().remove('&') == title)
            top = a;
    if (!top || !top->menu())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    if (!spinUntil([menu] { return menu->isVisible(); }, 3000))
        return false;
    for (QAction* a : menu->actions()) {
        if (a->text().remove('&') == entry && a->isVisible() && a->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
            return true;
        }
    }
    menu->close();
    return false;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Before the settings store is first used, so it keeps their settings.
        DataMgr::addTestMachines();
        ConfigMgr* config = Singleton<ConfigMgr>::instance();
        ConfigMgr::useLanguage("en_US");
        config->windowRect = QRect(40, 50, 1210, 820);
    }
    void TearDown() override
    {
        if (m_window) {
            // No save question at the close.
            graph()->newProj();
            if (m_window->isVisible())
                m_window->close();
        }
        delete m_window;
    }
    MainWindow* window()
    {
        if (!m_window)
            m_window = new MainWindow;
        return m_window;
    }
    void showWindow() { showAnsweringMachineChoice(window()); }
    // A key as the user types it into the window. Tests share one display, so
    // the window is made the application's active one first (shortcuts work
    // in the active window only) rather than waiting for the display's focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(window());
        QTest::keyClick(window(), key, modifiers);
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString cube(const QString& name, float x = 0)
    {
        const QString p = path(name);
        writeBoxStl(p, x, 0, 0, x + 20, 20, 20);
        return p;
    }
    // Loads the files as the open dialog would and waits for the run's end.
    bool load(const QStringList& files)
    {
        if (!Singleton<LoadDlgMgr>::instance()->loadFile(files))
            return false;
        return settle(60000);
    }
    static GraphMgr* graph() { return Singleton<GraphMgr>::instance(); }
    static TaskMgr* tasks() { return Singleton<TaskMgr>::instance(); }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    // Every task handed to the worker ended, and what it and this thread queued
    // delivered; false when the worker was still busy after ms.
    bool settle(int ms = 30000) { return m_worker.settle(ms); }
    // The whole screen (the 3D view's drawing included).
    static QImage screenShot()
    {
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }

    QTemporaryDir m_dir;
    WorkerWatch m_worker;
    MainWindow* m_window = nullptr;
    std::shared_ptr<BoxLog> m_boxes = std::make_shared<BoxLog>();
};

#endif
