/*
 * Paints a radio button from four owned images, with m_curPix set by setChecked, the toggled
 * signal, enable changes and hover. Hover changes apply only to an enabled, unchecked button, so a
 * checked one keeps its checked image under the pointer.
 */
#include "kit/ImgRdoBtn.h"

#include "kit/ImgPaint.h"

ImgRdoBtn::ImgRdoBtn(int w, int h, const QString& normal, const QString& checked, const QString& hover,
                     const QString& disable)
    : QRadioButton(nullptr)
    , m_curPix(&m_normalPix)
    , m_normalPix(normal)
    , m_checkedPix(checked)
    , m_hoverPix(hover)
    , m_disablePix(disable)
{
    setFixedSize(w, h);
    // toggled also fires for clicks and for group exclusivity, which keeps the image in step when
    // the check changes without setChecked.
    connect(this, &QAbstractButton::toggled, this, &ImgRdoBtn::onToggle);
}

void ImgRdoBtn::setChecked(bool checked)
{
    // The image is set before the base call, because the base emits toggled only when the state
    // really changes.
    m_curPix = checked ? &m_checkedPix : &m_normalPix;
    update();
    QAbstractButton::setChecked(checked);
}

void ImgRdoBtn::setEnabled(bool enabled)
{
    if (enabled)
        m_curPix = &m_normalPix;
    else
        m_curPix = m_disablePix.isNull() ? &m_normalPix : &m_disablePix;
    QWidget::setEnabled(enabled);
    update();
}

void ImgRdoBtn::setDisabled(bool disabled)
{
    setEnabled(!disabled);
}

void ImgRdoBtn::onToggle(bool checked)
{
    m_curPix = checked ? &m_checkedPix : &m_normalPix;
    update();
}

void ImgRdoBtn::paintEvent(QPaintEvent*)
{
    paintScaledPixmap(this, *m_curPix);
}

void ImgRdoBtn::enterEvent(QEvent* event)
{
    if (isEnabled() && !isChecked()) {
        m_curPix = &m_hoverPix;
        update();
    }
    QRadioButton::enterEvent(event);
}

void ImgRdoBtn::leaveEvent(QEvent* event)
{
    if (isEnabled() && !isChecked()) {
        m_curPix = &m_normalPix;
        update();
    }
    QRadioButton::leaveEvent(event);
}

bool ImgRdoBtn::hitButton(const QPoint& pos) const
{
    // Any press inside the widget counts, not only the parts the style gives to the indicator and
    // label.
    return rect().contains(pos);
}
