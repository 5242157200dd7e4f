#ifndef APP_KIT_GITEMDELEGATE_H
#define APP_KIT_GITEMDELEGATE_H

#include <QColor>
#include <QStyledItemDelegate>

// Rows of a drop-down list: filled (the selected one in its own colour), the
// first row with round top corners, the last with round bottom corners, square
// corners between rows. Dark with the accent colour for a GComboBox by default.
class GItemDelegate : public QStyledItemDelegate
{
public:
    explicit GItemDelegate(QObject* parent = nullptr, const QColor& fill = QColor(35, 39, 50),
                           const QColor& selectedFill = QColor(12, 217, 140))
        : QStyledItemDelegate(parent), m_fill(fill), m_selectedFill(selectedFill)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor m_fill;
    QColor m_selectedFill;
};

#endif
