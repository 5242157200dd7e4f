#ifndef APP_STARTUP_H
#define APP_STARTUP_H

#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>

// The process frame around the event loop.

// Qt's messages, one line each on standard output (the log); the shader
// linker's "no errors" report is dropped.
void onShowMsg(QtMsgType type, const QMessageLogContext& context, const QString& text);
// The libraries' log lines, passed on as Qt messages (so into the log).
void onLibraryLog(void* user, const char* text);
// The last-resort error box; null stands for an exception of another type.
void onException(const std::exception* exception);
// Points standard output at "ui.log" in the temporary folder (rewritten) and
// writes the platform and version lines. Standard output is left as it was
// when the log cannot be opened.
bool reopenPrintf();
// Printer connection logs of earlier runs in the temporary folder: those older than a
// week go, and the rest are kept to the printer library's total.
void clearOldPrinterLogs();
// Hands the stored language to the text table: called before the first text is
// shown, so the window opens in it.
void useStoredLanguage();
// Runs body; an exception escaping it is shown by onException, and the result
// is then 1, so that a failed start never looks like a clean exit.
int runGuarded(const std::function<int()>& body);

#endif
