#ifndef APP_APPLICATION_H
#define APP_APPLICATION_H

#include <QApplication>
#include <QString>

// The application object: the application-wide style sheet (the base rules
// with the menu text colours filled in, then the font rules of the current
// font level, applied again whenever the level changes).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Sets the style sheet of the running application (qApp) and keeps it
    // following the font level; file dialogs' columns then follow their texts.
    static void initialize();
    // The base rules with their two placeholders, %1 and %2 (the menu text
    // colours, enabled and disabled) unfilled.
    static QString getBaseStyleSheet();
    // Registers the resource images of the application library (a static
    // library's resources are not registered by themselves).
    static void initResources();

protected:
    // The system's file-open event hands its path to LoadDlgMgr unchecked.
    bool event(QEvent* event) override;
};

// Renews the application's font rules after a language change.
class LanguageFontFilter : public QObject {
public:
    LanguageFontFilter(const QString& base, QObject* parent) : QObject(parent), m_base(base) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_base;
};

#endif
