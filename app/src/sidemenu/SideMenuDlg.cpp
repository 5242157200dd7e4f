/*
 * Builds the frame shared by the side panels. A title widget holds a 41-pixel gap and then a
 * stacked layout that switches between a tip page and the content page. paintEvent draws a white
 * arrow just right of the title widget. With trackPick, the frame follows GraphMgr's pick and
 * shows the tip while nothing is picked. Mouse presses and wheel events are accepted, so they do
 * not reach the parent.
 */
#include "sidemenu/SideMenuDlg.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"

SideMenuDlg::SideMenuDlg(QWidget* parent, bool trackPick)
    : QWidget(parent)
    , m_titleWgt(nullptr)
    , m_stack(new QStackedLayout)
{
    setFixedWidth(326);
    hide();
    m_tipLbl.setAlignment(Qt::AlignCenter);
    m_tipLbl.setWordWrap(true);
    // Runs before setupLayout because it only sets the label's text; it reads the current font
    // size for the line height.
    translate();
    setupLayout();
    if (trackPick)
        connect(Singleton<GraphMgr>::instance(), &GraphMgr::pickedModelChanged, this,
                &SideMenuDlg::onPickedModelChanged);
}

void SideMenuDlg::setTitle(const QString& title)
{
    m_titleWgt.setTitle(title);
}

void SideMenuDlg::moveByArrowPos(QPoint p)
{
    // Example: an arrow position of (800, 300) with the width of 326 puts the top-left at (474,
    // 253).
    move(p.x() - width(), p.y() - 47);
}

bool SideMenuDlg::isTipShown() const
{
    return m_stack->currentWidget() == &m_tipPage;
}

void SideMenuDlg::translate()
{
    // The line height is 1.5 times the first font pixel size, so 16 pixels gives 24.
    const int lineHeight = Singleton<UiStateMgr>::instance()->fontPixels()[0] * 3 / 2;
    m_tipLbl.setText(QStringLiteral("<style>p{line-height:%1px}</style><p>%2</p>")
                         .arg(lineHeight)
                         .arg(TextMgr::text(Tx559_NoModelsSelectedSelect)));
}

void SideMenuDlg::setupLayout()
{
    auto* tipLayout = new QVBoxLayout(&m_tipPage);
    tipLayout->addStretch(2);
    tipLayout->addWidget(&m_tipLbl);
    tipLayout->addStretch(3);

    auto* titleLayout = new QVBoxLayout(&m_titleWgt);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    // This gap keeps the controls below the band where the arrow is drawn, from y 41 to 53.
    titleLayout->addSpacing(41);
    titleLayout->addLayout(m_stack);
    m_stack->addWidget(&m_tipPage);
    m_stack->addWidget(&m_content);
    // Content is shown first; a tracking panel switches to the tip only on the first
    // pickedModelChanged.
    m_stack->setCurrentWidget(&m_content);

    auto* layout = new QHBoxLayout(this);
    // The 6-pixel right margin leaves room for the arrow, which reaches 5 pixels past the title
    // widget.
    layout->setContentsMargins(0, 0, 6, 0);
    layout->addWidget(&m_titleWgt);
}

void SideMenuDlg::onPickedModelChanged()
{
    const bool picked = Singleton<GraphMgr>::instance()->getPickedModelCnt() != 0;
    m_stack->setCurrentWidget(picked ? &m_content : &m_tipPage);
}

void SideMenuDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Accepting stops the event from propagating to the widgets under the panel.
    event->accept();
}

void SideMenuDlg::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    event->accept();
}

void SideMenuDlg::paintEvent(QPaintEvent*)
{
    const int t = m_titleWgt.width();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath arrow;
    // Starting at t − 1 makes the arrow overlap the title widget's edge by one pixel, so no seam
    // shows.
    arrow.moveTo(t - 1, 41);
    arrow.lineTo(t + 5, 47);
    arrow.lineTo(t - 1, 53);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

void SideMenuDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}
