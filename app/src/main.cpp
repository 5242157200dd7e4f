#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

#ifdef QUILLON_GRAPHICS_DRIVER
#include <dlfcn.h>
#endif

#include "Application.h"
#include "Log.h"
#include "MainWindow.h"
#include "Startup.h"
#include "back/base/TaskMgr.h"
#include "kit/TooltipEventFilter.h"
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

// Test runs set TESSOR_DUVIRE_TEST_SETTLE: a test that sets the property
// _TESSOR_DUVIRE_SETTLE of a top-level window to a number gets the window's
// icon text "settled <number>" once the program has handled every event that
// came before (the test's input among them) and drawn what followed from it.
// The answer travels on the connection that drew, after the drawing: once the
// test reads it, the X server has drawn everything before it too.
class TestSettle : public QObject, public QAbstractNativeEventFilter {
public:
    static void arm()
    {
        if (!qEnvironmentVariableIsSet("TESSOR_DUVIRE_TEST_SETTLE") || QGuiApplication::platformName() != "xcb")
            return;
        // A connection of its own for the property's name and value: Qt's is not public.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        const char name[] = "_TESSOR_DUVIRE_SETTLE";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (!atom) {
            xcb_disconnect(connection);
            return;
        }
        // Lives as long as the application object.
        auto* settle = new TestSettle(connection, atom->atom);
        qApp->installNativeEventFilter(settle);
        qApp->installEventFilter(settle);
        free(atom);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom == m_atom && change->state == XCB_PROPERTY_NEW_VALUE) {
            m_asked.push_back(change->window);
            m_idle.start();
        }
        return false;
    }

    ~TestSettle() override { xcb_disconnect(m_connection); }

protected:
    // Counts what the event loop delivers, but for the look's own timer.
    bool eventFilter(QObject* watched, QEvent*) override
    {
        if (watched != &m_idle)
            ++m_delivered;
        return false;
    }

private:
    TestSettle(xcb_connection_t* connection, xcb_atom_t atom) : QObject(qApp), m_connection(connection), m_atom(atom)
    {
        // One timer, kept: a single-shot timer of its own would wait in the event
        // queue for its deletion, and the loop would never look idle.
        m_idle.setSingleShot(true);
        m_idle.setInterval(0);
        QObject::connect(&m_idle, &QTimer::timeout, this, [this] { answerWhenIdle(); });
    }

    // Once nothing is left to do: the event loop holds no input, posted event
    // (layouts, repaints) or due timer, or what it holds is not delivered (the
    // deletions a nested loop, such as a modal dialog's, leaves to the outer
    // one): nothing was delivered since the last look.
    void answerWhenIdle()
    {
        if (m_asked.empty())
            return;
        const bool quiet =
            !QAbstractEventDispatcher::instance()->hasPendingEvents() || m_delivered == m_deliveredAtLook;
        m_deliveredAtLook = m_delivered;
        if (!quiet) {
            m_idle.start();
            return;
        }
        const std::vector<xcb_window_t> asked = std::move(m_asked);
        m_asked.clear();
        for (xcb_window_t window : asked) {
            xcb_get_property_reply_t* value = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, m_atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (value && xcb_get_property_value_length(value) == 4) {
                const quint32 number = *static_cast<const quint32*>(xcb_get_property_value(value));
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (widget->internalWinId() == window)
                        widget->setWindowIconText(QStringLiteral("settled %1").arg(number));
            }
            free(value);
        }
        // Qt sends its requests when the loop next waits: the answer must go now.
        QGuiApplication::sync();
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_atom;
    std::vector<xcb_window_t> m_asked;
    QTimer m_idle;
    quint64 m_delivered = 0;
    quint64 m_deliveredAtLook = 0;
};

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
    TestSettle::arm();
    return runGuarded([&app]() {
        useStoredLanguage();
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
