/*
 * A push button that opens its URL with the desktop's handler on a mouse press, before the base
 * handles that press. It shows a pointing hand while the pointer is over it.
 */
#include "kit/LinkButton.h"

#include <QDesktopServices>

LinkButton::LinkButton(QWidget* parent)
    : QPushButton(parent)
{
}

void LinkButton::setUrl(const QString& url)
{
    m_url = QUrl(url, QUrl::TolerantMode);
}

void LinkButton::enterEvent(QEvent* event)
{
    setCursor(Qt::PointingHandCursor);
    QPushButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QPushButton::leaveEvent(event);
}

void LinkButton::mousePressEvent(QMouseEvent* event)
{
    // Opens on the press itself, for any mouse button, not on a completed click.
    QDesktopServices::openUrl(m_url);
    QPushButton::mousePressEvent(event);
}
