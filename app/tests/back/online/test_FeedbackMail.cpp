// The feedback mail's limits and its log attachments.
#include "back/online/FeedbackMail.h"

#include <QDateTime>
#include <QTemporaryFile>

#include "OnlineTestKit.h"

TEST(FeedbackMail, TitleLimitIsEightyBytesOfUtf8)
{
    const QString threeBytes = QString::fromUtf8("\xE4\xB8\xAD");
    struct Case {
        const char* name;
        QString title;
        TextId text;
        int arg;
    };
    // The limit counts UTF-8 bytes after spaces at both ends are trimmed: 26 three-byte characters
    // are 78 bytes and pass, 27 are 81 bytes and fail. TextIdCount means no error, and arg is set
    // to 80 only with the too-long text, otherwise to 0.
    const Case cases[] = {
        {"26 three-byte characters", threeBytes.repeated(26), TextIdCount, 0},
        {"27 three-byte characters", threeBytes.repeated(27), Tx683_FeedbackTitleIsToo, 80},
        {"80 letters within spaces", "  " + QString(80, 'a') + "  ", TextIdCount, 0},
        {"81 letters", QString(81, 'a'), Tx683_FeedbackTitleIsToo, 80},
        {"blank", " \t ", Tx681_FeedbackTitleCanNot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int arg = -1;
        EXPECT_EQ(FeedbackMail::checkTitle(c.title, arg), c.text);
        EXPECT_EQ(arg, c.arg);
    }
}

TEST(FeedbackMail, ContentLimitIsThreeThousandBytesOfUtf8)
{
    struct Case {
        const char* name;
        QString content;
        TextId text;
        int arg;
    };
    // 1500 two-byte characters are exactly 3000 bytes and pass, while 1501 are 3002 and fail.
    // Content made only of spaces, CR and LF counts as empty.
    const Case cases[] = {
        {"3000 bytes", QString(3000, 'c'), TextIdCount, 0},
        {"3001 bytes", QString(3001, 'c'), Tx684_FeedbackContentIsToo, 3000},
        {"1500 two-byte characters", QString::fromUtf8("\xC3\xA4").repeated(1500), TextIdCount, 0},
        {"1501 two-byte characters", QString::fromUtf8("\xC3\xA4").repeated(1501), Tx684_FeedbackContentIsToo, 3000},
        {"spaces and line breaks", "  \n\n \r\n ", Tx682_FeedbackContentCanNot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int arg = -1;
        EXPECT_EQ(FeedbackMail::checkContent(c.content, arg), c.text);
        EXPECT_EQ(arg, c.arg);
    }
}

TEST(FeedbackMail, LogsAreTheUiLogAndTheNewestPrinterLogCutToItsEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tmp = dir.path();
    QByteArray big(5000000, '\0');
    // The letter pattern shifts by one at every 1000003 bytes, so the check below can tell the
    // last 4194304 bytes from any other 4 MiB stretch of the file.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26 + (i / 1000003));
    ASSERT_TRUE(writeBytes(tmp + "/ui.log", "ui lines\n"));
    ASSERT_TRUE(writeBytes(tmp + "/libcom-old.log", "older"));
    ASSERT_TRUE(writeBytes(tmp + "/libcom-new.log", big));
    ASSERT_TRUE(writeBytes(tmp + "/other.log", "not a log of ours"));
    {
        QFile old(tmp + "/libcom-old.log");
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        // The older printer log is set an hour back, so libcom-new.log is the newest whatever the
        // timestamp resolution.
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QStringList files = {"chosen.txt"};
    QTemporaryFile cut;
    // Names already in the list stay in front. ui.log is appended, and so is the newest
    // libcom-*.log, whose last 4194304 bytes are copied into cut because it is larger than that;
    // other.log and the older printer log are left out.
    FeedbackMail::getLogFiles(tmp, files, cut);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0], "chosen.txt");
    EXPECT_EQ(files[1], tmp + "/ui.log");
    EXPECT_EQ(files[2], cut.fileName());
    const QByteArray sent = readBytes(files[2]);
    EXPECT_EQ(sent.size(), 4194304);
    EXPECT_EQ(sent, big.right(4194304));
}

TEST(FeedbackMail, SmallPrinterLogIsSentAsItIs)
{
    QTemporaryDir dir;
    const QString tmp = dir.path();
    // A printer log of exactly 4194304 bytes is added under its own path, not copied. A folder
    // without ui.log adds no UI log, and an empty folder adds nothing.
    ASSERT_TRUE(writeBytes(tmp + "/libcom-a.log", QByteArray(4194304, 'x')));
    QStringList files;
    QTemporaryFile cut;
    FeedbackMail::getLogFiles(tmp, files, cut);
    EXPECT_EQ(files, QStringList{tmp + "/libcom-a.log"});
    QStringList none;
    QTemporaryDir empty;
    FeedbackMail::getLogFiles(empty.path(), none, cut);
    EXPECT_TRUE(none.isEmpty());
}
