/*
 * Fills each row's shape in the normal or selected colour, then lets the standard delegate draw
 * the text on top.
 */
#include "kit/GItemDelegate.h"

#include <QPainter>
#include <QPainterPath>

void GItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(r, 4, 4);
    // Square patches over the corners that join a neighbouring row.
    if (index.row() != 0)
        path.addRect(r.left(), r.top(), r.width(), 4);
    // For example, in a three-row list only the top of row 0 and the bottom of row 2 stay rounded,
    // while row 1 gets both patches and is fully square.
    if (index.row() + 1 != index.model()->rowCount(index.parent()))
        path.addRect(r.left(), r.bottom() - 3, r.width(), 4);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // simplified merges the overlapping shapes, so the winding fill paints one outline without
    // seams.
    painter->fillPath(path.simplified(), option.state.testFlag(QStyle::State_Selected) ? m_selectedFill : m_fill);
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}
