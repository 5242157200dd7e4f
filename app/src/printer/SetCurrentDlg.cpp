/*
 * Offers the ready connections in a list whose rows carry each connection's id. The chosen one
 * becomes current whenever the dialog closes, because done() handles accept and reject alike.
 * While shown, the dialog drops the rows of printers that disconnect and closes itself once none
 * remain.
 */
#include "printer/SetCurrentDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"

SetCurrentDlg::SetCurrentDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint)
    , m_label(new QLabel)
    , m_list(new QListWidget)
    , m_okBtn(new QPushButton)
{
    m_label->setWordWrap(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background-color:white;}"
                                         "QListWidget::Item{color:black;}"
                                         "QListWidget::Item:selected{background-color:lightgray;}"));
    translate();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_list);
    layout->addWidget(m_okBtn, 0, Qt::AlignRight);

    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Singleton<MultiComMgr>::instance(), &MultiComMgr::connectStateChanged, this,
            &SetCurrentDlg::onConnectStateChange);

    const int level = Singleton<UiStateMgr>::instance()->fontSize();
    // Font level 0 gives 400 px, level 1 gives 600 px, and any other level gives 800 px; the level
    // is read once, at construction.
    setMinimumWidth(level == 0 ? 400 : level == 1 ? 600 : 800);
}

void SetCurrentDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx29_SelectCurrentConnection));
    m_label->setText(TextMgr::text(Tx560_TheCurrentConnectionHas));
    m_okBtn->setText(TextMgr::text(Tx139_OK));
}

int SetCurrentDlg::exec()
{
    // The list is rebuilt on each run, so it reflects the connections that are ready at that
    // moment.
    m_list->clear();
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    std::vector<int> ready;
    registry->getReadyConnections(ready);
    for (int id : ready) {
        auto* item = new QListWidgetItem(registry->getConnectionDescription(id));
        item->setData(Qt::UserRole, id);
        m_list->addItem(item);
    }
    m_list->adjustSize();
    // Sorting happens after filling, so row 0 is the first description alphabetically. With no
    // ready connection, there is no current item.
    m_list->sortItems(Qt::AscendingOrder);
    m_list->setCurrentRow(0);
    return QDialog::exec();
}

void SetCurrentDlg::done(int r)
{
    // With an empty list or no selection nothing changes, which is the case after
    // onConnectStateChange empties the list and rejects.
    if (m_list->count() > 0 && m_list->currentItem())
        Singleton<MultiComMgr>::instance()->setCurrentConnection(m_list->currentItem()->data(Qt::UserRole).toInt());
    QDialog::done(r);
}

void SetCurrentDlg::onConnectStateChange(int id, bool connected)
{
    if (connected || !isVisible())
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(Qt::UserRole).toInt() == id) {
            // takeItem only unlinks the row, so the item must be deleted here.
            delete m_list->takeItem(row);
            // Nothing left to choose: no empty chooser stays open.
            if (m_list->count() == 0)
                reject();
            return;
        }
    }
}

void SetCurrentDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}
