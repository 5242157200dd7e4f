/*
 * Validates a feedback mail's title and content against byte limits and collects the log files to
 * attach to it. The two checks return a TextId warning plus the number for its placeholder.
 * getLogFiles uses copyTail to shorten an oversized library log into a caller-owned temporary
 * file, which must outlive the sending.
 */
#include "back/online/FeedbackMail.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "back/base/Utils.h"

TextId FeedbackMail::checkTitle(const QString& title, int& arg)
{
    arg = 0;
    const QString subject = title.trimmed();
    if (subject.isEmpty())
        return Tx681_FeedbackTitleCanNot;
    // The limit counts UTF-8 bytes of the trimmed title, not characters: 30 characters of three
    // bytes each make 90 bytes, which is over 80.
    if (subject.toUtf8().size() > kTitleBytes) {
        arg = kTitleBytes;
        return Tx683_FeedbackTitleIsToo;
    }
    return TextIdCount;
}

TextId FeedbackMail::checkContent(const QString& plainText, int& arg)
{
    arg = 0;
    if (plainText.trimmed().isEmpty())
        return Tx682_FeedbackContentCanNot;
    // Emptiness is judged on the trimmed text, but the size on the untrimmed text, so surrounding
    // blanks count towards the limit.
    if (plainText.toUtf8().size() > kContentBytes) {
        arg = kContentBytes;
        return Tx684_FeedbackContentIsToo;
    }
    return TextIdCount;
}

void FeedbackMail::getLogFiles(const QString& tempDir, QStringList& files, QTemporaryFile& cut)
{
    const QString uiLog = Utils::joinPath(tempDir, "ui.log");
    if (QFileInfo::exists(uiLog))
        files << uiLog;
    const QFileInfoList logs =
        QDir(tempDir).entryInfoList({QStringLiteral("libcom-*.log")}, QDir::Files, QDir::NoSort);
    const QFileInfo* newest = nullptr;
    for (const QFileInfo& log : logs) {
        // With equal modification times the earlier entry stays; the pointer remains valid because
        // logs is not changed afterwards.
        if (!newest || log.lastModified() > newest->lastModified())
            newest = &log;
    }
    if (!newest)
        return;
    if (newest->size() <= kLogBytes) {
        files << newest->absoluteFilePath();
        return;
    }
    if (!cut.open())
        return;
    // Closing cut keeps its file on disk; the file goes only when the QTemporaryFile object is
    // destroyed.
    if (copyTail(newest->absoluteFilePath(), kLogBytes, cut))
        files << cut.fileName();
    cut.close();
}

bool FeedbackMail::copyTail(const QString& path, qint64 keep, QFile& out)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // A 10 MiB file with keep at 4 MiB is read from 6 MiB onwards; a shorter file is read from its
    // start.
    if (!in.seek(qMax<qint64>(0, in.size() - keep)))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 written = 0;
    while (written < keep) {
        const qint64 n = in.read(block.data(), qMin<qint64>(block.size(), keep - written));
        if (n <= 0)
            break;
        if (out.write(block.constData(), n) != n)
            return false;
        written += n;
    }
    // A file that yields fewer bytes than its size promised counts as a failed copy.
    return out.flush() && written == qMin(keep, in.size());
}
