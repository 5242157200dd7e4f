#ifndef APP_WORKSPACE_MODELLISTWGT_H
#define APP_WORKSPACE_MODELLISTWGT_H

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QWidget>

#include <memory>

#include "kit/ToolTipLbl.h"
#include "kit/GBaseWgt.h"

namespace graph {
class Model;
}

// The model list button at the top left of the 3D view, with a balloon tool
// tip to its right. Clicks and wheel turns over it stay on it.
class ModelBtnWgt : public QWidget
{
    Q_OBJECT
public:
    explicit ModelBtnWgt(QWidget* parent);
    ~ModelBtnWgt() override;

    void translate();
    // The button only (the widget keeps taking the mouse).
    void setEnabled(bool enabled);

    QPushButton* button() { return &m_btn; }
    ToolTipLbl* toolTip() { return &m_tipLbl; }

signals:
    void modelBtnClicked();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPushButton m_btn;
    ToolTipLbl m_tipLbl;
};

// A row of the model list, holding its model.
class ModelListItem : public QListWidgetItem
{
public:
    ModelListItem(const QString& text, const std::shared_ptr<graph::Model>& model);
    ~ModelListItem() override;

    std::shared_ptr<graph::Model> model() const { return m_model; }
    const graph::Model* modelPtr() const { return m_model.get(); }

private:
    std::shared_ptr<graph::Model> m_model;
};

// Draws no focus rectangle.
class ListProxyStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// "Model ( n )": the scene's models by name, its selection and the scene's
// picked models kept equal both ways while it is shown; adds, deletes and
// renames models.
class ModelListWgt : public GBaseWgt
{
    Q_OBJECT
public:
    explicit ModelListWgt(QWidget* parent);

    void addListItem(std::shared_ptr<graph::Model> model, const QString& name);
    void updateListWidget();

    QLabel* titleLabel() { return &m_titleLbl; }
    QPushButton* addButton() { return &m_addBtn; }
    QPushButton* deleteButton() { return &m_deleteBtn; }
    QListWidget* listWidget() { return &m_list; }
    QMenu* contextMenu() { return &m_menu; }
    QAction* renameAction() { return &m_renameAction; }
    bool isSlicing() const { return m_slicing; }

public slots:
    void selectionChanged();
    void customContextMenuRequested(const QPoint& pos);
    void updateStatus();
    void modelCountChanged();
    void onDeleteBtnClicked();
    void onRename();
    void onSliceStarted();
    void onSliceFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Drops the rows: a hidden list does not follow the scene, and its rows
    // would keep deleted models alive.
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initWidget();
    void connectEvent();
    void setupLayout();
    void translate();
    // The one selected row, or null.
    ModelListItem* singleSelected() const;

    bool m_slicing = false;
    // Set while the list's own selection goes to the scene: the scene then
    // picks exactly the selected rows, so there is nothing to bring back.
    bool m_selecting = false;
    QLabel m_titleLbl;
    QPushButton m_addBtn;
    QPushButton m_deleteBtn;
    QListWidget m_list;
    QMenu m_menu;
    QAction m_renameAction;
};

#endif
