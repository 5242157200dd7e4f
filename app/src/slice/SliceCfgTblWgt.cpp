#include "slice/SliceCfgTblWgt.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

void RowHoverDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row(option);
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
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void SliceCfgTblWgt::setHoveredRow(int row)
{
    if (row == m_delegate.hoveredRow())
        return;
    m_delegate.setHoveredRow(row);
    viewport()->update();
}

void SliceCfgTblWgt::mouseMoveEvent(QMouseEvent* event)
{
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

namespace SliceCfgKit {

void initButtons(QPushButton& add, QPushButton& del)
{
    add.setStyleSheet(QStringLiteral(
        "QPushButton {border: none; background-color: transparent; background-image: url(:/slice-add);}"
        "QPushButton:hover {background-image: url(:/slice-addHover);}"
        "QPushButton:pressed {background-image: url(:/slice-addPress);}"));
    del.setStyleSheet(QStringLiteral(
        "QPushButton {border: none; background-color: transparent; background-image: url(:/slice-del);}"
        "QPushButton:hover {background-image: url(:/slice-delHover);}"
        "QPushButton:pressed {background-image: url(:/slice-delPress);}"
        "QPushButton:disabled {background-image: url(:/slice-delDisable);}"));
    add.setFixedSize(24, 24);
    del.setFixedSize(24, 24);
    del.setEnabled(false);
}

void layoutEditor(QWidget& editor, QPushButton& add, QPushButton& del, QWidget& table)
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(&add);
    buttons->addWidget(&del);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(&table);
    layout->addStretch();
}

void layoutAddDlg(QDialog& dlg, QGridLayout* fields, QPushButton& ok, QPushButton& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&ok);
    buttons->addWidget(&cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    layout->addLayout(fields);
    layout->addSpacing(12);
    layout->addLayout(buttons);
}

void initLayerSpin(QDoubleSpinBox& spin)
{
    spin.setDecimals(0);
    spin.setRange(1, 10000);
}

void setCell(QTableWidget& table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        table.setItem(row, column, item);
    }
    item->setText(text);
}

}  // namespace SliceCfgKit
