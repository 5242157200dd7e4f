// The real main window on a real X display, driven as a user drives it:
// synthetic clicks and keys through the 3D view reach the overlay's widgets.
#include <cmath>

#include "WorkspaceTestKit.h"

namespace {

// Loading a cube picks it and shows the side menu; clicking Move opens the move panel beside the
// menu, and typing 40 into its X field moves the picked model to x = 40 and redraws it.
TEST_F(WorkspaceTest, MovePanelOpensBesideTheMenuAndTypedXMovesTheModel)
{
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(cube("a.stl")));
    ASSERT_TRUE(settle());
    ASSERT_EQ(graph()->getPickedModelCnt(), 1);
    EXPECT_EQ(overlay()->size(), view()->size());
    MainSideMenu* menu = overlay()->sideMenu();
    ASSERT_TRUE(menu->isVisible());
    // The side menu's right edge sits 20 pixels inside the overlay's right edge.
    EXPECT_EQ(menu->x() + menu->width(), overlay()->width() - 20);
    ASSERT_TRUE(overlay()->sliceBtn()->isVisible());

    SideMenuBtn* move = menu->button(MainSideMenu::Move);
    clickThroughView(move);
    EXPECT_EQ(ui()->modelEditMode(), EditMove);
    MoveDlg* panel = menu->moveDlg();
    ASSERT_TRUE(panel->isVisible());
    // Left of the column, its arrow tip at the button's centre.
    const QPoint tip = move->mapTo(overlay(), QPoint(-4, move->height() / 2));
    // The panel's right edge meets a point 4 pixels left of the Move button, and its arrow, 47
    // pixels down the panel, is level with the button's centre.
    EXPECT_EQ(panel->x() + panel->width(), tip.x());
    EXPECT_EQ(panel->y() + 47, tip.y());
    // The pointer leaves the button (its balloon would cover the arrow).
    moveThroughView(QPoint(60, view()->height() - 120));
    const QPoint body = inView(panel, QPoint(10, 70));
    const QPoint arrow = inView(panel, QPoint(panel->width() - 5, 47));
    // The frame is taken once both the panel's body and its arrow show white, so a capture made
    // before the panel is drawn cannot pass.
    const QImage before = shotWhen([&](const QImage& img) {
        return img.pixelColor(body) == QColor(Qt::white) && img.pixelColor(arrow) == QColor(Qt::white);
    });
    EXPECT_EQ(before.pixelColor(body), QColor(Qt::white));
    EXPECT_EQ(before.pixelColor(arrow), QColor(Qt::white));
    // Beside the arrow's tip, between panel and button, the view shows through.
    EXPECT_NE(before.pixelColor(arrow + QPoint(6, 0)), QColor(Qt::white));

    // Keys typed into X, then Return.
    float x0 = 0, y0 = 0, z0 = 0;
    graph()->getPickedModelPos(x0, y0, z0);
    // The model has to start more than 1 mm away from x = 40, or typing 40 could not show a move.
    ASSERT_GT(std::fabs(x0 - 40.0f), 1.0f);
    // Ctrl+A selects the field's current text so that "40" replaces it instead of being appended;
    // Return commits the value.
    clickThroughView(panel->field(0));
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view(), "40");
    QTest::keyClick(view(), Qt::Key_Return);
    ASSERT_TRUE(settle());
    float x = 0, y = 0, z = 0;
    graph()->getPickedModelPos(x, y, z);
    EXPECT_NEAR(x, 40.0f, 1e-3f);
    // Y must stay exactly as before: only X was typed.
    EXPECT_EQ(y, y0);
    EXPECT_DOUBLE_EQ(panel->field(0)->value(), 40.0);

    // Mid-view, the model is drawn elsewhere.
    const QImage after = shotWhen([&](const QImage& img) { return img != before; });
    // A 240 by 240 square centred in the view, sampled at every second pixel: 120 × 120 = 14400
    // samples, of which more than 50 must differ.
    const QRect mid(view()->width() / 2 - 120, view()->height() / 2 - 120, 240, 240);
    int changed = 0;
    for (int py = mid.top(); py < mid.bottom(); py += 2)
        for (int px = mid.left(); px < mid.right(); px += 2)
            changed += before.pixel(px, py) != after.pixel(px, py);
    EXPECT_GT(changed, 50);
}

TEST_F(WorkspaceTest, AxisCutSavedAsAProjectReopensAsBothParts)
{
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(cube("a.stl")));
    ASSERT_TRUE(settle());
    // The cut direction is set to X before the Cut panel opens, so Start splits the cube across
    // its width.
    ui()->setModelCutDir(CutX, nullptr);
    MainSideMenu* menu = overlay()->sideMenu();
    clickThroughView(menu->button(MainSideMenu::Cut));
    ASSERT_TRUE(menu->cutDlg()->isVisible());
    EXPECT_EQ(ui()->modelEditMode(), EditCut);
    clickThroughView(menu->cutDlg()->startButton());
    ASSERT_TRUE(settle());
    ASSERT_EQ(graph()->getModelCnt(), 2);

    const QString project = QDir(m_dir.path()).filePath("parts.kvx");
    TaskSaveFile save;
    QImage thumbnail;
    // The thumbnail is a null QImage here.
    save.setFileName(thumbnail, project, true);
    ASSERT_TRUE(Singleton<TaskMgr>::instance()->doTask(&save));
    ASSERT_TRUE(settle());
    graph()->newProj();
    // The scene must be empty before the reload, so the two models counted next come from the
    // project alone.
    ASSERT_EQ(graph()->getModelCnt(), 0);
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(project));
    ASSERT_TRUE(settle());
    graph::ModelPtrs parts;
    graph()->getModelList(parts);
    ASSERT_EQ(parts.size(), 2u);
    for (const graph::ModelPtr& part : parts) {
        graph()->setModelSelected({part});
        float sx = 0, sy = 0, sz = 0;
        graph()->getPickedModelSize(sx, sy, sz);
        // Halving the 20 mm cube along X leaves each part 10 mm wide and still 20 mm tall.
        EXPECT_NEAR(sx, 10.0f, 1e-3f);
        EXPECT_NEAR(sz, 20.0f, 1e-3f);
    }
}

TEST_F(WorkspaceTest, ScaleMaximumShowsTheNewSizesAndTheirPercentages)
{
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(cube("a.stl")));
    ASSERT_TRUE(settle());
    MainSideMenu* menu = overlay()->sideMenu();
    clickThroughView(menu->button(MainSideMenu::Scale));
    ScaleDlg* panel = menu->scaleDlg();
    ASSERT_TRUE(panel->isVisible());
    for (int i = 0; i < 3; ++i) {
        // The 20 mm cube starts at its own size: 20.00mm and 100.00% on every axis.
        ASSERT_EQ(panel->sizeField(i)->text(), "20.00mm");
        ASSERT_EQ(panel->percentField(i)->text(), "100.00%");
    }

    // The 20 mm cube fills the 150 mm volume: seven and a half times its size.
    clickThroughView(panel->maximizeButton());
    ASSERT_TRUE(settle());
    float x = 0, y = 0, z = 0;
    graph()->getPickedModelSize(x, y, z);
    // Scaling to the volume gives 150 / 20 = 7.5, so each percentage reads 750.00%.
    EXPECT_NEAR(x, 150.0f, 1e-2f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->sizeField(i)->text(), "150.00mm") << i;
        EXPECT_EQ(panel->percentField(i)->text(), "750.00%") << i;
    }
}

TEST_F(WorkspaceTest, LoadedGcodeSwitchesTheOverlayToThePreview)
{
    const QString file = QDir(m_dir.path()).filePath("part.gcode");
    // A G-code file with 3 in its generator's count is written before the model loads.
    writeGcode(file, 3);
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(cube("a.stl")));
    ASSERT_TRUE(settle());
    // The Scale panel is opened first so that closing the preview can be shown to bring it back.
    clickThroughView(overlay()->sideMenu()->button(MainSideMenu::Scale));
    ASSERT_TRUE(overlay()->sideMenu()->scaleDlg()->isVisible());

    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(file));
    ASSERT_TRUE(settle());
    EXPECT_EQ(ui()->uiMode(), UiModeGcode);
    EXPECT_FALSE(overlay()->sideMenu()->isVisible());
    EXPECT_FALSE(overlay()->sideMenu()->scaleDlg()->isVisible());
    EXPECT_FALSE(overlay()->sliceBtn()->isVisible());
    ASSERT_TRUE(overlay()->gcodeCtrl()->isVisible());

    // "Close Preview" returns to the models with the open panel.
    clickThroughView(overlay()->gcodeCtrl()->previewBtn());
    EXPECT_EQ(ui()->uiMode(), UiModeModel);
    // Leaving the preview restores the Scale edit mode that was active before the G-code loaded.
    EXPECT_EQ(ui()->modelEditMode(), EditScale);
    EXPECT_TRUE(overlay()->sideMenu()->scaleDlg()->isVisible());
}

}  // namespace
