#include "printer/MachineDetailDlg.h"

QString MachineDetailDlg::getMachineIcon(unsigned short number)
{
    switch (number) {
    case 1: return QStringLiteral(":/mac-sulen");
    case 2: return QStringLiteral(":/mac-taviq");
    case 4: return QStringLiteral(":/mac-moskin2");
    case 5: return QStringLiteral(":/mac-rhelan");
    case 6: return QStringLiteral(":/mac-rhelan2");
    case 9: return QStringLiteral(":/mac-moskin2s");
    case 10: return QStringLiteral(":/mac-sulenNX");
    case 12: return QStringLiteral(":/mac-brenna3");
    case 14: return QStringLiteral(":/mac-brennapro2");
    case 16: return QStringLiteral(":/mac-brenna4");
    case 18: return QStringLiteral(":/mac-olvar4");
    case 20: return QStringLiteral(":/mac-brenna3pro");
    default: return QStringLiteral(":/mac-olvar3");
    }
}
