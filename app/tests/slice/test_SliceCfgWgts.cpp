// The per-layer list editors as a user meets them: the add dialogs with their
// refusals, sorted insertion, deleting several entries, the table and grid
// sizes, whole-row hover; and the setting reset buttons' visibility rule.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "KitTestKit.h"
#include "back/base/TextMgr.h"
#include "slice/DuvirEangeCfgWgt.h"
#include "slice/DuvirEawPointCfgWgt.h"
#include "slice/SliceCfgResetBtn.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SlicePointCfgWgt.h"

namespace {

// Runs `open` (a click on an add button) while answering its add dialog: the
// fields are filled and OK pressed; a refusal's message box is recorded as
// "<title>|<text>" and closed, then the still open dialog is cancelled.
// Returns the boxes seen and whether the dialog was still open after the box.
struct AddRun {
    QStringList boxes;
    bool stayedOpen = false;
};

// Polls every 5 ms from a timer because open() blocks in the dialog's own event loop. Each tick
// steps a small state machine over the active modal widget. State 0 fills the dialog and presses
// OK, or Cancel. State 1 records a message box and accepts it. State 2 finds the dialog again and
// cancels it. If no box appears, the dialog closes after OK, the state stays at 1 and stayedOpen
// stays false.
AddRun runAdd(QDialog& dlg, QPushButton& ok, QPushButton& cancel, const std::function<void()>& fill,
              const std::function<void()>& open, bool pressCancel = false)
{
    AddRun run;
    // Each state is entered once, so a box or a reopened dialog seen on a later tick is not
    // handled a second time.
    int state = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks before the dialog is up, or between one modal closing and the next showing, do
        // nothing.
        if (!modal || !modal->isVisible())
            return;
        if (modal == &dlg && state == 0) {
            state = 1;
            fill();
            // Queued, so the click runs from the event loop after this timer slot returns, not
            // inside it. A refusal box opened by the click then appears as the active modal on a
            // later tick.
            QMetaObject::invokeMethod(pressCancel ? &cancel : &ok, "click", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && state == 1) {
            state = 2;
            // Recorded as title|text, the form the tests compare against.
            run.boxes << box->windowTitle() + "|" + box->text();
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        } else if (modal == &dlg && state == 2) {
            // Finding the dialog as the active modal after the box was accepted means the refusal
            // kept it open. It is then cancelled so open() can return.
            state = 3;
            run.stayedOpen = true;
            QMetaObject::invokeMethod(&cancel, "click", Qt::QueuedConnection);
        }
    });
    timer.start(5);
    // The timer and the captured state are locals, so open() must not return before the dialog has
    // closed. Once it returns, run holds everything seen.
    open();
    return run;
}

struct Range {
    int first, last;
    float value;
};

// Copies the editor's entries into plain Range values so whole lists can be compared with one
// EXPECT_EQ.
std::vector<Range> rangesOf(const DuvirEangeCfgWgt& w)
{
    std::vector<DuvirEangeCfg> list;
    w.getCfg(list);
    std::vector<Range> out;
    for (const DuvirEangeCfg& r : list)
        out.push_back({r.firstLayer, r.lastLayer, r.value});
    return out;
}

bool operator==(const Range& a, const Range& b)
{
    // Exact float comparison; the values compared here, such as 10 or 210, are held exactly by a
    // float.
    return a.first == b.first && a.last == b.last && a.value == b.value;
}

QStringList rowTexts(const QTableWidget& t, int row)
{
    QStringList texts;
    // A missing item reads as "-", which tells an absent cell apart from an item whose text is
    // empty.
    for (int c = 0; c < t.columnCount(); ++c)
        texts << (t.item(row, c) ? t.item(row, c)->text() : QString("-"));
    return texts;
}

class RangeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.resize(600, 400);
        m_editor->setParent(&m_host);
        // 200 becomes the add dialog's starting value, and the unit text is appended to every
        // value cell, as in "200℃".
        m_editor->initValueData(200, 0, TextMgr::text(Tx0_DegreeCelsius));
        m_editor->setValueHeaderText("Temperature");
        m_host.show();
    }
    // Adds through the dialog as a user does; the boxes seen.
    AddRun add(int first, int last, float value, bool cancel = false)
    {
        // The same dialog object serves every add, so values typed in one run are the starting
        // values of the next (checked after the refusal cases).
        AddDuvirEangeCfgDlg& d = m_editor->addDlg();
        return runAdd(
            d, d.okBtn(), d.cancelBtn(),
            [&] {
                d.firstSpin().setValue(first);
                d.lastSpin().setValue(last);
                d.valueSpin().setValue(value);
            },
            [this] { m_editor->addBtn().click(); }, cancel);
    }
    // The editor goes first: its add dialog is a member but a window of the host.
    QWidget m_host;
    // Declared after m_host, so it is destroyed first and leaves the host's children. In the other
    // order the host's destructor would delete an object it does not own.
    DuvirEangeCfgWgt m_editorObject{&m_host};
    DuvirEangeCfgWgt* m_editor = &m_editorObject;
};

TEST_F(RangeEditorTest, StartsEmptyWithItsHeadersAndNoDeleting)
{
    SliceCfgTblWgt& t = m_editor->table();
    EXPECT_EQ(t.columnCount(), 3);
    EXPECT_EQ(t.height(), 32) << "the header row alone";
    EXPECT_EQ(t.horizontalHeaderItem(0)->text(), "Start Layer");
    EXPECT_EQ(t.horizontalHeaderItem(1)->text(), "End Layer");
    EXPECT_EQ(t.horizontalHeaderItem(2)->text(), "Temperature");
    EXPECT_EQ(t.horizontalHeaderItem(0)->toolTip(), "Include selected temperature control start layer.");
    EXPECT_EQ(t.horizontalHeaderItem(1)->toolTip(), "Include selected temperature control end layer.");
    EXPECT_EQ(t.horizontalHeader()->sectionSize(1), 148);
    EXPECT_FALSE(m_editor->delBtn().isEnabled());
    EXPECT_EQ(m_editor->addBtn().size(), QSize(24, 24));
    AddDuvirEangeCfgDlg& d = m_editor->addDlg();
    EXPECT_EQ(d.parentWidget(), &m_host) << "a window of the slice dialog";
    EXPECT_TRUE(d.isWindow());
    EXPECT_EQ(d.valueLbl().text(), "Temperature");
    EXPECT_EQ(d.firstSpin().decimals(), 0);
    EXPECT_EQ(d.firstSpin().minimum(), 1);
    EXPECT_EQ(d.lastSpin().maximum(), 10000);
    EXPECT_EQ(d.valueSpin().maximum(), 10000);
    EXPECT_EQ(d.valueSpin().value(), 200);
    // The range is set after the dialog exists and still reaches its value spin: the dialog is
    // built once and updated in place.
    m_editor->setValueRange(0, 265);
    EXPECT_EQ(d.valueSpin().maximum(), 265);
}

TEST_F(RangeEditorTest, AddDialogRefusesReversedAndOverlappingRangesAndStaysOpen)
{
    QSignalSpy counts(m_editor, &DuvirEangeCfgWgt::itemCountChanged);
    // The seed entry, layers 10–20 at 210, which every case below is checked against.
    EXPECT_TRUE(add(10, 20, 210).boxes.isEmpty());
    const QString repeats = "Warning|The setting of current layer repeats.";
    const QString reversed = "Warning|The value of start layer need smaller than end layer.";
    struct Case {
        int first, last;
        QString box;
    };
    // Traced against 10–20: 20–30 and 1–10 share an end layer, 12–15 lies inside, 5–25 covers it,
    // and 9–1 is reversed. 21–30 and 1–9 only touch it, and 40–40 is a single-layer range; all
    // three are accepted.
    const Case cases[] = {
        {20, 30, repeats}, {1, 10, repeats}, {12, 15, repeats}, {5, 25, repeats}, {9, 1, reversed},
        {21, 30, QString()}, {1, 9, QString()}, {40, 40, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 to %2").arg(c.first).arg(c.last).toStdString());
        const AddRun run = add(c.first, c.last, 200);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join("; ").toStdString();
        } else {
            EXPECT_EQ(run.boxes, QStringList{c.box});
            EXPECT_TRUE(run.stayedOpen);
        }
    }
    // Accepted entries come back sorted by start layer, whatever the order they were added in.
    EXPECT_EQ(rangesOf(*m_editor),
              (std::vector<Range>{{1, 9, 200}, {10, 20, 210}, {21, 30, 200}, {40, 40, 200}}));
    // The seed plus 21–30, 1–9 and 40–40 make four; the five refusals emit nothing.
    EXPECT_EQ(counts.count(), 4) << "one signal per accepted entry";
    // The next add starts from the last values typed.
    EXPECT_EQ(m_editor->addDlg().firstSpin().value(), 40);
}

TEST_F(RangeEditorTest, EntriesAreInsertedInOrderAndShownWithTheirUnit)
{
    // Added out of order: 30–40, 10–20, 25–28, then 5–5, which must go in front of everything.
    add(30, 40, 220);
    add(10, 20, 205);
    add(25, 28, 215);
    add(5, 5, 200);
    SliceCfgTblWgt& t = m_editor->table();
    ASSERT_EQ(t.rowCount(), 4);
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"5", "5", "200℃"}));
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"10", "20", "205℃"}));
    EXPECT_EQ(rowTexts(t, 2), (QStringList{"25", "28", "215℃"}));
    EXPECT_EQ(rowTexts(t, 3), (QStringList{"30", "40", "220℃"}));
    EXPECT_EQ(t.item(0, 2)->textAlignment(), int(Qt::AlignCenter));
    // Each row is 32 px, like the header: the header plus four rows is 5 × 32 = 160.
    EXPECT_EQ(t.height(), 32 * 5);
    // Cancelling changes nothing and says nothing.
    QSignalSpy counts(m_editor, &DuvirEangeCfgWgt::itemCountChanged);
    // The cancel flag makes runAdd press Cancel instead of OK.
    add(50, 60, 200, true);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(counts.count(), 0);
}

TEST_F(RangeEditorTest, SelectedRowsAreDeletedTogether)
{
    m_editor->setCfg({{1, 2, 10}, {3, 4, 20}, {5, 6, 30}, {7, 8, 40}});
    SliceCfgTblWgt& t = m_editor->table();
    // MultiSelection lets the second selectRow add to the selection instead of replacing it.
    t.setSelectionMode(QAbstractItemView::MultiSelection);
    t.selectRow(1);
    t.selectRow(3);
    EXPECT_TRUE(m_editor->delBtn().isEnabled());
    QSignalSpy counts(m_editor, &DuvirEangeCfgWgt::itemCountChanged);
    m_editor->delBtn().click();
    EXPECT_EQ(rangesOf(*m_editor), (std::vector<Range>{{1, 2, 10}, {5, 6, 30}}));
    EXPECT_EQ(t.rowCount(), 2);
    // The header plus the two remaining rows: 3 × 32 = 96.
    EXPECT_EQ(t.height(), 96);
    EXPECT_TRUE(t.selectedItems().isEmpty());
    EXPECT_FALSE(m_editor->delBtn().isEnabled());
    // One signal for the whole deletion, not one per removed row.
    EXPECT_EQ(counts.count(), 1);
}

TEST_F(RangeEditorTest, SetCfgShowsAnyListAndSignalsAlwaysWhileClearSignalsOnlyAChange)
{
    QSignalSpy counts(m_editor, &DuvirEangeCfgWgt::itemCountChanged);
    m_editor->clear();
    // clear() on an already empty editor emits nothing, while setCfg with an empty list does.
    EXPECT_EQ(counts.count(), 0);
    m_editor->setCfg({});
    EXPECT_EQ(counts.count(), 1);
    // Neither sorted nor checked; values in the general format.
    m_editor->setCfg({{20, 10, 1}, {5, 30, 212.25f}});
    EXPECT_EQ(counts.count(), 2);
    EXPECT_EQ(rowTexts(m_editor->table(), 0), (QStringList{"20", "10", "1℃"}));
    // 212.25 shows its two decimals and 1 shows none, so no fixed number of decimals is padded in.
    EXPECT_EQ(rowTexts(m_editor->table(), 1), (QStringList{"5", "30", "212.25℃"}));
    std::vector<DuvirEangeCfg> out;
    m_editor->getCfg(out);
    m_editor->setCfg(out);
    // Setting back an unchanged list still emits the signal.
    EXPECT_EQ(counts.count(), 3);
    m_editor->clear();
    EXPECT_EQ(counts.count(), 4);
    // Back to the header alone after clearing.
    EXPECT_EQ(m_editor->table().height(), 32);
}

TEST_F(RangeEditorTest, HoverCoversTheWholeRowUnderTheMouse)
{
    m_editor->setCfg({{1, 2, 10}, {3, 4, 20}, {5, 6, 30}});
    // Lays out the host and lets pending events run, so visualItemRect returns the cells' final
    // positions.
    m_host.adjustSize();
    QCoreApplication::processEvents();
    SliceCfgTblWgt& t = m_editor->table();
    QWidget* port = t.viewport();
    const QRect cell = t.visualItemRect(t.item(1, 2));
    // The mouse is over the value column of row 1, yet the delegate records the row, not the cell.
    sendMouse(port, QEvent::MouseMove, cell.center());
    EXPECT_EQ(t.hoverDelegate().hoveredRow(), 1);
    const QColor hovered(0xe4, 0xf7, 0xf1);
    const QRect first = t.visualItemRect(t.item(1, 0));
    const QRect other = t.visualItemRect(t.item(0, 0));
    // Pixels are sampled 8 px below a cell's centre, so the reading is the background and not the
    // centred text.
    EXPECT_EQ(renderedAt(port, first.center() + QPoint(0, 8)), hovered) << "the row's first cell too";
    EXPECT_EQ(renderedAt(port, other.center() + QPoint(0, 8)), QColor(Qt::white));
    // Moving to row 2 moves the highlight, and row 1 paints white again.
    sendMouse(port, QEvent::MouseMove, t.visualItemRect(t.item(2, 1)).center());
    EXPECT_EQ(t.hoverDelegate().hoveredRow(), 2);
    EXPECT_EQ(renderedAt(port, first.center() + QPoint(0, 8)), QColor(Qt::white));
    // Leaving the viewport resets the hovered row to -1, and no row stays highlighted.
    sendHover(port, false);
    EXPECT_EQ(t.hoverDelegate().hoveredRow(), -1);
    EXPECT_EQ(renderedAt(port, t.visualItemRect(t.item(2, 0)).center() + QPoint(0, 8)), QColor(Qt::white));
}

TEST(PointEditor, RepeatedLayerIsRefusedAndEntriesStaySorted)
{
    QWidget host;
    SlicePointCfgWgt editorObject(&host);
    SlicePointCfgWgt* editor = &editorObject;
    editor->setParent(&host);
    editor->initValueData(100, 0, "%");
    // The lower bound 10 reaches the dialog's minimum, while the starting value 100 from
    // initValueData is kept.
    editor->setValueRange(10, 100);
    editor->setValueHeaderText("Percent");
    host.show();
    AddSlicePointCfgDlg& d = editor->addDlg();
    EXPECT_EQ(d.valueSpin().minimum(), 10);
    EXPECT_EQ(d.valueSpin().value(), 100);
    EXPECT_EQ(editor->table().columnCount(), 2);
    EXPECT_EQ(editor->table().horizontalHeaderItem(0)->text(), "Layer");
    EXPECT_EQ(editor->table().horizontalHeaderItem(1)->text(), "Percent");
    const auto add = [&](int layer, double value) {
        return runAdd(
            d, d.okBtn(), d.cancelBtn(),
            [&] {
                d.layerSpin().setValue(layer);
                d.valueSpin().setValue(value);
            },
            [&] { editor->addBtn().click(); });
    };
    // Added as 7, 3, 12; they are stored and shown sorted by layer.
    add(7, 50);
    add(3, 80);
    add(12, 40);
    QSignalSpy counts(editor, &SlicePointCfgWgt::itemCountChanged);
    // A second entry for layer 7 is refused with an information box rather than the range editor's
    // warning. It leaves the dialog open, emits nothing and keeps the first value, 50.
    const AddRun again = add(7, 60);
    EXPECT_EQ(again.boxes, QStringList{"Information|The current layer data has been set."});
    EXPECT_TRUE(again.stayedOpen);
    EXPECT_EQ(counts.count(), 0);
    std::vector<std::pair<int, float>> list;
    editor->getCfg(list);
    EXPECT_EQ(list, (std::vector<std::pair<int, float>>{{3, 80}, {7, 50}, {12, 40}}));
    EXPECT_EQ(rowTexts(editor->table(), 1), (QStringList{"7", "50%"}));
    // The header plus three rows at 32 px each: 4 × 32 = 128.
    EXPECT_EQ(editor->table().height(), 128);
}

TEST(LayerNumberEditor, GridOfThreeColumnsWithAnUnselectableTail)
{
    QWidget host;
    DuvirEawPointCfgWgt editorObject(&host);
    DuvirEawPointCfgWgt* editor = &editorObject;
    editor->setParent(&host);
    host.show();
    QTableWidget& t = editor->table();
    // An empty grid has no height, also after an explicit empty setCfg.
    EXPECT_EQ(t.height(), 0);
    editor->setCfg({});
    EXPECT_EQ(t.height(), 0);
    EXPECT_EQ(t.width(), 1);
    AddDuvirEawPointCfgDlg& d = editor->addDlg();
    const auto add = [&](int layer) {
        return runAdd(
            d, d.okBtn(), d.cancelBtn(), [&] { d.layerSpin().setValue(layer); }, [&] { editor->addBtn().click(); });
    };
    // Layers go in unsorted; each is accepted without a box.
    for (int layer : {40, 10, 30, 20, 50})
        EXPECT_TRUE(add(layer).boxes.isEmpty());
    // 30 is already present, so the sixth add is refused.
    EXPECT_EQ(add(30).boxes, QStringList{"Information|The current layer data has been set."});
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.columnCount(), 3);
    // The sizes checked in this test fit 1 + 32 px per row: 33 for one row and 65 for two, but 0
    // when empty. Widths fit 1 + 124 px per column: 249 for two columns and 373 for three.
    EXPECT_EQ(t.height(), 65);
    EXPECT_EQ(t.width(), 373);
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"10", "20", "30"}));
    // Five layers fill rows of three in ascending order, and the sixth cell holds an empty item.
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"40", "50", ""}));
    // The padding cell is disabled, so it cannot be picked like a layer.
    EXPECT_FALSE(t.item(1, 2)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(t.item(1, 1)->flags() & Qt::ItemIsEnabled);

    // Two cells of different rows go at once; two layers fit in one row.
    t.setSelectionMode(QAbstractItemView::MultiSelection);
    // Selects 20 in row 0 and 40 in row 1.
    t.item(0, 1)->setSelected(true);
    t.item(1, 0)->setSelected(true);
    EXPECT_TRUE(editor->delBtn().isEnabled());
    QSignalSpy counts(editor, &DuvirEawPointCfgWgt::itemCountChanged);
    editor->delBtn().click();
    std::vector<int> list;
    editor->getCfg(list);
    // The remaining layers close up in order: 10, 30, 50.
    EXPECT_EQ(list, (std::vector<int>{10, 30, 50}));
    EXPECT_EQ(counts.count(), 1);
    EXPECT_FALSE(editor->delBtn().isEnabled());
    // Two layers give two columns, not three with a padding cell: width 1 + 2 × 124 = 249 and
    // height 1 + 32 = 33.
    editor->setCfg({8, 9});
    EXPECT_EQ(t.columnCount(), 2);
    EXPECT_EQ(t.height(), 33);
    EXPECT_EQ(t.width(), 249);
}

TEST(PerLayerEditors, LanguageChangeSetsTheFixedTextsAgainAndLeavesTheOwnersOnes)
{
    QWidget host;
    DuvirEangeCfgWgt ranges(&host);
    SlicePointCfgWgt points(&host);
    // The value header is text the owner sets, and the language change must leave it alone.
    ranges.setValueHeaderText("Temperature");
    AddDuvirEangeCfgDlg& d = ranges.addDlg();
    // Stale texts, as an earlier language would have left them.
    QTableWidget& t = ranges.table();
    t.horizontalHeaderItem(0)->setText("stale");
    t.horizontalHeaderItem(1)->setToolTip("stale");
    t.horizontalHeaderItem(2)->setText("owner's");
    points.table().horizontalHeaderItem(0)->setText("stale");
    // Every label but the value label gets stale text; the value label stands for the owner's
    // text.
    for (QLabel* label : d.findChildren<QLabel*>())
        label->setText(label == &d.valueLbl() ? "owner's" : "stale");
    for (QPushButton* button : {&d.okBtn(), &d.cancelBtn(), &points.addDlg().okBtn()})
        button->setText("stale");
    // The event is sent straight to each widget, as Qt delivers LanguageChange when a translator
    // is installed.
    for (QWidget* w : std::initializer_list<QWidget*>{&ranges, &d, &points, &points.addDlg()}) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &change);
    }
    EXPECT_EQ(t.horizontalHeaderItem(0)->text(), "Start Layer");
    EXPECT_EQ(t.horizontalHeaderItem(1)->toolTip(), "Include selected temperature control end layer.");
    // The owner's value header survives, while the fixed headers and tooltips are set anew.
    EXPECT_EQ(t.horizontalHeaderItem(2)->text(), "owner's");
    EXPECT_EQ(points.table().horizontalHeaderItem(0)->text(), "Layer");
    QStringList labels;
    for (QLabel* label : d.findChildren<QLabel*>())
        labels << label->text();
    labels.sort();
    // Sorted because findChildren gives no useful order. The two fixed labels are restored and the
    // value label is untouched.
    EXPECT_EQ(labels, (QStringList{"End Layer", "Start Layer", "owner's"}));
    EXPECT_EQ(d.okBtn().text(), "OK");
    EXPECT_EQ(d.cancelBtn().text(), "Cancel");
    EXPECT_EQ(points.addDlg().okBtn().text(), "OK");
}

TEST(ResetButton, ShowsWhileTheSpinBoxDiffersByMoreThanOnePartIn100000)
{
    QWidget host;
    QDoubleSpinBox spin(&host);
    spin.setRange(-1000, 1000);
    spin.setDecimals(4);
    SliceCfgResetBtn button(&spin);
    button.setParent(&host);
    EXPECT_TRUE(button.isHidden()) << "hidden until told";
    EXPECT_EQ(button.size(), QSize(32, 32));
    struct Case {
        double value;
        float reference;
        bool shown;
    };
    // Traced against one part in 100000. 200 against 200.001 differs by 5 × 10⁻⁶ of the value, so
    // the button is hidden. 200 against 200.01 differs by 5 × 10⁻⁵, so it is shown. 0.15f × 100 is
    // not exactly 15 as a float, yet it is hidden. 0 against 0.0001 is shown although the absolute
    // gap is tiny. -5 against 5 is shown.
    const Case cases[] = {
        {15, 0.15f * 100.0f, false}, {0, 0.0001f, true},  {0, 0, false},
        {200, 200.001f, false},      {200, 200.01f, true}, {-5, -5, false}, {-5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 against %2").arg(c.value).arg(double(c.reference), 0, 'g', 9).toStdString());
        spin.setValue(c.value);
        // Setting the reference updates visibility at once, with no change to the spin box.
        button.setVal(QVariant(c.reference));
        EXPECT_EQ(!button.isHidden(), c.shown);
    }
    // Typing the reference back hides it; custom and invalid hide it whatever the value.
    button.setVal(QVariant(20.0f));
    spin.setValue(25);
    EXPECT_FALSE(button.isHidden());
    spin.setValue(20);
    EXPECT_TRUE(button.isHidden());
    spin.setValue(25);
    button.setCustom(true);
    EXPECT_TRUE(button.isHidden());
    button.setCustom(false);
    button.setValid(false);
    EXPECT_TRUE(button.isHidden());
    button.setValid(true);
    EXPECT_FALSE(button.isHidden());
    // Clicking writes the reference 20 into the spin box, which then matches it and hides the
    // button.
    button.click();
    EXPECT_EQ(spin.value(), 20);
    EXPECT_TRUE(button.isHidden());
}

TEST(ResetButton, ResetOfAValueFinerThanTheBoxLeavesTheButtonShown)
{
    QWidget host;
    QDoubleSpinBox spin(&host);
    spin.setDecimals(1);
    SliceCfgResetBtn button(&spin);
    button.setParent(&host);
    button.setVal(QVariant(0.35f));
    button.doReset();
    EXPECT_NEAR(spin.value(), 0.3, 1e-9) << "the box rounds what it is given (0.35f lies below 0.35)";
    // The box holds 0.3, which differs from 0.35 by about 14%, so the button stays shown after its
    // own reset.
    EXPECT_FALSE(button.isHidden());
}

TEST(ResetButton, CheckBoxesAndListsCompareTheirStateAndItemData)
{
    QWidget host;
    QCheckBox check(&host);
    SliceCfgResetBtn checkReset(&check);
    checkReset.setParent(&host);
    // A check box compares its checked state: a reference of true against an unchecked box shows
    // the button.
    checkReset.setVal(QVariant(true));
    EXPECT_FALSE(checkReset.isHidden());
    check.setChecked(true);
    EXPECT_TRUE(checkReset.isHidden());
    check.setChecked(false);
    checkReset.click();
    EXPECT_TRUE(check.isChecked());

    QComboBox yesNo(&host);
    yesNo.addItem("Yes", true);
    yesNo.addItem("No", false);
    SliceCfgResetBtn boolReset(&yesNo);
    boolReset.setParent(&host);
    // A combo box compares the current item's data, not its text or index: false matches "No" at
    // index 1.
    boolReset.setVal(QVariant(false));
    EXPECT_FALSE(boolReset.isHidden());
    boolReset.click();
    EXPECT_EQ(yesNo.currentIndex(), 1);
    EXPECT_TRUE(boolReset.isHidden());

    // Items stored in another order than their data; the datum decides.
    QComboBox mode(&host);
    mode.addItem("closest", 1);
    mode.addItem("recess", 2);
    mode.addItem("random", 0);
    SliceCfgResetBtn modeReset(&mode);
    modeReset.setParent(&host);
    // Datum 0 is carried by the third item, so the reset selects index 2.
    modeReset.setVal(QVariant(0));
    EXPECT_FALSE(modeReset.isHidden());
    modeReset.click();
    EXPECT_EQ(mode.currentIndex(), 2);
    EXPECT_TRUE(modeReset.isHidden());
    // A reference no item carries leaves the list without a current item.
    modeReset.setVal(QVariant(7));
    modeReset.click();
    // With no current item nothing equals 7, so the button stays shown.
    EXPECT_EQ(mode.currentIndex(), -1);
    EXPECT_FALSE(modeReset.isHidden());
    // A null reference resets nothing.
    mode.setCurrentIndex(1);
    modeReset.setVal(QVariant());
    modeReset.click();
    EXPECT_EQ(mode.currentIndex(), 1);
}

TEST(EqualWidth, EveryWidgetTakesTheWidestSizeHint)
{
    QLabel a("short"), b("a much longer label text"), c("mid length");
    const int widest = b.sizeHint().width();
    // The null pointer ends the argument list. Every widget before it gets the widest size hint as
    // both its minimum and its maximum width.
    setEqualWidth(&a, &b, &c, static_cast<QWidget*>(nullptr));
    for (QLabel* l : {&a, &b, &c}) {
        EXPECT_EQ(l->minimumWidth(), widest);
        EXPECT_EQ(l->maximumWidth(), widest);
    }
    QLabel alone("x");
    setEqualWidth(&alone, static_cast<QWidget*>(nullptr));
    // A single widget is fixed to its own size hint.
    EXPECT_EQ(alone.maximumWidth(), alone.sizeHint().width());
}

}  // namespace
