/*
 * Runs the board reset through the task manager. exec refuses while a task is busy and otherwise
 * refills the port list. OK checks that a port is chosen and that the user agrees, then hands the
 * port name to the shared static task, and the dialog closes only if the manager accepted it. The
 * finish box comes from the taskFinished signal, so it appears on the main window even though this
 * dialog has closed by then.
 */
#include "printer/ResetPrinterDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/ComUtils.h"
#include "kit/ComboBox.h"
#include "kit/MsgBox.h"
#include "kit/WidgetUtils.h"

// One task object is shared by all dialogs; onOk overwrites its argument before each run.
TaskResetPrinter ResetPrinterDlg::s_taskResetPrinter;

ResetPrinterDlg::ResetPrinterDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_serialLabel(new QLabel)
    , m_serialBox(new ComboBox)
    , m_rescanBtn(new QPushButton)
    , m_emptyLabel(new QLabel)
    , m_okBtn(new QPushButton)
    , m_cancelBtn(new QPushButton)
{
    // Texts are set before the layout is built. The minimum width is applied once with the current
    // font level, and later changes arrive through the signal.
    translate();
    setupLayout();
    connectEvent();
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
}

void ResetPrinterDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx22_ResetMotherboardCompletely));
    m_serialLabel->setText(TextMgr::getAppendColon(Tx180_SelectSerial));
    m_rescanBtn->setText(TextMgr::text(Tx140_Rescan));
    m_okBtn->setText(TextMgr::text(Tx139_OK));
    m_cancelBtn->setText(TextMgr::text(Tx137_Cancel));
}

void ResetPrinterDlg::setupLayout()
{
    QBoxLayout* frame = WidgetUtils::makeFrame(this, QBoxLayout::TopToBottom);
    auto* ports = new QHBoxLayout;
    ports->addWidget(m_serialLabel);
    ports->addWidget(m_serialBox, 1);
    ports->addWidget(m_rescanBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_emptyLabel);
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    frame->addLayout(ports);
    frame->addLayout(buttons);
}

void ResetPrinterDlg::connectEvent()
{
    connect(m_okBtn, &QPushButton::clicked, this, &ResetPrinterDlg::onOk);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rescanBtn, &QPushButton::clicked, this, &ResetPrinterDlg::onScanSerial);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int*, QObject*) { onFontSizeChanged(size); });
    // Every finished task arrives here; onFinished filters for the reset task.
    connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskFinished, this, &ResetPrinterDlg::onFinished);
}

void ResetPrinterDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

void ResetPrinterDlg::showEvent(QShowEvent* event)
{
    WidgetUtils::alignWgts(m_serialLabel, m_emptyLabel, nullptr);
    QDialog::showEvent(event);
}

void ResetPrinterDlg::onFontSizeChanged(int size)
{
    // Font level 0 gives 320 px, level 1 gives 480 px, and any other level gives 640 px.
    setMinimumWidth(size == 0 ? 320 : size == 1 ? 480 : 640);
}

int ResetPrinterDlg::exec()
{
    if (Singleton<TaskMgr>::instance()->isBusy()) {
        MsgBox::information(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                            TextMgr::text(Tx668_LastTaskIsIn));
        return 0;
    }
    // The ports are listed after the busy check, so a refused call leaves the box as it was.
    onScanSerial();
    return QDialog::exec();
}

void ResetPrinterDlg::onScanSerial()
{
    m_serialBox->clear();
    std::vector<com::serial_dev> devs;
    Singleton<ComUtils>::instance()->listDev(devs);
    for (const com::serial_dev& dev : devs)
        m_serialBox->addItem(QString::fromLocal8Bit(dev.path));
    m_serialBox->adjustSize();
}

void ResetPrinterDlg::onOk()
{
    // -1 means the box is empty, for example when the last scan found no serial device.
    if (m_serialBox->currentIndex() == -1) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx633_NoMachineAvailable));
        return;
    }
    if (MsgBox::question(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx599_ClearingMotherboardMightInterrupt))
        != QMessageBox::Yes)
        return;
    // The port is passed as the combo box text, which is the device path listed by onScanSerial.
    s_taskResetPrinter.setArgs(m_serialBox->currentText());
    // Another task may have started while the dialog was open: the wipe has
    // not started then, and the dialog says so and stays.
    if (!Singleton<TaskMgr>::instance()->doTask(&s_taskResetPrinter)) {
        MsgBox::information(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return;
    }
    accept();
}

void ResetPrinterDlg::onFinished(TaskBase* task)
{
    // Any other finished task is ignored. A reset started from another instance of this dialog
    // still shows the box here too.
    if (!dynamic_cast<TaskResetPrinter*>(task))
        return;
    MsgBox::information(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                        TextMgr::text(Tx656_ClearMotherboardCompleted));
}
