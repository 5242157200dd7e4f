/*
 * Returns Qt style-sheet strings for the dark panel widgets. Only lineStyle and imageBtnStyle
 * build theirs from arguments, using QString::arg. Each call returns a new string, so a caller can
 * append its own rules. URLs that start with a colon name entries in the Qt resource system.
 */
#include "kit/GStyle.h"

QString GStyle::comboBoxStyle()
{
    // The drop-down subcontrol sits at the top right of the padding. The 18 px right padding keeps
    // the text clear of the 15 px arrow area. In the open state the arrow moves one pixel right
    // and down, so it looks pressed.
    return QStringLiteral(
        "QComboBox {color: #ffffff; selection-color: #ffffff; border: 1px solid #232732; border-radius: 4px; "
        "padding: 1px 18px 1px 3px; min-width: 6em;}"
        "QComboBox:editable {background: #232732;}"
        "QComboBox:!editable, QComboBox::drop-down:editable {background: #232732;}"
        "QComboBox:!editable:on, QComboBox::drop-down:editable:on {background: #232732;}"
        "QComboBox::hover {border-color:#0cd98c;}"
        "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top right; width: 15px; "
        "border: 0px;}"
        "QComboBox::down-arrow {image: url(:/gcode_down_arrow);}"
        "QComboBox::down-arrow:hover {image: url(:/gcode_down_arrow_hover);}"
        "QComboBox::down-arrow:disabled {image: url(:/gcode_down_arrow_disable);}"
        "QComboBox::down-arrow:on {top: 1px; left: 1px; image: url(:/gcode_down_arrow_press);}"
        "QComboBox QAbstractItemView {margin-top: 1px; color: #ffffff; border: 0px; border-radius: 4px; "
        "background-color: transparent; outline: 1px solid #0cd98c; outline-radius: 4px;}"
        "QComboBox QAbstractItemView::item {color: #ffffff; background-color: transparent;}");
}

QString GStyle::checkBoxStyle()
{
    // Each checked and unchecked indicator state has its own image. A selector with more
    // pseudo-states is more specific, so the hover, pressed and disabled rules override the plain
    // checked and unchecked ones.
    return QStringLiteral(
        "QCheckBox {spacing: 5px; color: white;}"
        "QCheckBox::indicator:checked {image: url(:/gcode_checkbox_active);}"
        "QCheckBox::indicator:checked:hover {image: url(:/gcode_checkbox_active_hover);}"
        "QCheckBox::indicator:checked:pressed {image: url(:/gcode_checkbox_active_press);}"
        "QCheckBox::indicator:checked:disabled {image: url(:/gcode_checkbox_active_disable);}"
        "QCheckBox::indicator:unchecked {image: url(:/gcode_checkbox_normal);}"
        "QCheckBox::indicator:unchecked:hover {image: url(:/gcode_checkbox_normal_hover);}"
        "QCheckBox::indicator:unchecked:pressed {image: url(:/gcode_checkbox_normal_press);}"
        "QCheckBox::indicator:unchecked:disabled {image: url(:/gcode_checkbox_normal_disable);}");
}

QString GStyle::spinBoxStyle()
{
    // The up and down buttons are 8 by 4 px images placed 4 px inside the top-right and
    // bottom-right corners of the padding box. The 18 px right padding keeps the digits from
    // running under them.
    return QStringLiteral(
        "QSpinBox {color: #ffffff; background: #232732; selection-color: #ffffff; "
        "selection-background-color: #0cd89c; border: 1px solid #232732; border-radius: 4px; "
        "padding: 1px 18px 1px 2px;}"
        "QSpinBox::up-button {top: 4px; right: 4px; subcontrol-origin: padding; subcontrol-position: top right; "
        "width: 8px; height: 4px; background-repeat:no-repeat; image: url(:/gcode_up);}"
        "QSpinBox::up-button:hover {image: url(:/gcode_up_hover);}"
        "QSpinBox::up-button:pressed {image: url(:/gcode_up_press);}"
        "QSpinBox::up-button:disabled {image: url(:/gcode_up_disable);}"
        "QSpinBox::down-button {bottom: 4px; right: 4px; subcontrol-origin: padding; "
        "subcontrol-position: bottom right; width: 8px; height: 4px; background-repeat:no-repeat; "
        "image: url(:/gcode_down);}"
        "QSpinBox::down-button:hover {image: url(:/gcode_down_hover);}"
        "QSpinBox::down-button:pressed {image: url(:/gcode_down_press);}"
        "QSpinBox::down-button:disabled {image: url(:/gcode_down_disable);}");
}

QString GStyle::sliderStyle()
{
    // The 12 px handle with -3 px margins reaches 3 px past the 6 px groove on every side, and the
    // slider's 3 px side margins leave room for that overhang. The sub-page is painted like the
    // groove, so the filled part looks the same as the rest.
    return QStringLiteral(
        "QSlider {border-style: none; margin-left: 3px; margin-right: 3px;}"
        "QSlider::groove:horizontal, QSlider::sub-page:horizontal {background: #232732; height: 6px; "
        "border-radius: 2px;}"
        "QSlider::handle:horizontal {width: 12px; height: 12px; margin: -3px -3px -3px -3px; border-radius: 6px; "
        "background: QRadialGradient(cx:0.5, cy:0.5, radius:1, stop: 0 #0cd89c);}"
        "QSlider::handle:horizontal:hover {background: qradialgradient(cx:0.5, cy:0.5, radius:1, "
        "stop: 0 #0cd89c);}");
}

QString GStyle::labelStyle()
{
    return QStringLiteral("QLabel {padding: 1px 0px 1px 0px; color: white;}");
}

QString GStyle::lineStyle(const QString& color)
{
    // The colour is inserted as given, so "#232732" yields QFrame {border: 0px; background:
    // #232732;}.
    return QStringLiteral("QFrame {border: 0px; background: %1;}").arg(color);
}

QString GStyle::imageBtnStyle(const QString& normal, const QString& hover, const QString& pressed,
                              const QString& disabled)
{
    // The normal image is always set, and with a transparent background and no border that image
    // is all that shows.
    QString style = QStringLiteral(
                        "QPushButton {background:rgba(0,0,0,0); border:none; background-image: url(%1); "
                        "background-repeat:no-repeat;}")
                        .arg(normal);
    // Each non-empty path appends one state rule, so a call that gives only a hover image yields
    // two rules in all.
    if (!hover.isEmpty())
        style += QStringLiteral("QPushButton:hover {background-image: url(%1);}").arg(hover);
    if (!pressed.isEmpty())
        style += QStringLiteral("QPushButton:pressed {background-image: url(%1);}").arg(pressed);
    if (!disabled.isEmpty())
        style += QStringLiteral("QPushButton:disabled {background-image: url(%1);}").arg(disabled);
    return style;
}
