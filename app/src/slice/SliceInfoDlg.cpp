/*
 * Shows slicing settings read back from a G-code header as caption and value rows in a fixed-size
 * dialog. setGcodeComment fills each row and hides any row whose value is absent, meaning empty
 * text or a non-positive number (fill density hides only below zero). It then keeps the values so
 * that onMachineIdChanged can name the material and temperature rows for one or two extruders.
 * translate sets the fixed captions, and onMachineIdChanged sets the two that depend on the
 * extruder count. The minimum width follows the UI font size level.
 */
#include "slice/SliceInfoDlg.h"

#include <QEvent>
#include <QGridLayout>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/base/GcodeHeaderText.h"
#include "kit/WidgetUtils.h"

namespace {

int widthOfLevel(int level)
{
    // Levels 0 and 1 give 320 and 480 pixels; any other level gives 640.
    return level == 0 ? 320 : (level == 1 ? 480 : 640);
}

QString general(float value)
{
    return QString("%1").arg(double(value), 0, 'g', -1);
}

}  // namespace

SliceInfoDlg::SliceInfoDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    translate();
    setupLayout();
    connectEvent();
    // The width is set from the current level here and again on every fontSizeChanged signal.
    setMinimumWidth(widthOfLevel(Singleton<UiStateMgr>::instance()->fontSize()));
    onMachineIdChanged();
}

void SliceInfoDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx30_SliceInformation));
    const struct {
        int row;
        TextId text;
    } fixed[] = {{RowMachine, Tx203_MachineType},      {RowMaterialLeft, Tx206_MaterialLeft},
                 {RowLayerHeight, Tx221_LayerHeight},  {RowShells, Tx224_PerimeterShells},
                 {RowFillDensity, Tx228_FillDensity},  {RowFillPattern, Tx229_FillPattern},
                 {RowPrintSpeed, Tx236_PrintSpeed},    {RowTravelSpeed, Tx237_TravelSpeed},
                 {RowTempLeft, Tx250_LeftExtruderTemperature}, {RowTempPlatform, Tx251_PlatformTemperature}};
    for (const auto& f : fixed)
        caption(f.row)->setText(TextMgr::getAppendColon(f.text));
}

void SliceInfoDlg::setupLayout()
{
    auto* grid = new QGridLayout;
    for (int row = 0; row < RowCount; ++row) {
        grid->addWidget(caption(row), row, 0);
        grid->addWidget(value(row), row, 1);
    }
    WidgetUtils::makeFrame(this, QBoxLayout::Direction(0))->addLayout(grid);
}

void SliceInfoDlg::connectEvent()
{
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    // The lambdas drop the signals' extra arguments and pass on only what the handlers use.
    connect(ui, &UiStateMgr::fontSizeChanged, this, [this](int level, int*, QObject*) { onFontSizeChanged(level); });
    connect(ui, &UiStateMgr::machineIdChanged, this, [this](int, int, QObject*) { onMachineIdChanged(); });
}

void SliceInfoDlg::onFontSizeChanged(int level)
{
    setMinimumWidth(widthOfLevel(level));
}

void SliceInfoDlg::onMachineIdChanged()
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // A null machine counts as a single extruder. The right-specific captions are used on a dual
    // machine, or when the last G-code named a left material or a positive left temperature;
    // otherwise the generic captions are used.
    const bool two = machine && machine->dualExtruder;
    caption(RowMaterialRight)
        ->setText(TextMgr::getAppendColon(two || !m_value.leftExtruderMaterial.empty() ? Tx205_MaterialRight
                                                                                       : Tx204_MaterialType));
    caption(RowTempRight)
        ->setText(TextMgr::getAppendColon(two || m_value.leftExtruderTemperature > 0
                                              ? Tx249_RightExtruderTemperature
                                              : Tx248_ExtruderTemperature));
}

void SliceInfoDlg::setRow(int row, bool shown, const QString& text)
{
    // A hidden row also loses its text, so no stale value is left in it for when it is shown
    // again.
    value(row)->setText(shown ? text : QString());
    caption(row)->setVisible(shown);
    value(row)->setVisible(shown);
}

bool SliceInfoDlg::setGcodeComment(const graph::GcodeCommentValue& v)
{
    const QString celsius = TextMgr::text(Tx0_DegreeCelsius);
    const QString pattern = fillPatternName(v.fillPattern);
    const auto material = [](const std::string& name) {
        return translateDataName("material", QString::fromLatin1(name.c_str()));
    };
    setRow(RowMachine, !v.machineType.empty(), QString::fromLatin1(v.machineType.c_str()));
    setRow(RowMaterialRight, !v.rightExtruderMaterial.empty(), material(v.rightExtruderMaterial));
    setRow(RowMaterialLeft, !v.leftExtruderMaterial.empty(), material(v.leftExtruderMaterial));
    setRow(RowLayerHeight, v.layerHeight > 0, general(v.layerHeight) + QStringLiteral("mm"));
    setRow(RowShells, v.perimeterShells > 0, QString::number(v.perimeterShells));
    // Fill density is a fraction, so 0.15 shows as 15%. A density of 0 still shows; only a
    // negative value hides the row.
    setRow(RowFillDensity, v.fillDensity >= 0, general(v.fillDensity * 100.0f) + QStringLiteral("%"));
    setRow(RowFillPattern, !pattern.isEmpty(), pattern);
    setRow(RowPrintSpeed, v.basePrintSpeed > 0, QString::number(v.basePrintSpeed) + QStringLiteral("mm/s"));
    setRow(RowTravelSpeed, v.travelSpeed > 0, QString::number(v.travelSpeed) + QStringLiteral("mm/s"));
    setRow(RowTempRight, v.rightExtruderTemperature > 0, QString::number(v.rightExtruderTemperature) + celsius);
    setRow(RowTempLeft, v.leftExtruderTemperature > 0, QString::number(v.leftExtruderTemperature) + celsius);
    setRow(RowTempPlatform, v.platformTemperature > 0, QString::number(v.platformTemperature) + celsius);
    // m_value is stored first because onMachineIdChanged reads the left material and the left
    // temperature from it.
    m_value = v;
    onMachineIdChanged();
    // Returns whether any setting other than the machine type was found, so a header that names
    // only the machine gives false.
    return !v.rightExtruderMaterial.empty() || !v.leftExtruderMaterial.empty() || v.fillDensity >= 0 ||
           v.perimeterShells > 0 || v.layerHeight > 0 || !pattern.isEmpty() || v.basePrintSpeed > 0 ||
           v.travelSpeed > 0 || v.rightExtruderTemperature > 0 || v.leftExtruderTemperature > 0 ||
           v.platformTemperature > 0;
}

void SliceInfoDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

void SliceInfoDlg::showEvent(QShowEvent* event)
{
    // Resizing before the dialog appears fits the fixed-size dialog to the rows that are now
    // visible.
    adjustSize();
    QDialog::showEvent(event);
}
