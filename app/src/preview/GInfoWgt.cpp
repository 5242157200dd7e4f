/*
 * Shows a summary of the loaded G-code over the 3D view, namely the file name, the estimated time
 * and the filament for each extruder, with a detail grid of the file header's slicing settings
 * that a button toggles. Both panels refresh when a TaskLoadFile finishes and, while in G-code
 * mode, on a language change; the summary also refreshes on entering G-code mode. The summary
 * decides from the estimated filament lengths whether the right and left rows show, and passes
 * that on to the detail grid, whose setters retitle and hide its per-extruder rows. Size changes
 * are queued and announced through sizeChanged so that the owner can place the panel.
 */
#include "preview/GInfoWgt.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/FileTasks.h"
#include "kit/GBaseWgt.h"
#include "kit/GStyle.h"
#include "back/base/GcodeHeaderText.h"

namespace {

// Rows of the summary.
enum SummaryRow { RowName, RowTime, RowRight, RowLeft };

// Filament below this (metres, grams) counts as none.
constexpr float kNone = 0.000001f;

bool inPreview()
{
    return Singleton<UiStateMgr>::instance()->uiMode() == UiModeGcode;
}

bool twoExtruderMachine()
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // A null machine counts as having a single extruder.
    return machine && machine->dualExtruder;
}

// A header number is -1 when the file does not say it: shown as no text.
QString numberText(int value, const QString& unit)
{
    // Any negative value, not only -1, gives empty text; for example, 60 with "mm/s" gives
    // "60mm/s".
    return value < 0 ? QString() : QString::number(value) + unit;
}

QString numberText(float value, const QString& unit)
{
    return value < 0 ? QString() : Utils::toString(value, 2) + unit;
}

// A material of the header as the table names it, translated; other names as
// written.
QString materialText(const std::string& written)
{
    const QString name = QString::fromStdString(written);
    // Any name that contains custom_material gets the generic translated name. A name the material
    // table does not know (id -1) is translated as written; a known one is translated by the
    // table's name.
    if (name.contains(QStringLiteral("custom_material")))
        return TextMgr::text(Tx556_CustomMaterial);
    const int id = DataMgr::getMaterialId(name);
    return translateDataName("material", id == -1 ? name : DataMgr::material(id).name);
}

// The file's kind by its first file, for loads that preview one.
QString firstFileLower(TaskBase* task, TaskLoadFile** load)
{
    *load = dynamic_cast<TaskLoadFile*>(task);
    // *load is set in every case, to null when the task is not a load. A missing load and an empty
    // file list both give empty text.
    if (!*load || (*load)->files().isEmpty())
        return QString();
    return (*load)->files().first().toLower();
}

}  // namespace

// ---- detail grid -------------------------------------------------------------

GInfoDetailWgt::GInfoDetailWgt(QWidget* parent) : QWidget(parent)
{
    // A translucent background without a frame lets paintEvent's rounded shape and tip show as the
    // panel's outline.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The values come from the G-code file.
    for (QLabel& label : m_labels) {
        label.setStyleSheet(GStyle::labelStyle());
        // Plain text keeps any markup inside those values from being rendered.
        label.setTextFormat(Qt::PlainText);
    }
    m_layout.setContentsMargins(20, 16, 20, 16);
    m_layout.setVerticalSpacing(0);
    m_layout.setHorizontalSpacing(40);
    for (int row = 0; row < RowCount; ++row) {
        // Each row has its title in column 0 and its value in column 1.
        m_layout.addWidget(title(row), row, 0);
        m_layout.addWidget(value(row), row, 1);
    }
    setLayout(&m_layout);
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskFinished, this,
            [this](TaskBase* task) { onTaskFinished(task); });
    translate();
}

QString GInfoDetailWgt::appendColon(TextId id)
{
    // Adds a space before the colon, unlike the TextMgr::getAppendColon used by the summary.
    return TextMgr::text(id) + QStringLiteral(" :");
}

void GInfoDetailWgt::setLeftVisible(bool visible)
{
    // An unchanged flag skips the retitling.
    if (visible == m_leftVisible)
        return;
    m_leftVisible = visible;
    updateWidgets();
}

void GInfoDetailWgt::setRightVisible(bool visible)
{
    if (visible == m_rightVisible)
        return;
    m_rightVisible = visible;
    updateWidgets();
}

void GInfoDetailWgt::translate()
{
    // The entries follow the row order. When the left rows show, the right rows carry the side in
    // their titles; otherwise they take generic names.
    const TextId titles[RowCount] = {Tx203_MachineType,
                                     m_leftVisible ? Tx205_MaterialRight : Tx554_Material,
                                     Tx206_MaterialLeft,
                                     Tx221_LayerHeight,
                                     Tx320_ShellCount,
                                     Tx228_FillDensity,
                                     Tx229_FillPattern,
                                     Tx236_PrintSpeed,
                                     Tx237_TravelSpeed,
                                     m_leftVisible ? Tx249_RightExtruderTemperature : Tx238_Temperature,
                                     Tx250_LeftExtruderTemperature,
                                     Tx251_PlatformTemperature};
    for (int row = 0; row < RowCount; ++row)
        title(row)->setText(appendColon(titles[row]));
    // The values are re-read only in G-code mode, where a header exists.
    if (inPreview())
        updateInfos();
}

void GInfoDetailWgt::updateInfos()
{
    graph::GcodeCommentValue v;
    Singleton<GraphMgr>::instance()->getGcodeCommentValue(v);
    const QString celsius = TextMgr::text(Tx0_DegreeCelsius);
    const QString mmPerS = QStringLiteral("mm/s");
    value(RowMachine)->setText(QString::fromStdString(v.machineType));
    // Each value from this header alone: a row it lacks is cleared, not left
    // with the previous file's value.
    value(RowMaterialRight)->setText(v.rightExtruderMaterial.empty() ? QString() : materialText(v.rightExtruderMaterial));
    value(RowMaterialLeft)->setText(v.leftExtruderMaterial.empty() ? QString() : materialText(v.leftExtruderMaterial));
    value(RowTempRight)->setText(numberText(v.rightExtruderTemperature, celsius));
    value(RowTempLeft)->setText(numberText(v.leftExtruderTemperature, celsius));
    value(RowLayerHeight)->setText(numberText(v.layerHeight, QStringLiteral("mm")));
    value(RowShells)->setText(numberText(v.perimeterShells, QString()));
    // The header stores density as a fraction, so for example 0.15 is shown as 15 followed by "%".
    value(RowFillDensity)->setText(v.fillDensity < 0 ? QString() : numberText(v.fillDensity * 100.0f, QStringLiteral("%")));
    value(RowFillPattern)->setText(fillPatternName(v.fillPattern));
    value(RowPrintSpeed)->setText(numberText(v.basePrintSpeed, mmPerS));
    value(RowTravelSpeed)->setText(numberText(v.travelSpeed, mmPerS));
    value(RowTempPlatform)->setText(numberText(v.platformTemperature, celsius));
}

void GInfoDetailWgt::updateWidgets()
{
    // The right-side rows show exactly when the summary found right filament.
    for (int row : {int(RowMaterialRight), int(RowTempRight)}) {
        title(row)->setVisible(m_rightVisible);
        value(row)->setVisible(m_rightVisible);
    }
    // With the left side shown, the titles name the right side. On a single-extruder machine
    // without a left side they are generic. A two-extruder machine without a left side keeps the
    // titles it had.
    if (m_leftVisible) {
        title(RowMaterialRight)->setText(appendColon(Tx205_MaterialRight));
        title(RowTempRight)->setText(appendColon(Tx249_RightExtruderTemperature));
    } else if (!twoExtruderMachine()) {
        title(RowMaterialRight)->setText(appendColon(Tx554_Material));
        title(RowTempRight)->setText(appendColon(Tx248_ExtruderTemperature));
    }
    for (int row : {int(RowMaterialLeft), int(RowTempLeft)}) {
        for (QLabel* label : {title(row), value(row)}) {
            // Left rows are enabled and shown together, or disabled and hidden together.
            label->setEnabled(m_leftVisible);
            label->setVisible(m_leftVisible);
        }
    }
}

void GInfoDetailWgt::onTaskFinished(TaskBase* task)
{
    if (!dynamic_cast<TaskLoadFile*>(task))
        return;
    // The values are read before visibility is set, so the rows that show hold this file's header.
    updateInfos();
    updateWidgets();
}

void GInfoDetailWgt::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so that it ends before QWidget::paintEvent draws.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(QColor(57, 62, 77));
        painter.setPen(Qt::transparent);
        // The body starts 6 pixels down, leaving room for the tip: a triangle 12 pixels wide and 6
        // high, centred.
        painter.drawRoundedRect(QRect(0, 6, width(), height() - 6), 4, 4);
        // The tip pointing up at the summary above.
        const int mid = width() / 2;
        const QPoint tip[3] = {QPoint(mid, 0), QPoint(mid - 6, 6), QPoint(mid + 6, 6)};
        painter.drawPolygon(tip, 3);
    }
    QWidget::paintEvent(event);
}

void GInfoDetailWgt::showEvent(QShowEvent* event)
{
    // The grid is sized for the rows it shows now, before it appears.
    adjustSize();
    QWidget::showEvent(event);
}

void GInfoDetailWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}

void GInfoDetailWgt::mousePressEvent(QMouseEvent* event)
{
    // An accepted press does not pass on to the parent widget; the release and wheel handlers
    // below do the same.
    event->accept();
}

void GInfoDetailWgt::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void GInfoDetailWgt::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

// ---- summary -----------------------------------------------------------------

GInfoWgt::GInfoWgt(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The loop covers the four summary rows: name, time, right and left.
    for (int row = 0; row < 4; ++row) {
        m_titleLbls[row].setStyleSheet(GStyle::labelStyle());
        m_valueLbls[row].setStyleSheet(GStyle::labelStyle());
        m_valueLbls[row].setTextFormat(Qt::PlainText);  // the file's name among them
    }
    m_valueLbls[RowLeft].setMaximumWidth(200);
    // The button is checkable, and its checked state decides whether the detail shows; the style
    // sheet picks an image for each state.
    m_moreBtn.setCheckable(true);
    m_moreBtn.setFixedHeight(10);
    m_moreBtn.setStyleSheet(QStringLiteral(
        "QPushButton {background-color: #44495ac0; border-top-left-radius: 0px; border-top-right-radius: 0px; "
        "border-bottom-left-radius: 4px; border-bottom-right-radius: 4px; height: 10px; "
        "image: url(:/gcode_moreinfo);}"
        "QPushButton:hover {image: url(:/gcode_moreinfo_hover);}"
        "QPushButton::pressed, QPushButton:checked {image: url(:/gcode_moreinfo_press);}"
        "QPushButton:disabled {image: url(:/gcode_moreinfo_disable);}"
        "QPushButton:checked {image: url(:/gcode_moreinfo_checked);}"
        "QPushButton:checked:hover {image: url(:/gcode_moreinfo_checked_hover);}"
        "QPushButton:checked:pressed {image: url(:/gcode_moreinfo_checked_press);}"
        "QPushButton:checked:disabled {image: url(:/gcode_moreinfo_checked_disable);}"));
    // The detail grid stays hidden until the button is checked.
    m_detail.hide();

    auto* inner = new GBaseWgt(this, QColor(57, 62, 77));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(20, 0, 20, 0);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(40);
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(&m_titleLbls[row], row, 0);
        grid->addWidget(&m_valueLbls[row], row, 1);
    }
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 16, 0, 0);
    innerLayout->setSpacing(20);
    innerLayout->addLayout(grid);
    innerLayout->addWidget(&m_moreBtn);
    // The detail grid sits below the summary panel, 4 pixels apart.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(inner);
    layout->addWidget(&m_detail);

    connect(&m_moreBtn, &QPushButton::toggled, this, [this](bool checked) { onMoreToggled(checked); });
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskFinished, this,
            [this](TaskBase* task) { onTaskFinished(task); });
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int, QObject*) { onUiModeChanged(mode); });
    translate();
}

void GInfoWgt::adjustSize()
{
    // The base sizing is done first, so that listeners read the new size when the signal arrives.
    QWidget::adjustSize();
    emit sizeChanged();
}

void GInfoWgt::queueAdjustSize()
{
    // Queued so that it runs after pending text and visibility changes are processed; it is called
    // by name through the meta-object system.
    QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
}

float GInfoWgt::calcWeight(float volume, const QString& material)
{
    // An unknown material gives 0, which updateWidgets treats as having no weight to show.
    const int id = DataMgr::getMaterialId(material);
    if (id == -1)
        return 0.0f;
    return volume * DataMgr::material(id).density;
}

QString GInfoWgt::estimateTimeText(float minutes)
{
    // The unit's singular for one ("1 Hour", "1 Stunde"), its plural otherwise.
    auto count = [](int n, TextId one, TextId many) {
        return QStringLiteral("%1 %2").arg(n).arg(TextMgr::text(n == 1 ? one : many));
    };
    // The test below uses the unrounded minutes. So 59.6 gives "60 Minutes", 60.4 gives "1 Hour 0
    // Minutes", and 125.4 gives a total of 125, which is "2 Hours 5 Minutes".
    const int total = int(minutes + 0.5f);
    if (minutes <= 60.0f)
        return count(total, Tx833_Minute, Tx158_Minutes);
    return count(total / 60, Tx832_Hour, Tx157_Hours) + QLatin1Char(' ') + count(total % 60, Tx833_Minute, Tx158_Minutes);
}

void GInfoWgt::updateEstimateTime(float minutes)
{
    m_valueLbls[RowTime].setText(estimateTimeText(minutes));
}

void GInfoWgt::updateGcodeName()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // The load's preview flag chooses between the project name and the G-code file name. Only the
    // file-name part is shown, cut in the middle to fit 200 pixels.
    const QString name = m_previewName ? graph->getProjectName() : graph->getGcodeFileName();
    m_valueLbls[RowName].setText(fontMetrics().elidedText(QFileInfo(name).fileName(), Qt::ElideMiddle, 200));
}

void GInfoWgt::updateWidgets()
{
    updateGcodeName();
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    graph::GcodeCommentValue v;
    graph->getGcodeCommentValue(v);
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // Independent extruders park and heat on every change of tool.
    const float switchSeconds = machine && machine->independentDual ? 6.0f : 0.0f;
    float time = 0, right = 0, left = 0;
    // Time and the two filament lengths come back through the references. switchSeconds is added
    // for each tool change.
    graph->getGcodeEstimated(time, right, left, switchSeconds);

    struct Side {
        float length;
        float weight;
        int row;
    };
    // Weight is length times the side's filament area times the material's density. The right side
    // uses filamentArea0 and the left side uses filamentArea1.
    const Side sides[2] = {
        {right, calcWeight(right * v.filamentArea0, QString::fromStdString(v.rightExtruderMaterial)), RowRight},
        {left, calcWeight(left * v.filamentArea1, QString::fromStdString(v.leftExtruderMaterial)), RowLeft}};
    for (const Side& s : sides) {
        // A side with no filament hides its rows; their old text is left in place, but hidden.
        const bool used = s.length > kNone;
        if (used) {
            QString text;
            // A side with a known weight shows the weight, then "/", then the length; otherwise it
            // shows the length alone.
            if (s.weight > kNone)
                text = QStringLiteral("%1%2 / ").arg(Utils::toString(s.weight, 2), TextMgr::text(Tx5_G));
            text += QStringLiteral("%1%2").arg(Utils::toString(s.length, 2), TextMgr::text(Tx4_M));
            m_valueLbls[s.row].setText(text);
        }
        m_titleLbls[s.row].setVisible(used);
        m_valueLbls[s.row].setVisible(used);
        if (s.row == RowRight)
            m_detail.setRightVisible(used);
        else
            m_detail.setLeftVisible(used);
    }
    // The right row names its side when the machine has two extruders, or when the left side used
    // filament.
    const bool sideNamed = (machine && machine->dualExtruder) || left > kNone;
    m_titleLbls[RowRight].setText(
        TextMgr::getAppendColon(sideNamed ? Tx155_EstimatedMaterialRight : Tx154_EstimatedMaterial));
    updateEstimateTime(time);
    queueAdjustSize();
}

void GInfoWgt::translate()
{
    // The RowRight title set here is set again by updateWidgets in G-code mode, where it also
    // depends on the left filament.
    m_titleLbls[RowName].setText(TextMgr::getAppendColon(Tx553_SliceFileName));
    m_titleLbls[RowTime].setText(TextMgr::getAppendColon(Tx153_EstimatedPrintTime));
    m_titleLbls[RowRight].setText(
        TextMgr::getAppendColon(twoExtruderMachine() ? Tx155_EstimatedMaterialRight : Tx154_EstimatedMaterial));
    m_titleLbls[RowLeft].setText(TextMgr::getAppendColon(Tx156_EstimatedMaterialLeft));
    if (inPreview())
        updateWidgets();
}

void GInfoWgt::onTaskFinished(TaskBase* task)
{
    TaskLoadFile* load = nullptr;
    // The first file name is lower-cased, so the suffix tests below ignore case.
    const QString first = firstFileLower(task, &load);
    if (first.isEmpty())
        return;
    if (first.endsWith(QStringLiteral(".x3g"))) {
        // X3G files carry no settings to show.
        if (m_detail.isVisibleTo(this))
            m_moreBtn.toggle();
        m_moreBtn.setEnabled(false);
    } else if (first.endsWith(QStringLiteral(".g")) || first.endsWith(QStringLiteral(".gx")) ||
               first.endsWith(QStringLiteral(".gcode"))) {
        m_moreBtn.setEnabled(true);
    } else {
        // Loads of any other kind leave the panel untouched.
        return;
    }
    m_previewName = load->previewFlag();
    updateWidgets();
}

void GInfoWgt::onUiModeChanged(int mode)
{
    if (mode == UiModeGcode)
        updateWidgets();
    else if (m_moreBtn.isChecked())
        m_moreBtn.setChecked(false);
}

void GInfoWgt::onMoreToggled(bool checked)
{
    m_detail.setVisible(checked);
    queueAdjustSize();
}

void GInfoWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    // A new font or style sheet measures the texts anew: the panel grows with them.
    else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        queueAdjustSize();
    QWidget::changeEvent(event);
}

void GInfoWgt::showEvent(QShowEvent* event)
{
    // Sized while hidden its labels were measured before their style sheet's font applied;
    // the overlay places the panel by its new size (a grown panel would reach past the
    // window's edge and lose its last letters).
    adjustSize();
    QWidget::showEvent(event);
}
