/*
 * Shows a dialog with one combo box listing every machine record from DataMgr, preselected with
 * the machine id stored in ConfigMgr. OK hands the chosen id to UiStateMgr and closes the dialog,
 * and the cancel and save buttons inherited from ConfigDlg stay hidden.
 */
#include "printer/MSelectDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/ComboBox.h"

MSelectDlg::MSelectDlg(QWidget* parent)
    : ConfigDlg(parent)
    , m_machineLbl(new QLabel)
    , m_machineCmb(new ComboBox)
    , m_noteLbl(new QLabel)
{
    initialize();
    translate();
    setupLayout();
    connect(&m_okBtn, &QPushButton::clicked, this, &MSelectDlg::onOk);
}

void MSelectDlg::initialize()
{
    setMinimumWidth(600);
    m_machineLbl->setMinimumWidth(120);
    m_noteLbl->setWordWrap(true);
    m_cancelBtn.hide();
    m_saveBtn.hide();
    // Each item shows the machine's name and carries its id as item data, which both the
    // preselection below and onOk read back.
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines)
        m_machineCmb->addItem(machine.name, machine.id);
    // findData returns -1 when the stored id matches no record, and the combo box then keeps its
    // first entry.
    const int last = m_machineCmb->findData(Singleton<ConfigMgr>::instance()->machineId);
    if (last >= 0)
        m_machineCmb->setCurrentIndex(last);
}

void MSelectDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx27_SelectTypeOfMachine));
    m_machineLbl->setText(TextMgr::getAppendColon(Tx203_MachineType));
    // One and a half times the first font size, in whole pixels: 14 gives 21, 13 gives 19.
    const int lineHeight = Singleton<UiStateMgr>::instance()->fontPixels()[0] * 3 / 2;
    m_noteLbl->setText(QStringLiteral("<style>p{line-height:%1px}</style><p>%2</p>")
                           .arg(lineHeight)
                           .arg(TextMgr::text(Tx562_PleaseSelectTheMachine)));
}

void MSelectDlg::setupLayout()
{
    auto* row = new QHBoxLayout;
    row->addWidget(m_machineLbl);
    row->addWidget(m_machineCmb, 1);
    auto* content = new QVBoxLayout(&m_frame);
    content->addStretch();
    content->addLayout(row);
    content->addStretch();
    content->addWidget(m_noteLbl);
    content->addStretch();
}

void MSelectDlg::onOk()
{
    // With no machine records the combo box is empty, currentData() is invalid and toInt() yields
    // 0.
    Singleton<UiStateMgr>::instance()->setMachineId(m_machineCmb->currentData().toInt(), this);
    accept();
}
