// The real main window on a real X display, driven through the 3D view as a
// user drives it: the print-mode button and its menus, the model list, and
// the preferences' language switch reaching every open window.
#include <QMenuBar>
#include <QTest>

#include <functional>

#include "MainWindow.h"
#include "OverlayMenu.h"
#include "ViewTestKit.h"
#include "WorkspaceTestKit.h"
#include "back/core/UiStateMgr.h"
#include "files/Img2StlDlg.h"
#include "files/LoadDlgMgr.h"
#include "view/GraphicsView.h"
#include "workspace/ModelListWgt.h"
#include "workspace/PrefDlg.h"

#include <QGLWidget>

namespace {

class WorkspaceToolsTest : public ShownWindowTest {
protected:
    QString cube(const QString& name, float x = 0)
    {
        const QString p = QDir(m_dir.path()).filePath(name);
        writeBoxStl(p, x, 0, 0, x + 20, 20, 20);
        return p;
    }
    // A widget of the overlay's point in the 3D view's viewport.
    QPoint inView(QWidget* w, QPoint at) { return view()->mapFromScene(QPointF(w->mapTo(overlay(), at))); }
    // Where a point of an overlay widget is on the screen.
    QPoint onScreen(QWidget* w, QPoint at) { return view()->viewport()->mapToGlobal(inView(w, at)); }
    void clickThroughView(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, inView(w, at));
        EXPECT_TRUE(settle());
    }
    void clickThroughView(QWidget* w) { clickThroughView(w, w->rect().center()); }
    // The view's own frame (a grab of the display could show another test's window).
    QImage shot()
    {
        view()->viewport()->repaint();
        QCoreApplication::processEvents();
        return view()->glWidget()->grabFrameBuffer();
    }
};

// How many of the list's rows the frame shows in the selection colour, and
// whether the others show white.
struct RowLook {
    QList<int> green;
    bool othersWhite = true;
};

TEST_F(WorkspaceToolsTest, ModelListFromItsButtonFollowsTheLoadAndSelectAll)
{
    // Three files as the command line hands them over.
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    const QStringList files =
        loader->getAcceptedFileList({cube("a.stl", -60), cube("b.stl", -10), cube("c.stl", 40)});
    ASSERT_EQ(files.size(), 3);
    ASSERT_TRUE(loader->loadFile(files));
    ASSERT_TRUE(settle());
    ASSERT_EQ(graph()->getModelCnt(), 3);

    ModelBtnWgt* button = overlay()->modelBtnWgt();
    ModelListWgt* list = overlay()->modelListWgt();
    ASSERT_FALSE(list->isVisible());
    clickThroughView(button->button());
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->titleLabel()->text(), "Model ( 3 )");
    QListWidget* rows = list->listWidget();
    ASSERT_EQ(rows->count(), 3);

    const auto look = [&]() {
        const QImage frame = shot();
        RowLook result;
        for (int row = 0; row < rows->count(); ++row) {
            const QRect r = rows->visualItemRect(rows->item(row));
            // Right of the name, inside the row's border.
            const QColor c = frame.pixelColor(inView(rows->viewport(), QPoint(r.right() - 12, r.center().y())));
            if (c == QColor("#0cd89c"))
                result.green << row;
            else if (c != QColor(Qt::white))
                result.othersWhite = false;
        }
        return result;
    };
    graph::ModelPtrs models;
    graph()->getModelList(models);
    QList<int> picked;
    for (int i = 0; i < 3; ++i)
        if (graph()->isModelSelected(models[size_t(i)]))
            picked << i;
    EXPECT_EQ(picked, QList<int>{2}) << "the last loaded model is picked";
    RowLook seen = look();
    EXPECT_EQ(seen.green, QList<int>{2});
    EXPECT_TRUE(seen.othersWhite);

    // Ctrl+A picks all: every row shows selected.
    QApplication::setActiveWindow(m_window.get());
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(settle());
    EXPECT_EQ(graph()->getPickedModelCnt(), 3);
    seen = look();
    EXPECT_EQ(seen.green, (QList<int>{0, 1, 2}));

    // A click and a wheel turn on the panel's header stay on it: nothing is
    // unpicked, the camera does not zoom.
    const QRect mid(view()->width() / 2 - 100, view()->height() / 2 - 100, 200, 200);
    const QImage before = shot().copy(mid);
    clickThroughView(list, QPoint(list->width() / 2, 8));
    EXPECT_EQ(graph()->getPickedModelCnt(), 3);
    const QPoint header = inView(list, QPoint(list->width() / 2, 8));
    QWheelEvent wheel(header, view()->viewport()->mapToGlobal(header), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view()->viewport(), &wheel);
    ASSERT_TRUE(settle());
    EXPECT_EQ(shot().copy(mid), before);
    // The button closes the list again.
    clickThroughView(button->button());
    EXPECT_FALSE(list->isVisible());
}

TEST_F(WorkspaceToolsTest, PrintModeButtonOpensItsMenuAboveItOnScreen)
{
    PrintModeWgt* button = overlay()->printModeWgt();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->pos(), QPoint(20, overlay()->height() - button->height() - 20));
    EXPECT_EQ(button->label()->text(), "Dunmar 3D - 0.4 - Normal Mode");
    clickThroughView(button->button());
    PrintModeMenu* menu = button->menu();
    ASSERT_TRUE(spinUntil([menu] { return menu->isVisible(); }, 30000));
    // Over the view, 116 pixels above the button's top, left edges aligned.
    EXPECT_EQ(menu->pos(), onScreen(button, QPoint(0, 0)) - QPoint(0, 116));
    EXPECT_EQ(button->mapToGlobal(QPoint(0, 0)), onScreen(button, QPoint(0, 0)));
    // The balloon is painted white under the first entry.
    const QImage look = menu->grab().toImage();
    EXPECT_EQ(look.pixelColor(10, 20), QColor(Qt::white));
    EXPECT_EQ(look.pixelColor(20, menu->height() - 2).alpha(), 255) << "the tail points down";
    menu->hide();

    // A mode other than model editing leaves the Mode entry off; G-code preview keeps the button.
    ui()->setUiMode(UiModeGcode, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(menu->modeAction()->isEnabled());
    ui()->setUiMode(UiModeSupport, nullptr);
    EXPECT_FALSE(button->isVisible());
    ui()->setUiMode(UiModeModel, nullptr);
}

TEST_F(WorkspaceToolsTest, LanguageChosenInPreferencesRetranslatesTheOpenWindow)
{
    auto* pref = m_window->findChild<PrefDlg*>();
    ASSERT_NE(pref, nullptr);
    bool chosen = false;
    whenModal([&](QWidget* w) {
        chosen = w == pref;
        pref->languageCombo()->setCurrentIndex(pref->languageCombo()->findData("de_DE"));
        QTest::mouseClick(pref->okButton(), Qt::LeftButton);
    });
    m_window->action(MainWindow::ActPref)->trigger();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(settle());  // the language change's events
    EXPECT_EQ(m_window->menu(MainWindow::MenuFile)->title(), "&Datei");
    EXPECT_EQ(m_window->action(MainWindow::ActPref)->text(), "Einstellungen");
    EXPECT_EQ(m_window->action(MainWindow::ActUndo)->text(), QString::fromUtf8("Rückgängig"));
    EXPECT_EQ(overlay()->printModeWgt()->label()->text(), "Dunmar 3D - 0.4 - Normaldruck");
    EXPECT_EQ(pref->windowTitle(), "Einstellungen");
    EXPECT_EQ(pref->okButton()->text(), "Gut");
    EXPECT_EQ(m_window->findChild<Img2StlDlg*>()->windowTitle(), "Bild in STL umwandeln");
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->language, "de_DE");
}

}  // namespace
