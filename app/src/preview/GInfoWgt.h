#ifndef APP_PREVIEW_GINFOWGT_H
#define APP_PREVIEW_GINFOWGT_H

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "back/base/TextId.h"

class TaskBase;

// The grid of slice settings a previewed file carries in its header comments
// (machine, materials, layer height, shells, fill, speeds, temperatures),
// hanging under the estimate panel like a speech bubble. A value the header
// lacks is shown empty.
class GInfoDetailWgt : public QWidget
{
public:
    static constexpr int RowCount = 12;

    explicit GInfoDetailWgt(QWidget* parent = nullptr);

    void setLeftVisible(bool visible);
    void setRightVisible(bool visible);
    bool leftVisible() const { return m_leftVisible; }
    bool rightVisible() const { return m_rightVisible; }

    // The text followed by " :".
    static QString appendColon(TextId id);

    QLabel* title(int row) { return &m_labels[2 * row]; }
    QLabel* value(int row) { return &m_labels[2 * row + 1]; }

    // The values from the previewed file's header.
    void updateInfos();
    // Which rows show and the titles that depend on the extruders in use.
    void updateWidgets();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void translate();
    void onTaskFinished(TaskBase* task);

    bool m_leftVisible = true;
    bool m_rightVisible = true;
    QLabel m_labels[2 * RowCount];
    QGridLayout m_layout;
};

// The estimate panel of the G-code preview: the previewed file's name, the
// print time and each extruder's filament as weight and length; its small
// button opens the grid of the settings the file was sliced with.
class GInfoWgt : public QWidget
{
    Q_OBJECT
public:
    explicit GInfoWgt(QWidget* parent);

    Q_INVOKABLE void adjustSize();

    // Grams of a filament volume in cm³ of the named material; 0 for a name
    // the material table does not hold.
    static float calcWeight(float volume, const QString& material);
    // "N Minutes" up to an hour, "H Hours M Minutes" beyond (rounded minutes),
    // each unit in the singular for one.
    static QString estimateTimeText(float minutes);

    // The summary from the preview model.
    void updateWidgets();
    void updateGcodeName();
    void updateEstimateTime(float minutes);

    QLabel* title(int row) { return &m_titleLbls[row]; }
    QLabel* value(int row) { return &m_valueLbls[row]; }
    QPushButton* moreButton() { return &m_moreBtn; }
    GInfoDetailWgt* detail() { return &m_detail; }

signals:
    void sizeChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void onTaskFinished(TaskBase* task);
    void onUiModeChanged(int mode);
    void onMoreToggled(bool checked);
    void queueAdjustSize();

    bool m_previewName = false;
    QLabel m_titleLbls[4];
    QLabel m_valueLbls[4];
    QPushButton m_moreBtn;
    GInfoDetailWgt m_detail;
};

#endif
