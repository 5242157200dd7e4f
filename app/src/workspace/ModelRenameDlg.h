#ifndef APP_WORKSPACE_MODELRENAMEDLG_H
#define APP_WORKSPACE_MODELRENAMEDLG_H

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A model's file name in one field: OK takes any non-empty text as it stands.
class ModelRenameDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ModelRenameDlg(QWidget* parent);

    void setName(const QString& name);
    const QString& name() const { return m_name; }

    QLineEdit* lineEdit() { return &m_edit; }
    QPushButton* okButton() { return &m_okBtn; }
    QPushButton* cancelButton() { return &m_cancelBtn; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onOk();

private:
    void translate();

    QString m_name;
    QLabel m_label;
    QLineEdit m_edit;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
};

#endif
