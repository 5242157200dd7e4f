#ifndef APP_COMCMD_H
#define APP_COMCMD_H

#include <string>

#include "back/printer/ComResults.h"

namespace com {
class Com;
}

// One action or query on a printer. Built by whoever wants it run (for the
// windows, the printer verbs), then owned by the queue it is handed to; exec runs on the printer's
// connection thread and returns the result the command holds.
class ComCmd {
public:
    virtual ~ComCmd() = default;
    virtual ComRet* exec(com::Com* com) = 0;
    // Same dynamic class, whatever the contents: the queue drops a second
    // queued command of one kind with it.
    virtual bool isSameType(const ComCmd* other) const;

    // The time-out of every printer call of a command, in milliseconds.
    static int defTimeout;
    // An axis value that means "axis not given".
    static const float invalidFlt;
};

class ComAbortPrint : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComRet m_ret;
};

class ComContinuePrint : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComRet m_ret;
};

class ComPausePrint : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComRet m_ret;
};

class ComStopJog : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComRet m_ret;
};

class ComGetExtruderDist : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComExtruderDist m_ret;
};

class ComGetInfo : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    // The machine id of a reported machine type; -1 for a type not known.
    static int machineIdOfType(const QString& type);
    ComInfo m_ret;
};

class ComGetPos : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComPos m_ret;
};

class ComGetPrintInfo : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    // Percent of done bytes out of total, truncated; 0 for a total of 0 or less.
    static int percentOf(int done, int total);
    ComPrintInfo m_ret;
};

class ComGetStatus : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    // The machine state of a status reply's two texts.
    static int stateOf(const std::string& machineStatus, const std::string& moveMode);
    // The light state of the reply's LED value.
    static int ledOf(int value);
    ComStatus m_ret;
};

class ComGetTemp : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComTemp m_ret;
};

#endif
