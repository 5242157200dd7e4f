#ifndef APP_PREVIEW_GPREVIEWDETAILWGT_H
#define APP_PREVIEW_GPREVIEWDETAILWGT_H

#include <QLabel>
#include <QWidget>

#include "GraphTypes.h"
#include "kit/GBaseWgt.h"

class TaskBase;

// One row of the legend: a colour swatch and its text.
class GColorItem : public QWidget
{
public:
    explicit GColorItem(QWidget* parent = nullptr);

    // A colour name such as "#00c063".
    void setColor(const QString& color);
    void setText(const QString& text);

    QLabel* swatch() { return &m_swatch; }
    QLabel* textLabel() { return &m_text; }

private:
    QLabel m_swatch;
    QLabel m_text;
};

// The legend of the G-code preview: which colour stands for what in the
// current show mode (line kinds, extruders, the file's layer heights, speeds).
// In the layer-height mode it also hands the scene the height range its
// colours are spread over.
class GPreviewDetailWgt : public GBaseWgt
{
    Q_OBJECT
public:
    static constexpr int RowCount = 13;

    explicit GPreviewDetailWgt(QWidget* parent);

    Q_INVOKABLE void adjustSize();

    graph::GcodeRenderMode showMode() const { return m_showMode; }
    QLabel* titleLabel() { return &m_title; }
    GColorItem* row(int i) { return &m_rows[i]; }

signals:
    void sizeChanged();

public slots:
    void onGcodeShowModeChanged(graph::GcodeRenderMode mode);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void updateHeightLegend();
    void onTaskFinished(TaskBase* task);

    graph::GcodeRenderMode m_showMode = graph::GcodeRenderMode(0);
    QLabel m_title;
    GColorItem m_rows[RowCount];
};

#endif
