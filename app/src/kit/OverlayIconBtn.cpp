/*
 * Keeps a push button's icon in step with its state. Presses, moves, releases and enable changes
 * pick one of three icons through showIcon, which also records the choice for shownIcon. The style
 * sheet is rebuilt from the corner flags and the press colour whenever that colour changes.
 */
#include "kit/OverlayIconBtn.h"

#include <QEvent>
#include <QMouseEvent>

OverlayIconBtn::OverlayIconBtn(const QString& normalIcon, const QString& pressIcon, const QString& disableIcon,
                               bool leftTop, bool leftBottom, bool rightTop, bool rightBottom)
    : QPushButton(nullptr)
    , m_normalIcon(normalIcon)
    , m_pressIcon(pressIcon)
    , m_disableIcon(disableIcon)
    , m_leftTop(leftTop)
    , m_leftBottom(leftBottom)
    , m_rightTop(rightTop)
    , m_rightBottom(rightBottom)
{
    showIcon(Shown::Normal);
    setupStyleSheet();
}

void OverlayIconBtn::setupStyleSheet()
{
    auto radius = [](bool round) { return round ? QStringLiteral("4px") : QStringLiteral("0px"); };
    // Example: with only leftTop set, the top-left corner gets 4px and the other three get 0px.
    // The multi-argument arg fills %1 to %5 in one pass.
    setStyleSheet(QStringLiteral("QPushButton { color: #000000; background-color: #ffffff; border: none;"
                                 " border-top-left-radius: %1; border-top-right-radius: %2;"
                                 " border-bottom-left-radius: %3; border-bottom-right-radius: %4;"
                                 " padding-left: 24px; padding-right: 24px; height: 40px; icon-size: 40px 40px; }"
                                 "QPushButton:hover { background-color: #f4f4f4; }"
                                 "QPushButton:pressed, QPushButton:checked { color: #ffffff; background-color: %5; }"
                                 "QPushButton:disabled { color: #d9dbde; }")
                      .arg(radius(m_leftTop), radius(m_rightTop), radius(m_leftBottom), radius(m_rightBottom),
                           m_pressBgColor));
}

void OverlayIconBtn::setIcons(const QString& normalIcon, const QString& pressIcon, const QString& disableIcon)
{
    m_normalIcon = QIcon(normalIcon);
    m_pressIcon = QIcon(pressIcon);
    m_disableIcon = QIcon(disableIcon);
    showStateIcon();
}

void OverlayIconBtn::setPressBackgroundColor(const QString& colour)
{
    m_pressBgColor = colour;
    setupStyleSheet();
}

// QAbstractButton::setChecked is not virtual, so the icon follows only calls made through this
// type. The icon changes before the base emits toggled.
void OverlayIconBtn::setChecked(bool checked)
{
    if (!isCheckable())
        return;
    showIcon(checked ? Shown::Pressed : Shown::Normal);
    QPushButton::setChecked(checked);
}

void OverlayIconBtn::showIcon(Shown which)
{
    m_shown = which;
    switch (which) {
    case Shown::Normal: setIcon(m_normalIcon); break;
    case Shown::Pressed: setIcon(m_pressIcon); break;
    case Shown::Disabled: setIcon(m_disableIcon); break;
    }
}

// Disabled outranks held down; when neither applies, the normal icon shows.
void OverlayIconBtn::showStateIcon()
{
    if (!isEnabled())
        showIcon(Shown::Disabled);
    else if (isDown())
        showIcon(Shown::Pressed);
    else
        showIcon(Shown::Normal);
}

void OverlayIconBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        showIcon(Shown::Pressed);
    QPushButton::mousePressEvent(event);
}

void OverlayIconBtn::mouseMoveEvent(QMouseEvent* event)
{
    // Qt also sends moves with no button held (after a modal dialog that the
    // button opened closes): those are no press.
    const bool held = event->buttons() & Qt::LeftButton;
    // Example: held on an unchecked button and dragged out, the icon turns normal; dragged back
    // in, it turns pressed again.
    const bool pressed = (held && hitButton(event->pos())) || (isCheckable() && isChecked());
    showIcon(pressed ? Shown::Pressed : Shown::Normal);
    QPushButton::mouseMoveEvent(event);
}

void OverlayIconBtn::mouseReleaseEvent(QMouseEvent* event)
{
    bool pressed;
    // A release inside toggles a checkable button in the base call below, so the icon shows the
    // coming state. Released on a checked one, it turns normal.
    if (hitButton(event->pos()))
        pressed = isCheckable() && !isChecked();  // about to become checked
    else
        pressed = isCheckable() && isChecked();
    showIcon(pressed ? Shown::Pressed : Shown::Normal);
    QPushButton::mouseReleaseEvent(event);
}

void OverlayIconBtn::changeEvent(QEvent* event)
{
    // Enabling shows the normal icon unless the button is down; disabling shows the disabled one.
    if (event->type() == QEvent::EnabledChange)
        showStateIcon();
    QPushButton::changeEvent(event);
}
