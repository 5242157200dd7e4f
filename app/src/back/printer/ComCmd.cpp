/*
 * Each command's exec makes one printer call on the given connection with the shared time-out,
 * copies the call's outputs into the result it holds, and returns a pointer to that result, so the
 * pointer is valid only while the command lives. A nonzero code means the call failed; the queries
 * that convert values do so only on code 0, leaving earlier contents in place otherwise.
 * ComGetInfo also turns a successful reply into code 1 when the reported type is not in its table.
 */
#include "back/printer/ComCmd.h"

#include <cfloat>
#include <cstring>
#include <typeinfo>

#include "com/Com.h"

// Not const: a change applies to every later call of every command.
int ComCmd::defTimeout = 3000;
const float ComCmd::invalidFlt = FLT_MAX;

bool ComCmd::isSameType(const ComCmd* other) const
{
    // typeid of a dereferenced polymorphic object gives its dynamic class; a null other is never
    // the same type.
    return other && typeid(*this) == typeid(*other);
}

ComRet* ComAbortPrint::exec(com::Com* com)
{
    m_ret.code = com->abort_print(defTimeout);
    return &m_ret;
}

ComRet* ComContinuePrint::exec(com::Com* com)
{
    m_ret.code = com->continue_print(defTimeout);
    return &m_ret;
}

ComRet* ComPausePrint::exec(com::Com* com)
{
    m_ret.code = com->pause_print(defTimeout);
    return &m_ret;
}

ComRet* ComStopJog::exec(com::Com* com)
{
    m_ret.code = com->stop_jog(defTimeout);
    return &m_ret;
}

ComRet* ComGetExtruderDist::exec(com::Com* com)
{
    m_ret.code = com->get_machine_extrdist(m_ret.x, m_ret.y, defTimeout);
    return &m_ret;
}

int ComGetInfo::machineIdOfType(const QString& type)
{
    static const struct {
        const char* type;
        int id;
    } kTypes[] = {
        {"Tessor Dunmar 3D", 212},
        {"Quillon Olvar 4", 21},
        {"Quillon Brenna Max", 16},
        {"Quillon Brenna Max 2", 20},
        {"Quillon Brenna Pro 2", 17},
        {"Quillon Brenna 3", 12},
        {"Quillon Brenna 3 Pro", 22},
        {"Quillon Brenna 4", 19},
        {"Quillon Sulen", 0},
        {"Quillon Sulen NX", 11},
        {"Quillon Taviq", 2},
        {"Quillon Moskin", 3},
        {"Quillon MoskinII", 6},
        {"Quillon MoskinII S", 10},
        {"Quillon Rhelan", 7},
        {"Quillon RhelanII", 8},
    };
    // Exact, case-sensitive comparison in table order, so "Quillon Brenna Max" does not match
    // "Quillon Brenna Max 2".
    for (const auto& t : kTypes) {
        if (type == QLatin1String(t.type))
            return t.id;
    }
    return -1;
}

ComRet* ComGetInfo::exec(com::Com* com)
{
    std::string type, name, firmware, sn, mac;
    m_ret.code = com->get_machine_info(type, name, firmware, sn, m_ret.sizeX, m_ret.sizeY,
                                       m_ret.sizeZ, m_ret.toolCount, mac, defTimeout);
    // The string fields keep what a previous exec put there, because the call writes only to these
    // locals.
    if (m_ret.code != 0)
        return &m_ret;
    m_ret.machineType = QString::fromStdString(type);
    m_ret.machineName = QString::fromStdString(name);
    m_ret.firmware = QString::fromStdString(firmware);
    m_ret.serialNumber = QString::fromStdString(sn);
    m_ret.macAddress = QString::fromStdString(mac);
    const int id = machineIdOfType(m_ret.machineType);
    // The call itself succeeded here; code 1 still tells the caller to reject the printer, and
    // machineId keeps its previous value.
    if (id < 0)
        m_ret.code = 1;  // a printer the application cannot drive
    else
        m_ret.machineId = id;
    return &m_ret;
}

ComRet* ComGetPos::exec(com::Com* com)
{
    m_ret.code = com->get_current_position(m_ret.x, m_ret.x2, m_ret.y, m_ret.z, m_ret.a,
                                           m_ret.b, defTimeout);
    return &m_ret;
}

int ComGetPrintInfo::percentOf(int done, int total)
{
    if (total <= 0)
        return 0;
    // Float arithmetic, truncated toward zero: done 50 of total 200 gives 25, done 199 of 200
    // gives 99.
    return int(float(done) * 100.0f / float(total));
}

ComRet* ComGetPrintInfo::exec(com::Com* com)
{
    int done = 0, total = 0, layer = 0, layers = 0;
    m_ret.code = com->get_print_progress(done, total, layer, layers, defTimeout);
    if (m_ret.code == 0) {
        m_ret.percent = percentOf(done, total);
        m_ret.layer = layer;
        m_ret.layerCount = layers;
    }
    return &m_ret;
}

// Unknown status texts, and "BUILDING_ONBOARD" with any move but "HOMING", fall through to
// MachineBusy.
int ComGetStatus::stateOf(const std::string& status, const std::string& move)
{
    if (status == "READY") {
        if (move == "READY")
            return MachineIdle;
        if (move == "HOMING")
            return MachineHoming;
        return MachineBusy;
    }
    if (status == "ERROR")
        return MachineError;
    if (status == "BUILDING_FROM_SD") {
        // For example "BUILDING_FROM_SD" with "PAUSED" gives MachinePaused, with any other move
        // but the two waits MachinePrinting.
        if (move == "WAIT_ON_TOOL" || move == "WAIT_ON_PLATFORM")
            return MachinePreheating;
        if (move == "PAUSED")
            return MachinePaused;
        return MachinePrinting;
    }
    if (status == "BUILDING_ONBOARD" && move == "HOMING")
        return MachineHoming;
    return MachineBusy;
}

int ComGetStatus::ledOf(int value)
{
    // The reply's 1 maps to 0 and 0 to 1; every other value, such as 5 or -1, maps to 2.
    return value == 1 ? 0 : value == 0 ? 1 : 2;
}

ComRet* ComGetStatus::exec(com::Com* com)
{
    int x = 0, y = 0, z = 0, s = 0, l = 0, j = 0, f = 0, led = 0;
    std::string status, move, file;
    m_ret.code = com->get_machine_status(x, y, z, status, move, file, s, l, j, f, led, defTimeout);
    if (m_ret.code != 0)
        return &m_ret;
    // Only the value 1 counts as triggered or loaded; any other number reads as false.
    m_ret.xEndstop = x == 1;
    m_ret.yEndstop = y == 1;
    m_ret.zEndstop = z == 1;
    m_ret.filamentLoaded = s == 1;
    m_ret.currentFile = QString::fromStdString(file);
    m_ret.led = ledOf(led);
    m_ret.state = stateOf(status, move);
    return &m_ret;
}

ComRet* ComGetTemp::exec(com::Com* com)
{
    m_ret.code = com->get_temp(m_ret.nozzle0, m_ret.nozzle0Target, m_ret.nozzle1,
                               m_ret.nozzle1Target, m_ret.bed, m_ret.bedTarget, defTimeout);
    return &m_ret;
}
