/*
 * Table-driven tests for InputEditDlg. Each case opens the dialog in input or confirmation form
 * and may replace the field's text by key presses. It then closes the dialog with OK, Cancel or
 * the window's close button. Finally it checks whether the dialog stayed open, its result,
 * getNewText() and the field's text. A second test checks the caller's texts, the widget sizes,
 * and that setDlgType switches between the line edit and the tip label while the dialog is shown.
 */
#include <QCloseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "Exposed.h"
#include "kit/InputEditDlg.h"

namespace {

// The dialog as its callers open it: shown modally, typed into, closed by a
// button or the window's close button.
struct InputCase {
    const char* name;
    bool inputForm;
    const char* oldText;
    const char* typed;  // replaces the field's text (input form only); null: left as it is
    // The three ways a case closes the dialog.
    enum Close { Ok, Cancel, WindowClose } close;
    // True when OK is refused and the dialog stays visible. result is not checked then, which is
    // why those cases carry -1.
    bool staysOpen;
    int result;  // QDialog::Accepted or Rejected once closed
    const char* newText;
    const char* field;  // the line edit's text afterwards
};

TEST(InputEditDlgTest, OkTrimsRefusesBlanksAndCancelKeepsTheResult)
{
    // OK trims: "  part 2  " gives "part 2" while the field keeps the blanks. Blank or empty text
    // keeps the dialog open and "old". Cancel and window close keep "old" even after typing. The
    // confirmation form trims the old text, so "  group 1 " gives "group 1".
    const InputCase cases[] = {
        {"name with blanks around it", true, "old", "  part 2  ", InputCase::Ok, false, QDialog::Accepted,
         "part 2", "  part 2  "},
        {"blanks only", true, "old", "   ", InputCase::Ok, true, -1, "old", ""},
        {"empty", true, "old", "", InputCase::Ok, true, -1, "old", ""},
        {"unchanged name", true, "old", nullptr, InputCase::Ok, false, QDialog::Accepted, "old", "old"},
        {"cancel after typing", true, "old", "new", InputCase::Cancel, false, QDialog::Rejected, "old", "new"},
        {"window closed after typing", true, "old", "new", InputCase::WindowClose, false, QDialog::Rejected, "old",
         "new"},
        {"confirmation with a text", false, "  group 1 ", nullptr, InputCase::Ok, false, QDialog::Accepted,
         "group 1", "  group 1 "},
        {"confirmation without a text", false, "", nullptr, InputCase::Ok, false, QDialog::Accepted, "", ""},
        {"confirmation cancelled", false, "group 1", nullptr, InputCase::Cancel, false, QDialog::Rejected,
         "group 1", "group 1"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputEditDlg dlg(nullptr, "Rename", "File Name:", "a tip");
        dlg.setOldText(c.oldText);
        dlg.setDlgType(c.inputForm);
        // open() shows the dialog modally without blocking, so the test can go on typing and
        // clicking.
        dlg.open();
        ASSERT_TRUE(waitExposed(&dlg));
        EXPECT_EQ(dlg.lineEdit()->isVisible(), c.inputForm);
        EXPECT_EQ(dlg.tipLabel()->isVisible(), !c.inputForm);
        if (c.typed) {
            // Select-all then Delete empties the field, so the typed keys replace the old text
            // rather than being added to it.
            dlg.lineEdit()->selectAll();
            QTest::keyClick(dlg.lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(dlg.lineEdit(), c.typed);
        }
        switch (c.close) {
        case InputCase::Ok: QTest::mouseClick(dlg.okButton(), Qt::LeftButton); break;
        case InputCase::Cancel: QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton); break;
        // close() stands for the window's close button. The cases expect Rejected.
        case InputCase::WindowClose: dlg.close(); break;
        }
        // OK on blank text must leave the dialog shown. Every other close must hide it.
        EXPECT_EQ(dlg.isVisible(), c.staysOpen);
        if (!c.staysOpen) {
            EXPECT_EQ(dlg.result(), c.result);
        }
        EXPECT_EQ(dlg.getNewText(), QString(c.newText));
        EXPECT_EQ(dlg.lineEdit()->text(), QString(c.field));
    }
}

TEST(InputEditDlgTest, ShowsTheCallersTextsAndSwitchesForms)
{
    InputEditDlg dlg(nullptr, "Delete Group", "Do you want to delete selected group?", "All machines go too.");
    EXPECT_EQ(dlg.windowTitle(), "Delete Group");
    EXPECT_EQ(dlg.tipLabel()->text(), "All machines go too.");
    EXPECT_EQ(dlg.okButton()->text(), "OK");
    EXPECT_EQ(dlg.cancelButton()->text(), "Cancel");
    // The expected fixed sizes: a 240 by 32 field and a 32-pixel-high OK button.
    EXPECT_EQ(dlg.lineEdit()->size(), QSize(240, 32));
    EXPECT_EQ(dlg.okButton()->height(), 32);
    dlg.show();
    ASSERT_TRUE(waitExposed(&dlg));
    EXPECT_TRUE(dlg.lineEdit()->isVisible());
    EXPECT_FALSE(dlg.tipLabel()->isVisible());
    // The form switches while the dialog is visible, with no reopening needed.
    dlg.setDlgType(false);
    EXPECT_FALSE(dlg.lineEdit()->isVisible());
    EXPECT_TRUE(dlg.tipLabel()->isVisible());
    dlg.setDlgType(true);
    EXPECT_TRUE(dlg.lineEdit()->isVisible());
    EXPECT_FALSE(dlg.tipLabel()->isVisible());
}

}  // namespace
