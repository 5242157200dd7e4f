/*
 * Shows one advert at a time in a frameless modal window painted with its image. exec stores the
 * item, resets the check box silently and calls translate. translate picks the link and image for
 * the settings' language, loads the image under a pixel cap and sizes the window. Only when both a
 * link and an image are present does exec record the show time, sync the advert settings and run
 * the dialog. fitSize scales the image by font level and shrinks it to the screen, and
 * adjustWndSize fixes the window to that size and pins the close button to the top-right corner.
 */
#include "online/AdDlg.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"

AdDlg::AdDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_closeBtn(40, 40, ":/ad-close", ":/ad-closePress", ":/ad-closePress", QString())
{
    setMouseTracking(true);
    // A hand over the image (a click opens the link), an arrow over the box.
    setCursor(Qt::PointingHandCursor);
    m_closeBtn.setParent(this);
    m_disableChk.setCursor(Qt::ArrowCursor);
    m_disableChk.setStyleSheet("background-color: whitesmoke; color: dimgray;");
    setupLayout();
    connectEvent();
}

void AdDlg::setupLayout()
{
    auto* layout = new QVBoxLayout(this);
    // The stretch pushes the check box down to the bottom edge.
    layout->addStretch();
    layout->addWidget(&m_disableChk, 0, Qt::AlignRight);
}

void AdDlg::connectEvent()
{
    connect(&m_closeBtn, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(&m_disableChk, &QCheckBox::stateChanged, this, &AdDlg::onDisableChanged);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int* pixels, QObject*) { adjustWndSize(size, pixels); });
}

bool AdDlg::matchLanLoc(const AdItem& item, QString& url, QString& img)
{
    return AdMgr::matchLanLoc(item, Singleton<ConfigMgr>::instance()->language, url, img);
}

int AdDlg::exec(const AdItem& item)
{
    m_item = item;
    m_disableChk.setVisible(item.canDisable);
    // Signals are blocked so that resetting the box to unchecked does not reach AdMgr::setDisabled
    // for this item.
    m_disableChk.blockSignals(true);
    m_disableChk.setChecked(false);
    m_disableChk.blockSignals(false);
    // Both are cleared first, so a failed match or load in translate leaves them empty and the
    // check below returns 0 instead of showing the previous advert.
    m_url.clear();
    m_pix = QPixmap();
    translate();
    if (m_url.isEmpty() || m_pix.isNull())
        return 0;
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // The show time is keyed by the advert's id and synced before the dialog runs.
    config->lastShowTimeMap[item.id] = QDateTime::currentDateTime();
    ConfigMgr::syncAd();
    return QDialog::exec();
}

void AdDlg::translate()
{
    QString url;
    QString img;
    if (!matchLanLoc(m_item, url, img))
        return;
    m_url = url;
    // The declared size is read first: a picture bomb is never decoded.
    QImage image;
    m_pix = Utils::readImage(Utils::joinPath(Singleton<PathMgr>::instance()->adDir(), img), kMaxAdvertPixels, image)
                ? QPixmap::fromImage(image)
                : QPixmap();
    const UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    // Sizes the window for the new image at the current font level; the pixel table is passed
    // along, but adjustWndSize ignores it.
    adjustWndSize(ui->fontSize(), const_cast<int*>(ui->fontPixels()));
    m_disableChk.setText(TextMgr::text(Tx557_DonTShowThis));
}

QSize AdDlg::fitSize(const QSize& base, int level, const QSize& available, int& button)
{
    // Level 1 scales by 1.5 with a 60-pixel button, level 2 by 2.0 with 80, and any other level
    // keeps 1.0 and 40.
    double scale = 1.0;
    button = 40;
    if (level == 1) {
        scale = 1.5;
        button = 60;
    } else if (level == 2) {
        scale = 2.0;
        button = 80;
    }
    int w = qRound(base.width() * scale);
    int h = qRound(base.height() * scale);
    // Each shrink keeps the aspect ratio and uses 64-bit products to avoid int overflow. Example:
    // 800x600 at level 2 gives 1600x1200. On a 1280x1000 area the width becomes 1280 and the
    // height 1200*1280/1600 = 960, which already fits.
    if (w > available.width()) {
        h = int(qint64(h) * available.width() / w);
        w = available.width();
    }
    if (h > available.height()) {
        w = int(qint64(w) * available.height() / h);
        h = available.height();
    }
    return QSize(w, h);
}

void AdDlg::adjustWndSize(int size, int* pixels)
{
    Q_UNUSED(pixels);
    // Without an image, 400x300 is used so that the window still gets a size.
    const QSize base = m_pix.isNull() ? QSize(400, 300) : m_pix.size();
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the area is twice the base, which every scale up to 2.0 fits, so
    // nothing is shrunk.
    const QSize available = screen ? screen->availableGeometry().size() : base * 2;
    int button = 40;
    const QSize wnd = fitSize(base, size, available, button);
    setFixedSize(wnd);
    m_closeBtn.setFixedSize(button, button);
    // Placed after the fixed size so the button sits flush with the new right edge; raise keeps it
    // above the layout's check box.
    m_closeBtn.move(wnd.width() - button, 0);
    m_closeBtn.raise();
}

void AdDlg::onDisableChanged(int state)
{
    // Any state other than fully checked clears the disabled mark.
    AdMgr::setDisabled(m_item.id, state == Qt::Checked);
}

void AdDlg::changeEvent(QEvent* event)
{
    // A hidden window is skipped because exec calls translate itself before showing.
    if (event->type() == QEvent::LanguageChange && isVisible())
        translate();
    QDialog::changeEvent(event);
}

void AdDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched over the whole window, with smoothing, because the window is the
    // image scaled by the font level.
    painter.drawPixmap(rect(), m_pix);
}

void AdDlg::mousePressEvent(QMouseEvent* event)
{
    // The close button and the check box take their own presses.
    // Only a web address goes to the system's opener (see Utils::isWebUrl).
    if (event->button() == Qt::LeftButton && Utils::isWebUrl(QUrl(m_url)))
        QDesktopServices::openUrl(QUrl(m_url));
    // The base handler still runs after the link is opened.
    QDialog::mousePressEvent(event);
}
