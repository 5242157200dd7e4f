/*
 * Lets the user flash firmware onto a printer of the current machine type. exec first refuses
 * while the task manager is busy and asks to close any open connections. It then stores a (product
 * id, machine id) pair in m_devs and fills the firmware list from FirmwareMgr; choosing a row
 * loads that firmware's introduction into the scroll area. onOk hands the chosen file, product id
 * and serial port to the shared static firmware task, and onFinished reports when a firmware task
 * ends. A one-second timer started in the constructor sends FirmwareMgr the USB devices of ready
 * connections, whether the dialog is shown or not.
 */
#include "online/FirmwareDlg.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <vector>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/ComUtils.h"
#include "back/printer/MultiComMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"
#include "kit/ScrollViewport.h"
#include "kit/WidgetUtils.h"
#include "printer/ConnectMgr.h"

// One task object shared by every dialog. onOk sets its arguments before handing it to the task
// manager, and onFinished recognises a firmware task's end by its type.
TaskFirmware FirmwareDlg::s_firmwareTask;

FirmwareDlg::FirmwareDlg(QWidget* parent) : ConfigDlg(parent)
{
    // The machine combo holds a single read-only row, which exec names after the current machine.
    // Its index 0 is the index used into m_devs.
    m_machineCmb.addItem(QString());
    m_machineCmb.setEnabled(false);
    for (ComboBox* box : {&m_machineCmb, &m_firmwareCmb, &m_serialCmb}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        box->adjustSize();
    }
    translate();
    setupLayout();
    connectEvent();
    const UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    // Sizes the introduction area for the current font size before the first show. UiStateMgr
    // gives the pixel table as const, but the slot takes a plain pointer, hence the cast.
    onFontSizeChanged(ui->fontSize(), const_cast<int*>(ui->fontPixels()));
    // The timer runs for the dialog's whole life, not only while it is shown. timerEvent uses this
    // id to tell it apart from ConfigDlg's own timers.
    m_timerId = startTimer(1000, Qt::CoarseTimer);
}

void FirmwareDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx33_UpdateFirmware));
    m_machineLbl.setText(TextMgr::getAppendColon(Tx69_MachineType));
    m_firmwareLbl.setText(TextMgr::getAppendColon(Tx561_SelectFirmware));
    m_serialLbl.setText(TextMgr::getAppendColon(Tx180_SelectSerial));
    m_rescanBtn.setText(TextMgr::text(Tx140_Rescan));
    const QString tip = TextMgr::text(Tx690_YouCanChangeThe);
    m_machineLbl.setToolTip(tip);
    m_machineCmb.setToolTip(tip);
}

void FirmwareDlg::setupLayout()
{
    // The rows go into m_frame, which comes from ConfigDlg, since this class does not declare it.
    auto* layout = new QVBoxLayout(&m_frame);
    layout->addLayout(WidgetUtils::newWgtsLayout(&m_machineLbl, &m_machineCmb, QBoxLayout::LeftToRight));
    layout->addLayout(WidgetUtils::newWgtsLayout(&m_firmwareLbl, &m_firmwareCmb, QBoxLayout::LeftToRight));
    auto* serial = new QHBoxLayout;
    serial->addWidget(&m_serialLbl);
    serial->addWidget(&m_serialCmb);
    serial->addWidget(&m_rescanBtn);
    layout->addLayout(serial);
    layout->addSpacing(4);
    // With the horizontal bar never shown and the vertical bar always shown, the viewport's width
    // does not depend on the text's length. The label's fixed width, taken from that viewport,
    // therefore stays right.
    m_introArea.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_introArea.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(&m_introArea);
    m_machineCmb.setStyleSheet("color:black; background: white;");
    // Nothing here is saved, so only OK and Cancel are offered.
    m_saveBtn.hide();
}

void FirmwareDlg::connectEvent()
{
    // currentIndexChanged also fires with -1 when scanFirmware clears the list, and with 0 when
    // its first row is added.
    connect(&m_firmwareCmb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FirmwareDlg::onFirmwareChanged);
    connect(&m_rescanBtn, &QPushButton::clicked, this, &FirmwareDlg::onScanSerial);
    connect(&m_okBtn, &QPushButton::clicked, this, &FirmwareDlg::onOk);
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QWidget::close);
    // Queued: the firmware manager signals from its own thread.
    connect(Singleton<FirmwareMgr>::instance(), &FirmwareMgr::firmwareDownloaded, this,
            &FirmwareDlg::onFirmwareDownloaded, Qt::QueuedConnection);
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskFinished, this, &FirmwareDlg::onFinished);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int* pixels, QObject*) { onFontSizeChanged(size, pixels); });
}

void FirmwareDlg::onFontSizeChanged(int size, int* pixels)
{
    // Size 0 and size 1 each get their own fixed size; every other value gets the largest size.
    if (size == 0)
        m_introArea.setFixedSize(450, 210);
    else if (size == 1)
        m_introArea.setFixedSize(625, 305);
    else
        m_introArea.setFixedSize(900, 420);
    // This only applies after onFirmwareChanged has installed a label. The text is rebuilt only
    // when an introduction was read and a pixel table was given; for example, pixels[0] = 14 gives
    // a line height of 21px.
    if (auto* label = qobject_cast<QLabel*>(m_introArea.widget())) {
        if (!m_intro.isEmpty() && pixels)
            label->setText(QStringLiteral("<p style='line-height:%1px'>%2</p>").arg(pixels[0] * 3 / 2).arg(m_intro));
        const QSize viewport = maxScrollViewport(m_introArea);
        label->setFixedWidth(viewport.width());
        label->setMinimumHeight(viewport.height());
    }
    // The label columns and the dialog size are redone on the next show, in showEvent.
    m_realign = true;
}

void FirmwareDlg::showEvent(QShowEvent* event)
{
    if (m_realign) {
        // The list of widgets to align ends with nullptr.
        WidgetUtils::alignWgts(&m_machineLbl, &m_firmwareLbl, &m_serialLbl, nullptr);
        ConfigDlg::adjustSize();
        m_realign = false;
    }
    ConfigDlg::showEvent(event);
}

void FirmwareDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        m_realign = true;
    }
    ConfigDlg::changeEvent(event);
}

int FirmwareDlg::exec()
{
    // A busy worker refuses the whole dialog before anything changes. A return value of 0 here, as
    // on every early exit, means the dialog was not shown.
    if (Singleton<TaskMgr>::instance()->isBusy()) {
        MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return 0;
    }
    // The machine is copied by value for this run.
    const DatMachine machine = *Singleton<UiStateMgr>::instance()->machine();
    // Every open connection must close before flashing. If the user declines, or a disconnect
    // fails, the dialog is left without being shown.
    if (Singleton<MultiComMgr>::instance()->getConnectionCnt() != 0) {
        if (MsgBox::question(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx677_AllConnectionsNeedTo)) !=
            QMessageBox::Yes)
            return 0;
        if (!Singleton<ConnectMgr>::instance()->disconnectAll())
            return 0;
    }
    // A machine with extra product ids needs an attached USB device that matches one of its ids.
    // Otherwise its usbPid is used without any device being checked.
    if (!machine.extraPids.empty()) {
        if (!listDev(machine)) {
            MsgBox::warning(mainWnd(), TextMgr::text(Tx16_Information),
                            TextMgr::text(Tx634_NoMachineAvailablePlease).arg(machine.shortName));
            return 0;
        }
    } else {
        m_devs = {qMakePair(machine.usbPid, machine.id)};
    }
    // scanFirmware reads m_devs, so m_devs must be set first.
    scanFirmware();
    // Only machine id 5 shows the serial-port row, and the list of ports is scanned when that row
    // is shown.
    const bool serial = machine.id == 5;
    m_serialLbl.setVisible(serial);
    m_serialCmb.setVisible(serial);
    m_rescanBtn.setVisible(serial);
    if (serial)
        onScanSerial();
    ConfigDlg::adjustSize();
    m_machineCmb.setItemText(0, machine.shortName);
    return QDialog::exec();
}

bool FirmwareDlg::listDev(const DatMachine& machine)
{
    // The first listed device whose product id is the machine's usbPid, or one of its extra ids,
    // wins. m_devs then holds exactly that one pair, with the device's own product id.
    std::vector<com::usb_dev> devs;
    Singleton<ComUtils>::instance()->listDev(devs);
    for (const com::usb_dev& dev : devs) {
        if (dev.pid == machine.usbPid || machine.extraPids.count(dev.pid)) {
            m_devs = {qMakePair(int(dev.pid), machine.id)};
            return true;
        }
    }
    return false;
}

void FirmwareDlg::scanFirmware()
{
    // Clearing the list fires onFirmwareChanged(-1), which empties the introduction.
    m_firmwareCmb.clear();
    // qMax turns the -1 of an empty combo into row 0. QList::value returns a (0, 0) pair if the
    // index lies past the end.
    const QPair<int, int> dev = m_devs.value(qMax(0, m_machineCmb.currentIndex()));
    QList<FirmwareInfo> firmwares;
    Singleton<FirmwareMgr>::instance()->getFirmware(dev.second, dev.first, firmwares);
    // m_firmwares must hold the list before any rows are added, because adding the first row calls
    // onFirmwareChanged(0), which indexes into it.
    m_firmwares = firmwares;
    // The first row added becomes current and shows its introduction.
    for (const FirmwareInfo& info : m_firmwares)
        m_firmwareCmb.addItem(QFileInfo(info.firmwarePath).completeBaseName());
    if (m_firmwareCmb.count() > 0)
        m_firmwareCmb.adjustSize();
}

void FirmwareDlg::onFirmwareChanged(int index)
{
    // Each call builds a new label. setWidget below gives it to the scroll area, which deletes the
    // label set before.
    auto* label = new QLabel;
    // An index outside the list gives an empty path, so the open below fails and the introduction
    // is cleared.
    QFile intro(index >= 0 && index < m_firmwares.size() ? m_firmwares[index].introPath : QString());
    if (index != -1 && intro.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = intro.readAll();
        // The introduction is text from the server: escaped, so that only the
        // line breaks are markup and nothing in it loads a resource.
        m_intro = QString::fromUtf8(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))))
                      .toHtmlEscaped();
        m_intro.replace('\n', QStringLiteral("<br/>"));
        const int* pixels = Singleton<UiStateMgr>::instance()->fontPixels();
        // The line height is one and a half times the font's pixel size: 12 px gives 18px.
        label->setText(QStringLiteral("<p style='line-height:%1px'>%2</p>").arg(pixels[0] * 3 / 2).arg(m_intro));
    } else {
        m_intro.clear();
    }
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);
    // The label's width is pinned to the viewport so word wrap never needs a horizontal scroll.
    // Its minimum height fills the area, so the silver background covers it all.
    const QSize viewport = maxScrollViewport(m_introArea);
    label->setFixedWidth(viewport.width());
    label->setMinimumHeight(viewport.height());
    label->setStyleSheet("background-color:silver;padding:4px;");
    m_introArea.setWidget(label);
}

void FirmwareDlg::onScanSerial()
{
    m_serialCmb.clear();
    std::vector<com::serial_dev> devs;
    Singleton<ComUtils>::instance()->listDev(devs);
    for (const com::serial_dev& dev : devs)
        m_serialCmb.addItem(QString::fromUtf8(dev.path, int(qstrnlen(dev.path, sizeof dev.path))));
    m_serialCmb.adjustSize();
}

void FirmwareDlg::onOk()
{
    const int index = m_firmwareCmb.currentIndex();
    // An empty or stale selection is refused before any question is asked.
    if (index < 0 || index >= m_firmwares.size()) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx632_NoFirmwareAvailable));
        return;
    }
    // isHidden reads the explicit hide flag, so the serial row counts as present only for machine
    // id 5. When present, a port must be chosen.
    if (!m_serialCmb.isHidden() && m_serialCmb.currentIndex() == -1) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx633_NoMachineAvailable));
        return;
    }
    QString text = TextMgr::text(Tx598_UpgradingFirmwareMightInterrupt);
    const int machineId = Singleton<UiStateMgr>::instance()->machineId();
    // Machine ids 17 and 20 get one more warning text before the usual one.
    if (machineId == 17 || machineId == 20)
        text = TextMgr::text(Tx597_PleaseMakeSureThere) + '\n' + text;
    if (MsgBox::question(this, TextMgr::text(Tx16_Information), text) != QMessageBox::Yes)
        return;
    const QPair<int, int> dev = m_devs.value(qMax(0, m_machineCmb.currentIndex()));
    // Only machine id 5 passes a port. For every other machine the port is empty.
    const QString port = dev.second == 5 ? m_serialCmb.currentText() : QString();
    s_firmwareTask.setArgs(m_firmwares[index].firmwarePath, dev.first, port);
    // The worker may have taken another task since the dialog opened: then
    // nothing is flashed and the dialog stays for another try.
    if (!Singleton<TaskMgr>::instance()->doTask(&s_firmwareTask)) {
        MsgBox::information(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return;
    }
    // The dialog closes only once the task has been accepted.
    accept();
}

void FirmwareDlg::onFinished(TaskBase* task)
{
    // Only a TaskFirmware's end is reported, and the one task object is the shared static one.
    if (!dynamic_cast<TaskFirmware*>(task))
        return;
    // The message is chosen by the product id stored by the last exec. Product ids 1, 2, 3, 5, 10
    // and 14 get the first text, and all others get the second.
    const int pid = m_devs.value(qMax(0, m_machineCmb.currentIndex())).first;
    const bool reboot = pid == 1 || pid == 2 || pid == 3 || pid == 5 || pid == 10 || pid == 14;
    MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information),
                        TextMgr::text(reboot ? Tx606_FirmwareHasBeenUploaded : Tx607_FirmwareHasSuccessfullyUploaded));
}

void FirmwareDlg::onFirmwareDownloaded()
{
    // The list is rescanned only while the dialog is shown, but the notice appears either way,
    // parented to the main window.
    if (isVisible())
        scanFirmware();
    MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx605_ANewVersionOf));
}

// This repeats exec's tail for a machine id given by the caller. m_devs is left as exec stored it,
// so scanFirmware still reads that pair.
void FirmwareDlg::onMachineTypeChanged(int machineId)
{
    scanFirmware();
    const bool serial = machineId == 5;
    m_serialLbl.setVisible(serial);
    m_serialCmb.setVisible(serial);
    m_rescanBtn.setVisible(serial);
    if (serial)
        onScanSerial();
    ConfigDlg::adjustSize();
}

void FirmwareDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        ConfigDlg::timerEvent(event);
        return;
    }
    // Only ready connections whose info reads as USB are collected. An empty list is still sent,
    // so FirmwareMgr also learns when no USB connection is left.
    MultiComMgr* com = Singleton<MultiComMgr>::instance();
    std::vector<int> ids;
    com->getReadyConnections(ids);
    std::vector<com::usb_dev> devs;
    for (int id : ids) {
        ComConnectionInfo info;
        if (com->getConnectionInfo(id, info) && info.isUsb)
            devs.push_back(info.usbDev);
    }
    Singleton<FirmwareMgr>::instance()->syncConnectedDevList(devs);
}
