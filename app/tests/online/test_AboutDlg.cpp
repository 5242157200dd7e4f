// The about box: its texts, its logo by font level and the change log chosen
// by language.
#include "online/AboutDlg.h"

#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "ModalSteps.h"
#include "OnlineTestKit.h"
#include "UrlCatcher.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"

TEST(AboutDlg, ShowsNameVersionAndWordSize)
{
    ConfigMgr::useLanguage("en_US");
    AboutDlg about(nullptr);
    EXPECT_EQ(about.versionLabel()->text(), "5.3.1, 64 Bits");
    EXPECT_EQ(about.windowTitle(), "About Tessor Duvire");
    EXPECT_EQ(about.changeLogLabel()->text(), "<a href = \"#\">Change Logs");
    const int level = Singleton<UiStateMgr>::instance()->fontSize();
    // The expected logo side follows the current font level: 0 gives 64, 1 gives 96, and anything
    // else gives 128.
    const int side = level == 0 ? 64 : level == 1 ? 96 : 128;
    EXPECT_EQ(about.logo()->size(), QSize(side, side));
    for (int size : {0, 1, 2}) {
        // Each level fixes both the minimum and the maximum size of the logo, so it can neither
        // grow nor shrink.
        about.onFontSizeChanged(size);
        const int expected = size == 0 ? 64 : size == 1 ? 96 : 128;
        EXPECT_EQ(about.logo()->minimumSize(), QSize(expected, expected));
        EXPECT_EQ(about.logo()->maximumSize(), QSize(expected, expected));
    }
}

// Shows the about box's change log and returns the text its read-only dialog
// showed (empty when none showed) and the texts of the message boxes.
QString shownChangeLog(AboutDlg& about, QStringList& boxes)
{
    QString text;
    boxes.clear();
    ModalSteps script(10000);
    // One step answers whichever modal appears first: the change log dialog, found by its object
    // name, or any message box.
    script.then([](QWidget* w) { return w->objectName() == "changeLogText" || qobject_cast<QMessageBox*>(w); },
                [&](QWidget* w) {
                    // The text of a warning box is recorded and the box is accepted, which leaves
                    // text empty.
                    if (auto* box = qobject_cast<QMessageBox*>(w)) {
                        boxes << box->text();
                        box->accept();
                        return;
                    }
                    if (auto* edit = w->findChild<QPlainTextEdit*>())
                        text = edit->toPlainText();
                    static_cast<QDialog*>(w)->accept();
                });
    script.start();
    // onShowChangeLogs blocks in the modal while the script answers it, so text is filled in by
    // the time it returns.
    about.onShowChangeLogs();
    return text;
}

TEST(AboutDlg, ChangeLogInTheUsersLanguageWithFallback)
{
    const QString doc = Singleton<PathMgr>::instance()->docDir();
    // The doc directory starts empty, so only the files that each case writes can be chosen.
    QDir(doc).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(doc));
    AboutDlg about(nullptr);
    // Nothing goes to the desktop's opener.
    UrlCatcher catcher;
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // Each file holds its own language's name, so the text tells which was shown.
    auto write = [&doc](const QString& lan) {
        writeBytes(QDir(doc).filePath(QStringLiteral("TessorDuvire-ChangeLogs-%1.txt").arg(lan)),
                   lan.toUtf8());
    };
    struct Case {
        const char* name;
        QStringList present;
        const char* language;
        const char* shown;  // nullptr: the warning
    };
    // Together the cases show the order of choice: the exact code first, then any file with the
    // same two letters (de_AT gives de_DE, zh_CN gives zh_TW), then en_US, and otherwise the
    // warning.
    const Case cases[] = {
        {"own language", {"de_DE", "en_US"}, "de_DE", "de_DE"},
        {"two letters with own region", {"de_DE", "en_US"}, "de_AT", "de_DE"},
        {"same two letters", {"zh_TW", "en_US"}, "zh_CN", "zh_TW"},
        {"english fallback", {"en_US"}, "zh_CN", "en_US"},
        {"none", {}, "en_US", nullptr},
        {"no english either", {"fr_FR"}, "de_DE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case are removed first, so the cases stay independent of one
        // another.
        for (const QString& name : QDir(doc).entryList(QDir::Files))
            QFile::remove(QDir(doc).filePath(name));
        for (const QString& lan : c.present)
            write(lan);
        // Only the stored language code changes here; the cases show that this code alone decides
        // which file is opened.
        config->language = c.language;
        QStringList boxes;
        const QString shown = shownChangeLog(about, boxes);
        if (c.shown) {
            EXPECT_EQ(shown, QString(c.shown));
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(boxes, QStringList{"File missing or can't find any application to open the TXT file."});
        }
    }
    // No case may hand a link to the desktop, not even the cases that end in a warning.
    EXPECT_TRUE(catcher.urls.isEmpty());
    config->language = "en_US";
    QDir(doc).removeRecursively();
}

TEST(AboutDlg, ChangeLogWithoutAViewerOpensAsReadOnlyText)
{
    const QString doc = Singleton<PathMgr>::instance()->docDir();
    QDir(doc).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(doc));
    // The line holds a non-ASCII UTF-8 sequence, so the comparison below also checks that the file
    // is decoded as UTF-8.
    writeBytes(QDir(doc).filePath("TessorDuvire-ChangeLogs-en_US.txt"), "5.3.1\n- Wiping towers \xc3\xa0 one extruder\n");
    ConfigMgr::useLanguage("en_US");
    // No program on the search path opens the file.
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing at an empty directory, no external program can open the file, and the
    // dialog falls back to its own text view.
    qputenv("PATH", QFile::encodeName(empty.path()));
    AboutDlg about(nullptr);
    QString title, text;
    bool readOnly = false;
    ModalSteps script(10000);
    script.then([](QWidget* w) { return w->objectName() == "changeLogText"; },
                [&](QWidget* w) {
                    title = w->windowTitle();
                    if (auto* edit = w->findChild<QPlainTextEdit*>()) {
                        text = edit->toPlainText();
                        readOnly = edit->isReadOnly();
                    }
                    static_cast<QDialog*>(w)->accept();
                });
    script.start();
    about.onShowChangeLogs();
    // PATH is restored right after the call and before any check, so later tests still see the
    // real search path.
    qputenv("PATH", path);
    EXPECT_TRUE(script.finished());
    // An empty list of box texts means no warning appeared beside the text view.
    EXPECT_TRUE(script.boxTexts().isEmpty()) << "no warning";
    EXPECT_EQ(title, "Change Logs");
    EXPECT_EQ(text, QString::fromUtf8("5.3.1\n- Wiping towers \xc3\xa0 one extruder\n"));
    EXPECT_TRUE(readOnly);
    QDir(doc).removeRecursively();
}
