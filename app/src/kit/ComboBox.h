#ifndef APP_KIT_COMBOBOX_H
#define APP_KIT_COMBOBOX_H

#include <QComboBox>

#include "kit/GItemDelegate.h"

// The styled drop-down list of the dialogs: rounded frame, own arrow images,
// a popup list three pixels below the box and as wide as it.
class ComboBox : public QComboBox
{
public:
    ComboBox();

    void showPopup() override;
};

// Paints a popup row on a white (or, under the mouse, grey-blue) ground whose
// outer corners are rounded on the first and last rows only.
class ItemDelegate : public GItemDelegate
{
public:
    explicit ItemDelegate(QObject* parent = nullptr) : GItemDelegate(parent, Qt::white, QColor("#eceef4")) {}
};

#endif
