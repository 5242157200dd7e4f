/*
 * Converts a picked image into a relief model. LoadDlgMgr's imageSelected reaches onImageSelected
 * through a queued connection. That slot loads the image, fills the fields from the saved
 * settings, sizes them for the current shape and runs the dialog modally. The shape combo shows
 * only the rows that shape uses. Thickness pairs and size fields stay linked, and guard flags stop
 * the linked setValue calls from echoing back. OK hands a copy of the image and the parameters to
 * the static relief task on TaskMgr, and only after the worker accepts it writes the settings.
 */
#include "files/Img2StlDlg.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "files/LoadDlgMgr.h"
#include "kit/MsgBox.h"
#include "kit/WidgetUtils.h"

// Static storage: the task outlives any one dialog, so the worker can still run it after the
// dialog has closed.
TaskLoadAnaglyph Img2StlDlg::s_loadAnaglyphTask;

namespace {

// The dialog's own approximation of pi, kept so sizes match the relief builder's expectations.
const double kPi = 3.1416;

// Indexed by row. Its order must match the field arrays in spin(), setupLayout() and
// onShapeChanged().
const TextId kLabelTexts[Img2StlDlg::RowCount] = {
    Tx486_Shape, Tx493_Mode, Tx496_EquatorialDiameter, Tx497_BaseThickness, Tx498_MaximumThickness,
    Tx499_PatternThickness, Tx500_TopSolidThickness, Tx501_BottomSolidThickness, Tx502_WidthX, Tx503_DepthY,
    Tx504_HeightZ, Tx505_TopDiameter, Tx506_BottomDiameter, Tx507_EnableEllipsoid,
};

// Indexed by combo position. Each item's data is the same index, set in initialize().
const TextId kShapeTexts[6] = {Tx487_Plane, Tx488_Sphere, Tx489_Tube, Tx490_Canister, Tx491_Lamp, Tx492_Seal};

CfgImg2Stl& settings()
{
    return Singleton<ConfigMgr>::instance()->img2stl;
}

// Whether a row belongs to a shape (by the combo's numbering).
bool rowShown(int row, int shape)
{
    using D = Img2StlDlg;
    // For example, Seal shows pattern thickness, width, depth and height, and hides base and
    // maximum thickness. The ellipsoid choice is shown only for Sphere.
    switch (row) {
    case D::RowShape:
    case D::RowMode: return true;
    case D::RowSphereDiameter:
    case D::RowEllipsoid: return shape == D::Sphere;
    case D::RowBaseThickness:
    case D::RowMaxThickness: return shape != D::Seal;
    case D::RowPatternThickness: return shape == D::Seal;
    case D::RowTopThickness: return shape == D::Lamp;
    case D::RowBottomThickness: return shape == D::Canister;
    case D::RowWidth:
    case D::RowDepth: return shape == D::Plane || shape == D::Seal;
    case D::RowHeight: return shape == D::Tube || shape == D::Canister || shape == D::Lamp || shape == D::Seal;
    case D::RowTopDiameter:
    case D::RowBottomDiameter: return shape == D::Tube || shape == D::Canister || shape == D::Lamp;
    default: return false;
    }
}

// Every size field is in millimetres.
void setSpin(QDoubleSpinBox& spin, double low, double high, double step)
{
    spin.setRange(low, high);
    spin.setSingleStep(step);
    spin.setSuffix("mm");
}

}  // namespace

// The combo items must exist before translate() sets their texts by index. m_loading keeps
// onShapeChanged from sizing fields. It only sets which rows are visible for the initial shape.
Img2StlDlg::Img2StlDlg(QWidget* parent) : ConfigDlg(parent)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
    m_alignNeeded = true;
    m_loading = true;
    onShapeChanged();
    m_loading = false;
}

// Maps a combo shape index to the relief builder's type number. For example, position 1 gives 5
// and position 2 gives 1. An index outside 0 to 5 falls back to 0, the same as position 0.
int Img2StlDlg::reliefType(int shape)
{
    static const int kTypes[6] = {0, 5, 1, 2, 3, 4};
    return shape >= 0 && shape < 6 ? kTypes[shape] : 0;
}

QDoubleSpinBox* Img2StlDlg::spin(Row row)
{
    // The shape, mode and ellipsoid rows are combos, so they have no spin box and map to null. row
    // must be below RowCount.
    QDoubleSpinBox* spins[RowCount] = {nullptr,          nullptr,           &m_sphereDiameter,   &m_baseThickness,
                                       &m_maxThickness,  &m_patternThickness, &m_topThickness,   &m_bottomThickness,
                                       &m_width,         &m_depth,          &m_height,           &m_topDiameter,
                                       &m_bottomDiameter, nullptr};
    return spins[row];
}

void Img2StlDlg::initialize()
{
    // The item data equals the position, so setCmbCurrentData with a saved shape selects that
    // item.
    for (int s = 0; s < 6; ++s)
        m_shapeCmb.addItem(QString(), s);
    // The mode items hold true and then false. translate() names item 0 "darker is thicker", and
    // anaglyphParam passes the item's data as darkBulge.
    m_modeCmb.addItem(QString(), true);
    m_modeCmb.addItem(QString(), false);
    m_ellipsoidCmb.addItem(QString(), true);
    m_ellipsoidCmb.addItem(QString(), false);
    for (ComboBox* cmb : {&m_shapeCmb, &m_modeCmb, &m_ellipsoidCmb})
        cmb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSpin(m_sphereDiameter, 10, 300, 10);
    // The depth range set here is replaced by setPlaneDef, which scales the width range to the
    // image's proportions.
    setSpin(m_baseThickness, 0.01, 10, 0.5);
    setSpin(m_maxThickness, 1, 20, 1);
    setSpin(m_patternThickness, 0.5, 10, 0.5);
    setSpin(m_topThickness, 0.5, 10, 0.5);
    setSpin(m_bottomThickness, 0.5, 10, 0.5);
    setSpin(m_width, 10, 300, 10);
    setSpin(m_depth, 10, 300, 10);
    setSpin(m_height, 10, 300, 10);
    setSpin(m_topDiameter, 1, 300, 10);
    setSpin(m_bottomDiameter, 1, 300, 10);
}

void Img2StlDlg::translate()
{
    // Called at construction and again on every language change. Item data is untouched, so only
    // the texts change.
    ConfigDlg::translate();
    setWindowTitle(TextMgr::text(Tx15_ConvertImageToStl));
    for (int row = 0; row < RowCount; ++row)
        m_labels[row].setText(TextMgr::getAppendColon(kLabelTexts[row]));
    for (int s = 0; s < 6; ++s)
        m_shapeCmb.setItemText(s, TextMgr::text(kShapeTexts[s]));
    m_modeCmb.setItemText(0, TextMgr::text(Tx494_DarkerIsThicker));
    m_modeCmb.setItemText(1, TextMgr::text(Tx495_LighterIsThicker));
    m_ellipsoidCmb.setItemText(0, TextMgr::text(Tx481_Yes));
    m_ellipsoidCmb.setItemText(1, TextMgr::text(Tx482_No));
}

void Img2StlDlg::setupLayout()
{
    // The save button is hidden in this dialog. Each row is a label with its field beside it, in
    // one column inside m_frame.
    m_saveBtn.hide();
    auto* layout = new QVBoxLayout(&m_frame);
    QWidget* fields[RowCount] = {&m_shapeCmb,       &m_modeCmb,         &m_sphereDiameter,   &m_baseThickness,
                                 &m_maxThickness,   &m_patternThickness, &m_topThickness,    &m_bottomThickness,
                                 &m_width,          &m_depth,           &m_height,           &m_topDiameter,
                                 &m_bottomDiameter, &m_ellipsoidCmb};
    for (int row = 0; row < RowCount; ++row)
        layout->addLayout(WidgetUtils::newWgtsLayout(&m_labels[row], fields[row], QBoxLayout::LeftToRight));
}

void Img2StlDlg::connectEvent()
{
    connect(&m_okBtn, &QPushButton::clicked, this, &Img2StlDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &Img2StlDlg::onCancel);
    // valueChanged and currentIndexChanged also fire when a value is set in code, which is why the
    // size handlers check guard flags.
    connect(&m_shapeCmb, qOverload<int>(&QComboBox::currentIndexChanged), this, &Img2StlDlg::onShapeChanged);
    connect(&m_baseThickness, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this]() { onThicknessChanged(false); });
    connect(&m_maxThickness, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this]() { onThicknessChanged(true); });
    connect(&m_width, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this]() { onPlaneSizeChanged(true); });
    connect(&m_depth, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this]() { onPlaneSizeChanged(false); });
    connect(&m_height, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Img2StlDlg::onConeSizeChanged);
    // Queued: exec() in onImageSelected starts from the event loop, not inside LoadDlgMgr's emit.
    connect(Singleton<LoadDlgMgr>::instance(), &LoadDlgMgr::imageSelected, this, &Img2StlDlg::onImageSelected,
            Qt::QueuedConnection);
}

void Img2StlDlg::onFontSizeChanged(int size)
{
    // Font sizes 0, 1 and any other value give 320, 480 and 640 px. Labels are realigned on the
    // next show.
    m_frame.setMinimumWidth(size == 0 ? 320 : size == 1 ? 480 : 640);
    m_alignNeeded = true;
}

void Img2StlDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        // New texts change label widths, so the labels are aligned again on the next show.
        m_alignNeeded = true;
    }
    ConfigDlg::changeEvent(event);
}

void Img2StlDlg::showEvent(QShowEvent* event)
{
    if (m_alignNeeded) {
        // The label list ends with a null label pointer.
        WidgetUtils::alignWgts(&m_labels[0], &m_labels[1], &m_labels[2], &m_labels[3], &m_labels[4], &m_labels[5],
                         &m_labels[6], &m_labels[7], &m_labels[8], &m_labels[9], &m_labels[10], &m_labels[11],
                         &m_labels[12], &m_labels[13], static_cast<QLabel*>(nullptr));
        ConfigDlg::adjustSize();
        m_alignNeeded = false;
    }
    ConfigDlg::showEvent(event);
}

int Img2StlDlg::shape() const
{
    return m_shapeCmb.currentData().toInt();
}

void Img2StlDlg::onImageSelected(const QString& fileName)
{
    QImage image;
    if (!image.load(fileName)) {
        MsgBox::critical(this, TextMgr::text(Tx161_Error),
                         QStringLiteral("%1 %2").arg(TextMgr::text(Tx640_OpenImageFailed), fileName));
        return;
    }
    m_image = image;
    m_path = fileName;
    const CfgImg2Stl& cfg = settings();
    // m_loading makes the shape change only update row visibility. Sizing waits for
    // applyShapeDefaults below, after the thicknesses are set, because setSphereDef reads the
    // maximum thickness.
    m_loading = true;
    WidgetUtils::setCmbCurrentData(m_shapeCmb, cfg.shape);
    m_loading = false;
    WidgetUtils::setCmbCurrentData(m_modeCmb, cfg.darkBulge);
    // Each setValue runs onThicknessChanged. A saved pair with base above 0.75 × max is adjusted
    // before it is shown.
    m_baseThickness.setValue(cfg.baseThickness);
    m_maxThickness.setValue(cfg.maxThickness);
    m_patternThickness.setValue(cfg.patternThickness);
    m_bottomThickness.setValue(cfg.bottomThickness);
    m_topThickness.setValue(cfg.topThickness);
    WidgetUtils::setCmbCurrentData(m_ellipsoidCmb, cfg.enableEllipsoid);
    applyShapeDefaults();
    exec();
}

void Img2StlDlg::applyShapeDefaults()
{
    if (m_image.isNull())
        return;  // nothing to size by (the dialog opens only with an image)
    // Plane and Seal share flat sizing. Tube, Canister and Lamp all take the default branch.
    switch (shape()) {
    case Plane:
    case Seal: setPlaneDef(); break;
    case Sphere: setSphereDef(); break;
    default: setConeDef(); break;
    }
}

void Img2StlDlg::setPlaneDef()
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    const double w = m_image.width();
    const double h = m_image.height();
    const double fit = std::min(machine->platformSizeX / w, machine->platformSizeY / h);
    // f is millimetres per pixel. It is capped by the platform fit. Below that cap it is at least
    // m_scale, and large enough that both sides reach 32 mm. For a 400×200 image on a 200×200
    // platform with m_scale 0.1: fit = min(0.5, 1) = 0.5, then f = max(0.1, 0.08, 0.16) = 0.16,
    // giving 64 × 32 mm.
    const double f = m_scale > fit ? fit : std::max({double(m_scale), 32 / w, 32 / h});
    m_planeSizeGuard = true;
    // The depth range follows the width's range at the image's ratio, so a linked depth is always
    // reachable. A 2:1 image turns 10–300 into 5–150.
    m_depth.setRange(m_width.minimum() * h / w, m_width.maximum() * h / w);
    m_width.setValue(w * f);
    m_depth.setValue(h * f);
    m_height.setValue(50);
    m_planeSizeGuard = false;
}

void Img2StlDlg::setSphereDef()
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    const double w = m_image.width();
    const double smallest = std::min({double(machine->platformSizeX), double(machine->platformSizeY),
                                      double(machine->platformSizeZ)});
    // The image width wraps the equator, so the diameter is w·f/kPi. The fit leaves room for the
    // relief on both sides within the platform's smallest dimension.
    const double fit = (smallest - 2 * m_maxThickness.value()) * kPi / w;
    // The floor gives a circumference of at least 157.08 mm, which is a 50 mm diameter. With w =
    // 1000 and m_scale 0.1, f = 0.15708 and the diameter is 50.
    const double f = m_scale > fit ? fit : std::max(double(m_scale), 157.08 / w);
    m_sphereDiameter.setValue(w * f / kPi);
}

void Img2StlDlg::setConeDef()
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    const double h = m_image.height();
    const double fit = machine->platformSizeZ / h;
    // Height is image rows times f, at least 10 mm and at most the platform's Z. For h = 500, Z =
    // 250 and m_scale 0.1, f = 0.1 and the height is 50 mm.
    const double f = m_scale > fit ? fit : std::max(double(m_scale), 10 / h);
    m_coneSizeGuard = true;
    m_height.setValue(h * f);
    setConeDiameters(float(f));
    m_coneSizeGuard = false;
}

void Img2StlDlg::setConeDiameters(float f)
{
    const double w = m_image.width();
    const bool lamp = shape() == Lamp;
    // The image width wraps the circumference. Lamp narrows the top to 0.8 and widens the bottom
    // to 1.2. For w = 314.16 and f = 0.1, the straight diameter is 10 mm and a lamp gets 8 and 12.
    m_topDiameter.setValue(w * (lamp ? 0.8 * f : f) / kPi);
    m_bottomDiameter.setValue(w * (lamp ? 1.2 * f : f) / kPi);
}

void Img2StlDlg::onShapeChanged()
{
    if (!m_loading)
        applyShapeDefaults();
    const int s = shape();
    QWidget* fields[RowCount] = {&m_shapeCmb,       &m_modeCmb,         &m_sphereDiameter,   &m_baseThickness,
                                 &m_maxThickness,   &m_patternThickness, &m_topThickness,    &m_bottomThickness,
                                 &m_width,          &m_depth,           &m_height,           &m_topDiameter,
                                 &m_bottomDiameter, &m_ellipsoidCmb};
    for (int row = 0; row < RowCount; ++row) {
        m_labels[row].setVisible(rowShown(row, s));
        fields[row]->setVisible(rowShown(row, s));
    }
    // The dialog shrinks or grows to the rows now visible.
    ConfigDlg::adjustSize();
}

void Img2StlDlg::onThicknessChanged(bool maxChanged)
{
    const double base = m_baseThickness.value();
    const double max = m_maxThickness.value();
    // Keeps base ≤ 0.75 × max by moving whichever field the user did not edit. Max lowered to 2
    // with base 3 sets base to 1.5. Base raised to 3 with max 2 sets max to 4. The nested call
    // then finds the rule holding and stops.
    if (maxChanged) {
        if (base > 0.75 * max)
            m_baseThickness.setValue(0.75 * max);
    } else if (base / 0.75 > max) {
        m_maxThickness.setValue(base / 0.75);
    }
}

void Img2StlDlg::onPlaneSizeChanged(bool widthChanged)
{
    if (m_planeSizeGuard || m_image.isNull())
        return;
    const double w = m_image.width();
    const double h = m_image.height();
    // Guarded while working: the other field's change must not come back and
    // nudge the typed value by its rounding.
    m_planeSizeGuard = true;
    // The image's aspect ratio is kept. On a 400×200 image, typing width 100 sets depth 50.
    if (widthChanged)
        m_depth.setValue(m_width.value() * h / w);
    else
        m_width.setValue(m_depth.value() * w / h);
    m_planeSizeGuard = false;
}

void Img2StlDlg::onConeSizeChanged()
{
    if (m_coneSizeGuard || m_image.isNull())
        return;
    m_coneSizeGuard = true;
    // The typed height divided by the image's row count becomes the millimetres per pixel. A
    // height of 60 on a 500-row image gives 0.12.
    setConeDiameters(float(m_height.value()) / float(m_image.height()));
    m_coneSizeGuard = false;
}

graph::AnaglyphParam Img2StlDlg::anaglyphParam() const
{
    // Every field is filled whatever the shape. The builder receives rows that are hidden too.
    graph::AnaglyphParam param;
    param.type = reliefType(shape());
    param.width = float(m_width.value());
    param.depth = float(m_depth.value());
    param.height = float(m_height.value());
    // Relief thickness is what lies above the base: max 3 and base 0.5 give 2.5.
    param.reliefThickness = float(m_maxThickness.value() - m_baseThickness.value());
    param.patternThickness = float(m_patternThickness.value());
    param.baseThickness = float(m_baseThickness.value());
    param.topThickness = float(m_topThickness.value());
    param.bottomThickness = float(m_bottomThickness.value());
    param.pixelSize = m_scale;
    param.topDiameter = float(m_topDiameter.value());
    param.bottomDiameter = float(m_bottomDiameter.value());
    param.sphereRadius = float(m_sphereDiameter.value() * 0.5);
    param.mapMode = m_ellipsoidCmb.currentData().toBool() ? graph::_AMM_ELLIPSOID : graph::_AMM_STRETCH;
    param.darkBulge = m_modeCmb.currentData().toBool();
    return param;
}

void Img2StlDlg::onOk()
{
    // A task may have started while the dialog was open (a relief or a load
    // handed over meanwhile): the relief task takes no arguments while it runs,
    // so the image stays here until the user tries again or cancels.
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    if (tasks->isBusy()) {
        MsgBox::information(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return;
    }
    // The task first: writing the settings file may wait on the disk, the
    // worker need not.
    QImage handed = m_image;  // a shared reference; the dialog lets go of its own below
    s_loadAnaglyphTask.setArgs(handed, m_path, anaglyphParam());
    // The worker can still refuse here even after the check above. In that case the image stays in
    // m_image, and the user can retry.
    if (!tasks->doTask(&s_loadAnaglyphTask)) {
        MsgBox::information(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return;
    }
    // Settings are written only after the worker has taken the task. Sizes are not saved, since
    // they are derived again from each image.
    CfgImg2Stl& cfg = settings();
    cfg.shape = shape();
    cfg.baseThickness = m_baseThickness.value();
    cfg.maxThickness = m_maxThickness.value();
    cfg.patternThickness = m_patternThickness.value();
    cfg.darkBulge = m_modeCmb.currentData().toBool();
    cfg.enableEllipsoid = m_ellipsoidCmb.currentData().toBool();
    // Only the visible one of the two is saved: Lamp shows the top thickness, Canister the bottom,
    // and other shapes neither.
    if (!m_topThickness.isHidden())
        cfg.topThickness = m_topThickness.value();
    else if (!m_bottomThickness.isHidden())
        cfg.bottomThickness = m_bottomThickness.value();
    ConfigMgr::syncImg2Stl();
    // The dialog's reference is dropped, so only the task holds the pixels while it runs.
    m_image = QImage();
    accept();
}

void Img2StlDlg::onCancel()
{
    // The image is released on cancel. The next selection loads it again from its file.
    m_image = QImage();
    reject();
}
