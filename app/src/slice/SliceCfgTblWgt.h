#ifndef APP_SLICE_SLICECFGTBLWGT_H
#define APP_SLICE_SLICECFGTBLWGT_H

#include <QStyledItemDelegate>
#include <QTableWidget>

// Paints every cell of the hovered row as hovered and no other: the style
// sheet's hover colour then covers whole rows, never one cell.
class RowHoverDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int hoveredRow() const { return m_hoveredRow; }
    void setHoveredRow(int row) { m_hoveredRow = row; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_hoveredRow = -1;
};

// The table of the per-layer range and point editors: one 32-pixel row per
// entry under a 32-pixel header, whole-row selection and hover, no editing.
class SliceCfgTblWgt : public QTableWidget {
public:
    SliceCfgTblWgt();

    const RowHoverDelegate& hoverDelegate() const { return m_delegate; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void setHoveredRow(int row);

    RowHoverDelegate m_delegate;
};

#endif
