#ifndef APP_WORKSPACE_PRINTMODEWGT_H
#define APP_WORKSPACE_PRINTMODEWGT_H

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

class QScrollArea;

// The machine types of the machine table; a choice sets the UI state's
// machine. While a printer is current the list follows that printer's machine
// and cannot be chosen by hand.
class MTypeMenu : public QMenu
{
public:
    explicit MTypeMenu(QWidget* parent);

    QActionGroup* group() { return &m_group; }
    QMenu* machineList() { return m_machineList; }

    void onActionToggled(QAction* action, bool checked);
    void onMachineIdChanged(int id, int lastId, QObject* source);
    void onCurrentConnectionChanged(int connectionId);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initialize();
    void connectEvent();

    QActionGroup m_group;
    QMenu* m_machineList = nullptr;
    QScrollArea* m_scroll = nullptr;
};

// The nozzle sizes of the current machine; rebuilt on every machine change.
class NozzleSizeMenu : public QMenu
{
public:
    explicit NozzleSizeMenu(QWidget* parent);

    QActionGroup* group() { return &m_group; }

    // Throws std::out_of_range for a machine without a stored nozzle size.
    void onMachineIdChanged(int id);
    void onActionToggled(QAction* action, bool checked);
    void onNozzleSizeChanged(float size, QObject* source);

private:
    void connectEvent();

    QActionGroup m_group;
};

// Normal, duplicate or mirror printing: the scene's frame mode.
class FrameModeMenu : public QMenu
{
public:
    explicit FrameModeMenu(QWidget* parent);

    QActionGroup* group() { return &m_group; }

    void onActionToggled(QAction* action, bool checked);
    void onFrameModeChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();

    QActionGroup m_group;
};

// The popup of the print-mode button: a balloon whose tail points down at
// the button, with the three submenus opening to its right and upwards.
class PrintModeMenu : public QMenu
{
public:
    // owner: the widget whose click opens the menu (a click on it closes it).
    explicit PrintModeMenu(QWidget* owner);

    QAction* machineAction() { return &m_machineAction; }
    QAction* nozzleAction() { return &m_nozzleAction; }
    QAction* modeAction() { return &m_modeAction; }
    MTypeMenu* machineMenu() { return &m_machineMenu; }
    NozzleSizeMenu* nozzleMenu() { return &m_nozzleMenu; }
    FrameModeMenu* modeMenu() { return &m_modeMenu; }

    void updateFrameModeEnabled();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initialize();
    void translate();
    void connectEvent();

    QAction m_machineAction;
    MTypeMenu m_machineMenu;
    QAction m_nozzleAction;
    NozzleSizeMenu m_nozzleMenu;
    QAction m_modeAction;
    FrameModeMenu m_modeMenu;
    QWidget* m_owner;
};

// The print-mode button at the bottom left of the 3D view: an icon and a
// label "machine - nozzle - mode"; a click opens the print-mode menu above it.
class PrintModeWgt : public QWidget
{
public:
    explicit PrintModeWgt(QWidget* parent);

    QPushButton* button() { return &m_btn; }
    QLabel* label() { return &m_label; }
    PrintModeMenu* menu() { return &m_menu; }

    void updateModeInfo();
    void onShowModeMenu();
    // Where the menu opens: its bottom row 11 pixels above the widget.
    QPoint popupPos() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void initialize();
    void setupLayout();
    void connectEvent();

    QPushButton m_btn;
    QLabel m_label;
    PrintModeMenu m_menu;
};

#endif
