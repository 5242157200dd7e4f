#ifndef APP_PRINTER_CTRLJOGIMGWGT_H
#define APP_PRINTER_CTRLJOGIMGWGT_H

#include <QString>
#include <QWidget>

class ImgPushBtn;

// The jog pad: six image buttons for X+, X-, Y+, Y-, Z+ and Z- placed over a
// picture of the current printer. It sends nothing itself; its signals carry
// the jog type (0 X+, 1 X-, 2 Y+, 3 Y-, 4 Z+, 5 Z-).
class CtrlJogImgWgt : public QWidget {
    Q_OBJECT
public:
    CtrlJogImgWgt();

    // Background, pad size and button places for a machine id.
    void setImgLayout(int machineId);
    ImgPushBtn* button(int jogType) const { return m_btns[jogType]; }
    // The background picture's resource; empty until the first machine
    // information of a current printer.
    const QString& background() const { return m_background; }

signals:
    void clickJog(int type);
    void startPressJog(int type);
    void stopPressJog();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void connectEvent();

    ImgPushBtn* m_btns[6];
    QString m_background;
};

#endif
