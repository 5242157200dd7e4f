/*
 * Exercises the model list panel and its button on the live scene, loading cube files through the
 * load task into a host widget that holds both. The helpers read the list's rows and selection and
 * the scene's names and picks in the scene's order, so tests can compare the two side by side. The
 * cases cover the title count, selection in both directions without a repeated pick signal,
 * rebuilding on count changes, undo and reshow, renaming through the input dialog, the context
 * menu, deletion, the lock while slicing and the button's balloon.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "Exposed.h"
#include "BoxTestKit.h"
#include "KitTestKit.h"
#include "SideMenuTestKit.h"
#include "kit/InputEditDlg.h"
#include "workspace/ModelListWgt.h"

namespace {

// A 700 by 600 host with the button at (20,20) and the list at (20,80); the list starts hidden, so
// each test decides when it is shown and follows the scene.
class ModelListTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_host.resize(700, 600);
        m_btn = std::make_unique<ModelBtnWgt>(&m_host);
        m_btn->move(20, 20);
        m_list = std::make_unique<ModelListWgt>(&m_host);
        m_list->move(20, 80);
        m_list->hide();
        m_host.show();
        // Waiting until the host is exposed gives the later clicks and hover events real on-screen
        // geometry.
        ASSERT_TRUE(waitExposed(&m_host));
    }
    void TearDown() override
    {
        m_list.reset();
        m_btn.reset();
    }
    // Loads the files through the load task and waits for its end.
    void load(const QStringList& files)
    {
        // The assertion stops the test if the load task does not finish successfully; settle()
        // follows before any row is read.
        m_load.setArgs(files, graph::GTimeParam(), false);
        ASSERT_TRUE(runTask(&m_load));
        settle();
    }
    void loadCubes(int n)
    {
        QStringList files;
        // Each cube gets its own file name and a second argument of 30 times its index: 0, 30 and
        // 60 for three cubes.
        for (int i = 0; i < n; ++i)
            files << cube(QString("cube%1.stl").arg(i), 30.0f * i);
        load(files);
    }
    QStringList rows() const
    {
        QStringList names;
        for (int i = 0; i < m_list->listWidget()->count(); ++i)
            names << m_list->listWidget()->item(i)->text();
        return names;
    }
    // Indices of the selected items in ascending order, comparable with pickedRows().
    QList<int> selectedRows() const
    {
        QList<int> result;
        for (int i = 0; i < m_list->listWidget()->count(); ++i)
            if (m_list->listWidget()->item(i)->isSelected())
                result << i;
        return result;
    }
    static graph::ModelPtrs models()
    {
        graph::ModelPtrs list;
        graph()->getModelList(list);
        return list;
    }
    static QStringList sceneNames()
    {
        QStringList names;
        for (const auto& m : models())
            names << graph()->getModelName(m);
        return names;
    }
    // The scene's picked models as rows of the scene's order.
    static QList<int> pickedRows()
    {
        QList<int> result;
        const graph::ModelPtrs all = models();
        // Indices follow the scene's list order, which the rows are expected to match, so the two
        // index lists can be compared directly.
        for (int i = 0; i < int(all.size()); ++i)
            if (graph()->isModelSelected(all[size_t(i)]))
                result << i;
        return result;
    }
    // Clicks the centre of the row's visual rectangle on the viewport, where a list widget takes
    // mouse input; the modifiers make it a Ctrl or Shift click.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QListWidget* list = m_list->listWidget();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }

    // Parent of both widgets; declared first, so it is destroyed after them.
    QWidget m_host;
    std::unique_ptr<ModelBtnWgt> m_btn;
    std::unique_ptr<ModelListWgt> m_list;
    // Reused by every load() call; setArgs replaces its files each time.
    TaskLoadFile m_load;
};

TESTKIT_SUITE_SHARES_PROCESS(ModelListTest);

// With an empty scene the title has no count and only Add is enabled; after three cubes the title
// counts them and the rows match the scene's names in order.
TEST_F(ModelListTest, TitleCountsTheRowsInTheScenesOrder)
{
    m_list->show();
    EXPECT_EQ(m_list->titleLabel()->text(), "Model");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(m_list->deleteButton()->isEnabled());
    EXPECT_TRUE(m_list->addButton()->isEnabled());
    EXPECT_EQ(m_list->width(), 296);

    loadCubes(3);
    EXPECT_EQ(m_list->titleLabel()->text(), "Model ( 3 )");
    EXPECT_EQ(rows(), sceneNames());
    EXPECT_EQ(rows().size(), 3);
    // Each row is 100 by 32 pixels and only selectable and enabled, so it cannot be edited,
    // dragged or checked.
    EXPECT_EQ(m_list->listWidget()->item(0)->sizeHint(), QSize(100, 32));
    EXPECT_EQ(m_list->listWidget()->item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The rows follow the scene's picks: the loaded models are picked.
    EXPECT_EQ(selectedRows(), pickedRows());
    EXPECT_TRUE(m_list->deleteButton()->isEnabled());
}

// A pick made in the scene selects the matching rows without the list sending a pick back, and
// clicks in the list pick exactly the clicked models.
TEST_F(ModelListTest, ScenePicksSelectRowsAndRowsPickModelsWithoutAnEcho)
{
    loadCubes(4);
    m_list->show();
    const graph::ModelPtrs all = models();
    // Counts pickedModelChanged: one signal for one setModelSelected shows that the rows selected
    // in reply did not pick again.
    QSignalSpy picks(graph(), &GraphMgr::pickedModelChanged);
    // Picked elsewhere (the view): exactly their rows, and no second pick.
    graph()->setModelSelected({all[1], all[3]});
    EXPECT_EQ(selectedRows(), (QList<int>{1, 3}));
    EXPECT_EQ(picks.size(), 1);

    // Clicks, Ctrl and Shift in the list pick exactly those models.
    const struct {
        const char* name;
        int row;
        Qt::KeyboardModifiers modifiers;
        QList<int> picked;
    } clicks[] = {
        {"click", 0, Qt::NoModifier, {0}},
        {"ctrl adds", 2, Qt::ControlModifier, {0, 2}},
        {"ctrl removes", 0, Qt::ControlModifier, {2}},
        {"click again", 1, Qt::NoModifier, {1}},
        {"shift spans", 3, Qt::ShiftModifier, {1, 2, 3}},
    };
    // Each click builds on the state the previous one left: Ctrl toggles row 0 off after it was
    // added, and Shift from the last clicked row 1 to row 3 spans rows 1, 2 and 3.
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        clickRow(c.row, c.modifiers);
        EXPECT_EQ(pickedRows(), c.picked);
        EXPECT_EQ(selectedRows(), c.picked);
    }
    // While hidden the list does not follow; shown again it does.
    m_list->hide();
    graph()->setModelSelected({all[0], all[2]});
    // Showing the list brings its selection up to the picks made while it was hidden, and
    // pickedRows() staying {0, 2} shows this catch-up picked nothing new.
    m_list->show();
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(pickedRows(), (QList<int>{0, 2}));
}

// While shown, the rows are rebuilt on a load, a delete and its undo; while hidden, they are
// rebuilt when the list is shown again.
TEST_F(ModelListTest, RebuiltOnCountChangesAndUndoWhileShownAndOnShowWhenHidden)
{
    loadCubes(2);
    m_list->show();
    ASSERT_EQ(rows().size(), 2);
    load({cube("more.stl", 80)});
    EXPECT_EQ(rows(), sceneNames());
    EXPECT_EQ(m_list->titleLabel()->text(), "Model ( 3 )");

    graph()->setModelSelected({models()[0]});
    graph()->deletePickedModel();
    EXPECT_EQ(rows(), sceneNames());
    EXPECT_EQ(rows().size(), 2);
    graph()->undoEdit();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(rows(), sceneNames());

    m_list->hide();
    // Everything is deleted while the list is hidden; once shown, the rows must be empty and the
    // title must lose its count.
    graph()->pickAll();
    graph()->deletePickedModel();
    m_list->show();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(m_list->titleLabel()->text(), "Model");
}

// Deleted while the list is hidden, with the undo history emptied, a model is
// gone: no row of the list keeps it alive.
TEST_F(ModelListTest, HiddenListKeepsNoDeletedModelAlive)
{
    loadCubes(2);
    m_list->show();
    ASSERT_EQ(rows().size(), 2);
    // A weak pointer watches the model without owning it, so expired() tells whether any owner is
    // left.
    std::weak_ptr<graph::Model> first = models().front();
    m_list->hide();
    graph()->setModelSelected({models().front()});
    graph()->deletePickedModel();
    // Clearing the undo history removes the history's hold on the deleted model, so a reference
    // kept by the list would be the only thing left keeping it alive.
    graph()->clearUndoStack();
    EXPECT_TRUE(first.expired());
    m_list->show();
    EXPECT_EQ(rows(), sceneNames());
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ModelListTest, RenameKeepsTheSuffixAndChangesOnlyWhatDiffers)
{
    load({cube("part.stl")});
    m_list->show();
    struct Case {
        const char* name;
        const char* typed;
        bool ok;
        const char* oldShown;  // the old base name the dialog shows
        const char* result;
        bool edited;  // an undoable rename was made
    };
    const QString partName = rows().front();
    ASSERT_TRUE(partName.endsWith(".stl"));
    // A null typed text leaves the shown base name untouched, so OK submits an unchanged name; the
    // typed " wheel " is expected back as "wheel.stl", trimmed and with the old suffix added.
    const Case cases[] = {
        {"cancel", "other", false, "", "", false},
        {"unchanged base name", nullptr, true, "", "", false},
        {"new name keeps the suffix", " wheel ", true, "", "wheel.stl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the undo stack before each case lets canUndoEdit() tell whether this case alone
        // made an edit.
        graph()->clearUndoStack();
        const QString before = rows().front();
        graph()->setModelSelected({models().front()});
        QString shown;
        QString title;
        // The handler runs once the input dialog opens and captures by reference, so the title and
        // entry it records are checked after onRename() returns.
        whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<InputEditDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            title = dlg->windowTitle();
            shown = dlg->lineEdit()->text();
            if (c.typed) {
                dlg->lineEdit()->selectAll();
                QTest::keyClicks(dlg->lineEdit(), c.typed);
            }
            QTest::mouseClick(c.ok ? dlg->okButton() : dlg->cancelButton(), Qt::LeftButton);
        });
        m_list->onRename();
        EXPECT_EQ(title, "Rename");
        // The entry shows the name up to its last dot: "part.stl" shows "part".
        EXPECT_EQ(shown, before.left(before.lastIndexOf('.')));
        const QString expected = c.edited ? QString(c.result) : before;
        EXPECT_EQ(rows().front(), expected);
        EXPECT_EQ(graph()->canUndoEdit(), c.edited);
        if (c.edited) {
            EXPECT_EQ(graph()->getModelName(models().front()), expected);
        }
    }

    // A name without a dot gets the entry alone.
    graph()->setModelName(models().front(), "plain");
    // Hiding and showing the list rebuilds its rows from the scene, which brings the new name into
    // the first row.
    m_list->hide();
    m_list->show();
    ASSERT_EQ(rows().front(), "plain");
    graph()->clearUndoStack();
    graph()->setModelSelected({models().front()});
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<InputEditDlg*>(w);
        EXPECT_EQ(dlg->lineEdit()->text(), "plain");
        dlg->lineEdit()->setText("flat");
        QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
    });
    m_list->onRename();
    EXPECT_EQ(rows().front(), "flat");
    EXPECT_EQ(graph()->getModelName(models().front()), "flat");
    // An undo rebuilds the row with the scene's name.
    graph()->undoEdit();
    EXPECT_EQ(rows().front(), graph()->getModelName(models().front()));
    EXPECT_EQ(rows().front(), "plain");
}

// Asks for the menu over row 0 with no model, all models and one model picked; only the single
// pick opens a window, and that window is the list's context menu.
TEST_F(ModelListTest, ContextMenuOpensForExactlyOneRow)
{
    loadCubes(2);
    m_list->show();
    QListWidget* list = m_list->listWidget();
    const QPoint at = list->visualItemRect(list->item(0)).center();
    for (const auto& picked : {graph::ModelPtrs{}, models(), graph::ModelPtrs{models()[1]}}) {
        SCOPED_TRACE(picked.size());
        graph()->setModelSelected(picked);
        ShownWindows windows;
        // The signal is emitted directly instead of right-clicking; deliverQueued() then runs the
        // queued handling before the shown windows are read.
        emit list->customContextMenuRequested(at);
        deliverQueued();
        // value(0) gives null when no window was shown, which matches the expected null for zero
        // or two picks.
        QWidget* opened = windows.shown.value(0);
        EXPECT_EQ(opened, picked.size() == 1 ? static_cast<QWidget*>(m_list->contextMenu()) : nullptr);
    }
    EXPECT_EQ(m_list->renameAction()->text(), "Rename");
}

TEST_F(ModelListTest, DeleteRemovesTheSelectedModelsOrWarnsWithoutSelection)
{
    loadCubes(3);
    m_list->show();
    graph()->setModelSelected({models()[0], models()[2]});
    ASSERT_TRUE(m_list->deleteButton()->isEnabled());
    const QString kept = sceneNames()[1];
    // With rows 0 and 2 picked, Delete leaves only the middle model, whose name was captured
    // before the click.
    QTest::mouseClick(m_list->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), QStringList{kept});
    EXPECT_EQ(graph()->getModelCnt(), 1);

    graph()->setModelSelected({});
    EXPECT_FALSE(m_list->deleteButton()->isEnabled());
    auto log = std::make_shared<BoxLog>();
    // The message box is answered with OK and recorded in the log.
    answerBox(log, "OK");
    // Called directly because the disabled button would ignore a click; with nothing picked it
    // only warns and deletes nothing.
    m_list->onDeleteBtnClicked();
    EXPECT_EQ(log->boxes, QStringList{"warning|no select"});
    EXPECT_EQ(graph()->getModelCnt(), 1);
}

// While slicing runs, Add and Delete are disabled but a row click still picks its model; both
// buttons come back once the slice stops.
TEST_F(ModelListTest, SlicingHoldsAddingAndDeletingButNotSelecting)
{
    loadCubes(2);
    m_list->show();
    RunningSlice slice;
    ASSERT_TRUE(slice.start());
    // The list is not expected to report slicing at once, so the test spins until isSlicing()
    // turns true.
    ASSERT_TRUE(spinUntil([this] { return m_list->isSlicing(); }));
    EXPECT_FALSE(m_list->addButton()->isEnabled());
    EXPECT_FALSE(m_list->deleteButton()->isEnabled());
    clickRow(1);
    EXPECT_EQ(pickedRows(), QList<int>{1});
    slice.stop();
    EXPECT_FALSE(m_list->isSlicing());
    EXPECT_TRUE(m_list->addButton()->isEnabled());
    EXPECT_TRUE(m_list->deleteButton()->isEnabled());
}

TEST_F(ModelListTest, ButtonBalloonBesideItUnlessDisabled)
{
    QPushButton* button = m_btn->button();
    ToolTipLbl* tip = m_btn->toolTip();
    EXPECT_EQ(tip->parentWidget(), &m_host);
    EXPECT_EQ(tip->text(), "Model File");
    EXPECT_EQ(tip->tipPosition(), ToolTipLbl::TipLeft);
    EXPECT_FALSE(tip->isVisible());
    sendHover(button, true);
    EXPECT_TRUE(tip->isVisible());
    // The balloon is a child of the host and sits 4 pixels right of the 40-pixel button placed at
    // (20,20), centred vertically: x is 64, and y is 20 plus half of 40 minus the balloon's
    // height.
    EXPECT_EQ(tip->pos(), QPoint(20 + 40 + 4, 20 + (40 - tip->height()) / 2));
    sendHover(button, false);
    EXPECT_FALSE(tip->isVisible());
    // Disabling the widget disables only its inner button; the widget itself stays enabled and
    // still gets the hover, yet no balloon is shown.
    m_btn->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(m_btn->isEnabled()) << "the widget itself keeps the mouse";
    sendHover(button, true);
    EXPECT_FALSE(tip->isVisible());

    QSignalSpy clicked(m_btn.get(), &ModelBtnWgt::modelBtnClicked);
    m_btn->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
}

}  // namespace
