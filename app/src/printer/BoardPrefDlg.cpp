/*
 * Edits the settings kept on one connected printer: its name and, for two-tool printers with a
 * shared carriage, the second extruder's X/Y offset. exec fixes the connection id in m_id, loads
 * the cached record from MultiComMgr and shows the dialog modally. While it is open, registry
 * signals filtered by m_id refresh the offset row or close the dialog. onOk compares the fields
 * with the cached record and sends only what differs, each change followed by a query. The rename
 * tip's check box stores its choice through ConfigMgr.
 */
#include "printer/BoardPrefDlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"
#include "printer/ConnectMgr.h"

QValidator::State _ComNameValidator::validate(QString& input, int&) const
{
    // Returning Invalid makes the line edit refuse the keystroke, so the text can never break the
    // rule. The limit counts UTF-8 bytes, not characters: 32 ASCII letters pass, but 11 characters
    // of three bytes each make 33 bytes and are refused.
    if (input.toUtf8().size() > 32 || input.contains(QLatin1Char(';')))
        return Invalid;
    return Acceptable;
}

BoardPrefDlg::BoardPrefDlg(QWidget* parent)
    : ConfigDlg(parent)
    , m_nameLbl(new QLabel)
    , m_nameEdt(new QLineEdit)
    , m_nameValidator(new _ComNameValidator(this))
    , m_distLbl(new QLabel)
    , m_xLbl(new QLabel(QStringLiteral("X ")))
    , m_xBox(new QDoubleSpinBox)
    , m_yLbl(new QLabel(QStringLiteral(", Y ")))
    , m_yBox(new QDoubleSpinBox)
    , m_tipLbl(new QLabel)
    , m_tipChk(new QCheckBox)
{
    m_nameEdt->setValidator(m_nameValidator);
    for (QDoubleSpinBox* box : {m_xBox, m_yBox}) {
        box->setDecimals(1);
        box->setSingleStep(0.1);
        box->setSuffix(QStringLiteral("mm"));
        box->setSizePolicy(QSizePolicy::Expanding, box->sizePolicy().verticalPolicy());
    }
    m_xBox->setRange(-150, 150);
    m_yBox->setRange(-100, 100);
    m_tipLbl->setWordWrap(true);
    // The inherited save button is hidden, so OK is the only button here that applies changes.
    m_saveBtn.hide();
    translate();
    setupLayout();
    connectEvent();
    // Applied once here so the tip has its width and padding before any fontSizeChanged arrives.
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
}

void BoardPrefDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx20_OnBoardPreferences));
    m_nameLbl->setText(TextMgr::getAppendColon(Tx525_MachineName32Bytes));
    m_distLbl->setText(TextMgr::getAppendColon(Tx524_ExtruderDistance));
    m_tipLbl->setText(TextMgr::text(Tx526_PleaseUpdateTheFirmware));
    m_tipChk->setText(TextMgr::text(Tx557_DonTShowThis));
}

void BoardPrefDlg::setupLayout()
{
    auto* grid = new QGridLayout;
    grid->addWidget(m_nameLbl, 0, 0);
    grid->addWidget(m_nameEdt, 0, 1, 1, 4);
    grid->addWidget(m_distLbl, 1, 0);
    grid->addWidget(m_xLbl, 1, 1);
    grid->addWidget(m_xBox, 1, 2);
    grid->addWidget(m_yLbl, 1, 3);
    grid->addWidget(m_yBox, 1, 4);
    auto* tip = new QVBoxLayout;
    tip->setSpacing(0);
    tip->addWidget(m_tipLbl);
    tip->addWidget(m_tipChk);
    auto* content = new QVBoxLayout(&m_frame);
    content->addLayout(grid);
    content->addLayout(tip);
}

void BoardPrefDlg::connectEvent()
{
    connect(&m_okBtn, &QPushButton::clicked, this, &BoardPrefDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_tipChk, &QCheckBox::stateChanged, this, &BoardPrefDlg::onHideRenameTipChanged);
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    connect(registry, &MultiComMgr::connectStateChanged, this, &BoardPrefDlg::onConnectStateChanged);
    connect(registry, &MultiComMgr::datExtruderDistUpdated, this, &BoardPrefDlg::onUpdateDistState);
    // The lambda drops the signal's two extra arguments, which this dialog does not use.
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int*, QObject*) { onFontSizeChanged(size); });
}

bool BoardPrefDlg::needShowRenameTip(int connectionId)
{
    // The set of machine ids is fixed here; any id not listed, including an unknown one, gets no
    // tip.
    switch (Singleton<MultiComMgr>::instance()->dat(connectionId).info.machineId) {
    case 0: case 2: case 3: case 6: case 7: case 8: case 10: case 11: case 12: case 212:
        return true;
    default:
        return false;
    }
}

int BoardPrefDlg::exec(int connectionId)
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    m_id = connectionId;
    // -1 asks ConnectMgr to settle on a current printer first; if it cannot, the dialog never
    // opens and 0 is returned.
    if (m_id == -1) {
        if (!Singleton<ConnectMgr>::instance()->checkAndSetCurrent())
            return 0;
        m_id = registry->getCurrentConnection();
    }
    const ComDat& dat = registry->dat(m_id);
    // A printer busy sending is not edited: the user is told, and 0 is returned without showing
    // the dialog.
    if (dat.status.state == MachineSending) {
        MsgBox::information(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                            TextMgr::text(Tx620_MachineIsBusyPending));
        return 0;
    }
    m_nameEdt->setText(dat.info.machineName);
    // The tip shows only for the listed machine types, and only until the user ticks its check
    // box.
    const bool tip = needShowRenameTip(m_id) && !Singleton<ConfigMgr>::instance()->hideBoardTip;
    m_tipLbl->setVisible(tip);
    m_tipChk->setVisible(tip);
    // Called directly with m_id so the offset row's visibility is set before adjustSize computes
    // the size.
    onUpdateDistState(m_id);
    ConfigDlg::adjustSize();
    return QDialog::exec();
}

void BoardPrefDlg::onUpdateDistState(int id)
{
    // The registry signal fires for every connection; only the one being edited is refreshed.
    if (id != m_id)
        return;
    const ComDat& dat = Singleton<MultiComMgr>::instance()->dat(id);
    // A printer type the machine table lacks has no offset row.
    const DatMachine* machine = DataMgr::findMachine(dat.info.machineId);
    const bool shown = dat.info.toolCount == 2 && machine && !machine->independentDual;
    for (QWidget* w : {static_cast<QWidget*>(m_distLbl), static_cast<QWidget*>(m_xLbl),
                       static_cast<QWidget*>(m_xBox), static_cast<QWidget*>(m_yLbl), static_cast<QWidget*>(m_yBox)})
        w->setVisible(shown);
    if (shown) {
        m_xBox->setValue(double(dat.extruderDist.x));
        m_yBox->setValue(double(dat.extruderDist.y));
    }
    // Values are shown on any eligible printer but editable only while it is idle; onOk reads this
    // enabled state to decide whether to send.
    const bool enabled = shown && dat.status.state == MachineIdle;
    m_xBox->setEnabled(enabled);
    m_yBox->setEnabled(enabled);
}

void BoardPrefDlg::onOk()
{
    // Whitespace-only names are refused, yet the name compared and sent below is the untrimmed
    // text.
    if (m_nameEdt->text().trimmed().isEmpty()) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx622_MachineNameCanNot));
        return;
    }
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    const ComDat& dat = registry->dat(m_id);
    const QString name = m_nameEdt->text();
    // Each change is sent, then the matching query refetches the record so the cached data
    // follows.
    if (name != dat.info.machineName) {
        printer::setName(m_id, name);
        printer::queryInfo(m_id);
    }
    // Disabled boxes are never sent. A difference smaller than 0.01 mm from the cached float value
    // counts as unchanged.
    if (m_xBox->isEnabled() && (std::fabs(m_xBox->value() - double(dat.extruderDist.x)) >= 0.01 ||
                                std::fabs(m_yBox->value() - double(dat.extruderDist.y)) > 0.01)) {
        printer::setExtruderDist(m_id, float(m_xBox->value()), float(m_yBox->value()));
        printer::queryExtruderDist(m_id);
    }
    accept();
}

void BoardPrefDlg::onConnectStateChanged(int id, bool connected)
{
    // Losing this printer while the dialog is shown closes it, since its fields no longer belong
    // to a live connection.
    if (id == m_id && !connected && isVisible())
        close();
}

void BoardPrefDlg::onFontSizeChanged(int size)
{
    // Size levels: 0 gives 320 px width and 4 px padding, 1 gives 480 and 6, any other value 640
    // and 8.
    m_tipLbl->setMinimumWidth(size == 0 ? 320 : size == 1 ? 480 : 640);
    const QString sheet = QStringLiteral("background-color:lightgray;padding:%1px;").arg(size == 0 ? 4 : size == 1 ? 6 : 8);
    m_tipLbl->setStyleSheet(sheet);
    m_tipChk->setStyleSheet(sheet);
}

void BoardPrefDlg::onHideRenameTipChanged(int state)
{
    // Saved at once, so the choice holds even when the dialog is then cancelled.
    Singleton<ConfigMgr>::instance()->hideBoardTip = state == Qt::Checked;
    ConfigMgr::syncGeneral();
}

void BoardPrefDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    ConfigDlg::changeEvent(event);
}
