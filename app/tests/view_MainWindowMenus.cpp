// The main window's menus and the rules that enable and show their actions.
#include <QActionGroup>
#include <QIcon>
#include <QMenuBar>

#include "ModalSteps.h"
#include "WindowTestKit.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/ModelTasks.h"
#include "back/tasks/TaskSlice.h"
#include "printer/MultiCtrlProDlg.h"
#include "online/FirmwareDlg.h"

namespace {

using Act = MainWindow::Act;

// Tests for the main window's menus: how their actions look to a user, and the handlers that
// enable, disable, show and hide those actions from a set of MainWindow::Inputs. describe and
// describeMenu turn a whole menu into one text line, so its order, separators, icons, shortcuts
// and state marks are checked with one string comparison. iconName identifies an icon by comparing
// its rendered pixels with the kIcons resources. Each StateTest row first puts every action into a
// known state, calls one apply handler, then reads the result back as a space-joined list of
// labels, so the row's string shows what that handler set. The last test drives the running
// application through loading, picking, mode changes and machine changes, processing events after
// each step.
const char* const kIcons[] = {":/file-new", ":/file-save", ":/file-load", ":/file-pref", ":/file-quit",
                              ":/edit-undo", ":/edit-redo", ":/print-connect", ":/print-disconnect",
                              ":/tools-multiCtrl", ":/tools-ctrlPanel", ":/tools-updateFirmware",
                              ":/tools-onBoardPref"};

// The resource an icon was made from, told by what it draws.
QString iconName(const QIcon& icon)
{
    // A null icon yields an empty string, which describe treats as no icon, so an action without
    // one prints no bracket at all.
    if (icon.isNull())
        return QString();
    // Icons are matched by rendered pixels at 16x16 rather than by resource path, so two icons
    // count as the same when their images are equal at this size.
    const QImage drawn = icon.pixmap(16, 16).toImage();
    // The first match in kIcons order is returned, so of two resources that draw the same image
    // only the earlier one is ever reported.
    for (const char* name : kIcons)
        if (QIcon(name).pixmap(16, 16).toImage() == drawn)
            return name;
    // A non-null icon that matches no listed resource prints as "[?]", so an unexpected icon shows
    // up as a mismatch instead of disappearing.
    return "?";
}

// Forward declaration, since describe and describeMenu call each other when a menu nests a
// sub-menu.
QString describeMenu(MainWindow* w, QMenu* menu);

// What a user meets of an action: text, icon, shortcut, and the marks W (its
// shortcut works anywhere in the window), NoRole, checkable, hidden, off.
QString describe(MainWindow* w, QAction* a)
{
    // A separator prints as "---" with no marks.
    if (a->isSeparator())
        return "---";
    // The action's text is kept exactly as set; the expected strings in this file contain no &
    // mnemonics for menu items.
    QStringList parts{a->text()};
    const QString icon = iconName(a->icon());
    if (!icon.isEmpty())
        parts << "[" + icon + "]";
    // PortableText gives platform-independent names such as "Ctrl+N", so the expected strings do
    // not depend on the host system.
    if (!a->shortcut().isEmpty())
        parts << a->shortcut().toString(QKeySequence::PortableText);
    // For example, New Project prints "New Project [:/file-new] Ctrl+N W" because it is also added
    // to the window's own action list.
    if (w->actions().contains(a))
        parts << "W";
    // NoRole marks actions that Qt must not move into the macOS application menu, such as
    // Preferences and Quit.
    if (a->menuRole() == QAction::NoRole)
        parts << "NoRole";
    if (a->isCheckable())
        parts << "checkable";
    // A hidden action also reports itself disabled.
    if (!a->isVisible())
        parts << "hidden";
    else if (!a->isEnabled())
        parts << "off";
    // A plain QMenu is expanded inline in braces; a QMenu subclass prints only its class name, for
    // example "{FileTreeMenu}", so its items are not compared.
    if (QMenu* sub = a->menu()) {
        // className() gives the most derived class that carries Q_OBJECT, which is how subclasses
        // are told apart from QMenu.
        const QString cls = sub->metaObject()->className();
        parts << (cls == "QMenu" ? "{" + describeMenu(w, sub) + "}" : "{" + cls + "}");
    }
    // Marks always follow the fixed order text, icon, shortcut, W, NoRole, checkable, hidden or
    // off, then the sub-menu.
    return parts.join(' ');
}

QString describeMenu(MainWindow* w, QMenu* menu)
{
    // Each item is described in menu order, separators included.
    QStringList items;
    for (QAction* a : menu->actions())
        items << describe(w, a);
    // " / " separates items both here and inside braces, so a nested menu reads like "Mirror
    // Models off {Mirror X / Mirror Y / Mirror Z}".
    return items.join(" / ");
}

TEST_F(WindowTest, MenusHoldTheirActionsInOrder)
{
    // The view settings are set before window() is first called, because the checks further down
    // expect the new window's checked states to match these values.
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->orthographicView = true;
    config->showOutline = true;
    config->showSliceOutline = false;
    config->showSteepOverhang = true;
    MainWindow* w = window();

    QStringList titles;
    for (QAction* a : w->menuBar()->actions())
        titles << a->text();
    // Menu bar titles keep their & mnemonics, unlike the item texts below.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Print", "&View", "&Tools", "&Help"}));

    // One row per menu, listing its items in order as describe prints them; with an empty scene
    // every edit action reads "off".
    const struct {
        MainWindow::MenuId menu;
        QStringList items;
    } menus[] = {
        {MainWindow::MenuFile,
         {"New Project [:/file-new] Ctrl+N W", "Save Project [:/file-save] Ctrl+S W",
          "Load File... [:/file-load] Ctrl+O W", "Save As...", "Examples {FileTreeMenu}",
          "Recent Files {RecentFileMenu}", "---", "Preferences [:/file-pref] NoRole", "Quit [:/file-quit] NoRole"}},
        {MainWindow::MenuEdit,
         {"Undo [:/edit-undo] Ctrl+Z W off", "Redo [:/edit-redo] Ctrl+Y W off", "Empty Undo-Stack W off", "---",
          "Select All Ctrl+A W off", "Duplicate Ctrl+V W off", "Delete Ctrl+Backspace W off", "---",
          "Align Models hidden", "Mirror Models off {Mirror X / Mirror Y / Mirror Z}", "Repair Models off",
          "Supports off", "Wiping Tower off"}},
        {MainWindow::MenuPrint,
         {"Connect Machine [:/print-connect]", "Disconnect All Connection [:/print-disconnect] off",
          "Recent Connections {RecentIPPortMenu}"}},
        {MainWindow::MenuView,
         {"Perspective checkable", "Orthographic checkable", "---", "Home View", "Top View", "Bottom View",
          "Left View", "Right View", "Front View", "Back View", "---", "Show Model Outline checkable",
          "Show Model Slice Outline checkable hidden",
          "Show Steep Overhang {Enable/Disable checkable / Set Overhang Threshold}"}},
        {MainWindow::MenuTools,
         {"Multi-Machine Control [:/tools-multiCtrl]", "Control Panel [:/tools-ctrlPanel]",
          "Update Firmware [:/tools-updateFirmware] hidden", "Reset Motherboard Completely hidden",
          "On Board Preferences [:/tools-onBoardPref]", "Machine Information"}},
        {MainWindow::MenuHelp,
         {"Help Contents hidden", "Feedback hidden", "Contact Us hidden", "Check for Updates", "Model Sharing",
          "About Tessor Duvire NoRole"}},
    };
    // SCOPED_TRACE names the menu id, so a failure says which menu differs.
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        // The whole menu is compared as one string, so a reordered item, a lost separator or a
        // changed mark all fail the same check.
        EXPECT_EQ(describeMenu(w, w->menu(m.menu)), m.items.join(" / "));
    }
    // A picked nothing leaves the sub-menu off; Mirror Z is only off with supports.
    EXPECT_FALSE(w->mirrorMenu()->isEnabled());

    // Zoom keys of the window itself, in no menu.
    for (Act zoom : {MainWindow::ActZoomIn, MainWindow::ActZoomOut}) {
        // The zoom actions belong to the window itself and appear in no menu.
        QAction* a = w->action(zoom);
        EXPECT_TRUE(w->actions().contains(a));
        // They have no text, which fits an action that no menu displays.
        EXPECT_TRUE(a->text().isEmpty());
        // A single associated widget means the window alone; no menu holds the action.
        EXPECT_TRUE(a->associatedWidgets().size() == 1);
    }
    // The bare = key zooms in, with no Shift, so it is Equal rather than Plus.
    EXPECT_EQ(w->action(MainWindow::ActZoomIn)->shortcut(), QKeySequence(Qt::Key_Equal));
    EXPECT_EQ(w->action(MainWindow::ActZoomOut)->shortcut(), QKeySequence(Qt::Key_Minus));

    // The stored view settings are taken over when the window is built.
    EXPECT_TRUE(w->action(MainWindow::ActOrthographic)->isChecked());
    // Orthographic was set in the config, so Perspective starts unchecked.
    EXPECT_FALSE(w->action(MainWindow::ActPerspective)->isChecked());
    EXPECT_TRUE(w->action(MainWindow::ActShowOutline)->isChecked());
    EXPECT_FALSE(w->action(MainWindow::ActShowSliceOutline)->isChecked());
    EXPECT_TRUE(w->action(MainWindow::ActOverhang)->isChecked());
    // One projection at a time.
    w->action(MainWindow::ActPerspective)->trigger();
    // Triggering Perspective checks it and, through the exclusive group, unchecks Orthographic.
    EXPECT_TRUE(w->action(MainWindow::ActPerspective)->isChecked());
    EXPECT_FALSE(w->action(MainWindow::ActOrthographic)->isChecked());
    // The exclusive action group keeps exactly one projection checked.
    EXPECT_TRUE(w->action(MainWindow::ActPerspective)->actionGroup()->isExclusive());
}

TEST_F(WindowTest, LanguageChangeRenamesAndKeepsTheHelpActionsHidden)
{
    MainWindow* w = window();
    // Help is forced visible first, so the test shows that a language change hides it again rather
    // than merely that it started hidden.
    w->action(MainWindow::ActHelp)->setVisible(true);
    ConfigMgr::useLanguage("de_DE");
    // processEvents delivers the language change to the window before its titles are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->menu(MainWindow::MenuFile)->title(), "&Datei");
    EXPECT_EQ(w->action(MainWindow::ActUndo)->text(), QString::fromUtf8("R\xc3\xbc""ckg\xc3\xa4ngig"));
    for (Act a : {MainWindow::ActHelp, MainWindow::ActFeedback, MainWindow::ActContactUs})
        EXPECT_FALSE(w->action(a)->isVisible()) << a;
    // The language change leaves the other Help actions as they were; only the three above must be
    // hidden.
    EXPECT_TRUE(w->action(MainWindow::ActModelSharing)->isVisible());
}

TEST_F(WindowTest, BuildWithoutAnUpdateServerHidesModelSharingAndSaysSoOnCheck)
{
    // No mirror configured, as a plain build has none.
    const QByteArray mirrors = qgetenv("TESSOR_DUVIRE_MIRRORS");
    // The variable is emptied before window() builds the window, because the window reads it while
    // it is being built.
    qputenv("TESSOR_DUVIRE_MIRRORS", "");
    MainWindow* w = window();
    // With no mirror configured, Model Sharing is hidden when the window is built.
    EXPECT_FALSE(w->action(MainWindow::ActModelSharing)->isVisible());
    // The script answers the next message box with OK and records its text.
    ModalSteps script(10000);
    script.thenBox("OK");
    // The script is started before the trigger so it is already running when the modal box opens
    // and blocks.
    script.start();
    w->action(MainWindow::ActCheckUpdates)->trigger();
    // finished() confirms a box appeared and was answered, and boxTexts() shows what it said.
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.boxTexts(), QStringList{"No update server is configured in this build."});
    // The saved value is put back so later tests run with the original environment.
    qputenv("TESSOR_DUVIRE_MIRRORS", mirrors);
}

// The enabled and visible states, each rule from given inputs. A row lists
// the actions that end up enabled (or visible) among those the handler sets.
class StateTest : public WindowTest {
protected:
    using Inputs = MainWindow::Inputs;
    // Returns the labels of the enabled actions, in the order they are listed, joined by spaces;
    // it returns an empty string when none are enabled.
    QString enabled(std::initializer_list<std::pair<const char*, Act>> acts)
    {
        QStringList on;
        for (const auto& a : acts)
            if (window()->action(a.second)->isEnabled())
                on << a.first;
        return on.join(' ');
    }
    // Same as enabled, but tests visibility.
    QString visible(std::initializer_list<std::pair<const char*, Act>> acts)
    {
        QStringList on;
        for (const auto& a : acts)
            if (window()->action(a.second)->isVisible())
                on << a.first;
        return on.join(' ');
    }
    // Every action the edit rules touch, off, so a row shows what it set.
    // Shown as on a machine with two extruders (a hidden action reports itself
    // disabled).
    void allOff()
    {
        // Machine 7 shows Align Models; a hidden action reports itself disabled, so Align must be
        // visible for a rule that enables it to show up.
        window()->applyMachineId(7, Inputs());
        // Every action is disabled, including those no rule touches, so any label in the result
        // was enabled by the handler under test.
        for (int i = 0; i < MainWindow::ActCount; ++i)
            window()->action(Act(i))->setEnabled(false);
        // The Mirror sub-menu is a QMenu, not one of the actions, so it is reset separately.
        window()->mirrorMenu()->setEnabled(false);
    }
    QString editState()
    {
        // Labels come out in this fixed order, which every expected string follows, with Mirror
        // always last.
        QString s = enabled({{"Undo", MainWindow::ActUndo},
                             {"Redo", MainWindow::ActRedo},
                             {"Empty", MainWindow::ActEmptyUndo},
                             {"Duplicate", MainWindow::ActDuplicate},
                             {"Delete", MainWindow::ActDelete},
                             {"Align", MainWindow::ActAlign},
                             {"Repair", MainWindow::ActRepair},
                             {"MirrorZ", MainWindow::ActMirrorZ},
                             {"Supports", MainWindow::ActSupports},
                             {"Tower", MainWindow::ActPrimeTower},
                             {"SelectAll", MainWindow::ActSelectAll}});
        // The space is added only after an earlier label, so when Mirror alone is on the result is
        // "Mirror" with no leading space.
        if (window()->mirrorMenu()->isEnabled())
            s += s.isEmpty() ? "Mirror" : " Mirror";
        return s;
    }
    // Builds Inputs with only mode, picked and models set; the row names pair mode 1 with preview,
    // 2 with support mode and 3 with tower mode.
    static Inputs in(int mode, int picked, int models)
    {
        Inputs i;
        i.mode = mode;
        i.picked = picked;
        i.models = models;
        return i;
    }
};

TEST_F(StateTest, ModelEditRules)
{
    struct Row {
        const char* name;
        Inputs in;
        QString on;
    };
    // Takes Inputs by value, applies one tweak and returns the copy, so the shared base such as
    // one is never changed between rows.
    auto with = [](Inputs i, std::function<void(Inputs&)> f) {
        f(i);
        return i;
    };
    const Inputs one = in(0, 1, 1);
    // For example, two picked models enable Align, but once one of them has supports Align stays
    // off; with slicing every edit stays off even with canUndo set.
    const Row rows[] = {
        {"empty scene", in(0, 0, 0), ""},
        {"one picked", one, "Duplicate Delete Supports Tower Mirror"},
        {"undo and redo", with(one, [](Inputs& i) { i.canUndo = i.canRedo = true; }),
         "Undo Redo Empty Duplicate Delete Supports Tower Mirror"},
        {"redo only", with(in(0, 0, 1), [](Inputs& i) { i.canRedo = true; }), "Redo Empty Supports Tower"},
        {"slicing", with(one, [](Inputs& i) { i.slicing = i.canUndo = true; i.pickedError = true; }), ""},
        {"two picked", in(0, 2, 2), "Duplicate Delete Align Supports Tower Mirror"},
        {"two picked, one with supports", with(in(0, 2, 2), [](Inputs& i) { i.pickedSupports = 1; }),
         "Duplicate Delete Supports Tower Mirror"},
        {"picked model broken", with(one, [](Inputs& i) { i.pickedError = true; }),
         "Duplicate Delete Repair Supports Tower Mirror"},
        {"pillar supports", with(one, [](Inputs& i) { i.supportType = 2; i.supports = 3; }),
         "Duplicate Delete Tower Mirror"},
        {"pillar type, no supports", with(one, [](Inputs& i) { i.supportType = 2; }),
         "Duplicate Delete Supports Tower Mirror"},
        {"support mode, support picked", with(in(2, 0, 1), [](Inputs& i) { i.supportPicked = true; i.canUndo = true; }),
         "Undo Empty Delete"},
        {"support mode, support picked, slicing",
         with(in(2, 0, 1), [](Inputs& i) { i.supportPicked = true; i.slicing = true; }), "Delete"},
        {"support mode, models picked", in(2, 3, 3), ""},
        {"preview", with(in(1, 1, 1), [](Inputs& i) { i.canUndo = i.canRedo = true; }), ""},
        {"tower mode", with(in(3, 1, 1), [](Inputs& i) { i.canUndo = true; }), ""},
    };
    // Each row starts from allOff, so nothing carries over from the row before.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        allOff();
        window()->applyModelEditEnabled(r.in);
        EXPECT_EQ(editState(), r.on);
    }
}

TEST_F(StateTest, SelectionAndProjectRules)
{
    struct Row {
        const char* name;
        std::function<void(MainWindow*, const Inputs&)> handler;
        Inputs in;
        QString on;
    };
    // The three handlers are wrapped in lambdas of one signature so the rows can name any of them.
    auto picked = [](MainWindow* w, const Inputs& i) { w->applyPickedModel(i); };
    auto support = [](MainWindow* w, const Inputs& i) { w->applyPickedSupport(i); };
    auto project = [](MainWindow* w, const Inputs& i) { w->applyProjState(i); };
    auto with = [](Inputs i, std::function<void(Inputs&)> f) {
        f(i);
        return i;
    };
    // For example, picking with pickedSupports set drops MirrorZ but keeps Mirror, and picking
    // while slicing leaves only MirrorZ on.
    const Row rows[] = {
        // The picked models: the picked-model rules and Mirror Z, nothing of undo.
        {"pick one", picked, with(in(0, 1, 1), [](Inputs& i) { i.canUndo = true; }), "Duplicate Delete MirrorZ Mirror"},
        {"pick with supports", picked, with(in(0, 1, 1), [](Inputs& i) { i.pickedSupports = 2; }),
         "Duplicate Delete Mirror"},
        {"pick while slicing", picked, with(in(0, 1, 1), [](Inputs& i) { i.slicing = true; }), "MirrorZ"},
        {"pick in support mode", picked, in(2, 1, 1), ""},
        // The picked supports: Delete alone.
        {"support picked", support, with(in(2, 0, 1), [](Inputs& i) { i.supportPicked = true; }), "Delete"},
        {"support picked in model mode", support, with(in(0, 0, 1), [](Inputs& i) { i.supportPicked = true; }), ""},
        {"models picked", support, in(0, 2, 2), "Delete"},
        // The project: undo state and the scene, a running slice not tested.
        {"project", project, with(in(0, 0, 2), [](Inputs& i) { i.canUndo = true; i.slicing = true; }),
         "Undo Empty Supports Tower SelectAll"},
        {"project, pillars", project, with(in(0, 0, 2), [](Inputs& i) { i.supportType = 2; i.supports = 1; }),
         "Tower SelectAll"},
        {"project in preview", project, with(in(1, 0, 2), [](Inputs& i) { i.canRedo = true; }), ""},
        {"project in support mode", project, with(in(2, 0, 2), [](Inputs& i) { i.canRedo = true; }), "Redo Empty"},
        {"empty project", project, in(0, 0, 0), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        allOff();
        r.handler(window(), r.in);
        EXPECT_EQ(editState(), r.on);
    }
    // The Edit menu is off in the preview only.
    window()->applyProjState(in(1, 0, 0));
    EXPECT_FALSE(window()->menu(MainWindow::MenuEdit)->isEnabled());
    // Mode 3 turns the Edit menu back on, so it is off only in preview.
    window()->applyProjState(in(3, 0, 0));
    EXPECT_TRUE(window()->menu(MainWindow::MenuEdit)->isEnabled());
}

TEST_F(StateTest, ModeAndConnectionRules)
{
    MainWindow* w = window();
    auto files = [this]() {
        return enabled({{"New", MainWindow::ActNewProj},
                        {"Save", MainWindow::ActSaveProj},
                        {"Load", MainWindow::ActLoadFile},
                        {"SaveAs", MainWindow::ActSaveAs},
                        {"Examples", MainWindow::ActExamples},
                        {"Recent", MainWindow::ActRecentFiles},
                        {"SelectAll", MainWindow::ActSelectAll},
                        {"MirrorZ", MainWindow::ActMirrorZ}});
    };
    // Reports which view items are visible, for rows that test showing and hiding.
    auto shown = [this]() {
        QString s = visible({{"Outline", MainWindow::ActShowOutline}, {"SliceOutline", MainWindow::ActShowSliceOutline}});
        // Overhang is a sub-menu, so its visibility is read from its menuAction; every row that
        // expects Overhang also expects Outline before it.
        if (window()->overhangMenu()->menuAction()->isVisible())
            s += " Overhang";
        return s;
    };
    auto menus = [w]() {
        QStringList on;
        const std::pair<const char*, MainWindow::MenuId> ids[] = {
            {"Edit", MainWindow::MenuEdit}, {"Print", MainWindow::MenuPrint}, {"Tools", MainWindow::MenuTools}};
        for (const auto& m : ids)
            if (w->menu(m.second)->isEnabled())
                on << m.first;
        return on.join(' ');
    };
    // For example, mode 1 leaves only Load of the file actions, and an x3g preview also turns the
    // Print menu off.
    const struct {
        int mode;
        bool x3g;
        QString files, shown, menus, connect;
    } rows[] = {
        {0, false, "New Save Load SaveAs Examples Recent SelectAll MirrorZ", "Outline Overhang", "Edit Print Tools",
         "Connect Recent"},
        {1, false, "Load", "", "Print Tools", "Connect Recent"},
        {1, true, "Load", "", "Tools", "Connect Recent"},
        {2, false, "Save SaveAs", "Outline SliceOutline Overhang", "Edit Print", ""},
        {3, false, "Save SaveAs", "Outline Overhang", "Edit Print", ""},
    };
    auto connection = [this]() {
        return enabled({{"Connect", MainWindow::ActConnect},
                        {"Recent", MainWindow::ActRecentConnections},
                        {"Disconnect", MainWindow::ActDisconnectAll}});
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(QStringLiteral("mode %1 x3g %2").arg(r.mode).arg(r.x3g).toStdString());
        allOff();
        // No model is picked, with two in the scene.
        Inputs i = in(r.mode, 0, 2);
        i.x3gPreview = r.x3g;
        w->applyUiMode(i);
        EXPECT_EQ(files(), r.files);
        EXPECT_EQ(shown(), r.shown);
        EXPECT_EQ(menus(), r.menus);
        EXPECT_EQ(connection(), r.connect);
    }

    // The printer connections: off while a send runs and outside mode 0 and 1.
    const struct {
        int mode;
        bool sending;
        int connections;
        QString on;
    } connects[] = {
        {0, false, 0, "Connect Recent"}, {0, false, 2, "Connect Recent Disconnect"},
        {1, false, 1, "Connect Recent Disconnect"}, {0, true, 2, ""}, {2, false, 2, ""}, {3, false, 1, ""},
    };
    // Rows run with no reset between them, so the handler must set all three itself; the sending
    // row follows one that enabled all three and expects none.
    for (const auto& c : connects) {
        SCOPED_TRACE(QStringLiteral("mode %1 sending %2 connections %3").arg(c.mode).arg(c.sending).arg(c.connections)
                         .toStdString());
        Inputs i = in(c.mode, 0, 0);
        i.sending = c.sending;
        i.connections = c.connections;
        w->applyConnectEnabled(i);
        EXPECT_EQ(connection(), c.on);
    }
}

TEST_F(StateTest, TaskStartAndStopRules)
{
    // Each handler is passed a pointer to one of these tasks; they are static, so the pointers
    // stay valid for the whole test.
    static TaskLoadFile load;
    static TaskSlice slice;
    static TaskGenSupport supports;
    static TaskSaveFile save;
    MainWindow* w = window();
    // The idle state: one model, picked, with undo available.
    const Inputs idle = [] {
        Inputs i = in(0, 1, 1);
        i.canUndo = true;
        return i;
    }();
    Inputs slicing = idle;
    slicing.slicing = true;
    // Listed in editState order, so a row where a handler changed nothing expects this whole
    // string.
    const QString kAllEdits = "Undo Redo Empty Duplicate Delete Align Repair MirrorZ Supports Tower SelectAll Mirror";

    const struct {
        const char* name;
        TaskBase* task;
        bool start;
        Inputs in;
        QString on;
    } rows[] = {
        {"load starts", &load, true, idle, kAllEdits},
        {"load stops", &load, false, idle, "New " + kAllEdits},
        {"load stops in preview", &load, false, in(1, 0, 0), kAllEdits},
        {"slice starts", &slice, true, slicing, "New MirrorZ SelectAll"},
        {"slice stops", &slice, false, idle, "New Undo Empty Duplicate Delete MirrorZ Supports Tower SelectAll Mirror"},
        {"supports start", &supports, true, idle, "Duplicate Delete Align Repair MirrorZ Supports Tower SelectAll Mirror"},
        {"supports stop", &supports, false, idle,
         "New Undo Empty Duplicate Delete Align Repair MirrorZ Supports Tower SelectAll Mirror"},
        {"save starts", &save, true, idle, "New " + kAllEdits},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // From everything on: a row shows what the handler switched off or on.
        w->applyMachineId(7, Inputs());
        for (int i = 0; i < MainWindow::ActCount; ++i)
            w->action(Act(i))->setEnabled(true);
        w->mirrorMenu()->setEnabled(true);
        // New is switched off first in the load-stop rows, so "New" in the result proves the
        // handler turned it back on; in preview it stays off.
        if (r.name == QString("load stops") || r.name == QString("load stops in preview"))
            w->action(MainWindow::ActNewProj)->setEnabled(false);
        // For example, a save that starts changes nothing, while a slice that starts leaves only
        // New, MirrorZ and SelectAll on.
        if (r.start)
            w->applyTaskStarted(r.task, r.in);
        else
            w->applyTaskStoped(r.task, r.in);
        // New comes first in the result, then the edit labels.
        QString state = enabled({{"New", MainWindow::ActNewProj}});
        const QString edits = editState();
        if (!edits.isEmpty())
            state += state.isEmpty() ? edits : " " + edits;
        EXPECT_EQ(state, r.on);
    }
}

TEST_F(StateTest, MachineRules)
{
    MainWindow* w = window();
    auto tools = [this]() {
        return visible({{"Align", MainWindow::ActAlign},
                        {"Connect", MainWindow::ActConnect},
                        {"Disconnect", MainWindow::ActDisconnectAll},
                        {"RecentConnections", MainWindow::ActRecentConnections},
                        {"MultiCtrl", MainWindow::ActMultiCtrl},
                        {"CtrlPanel", MainWindow::ActCtrlPanel},
                        {"Firmware", MainWindow::ActUpdateFirmware},
                        {"Reset", MainWindow::ActResetMotherboard},
                        {"OnBoard", MainWindow::ActOnBoardPref},
                        {"MachineInfo", MainWindow::ActMachineInfo}});
    };
    // The printer tools shown on machines 212 and 7.
    const QString printerTools = "Connect Disconnect RecentConnections MultiCtrl CtrlPanel OnBoard MachineInfo";
    // Machine 5 shows only Reset and turns the Print menu off; machine 7 adds Align unless a slice
    // is running.
    const struct {
        int id;
        bool slicing;
        QString shown;
        bool print;
    } rows[] = {
        {212, false, printerTools, true},
        {5, false, "Reset", false},
        {7, false, "Align " + printerTools, true},
        {7, true, printerTools, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        Inputs i;
        i.slicing = r.slicing;
        w->applyMachineId(r.id, i);
        EXPECT_EQ(tools(), r.shown);
        EXPECT_EQ(w->menu(MainWindow::MenuPrint)->isEnabled(), r.print);
    }

    // Machine 5 closes an open multi-machine window.
    w->multiCtrlDlg()->show();
    // spinUntil runs the event loop until the window is really visible before the machine changes.
    ASSERT_TRUE(spinUntil([w] { return w->multiCtrlDlg()->isVisible(); }));
    w->applyMachineId(212, Inputs());
    // Switching to machine 212 leaves the multi-machine window open.
    EXPECT_TRUE(w->multiCtrlDlg()->isVisible());
    w->applyMachineId(5, Inputs());
    EXPECT_FALSE(w->multiCtrlDlg()->isVisible());

    // Firmware detection counts only for the current machine.
    ASSERT_EQ(ui()->machineId(), 212);
    w->applyMachineId(212, Inputs());
    QAction* firmware = w->action(MainWindow::ActUpdateFirmware);
    EXPECT_FALSE(firmware->isVisible());
    // A result for machine 7 does not show the firmware action.
    w->onMachineDetectFinished(7, true);
    EXPECT_FALSE(firmware->isVisible());
    w->onMachineDetectFinished(212, true);
    EXPECT_TRUE(firmware->isVisible());
    w->firmwareDlg()->show();
    ASSERT_TRUE(spinUntil([w] { return w->firmwareDlg()->isVisible(); }));
    // A failed detection on another machine neither hides the action nor closes the dialog.
    w->onMachineDetectFinished(7, false);
    EXPECT_TRUE(firmware->isVisible());
    EXPECT_TRUE(w->firmwareDlg()->isVisible());
    // A failed detection on the current machine hides the action and closes the open firmware
    // dialog.
    w->onMachineDetectFinished(212, false);
    EXPECT_FALSE(firmware->isVisible());
    EXPECT_FALSE(w->firmwareDlg()->isVisible());
}

// The rules fed by the running application: loading, picking, the mode, the
// machine.
TEST_F(StateTest, ActionsFollowTheSceneAndTheMachine)
{
    // The window is shown because this test runs the real application instead of calling handlers
    // directly.
    showWindow();
    MainWindow* w = window();
    // With an empty scene SelectAll starts off.
    EXPECT_FALSE(w->action(MainWindow::ActSelectAll)->isEnabled());
    ASSERT_TRUE(load({cube("a.stl"), cube("b.stl", 40)}));
    ASSERT_EQ(graph()->getModelCnt(), 2);
    EXPECT_TRUE(w->action(MainWindow::ActSelectAll)->isEnabled());
    // Loading can be undone, so Undo turns on.
    EXPECT_TRUE(w->action(MainWindow::ActUndo)->isEnabled());
    // Supports and Wiping Tower follow the scene.
    EXPECT_TRUE(w->action(MainWindow::ActSupports)->isEnabled());
    EXPECT_TRUE(w->action(MainWindow::ActPrimeTower)->isEnabled());
    // processEvents lets the window's handlers react to the cleared pick before the actions are
    // read.
    graph()->clearPickedModel();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->action(MainWindow::ActDuplicate)->isEnabled());
    w->action(MainWindow::ActSelectAll)->trigger();
    QCoreApplication::processEvents();
    // SelectAll picks both loaded models, which turns Duplicate, Delete and Mirror back on.
    EXPECT_EQ(graph()->getPickedModelCnt(), 2);
    EXPECT_TRUE(w->action(MainWindow::ActDuplicate)->isEnabled());
    EXPECT_TRUE(w->action(MainWindow::ActDelete)->isEnabled());
    EXPECT_TRUE(w->mirrorMenu()->isEnabled());

    // Support editing: model edits off, Delete waits for a picked support.
    ui()->setUiMode(UiModeSupport, nullptr);
    // After the mode change, model edits, New and the Tools menu are off, and Slice Outline
    // becomes visible.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->action(MainWindow::ActDuplicate)->isEnabled());
    EXPECT_FALSE(w->action(MainWindow::ActDelete)->isEnabled());
    EXPECT_FALSE(w->action(MainWindow::ActNewProj)->isEnabled());
    EXPECT_FALSE(w->menu(MainWindow::MenuTools)->isEnabled());
    EXPECT_TRUE(w->action(MainWindow::ActShowSliceOutline)->isVisible());
    ui()->setUiMode(UiModeModel, nullptr);
    // Back in model mode, Duplicate turns on again because both models are still picked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->action(MainWindow::ActDuplicate)->isEnabled());

    // The machine: two extruders show Align Models, machine 5 hides the tools.
    EXPECT_FALSE(w->action(MainWindow::ActAlign)->isVisible());
    // Machine 7 makes Align visible and, since two models are picked, enabled.
    ui()->setMachineId(7, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->action(MainWindow::ActAlign)->isVisible());
    EXPECT_TRUE(w->action(MainWindow::ActAlign)->isEnabled());
    // Machine 5 hides the printer tools, shows Reset and turns the Print menu off.
    ui()->setMachineId(5, nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->action(MainWindow::ActConnect)->isVisible());
    EXPECT_TRUE(w->action(MainWindow::ActResetMotherboard)->isVisible());
    EXPECT_FALSE(w->menu(MainWindow::MenuPrint)->isEnabled());
}

}  // namespace
