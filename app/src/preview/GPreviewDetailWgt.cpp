/*
 * Builds the preview legend: a title over thirteen swatch rows, and the show mode decides how many
 * rows show and which colours and texts they carry. A mode change from the UI state sets the
 * colours, then translate writes the title and row texts and queues a resize whose signal reports
 * the new size. In the layer-height mode the row texts come from the loaded file's height range,
 * which is widened and handed back to the scene. While that mode is on, each finished file load
 * refreshes them.
 */
#include "preview/GPreviewDetailWgt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/FileTasks.h"
#include "kit/GStyle.h"

namespace {

// The scene's colours by line kind, in the legend's order: brim before raft
// and the wiping tower before the wall, each text with its own kind's colour.
const char* const kStructureColors[GPreviewDetailWgt::RowCount] = {
    "#ffd510", "#f47300", "#f40000", "#0f9f00", "#fbb992", "#188690", "#457cfa",
    "#540b67", "#958d4a", "#a9a9a9", "#1f148d", "#e43600", "#8b2222"};
const TextId kStructureTexts[GPreviewDetailWgt::RowCount] = {
    Tx534_Infill, Tx535_SolidFill, Tx536_Bridge,      Tx537_InnerShell, Tx538_OuterShell,
    Tx539_Supports, Tx540_Brim,    Tx541_Raft,        Tx542_WipingTower, Tx543_Wall,
    Tx544_Travel,   Tx545_Retraction, Tx546_Others};
// Left extruder first.
const char* const kExtruderColors[2] = {"#00c063", "#007fe1"};
// The scene's height and speed tables, highest entry first.
const char* const kScaleColors[11] = {"#e93700", "#e97300", "#e9aa00", "#e9e600", "#a4e900", "#58dc00",
                                      "#00c000", "#00c063", "#00c0ac", "#007fe1", "#005fe1"};
// Row labels in the speed mode, paired by index with the eleven scale colours.
const char* const kSpeedTexts[11] = {"150", "135", "120", "105", "90", "75", "60", "45", "30", "15", "1"};

}  // namespace

GColorItem::GColorItem(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(20);
    m_swatch.setFixedSize(16, 16);
    m_text.setStyleSheet(GStyle::labelStyle());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(&m_swatch);
    layout->addWidget(&m_text);
}

void GColorItem::setColor(const QString& color)
{
    // The swatch is a bare label painted only by its stylesheet background, so the colour string
    // goes straight into the style rule.
    m_swatch.setStyleSheet(QStringLiteral("QLabel{background-color: ") + color + QStringLiteral(";}"));
}

void GColorItem::setText(const QString& text)
{
    m_text.setText(text);
}

GPreviewDetailWgt::GPreviewDetailWgt(QWidget* parent)
    : GBaseWgt(parent, QColor(57, 62, 77, 255))
    , m_showMode(Singleton<UiStateMgr>::instance()->gcodeShowMode())
{
    m_title.setStyleSheet(GStyle::labelStyle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(&m_title);
    layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    for (GColorItem& row : m_rows)
        layout->addWidget(&row);
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    connect(ui, &UiStateMgr::gcodeShowModeChanged, this, &GPreviewDetailWgt::onGcodeShowModeChanged);
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskFinished, this,
            [this](TaskBase* task) { onTaskFinished(task); });
    // Applies the starting mode at once, so rows, colours and texts match the UI state before the
    // first change signal arrives.
    onGcodeShowModeChanged(ui->gcodeShowMode());
}

void GPreviewDetailWgt::adjustSize()
{
    QWidget::adjustSize();
    emit sizeChanged();
}

void GPreviewDetailWgt::onGcodeShowModeChanged(graph::GcodeRenderMode mode)
{
    m_showMode = mode;
    const int m = int(mode);
    // A mode outside 0 to 3 leaves rows and colours untouched; translate still runs, and its
    // default case keeps the texts.
    if (m >= 0 && m <= 3) {
        // Rows shown per mode: all 13 for structure, 2 for the extruders, 11 for the height and
        // speed scales. For example, mode 1 shows rows 0 and 1 in the two extruder colours and
        // hides rows 2 to 12.
        const int visible = m == 0 ? RowCount : (m == 1 ? 2 : 11);
        for (int i = 0; i < RowCount; ++i) {
            m_rows[i].setVisible(i < visible);
            if (i >= visible)
                continue;
            // Hidden rows get no colour, so the extruder and scale tables, which are shorter than
            // 13, are only read within their length.
            m_rows[i].setColor(m == 0 ? kStructureColors[i] : (m == 1 ? kExtruderColors[i] : kScaleColors[i]));
        }
    }
    translate();
}

void GPreviewDetailWgt::translate()
{
    switch (int(m_showMode)) {
    case 0:
        m_title.setText(TextMgr::text(Tx527_Structure));
        for (int i = 0; i < RowCount; ++i)
            m_rows[i].setText(TextMgr::text(kStructureTexts[i]));
        break;
    case 1:
        m_title.setText(TextMgr::text(Tx210_Extruder));
        m_rows[0].setText(TextMgr::text(Tx212_LeftExtruder));
        m_rows[1].setText(TextMgr::text(Tx211_RightExtruder));
        break;
    case 2:
        m_title.setText(TextMgr::text(Tx220_VariableLayerHeight) + QStringLiteral("(mm)"));
        updateHeightLegend();
        break;
    case 3:
        m_title.setText(TextMgr::text(Tx235_Speed) + QStringLiteral("(mm/s)"));
        for (int i = 0; i < 11; ++i)
            m_rows[i].setText(QString::fromLatin1(kSpeedTexts[i]));
        break;
    default:
        break;
    }
    // Queued so the resize runs after the new texts are in place; adjustSize then emits
    // sizeChanged for whoever places the legend.
    QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
}

void GPreviewDetailWgt::updateHeightLegend()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    float low = 0, high = 0;
    // Without a file the rows and the scene's range stay as they are.
    if (!graph->getGcodeHeightRange(low, high))
        return;
    // The colours always spread over at least 0.2 to 0.4 mm.
    if (low > 0.2f)
        low = 0.2f;
    if (high < 0.4f)
        high = 0.4f;
    // Eleven rows make ten equal steps from high down to low. For a file spanning 0.1 to 0.3 mm,
    // high becomes 0.4, low stays 0.1 and the step is 0.03, so the rows read 0.4, 0.37, down to
    // 0.13 and 0.1.
    const float step = (high - low) * 0.1f;
    m_rows[0].setText(Utils::toString(high, 3));
    for (int i = 1; i <= 9; ++i)
        m_rows[i].setText(Utils::toString(high - float(i) * step, 3));
    m_rows[10].setText(Utils::toString(low, 3));
    // The scene gets the widened range, so its colours match the rows just written.
    graph->setGcodeHeightRange(low, high);
}

void GPreviewDetailWgt::onTaskFinished(TaskBase* task)
{
    // Only a finished file load in the layer-height mode changes the range; other tasks and other
    // modes leave the legend as it is.
    if (dynamic_cast<TaskLoadFile*>(task) && int(m_showMode) == 2)
        updateHeightLegend();
}

void GPreviewDetailWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    GBaseWgt::changeEvent(event);
}

void GPreviewDetailWgt::showEvent(QShowEvent* event)
{
    // Sizes to the contents before showing; this direct call emits no sizeChanged.
    QWidget::adjustSize();
    GBaseWgt::showEvent(event);
}
