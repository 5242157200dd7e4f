/*
 * A row widget for one connected printer in a machine table. setup(id) connects the row to that
 * printer's ComDatChannel and fills it by calling the same update slots directly. An upload runs
 * from the first MachineSending status, which sets m_sending, to onSendGcodeDone, which clears it.
 * During an upload the bar turns blue and shows send progress. m_stopPending and m_lastSendStarted
 * carry a user's abort across the end of the upload. sendGcodeStatus shows "Skip" or "Failed" for
 * five seconds; m_showingResult keeps status updates from overwriting it. NestedLoop counts the
 * row's modal loops, so release can put off deleting the row until they end.
 */
#include "printer/MMachineItem.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/printer/ComDatRouter.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "back/profile/DataMgr.h"
#include "kit/ImgPushBtn.h"
#include "kit/MsgBox.h"
#include "printer/MachineDetailDlg.h"

namespace {

// For "pause" the four images are ":/ctrl-pause", ":/ctrl-pausePress", ":/ctrl-pauseHover" and
// ":/ctrl-pauseDisable".
ImgPushBtn* printButton(const QString& name)
{
    const QString base = QStringLiteral(":/ctrl-") + name;
    return new ImgPushBtn(24, 24, base, base + QStringLiteral("Press"), base + QStringLiteral("Hover"),
                          base + QStringLiteral("Disable"));
}

// "current/target" with the unit, or the current value alone without a target.
QString tempText(int current, int target)
{
    // Example: current 200 and target 210 give "200/210"; target 0 gives "200". The degree text is
    // appended in both cases.
    const QString value = target != 0 ? QStringLiteral("%1/%2").arg(current).arg(target) : QString::number(current);
    return value + TextMgr::text(Tx0_DegreeCelsius);
}

// Enabled labels are black and disabled ones grey, so setMacEnabled(false) greys the row's texts.
const QString labelStyle = QStringLiteral("QLabel#MMachineItem{font-weight:bold;}"
                                          "QLabel:enabled{color:black;}"
                                          "QLabel:disabled{color:#b3b3b3;}");

}  // namespace

class MMachineItem::NestedLoop {
public:
    // The count goes up on construction. The destructor lowers it, and when the last loop ends
    // after a release it deletes the row later. The QPointer keeps a deleted row from being
    // touched.
    explicit NestedLoop(MMachineItem* row) : m_row(row) { ++row->m_nestedLoops; }
    ~NestedLoop()
    {
        if (m_row && --m_row->m_nestedLoops == 0 && m_row->m_released)
            m_row->deleteLater();
    }
    // False once the row is gone (it cannot be while the loop runs, but the
    // guard costs nothing).
    bool alive() const { return !m_row.isNull(); }

private:
    QPointer<MMachineItem> m_row;
};

MMachineItem::MMachineItem(QWidget* parent)
    : QWidget(parent)
    , m_currentMark(new QLabel)
    , m_check(new QCheckBox)
    , m_icon(new QLabel)
    , m_nameLabel(new QLabel)
    , m_addressLabel(new QLabel)
    , m_leftTemp(new QLabel)
    , m_rightTemp(new QLabel)
    , m_platformTemp(new QLabel)
    , m_detailsBtn(new ImgPushBtn(24, 24, QStringLiteral(":/ctrl-details"), QStringLiteral(":/ctrl-detailsPress"),
                                  QStringLiteral(":/ctrl-detailsHover"), QStringLiteral(":/ctrl-detailsDisable")))
    , m_progressArea(new QWidget)
    , m_progressBar(new QProgressBar)
    , m_statusLabel(new QLabel)
    , m_percentLabel(new QLabel)
    , m_pauseBtn(printButton(QStringLiteral("pause")))
    , m_abortBtn(printButton(QStringLiteral("abort")))
    , m_resumeBtn(printButton(QStringLiteral("resume")))
{
    initialize();
    updatePrintStatus();
    setupStyle();
    setupLayout();
    connectEvent();
}

// Maps the machineId a printer reports to its picture resource. Several ids share a picture, and
// any unlisted id gets the default.
QString MMachineItem::machineIcon(int machineId)
{
    switch (machineId) {
    case 0: return QStringLiteral(":/mac-sulen");
    case 2: return QStringLiteral(":/mac-taviq");
    case 3:
    case 6: return QStringLiteral(":/mac-moskin2");
    case 5: return QStringLiteral(":/mac-brennapro");
    case 8: return QStringLiteral(":/mac-rhelan2");
    case 10: return QStringLiteral(":/mac-moskin2s");
    case 11: return QStringLiteral(":/mac-sulenNX");
    case 12: return QStringLiteral(":/mac-brenna3");
    case 16:
    case 17:
    case 20: return QStringLiteral(":/mac-brennapro2");
    case 19: return QStringLiteral(":/mac-brenna4");
    case 21: return QStringLiteral(":/mac-olvar4");
    case 22: return QStringLiteral(":/mac-brenna3pro");
    case 212: return QStringLiteral(":/mac-olvar3");
    default: return QStringLiteral(":/mac-rhelan");
    }
}

void MMachineItem::initialize()
{
    // Shown until the row is bound to a printer.
    m_addressLabel->setText(QStringLiteral("0.0.0.0"));
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_percentLabel->setText(QStringLiteral("0%"));
}

void MMachineItem::setupStyle()
{
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("MMachineItem"));
    for (QLabel* l : {m_nameLabel, m_addressLabel, m_leftTemp, m_rightTemp, m_platformTemp, m_statusLabel})
        l->setStyleSheet(labelStyle);
    // Every row has the same fixed size, so a table's rows line up column by column.
    setFixedSize(1100, 60);
    m_currentMark->setAlignment(Qt::AlignTop);
    m_currentMark->setFixedSize(30, 30);
    // As large as the style sheet's indicator (18 pixels): a smaller box shows
    // only the indicator's left edge.
    m_check->setFixedSize(m_check->sizeHint());
    m_icon->setFixedSize(40, 40);
    m_icon->setScaledContents(true);
    m_nameLabel->setFixedWidth(150);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_addressLabel->setTextFormat(Qt::PlainText);
    m_addressLabel->setFixedWidth(100);
    m_leftTemp->setFixedWidth(90);
    m_rightTemp->setFixedWidth(90);
    m_platformTemp->setFixedWidth(70);
    m_progressArea->setFixedWidth(256);
    m_progressBar->setFixedSize(180, 6);
    // Rows start with the sending colour until print info or the end of an upload sets the print
    // colour.
    progressBarStyleChanged(true);
}

void MMachineItem::setupLayout()
{
    auto* mark = new QVBoxLayout;
    mark->addWidget(m_currentMark);
    mark->addStretch();
    auto* temps = new QVBoxLayout;
    temps->setAlignment(Qt::AlignLeft);
    temps->setSpacing(6);
    temps->addStretch();
    temps->addWidget(m_leftTemp);
    temps->addWidget(m_rightTemp);
    temps->addStretch();

    // Left to right: mark, check box, picture, name, address, nozzle temperatures, platform
    // temperature, progress area and details. The gaps are fixed and a final stretch takes the
    // rest.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(mark);
    layout->addWidget(m_check);
    layout->addSpacing(20);
    layout->addWidget(m_icon);
    layout->addSpacing(20);
    layout->addWidget(m_nameLabel);
    layout->addSpacing(40);
    layout->addWidget(m_addressLabel);
    layout->addSpacing(40);
    layout->addLayout(temps);
    layout->addSpacing(40);
    layout->addWidget(m_platformTemp);
    layout->addSpacing(40);
    layout->addWidget(m_progressArea);
    layout->addSpacing(40);
    layout->addWidget(m_detailsBtn);
    layout->addSpacing(32);
    layout->addStretch();

    auto* texts = new QHBoxLayout;
    texts->addWidget(m_statusLabel);
    texts->addStretch();
    texts->addWidget(m_percentLabel);
    auto* bar = new QVBoxLayout;
    bar->addWidget(m_progressBar);
    bar->addLayout(texts);
    // Pause and resume sit next to each other; onStatusUpdated shows at most one of them, printing
    // or paused.
    auto* area = new QHBoxLayout(m_progressArea);
    area->setContentsMargins(0, 10, 0, 10);
    area->addLayout(bar);
    area->addSpacing(16);
    area->addWidget(m_pauseBtn);
    area->addWidget(m_resumeBtn);
    area->addSpacing(12);
    area->addWidget(m_abortBtn);
}

void MMachineItem::connectEvent()
{
    // The printer's own updates come through its channel once the row is
    // bound (setup); the current printer is everybody's news.
    connect(registry(), &MultiComMgr::currentConnectionChanged, this, &MMachineItem::onCurrentConnectionChanged);
    // Every check or uncheck, including one from setSelected or from the start of an upload,
    // reaches the table through selectedStateChanged.
    connect(m_check, &QCheckBox::stateChanged, this, &MMachineItem::macSelStatus);
    connect(m_detailsBtn, &QAbstractButton::clicked, this, &MMachineItem::showDetails);
    // All three buttons share one slot, which tells them apart with sender().
    for (ImgPushBtn* b : {m_pauseBtn, m_resumeBtn, m_abortBtn})
        connect(b, &QAbstractButton::clicked, this, &MMachineItem::onCtrlPrint);
}

void MMachineItem::progressBarStyleChanged(bool sending)
{
    // The object name is set again here so the sheet's selector matches. The chunk is blue while
    // sending and green for print progress.
    m_progressBar->setObjectName(QStringLiteral("ItemProgressBar"));
    m_progressBar->setStyleSheet(
        QStringLiteral("QProgressBar#ItemProgressBar{border-radius:6px;background-color:#e1e2e6;}"
                       "QProgressBar#ItemProgressBar::chunk{border-radius:4px;background-color:%1;}")
            .arg(sending ? QStringLiteral("#409cfb") : QStringLiteral("#0cd89c")));
}

// For example, ItemBorderGrey gives a grey background with a 1-pixel green border. ItemNormal and
// any unknown value fall to the plain white default.
void MMachineItem::updateStyleChanged(int style)
{
    QString sheet;
    const QString border = QStringLiteral("QWidget#MMachineItem{border: 1px solid #0cd89c}");
    switch (style) {
    case ItemHover1:
    case ItemHover2: sheet = QStringLiteral("QWidget#MMachineItem{background-color:#e4f7f1;}"); break;
    case ItemBorderWhite: sheet = QStringLiteral("QWidget#MMachineItem{background-color:#ffffff;}") + border; break;
    case ItemBorderGrey: sheet = QStringLiteral("QWidget#MMachineItem{background-color:#f0f0f0;}") + border; break;
    case ItemBorderGreen: sheet = QStringLiteral("QWidget#MMachineItem{background-color:#e4f7f1;}") + border; break;
    default: sheet = QStringLiteral("QWidget#MMachineItem{background-color:#ffffff;}"); break;
    }
    setStyleSheet(sheet);
}

void MMachineItem::enterEvent(QEvent* event)
{
    // A disabled row keeps its look under the mouse.
    if (isEnabled())
        updateStyleChanged(ItemHover2);
    QWidget::enterEvent(event);
}

void MMachineItem::leaveEvent(QEvent* event)
{
    if (isEnabled())
        updateStyleChanged(ItemNormal);
    QWidget::leaveEvent(event);
}

void MMachineItem::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Without this, a plain QWidget subclass would not paint the background and border that the
    // QWidget#MMachineItem style sheet sets.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MMachineItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updatePrintStatus();
    QWidget::changeEvent(event);
}

bool MMachineItem::detailsAllowed() const
{
    // Details need a bound row whose reported protocol version passes Utils::isNewVersion against
    // "2.0".
    return m_id != -1 && Utils::isNewVersion(registry()->getProtocolVersion(m_id), QStringLiteral("2.0"));
}

void MMachineItem::showCurrentMark(bool current)
{
    if (current) {
        // The picture is scaled to the mark's fixed 30 by 30 size.
        m_currentMark->setPixmap(
            QPixmap(QStringLiteral(":/ctrl-top")).scaled(m_currentMark->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_currentMark->setScaledContents(true);
    } else {
        m_currentMark->setPixmap(QPixmap());
    }
}

void MMachineItem::setup(int id)
{
    // The row keeps any earlier binding.
    if (id < 0)
        return;
    m_id = id;
    // The channel carries only this id's updates; the slots still compare ids because they are
    // also called directly.
    ComDatChannel* channel = Singleton<ComDatRouter>::instance()->channel(id);
    connect(channel, &ComDatChannel::sendGcodeDone, this, &MMachineItem::onSendGcodeDone);
    connect(channel, &ComDatChannel::sendPrecentChanged, this, &MMachineItem::onSendPrecentChanged);
    connect(channel, &ComDatChannel::infoUpdated, this, &MMachineItem::onInfoUpdated);
    connect(channel, &ComDatChannel::printInfoUpdated, this, &MMachineItem::onPrintInfoUpdated);
    connect(channel, &ComDatChannel::statusUpdated, this, &MMachineItem::onStatusUpdated);
    connect(channel, &ComDatChannel::tempUpdated, this, &MMachineItem::onTempUpdated);

    ComConnectionInfo info;
    if (registry()->getConnectionInfo(id, info))
        m_addressLabel->setText(info.isUsb ? QString() : info.ip);
    showCurrentMark(id == registry()->getCurrentConnection());
    m_detailsBtn->setEnabled(detailsAllowed());
    setMachineIcon();
    // These fill the row from cached state without waiting for signals. onInfoUpdated runs first
    // so the extruder count is known before the temperatures are written.
    onInfoUpdated(id);
    onTempUpdated(id);
    onPrintInfoUpdated(id);
    onStatusUpdated(id);
}

void MMachineItem::setMachineIcon()
{
    if (m_id == -1)
        return;
    // The resource is kept for iconResource() and shown as a style-sheet image rather than a
    // pixmap.
    m_iconResource = machineIcon(registry()->dat(m_id).info.machineId);
    m_icon->setStyleSheet(QStringLiteral("image:url('%1')").arg(m_iconResource));
}

void MMachineItem::setSelected(bool selected)
{
    m_check->setChecked(selected);
}

void MMachineItem::setMachineStatus(bool enabled)
{
    if (m_id == -1)
        return;
    // The remembered value lets onSendGcodeDone put a disabled row back into that state after a
    // stopped upload.
    m_enabledFlag = enabled;
    setMacEnabled(enabled);
}

void MMachineItem::setMacEnabled(bool enabled)
{
    m_check->setEnabled(enabled);
    m_abortBtn->setEnabled(enabled);
    m_pauseBtn->setEnabled(enabled);
    m_resumeBtn->setEnabled(enabled);
    // Enabling the row still leaves details off for printers that detailsAllowed rejects.
    m_detailsBtn->setEnabled(enabled && detailsAllowed());
    setEnabled(enabled);
}

void MMachineItem::onInfoUpdated(int id)
{
    if (id != m_id)
        return;
    const ComInfo& info = registry()->dat(m_id).info;
    // The name is elided in the middle to 345 pixels. The tooltip holds the full name,
    // HTML-escaped and with pre white-space so it is neither wrapped nor read as markup.
    m_nameLabel->setText(QFontMetrics(m_nameLabel->font()).elidedText(info.machineName, Qt::ElideMiddle, 345));
    m_nameLabel->setToolTip(QStringLiteral("<p style='white-space:pre;'>") + info.machineName.toHtmlEscaped());
    m_rightTemp->setVisible(info.toolCount != 0);
    // Extruder count 0 hides both nozzle labels, 1 shows only the right one and 2 shows both.
    m_leftTemp->setVisible(info.toolCount == 2);
    // A printer type without a machine record shows no platform rather than
    // ending the program.
    const DatMachine* machine = DataMgr::findMachine(info.machineId);
    m_platformTemp->setVisible(machine && machine->heatedPlatform);
}

void MMachineItem::onTempUpdated(int id)
{
    if (id != m_id)
        return;
    const ComDat& d = registry()->dat(m_id);
    m_rightTemp->setVisible(d.info.toolCount != 0);
    m_leftTemp->setVisible(d.info.toolCount == 2);
    // nozzle0 goes to the right label, which gets the "R: " prefix only when a left nozzle is
    // shown too.
    m_rightTemp->setText((d.info.toolCount == 2 ? QStringLiteral("R: ") : QString())
                         + tempText(d.temp.nozzle0, d.temp.nozzle0Target));
    m_leftTemp->setText(QStringLiteral("L: ") + tempText(d.temp.nozzle1, d.temp.nozzle1Target));
    m_platformTemp->setText(tempText(d.temp.bed, d.temp.bedTarget));
}

void MMachineItem::onPrintInfoUpdated(int id)
{
    // While an upload runs the bar shows its progress, not the last print's.
    if (id != m_id || m_sending)
        return;
    progressBarStyleChanged(false);
    const int percent = registry()->dat(m_id).printInfo.percent;
    m_percentLabel->setText(QStringLiteral("%1%").arg(percent));
    m_progressBar->setValue(percent);
}

void MMachineItem::onStatusUpdated(int id)
{
    if (id != m_id)
        return;
    const int s = registry()->dat(m_id).status.state;
    // Only the first sending status starts an upload. The bar turns blue from 0, the row is
    // checked, and the table is told. The buttons stay on but details and the check box are locked
    // until the upload ends.
    if (!m_sending && s == MachineSending) {
        m_sending = true;
        progressBarStyleChanged(true);
        m_progressBar->setValue(0);
        m_percentLabel->setText(QStringLiteral("0%"));
        m_check->setChecked(true);
        emit _sendGcodeStarted(false);
        setMacEnabled(true);
        m_detailsBtn->setEnabled(false);
        m_check->setEnabled(false);
    }
    // The range relies on the state values running from MachinePaused to MachineSending. Every
    // state in it shows the bar, the percent and abort.
    const bool progress = s >= MachinePaused && s <= MachineSending;
    m_percentLabel->setVisible(progress);
    m_progressBar->setVisible(progress);
    m_pauseBtn->setVisible(s == MachinePrinting);
    m_resumeBtn->setVisible(s == MachinePaused);
    m_abortBtn->setVisible(progress);
    if (!m_showingResult)
        updatePrintStatus();
}

void MMachineItem::updatePrintStatus()
{
    QString text;
    // Any state not listed here shows the busy text.
    switch (registry()->dat(m_id).status.state) {
    case MachineIdle: text = TextMgr::text(Tx162_Idle) + QStringLiteral("......"); break;
    case MachineError: text = TextMgr::text(Tx161_Error); break;
    case MachineHoming: text = TextMgr::text(Tx166_Homing); break;
    case MachinePaused: text = TextMgr::text(Tx165_Paused); break;
    case MachinePreheating: text = TextMgr::text(Tx163_Preheat); break;
    case MachinePrinting: text = TextMgr::text(Tx164_Printing) + QStringLiteral("..."); break;
    case MachineSending: text = TextMgr::text(Tx176_StreamingPrintingFile); break;
    default: text = TextMgr::text(Tx160_Busy); break;
    }
    m_statusLabel->setText(text);
}

void MMachineItem::onSendPrecentChanged(int id, int precent, float)
{
    if (id != m_id)
        return;
    progressBarStyleChanged(true);
    m_progressBar->setValue(precent);
    m_percentLabel->setText(QStringLiteral("%1%").arg(precent));
    // repaint draws the new progress at once instead of waiting for a later paint.
    repaint();
}

void MMachineItem::onSendGcodeDone(int id, ComRet ret)
{
    if (id != m_id)
        return;
    m_sending = false;
    // Code 0 says the upload started the print; stopSend uses this when the cancel comes after the
    // end.
    m_lastSendStarted = ret.code == 0;
    if (m_stopPending) {
        m_stopPending = false;
        // The cancel came after the start command had gone out.
        if (ret.code == 0)
            printer::cancel(m_id);
        // Back to how a row whose upload has ended looks until its table's
        // send is over.
        setMacEnabled(true);
        if (!m_enabledFlag) {
            m_detailsBtn->setEnabled(false);
            m_check->setEnabled(false);
        }
    }
    // The bar returns to green with the print's own percent.
    progressBarStyleChanged(false);
    const int percent = registry()->dat(m_id).printInfo.percent;
    m_percentLabel->setText(QStringLiteral("%1%").arg(percent));
    m_progressBar->setValue(percent);
    // The end of the send may have put "Skip" or "Failed" up already (the
    // multi-send reports before this row hears of its own upload's end).
    if (!m_showingResult)
        updatePrintStatus();
}

void MMachineItem::onCurrentConnectionChanged(int id)
{
    // An unbound row never shows the mark.
    showCurrentMark(m_id != -1 && id == m_id);
    repaint();
}

void MMachineItem::macSelStatus()
{
    m_selected = m_check->isChecked();
    emit selectedStateChanged();
}

void MMachineItem::release()
{
    // A running dialog or question of this row is left alone; the last NestedLoop to end carries
    // out the deletion.
    if (m_nestedLoops > 0)
        m_released = true;
    else
        deleteLater();
}

void MMachineItem::showDetails()
{
    emit _hideRightMenu();
    // An open dialog is reused and only refreshes its print status. A new one takes the row as
    // parent, and the QPointer clears if it is deleted.
    if (m_detailDlg)
        m_detailDlg->checkPrintStatus(m_id);
    else
        m_detailDlg = new MachineDetailDlg(m_id, this);
    // The printer may leave while the dialog runs: the row (the dialog's
    // parent) then stays until the dialog has closed.
    NestedLoop loop(this);
    m_detailDlg->exec();
}

void MMachineItem::onCtrlPrint()
{
    emit _hideRightMenu();
    QObject* button = sender();
    if (button == m_pauseBtn) {
        printer::pause(m_id);
    } else if (button == m_resumeBtn) {
        printer::resume(m_id);
    } else if (button == m_abortBtn) {
        // Abort asks only while printing, paused, preheating or sending; in any other state the
        // click does nothing.
        const int s = registry()->dat(m_id).status.state;
        NestedLoop loop(this);
        if (s == MachinePaused || s == MachinePreheating || s == MachinePrinting) {
            const int answer =
                MsgBox::question(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx581_DoYouWantTo));
            // The answer comes after a modal loop, so the row is checked again before it acts.
            if (loop.alive() && answer == QMessageBox::Yes)
                printer::cancel(m_id);
        } else if (s == MachineSending) {
            const int answer = MsgBox::question(this, TextMgr::text(Tx16_Information),
                                                TextMgr::text(Tx583_PrintingFileIsSending));
            if (loop.alive() && answer == QMessageBox::Yes)
                stopSend();
        }
    }
}

// The question stays open as long as the user likes while the upload goes on:
// the answer acts on where the printer is when it comes, not when it was asked.
void MMachineItem::stopSend()
{
    if (m_sending) {
        // The upload's end has not been reported yet: it is cancelled, and a
        // print it started before the cancel reached it is cancelled when its
        // end is reported. The row waits for that end.
        registry()->abortStartPrint(m_id);
        m_stopPending = true;
        // The marker stops sendGcodeStatus from showing "Failed" for an upload the user stopped.
        m_userAborted = 1;
        setMacEnabled(false);
        return;
    }
    // The upload is over: what it started is a running print now.
    const int s = registry()->dat(m_id).status.state;
    // A still-sending state counts as a running print only if the last upload reported that it
    // started the print.
    if (s == MachinePaused || s == MachinePreheating || s == MachinePrinting ||
        (s == MachineSending && m_lastSendStarted))
        printer::cancel(m_id);
}

void MMachineItem::sendGcodeStatus(int kind)
{
    const int s = registry()->dat(m_id).status.state;
    // A print that is under way shows no result and clears any result already on show.
    if (s >= MachinePaused && s <= MachinePrinting) {
        m_userAborted = 0;
        m_showingResult = false;
        return;
    }
    // Any state other than idle or busy shows nothing and only clears the abort marker.
    if (s != MachineIdle && s != MachineBusy) {
        m_userAborted = 0;
        return;
    }
    // Any other kind writes no text but still holds the label for five seconds.
    if (kind == 0)
        m_statusLabel->setText(TextMgr::text(Tx201_Skip));
    else if (kind == 2 && m_userAborted != 1)
        m_statusLabel->setText(TextMgr::text(Tx202_Failed));
    m_showingResult = true;
    // A coarse timer may fire a twentieth early; the result stays its full five seconds.
    QTimer::singleShot(5000, Qt::PreciseTimer, this, [this]() { m_showingResult = false; });
    m_userAborted = 0;
}
