#ifndef APP_TESTS_APPTESTENV_H
#define APP_TESTS_APPTESTENV_H

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The owner of the test kits' pollers (whenModal and the like): once a test has ended,
// those its steps left waiting are stopped (AppTestMain.cpp), so that in a process its
// suite shares none acts on a later test's windows with what the ended test left.
inline QObject* testPollers()
{
    static QObject* owner = new QObject;
    return owner;
}

inline void stopTestPollers()
{
    const QObjectList pollers = testPollers()->children();
    qDeleteAll(pollers);
}

// Runs act on the first modal widget that shows up (polling the event loop of
// whatever exec() is running), at most once, giving up after timeoutMs. The
// act usually reads the dialog and then closes it through its buttons.
inline void whenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000)
{
    auto* timer = new QTimer(testPollers());
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, act]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        } else if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Records the windows shown while it lives, as they show, and closes each
// through the event loop as a user would at once: nothing polls, so nothing is
// missed however slow the machine is.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QList<QWidget*> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            shown << static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(watched, "close", Qt::QueuedConnection);
        }
        return false;
    }
};

// Writes a file whole (its folder made first); whether all of it was written.
inline bool writeBytes(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#endif
