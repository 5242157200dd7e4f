/*
 * Finds printers and connects them: either one network address typed on the first page, or the USB
 * and network printers that a background scan lists on the second. ComScanThd fills its two
 * vectors off the GUI thread; onScan waits for it, copies the vectors and builds one
 * MachineListWidget per printer, USB rows first. Connections are opened through MultiComMgr, and
 * their outcome arrives in onConnectFinished, which ends the local event loop m_loop that the
 * connect methods spin while waiting. The chosen page is stored as ConfigMgr::connectMode and
 * restored by the next exec.
 */
#include "printer/ConnectMachineDlg.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/MainWndAid.h"
#include "back/printer/ComUtils.h"
#include "back/printer/MultiComMgr.h"
#include "kit/Ip4Edit.h"
#include "kit/MsgBox.h"
#include "kit/WidgetUtils.h"
#include "printer/FileInfoTabWidget.h"
#include "printer/MachineDetailDlg.h"

namespace {

QString fixedText(const char* text, size_t size)
{
    // strnlen stops at the array size, so a name that fills its fixed buffer without a terminating
    // zero is still read only within it.
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

QString ipOf(const com::wifi_dev& dev)
{
    return fixedText(dev.ip, sizeof dev.ip);
}

}  // namespace

void ComScanThd::run()
{
    // Both listings run here, off the GUI thread; onScan reads the vectors only after finished.
    ComUtils* utils = Singleton<ComUtils>::instance();
    utils->listDev(m_usbDevs);
    utils->listDev(m_wifiDevs);
}

MachineListWidget::MachineListWidget(const MachineInfo& info, int row, QWidget* parent)
    : QWidget(parent)
    , m_iconLbl(new QLabel)
    , m_nameLbl(new QLabel)
    , m_kindLbl(new QLabel)
    , m_moreBtn(new QPushButton)
    , m_info(info)
    , m_row(row)
{
    setFixedHeight(60);
    const QFontMetrics metrics(font());
    // Names wider than 130 px are cut with an ellipsis, and the full, HTML-escaped name goes into
    // a tooltip whose pre white-space keeps it on one line.
    if (metrics.horizontalAdvance(info.name) > 130) {
        m_nameLbl->setText(metrics.elidedText(info.name, Qt::ElideRight, 130));
        m_nameLbl->setToolTip(QStringLiteral("<p style='white-space:pre;'>") + info.name.toHtmlEscaped());
    } else {
        m_nameLbl->setText(info.name);
    }
    m_kindLbl->setText(info.kind);

    // The icon label takes the pixmap's own size, so the border-image is drawn at that size.
    m_iconLbl->setFixedSize(QPixmap(info.icon).size());
    m_iconLbl->setStyleSheet(QStringLiteral("QLabel{border-image: url(%1);}").arg(info.icon));
    m_nameLbl->setStyleSheet(QStringLiteral("QLabel{color:#333333; border-left:16px;}"));
    m_nameLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text format keeps names reported by the printers from being read as rich text.
    m_nameLbl->setTextFormat(Qt::PlainText);
    m_kindLbl->setTextFormat(Qt::PlainText);
    m_kindLbl->setStyleSheet(QStringLiteral("QLabel{color:#333333; border-left:40px; border-right:40px;}"));
    m_moreBtn->setFixedSize(QPixmap(info.moreIcon).size());
    m_moreBtn->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent; border-image:url(%1); border-radius:14px;}"
                       "QPushButton:hover{border-image:url(:/connect-moreHover);}"
                       "QPushButton:pressed{border-image:url(:/connect-morePress);}"
                       "QPushButton:disabled{border-image:url(:/connect-moreDisable);}")
            .arg(info.moreIcon));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_iconLbl);
    layout->addWidget(m_nameLbl);
    layout->addWidget(m_kindLbl);
    layout->addWidget(m_moreBtn);

    // The row index is captured at construction; it maps back into the USB-then-network order of
    // the scan.
    connect(m_moreBtn, &QPushButton::clicked, this, [this]() { emit showDetail(m_row); });
}

ConnectResDlg::ConnectResDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_tree(new QTreeWidget)
    , m_okBtn(new QPushButton)
{
    m_tree->setHeaderHidden(true);
    m_okBtn->setText(TextMgr::text(Tx139_OK));
    setWindowTitle(TextMgr::text(Tx8_ConnectAll));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(WidgetUtils::newCenterWgtsLayout(m_okBtn, QBoxLayout::LeftToRight));
    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The same width steps as the font size levels: 0, 1, and anything else.
    const int level = Singleton<ConfigMgr>::instance()->fontSize;
    m_tree->setMinimumWidth(level == 0 ? 320 : level == 1 ? 480 : 640);
}

int ConnectResDlg::exec(const QStringList& occupied, const QStringList& failed)
{
    // An empty list adds no group, so a run with only failures shows just that heading.
    auto addGroup = [this](TextId title, const QStringList& entries) {
        if (entries.isEmpty())
            return;
        auto* top = new QTreeWidgetItem(m_tree, QStringList(TextMgr::text(title)));
        for (const QString& entry : entries)
            new QTreeWidgetItem(top, QStringList(entry));
    };
    addGroup(Tx183_Occupied, occupied);
    addGroup(Tx184_ConnectFailed, failed);
    m_tree->expandAll();
    return QDialog::exec();
}

ConnectMachineDlg::ConnectMachineDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_tab(new QTabWidget)
    , m_ipPage(new QWidget)
    , m_scanPage(new QWidget)
    , m_ipLbl(new QLabel)
    , m_ipEdit(new Ip4Edit(QStringLiteral("10.10.100.254"), QStringLiteral("8899")))
    , m_list(new QListWidget)
    , m_connectBtn(new QPushButton)
    , m_rescanBtn(new QPushButton)
    , m_spacer(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum))
{
    // The tab texts stay empty until translate fills them; tab 0 is the address page and tab 1 the
    // scan page, matching the connectMode values.
    m_tab->addTab(m_ipPage, QString());
    m_tab->addTab(m_scanPage, QString());
    translate();
    setupLayout();
    setStyleSheet();

    connect(m_tab, &QTabWidget::currentChanged, this, &ConnectMachineDlg::onCurrentPageChanged);
    connect(m_connectBtn, &QPushButton::clicked, this, &ConnectMachineDlg::onConnect);
    connect(m_rescanBtn, &QPushButton::clicked, this, &ConnectMachineDlg::onScan);
    connect(Singleton<MultiComMgr>::instance(), &MultiComMgr::connectFinished, this,
            &ConnectMachineDlg::onConnectFinished);
}

ConnectMachineDlg::~ConnectMachineDlg()
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->connectMode = 1;
    ConfigMgr::syncHistory();
    // m_closing keeps onCurrentPageChanged from writing the history while the pages are removed.
    m_closing = true;
    // Removing the pages would change the page and with it the mode just set.
    m_tab->blockSignals(true);
    m_tab->clear();
    delete m_ipPage;
    delete m_scanPage;
    // The listing ends by itself within its probe window.
    m_scanThd.wait();
}

void ConnectMachineDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx9_ConnectMachine));
    m_tab->setTabText(0, TextMgr::text(Tx185_IPAddress));
    m_tab->setTabText(1, TextMgr::text(Tx186_AutomaticScan));
    m_ipLbl->setText(TextMgr::getAppendColon(Tx181_IPAddressPort));
    // By the page shown: the remembered mode may name the other page until
    // the next opening chooses one.
    m_connectBtn->setText(TextMgr::text(m_tab->currentIndex() == 1 ? Tx8_ConnectAll : Tx188_ConnectMachine));
}

void ConnectMachineDlg::setupLayout()
{
    auto* ipLayout = new QVBoxLayout(m_ipPage);
    ipLayout->setAlignment(Qt::AlignTop);
    ipLayout->addSpacerItem(new QSpacerItem(0, 30, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* lblRow = new QHBoxLayout;
    lblRow->setContentsMargins(50, 0, 50, 0);
    lblRow->addWidget(m_ipLbl);
    ipLayout->addLayout(lblRow);
    auto* editRow = new QHBoxLayout;
    editRow->setContentsMargins(50, 0, 50, 0);
    editRow->addWidget(m_ipEdit);
    ipLayout->addLayout(editRow);

    auto* scanLayout = new QVBoxLayout(m_scanPage);
    scanLayout->addWidget(m_list);

    auto* btnRow = new QHBoxLayout;
    btnRow->setContentsMargins(20, 0, 20, 0);
    btnRow->addSpacerItem(m_spacer);
    btnRow->addStretch();
    btnRow->addWidget(m_connectBtn);
    btnRow->addStretch();
    btnRow->addWidget(m_rescanBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tab);
    layout->addLayout(btnRow);

    setFixedSize(425, 500);
    m_tab->setFixedSize(425, 400);
    m_connectBtn->setFixedHeight(32);
    m_rescanBtn->setFixedSize(32, 32);
}

void ConnectMachineDlg::setStyleSheet()
{
    m_tab->setStyleSheet(FileInfoTabWidget::getTabWidgetStyleSheet());
    m_list->setFrameShape(QFrame::NoFrame);
    m_rescanBtn->setStyleSheet(QStringLiteral("QPushButton{background:transparent; border-image:url(:/refresh);"
                                              " border-radius:16px;}"
                                              "QPushButton:hover{border-image:url(:/refreshHover);}"
                                              "QPushButton:pressed{border-image:url(:/refreshPress);}"
                                              "QPushButton:disabled{border-image:url(:/refreshDisable);}"));
    m_connectBtn->setStyleSheet(QStringLiteral("QPushButton{background-color:#0cd89c;}"
                                               "QPushButton:hover{background-color:#51e6ba;}"
                                               "QPushButton:pressed{background-color:#05cb91;}"));
}

void ConnectMachineDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

int ConnectMachineDlg::exec(bool closeOnConnect, const QString& ipPort)
{
    m_closeOnConnect = closeOnConnect;
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // An address passed in overrides the remembered mode and address. Otherwise a stored mode
    // other than 0 or 1 leaves the page as it is, and the most recent address fills the edit.
    if (!ipPort.isEmpty()) {
        m_tab->setCurrentIndex(0);
        m_ipEdit->setText(ipPort);
    } else {
        const int mode = config->connectMode;
        if (mode == 0 || mode == 1)
            m_tab->setCurrentIndex(mode);
        if (!config->recentIpPort.isEmpty())
            m_ipEdit->setText(config->recentIpPort.last());
    }
    // Queued so the scan starts only once exec has entered its event loop.
    if (m_tab->currentIndex() == 1)
        QMetaObject::invokeMethod(this, "onScan", Qt::QueuedConnection);
    m_rescanBtn->setVisible(m_tab->currentIndex() == 1);
    return QDialog::exec();
}

void ConnectMachineDlg::onCurrentPageChanged(int index)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    if (index == 1) {
        m_rescanBtn->setVisible(true);
        // The 40 px spacer on the left balances the 32 px rescan button on the right, so the
        // connect button stays centred; the address page has no rescan button and drops the
        // spacer.
        m_spacer->changeSize(40, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_connectBtn->setText(TextMgr::text(Tx8_ConnectAll));
        // The 100 ms delay lets the page switch be painted before onScan blocks user input.
        QTimer::singleShot(100, this, &ConnectMachineDlg::onScan);
        config->connectMode = 1;
    } else if (index == 0) {
        m_rescanBtn->setVisible(false);
        m_spacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_connectBtn->setText(TextMgr::text(Tx188_ConnectMachine));
        config->connectMode = 0;
    }
    if (layout())
        layout()->invalidate();
    // During destruction the destructor writes the history itself.
    if (!m_closing)
        ConfigMgr::syncHistory();
}

void ConnectMachineDlg::onScan()
{
    // Disabled for the wait so the button cannot request another scan.
    m_rescanBtn->setEnabled(false);
    {
        // A scan asked for while one runs waits for that run and fills the
        // list again.
        QEventLoop loop;
        connect(&m_scanThd, &QThread::finished, &loop, &QEventLoop::quit);
        if (!m_scanThd.isRunning())
            m_scanThd.start();
        // ExcludeUserInputEvents keeps clicks and keys out while other events still arrive.
        // finished is emitted from the scan thread, so its quit is queued and reaches the loop
        // once it runs.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Copies are taken so a later scan can refill the thread's vectors without changing what the
    // list rows and the connect methods index.
    m_usbDevs = m_scanThd.m_usbDevs;
    m_wifiDevs = m_scanThd.m_wifiDevs;
    m_rescanBtn->setEnabled(true);
    m_list->clear();

    // Rows count up across both loops, so with two USB printers the first network printer is row
    // 2.
    int row = 0;
    auto addRow = [this, &row](const MachineInfo& info) {
        auto* widget = new MachineListWidget(info, row++, this);
        connect(widget, &MachineListWidget::showDetail, this, &ConnectMachineDlg::onPageMultiMachine);
        auto* item = new QListWidgetItem(m_list);
        item->setSizeHint(widget->sizeHint());
        m_list->setItemWidget(item, widget);
    };
    for (const com::usb_dev& dev : m_usbDevs) {
        MachineInfo info;
        info.icon = MachineDetailDlg::getMachineIcon(dev.pid);
        info.name = fixedText(dev.product, sizeof dev.product);
        info.kind = QStringLiteral("USB");
        addRow(info);
    }
    for (const com::wifi_dev& dev : m_wifiDevs) {
        MachineInfo info;
        info.name = fixedText(dev.name, sizeof dev.name);
        // Occupied printers stay listed, marked in the name; connectAll reports them instead of
        // opening them.
        if (dev.occupied)
            info.name += QStringLiteral(" ") + TextMgr::text(Tx182_Occupied);
        info.kind = ipOf(dev);
        info.icon = MachineDetailDlg::getMachineIcon(dev.pid);
        addRow(info);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void ConnectMachineDlg::onConnect()
{
    if (m_tab->currentIndex() == 1)
        connectAll();
    else
        connectAddress();
}

void ConnectMachineDlg::connectAll()
{
    // An empty list means the last scan found nothing, so there is nothing to connect.
    if (m_list->count() == 0) {
        MsgBox::warning(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx633_NoMachineAvailable));
        return;
    }
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    for (const com::usb_dev& dev : m_usbDevs) {
        // Printers already connected are skipped; each new connection id maps to its description
        // until its result arrives.
        if (!registry->isConnected(dev))
            m_pending[registry->openConnection(dev)] = ComUtils::getDevDescription(dev);
    }
    for (const com::wifi_dev& dev : m_wifiDevs) {
        int id = -1;
        if (registry->isConnected(ipOf(dev), dev.port, id))
            continue;
        if (dev.occupied)
            m_occupied << ComUtils::getDevDescription(dev);
        else
            m_pending[registry->openConnection(ipOf(dev), dev.port)] = ComUtils::getDevDescription(dev);
    }
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->connectMode = 1;
    ConfigMgr::syncHistory();
    // The wait happens only if something was opened; onConnectFinished quits the loop when the
    // last pending id is answered.
    if (!m_pending.empty())
        m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    // With nothing occupied or failed, the dialog closes and the multi-printer control opens;
    // otherwise the results dialog lists them, and the lists are cleared for the next run.
    if (m_occupied.isEmpty() && m_failed.isEmpty()) {
        accept();
        execMultiCtrl();
    } else {
        ConnectResDlg result(this);
        result.exec(m_occupied, m_failed);
        m_occupied.clear();
        m_failed.clear();
    }
    ConfigMgr::syncHistory();
    if (m_closeOnConnect)
        accept();
}

void ConnectMachineDlg::connectAddress()
{
    const QString ip = m_ipEdit->ip();
    const unsigned short port = m_ipEdit->port().toUShort();
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    int id = -1;
    // An address that is already connected only becomes the current connection before the
    // multi-printer control opens; no new connection is made.
    if (registry->isConnected(ip, port, id)) {
        if (registry->getCurrentConnection() != id)
            registry->setCurrentConnection(id);
        hide();
        execMultiCtrl();
        return;
    }
    // On false the dialog stays open; onConnectFinished has already shown the failure.
    if (!connectByNetwork(ip, port, id))
        return;
    Singleton<ConfigMgr>::instance()->connectMode = 0;
    ConfigMgr::syncHistory();
    if (m_closeOnConnect)
        accept();
}

bool ConnectMachineDlg::connectByNetwork(const QString& ip, unsigned short port, int& id)
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    // Returns false without opening when the address is connected; id then names the existing
    // connection.
    if (registry->isConnected(ip, port, id))
        return false;
    id = registry->openConnection(ip, port);
    // onConnectFinished sets m_lastSucceeded and quits this loop; on success it also accepts the
    // dialog.
    m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The attempt is announced whatever its outcome, as the address and the port joined by a
    // colon.
    emit ipPortConnected(QStringLiteral("%1:%2").arg(ip).arg(port));
    return m_lastSucceeded;
}

bool ConnectMachineDlg::connectByUsb(const com::usb_dev& dev)
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    if (registry->isConnected(dev)) {
        MsgBox::warning(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx619_ThisMachineIsAlready));
        return false;
    }
    registry->openConnection(dev);
    // Returns once onConnectFinished has ended the wait; the outcome is reported there.
    m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void ConnectMachineDlg::onPageMultiMachine(int row)
{
    const int usbCount = int(m_usbDevs.size());
    // row follows the scan order, USB printers first and then network ones: with three USB
    // printers, row 4 is network printer 1.
    if (row < 0 || row >= usbCount + int(m_wifiDevs.size()))
        return;
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    if (row < usbCount) {
        if (!connectByUsb(m_usbDevs[size_t(row)]))
            return;
    } else {
        const com::wifi_dev dev = m_wifiDevs[size_t(row - usbCount)];
        const QString ip = ipOf(dev);
        int id = -1;
        // An occupied printer that this application has not connected is refused with a warning.
        if (dev.occupied && !registry->isConnected(ip, dev.port, id)) {
            MsgBox::warning(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx621_ThisMachineHasBeen));
            return;
        }
        const bool connected = connectByNetwork(ip, dev.port, id);
        // If the printer was occupied or no new connection succeeded, id still names a connection
        // (found by isConnected or just opened), and that connection becomes the current one.
        if ((dev.occupied || !connected) && registry->getCurrentConnection() != id)
            registry->setCurrentConnection(id);
    }
    // The scan page is remembered as the mode for the next opening.
    Singleton<ConfigMgr>::instance()->connectMode = 1;
    hide();
    execMultiCtrl();
}

void ConnectMachineDlg::onConnectFinished(int id, bool succeed, bool occupied)
{
    // Stored first, so connectByNetwork can read the outcome once the loop ends.
    m_lastSucceeded = succeed;
    // During connectAll only the ids it opened count: each answer is filed as occupied or failed,
    // and the last one ends the wait.
    if (!m_pending.empty()) {
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        if (occupied)
            m_occupied << it->second;
        else if (!succeed)
            m_failed << it->second;
        m_pending.erase(it);
        if (m_pending.empty())
            m_loop.quit();
        return;
    }
    // A result nobody here waits for (another part of the application
    // opened that connection) is no business of this dialog.
    if (!m_loop.isRunning())
        return;
    // An occupied printer is reported here, and its succeed flag is still handled below.
    if (occupied)
        MsgBox::warning(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx621_ThisMachineHasBeen));
    if (succeed) {
        m_loop.quit();
        // Success ends the wait and closes the dialog before the multi-printer control opens.
        accept();
        execMultiCtrl();
        return;
    }
    MsgBox::warning(this, TextMgr::text(Tx13_Error), TextMgr::text(Tx601_ConnectFailed));
    m_loop.quit();
}

void ConnectMachineDlg::execMultiCtrl()
{
    // MainWndAid's signal carries the request to open the multi-printer control; this dialog only
    // emits it.
    emit Singleton<MainWndAid>::instance()->execMultiCtrl();
}
