#ifndef APP_SLICE_SLICECFGLISTWGT_H
#define APP_SLICE_SLICECFGLISTWGT_H

#include <initializer_list>
#include <utility>
#include <vector>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTableWidget>
#include <QVector>
#include <QWidget>

#include "back/profile/SliceProfile.h"

enum TextId : int;

// The per-layer lists (ranges, layer-value pairs, layer numbers) are kept in
// order of the layer each entry starts at.
namespace SliceCfgKit {

inline int firstLayer(int layer) { return layer; }
inline int firstLayer(const std::pair<int, float>& point) { return point.first; }
inline int firstLayer(const DuvirEangeCfg& range) { return range.firstLayer; }

}  // namespace SliceCfgKit

// The add dialog of a per-layer list editor: rows of a label and a spin box
// above "OK" and "Cancel". "OK" accepts only what check() lets through; a
// refused entry leaves the dialog open with its values.
class SliceCfgAddDlg : public QDialog {
    Q_OBJECT
public:
    QPushButton& okBtn() { return m_okBtn; }
    QPushButton& cancelBtn() { return m_cancelBtn; }

protected:
    explicit SliceCfgAddDlg(QWidget* parent);

    // Translates, lays out the field rows and the buttons and connects them;
    // the subclass calls it once from its constructor.
    void setUp(std::initializer_list<std::pair<QLabel*, QDoubleSpinBox*>> rows);
    // Whole layers 1 to 10000.
    static void initLayerSpin(QDoubleSpinBox& spin);
    // Tells the user why the entry typed cannot be added; false, for check() to return.
    bool refuse(TextId title, TextId text);
    void changeEvent(QEvent* event) override;

private:
    virtual void translateFields() = 0;
    // Whether the entry typed may be added; refuse() when not.
    virtual bool check() = 0;
    void translate();

    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
};

// An add dialog that checks the entry typed against the editor's list.
template <class Entry>
class SliceCfgAddDlgOf : public SliceCfgAddDlg {
public:
    // Runs modally, checking against list; QDialog::Accepted or Rejected.
    int exec(const std::vector<Entry>& list)
    {
        m_list = &list;
        return QDialog::exec();
    }

protected:
    using SliceCfgAddDlg::SliceCfgAddDlg;

    bool listed(int layer) const
    {
        if (m_list)
            for (const Entry& entry : *m_list)
                if (SliceCfgKit::firstLayer(entry) == layer)
                    return true;
        return false;
    }

    const std::vector<Entry>* m_list = nullptr;
};

// A per-layer list editor: add and delete buttons in a row above the table of
// the entries. The delete button is enabled while a cell is selected.
class SliceCfgListWgt : public QWidget {
    Q_OBJECT
public:
    QPushButton& addBtn() { return m_addBtn; }
    QPushButton& delBtn() { return m_delBtn; }

signals:
    void itemCountChanged();

protected:
    SliceCfgListWgt() = default;

    // Styles and lays out the buttons and the table, and connects them.
    void setUp(QTableWidget& table);
    // Refreshes the table and tells the owner.
    void listChanged();
    // One 32-pixel row of cells per entry under the 32-pixel header.
    void showRows(QTableWidget& table, const QVector<QStringList>& rows);
    // A value in the general format followed by the value suffix.
    QString valueText(float value) const;
    // The cell (row, column), created centred when missing, showing text.
    static void setCell(QTableWidget& table, int row, int column, const QString& text);
    void changeEvent(QEvent* event) override;
    // Shows the list in the table.
    virtual void updateItems() = 0;

    QString m_valueSuffix;

private:
    // The fixed header texts; none by default.
    virtual void translate() {}
    virtual void onAddItem() = 0;
    virtual void onDelItem() = 0;

    QPushButton m_addBtn;
    QPushButton m_delBtn;
};

// The editor of a std::vector<Entry>, shown in a Table and added to through a
// Dlg. Entries added keep an ascending list ascending; a list handed in by
// setCfg is shown as it is.
template <class Entry, class Table, class Dlg>
class SliceCfgListOf : public SliceCfgListWgt {
public:
    ~SliceCfgListOf() override
    {
        // The dialog is a member: its window parent must not delete it again.
        m_addDlg.setParent(nullptr);
    }

    void getCfg(std::vector<Entry>& list) const
    {
        if (&list != &m_list)
            list = m_list;
    }
    // Always emits itemCountChanged, also for an equal list.
    void setCfg(const std::vector<Entry>& list)
    {
        if (&list != &m_list)
            m_list = list;
        listChanged();
    }
    // Emits only when there was something to clear.
    void clear()
    {
        if (m_list.empty())
            return;
        m_list.clear();
        listChanged();
    }

    Table& table() { return m_table; }
    Dlg& addDlg() { return m_addDlg; }

protected:
    // The add dialog becomes a child window of sliceDlg (none when null).
    explicit SliceCfgListOf(QWidget* sliceDlg) : m_addDlg(sliceDlg) { setUp(m_table); }

    // For the editors with a value column, the last one, and a value box in
    // their dialog. initValueData sets the box to 0 to 10000, value, decimals
    // and unit; setValueRange narrows it after.
    void initValueData(double value, int decimals, const QString& suffix)
    {
        QDoubleSpinBox& spin = m_addDlg.valueSpin();
        spin.setRange(0, 10000);
        spin.setDecimals(decimals);
        spin.setValue(value);
        spin.setSuffix(suffix);
        m_valueSuffix = suffix;
    }
    void setValueRange(double min, double max) { m_addDlg.valueSpin().setRange(min, max); }
    void setValueHeaderText(const QString& text)
    {
        m_table.setHorizontalHeaderItem(m_table.columnCount() - 1, new QTableWidgetItem(text));
        m_addDlg.valueLbl().setText(text);
    }

    // Before the first entry starting at a later layer, else at the end.
    void insertSorted(const Entry& entry)
    {
        auto at = m_list.begin();
        while (at != m_list.end() && SliceCfgKit::firstLayer(*at) <= SliceCfgKit::firstLayer(entry))
            ++at;
        m_list.insert(at, entry);
    }

    // The entry a selected cell shows: one entry per row by default.
    virtual int entryOf(const QTableWidgetItem& item) const { return item.row(); }

    Table m_table;
    Dlg m_addDlg;
    std::vector<Entry> m_list;

private:
    void onDelItem() override
    {
        QSet<int> entries;
        for (QTableWidgetItem* item : m_table.selectedItems())
            entries.insert(entryOf(*item));
        std::vector<Entry> kept;
        for (int i = 0; i < int(m_list.size()); ++i)
            if (!entries.contains(i))
                kept.push_back(m_list[size_t(i)]);
        m_list.swap(kept);
        updateItems();
        m_table.clearSelection();
        emit itemCountChanged();
    }
};

#endif
