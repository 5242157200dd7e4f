/*
 * Turns each printer verb into one command object and hands it, with the connection id, to the
 * registry's putCmd. Every verb returns what putCmd returns. The verbs differ only in the command
 * class they build and the arguments they pass on. The one-axis moves first go through only(),
 * which fills the chosen axis and leaves the other three at ComCmd::invalidFlt.
 */
#include "back/printer/PrinterVerbs.h"

#include <QColor>
#include <QString>

#include <memory>

#include "back/printer/ComCtrlCmds.h"
#include "back/printer/ComFileCmds.h"
#include "back/printer/MultiComMgr.h"

namespace printer {

namespace {

// Takes the command that make_unique already built and returns putCmd's answer unchanged; every
// verb below ends here.
bool queue(int id, std::unique_ptr<ComCmd> cmd)
{
    // The registry owns the command from here on, queued or not.
    return registry()->putCmd(id, cmd.release());
}

// One axis given, the others left out.
struct AxisValues {
    // invalidFlt marks an axis that the command leaves out, and every axis starts that way.
    float x = ComCmd::invalidFlt;
    float y = ComCmd::invalidFlt;
    float z = ComCmd::invalidFlt;
    float e = ComCmd::invalidFlt;
};

// For example, only(Axis::Z, 5) yields x, y and e as invalidFlt and z as 5. The switch names all
// four Axis values, so every enumerator fills exactly one field.
AxisValues only(Axis axis, float value)
{
    AxisValues v;
    switch (axis) {
    case Axis::X: v.x = value; break;
    case Axis::Y: v.y = value; break;
    case Axis::Z: v.z = value; break;
    case Axis::E: v.e = value; break;
    }
    return v;
}

}  // namespace

bool jog(int id, Axis axis, float distance, float feed)
{
    const AxisValues v = only(axis, distance);
    // For example, jog(id, Axis::E, 10, 300) becomes ComJog(invalidFlt, invalidFlt, invalidFlt,
    // 10, 300).
    return queue(id, std::make_unique<ComJog>(v.x, v.y, v.z, v.e, feed));
}

bool stopJog(int id)
{
    return queue(id, std::make_unique<ComStopJog>());
}

bool moveTo(int id, Axis axis, float position, float feed)
{
    const AxisValues v = only(axis, position);
    return queue(id, std::make_unique<ComJogTo>(v.x, v.y, v.z, v.e, feed));
}

bool home(int id, bool x, bool y, bool z)
{
    return queue(id, std::make_unique<ComHoming>(x, y, z));
}

bool makeZero(int id)
{
    // X, Y and Z get 0 and E gets invalidFlt, so the extruder coordinate is left out of the
    // command.
    return queue(id, std::make_unique<ComSetCoord>(0, 0, 0, ComCmd::invalidFlt));
}

bool setAbsoluteMoves(int id, bool absolute)
{
    return queue(id, std::make_unique<ComSetCoordMode>(absolute));
}

bool selectExtruder(int id, bool right)
{
    return queue(id, std::make_unique<ComSetExtruder>(right));
}

bool enableMotors(int id, bool on)
{
    return queue(id, std::make_unique<ComEnableMotor>(on));
}

bool turnFan(int id, bool on)
{
    return queue(id, std::make_unique<ComTurnFan>(on));
}

bool turnServo(int id, bool on)
{
    return queue(id, std::make_unique<ComTurnServo>(on));
}

bool setLight(int id, const QColor& color)
{
    return queue(id, std::make_unique<ComSetLedColor>(color));
}

bool setTemperature(int id, Heater heater, float celsius)
{
    // The heater travels as its enum value converted to a float: Platform becomes 2.0f and
    // LeftExtruder becomes 1.0f.
    return queue(id, std::make_unique<ComSetTemp>(float(heater), celsius));
}

bool setPrintSpeed(int id, int percent)
{
    return queue(id, std::make_unique<ComSetPrintSpeed>(percent));
}

bool startPrint(int id, const QString& path)
{
    return queue(id, std::make_unique<ComStartRemotePrint>(path));
}

bool pause(int id)
{
    return queue(id, std::make_unique<ComPausePrint>());
}

bool resume(int id)
{
    return queue(id, std::make_unique<ComContinuePrint>());
}

bool cancel(int id)
{
    return queue(id, std::make_unique<ComAbortPrint>());
}

bool setName(int id, const QString& name)
{
    return queue(id, std::make_unique<ComSetName>(name));
}

bool setExtruderDist(int id, float x, float y)
{
    return queue(id, std::make_unique<ComSetExtruderDist>(x, y));
}

bool queryPos(int id)
{
    return queue(id, std::make_unique<ComGetPos>());
}

bool queryStatus(int id)
{
    return queue(id, std::make_unique<ComGetStatus>());
}

bool queryInfo(int id)
{
    return queue(id, std::make_unique<ComGetInfo>());
}

bool queryExtruderDist(int id)
{
    return queue(id, std::make_unique<ComGetExtruderDist>());
}

bool queryFileList(int id)
{
    return queue(id, std::make_unique<ComGetFileList>());
}

bool queryFileInfo(int id, const QString& name)
{
    // startPrint and setName pass the QString itself, but this command takes the name as UTF-8
    // bytes in a std::string.
    return queue(id, std::make_unique<ComGetFileInfo>(name.toUtf8().toStdString()));
}

}  // namespace printer
