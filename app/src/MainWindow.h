#ifndef APP_MAINWINDOW_H
#define APP_MAINWINDOW_H

#include <QMainWindow>

class AboutDlg;
class AdDlg;
class BoardPrefDlg;
class CheckUpdateDlg;
class ConnectMachineDlg;
class CtrlPanelDlg;
class FeedbackDlg;
class FirmwareDlg;
class GraphicsView;
class MainWndAid;
class MInfoDlg;
class MSelectDlg;
class MultiCtrlProDlg;
class OverlayMenu;
class ResetPrinterDlg;
class SetCurrentDlg;
class SliceDlgExpert;
class SliceDlgSimple;

// The one top-level window: the 3D view as its central widget and the main
// dialogs as members. Its first show runs the first-start checks; its close
// asks to save, waits for the worker and stops the background threads.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    GraphicsView* view() const { return m_view; }
    OverlayMenu* overlay() const { return m_overlay; }

    void translate();
    void updateTitle();
    // Opens the files named on the command line that may be opened together.
    void loadArgFile();

public slots:
    void onProjStateUpdated();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupLayout();
    void connectEvent();
    void saveHistory();

    MainWndAid* m_aid;
    GraphicsView* m_view;
    OverlayMenu* m_overlay;
    ConnectMachineDlg* m_connectDlg;
    SliceDlgSimple* m_sliceDlgSimple;
    SliceDlgExpert* m_sliceDlgExpert;
    MultiCtrlProDlg* m_multiCtrlDlg;
    CtrlPanelDlg* m_ctrlPanelDlg;
    FirmwareDlg* m_firmwareDlg;
    ResetPrinterDlg* m_resetPrinterDlg;
    BoardPrefDlg* m_boardPrefDlg;
    MInfoDlg* m_mInfoDlg;
    FeedbackDlg* m_feedbackDlg;
    CheckUpdateDlg* m_checkUpdateDlg;
    AboutDlg* m_aboutDlg;
    AdDlg* m_adDlg;
    MSelectDlg* m_mSelectDlg;
    SetCurrentDlg* m_setCurrentDlg;
    bool m_firstShow;
};

#endif
