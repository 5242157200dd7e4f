/*
 * Drives the rename dialog through its line edit and buttons: any non-empty typed text is accepted
 * exactly as typed, blanks included, while an empty field leaves the dialog open and keeps the old
 * name. Cancel rejects and keeps the old name even after the field was changed.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "Exposed.h"
#include "workspace/ModelRenameDlg.h"

namespace {

TEST(ModelRenameDlgTest, OkTakesAnyNonEmptyTextAsItStands)
{
    const struct {
        const char* name;
        const char* typed;
        bool accepted;
        const char* result;
    } cases[] = {
        {"a name", "part.stl", true, "part.stl"},
        {"blanks kept", " part ", true, " part "},
        {"blanks only", "  ", true, "  "},
        {"empty", "", false, "old.stl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRenameDlg dlg(nullptr);
        dlg.setName("old.stl");
        EXPECT_EQ(dlg.lineEdit()->text(), "old.stl");
        dlg.open();
        ASSERT_TRUE(waitExposed(&dlg));
        dlg.lineEdit()->clear();
        QTest::keyClicks(dlg.lineEdit(), c.typed);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        // An accepted OK closes the dialog and a refused one leaves it visible, so visibility is
        // the opposite of acceptance.
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        }
        EXPECT_EQ(dlg.name(), QString(c.result));
    }
    ModelRenameDlg dlg(nullptr);
    dlg.setName("old.stl");
    dlg.open();
    dlg.lineEdit()->setText("new.stl");
    QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.name(), "old.stl");
}

}  // namespace
