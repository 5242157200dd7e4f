#include "sidemenu/AutoLayoutDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "kit/StyleSheetMgr.h"

namespace {

// A centred label and field above the centred OK button.
void layOut(QWidget* content, QWidget* label, QWidget* field, QWidget* ok)
{
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignHCenter);
    row->setSpacing(24);
    row->addWidget(label);
    row->addWidget(field);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(32);
    layout->addLayout(row);
    layout->addLayout(Utils::newCenterWgtsLayout(ok, QBoxLayout::LeftToRight));
}

}  // namespace

AutoLayoutDlg::AutoLayoutDlg(QWidget* parent)
    : SideMenuDlg(parent, false)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void AutoLayoutDlg::initialize()
{
    m_label.setAlignment(Qt::AlignCenter);
    m_label.setWordWrap(true);
    m_spacing.setRange(0, 100);
    m_spacing.setSingleStep(1);
    m_spacing.setDecimals(1);
    m_spacing.setSuffix("mm");
    m_spacing.setValue(2);
    m_okBtn.setStyleSheet(StyleSheetMgr::buttonColor1());
}

void AutoLayoutDlg::translate()
{
    setTitle(TextMgr::text(Tx57_AutoLayoutAll));
    m_label.setText(TextMgr::text(Tx564_SpaceBetweenModels));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
}

void AutoLayoutDlg::setupLayout()
{
    layOut(concentWidget(), &m_label, &m_spacing, &m_okBtn);
}

void AutoLayoutDlg::connectEvent()
{
    connect(&m_okBtn, &QPushButton::clicked, this,
            [this]() { Singleton<GraphMgr>::instance()->layoutModel(float(m_spacing.value())); });
}

void AutoLayoutDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
