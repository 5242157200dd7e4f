/*
 * Draws the side menu's image buttons and their balloon tips. The balloon is a QLabel parented to
 * the widget given to the constructor. It is shown just left of the button on hover, hidden on
 * leave or hide, and painted through an event filter instead of as a plain label. SideMenuRadioBtn
 * adds an expanded flag that each click flips and that is cleared when another button takes the
 * check.
 */
#include "sidemenu/SideMenuBtn.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

SideMenuBtn::SideMenuBtn(QWidget* parent, const QString& normal, const QString& pressed, const QString& disabled)
    : QPushButton(nullptr)
    , m_label(parent)
{
    initialize(normal, pressed, disabled);
}

SideMenuBtn::~SideMenuBtn()
{
    // The label is a member: its Qt parent must not delete it as well.
    m_label.setParent(nullptr);
}

void SideMenuBtn::initialize(const QString& normal, const QString& pressed, const QString& disabled)
{
    // %1 is the normal image, %2 the pressed image, which the checked state shares so a selected
    // radio button looks pressed, and %3 the disabled image.
    setStyleSheet(QStringLiteral("QPushButton { border-image: url(%1); border-radius: 4px; }"
                                 "QPushButton:pressed, QPushButton:checked { border-image: url(%2); }"
                                 "QPushButton:disabled { border-image: url(%3); }")
                      .arg(normal, pressed, disabled));
    m_label.setStyleSheet(QStringLiteral("padding: 0px 12px 0px 12px; margin-right: 10px;"));
    setFixedSize(50, 50);
    m_label.setFixedHeight(50);
    m_label.hide();
    // Routes the label's paint events to eventFilter, which draws the balloon.
    m_label.installEventFilter(this);
}

void SideMenuBtn::setToolTip(const QString& text)
{
    m_label.setText(text);
}

bool SideMenuBtn::eventFilter(QObject* obj, QEvent* event)
{
    if (obj == &m_label && event->type() == QEvent::Paint) {
        paintBalloon();
        // Returning true skips QLabel's own painting, so the text is not drawn twice.
        return true;
    }
    return QPushButton::eventFilter(obj, event);
}

void SideMenuBtn::paintBalloon()
{
    const int w = m_label.width();
    const int h = m_label.height();
    QPainter painter(&m_label);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#eeeeee"));
    // The body spans y 10 to h − 10, which is 10 to 40 at the fixed 50-pixel height. The right 10
    // pixels are left for the arrow, whose tip at (w − 5, 25) sits at mid-height.
    painter.drawRoundedRect(QRect(0, 10, w - 10, h - 20), 4, 4);
    QPainterPath arrow;
    arrow.moveTo(w - 11, 19);
    arrow.lineTo(w - 5, 25);
    arrow.lineTo(w - 11, 31);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    // Restores the default pen for the text, centred in the body's width rather than over the
    // arrow.
    painter.setPen(QPen());
    painter.drawText(QRect(0, 0, w - 10, h), Qt::AlignCenter, m_label.text());
}

void SideMenuBtn::enterEvent(QEvent* event)
{
    if (isEnabled()) {
        // The size hint includes the stylesheet padding and margin, so the balloon fits its text.
        const int w = m_label.sizeHint().width();
        m_label.setFixedWidth(w);
        // Takes the button's top-left corner, shifted left by the balloon width, so the balloon's
        // right edge meets the button's left edge.
        const QPoint global = mapToGlobal(QPoint(-w, 0));
        QWidget* host = m_label.parentWidget();
        // Without a parent, the label is a top-level window and is positioned in global
        // coordinates.
        m_label.move(host ? host->mapFromGlobal(global) : global);
        m_label.show();
        m_label.raise();
    }
    QPushButton::enterEvent(event);
}

void SideMenuBtn::leaveEvent(QEvent* event)
{
    m_label.hide();
    QPushButton::leaveEvent(event);
}

void SideMenuBtn::hideEvent(QHideEvent* event)
{
    m_label.hide();
    QPushButton::hideEvent(event);
}

void SideMenuBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        emit enabledChanged(isEnabled());
    QPushButton::changeEvent(event);
}

SideMenuRadioBtn::SideMenuRadioBtn(QWidget* parent, const QString& normal, const QString& pressed,
                                   const QString& disabled)
    : SideMenuBtn(parent, normal, pressed, disabled)
{
    setCheckable(true);
    // Qt lets only one auto-exclusive button among the same parent's children be checked at a
    // time.
    setAutoExclusive(true);
    // Queued, so the click's own toggle (which closes the old panel) comes first.
    connect(this, &QAbstractButton::clicked, this, &SideMenuRadioBtn::onClicked, Qt::QueuedConnection);
    connect(this, &QAbstractButton::toggled, this, &SideMenuRadioBtn::onToggled);
}

void SideMenuRadioBtn::setExpand(bool expand)
{
    // Setting the same state again emits nothing.
    if (expand == m_expand)
        return;
    m_expand = expand;
    emit expandChanged(expand);
}

void SideMenuRadioBtn::onClicked()
{
    // Because this runs queued, it comes after the toggles. Clicking an unchecked button checks it
    // and flips false to true, opening the panel; clicking it again closes it.
    m_expand = !m_expand;
    emit expandChanged(m_expand);
}

void SideMenuRadioBtn::onToggled(bool checked)
{
    // When another button takes the check, this one closes its panel; its click handler never
    // runs, so the flag stays false.
    if (!checked && m_expand) {
        m_expand = false;
        emit expandChanged(false);
    }
}
