#ifndef APP_PRINTER_MACHINEDETAILDLG_H
#define APP_PRINTER_MACHINEDETAILDLG_H

#include <QString>

// The machine detail dialog. So far only its machine pictures, which the
// connect dialog shares.
class MachineDetailDlg {
public:
    // The resource of the machine picture for a picture number, USB product
    // id or network machine code.
    static QString getMachineIcon(unsigned short number);
};

#endif
