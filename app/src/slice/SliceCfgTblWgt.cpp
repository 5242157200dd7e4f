/*
 * Gives the per-layer tables their look and row-wide hover. Mouse moves over the viewport store
 * the hovered row in the delegate. The delegate paints each cell of that row with the hover state
 * and clears the state elsewhere. Leaving the viewport resets the row to -1.
 */
#include "slice/SliceCfgTblWgt.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>

void RowHoverDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row(option);
    // Qt's per-cell hover flag is overridden both ways, so only m_hoveredRow decides.
    if (index.row() == m_hoveredRow)
        row.state |= QStyle::State_MouseOver;
    else
        row.state &= ~QStyle::State_MouseOver;
    QStyledItemDelegate::paint(painter, row, index);
}

SliceCfgTblWgt::SliceCfgTblWgt()
{
    setStyleSheet(QStringLiteral(
        "QTableWidget {background: #fafafa; gridline-color: #dfe2e6;}"
        "QTableWidget::item {background: white;}"
        "QTableWidget::item:hover, QTableWidget::item:selected {background: #e4f7f1; color: #333333;}"
        "QHeaderView {background: #fafafa;}"
        "QHeaderView::section {background: #f0f1f2; border: 1px solid #dfe2e6; border-left: none; height: 30px;}"
        "QHeaderView::section:first {border-left: 1px solid #dfe2e6;}"));
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(32);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(148);
    horizontalHeader()->setHighlightSections(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(&m_delegate);
    // Mouse events reach the viewport, so tracking there delivers moves without a pressed button.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void SliceCfgTblWgt::setHoveredRow(int row)
{
    // Only a change repaints, so moves within one row cost no repaint.
    if (row == m_delegate.hoveredRow())
        return;
    m_delegate.setHoveredRow(row);
    viewport()->update();
}

void SliceCfgTblWgt::mouseMoveEvent(QMouseEvent* event)
{
    // rowAt() gives -1 below the last row, which clears the hover.
    setHoveredRow(rowAt(event->pos().y()));
    QTableWidget::mouseMoveEvent(event);
}

bool SliceCfgTblWgt::viewportEvent(QEvent* event)
{
    // The mouse leaves the rows through the viewport, never the table itself.
    if (event->type() == QEvent::Leave)
        setHoveredRow(-1);
    return QTableWidget::viewportEvent(event);
}
