/*
 * Tests for the kit's widgets: MsgBox's static boxes, ConfigDlg's layout and retranslation,
 * TextInputDlg's OK enabling and validator fixups, FileSaveDlg's extension appending and overwrite
 * question, FileTreeMenu's mirroring of a folder tree, and FileDialogColumns' column widths.
 * Handlers given to whenModal act on the modal window that opens next. Each handler is therefore
 * set up before the call that blocks, and it must end that window, or the call would not return.
 * Several tests switch the language to en_US so that button and box texts can be compared
 * literally.
 */
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QValidator>

#include <gtest/gtest.h>

#include "AppTestEnv.h"
#include "BoxTestKit.h"
#include "kit/ConfigDlg.h"
#include "kit/FileDialogColumns.h"
#include "back/core/ConfigMgr.h"
#include "kit/FileSaveDlg.h"
#include "kit/FileTreeMenu.h"
#include "kit/MsgBox.h"
#include "kit/TextInputDlg.h"
#include "back/base/TextMgr.h"

namespace {

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    // Mnemonic ampersands are removed before comparing, so "&Yes" matches "Yes". The function
    // gives null when no button matches, and callers use the result directly.
    for (QAbstractButton* button : box->buttons())
        if (button->text().remove('&') == text)
            return button;
    return nullptr;
}

TEST(MsgBoxTest, NoticeBoxesShowTheirIconAndOneOkButton)
{
    using Fn = int (*)(QWidget*, const QString&, const QString&);
    struct Case {
        const char* name;
        Fn fn;
        QMessageBox::Icon icon;
    };
    // Each notice function shares one signature, so the cases can call them through a pointer.
    const Case cases[] = {{"critical", &MsgBox::critical, QMessageBox::Critical},
                          {"information", &MsgBox::information, QMessageBox::Information},
                          {"warning", &MsgBox::warning, QMessageBox::Warning}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString title, text;
        int buttons = 0;
        bool hasPixmap = false;
        Qt::TextFormat format = Qt::AutoText;
        // Captures what the box shows, then clicks its only button so that the blocking call
        // returns.
        whenModal([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            buttons = box->buttons().size();
            hasPixmap = !box->iconPixmap().isNull();
            box->buttons().value(0)->click();
        });
        // The text carries an img tag, to check that it comes back unchanged. Pressing OK must
        // give QMessageBox::Ok.
        EXPECT_EQ(c.fn(nullptr, "Title", "Body <img src=\"x.png\">"), int(QMessageBox::Ok));
        EXPECT_EQ(title, "Title");
        EXPECT_EQ(text, "Body <img src=\"x.png\">");
        // Messages carry names from files, printers and servers: never markup.
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(buttons, 1);
        EXPECT_TRUE(hasPixmap);
    }
}

TEST(MsgBoxTest, YesNoQuestionAnswersYesNoAndEscapeAsNo)
{
    struct Case {
        const char* press;  // a button text or "Escape"
        int result;
    };
    // Escape counts as No.
    const Case cases[] = {{"Yes", QMessageBox::Yes}, {"No", QMessageBox::No},
                          {"Escape", QMessageBox::No}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        whenModal([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            if (QString(c.press) == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                buttonWithText(box, c.press)->click();
        });
        EXPECT_EQ(MsgBox::question(nullptr, "Q", "Sure?"), c.result);
    }
}

TEST(MsgBoxTest, ThreeButtonQuestionEndsOnlyByAButtonAndGivesItsIndex)
{
    // pressed runs over 0, 1 and 2, which stand for Save, Discard and Back.
    for (int pressed = 0; pressed < 3; ++pressed) {
        SCOPED_TRACE(pressed);
        QStringList texts;
        bool openAfterEscape = false;
        bool openAfterClose = false;
        whenModal([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            // Escape and close() must both leave the box open. Only the click afterwards ends it.
            QTest::keyClick(box, Qt::Key_Escape);
            openAfterEscape = box->isVisible();
            box->close();
            openAfterClose = box->isVisible();
            buttonWithText(box, QStringList{"Save", "Discard", "Back"}[pressed])->click();
        });
        // The three-button form returns the index of the clicked button, not a standard button
        // value.
        EXPECT_EQ(MsgBox::question(nullptr, "Q", "Save first?", "Save", "Discard", "Back"),
                  pressed);
        EXPECT_EQ(texts, (QStringList{"Save", "Discard", "Back"}));
        EXPECT_TRUE(openAfterEscape);
        EXPECT_TRUE(openAfterClose);
    }
}

// Gives the test access to the base dialog's buttons and frame.
class SampleConfigDlg : public ConfigDlg {
public:
    SampleConfigDlg() : ConfigDlg(nullptr) {}
    QPushButton& ok() { return m_okBtn; }
    QPushButton& cancel() { return m_cancelBtn; }
    QPushButton& save() { return m_saveBtn; }
    QFrame& frame() { return m_frame; }
};

TEST(ConfigDlgTest, ButtonsSitRightOfTheFrameAndFollowTheLanguage)
{
    ConfigMgr::useLanguage("en_US");
    SampleConfigDlg dlg;
    EXPECT_EQ(dlg.ok().text(), "OK");
    EXPECT_EQ(dlg.cancel().text(), "Cancel");
    EXPECT_EQ(dlg.save().text(), "Save Configuration");
    EXPECT_EQ(dlg.frame().frameStyle(), 6);
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    // The dialog's layout holds the frame at item 0 and a horizontal row at item 1. In that row a
    // spacer comes first, pushing OK, Cancel and Save to the right.
    auto* row = qobject_cast<QHBoxLayout*>(dlg.layout()->itemAt(1)->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(dlg.layout()->itemAt(0)->widget(), &dlg.frame());
    EXPECT_NE(row->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(1)->widget(), &dlg.ok());
    EXPECT_EQ(row->itemAt(2)->widget(), &dlg.cancel());
    EXPECT_EQ(row->itemAt(3)->widget(), &dlg.save());

    // Switching to de_DE retranslates the open dialog's buttons once the events are processed.
    ConfigMgr::useLanguage("de_DE");
    QCoreApplication::processEvents();  // the language-change events
    EXPECT_EQ(dlg.ok().text(), "Gut");
    EXPECT_EQ(dlg.cancel().text(), "Abbrechen");
    EXPECT_EQ(dlg.save().text(), "Einstellungen speichern");

    // Goes back to English so that later tests find English texts.
    ConfigMgr::useLanguage("en_US");
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.ok().text(), "OK");
}

// Rejects "/" outright (fixed to "_"), an empty text is only incomplete.
class NameValidator : public QValidator {
public:
    State validate(QString& text, int&) const override
    {
        if (text.contains('/'))
            return Invalid;
        // Empty text is only Intermediate, which the dialog shows by disabling OK.
        return text.isEmpty() ? Intermediate : Acceptable;
    }
    void fixup(QString& text) const override { text.replace('/', '_'); }
};

TEST(TextInputDlgTest, OkFollowsTheTextAndRejectedTextsAreFixed)
{
    TextInputDlg dlg(nullptr, Qt::WindowCloseButtonHint);
    auto* edit = dlg.findChild<QLineEdit*>();
    const QList<QPushButton*> buttons = dlg.findChildren<QPushButton*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(buttons.size(), 2);
    // Finds OK by its text, since the order of findChildren is not relied on.
    QPushButton* ok = buttons[0]->text() == "OK" ? buttons[0] : buttons[1];
    EXPECT_TRUE(ok->isEnabled());

    // Blank-only text disables OK even with no validator set. "  a " enables it and is kept
    // untrimmed.
    QTest::keyClicks(edit, "   ");
    EXPECT_FALSE(ok->isEnabled());
    edit->clear();
    QTest::keyClicks(edit, "  a ");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dlg.textValue(), "  a ");

    dlg.setTextValue("x/y");  // no validator yet: kept
    EXPECT_EQ(dlg.textValue(), "x/y");
    NameValidator validator;
    // Setting a validator fixes up the text already present, so "x/y" becomes "x_y". Later calls
    // to setTextValue are fixed up too.
    dlg.setValidator(&validator);
    EXPECT_EQ(dlg.textValue(), "x_y");
    dlg.setTextValue("a/b/c");
    EXPECT_EQ(dlg.textValue(), "a_b_c");
    dlg.setTextValue("");
    EXPECT_EQ(dlg.textValue(), "");
    // The empty text is Intermediate under NameValidator, so OK is disabled.
    EXPECT_FALSE(ok->isEnabled());

    dlg.setTextValue("name");
    whenModal([ok](QWidget*) { ok->click(); });
    EXPECT_EQ(dlg.exec(), int(QDialog::Accepted));
    whenModal([](QWidget* w) { w->close(); });
    // Closing the window ends exec with Rejected.
    EXPECT_EQ(dlg.exec(), int(QDialog::Rejected));
}

// Types a name into the file dialog that shows up next and accepts it.
void typeAndAccept(const QString& name, std::function<void()> then = {})
{
    // The handler is copied so it stays valid after this function returns. It finds the file
    // dialog's name field by its object name, sets the name, and runs then before accepting. then
    // lets a caller prepare a handler for a box that the accept opens.
    whenModal([name, then](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        if (then)
            then();
        // accept is called by name through the meta-object system.
        QMetaObject::invokeMethod(dlg, "accept");
    });
}

class FileSaveDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // English texts are needed, because the overwrite box's title and text are compared
        // literally.
        ASSERT_TRUE(m_dir.isValid());
        ConfigMgr::useLanguage("en_US");
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    void touch(const QString& name) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Each test gets its own temporary folder, removed when the fixture ends.
    QTemporaryDir m_dir;
};

TEST_F(FileSaveDlgTest, TypedNameGetsTheSelectedFiltersExtensionWhenItHasNone)
{
    struct Case {
        const char* filter;
        const char* selected;  // null: the first
        const char* typed;
        const char* file;
        bool appended;
    };
    // Kept names: "snap.JPG" (the extension match ignores case) and "m.obj" (kept even though
    // *.kvx is selected). Names that get an extension: "snap", "m" with *.kvx selected, and
    // "m.png", which gets .stl, the first pattern of the first filter.
    const Case cases[] = {
        {"*.jpg", nullptr, "snap", "snap.jpg", true},
        {"*.jpg", nullptr, "snap.JPG", "snap.JPG", false},
        {"*.stl *.obj;;*.kvx", "*.kvx", "m.obj", "m.obj", false},
        {"*.stl *.obj;;*.kvx", "*.kvx", "m", "m.kvx", true},
        {"*.stl *.obj;;*.kvx", nullptr, "m.png", "m.png.stl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.typed);
        FileSaveDlg dlg(nullptr, "Save", m_dir.path(), c.filter);
        if (c.selected)
            dlg.selectNameFilter(c.selected);
        typeAndAccept(c.typed);
        ASSERT_EQ(dlg.exec(), int(QDialog::Accepted));
        // Preset to the opposite of the expected value, so the check proves that getSelectedFile
        // writes it.
        bool appended = !c.appended;
        EXPECT_EQ(dlg.getSelectedFile(&appended), path(c.file));
        EXPECT_EQ(appended, c.appended);
        // A null pointer may be passed when the caller does not need the flag.
        EXPECT_EQ(dlg.getSelectedFile(nullptr), path(c.file));
    }
}

TEST_F(FileSaveDlgTest, CompletedNameOfAnExistingFileIsAskedAbout)
{
    // a.jpg exists, so typing "a" becomes a.jpg, and FileSaveDlg asks about it with its own
    // Warning box.
    touch("a.jpg");
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        FileSaveDlg dlg(nullptr, "Save", m_dir.path(), "*.jpg");
        QString title, text;
        // The box handler is set up after the name is typed and before accept, so it is in place
        // when the question opens.
        typeAndAccept("a", [&]() {
            whenModal([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                title = box->windowTitle();
                text = box->text();
                buttonWithText(box, yes ? "Yes" : "No")->click();
            });
        });
        // Answering No ends exec with 0. Answering Yes ends it with Accepted.
        EXPECT_EQ(dlg.exec(), yes ? int(QDialog::Accepted) : 0);
        EXPECT_EQ(title, "Warning");
        EXPECT_EQ(text, "The file " + path("a.jpg") + " already exists. Do you want to overwrite it?");
    }
}

TEST_F(FileSaveDlgTest, FullNameOfAnExistingFileIsLeftToTheFileDialog)
{
    touch("a.jpg");
    FileSaveDlg dlg(nullptr, "Save", m_dir.path(), "*.jpg");
    // The file dialog's own question, answered Yes, must end the run: any box of
    // the run shows (and is answered) before exec() returns.
    BoxAnswerer boxes({{"", "Yes"}});
    typeAndAccept("a.jpg");
    EXPECT_EQ(dlg.exec(), int(QDialog::Accepted));
    ASSERT_EQ(boxes.boxes.size(), 1) << boxes.boxes.join('|').toStdString();
    // The only box is the file dialog's own question, so FileSaveDlg does not ask a second time
    // about a full name.
    EXPECT_FALSE(boxes.boxes[0].contains("overwrite"));
}

TEST_F(FileSaveDlgTest, NothingSelectedGivesANullName)
{
    FileSaveDlg dlg(nullptr, "Open", m_dir.path(), "*.jpg");
    // In ExistingFile mode, with nothing chosen, the name is null and the flag is set to false.
    dlg.setFileMode(QFileDialog::ExistingFile);
    bool appended = true;
    EXPECT_TRUE(dlg.getSelectedFile(&appended).isNull());
    EXPECT_FALSE(appended);
}

QStringList texts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions())
        out << action->text();
    return out;
}

// Gives the submenu of the first action with that exact text, or null.
QMenu* subMenu(const QMenu* menu, const QString& text)
{
    for (const QAction* action : menu->actions())
        if (action->text() == text)
            return action->menu();
    return nullptr;
}

TEST(FileTreeMenuTest, MirrorsTheTreeAndReportsFullPaths)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // The tree holds an empty folder, a folder with only a .txt file, and a sub folder with an
    // .obj file and a name containing "&".
    for (const char* folder : {"empty", "only_txt", "sub"})
        ASSERT_TRUE(QDir(root).mkdir(folder));
    for (const char* file : {"a.stl", "B.STL", "c.txt", ".hidden.stl", "only_txt/n.txt",
                             "sub/x.obj", "sub/R&D.stl"}) {
        QFile f(root + "/" + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Links back up the tree: followed once they would repeat a folder, never.
    ASSERT_TRUE(QFile::link(root, root + "/loop"));
    ASSERT_TRUE(QFile::link(root, root + "/sub/up"));

    // "B.STL" is listed under the lowercase "stl", while c.txt and .hidden.stl are left out.
    // Folders without matching files still appear, with empty submenus. Neither link appears in
    // the menu.
    FileTreeMenu menu(root, {"stl", "obj"}, nullptr);
    EXPECT_EQ(texts(&menu), (QStringList{"a.stl", "B.STL", "empty", "only_txt", "sub"}));
    ASSERT_NE(subMenu(&menu, "empty"), nullptr);
    EXPECT_TRUE(subMenu(&menu, "empty")->actions().isEmpty());
    EXPECT_TRUE(subMenu(&menu, "only_txt")->actions().isEmpty());
    QMenu* sub = subMenu(&menu, "sub");
    ASSERT_NE(sub, nullptr);
    // "&" shown as itself, not as a mnemonic marker.
    EXPECT_EQ(texts(sub), (QStringList{"R&&D.stl", "x.obj"}));

    // qOverload selects the QString overload of triggered, apart from QMenu's triggered(QAction*).
    QSignalSpy spy(&menu, qOverload<const QString&>(&FileTreeMenu::triggered));
    sub->actions()[0]->trigger();
    // Item 1 of the top menu is B.STL.
    menu.actions()[1]->trigger();
    ASSERT_EQ(spy.count(), 2);
    // The reported path keeps the single "&" of the real file name, not the doubled one shown in
    // the menu.
    EXPECT_EQ(spy[0][0].toString(), root + "/sub/R&D.stl");
    EXPECT_EQ(spy[1][0].toString(), root + "/B.STL");
}

TEST(FileTreeMenuTest, NamedFolderWithAmpersandOpensItsOwnFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkdir("A&B"));
    QFile f(root + "/A&B/part.stl");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The extension is given as "STL" and still matches part.stl.
    FileTreeMenu menu(root, {"STL"}, nullptr);
    EXPECT_EQ(texts(&menu), QStringList{"A&&B"});
    QMenu* sub = subMenu(&menu, "A&&B");
    ASSERT_NE(sub, nullptr);
    QSignalSpy spy(&menu, qOverload<const QString&>(&FileTreeMenu::triggered));
    sub->actions().value(0)->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), root + "/A&B/part.stl");
    EXPECT_TRUE(QFileInfo::exists(spy[0][0].toString()));
}

}  // namespace

TEST(FileDialogColumnsTest, SizeAndDateColumnsFitTheirTextsInTheApplicationsFont)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile f(dir.filePath("part.stl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A 6600-byte file, so the size column has a value to show.
        f.write(QByteArray(6600, 'x'));
    }
    // The application's font comes from its style sheet, larger than the dialog's own.
    const QString sheet = qApp->styleSheet();
    // A 20-pixel font from the style sheet makes the columns need more width than the dialog's own
    // font would.
    qApp->setStyleSheet("QWidget{font-family:sans-serif;font-size:20px;}");
    // Installed as an event filter on the whole application. Deleting it at the end removes the
    // filter.
    FileDialogColumns* fit = new FileDialogColumns(qApp);
    qApp->installEventFilter(fit);
    QFileDialog dialog(nullptr, "Open", dir.path());
    // The non-native dialog is needed, so that the tree view is a widget the test can find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    // Waits up to 10 seconds for the model to list the file.
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->model()->rowCount(tree->rootIndex()) > 0; }, 10000));
    // Lets pending layout and resize events run before the widths are read.
    QCoreApplication::processEvents();
    for (int column : {1, 3}) {
        SCOPED_TRACE(column);
        // Columns 1 and 3 must each be at least as wide as their contents' size hint. The cast
        // reaches sizeHintForColumn, which QTreeView makes protected.
        EXPECT_GE(tree->header()->sectionSize(column), static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column));
    }
    delete fit;
    // Puts the earlier style sheet back for later tests.
    qApp->setStyleSheet(sheet);
}
