/*
 * A dialog of six name and value rows for what the current printer reported: type, name, firmware,
 * serial number, size and extruder count. The values change only when MultiComMgr signals new info
 * for the current printer, so showing the dialog requests nothing. exec runs it only after
 * ConnectMgr has a current printer, and the dialog closes itself when the current connection goes
 * away. Language and font changes only set m_needAlign, and the next showEvent re-aligns the name
 * column and resizes the dialog.
 */
#include "printer/MInfoDlg.h"

#include <QEvent>
#include <QLabel>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "kit/WidgetUtils.h"
#include "printer/ConnectMgr.h"

MInfoDlg::MInfoDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // The labels must exist before translate and setupLayout, which both fill or place them by
    // index.
    for (int i = 0; i < 6; ++i) {
        m_names[i] = new QLabel;
        m_values[i] = new QLabel;
    }
    // Everything here is what the printer reported: text, never markup.
    for (QLabel* value : m_values)
        value->setTextFormat(Qt::PlainText);
    translate();
    setupLayout();
    connectEvent();
}

void MInfoDlg::translate()
{
    // The order of these ids is the row order that onComInfoUpdated writes values into, so
    // reordering one list mispairs names and values.
    const TextId ids[6] = {Tx69_MachineType,    Tx423_MachineName, Tx424_FirmwareVersion,
                           Tx425_SerialNumber,  Tx426_MachineSize, Tx427_ExtruderCount};
    for (int i = 0; i < 6; ++i)
        m_names[i]->setText(TextMgr::getAppendColon(ids[i]));
}

void MInfoDlg::setupLayout()
{
    QBoxLayout* frame = WidgetUtils::makeFrame(this, QBoxLayout::TopToBottom);
    for (int i = 0; i < 6; ++i)
        frame->addLayout(WidgetUtils::newWgtsLayout(m_names[i], m_values[i], QBoxLayout::LeftToRight));
}

void MInfoDlg::connectEvent()
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    // The values follow the current printer's info updates from here on; nothing is filled in when
    // the dialog opens.
    connect(registry, &MultiComMgr::datInfoUpdatedCurrent, this, &MInfoDlg::onComInfoUpdated);
    connect(registry, &MultiComMgr::currentConnectionChanged, this, &MInfoDlg::onCurrentConnectionChanged);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this, &MInfoDlg::onFontSizeChanged);
}

int MInfoDlg::exec()
{
    // Without a current printer the dialog is never shown.
    if (!Singleton<ConnectMgr>::instance()->checkAndSetCurrent())
        return 0;
    return QDialog::exec();
}

void MInfoDlg::onComInfoUpdated()
{
    const ComInfo& info = Singleton<MultiComMgr>::instance()->datCurrent().info;
    m_values[0]->setText(info.machineType);
    m_values[1]->setText(info.machineName);
    m_values[2]->setText(info.firmware);
    m_values[3]->setText(info.serialNumber);
    // 'g' with six significant digits drops trailing zeros, so sizes 220, 220.5 and 250 give "X
    // 220MM, Y 220.5MM, Z 250MM".
    m_values[4]->setText(QStringLiteral("X %1MM, Y %2MM, Z %3MM")
                             .arg(QString::number(double(info.sizeX), 'g', 6),
                                  QString::number(double(info.sizeY), 'g', 6),
                                  QString::number(double(info.sizeZ), 'g', 6)));
    m_values[5]->setText(QString::number(info.toolCount));
}

void MInfoDlg::onCurrentConnectionChanged(int id)
{
    // -1 means no current printer remains, so there is nothing left to describe.
    if (id == -1)
        close();
}

void MInfoDlg::onFontSizeChanged()
{
    m_needAlign = true;
}

void MInfoDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        m_needAlign = true;
    }
    QDialog::changeEvent(event);
}

void MInfoDlg::showEvent(QShowEvent* event)
{
    if (m_needAlign) {
        // The name labels get equal widths; the list ends with nullptr. The frame is resized first
        // so that the dialog's adjustSize sees the new frame size.
        WidgetUtils::alignWgts(m_names[0], m_names[1], m_names[2], m_names[3], m_names[4], m_names[5], nullptr);
        if (QWidget* frame = m_names[0]->parentWidget())
            frame->adjustSize();
        adjustSize();
        m_needAlign = false;
    }
    QDialog::showEvent(event);
}
