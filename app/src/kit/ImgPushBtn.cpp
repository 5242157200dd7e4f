/*
 * Paints a push button from four owned images, with m_curPix choosing one and each mouse or enable
 * change repointing it before a repaint. Pressing shows the pressed image; releasing shows the
 * hover image over the button and the normal one elsewhere; leaving the widget or dragging off it
 * falls back to normal.
 */
#include "kit/ImgPushBtn.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/ImgPaint.h"

ImgPushBtn::ImgPushBtn(int w, int h, const QString& normal, const QString& press, const QString& hover,
                       const QString& disable)
    : QAbstractButton(nullptr)
    , m_curPix(&m_normalPix)
    , m_normalPix(normal)
    , m_pressPix(press)
    , m_hoverPix(hover)
    , m_disablePix(disable)
{
    setFixedSize(w, h);
}

void ImgPushBtn::setEnabled(bool enabled)
{
    // Unlike the expand button there is no early return, so repeating the current state still
    // resets the image.
    if (enabled)
        m_curPix = &m_normalPix;
    else
        m_curPix = m_disablePix.isNull() ? &m_normalPix : &m_disablePix;
    QWidget::setEnabled(enabled);
    update();
}

void ImgPushBtn::setDisabled(bool disabled)
{
    setEnabled(!disabled);
}

void ImgPushBtn::resetImage(const QString& normal, const QString& press, const QString& hover,
                            const QString& disable)
{
    // Loading in place keeps m_curPix on the same slot, so the current state shows its new image
    // at the repaint.
    m_normalPix.load(normal);
    m_pressPix.load(press);
    m_hoverPix.load(hover);
    // load() keeps the old image when a path fails; an empty path must empty the slot.
    if (disable.isEmpty())
        m_disablePix = QPixmap();
    else
        m_disablePix.load(disable);
    update();
}

void ImgPushBtn::show(QPixmap* pix)
{
    m_curPix = pix;
    update();
}

void ImgPushBtn::paintEvent(QPaintEvent*)
{
    paintScaledPixmap(this, *m_curPix);
}

void ImgPushBtn::enterEvent(QEvent* event)
{
    if (isEnabled())
        show(&m_hoverPix);
    QAbstractButton::enterEvent(event);
}

void ImgPushBtn::leaveEvent(QEvent* event)
{
    if (isEnabled())
        show(&m_normalPix);
    QAbstractButton::leaveEvent(event);
}

void ImgPushBtn::mousePressEvent(QMouseEvent* event)
{
    show(&m_pressPix);
    QAbstractButton::mousePressEvent(event);
}

void ImgPushBtn::mouseMoveEvent(QMouseEvent* event)
{
    // While the button is pressed, dragging outside the widget drops the pressed image.
    if (!rect().contains(event->pos()))
        show(&m_normalPix);
    QAbstractButton::mouseMoveEvent(event);
}

void ImgPushBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // Without a hitButton override this is the widget rectangle.
    show(hitButton(event->pos()) ? &m_hoverPix : &m_normalPix);
    QAbstractButton::mouseReleaseEvent(event);
}
