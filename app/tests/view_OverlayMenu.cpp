#include <QPushButton>

#include "OverlayMenu.h"
#include "Standins.h"
#include "TaskTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/FileTasks.h"
#include "ViewTestKit.h"

namespace {

class OverlayTest : public ViewTest {
protected:
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    // The overlay at a size of its own, shown (placements follow resizes).
    void showAt(OverlayMenu& overlay, QSize size)
    {
        overlay.resize(size);
        overlay.show();
        ASSERT_TRUE(spinUntil([&overlay, size] { return overlay.isVisible() && overlay.size() == size; }));
    }
};

TEST_F(OverlayTest, PanelsAreShownByModeAndPlacedFromTheEdges)
{
    OverlayMenu overlay;
    showAt(overlay, QSize(800, 600));
    QWidget* side = overlay.sideMenu();
    QWidget* ctrl = overlay.gcodeCtrl();
    struct Case {
        int mode;
        bool side;
        bool ctrl;
    };
    const Case cases[] = {{UiModeGcode, false, true}, {UiModeSupport, false, false},
                          {UiModePrimeTower, false, false}, {UiModeModel, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ui()->setUiMode(c.mode, nullptr);
        EXPECT_EQ(side->isVisible(), c.side);
        EXPECT_EQ(side->isEnabled(), c.side);
        EXPECT_EQ(ctrl->isVisible(), c.ctrl);
        EXPECT_EQ(ctrl->isEnabled(), c.ctrl);
        if (c.side) {
            EXPECT_EQ(side->pos(), QPoint(800 - side->width() - 20, (600 - side->height()) / 2));
        }
        if (c.ctrl) {
            EXPECT_EQ(ctrl->pos(), QPoint((800 - ctrl->width()) / 2, 20));
        }
    }
    // Narrower than the side menu: placed at a negative x, not clamped.
    overlay.resize(side->width() / 2, 300);
    ASSERT_TRUE(spinUntil([&overlay, side] { return overlay.width() == side->width() / 2; }));
    EXPECT_EQ(side->pos(), QPoint(side->width() / 2 - side->width() - 20, (300 - side->height()) / 2));
    EXPECT_LT(side->x(), 0);
}

TEST_F(OverlayTest, FinishedLoadsOfPreviewFilesEnterThePreview)
{
    OverlayMenu overlay;
    struct Case {
        const char* name;
        QStringList files;
        int mode;
    };
    const Case cases[] = {
        {"G-code in capitals", {"/x/part.GCODE", "/x/b.stl"}, UiModeGcode},
        {"short G-code", {"/x/part.g"}, UiModeGcode},
        {"sliced file", {"/x/part.gx"}, UiModeGcode},
        {"X3G file", {"/x/part.x3g"}, UiModeGcode},
        {"mesh", {"/x/part.stl", "/x/p.gcode"}, UiModeModel},
        {"no suffix", {"/x/part"}, UiModeModel},
        {"nothing to load", {}, UiModeModel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui()->setUiMode(UiModeModel, nullptr);
        TaskLoadFile load;
        load.setArgs(c.files, graph::GTimeParam(), false);
        overlay.onTaskFinished(&load);
        EXPECT_EQ(ui()->uiMode(), c.mode);
    }
    // Other tasks leave the mode alone.
    ui()->setUiMode(UiModeModel, nullptr);
    FnTask other(tasks());
    overlay.onTaskFinished(&other);
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
}

TEST_F(OverlayTest, ClosePreviewReturnsToModelEditingAndTheSideMenuSetsTools)
{
    OverlayMenu overlay;
    showAt(overlay, QSize(800, 600));
    ui()->setUiMode(UiModeGcode, nullptr);
    ASSERT_TRUE(overlay.gcodeCtrl()->isVisible());
    EXPECT_EQ(overlay.gcodeCtrl()->closeButton()->text(), "Close Preview");
    overlay.gcodeCtrl()->closeButton()->click();
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
    EXPECT_TRUE(overlay.sideMenu()->isVisible());

    struct Case {
        int mode;
        const char* text;
    };
    const Case cases[] = {{EditMove, "Move"}, {EditRotate, "Rotate"}, {EditScale, "Scale"}, {EditView, "View"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QAbstractButton* b = overlay.sideMenu()->button(c.mode);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), c.text);
        b->click();
        EXPECT_EQ(ui()->modelEditMode(), c.mode);
        EXPECT_TRUE(b->isChecked());
    }
    // The tools follow changes made elsewhere.
    ui()->setModelEditMode(EditRotate, nullptr);
    EXPECT_TRUE(overlay.sideMenu()->button(EditRotate)->isChecked());
}

}  // namespace
