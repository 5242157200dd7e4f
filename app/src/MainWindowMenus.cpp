// The menu bar: six menus, their actions and the window-level zoom keys.
#include "MainWindow.h"

#include <QMenuBar>

#include "printer/MultiCtrlProDlg.h"
#include "printer/ResetPrinterDlg.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/BoardPrefDlg.h"
#include "printer/ConnectMgr.h"
#include "printer/CtrlPanelDlg.h"
#include "printer/MInfoDlg.h"
#include "printer/MSelectDlg.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/online/UrlMgr.h"
#include "back/printer/MultiComMgr.h"
#include "files/LoadDlgMgr.h"
#include "workspace/PrefDlg.h"
#include "files/RecentMenus.h"
#include "kit/FileTreeMenu.h"
#include "online/AboutDlg.h"
#include "online/CheckUpdateDlg.h"
#include "online/FeedbackDlg.h"
#include "online/FirmwareDlg.h"

namespace {

// Every action's text, in the order of the enumeration.
const TextId kActionTexts[MainWindow::ActZoomIn] = {
    Tx42_NewProject, Tx43_SaveProject, Tx44_LoadFile, Tx45_SaveAs, Tx46_Examples, Tx47_RecentFiles,
    Tx21_Preferences, Tx50_Quit,
    Tx51_Undo, Tx52_Redo, Tx53_EmptyUndoStack, Tx54_SelectAll, Tx55_Duplicate, Tx56_Delete,
    Tx58_AlignModels, Tx60_MirrorX, Tx61_MirrorY, Tx62_MirrorZ, Tx63_RepairModels, Tx64_Supports,
    Tx65_WipingTower,
    Tx9_ConnectMachine, Tx66_DisconnectAllConnection, Tx67_RecentConnections,
    Tx71_Perspective, Tx72_Orthographic, Tx73_HomeView, Tx74_TopView, Tx75_BottomView, Tx76_LeftView,
    Tx77_RightView, Tx78_FrontView, Tx79_BackView, Tx80_ShowModelOutline, Tx81_ShowModelSliceOutline,
    Tx83_EnableDisable, Tx84_SetOverhangThreshold,
    Tx19_MultiMachineControl, Tx11_ControlPanel, Tx33_UpdateFirmware, Tx22_ResetMotherboardCompletely,
    Tx20_OnBoardPreferences, Tx17_MachineInformation,
    Tx85_HelpContents, Tx32_Feedback, Tx86_ContactUs, Tx10_CheckForUpdates, Tx87_ModelSharing,
    Tx6_AboutTessorDuvire,
};

const TextId kMenuTitles[MainWindow::MenuCount] = {Tx36_File, Tx37_Edit, Tx38_Print,
                                                    Tx39_View, Tx40_Tools, Tx41_Help};

}  // namespace

// Takes the window-owned action for id, sets the icon only when one is named and the shortcut only
// when it is not empty, then appends it to menu. The same QAction object is used each time, so
// adding one id twice puts it in two places. With onWindow the action is also added to the window
// itself, so the window handles its shortcut too, not only the menu. The action is returned so the
// caller can connect it or adjust it further.
QAction* MainWindow::addMenuAction(QMenu* menu, Act id, const char* icon, const QKeySequence& shortcut,
                                   bool onWindow)
{
    QAction* a = action(id);
    if (icon)
        a->setIcon(QIcon(icon));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    menu->addAction(a);
    if (onWindow)
        addAction(a);
    return a;
}

// Entries appear in the order their addMenuAction calls run, so reordering the calls reorders the
// menu; this holds for every setup method below.
void MainWindow::setupFileMenu()
{
    QMenu* file = menu(MenuFile);
    menuBar()->addMenu(file);
    // The loader is a singleton shared by the save and load entries, so their slots run on it and
    // not on the window.
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    connect(addMenuAction(file, ActNewProj, ":/file-new", Qt::CTRL + Qt::Key_N, true), &QAction::triggered, this,
            &MainWindow::onNewProj);
    connect(addMenuAction(file, ActSaveProj, ":/file-save", Qt::CTRL + Qt::Key_S, true), &QAction::triggered,
            loader, &LoadDlgMgr::saveProj);
    // loadFile is overloaded: the menu entry takes the overload with no arguments, while the
    // Examples submenu below takes the one with a path.
    connect(addMenuAction(file, ActLoadFile, ":/file-load", Qt::CTRL + Qt::Key_O, true), &QAction::triggered,
            loader, qOverload<>(&LoadDlgMgr::loadFile));
    connect(addMenuAction(file, ActSaveAs, nullptr, {}, false), &QAction::triggered, loader,
            &LoadDlgMgr::saveFileAs);

    // The Examples submenu is built from the example directory, filtered by the model extensions
    // GraphMgr reports, and each chosen entry's path goes to the path overload of loadFile.
    auto* examples = new FileTreeMenu(Singleton<PathMgr>::instance()->exampleDir(), graphMgr()->getModelExtList(),
                                      this);
    connect(examples, &FileTreeMenu::triggered, loader, qOverload<const QString&>(&LoadDlgMgr::loadFile));
    addMenuAction(file, ActExamples, nullptr, {}, false)->setMenu(examples);
    m_recentFileMenu = new RecentFileMenu(this);
    addMenuAction(file, ActRecentFiles, nullptr, {}, false)->setMenu(m_recentFileMenu);
    file->addSeparator();

    // Preferences, Quit and About get NoRole because Qt on macOS otherwise moves actions with such
    // texts into the application menu. NoRole keeps them in the menus built here.
    QAction* pref = addMenuAction(file, ActPref, ":file-pref", {}, false);
    pref->setMenuRole(QAction::NoRole);
    connect(pref, &QAction::triggered, m_prefDlg, &PrefDlg::exec);
    QAction* quit = addMenuAction(file, ActQuit, ":/file-quit", {}, false);
    quit->setMenuRole(QAction::NoRole);
    // Quit closes the window through QWidget::close rather than ending the application directly.
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::setupEditMenu()
{
    QMenu* edit = menu(MenuEdit);
    menuBar()->addMenu(edit);
    GraphMgr* graph = graphMgr();
    // Undo and Redo share one handler, onUndoRedo.
    connect(addMenuAction(edit, ActUndo, ":/edit-undo", Qt::CTRL + Qt::Key_Z, true), &QAction::triggered, this,
            &MainWindow::onUndoRedo);
    connect(addMenuAction(edit, ActRedo, ":/edit-redo", Qt::CTRL + Qt::Key_Y, true), &QAction::triggered, this,
            &MainWindow::onUndoRedo);
    connect(addMenuAction(edit, ActEmptyUndo, nullptr, {}, true), &QAction::triggered, this,
            &MainWindow::onClearUndoStack);
    edit->addSeparator();
    connect(addMenuAction(edit, ActSelectAll, nullptr, Qt::CTRL + Qt::Key_A, true), &QAction::triggered, graph,
            &GraphMgr::pickAll);
    connect(addMenuAction(edit, ActDuplicate, nullptr, Qt::CTRL + Qt::Key_V, true), &QAction::triggered, graph,
            qOverload<>(&GraphMgr::duplicatePickedModel));
    connect(addMenuAction(edit, ActDelete, nullptr, Qt::CTRL + Qt::Key_Backspace, true), &QAction::triggered,
            this, &MainWindow::onDelete);
    edit->addSeparator();
    connect(addMenuAction(edit, ActAlign, nullptr, {}, false), &QAction::triggered, this,
            &MainWindow::onAlignDualModels);
    // The mirror submenu is a window member; it is added to Edit before its actions fill it.
    edit->addMenu(&m_mirrorMenu);
    // Pairs the X, Y and Z actions with axis values 0, 1 and 2 in that order. The loop copies the
    // axis into a local so that each lambda holds its own value.
    const struct {
        Act id;
        graph::AxisType axis;
    } mirrors[] = {{ActMirrorX, graph::AxisType(0)}, {ActMirrorY, graph::AxisType(1)},
                   {ActMirrorZ, graph::AxisType(2)}};
    for (const auto& m : mirrors) {
        const graph::AxisType axis = m.axis;
        connect(addMenuAction(&m_mirrorMenu, m.id, nullptr, {}, false), &QAction::triggered, graph,
                [graph, axis]() { graph->mirrorPickedModel(axis); });
    }
    connect(addMenuAction(edit, ActRepair, nullptr, {}, false), &QAction::triggered, this,
            &MainWindow::onRepairModels);
    // Supports does not act on the models itself; it switches the UI mode to support editing and
    // passes the window as the source.
    connect(addMenuAction(edit, ActSupports, nullptr, {}, false), &QAction::triggered, this,
            [this]() { Singleton<UiStateMgr>::instance()->setUiMode(UiModeSupport, this); });
    connect(addMenuAction(edit, ActPrimeTower, nullptr, {}, false), &QAction::triggered, this,
            &MainWindow::onEditPrimeTower);
}

void MainWindow::setupPrintMenu()
{
    QMenu* print = menu(MenuPrint);
    menuBar()->addMenu(print);
    ConnectMgr* connectMgr = Singleton<ConnectMgr>::instance();
    // Connect starts a new connection with an empty address string, while a recent-connection
    // entry passes the address it stores.
    connect(addMenuAction(print, ActConnect, ":/print-connect", {}, false), &QAction::triggered, this,
            [this, connectMgr]() { connectMgr->connectNew(this, QString()); });
    QAction* disconnectAll = addMenuAction(print, ActDisconnectAll, ":/print-disconnect", {}, false);
    // Disconnect All starts disabled. applyConnectEnabled enables it once there is at least one
    // connection and nothing is being sent.
    disconnectAll->setEnabled(false);
    connect(disconnectAll, &QAction::triggered, connectMgr, &ConnectMgr::disconnectAll);
    m_recentIpPortMenu = new RecentIPPortMenu(this);
    addMenuAction(print, ActRecentConnections, nullptr, {}, false)->setMenu(m_recentIpPortMenu);

    // Each change in connection state re-runs the connect rules, so the three connection entries
    // follow the printers as they come and go.
    connect(Singleton<MultiComMgr>::instance(), &MultiComMgr::connectStateChanged, this,
            &MainWindow::updateConnectEnabled);
    // Each address the connect dialog connects to is added to the recent menu; clicking a recent
    // entry connects to that address again.
    connect(m_connectDlg, &ConnectMachineDlg::ipPortConnected, m_recentIpPortMenu, &RecentIPPortMenu::addIpPort);
    connect(m_recentIpPortMenu, &RecentIPPortMenu::ipPortClicked, this,
            [this, connectMgr](const QString& ipPort) { connectMgr->connectNew(this, ipPort); });
}

void MainWindow::setupViewMenu()
{
    QMenu* view = menu(MenuView);
    menuBar()->addMenu(view);
    GraphMgr* graph = graphMgr();
    // The exclusive group keeps at most one projection checked. Nothing here checks either
    // projection at the start.
    m_projectionGroup.setExclusive(true);
    const struct {
        Act id;
        graph::ProjectionMode mode;
    } projections[] = {{ActPerspective, graph::ProjectionMode(0)}, {ActOrthographic, graph::ProjectionMode(1)}};
    for (const auto& p : projections) {
        QAction* a = addMenuAction(view, p.id, nullptr, {}, false);
        a->setCheckable(true);
        m_projectionGroup.addAction(a);
        const graph::ProjectionMode mode = p.mode;
        connect(a, &QAction::triggered, graph, [graph, mode]() { graph->setProjectionMode(mode); });
    }
    view->addSeparator();
    // Binds each camera-view action straight to a GraphMgr member-function pointer, so no lambda
    // is needed.
    const struct {
        Act id;
        void (GraphMgr::*slot)();
    } views[] = {{ActHomeView, &GraphMgr::setHomeView},   {ActTopView, &GraphMgr::setTopView},
                 {ActBottomView, &GraphMgr::setBottomView}, {ActLeftView, &GraphMgr::setLeftView},
                 {ActRightView, &GraphMgr::setRightView}, {ActFrontView, &GraphMgr::setFrontView},
                 {ActBackView, &GraphMgr::setBackView}};
    for (const auto& v : views)
        connect(addMenuAction(view, v.id, nullptr, {}, false), &QAction::triggered, graph, v.slot);
    view->addSeparator();

    QAction* outline = addMenuAction(view, ActShowOutline, nullptr, {}, false);
    outline->setCheckable(true);
    // Uses toggled rather than triggered so the checked state reaches GraphMgr as the bool
    // argument.
    connect(outline, &QAction::toggled, graph, &GraphMgr::setShowOutline);
    QAction* sliceOutline = addMenuAction(view, ActShowSliceOutline, nullptr, {}, false);
    sliceOutline->setCheckable(true);
    // The slice-outline entry starts hidden; applyUiMode shows it only in support mode.
    sliceOutline->setVisible(false);
    connect(sliceOutline, &QAction::toggled, graph, &GraphMgr::setVisualSlice);

    // Window-level zoom about the window's centre; in no menu.
    const struct {
        Act id;
        Qt::Key key;
        float factor;
    } zooms[] = {{ActZoomIn, Qt::Key_Equal, 1.1f}, {ActZoomOut, Qt::Key_Minus, 0.9f}};
    for (const auto& z : zooms) {
        QAction* a = action(z.id);
        a->setShortcut(QKeySequence(z.key));
        addAction(a);
        const float factor = z.factor;
        connect(a, &QAction::triggered, graph,
                [this, graph, factor]() { graph->mouseScale(width() / 2, height() / 2, factor); });
    }

    // The overhang entries sit in a member submenu. Show Steep Overhang passes its checked state,
    // and the threshold entry opens its dialog modally.
    view->addMenu(&m_overhangMenu);
    QAction* overhang = addMenuAction(&m_overhangMenu, ActOverhang, nullptr, {}, false);
    overhang->setCheckable(true);
    connect(overhang, &QAction::toggled, graph, &GraphMgr::setShowOverhang);
    connect(addMenuAction(&m_overhangMenu, ActOverhangThreshold, nullptr, {}, false), &QAction::triggered,
            m_overhangPrefDlg, &OverhangPrefDlg::exec);
}

void MainWindow::setupToolsMenu()
{
    QMenu* tools = menu(MenuTools);
    menuBar()->addMenu(tools);
    // The lambdas capture the dialog pointers as they are when the menu is built.
    MultiCtrlProDlg* multiCtrl = m_multiCtrlDlg;
    CtrlPanelDlg* ctrlPanel = m_ctrlPanelDlg;
    connect(addMenuAction(tools, ActMultiCtrl, ":/tools-multiCtrl", {}, false), &QAction::triggered, this,
            [this, multiCtrl]() { onShowToolsDlg(multiCtrl); });
    connect(addMenuAction(tools, ActCtrlPanel, ":/tools-ctrlPanel", {}, false), &QAction::triggered, this,
            [this, ctrlPanel]() { onShowToolsDlg(ctrlPanel); });
    connect(addMenuAction(tools, ActUpdateFirmware, ":/tools-updateFirmware", {}, false), &QAction::triggered,
            m_firmwareDlg, &QDialog::exec);
    connect(addMenuAction(tools, ActResetMotherboard, nullptr, {}, false), &QAction::triggered,
            m_resetPrinterDlg, &QDialog::exec);
    connect(addMenuAction(tools, ActOnBoardPref, ":/tools-onBoardPref", {}, false), &QAction::triggered, this,
            [this]() {
                // setParent replaces the dialog's window flags and hides it, so the dialog is
                // reparented to the window as a close-button-only dialog before exec shows it.
                m_boardPrefDlg->setParent(this, Qt::Dialog | Qt::WindowCloseButtonHint);
                m_boardPrefDlg->exec(-1);
            });
    connect(addMenuAction(tools, ActMachineInfo, nullptr, {}, false), &QAction::triggered, m_mInfoDlg,
            &QDialog::exec);
}

void MainWindow::setupHelpMenu()
{
    QMenu* help = menu(MenuHelp);
    menuBar()->addMenu(help);
    connect(addMenuAction(help, ActHelp, nullptr, {}, false), &QAction::triggered, this, &MainWindow::onHelp);
    connect(addMenuAction(help, ActFeedback, nullptr, {}, false), &QAction::triggered, m_feedbackDlg,
            &QDialog::exec);
    connect(addMenuAction(help, ActContactUs, nullptr, {}, false), &QAction::triggered, this,
            &MainWindow::onContactUs);
    connect(addMenuAction(help, ActCheckUpdates, nullptr, {}, false), &QAction::triggered, m_checkUpdateDlg,
            &QDialog::exec);
    QAction* sharing = addMenuAction(help, ActModelSharing, nullptr, {}, false);
    connect(sharing, &QAction::triggered, this, &MainWindow::onModelSharing);
    // Its address belongs to the online services: a build without them has none to open.
    sharing->setVisible(UrlMgr::hasConfiguredServer());
    QAction* about = addMenuAction(help, ActAbout, nullptr, {}, false);
    about->setMenuRole(QAction::NoRole);
    connect(about, &QAction::triggered, m_aboutDlg, &QDialog::exec);
}

// Retitles everything from the text tables by index. Only actions before ActZoomIn get text, so
// the zoom actions stay textless. The two submenus are titled separately because they are not in
// kMenuTitles.
void MainWindow::translate()
{
    updateTitle();
    for (int i = 0; i < MenuCount; ++i)
        m_menus[i].setTitle(TextMgr::text(kMenuTitles[i]));
    for (int i = 0; i < ActZoomIn; ++i)
        m_actions[i].setText(TextMgr::text(kActionTexts[i]));
    m_mirrorMenu.setTitle(TextMgr::text(Tx59_MirrorModels));
    m_overhangMenu.setTitle(TextMgr::text(Tx82_ShowSteepOverhang));
    // Each call hides Help Contents, Feedback and Contact Us, so they stay hidden after every
    // language change even though setupHelpMenu adds and connects them.
    for (Act hidden : {ActHelp, ActFeedback, ActContactUs})
        action(hidden)->setVisible(false);
}
