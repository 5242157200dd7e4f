#ifndef APP_COMCTRLCMDS_H
#define APP_COMCTRLCMDS_H

#include <QColor>
#include <QObject>
#include <QString>

#include "back/printer/ComCmd.h"

// The printer commands of the control dialogs. Each calls one operation of
// the printer library with ComCmd::defTimeout and keeps its code; none
// produces a signal. An axis value of ComCmd::invalidFlt is an axis not given.

// A relative move.
class ComJog : public QObject, public ComCmd {
public:
    ComJog(float x, float y, float z, float e, float f) : m_x(x), m_y(y), m_z(z), m_e(e), m_f(f) {}
    ComRet* exec(com::Com* com) override;
    float m_x, m_y, m_z, m_e, m_f;
    ComRet m_ret;
};

// An absolute move.
class ComJogTo : public QObject, public ComCmd {
public:
    ComJogTo(float x, float y, float z, float e, float f) : m_x(x), m_y(y), m_z(z), m_e(e), m_f(f) {}
    ComRet* exec(com::Com* com) override;
    float m_x, m_y, m_z, m_e, m_f;
    ComRet m_ret;
};

// Declares the current position to be the given coordinates.
class ComSetCoord : public QObject, public ComCmd {
public:
    ComSetCoord(float x, float y, float z, float e) : m_x(x), m_y(y), m_z(z), m_e(e) {}
    ComRet* exec(com::Com* com) override;
    float m_x, m_y, m_z, m_e;
    ComRet m_ret;
};

class ComHoming : public QObject, public ComCmd {
public:
    ComHoming(bool x, bool y, bool z) : m_x(x), m_y(y), m_z(z) {}
    ComRet* exec(com::Com* com) override;
    bool m_x, m_y, m_z;
    ComRet m_ret;
};

class ComSetCoordMode : public ComCmd {
public:
    explicit ComSetCoordMode(bool absolute) : m_absolute(absolute) {}
    ComRet* exec(com::Com* com) override;
    bool m_absolute;
    ComRet m_ret;
};

// true: the right extruder (T0); false: the left one (T1).
class ComSetExtruder : public QObject, public ComCmd {
public:
    explicit ComSetExtruder(bool right) : m_right(right) {}
    ComRet* exec(com::Com* com) override;
    bool m_right;
    ComRet m_ret;
};

class ComEnableMotor : public QObject, public ComCmd {
public:
    explicit ComEnableMotor(bool enable) : m_enable(enable) {}
    ComRet* exec(com::Com* com) override;
    bool m_enable;
    ComRet m_ret;
};

class ComTurnFan : public QObject, public ComCmd {
public:
    explicit ComTurnFan(bool on) : m_on(on) {}
    ComRet* exec(com::Com* com) override;
    bool m_on;
    ComRet m_ret;
};

class ComTurnServo : public QObject, public ComCmd {
public:
    explicit ComTurnServo(bool on) : m_on(on) {}
    ComRet* exec(com::Com* com) override;
    bool m_on;
    ComRet m_ret;
};

class ComSetLedColor : public QObject, public ComCmd {
public:
    explicit ComSetLedColor(const QColor& color) : m_color(color) {}
    ComRet* exec(com::Com* com) override;
    QColor m_color;
    ComRet m_ret;
};

// Heater 0 the first (right) extruder, 1 the left one, anything else the
// platform; the temperature is truncated to whole degrees.
class ComSetTemp : public QObject, public ComCmd {
public:
    ComSetTemp(float heater, float temperature) : m_heater(heater), m_temperature(temperature) {}
    ComRet* exec(com::Com* com) override;
    float m_heater;
    float m_temperature;
    ComRet m_ret;
};

// The printer's name, sent as UTF-8.
class ComSetName : public ComCmd {
public:
    explicit ComSetName(const QString& name) : m_name(name) {}
    ComRet* exec(com::Com* com) override;
    QString m_name;
    ComRet m_ret;
};

// The print speed of a running print, in percent.
class ComSetPrintSpeed : public ComCmd {
public:
    explicit ComSetPrintSpeed(int percentage) : m_percentage(percentage) {}
    ComRet* exec(com::Com* com) override;
    int m_percentage;
    ComRet m_ret;
};

// The second extruder's offset.
class ComSetExtruderDist : public ComCmd {
public:
    ComSetExtruderDist(float x, float y) : m_x(x), m_y(y) {}
    ComRet* exec(com::Com* com) override;
    float m_x, m_y;
    ComRet m_ret;
};

#endif
