#ifndef APP_FILES_RECENTMENUS_H
#define APP_FILES_RECENTMENUS_H

#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>

// The most recently used entries of one settings list (the last element is
// the newest), shown newest first above a separator and a clear action. The
// menu edits the settings' own list and writes the history group after every
// change. An entry's action keeps the entry itself as its data: the shown
// text has "&" doubled (and a platform may add its own accelerators), so the
// text is never read back as the entry.
class RecentMenu : public QMenu
{
    Q_OBJECT
public:
    static const int kMaxCnt = 15;

    // The entries the menu shows, top first (the data of its entry actions).
    QStringList entries() const;
    QAction* clearAction() { return &m_clearAction; }
    // The action of an entry, or null.
    QAction* entryAction(const QString& entry) const;

protected:
    RecentMenu(QWidget* parent, QStringList* list);

    // Records t as the newest entry.
    void add(const QString& t);
    // Drops t when it is listed.
    void remove(const QString& t);
    // Empties the list and the menu.
    void clear();
    virtual void translate() = 0;
    // An entry's action was triggered.
    virtual void onEntryTriggered(const QString& entry) = 0;
    void changeEvent(QEvent* event) override;

private:
    void addEntryAction(const QString& t);
    void removeEntryAction(const QString& t);
    void limitActionCnt();

    QStringList* m_list;
    QAction m_clearAction;
    QAction* m_separator = nullptr;
};

// Recently opened models, projects, G-code files and images, and saved
// projects; a file that fails to load is not listed (and leaves the list when
// it fails again from it). A click opens the file again through the file
// front end.
class RecentFileMenu : public RecentMenu
{
    Q_OBJECT
public:
    explicit RecentFileMenu(QWidget* parent);

public slots:
    void addFile(const QString& fileName);
    void removeFile(const QString& fileName);

private slots:
    void clearFile();

protected:
    void translate() override;
    void onEntryTriggered(const QString& entry) override;
};

// Recently connected network printers as "address:port"; a click asks for a
// connection to that address.
class RecentIPPortMenu : public RecentMenu
{
    Q_OBJECT
public:
    explicit RecentIPPortMenu(QWidget* parent);

public slots:
    void addIpPort(const QString& ipPort);
    void clearIpPort();

signals:
    void ipPortClicked(const QString& ipPort);

protected:
    void translate() override;
    void onEntryTriggered(const QString& entry) override;
};

#endif
