/*
 * Each control command's exec turns its fields into one call on the printer transport with
 * ComCmd::defTimeout. It stores the returned code in its own m_ret and returns a pointer to it,
 * valid as long as the command lives.
 */
#include "back/printer/ComCtrlCmds.h"

#include "com/Com.h"

namespace {

bool given(float v)
{
    // Exact comparison holds because an axis not given keeps the sentinel value it was constructed
    // with.
    return v != ComCmd::invalidFlt;
}

}  // namespace

ComRet* ComJog::exec(com::Com* com)
{
    // Each axis goes as a present flag plus its value; an axis that was not given still passes its
    // sentinel value, flagged absent.
    m_ret.code = com->jog(given(m_x), given(m_y), given(m_z), given(m_e), given(m_f), m_x, m_y, m_z, m_e, m_f,
                          defTimeout);
    return &m_ret;
}

ComRet* ComJogTo::exec(com::Com* com)
{
    m_ret.code = com->jog_to(given(m_x), given(m_y), given(m_z), given(m_e), given(m_f), m_x, m_y, m_z, m_e,
                             m_f, defTimeout);
    return &m_ret;
}

ComRet* ComSetCoord::exec(com::Com* com)
{
    m_ret.code = com->set_coordinate(given(m_x), given(m_y), given(m_z), given(m_e), m_x, m_y, m_z, m_e,
                                     defTimeout);
    return &m_ret;
}

ComRet* ComHoming::exec(com::Com* com)
{
    m_ret.code = com->homing(m_x, m_y, m_z, defTimeout);
    return &m_ret;
}

ComRet* ComSetCoordMode::exec(com::Com* com)
{
    m_ret.code = com->set_coordinate_mode(m_absolute, defTimeout);
    return &m_ret;
}

ComRet* ComSetExtruder::exec(com::Com* com)
{
    m_ret.code = com->set_current_extruder(m_right, defTimeout);
    return &m_ret;
}

ComRet* ComEnableMotor::exec(com::Com* com)
{
    // One bool picks between two transport calls; the same pattern is used for the fan and the
    // servo.
    m_ret.code = m_enable ? com->enable_stepper_motor(defTimeout) : com->disable_stepper_motor(defTimeout);
    return &m_ret;
}

ComRet* ComTurnFan::exec(com::Com* com)
{
    m_ret.code = m_on ? com->start_fan(defTimeout) : com->stop_fan(defTimeout);
    return &m_ret;
}

ComRet* ComTurnServo::exec(com::Com* com)
{
    m_ret.code = m_on ? com->open_servo(defTimeout) : com->close_servo(defTimeout);
    return &m_ret;
}

ComRet* ComSetLedColor::exec(com::Com* com)
{
    // QColor channels range 0 to 255, so each fits an unsigned char unchanged.
    m_ret.code = com->set_led_color(static_cast<unsigned char>(m_color.red()),
                                    static_cast<unsigned char>(m_color.green()),
                                    static_cast<unsigned char>(m_color.blue()), 0, defTimeout);
    return &m_ret;
}

ComRet* ComSetTemp::exec(com::Com* com)
{
    // Truncation toward zero: 210.7 becomes 210.
    const int temperature = static_cast<int>(m_temperature);
    // Exact float matches: 0.0 picks the first extruder (true), 1.0 the other (false), and any
    // other value, for example 2.0 or 0.5, the platform.
    if (m_heater == 0.0f)
        m_ret.code = com->set_extruder_temp(true, temperature, defTimeout);
    else if (m_heater == 1.0f)
        m_ret.code = com->set_extruder_temp(false, temperature, defTimeout);
    else
        m_ret.code = com->set_platform_temp(temperature, defTimeout);
    return &m_ret;
}

ComRet* ComSetName::exec(com::Com* com)
{
    m_ret.code = com->set_machine_name(m_name.toUtf8().toStdString(), defTimeout);
    return &m_ret;
}

ComRet* ComSetExtruderDist::exec(com::Com* com)
{
    // Only the axes given are flagged for setting; the other's sentinel value is passed alongside.
    m_ret.code = com->set_machine_extrdist(given(m_x), given(m_y), m_x, m_y, defTimeout);
    return &m_ret;
}

ComRet* ComSetPrintSpeed::exec(com::Com* com)
{
    // A negative percentage would wrap to a huge unsigned one: the printer
    // library refuses 0, so that is what it gets instead.
    m_ret.code = com->set_print_speed_percentage(m_percentage > 0 ? unsigned(m_percentage) : 0u, defTimeout);
    return &m_ret;
}
