/*
 * Side panel whose OK button asks the graph manager to lay out the models with the spin box
 * spacing. The panel keeps no state of its own.
 */
#include "sidemenu/AutoLayoutDlg.h"

#include <QEvent>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "kit/StyleSheetMgr.h"
#include "sidemenu/SideDlgKit.h"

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
    // Accepts 0 to 100 mm in steps of 1, shown with one decimal, and starts at 2 mm.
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
    layOutLabelField(concentWidget(), &m_label, &m_spacing, &m_okBtn);
}

void AutoLayoutDlg::connectEvent()
{
    // Each click lays out the models anew with the current value; nothing else happens on the
    // click.
    connect(&m_okBtn, &QPushButton::clicked, this,
            [this]() { Singleton<GraphMgr>::instance()->layoutModel(float(m_spacing.value())); });
}

void AutoLayoutDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
