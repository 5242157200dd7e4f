#ifndef APP_MAINWINDOW_H
#define APP_MAINWINDOW_H

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>

class AboutDlg;
class AdDlg;
class BoardPrefDlg;
class CheckUpdateDlg;
class ConnectMachineDlg;
class CtrlPanelDlg;
class FeedbackDlg;
class FirmwareDlg;
class GraphicsView;
class Img2StlDlg;
class MainWndAid;
class MInfoDlg;
class MSelectDlg;
class MultiCtrlProDlg;
class OverhangPrefDlg;
class OverlayMenu;
class PrefDlg;
class RecentFileMenu;
class RecentIPPortMenu;
class ResetPrinterDlg;
class SetCurrentDlg;
class SliceDlgExpert;
class SliceDlgSimple;
class TaskBase;
class UiStateAid;

// The one top-level window: the 3D view as its central widget, the main
// dialogs as members, the six menus with actions kept enabled and visible by
// selection, mode, running task and machine, and the commands they run. Its
// first show runs the first-start checks; its close asks about running tasks
// and unsaved changes, then stops the background threads.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The menu actions, in menu order, and the two window-level zoom keys.
    enum Act {
        ActNewProj, ActSaveProj, ActLoadFile, ActSaveAs, ActExamples, ActRecentFiles, ActPref, ActQuit,
        ActUndo, ActRedo, ActEmptyUndo, ActSelectAll, ActDuplicate, ActDelete, ActAlign, ActMirrorX,
        ActMirrorY, ActMirrorZ, ActRepair, ActSupports, ActPrimeTower,
        ActConnect, ActDisconnectAll, ActRecentConnections,
        ActPerspective, ActOrthographic, ActHomeView, ActTopView, ActBottomView, ActLeftView,
        ActRightView, ActFrontView, ActBackView, ActShowOutline, ActShowSliceOutline, ActOverhang,
        ActOverhangThreshold,
        ActMultiCtrl, ActCtrlPanel, ActUpdateFirmware, ActResetMotherboard, ActOnBoardPref,
        ActMachineInfo,
        ActHelp, ActFeedback, ActContactUs, ActCheckUpdates, ActModelSharing, ActAbout,
        ActZoomIn, ActZoomOut,
        ActCount
    };
    enum MenuId { MenuFile, MenuEdit, MenuPrint, MenuView, MenuTools, MenuHelp, MenuCount };

    // What the enabled and visible states follow, read when a handler runs.
    struct Inputs {
        int mode = 0;               // UI mode
        bool slicing = false;       // the worker runs a slice
        int picked = 0;             // picked models
        int models = 0;             // models in the scene
        int pickedSupports = 0;     // supports of the picked models
        bool supportPicked = false;
        int supports = 0;           // supports in the scene
        int supportType = 0;        // 2: pillars, which cannot be edited
        bool pickedError = false;   // a picked model has a mesh error
        bool canUndo = false;
        bool canRedo = false;
        bool x3gPreview = false;    // the previewed file is an X3G file
        bool sending = false;       // a multi-printer send runs
        int connections = 0;        // open printer connections
    };
    Inputs readInputs() const;

    MainWindow();
    ~MainWindow() override;

    GraphicsView* view() const { return m_view; }
    OverlayMenu* overlay() const { return m_overlay; }
    QAction* action(Act id) { return &m_actions[id]; }
    QMenu* menu(MenuId id) { return &m_menus[id]; }
    QMenu* mirrorMenu() { return &m_mirrorMenu; }
    QMenu* overhangMenu() { return &m_overhangMenu; }
    MultiCtrlProDlg* multiCtrlDlg() const { return m_multiCtrlDlg; }
    CtrlPanelDlg* ctrlPanelDlg() const { return m_ctrlPanelDlg; }
    FirmwareDlg* firmwareDlg() const { return m_firmwareDlg; }
    SliceDlgSimple* sliceDlgSimple() const { return m_sliceDlgSimple; }
    // Made when first asked for: building its hundreds of rows was a tenth of the
    // window's start.
    SliceDlgExpert* sliceDlgExpert();
    BoardPrefDlg* boardPrefDlg() const { return m_boardPrefDlg; }
    RecentFileMenu* recentFileMenu() const { return m_recentFileMenu; }
    RecentIPPortMenu* recentIpPortMenu() const { return m_recentIpPortMenu; }

    void translate();
    void updateTitle();
    void setupMenuBar();
    // Opens the files named on the command line that may be opened together.
    void loadArgFile();

    // The page of the model-sharing portal in the given language.
    static QString modelSharingUrl(const QString& language);

public slots:
    // Commands.
    void onNewProj();
    void onUndoRedo();
    void onClearUndoStack();
    void onDelete();
    void onAlignDualModels();
    void onRepairModels();
    void onEditPrimeTower();
    void onExecSlice();
    void onShowToolsDlg(QDialog* dlg);
    void onExecOnBoardPred(QWidget* dlgParent, int connectionId);
    void onHelp();
    void onContactUs();
    void onModelSharing();
    void onSetSliceMode();

    // Action state, each from the inputs of the moment.
    void onMachineDetectFinished(int machineId, bool isDetected);
    void onMachineIdChanged(int id);
    void onPickedModelChanged();
    void onPickedSupportChanged();
    void onProjStateUpdated();
    void onTaskStarted(TaskBase* task);
    void onTaskStoped(TaskBase* task);
    void onUiModeChanged(int mode);
    void updateConnectEnabled();
    void updateModelEditEnabled();

public:
    // The same rules from given inputs.
    void applyMachineId(int id, const Inputs& in);
    void applyPickedModel(const Inputs& in);
    void applyPickedSupport(const Inputs& in);
    void applyProjState(const Inputs& in);
    void applyTaskStarted(TaskBase* task, const Inputs& in);
    void applyTaskStoped(TaskBase* task, const Inputs& in);
    void applyUiMode(const Inputs& in);
    void applyConnectEnabled(const Inputs& in);
    void applyModelEditEnabled(const Inputs& in);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupFileMenu();
    void setupEditMenu();
    void setupPrintMenu();
    void setupViewMenu();
    void setupToolsMenu();
    void setupHelpMenu();
    void setupLayout();
    void connectEvent();
    void loadConfig();
    void saveHistory();
    // Adds the action to the menu and, for its shortcut to work anywhere in
    // the window, to the window too.
    QAction* addMenuAction(QMenu* menu, Act id, const char* icon, const QKeySequence& shortcut,
                           bool onWindow);
    // Duplicate, Delete, Align Models, Repair Models and Mirror Models (rules
    // shared by several handlers).
    void updatePickedEditEnabled(const Inputs& in);
    void updateUndoEnabled(const Inputs& in);

    MainWndAid* m_aid;
    GraphicsView* m_view;
    OverlayMenu* m_overlay;
    PrefDlg* m_prefDlg;
    ConnectMachineDlg* m_connectDlg;
    SliceDlgSimple* m_sliceDlgSimple;
    SliceDlgExpert* m_sliceDlgExpert = nullptr;
    MultiCtrlProDlg* m_multiCtrlDlg;
    CtrlPanelDlg* m_ctrlPanelDlg;
    FirmwareDlg* m_firmwareDlg;
    ResetPrinterDlg* m_resetPrinterDlg;
    BoardPrefDlg* m_boardPrefDlg;
    MInfoDlg* m_mInfoDlg;
    OverhangPrefDlg* m_overhangPrefDlg;
    FeedbackDlg* m_feedbackDlg;
    CheckUpdateDlg* m_checkUpdateDlg;
    AboutDlg* m_aboutDlg;
    AdDlg* m_adDlg;
    Img2StlDlg* m_img2StlDlg;
    MSelectDlg* m_mSelectDlg;
    SetCurrentDlg* m_setCurrentDlg;
    UiStateAid* m_uiStateAid;
    // Menus and actions have no parent: the window and the menus only hold
    // them, so they are members that live as long as the window.
    QMenu m_menus[MenuCount];
    // Before the actions: an action leaves its group when it is destroyed.
    QActionGroup m_projectionGroup;
    QAction m_actions[ActCount];
    QMenu m_mirrorMenu;
    QMenu m_overhangMenu;
    RecentFileMenu* m_recentFileMenu = nullptr;
    RecentIPPortMenu* m_recentIpPortMenu = nullptr;
    bool m_firstShow;
};

#endif
