#ifndef APP_PRINTER_MCTRLRIGHTMENUWGT_H
#define APP_PRINTER_MCTRLRIGHTMENUWGT_H

#include <QString>
#include <QWidget>

class QLabel;

// One entry of the machine menu: a text and, on the first entry, an arrow.
// place -1 is the first entry, 0 a middle one, 1 the last one; the corners
// are rounded by place.
class MoveToWgt : public QWidget {
    Q_OBJECT
public:
    explicit MoveToWgt(QWidget* parent);

    void setup(QString text, int place);
    // The first entry alone in its menu: all four corners rounded.
    void justMoveTo(bool alone);
    void moveToStatus(bool normal);
    void translate();

    QString text() const { return m_text; }
    int place() const { return m_place; }
    bool alone() const { return m_alone; }
    QLabel* textLabel() const { return m_textLbl; }
    QLabel* arrowLabel() const { return m_arrowLbl; }

signals:
    void _moveToMac(bool isEnter);
    void _mouseClicked();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setLook(bool hover);

    QLabel* m_textLbl;
    QLabel* m_arrowLbl;
    QString m_text;
    int m_place = 0;
    bool m_alone = false;
};

// The pop-up menus of the multi-machine dialog: the group menu ("Rename
// Group", "Delete Group") on a user group's tab, or the machine menu ("Move
// To", "Rename Machine", "Move To Top") on a table's checked rows. It only
// emits; its owners act and hide it.
class MCtrlRightMenuWgt : public QWidget {
    Q_OBJECT
public:
    explicit MCtrlRightMenuWgt(QWidget* parent);

    // kind 0 the group menu, 1 the machine menu for selCount printers.
    void setArgs(int selCount, int kind);
    void show() { QWidget::show(); }

    int menuKind() const { return m_menuKind; }
    int selCount() const { return m_selCount; }
    QWidget* groupPanel() const { return m_groupPanel; }
    QWidget* machinePanel() const { return m_machinePanel; }
    QLabel* renameGroupEntry() const { return m_renameGroup; }
    QLabel* deleteGroupEntry() const { return m_deleteGroup; }
    MoveToWgt* moveToEntry() const { return m_moveTo; }
    MoveToWgt* renameMachineEntry() const { return m_renameMac; }
    MoveToWgt* moveToTopEntry() const { return m_moveToTop; }

signals:
    void _renameGroup();
    void _deleteGroup();
    void _renameMac();
    void _movetoTopMac(int id);
    void _moveToMac(bool isEnter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void setupStyle();
    void setupLayout();
    void connectEvent();

    QWidget* m_groupPanel;
    QLabel* m_renameGroup;
    QLabel* m_deleteGroup;
    QWidget* m_machinePanel;
    MoveToWgt* m_moveTo;
    MoveToWgt* m_renameMac;
    MoveToWgt* m_moveToTop;
    int m_menuKind = 0;
    int m_selCount = 0;
};

#endif
