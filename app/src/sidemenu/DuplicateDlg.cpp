/*
 * Builds the duplicate panel: a count field limited to 1 to 100 and an OK button. Each click asks
 * the scene manager to copy the picked models that many times. The panel is not closed on OK, so
 * the button can be pressed again. A language change re-runs translate, so the texts follow the
 * current language.
 */
#include "sidemenu/DuplicateDlg.h"

#include <QEvent>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "kit/StyleSheetMgr.h"
#include "sidemenu/SideDlgKit.h"

DuplicateDlg::DuplicateDlg(QWidget* parent)
    : SideMenuDlg(parent, true)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void DuplicateDlg::initialize()
{
    m_label.setWordWrap(true);
    m_count.setMinimumWidth(80);
    m_count.setRange(1, 100);
    // Starts at one copy, the smallest the range allows.
    m_count.setValue(1);
    m_okBtn.setStyleSheet(StyleSheetMgr::buttonColor1());
}

void DuplicateDlg::translate()
{
    setTitle(TextMgr::text(Tx55_Duplicate));
    m_label.setText(TextMgr::text(Tx572_DuplicateCount));
    m_okBtn.setText(TextMgr::text(Tx139_OK));
}

void DuplicateDlg::setupLayout()
{
    layOutLabelField(concentWidget(), &m_label, &m_count, &m_okBtn);
}

void DuplicateDlg::connectEvent()
{
    connect(&m_okBtn, &QPushButton::clicked, this,
            [this]() { Singleton<GraphMgr>::instance()->duplicatePickedModel(m_count.value()); });
}

void DuplicateDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
