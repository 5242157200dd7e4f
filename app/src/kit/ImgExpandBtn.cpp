/*
 * Paints a radio button from one of five owned images and adds a third click stage: the first
 * click checks it and makes it ready, the next expands it, the one after collapses it. m_curPix
 * picks the image to paint; the toggled and clicked signals, mouse moves and leaving the widget
 * repoint it. toggled runs onToggle before clicked runs onClick, so onClick sees the checked state
 * that the click produced. Expanding or collapsing by click emits readyed, and the group passes it
 * on to its other members so that any of them can expand on its first click.
 */
#include "kit/ImgExpandBtn.h"

#include <QMouseEvent>

#include "kit/ImgPaint.h"

// The hitW by hitH area, anchored at the top-left corner, is the only part that can be clicked; w
// and h size the whole widget.
ImgExpandBtn::ImgExpandBtn(int w, int h, int hitW, int hitH, const QString& normal, const QString& checked,
                           const QString& hover, const QString& expand, const QString& disable)
    : QRadioButton(nullptr)
    , m_hitRect(0, 0, hitW, hitH)
    , m_curPix(&m_normalPix)
    , m_normalPix(normal)
    , m_checkedPix(checked)
    , m_hoverPix(hover)
    , m_expandPix(expand)
    , m_disablePix(disable)
{
    setFixedSize(w, h);
    connect(this, &QAbstractButton::clicked, this, &ImgExpandBtn::onClick);
    connect(this, &QAbstractButton::toggled, this, &ImgExpandBtn::onToggle);
}

void ImgExpandBtn::show(QPixmap* pix)
{
    m_curPix = pix;
    update();
}

void ImgExpandBtn::setChecked(bool checked)
{
    if (checked) {
        // Checking by code also makes the button ready, so the next click expands it instead of
        // only readying it.
        m_readyed = true;
        m_curPix = &m_checkedPix;
    } else {
        m_curPix = &m_normalPix;
    }
    update();
    // The base call comes last: if the state changes it emits toggled, and onToggle then shows the
    // checked image, or on uncheck clears readiness and expansion.
    QAbstractButton::setChecked(checked);
}

void ImgExpandBtn::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    // Re-enabling always shows the normal image, even on a checked button, until the next move or
    // toggle.
    if (enabled || m_disablePix.isNull())
        m_curPix = &m_normalPix;
    else
        m_curPix = &m_disablePix;
    QWidget::setEnabled(enabled);
    update();
}

void ImgExpandBtn::setDisabled(bool disabled)
{
    setEnabled(!disabled);
}

void ImgExpandBtn::setExpanded(bool expand)
{
    if (expand == m_expanded)
        return;
    if (expand) {
        // The base emits toggled, and onToggle shows the checked image; the expand image is set
        // afterwards so it replaces it. Only readyed is emitted here, not expanded.
        QAbstractButton::setChecked(true);
        m_readyed = true;
        m_curPix = &m_expandPix;
    } else {
        m_curPix = &m_checkedPix;
    }
    m_expanded = expand;
    emit readyed(expand);
    update();
}

void ImgExpandBtn::setHitSize(int h, int w)
{
    m_hitRect.setSize(QSize(w, h));
}

void ImgExpandBtn::setReadyed(bool ready)
{
    m_readyed = ready;
}

void ImgExpandBtn::updateExpandPix()
{
    // Used when a click has collapsed the button but left its expand image in place and the
    // pointer is no longer over it.
    if (!m_hovered && m_curPix == &m_expandPix)
        show(&m_checkedPix);
}

void ImgExpandBtn::onToggle(bool checked)
{
    if (checked) {
        show(&m_checkedPix);
        return;
    }
    // Losing the check, as when a group peer is checked, ends expansion and readiness; readyed is
    // not emitted.
    if (m_expanded) {
        m_expanded = false;
        emit expanded(false);
    }
    m_readyed = false;
    show(&m_normalPix);
}

void ImgExpandBtn::onClick()
{
    // Trace from unchecked: click 1 checks and readies; click 2 expands; click 3 collapses; click
    // 4 expands again, because readiness survives the collapse.
    if (m_expanded) {
        // The image is left for the next mouse move or leave to correct.
        m_expanded = false;
        emit expanded(false);
        emit readyed(false);
    } else if (!m_readyed) {
        if (isChecked())
            m_readyed = true;
    } else {
        m_expanded = true;
        show(&m_expandPix);
        emit expanded(true);
        emit readyed(true);
    }
}

void ImgExpandBtn::paintEvent(QPaintEvent*)
{
    paintScaledPixmap(this, *m_curPix);
}

void ImgExpandBtn::mouseMoveEvent(QMouseEvent* event)
{
    // Not passed on to the base class: the images alone follow the pointer.
    m_hovered = true;
    if (m_expanded)
        return;
    // Inside the hit area a checked button previews its expand image and an unchecked one shows
    // its hover image.
    const bool inside = m_hitRect.contains(event->pos());
    QPixmap* pix;
    if (inside)
        pix = isChecked() ? &m_expandPix : &m_hoverPix;
    else
        pix = isChecked() ? &m_checkedPix : &m_normalPix;
    if (pix != m_curPix)
        show(pix);
}

void ImgExpandBtn::leaveEvent(QEvent* event)
{
    m_hovered = false;
    if (isEnabled() && !m_expanded)
        show(isChecked() ? &m_checkedPix : &m_normalPix);
    QRadioButton::leaveEvent(event);
}

bool ImgExpandBtn::hitButton(const QPoint& pos) const
{
    // Example: a 100 by 40 widget with an 80 by 40 hit area accepts x from 0 to 79 only.
    return m_hitRect.contains(pos);
}

ExpandBtnGrp::ExpandBtnGrp(QObject* parent)
    : QButtonGroup(parent)
{
}

void ExpandBtnGrp::addButton(ImgExpandBtn* btn)
{
    addButton(btn, -1);
}

void ExpandBtnGrp::addButton(ImgExpandBtn* btn, int id)
{
    // Seeds readiness from the check state, so a button that is already checked expands on its
    // first click.
    btn->setReadyed(btn->isChecked());
    connect(btn, &ImgExpandBtn::readyed, this, &ExpandBtnGrp::onReady);
    QButtonGroup::addButton(btn, id);
}

void ExpandBtnGrp::removeButton(ImgExpandBtn* btn)
{
    disconnect(btn, nullptr, this, nullptr);
    QButtonGroup::removeButton(btn);
}

void ExpandBtnGrp::onReady(bool ready)
{
    // The sender is skipped, and so is any member that is not an ImgExpandBtn.
    QObject* from = sender();
    for (QAbstractButton* button : buttons()) {
        if (button == from)
            continue;
        if (auto* expandBtn = qobject_cast<ImgExpandBtn*>(button))
            expandBtn->setReadyed(ready);
    }
}
