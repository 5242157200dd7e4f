#ifndef APP_PRINTER_CTRLTEMPPLOT_H
#define APP_PRINTER_CTRLTEMPPLOT_H

#include <QColor>
#include <QVector>

#include <qwt_plot.h>
#include <qwt_plot_item.h>

class QwtPlotCurve;

// The chart's background: shaded bands with a dashed grid and the unit sign.
class _CtrlTempBack : public QwtPlotItem {
public:
    _CtrlTempBack(int yMin, int yMax, int yStep, int count);
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    void setFontPixel(int pixel) { m_fontPixel = pixel; }
    int darkenFactor() const { return m_darken; }

private:
    int m_yMin;
    int m_yMax;
    int m_yStep;
    int m_count;
    int m_darken;
    int m_fontPixel = 12;
};

// Charts the current printer's current and target temperatures of its three
// heaters over the last 180 seconds, sampled once a second from the cached
// record. Current temperatures are filled areas, targets lines.
class CtrlTempPlot : public QwtPlot {
public:
    CtrlTempPlot(const QColor& c0, const QColor& c1, const QColor& c2);
    ~CtrlTempPlot() override;

    // Called by the panel on every change of the current printer.
    void onCurrentConnectionChanged(int id);
    void onFontSizeChanged(int size, int* pixels);
    void replot() override;

    // Test and benchmark access: the x values, a curve's series (0 to 5),
    // the curves and whether sampling runs.
    const QVector<double>& xValues() const { return m_x; }
    const QVector<double>& series(int curve) const { return m_series[curve]; }
    QwtPlotCurve* curve(int i) const { return m_curves[i]; }
    bool sampling() const { return m_timerId != 0; }
    // One sampling step, as the timer runs it.
    void sample();

    static constexpr int yMin = 0;
    static constexpr int yMax = 300;
    static constexpr int yStep = 50;
    static constexpr int sampleCount = 180;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int m_timerId = 0;
    QVector<double> m_x;
    QVector<double> m_series[6];
    QwtPlotCurve* m_curves[6];
    _CtrlTempBack* m_back;
};

#endif
