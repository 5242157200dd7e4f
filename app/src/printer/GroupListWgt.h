#ifndef APP_PRINTER_GROUPLISTWGT_H
#define APP_PRINTER_GROUPLISTWGT_H

#include <QMap>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

// The target groups beside the machine menu's "Move To": the built-in groups
// other than the opening table's, the user groups other than it, and "New
// Group". A click emits the entry's target index: 0 to 2 the built-in
// groups, 3 + i the i-th user group, 3 + the number of user groups "New Group".
class GroupListWgt : public QWidget {
    Q_OBJECT
public:
    GroupListWgt(QString groupName, QWidget* parent);

    // Rebuilds the list for the table of groupName.
    void setArgs(QString groupName);
    void translate();

    int entryCount() const { return m_entryCount; }
    QLabel* entry(int i) const { return i >= 0 && i < m_entryCount ? m_entries[size_t(i)] : nullptr; }
    int targetOf(int i) const { return m_entryTarget.value(i, -1); }

signals:
    void _moveToGroup(int idx);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupStyle();
    void updateGroupList();
    void updateLayout();
    QLabel* entryAt(int i);

    QString m_groupName;
    // Made as needed: a store written elsewhere may hold any number of groups.
    std::vector<QLabel*> m_entries;
    int m_entryCount = 0;
    QMap<int, int> m_entryTarget;
    QVBoxLayout* m_layout = nullptr;
};

#endif
