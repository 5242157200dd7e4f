#ifndef APP_TESTS_TABLEWINDOWKIT_H
#define APP_TESTS_TABLEWINDOWKIT_H

// The window's multi-machine dialog against simulated printers: its default
// group's table on screen, every connection closed after the test.

#include "MultiCtrlKit.h"
#include "WindowTestKit.h"
#include "printer/MTableProWgt.h"
#include "printer/MultiCtrlProDlg.h"

class TableWindowTest : public WindowTest {
protected:
    void TearDown() override
    {
        closeAllAndWait();
        WindowTest::TearDown();
    }
    // The dialog on screen, on the default group's tab.
    MTableProWgt* table()
    {
        MultiCtrlProDlg* d = window()->multiCtrlDlg();
        if (!d->isVisible())
            d->show();
        return d->table(0);
    }
};

#endif
