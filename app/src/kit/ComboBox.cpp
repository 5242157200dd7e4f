/*
 * Builds the light drop-down of the dialogs from a style sheet, the shared row delegate and a
 * popup container with no window frame or shadow, so only the rounded list view shows. showPopup
 * lets the base class open and place the list first. It then moves the container just under the
 * box and gives it the box's width.
 */
#include "kit/ComboBox.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QLayout>
#include <QSpacerItem>

ComboBox::ComboBox()
    : QComboBox(nullptr)
{
    // combobox-popup: 0 asks the style for a plain scrolling list rather than a menu-style popup,
    // and the view's transparent background lets the delegate's rounded rows show through.
    setStyleSheet(QStringLiteral(
        "QComboBox { padding: 4px 4px 4px 4px; border: 1px solid #dfe2e5; border-radius: 4px; height: 24px;"
        " background: white; combobox-popup: 0; }"
        "QComboBox:hover { border-color: #0cd89c; }"
        "QComboBox:disabled { background-color: #f0f1f2; }"
        "QComboBox::drop-down { width: 24px; border: none; }"
        "QComboBox::down-arrow { image: url(:/cmb-down); }"
        "QComboBox::down-arrow:hover { image: url(:/cmb-downHover); }"
        "QComboBox::down-arrow:pressed { image: url(:/cmb-downPress); }"
        "QComboBox::down-arrow:disabled { image: url(:/cmb-downDisable); }"
        "QComboBox::down-arrow:on { image: url(:/cmb-downOn); }"
        "QComboBox QAbstractItemView { background-color: transparent; margin: 0px; border: 1px solid #dfe2e5;"
        " border-radius: 4px; outline: 0px; }"
        "QComboBox QAbstractItemView::item { color: #333333; background-color: transparent; height: 32px; }"));
    setItemDelegate(new ItemDelegate(this));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Only the rounded view shows: the popup container is made see-through and
    // its scroll arrows' spaces shrink to nothing.
    QFrame* container = findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    // Without a direct QFrame child there is nothing to restyle, and the popup keeps Qt's own
    // frame.
    if (!container)
        return;
    container->setAttribute(Qt::WA_TranslucentBackground);
    // Setting window flags hides a widget, which does no harm here because the container is only
    // shown by showPopup.
    container->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    if (QLayout* layout = container->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            if (QSpacerItem* spacer = layout->itemAt(i)->spacerItem())
                spacer->changeSize(0, 0);
        // Invalidating makes the zero-sized spacers take effect at the next layout pass.
        layout->invalidate();
    }
}

void ComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget* container = view()->parentWidget();
    if (!container)
        return;
    // For example, a 28 px high box puts the list's top 31 px below the box's top edge, in global
    // coordinates.
    container->move(mapToGlobal(QPoint(0, height() + 3)));
    container->resize(width(), container->height());
}
