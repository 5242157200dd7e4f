#include "kit/GComboBox.h"

#include <QEvent>
#include <QFrame>

#include "kit/GItemDelegate.h"
#include "kit/GStyle.h"

GComboBox::GComboBox() : QComboBox(nullptr)
{
    setStyleSheet(GStyle::comboBoxStyle());
    // Owned by the box: it dies with it.
    setItemDelegate(new GItemDelegate(this));
    // Setting the delegate made the list's container; it draws no window
    // frame or shadow of its own, the rows paint everything.
    if (QWidget* container = listContainer()) {
        container->setAttribute(Qt::WA_TranslucentBackground);
        container->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    }
}

QWidget* GComboBox::listContainer() const
{
    return findChild<QFrame*>();
}

void GComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget* container = listContainer();
    if (!container)
        return;
    // Installing the same filter again has no further effect.
    container->installEventFilter(this);
    container->move(mapToGlobal(QPoint(0, height())));
    container->resize(width(), container->height() + height());
}

bool GComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched == listContainer()) {
        event->accept();
        return true;
    }
    return false;
}
