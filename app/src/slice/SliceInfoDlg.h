#ifndef APP_SLICE_SLICEINFODLG_H
#define APP_SLICE_SLICEINFODLG_H

#include <QDialog>
#include <QLabel>

#include "GraphTypes.h"

// Shows the slice settings a sliced file was made with, as its header
// comments give them: a row per setting, rows without a value hidden, and the
// material and temperature rows named for the right extruder when the machine
// or the file has two.
class SliceInfoDlg : public QDialog
{
public:
    static constexpr int RowCount = 12;

    explicit SliceInfoDlg(QWidget* parent);

    // Fills the rows; true when anything besides the machine type is present.
    bool setGcodeComment(const graph::GcodeCommentValue& value);

    QLabel* caption(int row) { return &m_labels[2 * row]; }
    QLabel* value(int row) { return &m_labels[2 * row + 1]; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();
    void onFontSizeChanged(int level);
    void onMachineIdChanged();
    void setRow(int row, bool shown, const QString& text);

    QLabel m_labels[2 * RowCount];
    graph::GcodeCommentValue m_value;
};

#endif
