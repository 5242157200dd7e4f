/*
 * Three dialogs that read and write the ConfigMgr singleton. PrefDlg gives its combo items data
 * values in initialize and display text in translate; each exec selects the stored values, and OK
 * writes them back and calls syncGeneral. OverhangPrefDlg edits overhangThresh and pushes it to
 * GraphMgr as the steep angle, both at construction and on OK. OglExceptDlg runs only when its
 * notice is still wanted and the OpenGL 2.1 flag is missing, and its check box can turn the notice
 * off for good.
 */
#include "workspace/PrefDlg.h"

#include <QEvent>
#include <QGLFormat>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/WidgetUtils.h"

namespace {

ConfigMgr* config()
{
    return Singleton<ConfigMgr>::instance();
}

// Only a close button; on Windows the border is fixed-size.
const Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

// ---- PrefDlg --------------------------------------------------------------------

PrefDlg::PrefDlg(QWidget* parent) : QDialog(parent, kDialogFlags)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void PrefDlg::initialize()
{
    // Each item stores the language code as its data, and exec and onOk match items by that code
    // rather than by the shown name.
    for (const DatLanguage& language : Singleton<DataMgr>::instance()->m_languages)
        m_languageCmb.addItem(language.name, language.code);
    // Items get their data now with empty text; translate fills in the text, so the data stays the
    // same across language changes.
    m_autoLayoutCmb.addItem(QString(), true);
    m_autoLayoutCmb.addItem(QString(), false);
    m_extruderCmb.addItem(QString(), 0);
    m_extruderCmb.addItem(QString(), 1);
    m_updateCmb.addItem(QString(), true);
    m_updateCmb.addItem(QString(), false);
}

void PrefDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx21_Preferences));
    m_languageLbl.setText(TextMgr::getAppendColon(Tx483_Language));
    m_autoLayoutLbl.setText(TextMgr::getAppendColon(Tx477_AutoLayoutNewlyImported));
    m_extruderLbl.setText(TextMgr::getAppendColon(Tx485_PreferredExtruder));
    m_updateLbl.setText(TextMgr::getAppendColon(Tx478_CheckForUpdatesAfter));
    // Yes at index 0 and No at index 1 match the true and false data order set in initialize.
    for (ComboBox* yesNo : {&m_autoLayoutCmb, &m_updateCmb}) {
        yesNo->setItemText(0, TextMgr::text(Tx481_Yes));
        yesNo->setItemText(1, TextMgr::text(Tx482_No));
    }
    // Index 0 holds data 0 and is labelled right; index 1 holds data 1 and is labelled left.
    m_extruderCmb.setItemText(0, TextMgr::text(Tx211_RightExtruder));
    m_extruderCmb.setItemText(1, TextMgr::text(Tx212_LeftExtruder));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
}

void PrefDlg::setupLayout()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    const std::pair<QLabel*, ComboBox*> rows[] = {{&m_languageLbl, &m_languageCmb},
                                                   {&m_autoLayoutLbl, &m_autoLayoutCmb},
                                                   {&m_extruderLbl, &m_extruderCmb},
                                                   {&m_updateLbl, &m_updateCmb}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(r.first, row, 0);
        grid->addWidget(r.second, row, 1);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(&m_okBtn);
    buttons->addSpacing(10);
    buttons->addWidget(&m_cancelBtn);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

void PrefDlg::connectEvent()
{
    connect(&m_okBtn, &QPushButton::clicked, this, &PrefDlg::onOk);
    // Cancel writes nothing; the next exec reloads every combo from the settings, so unsaved
    // choices are dropped.
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QWidget::close);
}

int PrefDlg::exec()
{
    ConfigMgr* cfg = config();
    // The combos are set from the stored values on every run, not only once at construction.
    WidgetUtils::setCmbCurrentData(m_languageCmb, cfg->language);
    WidgetUtils::setCmbCurrentData(m_autoLayoutCmb, cfg->autoLayout);
    WidgetUtils::setCmbCurrentData(m_extruderCmb, cfg->defExtruder);
    WidgetUtils::setCmbCurrentData(m_updateCmb, cfg->autoCheckUpdate);
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // No machine counts as a single-extruder machine, which hides the extruder row.
    const bool twoExtruders = machine && machine->dualExtruder;
    m_extruderLbl.setVisible(twoExtruders);
    m_extruderCmb.setVisible(twoExtruders);
    return QDialog::exec();
}

void PrefDlg::onOk()
{
    ConfigMgr* cfg = config();
    const QString language = m_languageCmb.currentData().toString();
    // Only a changed language code is passed to ConfigMgr::useLanguage.
    if (language != cfg->language)
        ConfigMgr::useLanguage(language);
    cfg->autoLayout = m_autoLayoutCmb.currentData().toBool();
    cfg->defExtruder = m_extruderCmb.currentData().toInt();
    cfg->autoCheckUpdate = m_updateCmb.currentData().toBool();
    // syncGeneral is called once, after all three remaining fields are set.
    ConfigMgr::syncGeneral();
    accept();
}

void PrefDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

// ---- OverhangPrefDlg ------------------------------------------------------------

OverhangPrefDlg::OverhangPrefDlg(QWidget* parent) : ConfigDlg(parent)
{
    // Whole degrees from 20 to 75 in steps of 5.
    m_angleSpin.setDecimals(0);
    m_angleSpin.setRange(20, 75);
    m_angleSpin.setSingleStep(5);
    auto* layout = new QVBoxLayout(&m_frame);
    layout->addLayout(WidgetUtils::newWgtsLayout(&m_angleLbl, &m_angleSpin, QBoxLayout::LeftToRight));
    translate();
    // Only OK and Cancel are used; the inherited save button stays hidden.
    m_saveBtn.hide();
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            &OverhangPrefDlg::onFontSizeChanged);
    connect(&m_okBtn, &QPushButton::clicked, this, &OverhangPrefDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The width is applied once here, because the signal fires only on later font size changes.
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
    // The stored angle is in force from the start.
    Singleton<GraphMgr>::instance()->setSteepAngle(config()->overhangThresh);
}

void OverhangPrefDlg::translate()
{
    ConfigDlg::translate();
    setWindowTitle(TextMgr::text(Tx84_SetOverhangThreshold));
    m_angleLbl.setText(TextMgr::getAppendColon(Tx466_OverhangThreshold));
    m_angleSpin.setSuffix(TextMgr::text(Tx2_Degree));
}

int OverhangPrefDlg::exec()
{
    // Each run starts from the stored angle, so a cancelled edit does not carry over.
    m_angleSpin.setValue(config()->overhangThresh);
    return ConfigDlg::exec();
}

void OverhangPrefDlg::onOk()
{
    const float angle = float(m_angleSpin.value());
    // The angle goes to the scene first, then to the settings, which syncGeneral writes out.
    Singleton<GraphMgr>::instance()->setSteepAngle(angle);
    config()->overhangThresh = angle;
    ConfigMgr::syncGeneral();
    accept();
}

void OverhangPrefDlg::onFontSizeChanged(int size)
{
    // Font size 0 gives a minimum width of 320, 1 gives 480, and any other value gives 640.
    setMinimumWidth(size == 0 ? 320 : size == 1 ? 480 : 640);
}

void OverhangPrefDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    ConfigDlg::changeEvent(event);
}

// ---- OglExceptDlg ---------------------------------------------------------------

OglExceptDlg::OglExceptDlg(QWidget* parent) : QDialog(parent, kDialogFlags)
{
    setFixedWidth(640);
    // The icon size comes from the style, so it matches the platform's message box icons.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_iconLbl.setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    m_iconLbl.setFixedSize(iconSize, iconSize);
    m_textLbl.setWordWrap(true);
    m_textLbl.setText(TextMgr::text(Tx674_TheVGACardCan));
    m_checkBox.setText(TextMgr::text(Tx557_DonTShowThis));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
    setWindowTitle(TextMgr::text(Tx35_Warning));

    auto* message = new QHBoxLayout;
    message->addWidget(&m_iconLbl);
    message->addWidget(&m_textLbl);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&m_checkBox);
    buttons->addStretch(1);
    buttons->addWidget(&m_okBtn);
    buttons->addStretch(1);
    // As wide as the box, so the button stays centred.
    buttons->addSpacing(m_checkBox.sizeHint().width());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);
    connect(&m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
}

int OglExceptDlg::exec()
{
    ConfigMgr* cfg = config();
    // The notice is skipped when it has been turned off or when the driver reports the 2.1 flag.
    if (!cfg->showOpenGLExcept || (QGLFormat::openGLVersionFlags() & QGLFormat::OpenGL_Version_2_1))
        return 1;
    QDialog::exec();
    // The box is read after the dialog closes, whatever the dialog's result.
    if (m_checkBox.isChecked()) {
        cfg->showOpenGLExcept = false;
        ConfigMgr::syncGeneral();
    }
    return 1;
}
