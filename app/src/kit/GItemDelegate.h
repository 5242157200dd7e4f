#ifndef APP_KIT_GITEMDELEGATE_H
#define APP_KIT_GITEMDELEGATE_H

#include <QStyledItemDelegate>

// Rows of a GComboBox list: filled dark (the selected one in the accent
// colour), the first row with round top corners, the last with round bottom
// corners, square corners between rows.
class GItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

#endif
