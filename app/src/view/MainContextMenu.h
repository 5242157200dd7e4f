#ifndef APP_MAINCONTEXTMENU_H
#define APP_MAINCONTEXTMENU_H

#include <QAction>
#include <QMenu>

// The right-click menu of the 3D workspace: edits of the picked models and of
// the whole plate. Which actions are enabled is decided each time it opens.
class MainContextMenu : public QMenu {
    Q_OBJECT
public:
    explicit MainContextMenu(QWidget* parent = nullptr);

    // The actions in menu order (tests and the window read them).
    QAction* centerAction() { return &m_center; }
    QAction* deleteAction() { return &m_delete; }
    QAction* copyAction() { return &m_copy; }
    QAction* selectAllAction() { return &m_selectAll; }
    QAction* rightExtruderAction() { return &m_rightExtruder; }
    QAction* leftExtruderAction() { return &m_leftExtruder; }
    QAction* clearPlatformAction() { return &m_clearPlatform; }
    QAction* bindAction() { return &m_bind; }
    QAction* unbindAction() { return &m_unbind; }
    QAction* alignAction() { return &m_align; }

    // The picked models include one on the left and one on the right extruder.
    static bool hasPickedDualModel();
    // Applies the enabling rules (run on every show).
    void updateEnabled();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initialize();
    void translate();
    void connectEvent();

    QAction m_center;
    QAction m_delete;
    QAction m_copy;
    QAction m_selectAll;
    QAction m_rightExtruder;
    QAction m_leftExtruder;
    QAction m_clearPlatform;
    QAction m_bind;
    QAction m_unbind;
    QAction m_align;
};

#endif
