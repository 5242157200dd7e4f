/*
 * Builds the model list panel and the button that opens it. ModelListWgt shows the scene's models
 * as rows, and each ModelListItem holds a shared pointer to its model. Rows are rebuilt from
 * GraphMgr on show and on model-count or undo/redo signals, and they are dropped on hide.
 * Selection flows both ways: a user selection goes to GraphMgr::setModelSelected while m_selecting
 * is set, and pickedModelChanged brings the scene's picked set back through updateStatus as a
 * signal-blocked selection change. Slicing start and finish only toggle m_slicing, which gates the
 * add and delete buttons. ModelBtnWgt wraps a 40-pixel image button and shows a tool tip label on
 * its parent, beside it.
 */
#include "workspace/ModelListWgt.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdio>
#include <unordered_set>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/tasks/SliceRun.h"
#include "files/LoadDlgMgr.h"
#include "kit/InputEditDlg.h"
#include "kit/MsgBox.h"
#include "kit/GStyle.h"

namespace {

// Flat white rows with a light hover fill and a solid fill for selected rows;
// show-decoration-selected makes the selection fill span the whole row.
const char* const kListStyle =
    "QListWidget { border: 1px solid #ffffff; border-radius: 4px; padding: 0px; show-decoration-selected: 1; }"
    "QListWidget::item { border: 1px solid #ffffff; padding-left: 5px; }"
    "QListWidget::item:hover { background: #f4f4f4; border-color: #f4f4f4; }"
    "QListWidget::item:selected { color: #ffffff; background: #0cd89c; border-color: #0cd89c; }";

// Rounded items on a transparent menu body; it works together with the translucent background set
// in initWidget, so only the items are painted.
const char* const kModelMenuStyle =
    "QMenu { background-color: transparent; padding: 0px; }"
    "QMenu::item { color: #000000; padding: 5px 10px 5px 10px; border: 1px solid #ffffff; border-radius: 4px;"
    " background-color: white; }"
    "QMenu::item:selected { color: white; border-color: #51e6ba; background-color: #51e6ba; border-radius: 4px; }";

}  // namespace

// ---- ModelBtnWgt ----------------------------------------------------------------

ModelBtnWgt::ModelBtnWgt(QWidget* parent)
    : QWidget(parent)
    , m_tipLbl(parent)  // beside the button, on the overlay
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_btn);
    setFixedSize(40, 40);
    m_btn.setFixedSize(40, 40);
    m_btn.setStyleSheet(
        GStyle::imageBtnStyle(":/menu_model", ":/menu_modelHover", ":/menu_modelPress", ":/menu_modelDisable"));
    m_tipLbl.setTipPosition(ToolTipLbl::TipLeft);
    m_tipLbl.hide();
    // translate runs before the first Enter, so the label already has its text and the size that
    // eventFilter uses to centre it.
    translate();
    connect(&m_btn, &QPushButton::clicked, this, &ModelBtnWgt::modelBtnClicked);
    // The filter receives the button's own Enter, Leave and LanguageChange events, because the tip
    // label sits on the parent and the button cannot show it itself.
    m_btn.installEventFilter(this);
}

ModelBtnWgt::~ModelBtnWgt()
{
    // The balloon is a member whose Qt parent is the overlay: only the member
    // destruction may free it.
    m_tipLbl.setParent(nullptr);
}

void ModelBtnWgt::translate()
{
    m_tipLbl.setText(TextMgr::text(Tx820_ModelFile));
    // adjustSize makes the label fit the new text, so the next Enter centres it using its current
    // height.
    m_tipLbl.adjustSize();
}

void ModelBtnWgt::setEnabled(bool enabled)
{
    // Only the inner button is disabled; a disabled button also shows no tip, because eventFilter
    // checks m_btn.isEnabled on Enter.
    m_btn.setEnabled(enabled);
}

bool ModelBtnWgt::eventFilter(QObject* obj, QEvent* event)
{
    if (obj == &m_btn) {
        switch (event->type()) {
        case QEvent::LanguageChange: translate(); break;
        case QEvent::Leave: m_tipLbl.hide(); break;
        case QEvent::Enter:
            if (m_btn.isEnabled()) {
                // The label and this widget share the parent's coordinates. Example: this widget
                // at (10, 10), 40x40, with a 24-pixel-high label gives x = 10 + 40 + 4 = 54 and y
                // = 10 + (40 - 24) / 2 = 18.
                m_tipLbl.move(x() + width() + 4, y() + (height() - m_tipLbl.height()) / 2);
                m_tipLbl.show();
                // raise puts the tip above sibling widgets on the same parent.
                m_tipLbl.raise();
            }
            break;
        default: break;
        }
    }
    // The filter never consumes an event, so the button still handles every event it sees here.
    return QWidget::eventFilter(obj, event);
}

void ModelBtnWgt::mousePressEvent(QMouseEvent* event)
{
    // Accepting marks the event as handled, so it goes no further up the parent chain.
    event->accept();
}

void ModelBtnWgt::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ModelBtnWgt::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ModelBtnWgt::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

// ---- ModelListItem ----------------------------------------------------------------

ModelListItem::ModelListItem(const QString& text, const std::shared_ptr<graph::Model>& model)
    : QListWidgetItem(text)
    , m_model(model)
{
}

ModelListItem::~ModelListItem() = default;

// ---- ListProxyStyle ---------------------------------------------------------------

void ListProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // Every other primitive goes to the base style unchanged.
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// ---- ModelListWgt -----------------------------------------------------------------

ModelListWgt::ModelListWgt(QWidget* parent) : GBaseWgt(parent, Qt::white)
{
    // translate runs last. It reads m_list.count(), which is 0 here, so the title starts without a
    // count.
    initWidget();
    connectEvent();
    setupLayout();
    translate();
}

void ModelListWgt::initWidget()
{
    setFixedWidth(296);
    m_titleLbl.setFixedHeight(39);
    m_addBtn.setFixedSize(24, 24);
    m_addBtn.setStyleSheet(
        GStyle::imageBtnStyle(":/list_add", ":/list_add_hover", ":/list_add_press", ":/list_add_disable"));
    m_deleteBtn.setFixedSize(24, 24);
    m_deleteBtn.setStyleSheet(GStyle::imageBtnStyle(":/list_delete", ":/list_delete_hover", ":/list_delete_press",
                                                    ":/list_delete_disable"));
    // ExtendedSelection allows Ctrl and Shift multi-selection, and selectionChanged passes that
    // selection to the scene as several picked models.
    m_list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list.setFixedHeight(256);
    m_list.setFrameShape(QFrame::NoFrame);
    // Lives as long as the process: the list may be drawn until its very end.
    m_list.setStyle(new ListProxyStyle);
    // With CustomContextMenu the list emits customContextMenuRequested instead of showing a
    // default menu.
    m_list.setContextMenuPolicy(Qt::CustomContextMenu);
    m_list.setStyleSheet(kListStyle);
    // The Popup flag closes the menu on any click outside it.
    m_menu.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_menu.setAttribute(Qt::WA_TranslucentBackground);
    m_menu.setStyleSheet(kModelMenuStyle);
    m_menu.addAction(&m_renameAction);
}

void ModelListWgt::connectEvent()
{
    // Adding goes straight to the file loader; the new row appears later, when modelCntChanged
    // reaches modelCountChanged.
    connect(&m_addBtn, &QPushButton::clicked, Singleton<LoadDlgMgr>::instance(), &LoadDlgMgr::loadModelFile);
    connect(&m_deleteBtn, &QPushButton::clicked, this, &ModelListWgt::onDeleteBtnClicked);
    connect(&m_list, &QListWidget::itemSelectionChanged, this, &ModelListWgt::selectionChanged);
    connect(&m_list, &QListWidget::customContextMenuRequested, this, &ModelListWgt::customContextMenuRequested);
    connect(&m_renameAction, &QAction::triggered, this, &ModelListWgt::onRename);
    GraphMgr* graph = graphMgr();
    // pickedModelChanged fires both for picks made in the scene and for picks this list requests
    // in selectionChanged.
    connect(graph, &GraphMgr::pickedModelChanged, this, &ModelListWgt::updateStatus);
    // Undo and redo can add or remove models, so they rebuild the list just as a count change
    // does.
    connect(graph, &GraphMgr::undoRedoEdit, this, &ModelListWgt::modelCountChanged);
    connect(graph, &GraphMgr::modelCntChanged, this, &ModelListWgt::modelCountChanged);
    SliceRun* slice = Singleton<SliceRun>::instance();
    connect(slice, &SliceRun::started, this, &ModelListWgt::onSliceStarted);
    connect(slice, &SliceRun::finished, this, &ModelListWgt::onSliceFinished);
}

void ModelListWgt::setupLayout()
{
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(&m_titleLbl);
    headerRow->addStretch(1);
    headerRow->addWidget(&m_addBtn);
    headerRow->addWidget(&m_deleteBtn);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    line->setStyleSheet(GStyle::lineStyle("#e1e2e6"));

    // The fixed height of 40 equals the 39-pixel title plus the 1-pixel line, with zero spacing
    // and zero vertical margins.
    auto* header = new QWidget;
    header->setFixedHeight(40);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(10, 0, 10, 0);
    headerLayout->addLayout(headerRow);
    headerLayout->addWidget(line);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(&m_list);
}

void ModelListWgt::translate()
{
    QString title = TextMgr::text(Tx573_Model);
    // With 3 rows the title is the model text followed by " ( 3 )"; with no rows the count is left
    // off.
    if (m_list.count() > 0)
        title += QStringLiteral(" ( %1 )").arg(m_list.count());
    m_titleLbl.setText(title);
    m_renameAction.setText(TextMgr::text(Tx574_Rename));
}

void ModelListWgt::addListItem(std::shared_ptr<graph::Model> model, const QString& name)
{
    // The row keeps its own shared_ptr, so the model stays alive until the row is cleared.
    auto* item = new ModelListItem(name, model);
    // Without ItemIsEditable the row cannot be edited in place; renaming goes only through the
    // context menu.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setSizeHint(QSize(100, 32));
    m_list.addItem(item);
}

void ModelListWgt::updateListWidget()
{
    GraphMgr* graph = graphMgr();
    graph::ModelPtrs models;
    graph->getModelList(models);
    {
        // Clearing must not unpick the models in the scene.
        const QSignalBlocker blocker(&m_list);
        m_list.clear();
        for (const std::shared_ptr<graph::Model>& model : models)
            addListItem(model, graph->getModelName(model));
    }
    // translate runs after the rebuild so the title count matches the new row count.
    translate();
}

void ModelListWgt::updateStatus()
{
    // A hidden list has no rows, because hideEvent clears them; showEvent calls this again when
    // the list appears.
    if (!isVisible())
        return;
    bool anySelected = false;
    // While m_selecting is set, the scene has just picked exactly the list's selection, so only
    // the button states need updating.
    if (m_selecting) {
        anySelected = !m_list.selectionModel()->selection().isEmpty();
    } else {
        graph::ModelPtrs picked;
        graphMgr()->getPickedModelList(picked);
        // Pointers go into a set so each row's lookup does not depend on the number of picked
        // models.
        std::unordered_set<const graph::Model*> pickedSet;
        pickedSet.reserve(picked.size());
        for (const std::shared_ptr<graph::Model>& model : picked)
            pickedSet.insert(model.get());
        // One selection change for all rows: runs of picked rows as ranges.
        QItemSelection selection;
        QAbstractItemModel* rows = m_list.model();
        int runStart = -1;
        const int count = m_list.count();
        // The loop runs one past the last row so that a run ending at the last row is still
        // closed. With 5 rows and rows 3 and 4 picked, the run starts at 3, and row 5 (equal to
        // count) counts as unselected and adds the range 3 to 4.
        for (int row = 0; row <= count; ++row) {
            const bool selected =
                row < count && pickedSet.count(static_cast<ModelListItem*>(m_list.item(row))->modelPtr()) > 0;
            if (selected && runStart < 0) {
                runStart = row;
            } else if (!selected && runStart >= 0) {
                selection.select(rows->index(runStart, 0), rows->index(row - 1, 0));
                runStart = -1;
            }
        }
        anySelected = !selection.isEmpty();
        // Blocking signals stops this change from reaching selectionChanged and sending the same
        // picks back to the scene.
        const QSignalBlocker blocker(&m_list);
        // ClearAndSelect replaces the whole selection, so rows the scene no longer picks are
        // deselected; an empty selection clears every row.
        m_list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // Add is disabled only while slicing; delete also needs at least one selected row.
    m_addBtn.setEnabled(!m_slicing);
    m_deleteBtn.setEnabled(!m_slicing && anySelected);
}

void ModelListWgt::selectionChanged()
{
    if (!isVisible())
        return;
    // The selected rows in selection order, range by range (cheaper than
    // selectedItems(), which spells every range out as indexes first).
    graph::ModelPtrs models;
    const QItemSelection selection = m_list.selectionModel()->selection();
    // The first pass adds up range heights to reserve space once. For example, a range over rows 0
    // to 1 plus a range over row 4 gives 3.
    size_t count = 0;
    for (const QItemSelectionRange& range : selection)
        count += size_t(range.height());
    models.reserve(count);
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            models.push_back(static_cast<ModelListItem*>(m_list.item(row))->model());
    // Announces pickedModelChanged, whose updateStatus finds the scene picking
    // exactly these rows.
    m_selecting = true;
    // An empty selection sends an empty list. The flag stays set only for the length of this call,
    // including any updateStatus it triggers.
    graphMgr()->setModelSelected(models);
    m_selecting = false;
}

void ModelListWgt::modelCountChanged()
{
    if (!isVisible())
        return;
    // The rows are rebuilt before updateStatus because the picked models are matched to rows by
    // position after the rebuild.
    updateListWidget();
    updateStatus();
    m_list.setFocus();
}

void ModelListWgt::onSliceStarted()
{
    m_slicing = true;
    // updateStatus returns early while the list is hidden; showEvent then applies m_slicing when
    // the list is shown again.
    updateStatus();
}

void ModelListWgt::onSliceFinished()
{
    m_slicing = false;
    updateStatus();
}

ModelListItem* ModelListWgt::singleSelected() const
{
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    // Null for zero rows or for several selected rows, so rename and the menu act on exactly one
    // model.
    return selected.size() == 1 ? static_cast<ModelListItem*>(selected.front()) : nullptr;
}

void ModelListWgt::customContextMenuRequested(const QPoint&)
{
    // The menu opens at the cursor, and only when exactly one row is selected; the click position
    // passed in is not used.
    if (singleSelected())
        m_menu.exec(QCursor::pos());
}

void ModelListWgt::onRename()
{
    ModelListItem* item = singleSelected();
    if (!item)
        return;
    const QString oldName = item->text();
    // The name splits at the last dot: "part.v2.stl" gives the base "part.v2" and the suffix
    // "stl". A name without a dot has an empty suffix and is edited whole.
    const int dot = oldName.lastIndexOf('.');
    const QString base = dot < 0 ? oldName : oldName.left(dot);
    const QString suffix = dot < 0 ? QString() : oldName.mid(dot + 1);
    InputEditDlg dlg(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx574_Rename),
                     TextMgr::getAppendColon(Tx575_FileName), QString());
    dlg.setOldText(base);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The user edits only the base, and the suffix is put back: entering "bracket" for "part.stl"
    // gives "bracket.stl".
    const QString newName = suffix.isEmpty() ? dlg.getNewText() : dlg.getNewText() + "." + suffix;
    // An unchanged name makes no scene edit.
    if (newName != oldName) {
        // An undoable edit that announces nothing: the row is renamed here.
        graphMgr()->setModelName(item->model(), newName);
        item->setText(newName);
    }
    // Focus goes back to the list after the dialog closes, whether or not the name changed.
    m_list.setFocus();
}

void ModelListWgt::onDeleteBtnClicked()
{
    printf("on delete btn clicked\n");
    // deletePickedModel acts on the scene's picked models, which updateStatus and selectionChanged
    // keep equal to the selected rows while the list is shown.
    if (m_list.selectedItems().isEmpty()) {
        MsgBox::warning(nullptr, "warning", "no select");
        return;
    }
    graphMgr()->deletePickedModel();
}

void ModelListWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    GBaseWgt::changeEvent(event);
}

void ModelListWgt::showEvent(QShowEvent* event)
{
    // The list was cleared on hide and ignored scene signals while hidden, so it is rebuilt and
    // re-matched on show.
    m_list.setFocus();
    updateListWidget();
    updateStatus();
    GBaseWgt::showEvent(event);
}

void ModelListWgt::hideEvent(QHideEvent* event)
{
    {
        const QSignalBlocker blocker(&m_list);
        // The blocker stops the clear from reaching selectionChanged, so hiding leaves the scene's
        // picks unchanged.
        m_list.clear();
    }
    GBaseWgt::hideEvent(event);
}

void ModelListWgt::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ModelListWgt::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ModelListWgt::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
