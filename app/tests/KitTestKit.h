#ifndef APP_TESTS_KITTESTKIT_H
#define APP_TESTS_KITTESTKIT_H

// Helpers for widget tests of the kit: state images of the test's own making
// and synthetic mouse and hover events delivered straight to a widget.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// One solid-colour PNG per state name in a temporary folder; path(name) gives its file.
class StateImages
{
public:
    void add(const QString& name, QColor colour, int w = 16, int h = 16)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(path(name), "PNG"));
    }
    QString path(const QString& name) const { return m_dir.filePath(name + ".png"); }

private:
    QTemporaryDir m_dir;
};

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
                                      ? Qt::MouseButtons(type == QEvent::MouseMove ? button : Qt::NoButton)
                                      : Qt::MouseButtons(button);
    QMouseEvent ev(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void sendHover(QWidget* w, bool enter)
{
    QEvent ev(enter ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(w, &ev);
}

// The colour of the widget's rendering at a point, without any window background.
inline QColor renderedAt(QWidget* w, QPoint at)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img.pixelColor(at);
}

#endif
