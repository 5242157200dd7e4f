/*
 * Sets up the process around the event loop. Qt messages and library log lines go to standard
 * output, and standard output can be moved to a log file. It also prunes old printer logs, applies
 * the stored language and shows an error box for exceptions that escape a body of work.
 */
#include "Startup.h"

#include <QDebug>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <new>
#include <typeinfo>
#include <unistd.h>

#include "com/Com.h"
#include "back/core/ConfigMgr.h"
#include "kit/MsgBox.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"

void onShowMsg(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.startsWith(QLatin1String("QGLShader::link: \"No errors.")))
        return;
    QByteArray line = text.toUtf8();
    line += '\n';
    // One write per message: lines of several threads do not interleave.
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

void useStoredLanguage()
{
    ConfigMgr::useLanguage(Singleton<ConfigMgr>::instance()->language);
}

void onLibraryLog(void*, const char* text)
{
    QString line = QString::fromUtf8(text);
    // Trailing newlines are stripped because onShowMsg adds one of its own; otherwise the log
    // would get blank lines.
    while (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    qInfo().noquote() << line;
}

void onException(const std::exception* exception)
{
    QString text;
    // typeid of the dereferenced pointer gives the dynamic type, so only an exact std::bad_alloc
    // gets the out-of-memory text; a type derived from it shows its what().
    if (!exception)
        text = tryTs(Tx672_UnknownError, "unknown error");
    else if (typeid(*exception) == typeid(std::bad_alloc))
        text = tryTs(Tx641_OutOfMemory, "out of memory");
    else
        text = QString::fromLatin1(exception->what());
    MsgBox::critical(nullptr, tryTs(Tx13_Error, "error"), text);
}

bool reopenPrintf()
{
    const QString path = Utils::joinPath(Singleton<PathMgr>::instance()->tempDir(), "ui.log");
    // Opened first and only then put in place of standard output: a failure
    // leaves standard output working. A link planted under the name is refused.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Output still buffered for the old target is written out before the descriptor is replaced.
    std::fflush(stdout);
    // The duplicate on standard output keeps the file open, which is why fd can be closed right
    // after.
    const bool moved = ::dup2(fd, STDOUT_FILENO) >= 0;
    ::close(fd);
    if (!moved)
        return false;
    // Unbuffered, so each printf reaches the file at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("Linux\n");
    // Example: with 8-byte pointers this prints "64 bits".
    std::printf("version %s, %d bits\n", ConfigMgr::kVersion, int(sizeof(void*) * 8));
    return true;
}

void clearOldPrinterLogs()
{
    const std::string dir = QFile::encodeName(Singleton<PathMgr>::instance()->tempDir()).toStdString();
    // 7 * 86400 is one week in seconds (604800).
    com::Com::clear_log(dir, 7 * 86400);
    com::Com::cap_logs(dir, com::Com::kLogTotalBytes);
}

int runGuarded(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        onException(&e);
    } catch (...) {
        onException(nullptr);
    }
    return 1;
}
