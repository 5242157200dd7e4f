#ifndef APP_ADDLG_H
#define APP_ADDLG_H

#include <QCheckBox>
#include <QDialog>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "back/online/AdMgr.h"
#include "kit/ImgPushBtn.h"

// The advert window: frameless, filled with the advert's image, which opens
// the advert's link when clicked; a close button at the top right and, for an
// advert the user may switch off, a check box at the bottom right.
class AdDlg : public QDialog, public AdPresenter {
    Q_OBJECT
public:
    explicit AdDlg(QWidget* parent);

    // An advert fills at most a screen: a few megapixels; a larger picture is
    // not decoded (nor shown).
    static constexpr qint64 kMaxAdvertPixels = 4 * 1024 * 1024;

    using QDialog::exec;
    // Shows the advert modally and records the showing; 0, and nothing shown,
    // without a link or a loadable image.
    int exec(const AdItem& item) override;
    // The link and image name of an advert in the settings' language.
    static bool matchLanLoc(const AdItem& item, QString& url, QString& img);
    // The window for an image of base size at a font level, fitted into the
    // available area; button is the close button's side.
    static QSize fitSize(const QSize& base, int level, const QSize& available, int& button);

    QCheckBox* disableBox() { return &m_disableChk; }
    ImgPushBtn* closeButton() { return &m_closeBtn; }

public slots:
    void adjustWndSize(int size, int* pixels);
    void onDisableChanged(int state);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();

    QString m_url;
    QPixmap m_pix;
    ImgPushBtn m_closeBtn;
    QCheckBox m_disableChk;
    AdItem m_item;
};

#endif
