#ifndef APP_COMRESULTS_H
#define APP_COMRESULTS_H

#include <QMetaType>
#include <QString>

#include <memory>
#include <vector>

// The result of a printer command: the printer library's code first (0 is
// success), then the data of the result type. Plain values, copied into the
// signals that leave the connection thread.
class ComRet {
public:
    virtual ~ComRet() = default;
    int code = 0;
};

class ComExtruderDist : public ComRet {
public:
    float x = 0.0f;
    float y = 0.0f;
};

class ComInfo : public ComRet {
public:
    int machineId = 0;
    QString machineType;
    QString machineName;
    QString firmware;
    QString serialNumber;
    QString macAddress;
    float sizeX = 0.0f;
    float sizeY = 0.0f;
    float sizeZ = 0.0f;
    int toolCount = 0;
};

class ComPos : public ComRet {
public:
    float x = 0.0f;
    float x2 = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};

class ComPrintInfo : public ComRet {
public:
    int percent = 0;
    int layer = 0;
    int layerCount = 0;
};

// Machine states of the whole system; the last one is the application's own,
// shown while a file is being sent.
enum MachineState {
    MachineIdle = 0,
    MachineBusy = 1,
    MachineError = 2,
    MachineHoming = 3,
    MachinePaused = 4,
    MachinePreheating = 5,
    MachinePrinting = 6,
    MachineSending = 7,
};

class ComStatus : public ComRet {
public:
    bool xEndstop = false;
    bool yEndstop = false;
    bool zEndstop = false;
    bool filamentLoaded = false;
    QString currentFile;
    int state = MachineIdle;
    int led = 0;
};

class ComTemp : public ComRet {
public:
    int nozzle0 = 0;
    int nozzle0Target = 0;
    int nozzle1 = 0;
    int nozzle1Target = 0;
    int bed = 0;
    int bedTarget = 0;
};

// Copies share the vector, which is not changed after the command ran.
class ComFileList : public ComRet {
public:
    std::shared_ptr<std::vector<QString>> files = std::make_shared<std::vector<QString>>();
};

class ComFileInfo : public ComRet {
public:
    std::shared_ptr<std::vector<unsigned char>> data = std::make_shared<std::vector<unsigned char>>();
};

Q_DECLARE_METATYPE(ComRet)
Q_DECLARE_METATYPE(ComExtruderDist)
Q_DECLARE_METATYPE(ComInfo)
Q_DECLARE_METATYPE(ComPos)
Q_DECLARE_METATYPE(ComPrintInfo)
Q_DECLARE_METATYPE(ComStatus)
Q_DECLARE_METATYPE(ComTemp)
Q_DECLARE_METATYPE(ComFileList)
Q_DECLARE_METATYPE(ComFileInfo)

#endif
