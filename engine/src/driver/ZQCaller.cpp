/*
 * Drives the engine as a child process. start stores the profile and calls launch, which starts
 * enginePath and resets the progress. The caller then polls isRunning, which gathers output in
 * m_pending and hands complete lines to parseProgress, while drainErrors keeps the tail of the
 * error stream for lastErrorLine. ZQCaller writes the configuration file, builds the argument list
 * from the models and the profile, and reads "progress:" lines into a fraction between 0 and 1.
 */
#include "ZQCaller.h"

#include <algorithm>
#include <memory>
#include <set>

#include <QDebug>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "EngineUtils.h"

namespace engine {

namespace {

// How long isRunning waits for more output when no complete line is pending.
constexpr int kLineWaitMs = 1000;
constexpr float kSequentialPreExtrudeCap = 50.0f;

QString number(double value)
{
    // Six significant digits, so a float such as 0.1f widened to double prints as "0.1" rather
    // than its binary tail.
    return QString::number(value, 'g', 6);
}

QString layerList(const LayerValues& list, float scale, float divisor)
{
    QString text;
    for (const LayerValue& entry : list) {
        // A gradual-height entry (3, 50) with layer height 0.2 and divisor 100 gives 0.1, and the
        // text gains "3,0.1;".
        const float value = entry.second * scale / divisor;
        text += QStringLiteral("%1,%2;").arg(entry.first).arg(double(value));
    }
    return text;
}

} // namespace

Caller::Caller() = default;

Caller::~Caller() = default;

int Caller::launch(const QStringList& arguments)
{
    // Leftovers of an earlier run are dropped, so they are not parsed as this run's lines or
    // errors.
    m_pending.clear();
    m_errors.clear();
    if (!m_process.start(m_profile.enginePath, arguments)) {
        qWarning().noquote() << m_profile.enginePath + QStringLiteral(": ") + m_process.errorString();
        return -1;
    }
    beginParseProgress();
    return 0;
}

int Caller::start(const QString& text, const SliceProfile& profile)
{
    // Set before launch, which reads enginePath from m_profile.
    m_profile = profile;
    return launch(getCommandParameter(text));
}

int Caller::terminal()
{
    // SIGKILL ends it at once: reaped here, no zombie stays until the next run.
    m_process.kill();
    m_process.waitForFinished();
    return 0;
}

int Caller::wait()
{
    m_process.waitForFinished();
    return 0;
}

int Caller::pause()
{
    return 0;
}

int Caller::resume()
{
    return 0;
}

void Caller::drainErrors()
{
    constexpr int kKept = 8192;
    // Only the last 8192 bytes survive. A line cut at the front of that window is just one more
    // line for lastErrorLine.
    m_errors += m_process.takeErrors();
    if (m_errors.size() > kKept)
        m_errors = m_errors.right(kKept);
}

QString Caller::lastErrorLine() const
{
    // Walks from the last line back, so the newest line that is not a warning wins. It is cut to
    // 400 bytes.
    const QList<QByteArray> lines = m_errors.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray text = line->trimmed();
        // A warning ("dezeduri: warning: ...") is said on runs that succeed too: it is no
        // reason for a failure that follows it.
        if (!text.isEmpty() && !text.startsWith("warning: ") && !text.contains(": warning: "))
            return QString::fromUtf8(text.left(400));
    }
    return QString();
}

void Caller::drainOutput()
{
    drainErrors();
    m_pending += m_process.takeOutput();
    int start = 0;
    for (;;) {
        const int end = m_pending.indexOf('\n', start);
        if (end < 0)
            break;
        // Each line keeps its newline. "progress: 0.5\n" still parses, because the value is
        // trimmed.
        parseProgress(m_pending.mid(start, end - start + 1));
        start = end + 1;
    }
    // An ended process cannot finish a partial last line, so it is parsed as it stands.
    if (start < m_pending.size())
        parseProgress(m_pending.mid(start));
    m_pending.clear();
}

bool Caller::isRunning(float& progress)
{
    if (!m_process.running()) {
        drainOutput();
        return false;
    }
    drainErrors();
    // Only whole lines are parsed: a line split over two pipe reads would read as two
    // lines, the second without its "progress:" start.
    m_pending += m_process.takeOutput();
    // One line per call keeps each poll short. Later lines stay in m_pending, and the next calls
    // find them without waiting.
    int end = m_pending.indexOf('\n');
    if (end < 0) {
        m_process.waitForOutput(kLineWaitMs);
        if (!m_process.running()) {
            drainOutput();
            return false;
        }
        m_pending += m_process.takeOutput();
        end = m_pending.indexOf('\n');
    }
    if (end >= 0) {
        const QByteArray line = m_pending.left(end + 1);
        m_pending.remove(0, end + 1);
        parseProgress(line);
    }
    // When no whole line came within the second, the previous progress is reported again.
    progress = m_progress;
    return true;
}

bool Caller::isNormalExit()
{
    return m_process.exitedNormally();
}

QStringList Caller::getCommandParameter(const QString& text)
{
    return QStringList{text};
}

void Caller::beginParseProgress()
{
    m_progress = 0.0f;
}

void Caller::parseProgress(const QByteArray&)
{
}

void ZQCaller::beginParseProgress()
{
    Caller::beginParseProgress();
    m_stageTimer.start();
}

void ZQCaller::parseProgress(const QByteArray& line)
{
    if (line.isEmpty())
        return;
    if (line.startsWith("progress:")) {
        // "progress: 0.42" leaves " 0.42" after the last ':', and 0.42 after trimming.
        const QByteArray value = line.mid(line.lastIndexOf(':') + 1).trimmed();
        bool ok = false;
        float p = value.toFloat(&ok);
        // p == p is false only for NaN, which counts as 0, like text that does not parse.
        if (!ok || !(p == p))
            p = 0.0f;
        // The run turns p into 1 + 98 p percent; beyond [0, 1] that would pass 99 before
        // the engine has ended.
        m_progress = std::min(1.0f, std::max(0.0f, p));
    }
    const int finished = line.indexOf("finished");
    if (finished >= 0) {
        // For "slicing finished" after 830 ms, the log shows "slicing :830", and the timer
        // restarts for the next stage.
        qDebug().noquote() << QString::fromUtf8(line.left(finished)) + QStringLiteral(":") +
                                  QString::number(m_stageTimer.elapsed());
        m_stageTimer.restart();
    }
}

int ZQCaller::getSequenceCnt(const std::vector<ZQModel>& models)
{
    // Counts distinct sequence values: sequences 0, 0 give 1, and sequences 1, 2, 2 give 2.
    std::set<int> sequences;
    for (const ZQModel& model : models)
        sequences.insert(model.sequence);
    return int(sequences.size());
}

QStringList ZQCaller::getComOptions(const std::vector<ZQModel>& models,
                                    const QString& engineOutput,
                                    support::SupportType supportType) const
{
    QStringList args;
    args << (m_profile.isX3g ? QStringLiteral("-X") : QStringLiteral("-G")) << engineOutput;
    args << QStringLiteral("--config") << m_profile.configPath;
    // The cap applies only with at least two distinct sequences. With length0 at 80, the first
    // listed model with a path keeps 80 and every later one gets 50.
    const bool capLater = getSequenceCnt(models) >= 2;
    bool first = true;
    for (const ZQModel& model : models) {
        // A skipped model does not use up "first", because first is cleared only below.
        if (model.path.isEmpty())
            continue;
        float len0 = m_profile.config.preExtrude.length0;
        float len1 = m_profile.config.preExtrude.length1;
        if (capLater && !first) {
            len0 = std::min(len0, kSequentialPreExtrudeCap);
            len1 = std::min(len1, kSequentialPreExtrudeCap);
        }
        first = false;
        QString type = QStringLiteral("model");
        if (model.type == ZQ_SUPPORT)
            type = supportType == support::Line ? QStringLiteral("line-support")
                                                : QStringLiteral("tree-support");
        const QString format =
            model.type == ZQ_SLC ? QStringLiteral("slc") : QStringLiteral("zqm");
        // One pass over all arguments: a path holding "%5" stays as it is.
        args << QStringLiteral("--model")
             << QStringLiteral("file:%1*extruder:%2*type:%3*format:%4*sequence:%5"
                               "*preExtrudeLen0:%6*preExtrudeLen1:%7")
                    .arg(model.path, QString::number(model.extruder), type, format,
                         QString::number(model.sequence), number(len0), number(len1));
    }
    if (!m_profile.pauseLayers.empty()) {
        QString text;
        for (int layer : m_profile.pauseLayers)
            text += QStringLiteral("%1,").arg(layer);
        args << QStringLiteral("--pause-layers") << text;
    }
    if (!m_profile.machineType.isEmpty())
        args << QStringLiteral("--machineType") << m_profile.machineType;
    if (!m_profile.materialR.isEmpty())
        args << QStringLiteral("--materialR") << m_profile.materialR;
    if (!m_profile.materialL.isEmpty())
        args << QStringLiteral("--materialL") << m_profile.materialL;
    return args;
}

QStringList ZQCaller::getGcodeCommandParameter(const std::vector<ZQModel>& models,
                                               const QString& engineOutput,
                                               support::SupportType supportType)
{
    {
        // Saved before the arguments are built, because "--config" names this file for the engine
        // to read.
        std::shared_ptr<dezeduri::IVirtualFile> file = std::make_shared<dezeduri::DiskFile>(
            Utils::toNativeStdFilePath(m_profile.configPath));
        dezeduri::ConfigParser().save(file, m_profile.config);
    }
    QStringList args = getComOptions(models, engineOutput, supportType);
    // A list is emitted only when non-empty, as "layer,value;" pairs. Densities are percents
    // divided by 100 (30 gives 0.3), and gradual heights are percents of the layer height.
    const struct {
        const char* option;
        const LayerValues& list;
        float scale;
        float divisor;
    } lists[] = {
        {"--gradual-heights", m_profile.gradualHeights, m_profile.config.layerHeight, 100.0f},
        {"--reset-densitys", m_profile.densities, 1.0f, 100.0f},
        {"--reset-tempsR", m_profile.tempsR, 1.0f, 1.0f},
        {"--reset-tempsL", m_profile.tempsL, 1.0f, 1.0f},
        {"--reset-tempsPlat", m_profile.tempsPlat, 1.0f, 1.0f},
        {"--reset-tempsChamber", m_profile.tempsChamber, 1.0f, 1.0f},
        {"--reset-fansR", m_profile.fansR, 1.0f, 1.0f},
        {"--reset-fansL", m_profile.fansL, 1.0f, 1.0f},
    };
    for (const auto& entry : lists) {
        if (!entry.list.empty())
            args << QString::fromLatin1(entry.option)
                 << layerList(entry.list, entry.scale, entry.divisor);
    }
    for (const QString& arg : args)
        qDebug().noquote() << arg;
    return args;
}

int ZQCaller::start(const QString& engineOutput, const std::vector<ZQModel>& models,
                    const SliceProfile& profile, support::SupportType supportType)
{
    // Set first, because getGcodeCommandParameter and launch both read m_profile.
    m_profile = profile;
    qDebug().noquote() << m_profile.enginePath;
    return launch(getGcodeCommandParameter(models, engineOutput, supportType));
}

} // namespace engine
