#ifndef APP_KIT_TOOLTIPLBL_H
#define APP_KIT_TOOLTIPLBL_H

#include <QLabel>

// A label drawn as a grey balloon with a small arrow on one side.
class ToolTipLbl : public QLabel
{
public:
    enum TipPosition { TipNone = 0, TipLeft = 1, TipRight = 2, TipTop = 3, TipBottom = 4 };

    explicit ToolTipLbl(QWidget* parent);

    // Any value outside the named ones behaves as TipNone.
    void setTipPosition(TipPosition position);
    TipPosition tipPosition() const { return m_tipPosition; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TipPosition m_tipPosition = TipNone;
};

#endif
