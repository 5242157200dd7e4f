/*
 * Runs a dialog for one printer, bound to its connection id m_id: a header with picture, name and
 * address, then either the printer's file list or, while it prints, FileInfoTabWidget, plus a
 * Print button, light and camera switches and a video pane. printer::queryFileList requests the
 * file list, which arrives in onGetFileListDone. updateFileIcon and onGetFileInfoDone then fetch
 * previews of .gx entries one at a time, each tagged with a list generation so late answers for a
 * replaced list are dropped. Registry signals carry every printer's id and each handler returns
 * for other printers. onDatStatusUpdated follows the printer's light and switches between the list
 * view and the print view.
 */
#include "printer/MachineDetailDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "back/base/TextMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "back/profile/DataMgr.h"
#include "back/base/Utils.h"
#include "printer/FileInfoTabWidget.h"
#include "printer/PictureTransmission.h"

namespace {

bool printActive(int state)
{
    // Paused, preheating and printing all count as a print under way, during which the print tabs
    // replace the list view.
    return state == MachinePaused || state == MachinePreheating || state == MachinePrinting;
}

const QString gxIcon = QStringLiteral(":/file-gx");
const QString gIcon = QStringLiteral(":/file-g");
const QString photoDisabled = QStringLiteral(":/details_photoOFF_disable");

// A printer's preview is a thumbnail: a few megapixels at most.
constexpr qint64 kMaxPreviewPixels = 4 * 1024 * 1024;

// Tool tips take rich text when the text looks like it: a printer's name is
// escaped into a paragraph, so it shows as the characters it holds.
QString plainTip(const QString& text)
{
    // Escaping turns characters such as < and & into entities, so a name like "a<b>.gx" shows
    // literally.
    return QStringLiteral("<p style='white-space:pre;'>") + text.toHtmlEscaped();
}

}  // namespace

MachineDetailDlg::MachineDetailDlg(int id, QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_iconLabel(new QLabel)
    , m_nameLabel(new QLabel)
    , m_addressLabel(new QLabel)
    , m_listTitleLabel(new QLabel)
    , m_fileList(new QListWidget)
    , m_printTabs(new FileInfoTabWidget(id, nullptr))
    , m_printBtn(new QPushButton)
    , m_lightBtn(new QPushButton)
    , m_cameraBtn(new QPushButton)
    , m_snapBtn(new QPushButton)
    , m_refreshBtn(new QPushButton)
    , m_videoLabel(new QLabel)
    , m_messageLabel(new QLabel)
    , m_listNoteLabel(new QLabel)
    , m_id(id)
    , m_transmission(new PictureTransmission(m_videoLabel))
{
    // Parented to the dialog, so Qt deletes it together with the dialog.
    m_transmission->setParent(this);
    setFixedHeight(550);
    m_videoLabel->setFixedSize(500, 500);
    for (QPushButton* b : {m_lightBtn, m_cameraBtn, m_snapBtn})
        b->setFixedHeight(40);
    m_messageLabel->setFixedHeight(270);
    translate();
    setStyleSheet();
    setupLayout();
    checkPrintStatus(m_id);
    connectEvent();
}

MachineDetailDlg::~MachineDetailDlg() = default;

// Numbers not listed, including 0 for a missing machine record, fall back to the default picture.
QString MachineDetailDlg::getMachineIcon(unsigned short number)
{
    switch (number) {
    case 1: return QStringLiteral(":/mac-sulen");
    case 2: return QStringLiteral(":/mac-taviq");
    case 4: return QStringLiteral(":/mac-moskin2");
    case 5: return QStringLiteral(":/mac-rhelan");
    case 6: return QStringLiteral(":/mac-rhelan2");
    case 9: return QStringLiteral(":/mac-moskin2s");
    case 10: return QStringLiteral(":/mac-sulenNX");
    case 12: return QStringLiteral(":/mac-brenna3");
    case 14: return QStringLiteral(":/mac-brennapro2");
    case 16: return QStringLiteral(":/mac-brenna4");
    case 18: return QStringLiteral(":/mac-olvar4");
    case 20: return QStringLiteral(":/mac-brenna3pro");
    default: return QStringLiteral(":/mac-olvar3");
    }
}

bool MachineDetailDlg::isGxFile(const QString& name)
{
    // Case-sensitive: "part.GX" is not taken as a .gx file and gets no preview request.
    return name.endsWith(QStringLiteral(".gx"), Qt::CaseSensitive);
}

QString MachineDetailDlg::removePathForFileName(const QString& name)
{
    // lastIndexOf gives -1 when there is no slash, so the whole name is kept: "0:/user/a.gx"
    // becomes "a.gx", and "a.gx" stays as it is.
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

// "1:/data/a.gx" stays as it is, "a.gx" becomes "0:/user/a.gx", and "data/a.gx" becomes
// "0:/user/data/a.gx".
QString MachineDetailDlg::printerPath(const QString& reported)
{
    // A drive is a digit and a colon, as in the paths the printers list.
    if (reported.size() >= 2 && reported.at(0).isDigit() && reported.at(1) == QLatin1Char(':'))
        return reported;
    return QStringLiteral("0:/user/") + reported;
}

void MachineDetailDlg::setStyleSheetForBtn(QPushButton& button, const QString& normal, const QString& hover,
                                           const QString& press)
{
    // The button takes the size of the normal image; an image that fails to load gives an empty
    // size.
    button.setFixedSize(QPixmap(normal).size());
    button.setStyleSheet(QStringLiteral("QPushButton{border:none; border-image:url(%1); border-radius:5px;"
                                        " background-color:#fafafa;}"
                                        "QPushButton:hover{border-image:url(%2);}"
                                        "QPushButton:pressed{border-image:url(%3);}")
                             .arg(normal, hover, press));
}

void MachineDetailDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx189_MachineDetail));
    const ComDat& d = registry()->dat(m_id);
    m_nameLabel->setText(d.info.machineName);
    ComConnectionInfo info;
    // Empty when the registry has no connection info for this id.
    m_addressLabel->setText(registry()->getConnectionInfo(m_id, info) ? info.ip : QString());
    m_listTitleLabel->setText(printActive(d.status.state) ? d.status.currentFile
                                                          : TextMgr::text(Tx569_FileMemoryList));
    m_printBtn->setText(TextMgr::text(Tx68_Print));
    m_messageLabel->setText(TextMgr::text(Tx190_PleaseWaitForGet));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_videoLabel->setText(TextMgr::text(Tx570_TheCurrentCameraIs));
    m_videoLabel->setAlignment(Qt::AlignCenter);
}

void MachineDetailDlg::setStyleSheet()
{
    // Printer types without a machine record (only one ships) get the
    // default picture rather than ending the program.
    const DatMachine* machine = DataMgr::findMachine(registry()->dat(m_id).info.machineId);
    m_iconResource = getMachineIcon(machine ? machine->pictureNumber : 0);
    m_iconLabel->setFixedSize(QPixmap(m_iconResource).size());
    m_iconLabel->setStyleSheet(QStringLiteral("QLabel{border-image: url(%1); }").arg(m_iconResource));

    // What the printer reports is text, never markup.
    for (QLabel* label : {m_nameLabel, m_addressLabel, m_listTitleLabel, m_listNoteLabel})
        label->setTextFormat(Qt::PlainText);
    m_listNoteLabel->setWordWrap(true);
    m_listNoteLabel->hide();
    m_refreshBtn->setFixedSize(32, 32);
    m_refreshBtn->setStyleSheet(QStringLiteral("QPushButton{background-color:transparent; border-radius:16px;"
                                               " border-image:url(:/refresh);}"
                                               "QPushButton:hover{border-image:url(:/refreshHover);}"
                                               "QPushButton:pressed{border-image:url(:/refreshPress);}"
                                               "QPushButton:disabled{border-image:url(:/refreshDisable);}"));
    m_fileList->setFrameShape(QFrame::NoFrame);
    m_fileList->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_fileList->setIconSize(QSize(40, 40));
    m_fileList->setUniformItemSizes(true);
    m_fileList->setStyleSheet(QStringLiteral("QListWidget{outline:0px;}"
                                             "QListWidget::item:selected{background-color:#05cb91;}"));
    m_printBtn->setStyleSheet(QStringLiteral("QPushButton{background-color:#0cd89c; color:white; border:none;"
                                             " border-radius:4px; min-height:32px;}"
                                             "QPushButton:hover{background-color:#51e6ba;}"
                                             "QPushButton:pressed{background-color:#05cb91;}"
                                             "QPushButton:disabled{color:white; background-color:#d9dbde;}"));
    lightInit();
    setStyleSheetForBtn(*m_cameraBtn, QStringLiteral(":/details_cameraOFF"),
                        QStringLiteral(":/details_cameraOFF_hover"), QStringLiteral(":/details_cameraOFF_press"));
    setStyleSheetForBtn(*m_snapBtn, photoDisabled, photoDisabled, photoDisabled);
    m_snapBtn->setEnabled(false);
    m_videoLabel->setStyleSheet(QStringLiteral("QLabel{background-color:#232632; color:#5c5e66; font-size:25px;}"));
    m_videoLabel->setFrameShape(QFrame::Box);
}

void MachineDetailDlg::setupLayout()
{
    auto* nameColumn = new QVBoxLayout;
    nameColumn->addWidget(m_nameLabel);
    nameColumn->addWidget(m_addressLabel);
    nameColumn->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* head = new QHBoxLayout;
    head->addWidget(m_iconLabel);
    head->addSpacing(18);
    head->addLayout(nameColumn);
    auto* title = new QHBoxLayout;
    title->addWidget(m_listTitleLabel, 2);
    title->addWidget(m_refreshBtn);
    auto* switches = new QHBoxLayout;
    switches->addWidget(m_lightBtn);
    switches->addSpacing(5);
    switches->addWidget(m_cameraBtn);
    switches->addSpacing(5);
    switches->addWidget(m_snapBtn);

    auto* left = new QVBoxLayout;
    left->addSpacing(18);
    left->addLayout(head);
    left->addSpacing(18);
    left->addLayout(title);
    left->addWidget(m_messageLabel);
    left->addWidget(m_fileList);
    left->addWidget(m_listNoteLabel);
    left->addWidget(m_printTabs);
    left->addSpacing(10);
    left->addWidget(m_printBtn);
    left->addSpacing(24);
    left->addLayout(switches);
    left->addSpacing(10);

    auto* right = new QVBoxLayout;
    right->addSpacing(10);
    right->addWidget(m_videoLabel);
    right->addSpacing(10);

    auto* layout = new QHBoxLayout(this);
    layout->addSpacing(10);
    layout->addLayout(left);
    layout->addSpacing(10);
    layout->addLayout(right);
    layout->addSpacing(10);
}

void MachineDetailDlg::connectEvent()
{
    // The buttons call the handlers directly; the registry's signals carry
    // every connection's id, each handler checks its own.
    connect(m_printBtn, &QPushButton::clicked, this, [this]() { onPrint(); }, Qt::DirectConnection);
    connect(m_refreshBtn, &QPushButton::clicked, this, [this]() { onRefreshFileList(); }, Qt::DirectConnection);
    connect(m_lightBtn, &QPushButton::clicked, this, [this]() { onLightOn(); }, Qt::DirectConnection);
    connect(m_cameraBtn, &QPushButton::clicked, this, [this]() { onVideoOn(); }, Qt::DirectConnection);
    connect(m_snapBtn, &QPushButton::clicked, this, [this]() { onCameraOn(); }, Qt::DirectConnection);
    connect(registry(), &MultiComMgr::getFileListDone, this, &MachineDetailDlg::onGetFileListDone);
    connect(registry(), &MultiComMgr::getFileInfoDone, this, &MachineDetailDlg::onGetFileInfoDone);
    connect(registry(), &MultiComMgr::datStatusUpdated, this, &MachineDetailDlg::onDatStatusUpdated);
}

void MachineDetailDlg::showEvent(QShowEvent* event)
{
    // The width is fixed only once the dialog is shown, to the laid-out hint plus 20 px; the
    // constructor already fixed the height at 550.
    adjustSize();
    setFixedWidth(sizeHint().width() + 20);
    QDialog::showEvent(event);
}

void MachineDetailDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

void MachineDetailDlg::requestFileList(int id)
{
    // m_listPending holds preview requests back until the list answers.
    m_listPending = true;
    printer::queryFileList(id);
}

void MachineDetailDlg::checkPrintStatus(int id)
{
    // A negative id leaves every widget as constructed.
    if (id < 0)
        return;
    const ComDat& d = registry()->dat(id);
    m_isPrinting = printActive(d.status.state);
    // Not printing: the list is requested and the wait message shown, with refresh and Print
    // disabled until the list arrives.
    if (!m_isPrinting) {
        requestFileList(id);
        m_messageLabel->setText(TextMgr::text(Tx190_PleaseWaitForGet));
        m_messageLabel->show();
        m_printTabs->hide();
        m_fileList->hide();
        m_refreshBtn->show();
        m_refreshBtn->setEnabled(false);
        m_printBtn->show();
        m_printBtn->setEnabled(false);
    } else {
        m_listTitleLabel->setText(d.status.currentFile);
        m_messageLabel->hide();
        m_fileList->hide();
        m_refreshBtn->hide();
        m_printBtn->hide();
        m_printTabs->show();
    }
}

void MachineDetailDlg::onRefreshFileList()
{
    if (m_id == -1)
        return;
    m_refreshBtn->setEnabled(false);
    m_printBtn->setEnabled(false);
    // The current list is kept, so an empty answer can bring it back.
    m_backupNames = m_fileNames;
    m_backupIcons = m_fileIcons;
    m_backupRemote = m_remoteList;
    // A hidden note is kept as empty text, so it stays hidden when restored.
    m_backupNote = m_listNoteLabel->isHidden() ? QString() : m_listNoteLabel->text();
    m_fileList->clear();
    m_fileList->hide();
    m_listNoteLabel->hide();
    m_messageLabel->setText(TextMgr::text(Tx190_PleaseWaitForGet));
    m_messageLabel->show();
    requestFileList(m_id);
}

void MachineDetailDlg::onGetFileListDone(int id, ComFileList ret)
{
    // An answer without a list is ignored and leaves m_listPending set, which keeps previews held
    // back.
    if (id != m_id || !ret.files)
        return;
    m_listPending = false;
    // Previews still on their way belong to the list replaced here.
    ++m_listGeneration;
    m_remoteList = ret.files;
    m_iconIndex = 0;
    m_fileNames.clear();
    m_fileIcons.clear();
    if (ret.files->empty()) {
        // The backup is used only when names and icons line up one to one; otherwise the fetch
        // counts as failed and refresh is enabled again.
        if (!m_backupIcons.isEmpty() && m_backupIcons.size() == m_backupNames.size()) {
            // The kept list comes back with the printer names behind it, so a
            // later preview request of a kept entry still has its name.
            if (m_backupRemote)
                m_remoteList = m_backupRemote;
            m_messageLabel->hide();
            m_fileList->show();
            m_printBtn->setEnabled(true);
            m_fileNames += m_backupNames;
            m_fileIcons += m_backupIcons;
            m_listNoteLabel->setText(m_backupNote);
            m_listNoteLabel->setVisible(!m_backupNote.isEmpty());
            addItems();
        } else {
            m_messageLabel->setText(TextMgr::text(Tx191_FileNotObtained));
            m_refreshBtn->setEnabled(true);
            m_printBtn->setEnabled(false);
        }
        return;
    }
    // Counts are clamped to INT_MAX first. Only the first maxListedFiles names are listed, and the
    // note with both counts shows only when some were left out, e.g. 1200 reported against a
    // smaller limit.
    const int reported = int(std::min<size_t>(ret.files->size(), size_t(INT_MAX)));
    const int listed = std::min(reported, maxListedFiles);
    const QPixmap gx(gxIcon);
    const QPixmap g(gIcon);
    m_fileNames.reserve(listed);
    m_fileIcons.reserve(listed);
    for (int i = 0; i < listed; ++i) {
        const QString shown = removePathForFileName((*ret.files)[size_t(i)]);
        m_fileNames << shown;
        // Each row starts with the generic icon for its type; previews later replace the icons of
        // .gx entries.
        m_fileIcons << (isGxFile(shown) ? gx : g);
    }
    m_listNoteLabel->setText(TextMgr::text(Tx830_ThePrinterHolds1).arg(reported).arg(listed));
    m_listNoteLabel->setVisible(listed < reported);
    m_messageLabel->hide();
    m_fileList->show();
    m_printBtn->setEnabled(true);
    addItems();
    // Starts the preview sequence at row 0, which onGetFileListDone reset.
    updateFileIcon();
}

void MachineDetailDlg::addItems()
{
    if (m_fileNames.isEmpty())
        return;
    m_fileList->clear();
    // One insertion of all rows, then their pictures and tips.
    QStringList texts;
    texts.reserve(m_fileNames.size());
    for (const QString& name : m_fileNames)
        texts << (name.size() > maxShownChars ? name.left(maxShownChars) + QStringLiteral("...") : name);
    m_fileList->addItems(texts);
    for (int i = 0; i < m_fileNames.size(); ++i) {
        QListWidgetItem* item = m_fileList->item(i);
        item->setIcon(QIcon(m_fileIcons.value(i)));
        item->setSizeHint(QSize(0, 48));
        // Entry i of m_remoteList names the same file as row i, since the rows are built in order
        // from index 0; the tip shows the full reported name whenever the path was stripped or the
        // text was cut.
        const QString whole = m_remoteList && size_t(i) < m_remoteList->size() ? (*m_remoteList)[size_t(i)]
                                                                                : m_fileNames[i];
        if (whole != texts[i])
            item->setToolTip(plainTip(whole));
    }
}

void MachineDetailDlg::setFileIcon(int row, const QPixmap& picture)
{
    // row must be a valid index of m_fileIcons; onGetFileInfoDone checks this before calling.
    m_fileIcons[row] = picture;
    if (QListWidgetItem* item = m_fileList->item(row))
        item->setIcon(QIcon(picture));
}

void MachineDetailDlg::updateFileIcon()
{
    // One preview request at a time: the next goes when the last answered.
    if (!isVisible() || m_remotePrintPending || m_listPending || !m_previewRequests.empty())
        return;
    // Skips names that are not .gx or have no reported counterpart; at the end of the list refresh
    // is enabled again and the sequence stops.
    while (true) {
        if (m_iconIndex >= m_fileNames.size()) {
            m_refreshBtn->setEnabled(true);
            return;
        }
        const int index = m_iconIndex++;
        if (!isGxFile(m_fileNames[index]) || !m_remoteList || size_t(index) >= m_remoteList->size())
            continue;
        // The request records the generation and the row, and onGetFileInfoDone matches answers in
        // first-in, first-out order.
        m_previewRequests.emplace_back(m_listGeneration, index);
        printer::queryFileInfo(m_id, (*m_remoteList)[size_t(index)]);
        return;
    }
}

void MachineDetailDlg::onGetFileInfoDone(int id, ComFileInfo ret)
{
    // Another printer's preview neither lands here nor moves the sequence on.
    if (id != m_id)
        return;
    int index = -1;
    if (!m_previewRequests.empty()) {
        // Each answer for this printer consumes the oldest request. A stale generation or a
        // missing request leaves index at -1, so the picture is dropped but the sequence still
        // moves on.
        const std::pair<int, int> request = m_previewRequests.front();
        m_previewRequests.pop_front();
        if (request.first == m_listGeneration)
            index = request.second;
    }
    if (index >= 0 && index < m_fileIcons.size() && ret.data && !ret.data->empty()) {
        // The declared size is read first: a picture bomb is never decoded.
        QImage image;
        // fromRawData shares the bytes of ret.data without copying, and bytes is used only while
        // ret is alive; sizes above INT_MAX are cut to INT_MAX.
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(ret.data->data()),
                                                         int(std::min<size_t>(ret.data->size(), size_t(INT_MAX))));
        // Only a successful read replaces the icon; after a failed read the generic icon stays.
        if (Utils::readImage(bytes, kMaxPreviewPixels, image))
            setFileIcon(index, QPixmap::fromImage(image));
    }
    updateFileIcon();
}

void MachineDetailDlg::onPrint()
{
    const int row = m_fileList->currentRow();
    // Nothing happens without a selected row.
    if (row < 0 || row >= m_fileNames.size())
        return;
    // The whole name the printer reported: the shown part alone may name
    // another file.
    const QString reported =
        m_remoteList && size_t(row) < m_remoteList->size() ? (*m_remoteList)[size_t(row)] : m_fileNames[row];
    printer::startPrint(m_id, printerPath(reported));
    // Holds preview requests back until the printer leaves the print state; onDatStatusUpdated
    // then resumes them instead of fetching the list again.
    m_remotePrintPending = true;
}

void MachineDetailDlg::setLightLook(bool on)
{
    const QString base = on ? QStringLiteral(":/details_lightON") : QStringLiteral(":/details_lightOFF");
    setStyleSheetForBtn(*m_lightBtn, base, base + QStringLiteral("_hover"), base + QStringLiteral("_press"));
}

void MachineDetailDlg::lightInit()
{
    // An led value of 0 is taken as lit.
    m_lightOn = registry()->dat(m_id).status.led == 0;
    setLightLook(m_lightOn);
}

void MachineDetailDlg::onLightOn()
{
    // The look switches at once, and m_lightPending keeps status reports from flipping it back
    // until one agrees. Turning the light off sends black, turning it on sends white.
    const bool wasOn = m_lightOn;
    m_lightOn = !m_lightOn;
    m_lightPending = true;
    setLightLook(m_lightOn);
    printer::setLight(m_id, wasOn ? QColor(Qt::black) : QColor(Qt::white));
}

void MachineDetailDlg::onDatStatusUpdated(int id)
{
    if (id != m_id)
        return;
    const ComStatus& status = registry()->dat(m_id).status;
    const bool lit = status.led == 0;
    // While a change is pending, a report only ends the wait when it matches; without a pending
    // change the look follows the printer.
    if (m_lightPending) {
        if (lit == m_lightOn)
            m_lightPending = false;
    } else if (lit != m_lightOn) {
        m_lightOn = lit;
        setLightLook(lit);
    }

    const bool active = printActive(status.state);
    // Only a change between printing and not printing rebuilds the view.
    if (active == m_isPrinting)
        return;
    m_isPrinting = active;
    m_messageLabel->hide();
    m_fileList->setVisible(!active);
    m_refreshBtn->setVisible(!active);
    m_printBtn->setVisible(!active);
    m_printTabs->setVisibling(active);
    if (active) {
        // The selected row's name becomes the title; without a selection the title stays.
        const int row = m_fileList->currentRow();
        if (row >= 0 && row < m_fileNames.size())
            m_listTitleLabel->setText(m_fileNames[row]);
    } else {
        m_listTitleLabel->setText(TextMgr::text(Tx569_FileMemoryList));
        // A print started from this dialog resumes the preview sequence on the kept list; the end
        // of any other print fetches the list again.
        if (m_remotePrintPending) {
            m_remotePrintPending = false;
            updateFileIcon();
        } else {
            onRefreshFileList();
        }
    }
}

void MachineDetailDlg::onVideoOn()
{
    // Switching off disconnects the video server and disables the snapshot button. Switching on
    // connects to the printer's address and enables snapshots only when that succeeds.
    m_cameraOn = !m_cameraOn;
    if (!m_cameraOn) {
        m_transmission->disconnectVideoServer();
        m_videoLabel->setText(TextMgr::text(Tx570_TheCurrentCameraIs));
        setStyleSheetForBtn(*m_cameraBtn, QStringLiteral(":/details_cameraOFF"),
                            QStringLiteral(":/details_cameraOFF_hover"), QStringLiteral(":/details_cameraOFF_press"));
        setStyleSheetForBtn(*m_snapBtn, photoDisabled, photoDisabled, photoDisabled);
        m_snapBtn->setEnabled(false);
        return;
    }
    setStyleSheetForBtn(*m_cameraBtn, QStringLiteral(":/details_cameraON"), QStringLiteral(":/details_cameraON_hover"),
                        QStringLiteral(":/details_cameraON_press"));
    ComConnectionInfo info;
    registry()->getConnectionInfo(m_id, info);
    if (m_transmission->connectVideoServer(info.ip, QStringLiteral("8080"))) {
        m_videoLabel->setText(TextMgr::text(Tx570_TheCurrentCameraIs));
        setStyleSheetForBtn(*m_snapBtn, QStringLiteral(":/details_photoON"), QStringLiteral(":/details_photoON_hover"),
                            QStringLiteral(":/details_photoON_press"));
        m_snapBtn->setEnabled(true);
    } else {
        m_videoLabel->setText(TextMgr::text(Tx571_AbnormalConnectionOfCamera));
        setStyleSheetForBtn(*m_snapBtn, QStringLiteral(":/details_photoOFF"), QStringLiteral(":/details_photoOFF_hover"),
                            QStringLiteral(":/details_photoOFF_press"));
        m_snapBtn->setEnabled(false);
    }
}

void MachineDetailDlg::onCameraOn()
{
    // Without a camera the button is reset to its disabled look.
    if (m_cameraOn) {
        m_transmission->snapVideo();
        return;
    }
    m_videoLabel->setText(TextMgr::text(Tx570_TheCurrentCameraIs));
    setStyleSheetForBtn(*m_snapBtn, photoDisabled, photoDisabled, photoDisabled);
    m_snapBtn->setEnabled(false);
}
