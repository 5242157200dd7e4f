#ifndef APP_FEEDBACKMAIL_H
#define APP_FEEDBACKMAIL_H

#include <QString>
#include <QStringList>

#include "back/base/TextId.h"

class QFile;
class QTemporaryFile;

// The feedback mail's rules and its log attachments.
class FeedbackMail {
public:
    static constexpr int kTitleBytes = 80;
    static constexpr int kContentBytes = 3000;
    static constexpr int kMaxFiles = 3;
    static constexpr qint64 kMaxFileBytes = 10485760;
    static constexpr qint64 kLogBytes = 4194304;

    // Why a title and plain-text content cannot be sent: the TextId of the
    // warning and the number for its %1 (0 for none); TextIdCount when they can.
    static TextId checkTitle(const QString& title, int& arg);
    static TextId checkContent(const QString& plainText, int& arg);

    // Appends the logs of tempDir: "ui.log" and the printer library's newest
    // "libcom-*.log", the latter cut into cut (which is opened for it) to its
    // last kLogBytes bytes when it is longer.
    static void getLogFiles(const QString& tempDir, QStringList& files, QTemporaryFile& cut);
    // Copies the last keep bytes of path into out (open for writing); whether
    // all of them were written.
    static bool copyTail(const QString& path, qint64 keep, QFile& out);
};

#endif
