/*
 * Builds the shared one-field layout: a centred label-and-field row spaced 24 pixels apart, above
 * the OK button centred on its own row, installed as the layout of content.
 */
#include "sidemenu/SideDlgKit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/WidgetUtils.h"

void layOutLabelField(QWidget* content, QWidget* label, QWidget* field, QWidget* ok)
{
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignHCenter);
    row->setSpacing(24);
    row->addWidget(label);
    row->addWidget(field);
    // Qt does not install a second layout on a widget, so content must not already have one.
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(32);
    layout->addLayout(row);
    layout->addLayout(WidgetUtils::newCenterWgtsLayout(ok, QBoxLayout::LeftToRight));
}
