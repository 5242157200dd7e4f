#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <memory>

#ifdef QUILLON_GRAPHICS_DRIVER
#include <dlfcn.h>
#endif

#include "Application.h"
#include "Log.h"
#include "MainWindow.h"
#include "Startup.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "workspace/PrefDlg.h"

namespace {

// Test runs set TESSOR_DUVIRE_TEST_CLOSE_MS: after that many milliseconds the
// open modal box, or else every top-level window, is closed as a user would,
// each logged as "test close: <title>[: <message>]". A closed modal box (the
// machine choice of a first start, say) re-arms it, so the windows follow.
void testClose(int ms)
{
    QTimer::singleShot(ms, qApp, [ms]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QString line = "test close: " + modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                line += ": " + box->text();
            qInfo("%s", qUtf8Printable(line));
            modal->close();
            testClose(ms);
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                qInfo("test close: %s", qUtf8Printable(window->windowTitle()));
                window->close();
            }
        }
    });
}

void armTestClose()
{
    bool set = false;
    const int ms = qEnvironmentVariableIntValue("TESSOR_DUVIRE_TEST_CLOSE_MS", &set);
    if (set)
        testClose(ms);
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef QUILLON_GRAPHICS_DRIVER
    // Sanitizer builds only: the OpenGL driver stays loaded to the end, so that the leak
    // check can tell its allocations (which outlive it) from the program's.
    dlopen(QUILLON_GRAPHICS_DRIVER, RTLD_LAZY | RTLD_NODELETE);
#endif
    qInstallMessageHandler(onShowMsg);
    zqmesh::setLogSink({&onLibraryLog, nullptr});
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
    Application app(argc, argv);
    armTestClose();
    return runGuarded([&app]() {
        // Lives until the process ends.
        app.installEventFilter(new TooltipEventFilter);
        app.initialize();
        reopenPrintf();
        clearOldPrinterLogs();
        {
            // Shown only when wanted and the driver lacks OpenGL 2.1.
            OglExceptDlg notice(nullptr);
            notice.exec();
        }

        std::unique_ptr<MainWindow> window(new MainWindow);
        window->show();
        window->loadArgFile();
        const int result = app.exec();
        // The worker draws in a context shared with the window's: the window
        // goes only once the worker thread has ended.
        Singleton<TaskMgr>::instance()->exit(-1);
        window.reset();
        return result;
    });
}
