/*
 * Draws the temperature chart. A background item paints shaded bands and grid lines under six
 * curves, which the plot fills from the current printer's cached temperatures. Curves 0 to 2 are
 * the current temperatures of the first nozzle, the second nozzle and the bed, drawn as
 * translucent filled areas. Curves 3 to 5 are the matching targets, drawn as stronger lines in the
 * same colours. A change to a printer starts a one-second timer, and a change to no printer (-1)
 * stops it and empties the chart.
 */
#include "printer/CtrlTempPlot.h"

#include <QPainter>
#include <QTimerEvent>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>

#include "back/base/TextMgr.h"
#include "back/printer/MultiComMgr.h"

// With 0 to 300 in steps of 50 there are 6 bands, so the factor is 50 / 6 + 100 = 108 in integer
// arithmetic: each band is drawn 8% darker than the one above it.
_CtrlTempBack::_CtrlTempBack(int yMin, int yMax, int yStep, int count)
    : QwtPlotItem(QwtText())
    , m_yMin(yMin)
    , m_yMax(yMax)
    , m_yStep(yStep)
    , m_count(count)
    , m_darken(50 / ((yMax - yMin) / yStep) + 100)
{
}

void _CtrlTempBack::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect) const
{
    painter->save();
    painter->setPen(QPen(Qt::white, 0, Qt::DashLine));
    QColor fill(Qt::lightGray);
    // Walks band tops from yMax down (300, 250, ..., 0). The 0.1 margin keeps yMin itself in the
    // loop, and the band below it is cut to the canvas by the intersection.
    for (double h = m_yMax; h > m_yMin - 0.1; h -= m_yStep) {
        const double top = yMap.transform(h);
        const double bottom = yMap.transform(h - m_yStep);
        QRectF band = canvasRect;
        band.setTop(top);
        band.setBottom(bottom);
        band = band.intersected(canvasRect);
        if (!band.isEmpty())
            painter->fillRect(band, fill);
        if (top >= canvasRect.top() && top <= canvasRect.bottom())
            painter->drawLine(QPointF(canvasRect.left(), top), QPointF(canvasRect.right(), top));
        fill = fill.darker(m_darken);
    }
    // One vertical line per tenth of the sample range: 180 / 10 = 18 gives lines at 0, 18, ...,
    // 180, eleven in all.
    const int step = m_count / 10;
    for (int v = 0; v < m_count + 0.1; v += step) {
        const int x = int(xMap.transform(v));
        painter->drawLine(x, int(yMap.transform(m_yMin)), x, int(yMap.transform(m_yMax)));
    }
    QFont font = painter->font();
    font.setPixelSize(m_fontPixel);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(int(xMap.transform(0)) + 2, int(yMap.transform(m_yMax)) + 14, TextMgr::text(Tx0_DegreeCelsius));
    painter->restore();
}

CtrlTempPlot::CtrlTempPlot(const QColor& c0, const QColor& c1, const QColor& c2)
    : m_back(new _CtrlTempBack(yMin, yMax, yStep, sampleCount))
{
    const QColor colours[3] = {c0, c1, c2};
    // Curve i and curve i + 3 share colour i % 3. Alpha 72 with a brush makes the filled areas,
    // and alpha 192 without one makes the target lines.
    for (int i = 0; i < 6; ++i) {
        m_curves[i] = new QwtPlotCurve;
        m_curves[i]->setRenderHint(QwtPlotItem::RenderAntialiased);
        QColor colour = colours[i % 3];
        colour.setAlpha(i < 3 ? 72 : 192);
        m_curves[i]->setPen(QPen(colour, 0, Qt::SolidLine));
        if (i < 3)
            m_curves[i]->setBrush(QBrush(colour));
        else
            m_curves[i]->setBrush(Qt::NoBrush);
    }
    // The left extruder's curves join for two-tool printers only.
    for (int i : {0, 2, 3, 5})
        m_curves[i]->attach(this);
    canvas()->setStyleSheet(QStringLiteral("border: none;"));
    plotLayout()->setAlignCanvasToScales(true);
    m_back->attach(this);
    setAxisScale(QwtPlot::yLeft, yMin, yMax, yStep);
    setAxisScale(QwtPlot::xBottom, 0, sampleCount);
    enableAxis(QwtPlot::xBottom, false);
    // One more than sampleCount, because sample() appends before it drops the oldest value.
    for (QVector<double>* v : {&m_x, &m_series[0], &m_series[1], &m_series[2], &m_series[3], &m_series[4],
                               &m_series[5]})
        v->reserve(sampleCount + 1);
}

CtrlTempPlot::~CtrlTempPlot()
{
    // The plot deletes the items attached to it; the second tool's curves are
    // detached on one-tool printers and are ours to delete.
    for (QwtPlotCurve* curve : m_curves)
        if (curve->plot() == nullptr)
            delete curve;
}

void CtrlTempPlot::onCurrentConnectionChanged(int id)
{
    // While sampling, only a change to no printer acts. A change to another printer keeps the
    // timer, the series and the attached curves as they are.
    if (m_timerId != 0) {
        if (id == -1) {
            killTimer(m_timerId);
            m_timerId = 0;
            m_x.clear();  // keeps the capacity
            for (QVector<double>& s : m_series)
                s.clear();
            replot();
        }
        return;
    }
    if (id == -1)
        return;
    const bool twoTools = Singleton<MultiComMgr>::instance()->datCurrent().info.toolCount == 2;
    // Curves 1 and 4 are the second nozzle's current and target; they are shown only when the new
    // printer reports two tools.
    for (int i : {1, 4}) {
        if (twoTools)
            m_curves[i]->attach(this);
        else
            m_curves[i]->detach();
    }
    m_timerId = startTimer(1000, Qt::CoarseTimer);
}

void CtrlTempPlot::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QwtPlot::timerEvent(event);
        return;
    }
    sample();
}

void CtrlTempPlot::sample()
{
    const ComTemp& t = Singleton<MultiComMgr>::instance()->datCurrent().temp;
    const int values[6] = {t.nozzle0, t.nozzle1, t.bed, t.nozzle0Target, t.nozzle1Target, t.bedTarget};
    for (int i = 0; i < 6; ++i)
        m_series[i].append(double(values[i]));
    // x runs 0, 1, ..., 179 while the chart fills. After that, each reading drops the oldest value
    // of every series, so all series stay as long as m_x and the chart scrolls left.
    if (m_x.size() < sampleCount) {
        m_x.append(double(m_x.size()));
    } else {
        for (QVector<double>& s : m_series)
            s.removeFirst();
    }
    replot();
}

void CtrlTempPlot::replot()
{
    for (int i = 0; i < 6; ++i)
        m_curves[i]->setSamples(m_x, m_series[i]);
    QwtPlot::replot();
}

void CtrlTempPlot::onFontSizeChanged(int size, int* pixels)
{
    // Size 0 gives the small chart and any other size one 1.5 times as large. pixels[0] must
    // exist; it sizes both the axis labels and the unit sign.
    if (size == 0)
        setFixedSize(470, 165);
    else
        setFixedSize(705, 247);
    QFont font = axisFont(QwtPlot::yLeft);
    font.setPixelSize(pixels[0]);
    setAxisFont(QwtPlot::yLeft, font);
    m_back->setFontPixel(pixels[0]);
    replot();
}
