#ifndef APP_PRINTER_MACHINEDETAILDLG_H
#define APP_PRINTER_MACHINEDETAILDLG_H

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "back/printer/ComResults.h"

class FileInfoTabWidget;
class PictureTransmission;
class QLabel;
class QListWidget;
class QPushButton;

// The detail window of one connected network printer: its picture, name and
// address; while it does not print, its stored files with a preview for each
// ".gx" file and the start of a chosen one; while it prints, the print tabs;
// at all times its light and camera. Closing only hides it; a hidden dialog
// still follows its printer. The files are plain items of the list's model
// (no widget per row), at most maxListedFiles of them, so that any count a
// printer reports shows at once.
class MachineDetailDlg : public QDialog {
    Q_OBJECT
public:
    MachineDetailDlg(int id, QWidget* parent);
    ~MachineDetailDlg() override;

    // Re-reads the cached state: asks for the file list, or shows the print
    // tabs while a print is active.
    void checkPrintStatus(int id);

    // The resource of the machine picture for a picture number, USB product
    // id or network machine code.
    static QString getMachineIcon(unsigned short number);
    static bool isGxFile(const QString& name);
    static QString removePathForFileName(const QString& name);
    // The path Print asks the printer for: a name the printer reported with
    // its drive ("0:/user/a/b.gx") as it is, any other in the user folder.
    static QString printerPath(const QString& reported);

    // A printer may report any number of names: the list shows this many.
    static constexpr int maxListedFiles = 5000;
    // Names longer than this show this many characters and "...".
    static constexpr int maxShownChars = 20;
    static void setStyleSheetForBtn(QPushButton& button, const QString& normal, const QString& hover,
                                    const QString& press);

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* addressLabel() const { return m_addressLabel; }
    QLabel* listTitleLabel() const { return m_listTitleLabel; }
    QListWidget* fileList() const { return m_fileList; }
    FileInfoTabWidget* printTabs() const { return m_printTabs; }
    QPushButton* printButton() const { return m_printBtn; }
    QPushButton* lightButton() const { return m_lightBtn; }
    QPushButton* cameraButton() const { return m_cameraBtn; }
    QPushButton* snapButton() const { return m_snapBtn; }
    QPushButton* refreshButton() const { return m_refreshBtn; }
    QLabel* videoLabel() const { return m_videoLabel; }
    QLabel* messageLabel() const { return m_messageLabel; }
    // Says that the list was cut; hidden otherwise.
    QLabel* listNoteLabel() const { return m_listNoteLabel; }
    const QStringList& fileNames() const { return m_fileNames; }
    const QList<QPixmap>& fileIcons() const { return m_fileIcons; }
    QString iconResource() const { return m_iconResource; }
    bool lightOn() const { return m_lightOn; }
    bool lightPending() const { return m_lightPending; }
    bool cameraOn() const { return m_cameraOn; }
    PictureTransmission* transmission() const { return m_transmission; }

public slots:
    void onCameraOn();
    void onDatStatusUpdated(int id);
    void onGetFileInfoDone(int id, ComFileInfo ret);
    void onGetFileListDone(int id, ComFileList ret);
    void onLightOn();
    void onPrint();
    void onRefreshFileList();
    void onVideoOn();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void setStyleSheet();
    void setupLayout();
    void connectEvent();
    void lightInit();
    void setLightLook(bool on);
    void addItems();
    // The picture of row and of its entry.
    void setFileIcon(int row, const QPixmap& picture);
    void updateFileIcon();
    void requestFileList(int id);

    QLabel* m_iconLabel;
    QLabel* m_nameLabel;
    QLabel* m_addressLabel;
    QLabel* m_listTitleLabel;
    QListWidget* m_fileList;
    FileInfoTabWidget* m_printTabs;
    QPushButton* m_printBtn;
    QPushButton* m_lightBtn;
    QPushButton* m_cameraBtn;
    QPushButton* m_snapBtn;
    QPushButton* m_refreshBtn;
    QLabel* m_videoLabel;
    QLabel* m_messageLabel;
    QLabel* m_listNoteLabel;
    QStringList m_fileNames;
    QList<QPixmap> m_fileIcons;
    QStringList m_backupNames;
    QList<QPixmap> m_backupIcons;
    int m_id;
    bool m_isPrinting = false;
    bool m_lightOn = false;
    bool m_cameraOn = false;
    bool m_lightPending = false;
    PictureTransmission* m_transmission;
    int m_iconIndex = 0;
    std::shared_ptr<std::vector<QString>> m_remoteList;
    bool m_remotePrintPending = false;

    // The printer names behind the kept list, and its note, restored with it.
    std::shared_ptr<std::vector<QString>> m_backupRemote;
    QString m_backupNote;
    // A list request is on its way; previews wait for its answer.
    bool m_listPending = false;
    // Preview requests not yet answered, oldest first: the list generation
    // they were asked for and their entry. Answers come in request order.
    std::deque<std::pair<int, int>> m_previewRequests;
    int m_listGeneration = 0;
    QString m_iconResource;
};

#endif
