#ifndef APP_SLICE_SLICECFGTBLWGT_H
#define APP_SLICE_SLICECFGTBLWGT_H

#include <QStyledItemDelegate>
#include <QTableWidget>

class QBoxLayout;
class QDialog;
class QDoubleSpinBox;
class QGridLayout;
class QPushButton;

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

// Shared set-up of the three per-layer editors and their add dialogs.
namespace SliceCfgKit {

// The add and delete buttons drawn by their images only; delete starts disabled.
void initButtons(QPushButton& add, QPushButton& del);
// Buttons in a row above the table, a stretch below, no margins.
void layoutEditor(QWidget& editor, QPushButton& add, QPushButton& del, QWidget& table);
// The add dialog's field grid, then OK and Cancel centred below it.
void layoutAddDlg(QDialog& dlg, QGridLayout* fields, QPushButton& ok, QPushButton& cancel);
// A spin box of whole layers 1 to 10000.
void initLayerSpin(QDoubleSpinBox& spin);
// The cell (row, column), created centred when missing, showing text.
void setCell(QTableWidget& table, int row, int column, const QString& text);

}  // namespace SliceCfgKit

#endif
