#ifndef ENGINE_ZQCALLER_H
#define ENGINE_ZQCALLER_H

#include <vector>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include "ChildProcess.h"
#include "EngineSliceProfile.h"
#include "SupportParam.h"

namespace engine {

enum ZQModelType {
    ZQ_MODEL = 0,    // model mesh, ".zqm"
    ZQ_SUPPORT = 1,  // support mesh, ".zqm"
    ZQ_SLC = 2,      // contour slices, ".slc"
};

// One temporary model file handed to the engine.
struct ZQModel {
    QString path;
    ZQModelType type = ZQ_MODEL;
    int extruder = 0;  // 0 right, 1 left
    int sequence = 0;  // 0 outside sequential printing, else the model's position
};

// The engine process: started once, polled for progress lines, killed on request.
class Caller {
public:
    Caller();
    virtual ~Caller();
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // Starts enginePath with getCommandParameter(text); 0 started, -1 not.
    virtual int start(const QString& text, const SliceProfile& profile);
    virtual int terminal();
    virtual int wait();
    virtual int pause();
    virtual int resume();
    // False once the process has ended (its last lines then parsed, `progress` untouched).
    // Otherwise parses at most one complete line, waiting up to a second for one, and
    // hands back the progress so far.
    virtual bool isRunning(float& progress);
    // Ended on its own with exit code 0.
    virtual bool isNormalExit();
    virtual QStringList getCommandParameter(const QString& text);
    virtual void beginParseProgress();
    virtual void parseProgress(const QByteArray& line);
    // The last line the process wrote to its error output, where the engine
    // says why it failed, warnings passed over; empty when it wrote none.
    QString lastErrorLine() const;

protected:
    // Starts the process with `arguments`; 0 started, -1 not.
    int launch(const QStringList& arguments);
    // The output the process has left unread, in lines; the last may lack its newline.
    void drainOutput();
    // Keeps the end of the error output only: an engine that writes much
    // there cannot grow the application.
    void drainErrors();

    float m_progress = 0.0f;
    ChildProcess m_process;
    SliceProfile m_profile;
    QByteArray m_pending;  // output read but not yet a complete line
    QByteArray m_errors;   // the end of the error output
};

class ZQCaller : public Caller {
public:
    using Caller::start;
    // Writes the run's configuration file (its exceptions pass through) and starts the
    // engine; 0 started, -1 not.
    int start(const QString& engineOutput, const std::vector<ZQModel>& models,
              const SliceProfile& profile, support::SupportType supportType);

    void beginParseProgress() override;
    void parseProgress(const QByteArray& line) override;

    static int getSequenceCnt(const std::vector<ZQModel>& models);
    // The full argument list; writes the configuration file first.
    QStringList getGcodeCommandParameter(const std::vector<ZQModel>& models,
                                         const QString& engineOutput,
                                         support::SupportType supportType);
    QStringList getComOptions(const std::vector<ZQModel>& models, const QString& engineOutput,
                              support::SupportType supportType) const;

    const SliceProfile& profile() const { return m_profile; }
    void setProfile(const SliceProfile& profile) { m_profile = profile; }

private:
    QElapsedTimer m_stageTimer;
};

} // namespace engine

#endif
