/*
 * Turns filament length into grams. One combo lists each extruder's length together with its
 * material id, a second combo picks a material whose density fills a spin box, and the read-only
 * field shows length × kGramsPerMetre × density. Choosing a length selects its material, which
 * sets the density, which recomputes the weight; the last, custom entry unlocks the density for
 * free entry. Until setLengths fills the lengths, the weight reads "0g".
 */
#include "workspace/EstimateWeightDlg.h"

#include <QCoreApplication>
#include <QEvent>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/WidgetUtils.h"

namespace {

// Grams per metre of 1.75 mm filament at a density of 1 g/cm^3.
const double kGramsPerMetre = 2.4052818726562504;
// Lengths at or below this count as no filament for that extruder, so near-zero floats get no row.
const float kNoLength = 0.000001f;

}  // namespace

EstimateWeightDlg::EstimateWeightDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // The materials must exist before translate, which relabels them by index, and before the
    // first onMaterialChanged.
    initMaterials();
    m_densitySpin.setDecimals(2);
    m_densitySpin.setRange(0, 25);
    m_densitySpin.setSingleStep(0.1);
    m_densitySpin.setSuffix("g/cm^3");
    m_densitySpin.setStyleSheet("color:black");
    m_weightEdit.setEnabled(false);
    m_weightEdit.setStyleSheet("color:black");
    m_lengthCmb.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_materialCmb.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    translate();
    setupLayout();
    connect(&m_lengthCmb, qOverload<int>(&QComboBox::currentIndexChanged), this, &EstimateWeightDlg::onLengthChanged);
    connect(&m_materialCmb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EstimateWeightDlg::onMaterialChanged);
    connect(&m_densitySpin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &EstimateWeightDlg::onRecaclulate);
    // Runs after setupLayout, which creates the m_grid this resizes. The last call sets the
    // initial density and shows "0g", since no length is listed yet.
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
    onMaterialChanged();
}

void EstimateWeightDlg::initMaterials()
{
    for (const DatMaterial& material : Singleton<DataMgr>::instance()->m_materials)
        m_materialCmb.addItem(QCoreApplication::translate("material", material.name.toUtf8().constData()),
                              material.id);
    // The trailing custom entry has id -1; translate and onMaterialChanged find it as the last
    // index, so it must stay last.
    m_materialCmb.addItem(QString(), -1);
}

void EstimateWeightDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx14_WeightEstimation));
    m_lengthLbl.setText(TextMgr::getAppendColon(Tx511_FilamentLength));
    m_materialLbl.setText(TextMgr::getAppendColon(Tx204_MaterialType));
    m_densityLbl.setText(TextMgr::getAppendColon(Tx512_MaterialDensity));
    m_weightLbl.setText(TextMgr::getAppendColon(Tx513_EstimatedWeight));
    const std::vector<DatMaterial>& materials = Singleton<DataMgr>::instance()->m_materials;
    // Items match DataMgr's materials by position, as initMaterials added them.
    for (int i = 0; i < int(materials.size()) && i < m_materialCmb.count(); ++i)
        m_materialCmb.setItemText(
            i, QCoreApplication::translate("material", materials[size_t(i)].name.toUtf8().constData()));
    m_materialCmb.setItemText(m_materialCmb.count() - 1,
                              QStringLiteral("[%1]").arg(TextMgr::text(Tx556_CustomMaterial)));
}

void EstimateWeightDlg::setupLayout()
{
    QBoxLayout* frame = WidgetUtils::makeFrame(this, QBoxLayout::LeftToRight);
    m_grid = new QGridLayout;
    const std::pair<QLabel*, QWidget*> rows[] = {{&m_lengthLbl, &m_lengthCmb},
                                                  {&m_materialLbl, &m_materialCmb},
                                                  {&m_densityLbl, &m_densitySpin},
                                                  {&m_weightLbl, &m_weightEdit}};
    int row = 0;
    for (const auto& r : rows) {
        m_grid->addWidget(r.first, row, 0);
        m_grid->addWidget(r.second, row, 1);
        ++row;
    }
    frame->addLayout(m_grid);
}

void EstimateWeightDlg::onFontSizeChanged(int size)
{
    // Font size 0, 1 or anything else gives a first column of 70, 105 or 140 and a dialog width of
    // 320, 480 or 640.
    m_grid->setColumnMinimumWidth(0, size == 0 ? 70 : size == 1 ? 105 : 140);
    setMinimumWidth(size == 0 ? 320 : size == 1 ? 480 : 640);
}

void EstimateWeightDlg::setLengths(int rightMaterial, float rightLength, int leftMaterial, float leftLength)
{
    // Clearing a filled combo and adding the first row each emit currentIndexChanged, so the first
    // new row selects its material and recomputes the weight.
    m_lengthCmb.clear();
    const QString unit = TextMgr::text(Tx159_Meters);
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    const bool twoExtruders = machine && machine->dualExtruder;
    if (rightLength > kNoLength) {
        const QString length = QString::number(double(rightLength), 'f', 2);
        // Each row stores {material id, length} for onLengthChanged and onRecaclulate to read
        // back.
        const QVariantList data{rightMaterial, rightLength};
        // The right row names its extruder only when a left row can sit beside it; for example,
        // 3.456 m alone on a single-extruder machine reads "3.46" followed by the metres unit.
        if (leftLength > kNoLength || twoExtruders)
            m_lengthCmb.addItem(
                QStringLiteral("%1: %2 %3").arg(TextMgr::text(Tx211_RightExtruder), length, unit), data);
        else
            m_lengthCmb.addItem(QStringLiteral("%1 %2").arg(length, unit), data);
    }
    if (leftLength > kNoLength)
        m_lengthCmb.addItem(QStringLiteral("%1: %2 %3")
                                .arg(TextMgr::text(Tx212_LeftExtruder), QString::number(double(leftLength), 'f', 2),
                                     unit),
                            QVariantList{leftMaterial, leftLength});
    // With no item nothing announced a change: the weight shows "0g" now.
    if (m_lengthCmb.count() == 0)
        onRecaclulate();
    adjustSize();
}

int EstimateWeightDlg::exec(int rightMaterial, float rightLength, int leftMaterial, float leftLength)
{
    setLengths(rightMaterial, rightLength, leftMaterial, leftLength);
    return QDialog::exec();
}

void EstimateWeightDlg::onMaterialChanged()
{
    // The last entry is the custom material: its density is editable and reset to 1.0. Otherwise
    // the density comes from the profile and is locked.
    if (m_materialCmb.currentIndex() == m_materialCmb.count() - 1) {
        m_densitySpin.setEnabled(true);
        m_densitySpin.setValue(1.0);
    } else {
        m_densitySpin.setValue(DataMgr::material(m_materialCmb.currentData().toInt()).density);
        m_densitySpin.setEnabled(false);
    }
    onRecaclulate();
}

void EstimateWeightDlg::onLengthChanged()
{
    if (m_lengthCmb.count() > 0) {
        // An id of -1 leaves the material choice as it is, rather than switching to the custom
        // entry.
        const int material = m_lengthCmb.currentData().toList().value(0).toInt();
        if (material != -1)
            WidgetUtils::setCmbCurrentData(m_materialCmb, material);
    }
    onRecaclulate();
}

void EstimateWeightDlg::onRecaclulate()
{
    if (m_lengthCmb.count() == 0) {
        m_weightEdit.setText("0g");
        return;
    }
    const double length = m_lengthCmb.currentData().toList().value(1).toDouble();
    // Example: 2 m at 1.24 g/cm^3 gives 2 × 2.40528 × 1.24 = 5.965, shown as "5.97g".
    m_weightEdit.setText(QString::number(length * kGramsPerMetre * m_densitySpin.value(), 'f', 2) + "g");
}

void EstimateWeightDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}
