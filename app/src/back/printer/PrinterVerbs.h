#ifndef APP_PRINTERVERBS_H
#define APP_PRINTERVERBS_H

class QColor;
class QString;

// What the windows ask of a printer, by its connection id in the registry.
// Each verb builds its command and queues it on that connection as every user
// command is queued: after the user commands before it, ahead of the poll.
// False when no printer of that id is connected; nothing is sent then.
namespace printer {

enum class Axis { X, Y, Z, E };
// The heaters of setTemperature.
enum Heater { FirstExtruder = 0, LeftExtruder = 1, Platform = 2 };

// Moves; feed in mm/min.
bool jog(int id, Axis axis, float distance, float feed);
bool stopJog(int id);
// To an absolute position of one axis; the printer moves relatively again after it.
bool moveTo(int id, Axis axis, float position, float feed);
bool home(int id, bool x, bool y, bool z);
// The position the printer is at becomes 0 on X, Y and Z.
bool makeZero(int id);
bool setAbsoluteMoves(int id, bool absolute);
bool selectExtruder(int id, bool right);

// Switches and targets.
bool enableMotors(int id, bool on);
bool turnFan(int id, bool on);
bool turnServo(int id, bool on);
bool setLight(int id, const QColor& color);
bool setTemperature(int id, Heater heater, float celsius);
bool setPrintSpeed(int id, int percent);

// The print: a file stored on the printer, and the print under way.
bool startPrint(int id, const QString& path);
bool pause(int id);
bool resume(int id);
bool cancel(int id);

// The printer's own settings.
bool setName(int id, const QString& name);
bool setExtruderDist(int id, float x, float y);

// Queries: the answers come with the registry's signals.
bool queryPos(int id);
bool queryStatus(int id);
bool queryInfo(int id);
bool queryExtruderDist(int id);
bool queryFileList(int id);
bool queryFileInfo(int id, const QString& name);

}  // namespace printer

#endif
