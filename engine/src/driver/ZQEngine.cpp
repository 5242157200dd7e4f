/*
 * Runs one slice. The models are written to temporary files and an engine process is started on
 * them through the caller. Its progress is polled and passed to the callback while the stop flag
 * is watched, then the thumbnails are saved and the engine's output is converted into the
 * requested file. Engine holds what every run shares: the stop and pause flags, the callback with
 * its user data, and four managers that GraphFactory makes in the constructor and deletes in the
 * destructor. In ZQEngine::slice the order is fixed: beginSlice names and writes the temporary
 * files and starts the caller, the polling loop follows, and endSlice converts. Each of slice's
 * returns is preceded by removeTempFile, which deletes the paths the run recorded in its members.
 */
#include "ZQEngine.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "EditManager.h"
#include "EngineUtils.h"
#include "GraphFactory.h"
#include "ModelManager.h"
#include "SceneManager.h"
#include "TempFileMgr.h"
#include "Thumbnails.h"
#include "ZQConverter.h"
#include "Log.h"
#include "ReplaceFile.h"

namespace engine {

namespace {

// How long a run whose engine has ended waits for thumbnails still being
// drawn: far beyond any scene's drawing, only a bound on a hang.
constexpr int kThumbnailWaitMs = 10 * 60 * 1000;

void printLine(const std::string& text)
{
    zqmesh::logText("%s\n", text.c_str());
}

// This process's temporary files, made on first use. Destroyed at exit, unlike the
// libraries' never-deleted single instances, so the process's marker is released.
TempFileMgr* tempFiles()
{
    // A function-local static is built on the first call, so the directory that beginSlice sets on
    // later runs reaches this same manager.
    static TempFileMgr files;
    return &files;
}

QString tempFile(const QString& name)
{
    return tempFiles()->getTempFile(name);
}

// The path when the image was saved, else empty (a failed save is ignored).
QString saveThumbnail(const QImage* image, const QString& path)
{
    // A null pointer means no picture was offered: nothing is written and the name stays empty, so
    // removeTempFile leaves that path alone.
    if (!image)
        return QString();
    // A null picture or a failed save may leave a stale or partial file at the path, so it is
    // deleted and the run goes on without that thumbnail.
    if (image->isNull() || !image->save(path)) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

bool isLeft(graph::ExtruderType type)
{
    return type == graph::_ET_LEFT;
}

} // namespace

// The managers exist from construction on; since this is the base constructor, the virtual
// initModelManager called here is Engine's own.
Engine::Engine()
{
    initModelManager();
}

Engine::~Engine()
{
    // Each manager is handed back to the factory that made it.
    graph::GraphFactory factory;
    factory.deleteProjectManager(m_projectManager);
    factory.deleteSceneManager(m_sceneManager);
    factory.deleteModelManager(m_modelManager);
    factory.deleteEditManager(m_editManager);
}

int Engine::terminal()
{
    // The slicing loop in ZQEngine::slice sees the flag on its next polling turn and ends the
    // engine there; the result here is always 0.
    m_stop = true;
    return 0;
}

int Engine::pause()
{
    m_pause = true;
    return 0;
}

int Engine::resume()
{
    m_pause = false;
    return 0;
}

void Engine::setUserData(void* userData)
{
    m_userData = userData;
}

void Engine::setCallback(ProgressCallback callback)
{
    m_callback = callback;
}

void Engine::initModelManager()
{
    graph::GraphFactory factory;
    m_projectManager = factory.createProjectManager();
    m_sceneManager = factory.createSceneManager();
    m_modelManager = factory.createModelManager();
    m_editManager = factory.createEditManager();
}

QString Engine::failureText() const
{
    // The base has no engine to ask, so it has no text; ZQEngine overrides this.
    return QString();
}

int Engine::writeError() const
{
    return 0;
}

int Engine::slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
                  const SliceProfile& profile, const graph::GTimeParam& timeParam,
                  const QImage* thumbnail0, const QImage* thumbnail1)
{
    // Wraps the two pictures as thumbnails already given, so the run's first polling turn can save
    // them instead of waiting.
    const Thumbnails thumbnails(thumbnail0, thumbnail1);
    return slice(outFile, models, profile, timeParam, thumbnails);
}

QString ZQEngine::failureText() const
{
    // Only the engine's own failure has its words; what it said on a run
    // that failed later (the conversion, say) is about something else.
    if (!m_engineFailed)
        return QString();
    // The caller keeps the last error line of the engine process whose abnormal exit set
    // m_engineFailed.
    QString text = m_caller.lastErrorLine();
    // The engine names itself in front of what it says.
    const QString self = QFileInfo(m_caller.profile().enginePath).baseName() + QStringLiteral(": ");
    // With an empty engine path the base name is empty and self is only ": " (two characters),
    // which would strip any line that begins with a colon, so that case is skipped. Example: a
    // path ending in /slicer.exe gives "slicer: ", and "slicer: out of memory" becomes "out of
    // memory".
    if (self.size() > 2 && text.startsWith(self))
        text.remove(0, self.size());
    const QString folder = m_caller.profile().tempDir;
    if (!folder.isEmpty() && !text.isEmpty()) {
        // "model /tmp/ZQTemp0_12.zqm does not fit" becomes "model does not fit".
        static const QRegularExpression blanks(QStringLiteral("\\s{2,}"));
        // Each occurrence of the temporary folder is removed together with the non-space
        // characters after it, which is the rest of the path. The spaces on both sides remain,
        // hence the collapse of whitespace runs and the trim on the next line.
        text.remove(QRegularExpression(QRegularExpression::escape(folder) + QStringLiteral("\\S*")));
        text = text.replace(blanks, QStringLiteral(" ")).trimmed();
    }
    return text;
}

// The stop flag starts cleared here, not in slice: a stop that arrives between the engine's
// installation and its slice must still stop the run.
ZQEngine::ZQEngine() = default;

ZQEngine::~ZQEngine() = default;

// Used for the fixed 99 and 100 steps after the engine ends; the polling loop calls the callback
// itself so it can skip repeated values.
void ZQEngine::report(int percent)
{
    if (m_callback)
        m_callback(percent, m_userData);
}

int ZQEngine::slice(const QString& outFile, const Models& models, const SliceProfile& profile,
                    const graph::GTimeParam& timeParam, const Thumbnails& thumbnails)
{
    // An output name ending in .svgx, in any case, marks a non-printable run, and processTempFile
    // then names the engine's output .svg.
    m_printable = !outFile.endsWith(QLatin1String(".svgx"), Qt::CaseInsensitive);
    // The write error and the replace-error state are cleared before any temporary file of this
    // run is written.
    m_writeError = 0;
    zqmesh::resetReplaceError();
    try {
        beginSlice(models, profile);
        int last = 0;
        float p = 0.0f;
        // isRunning fills p with the engine's progress each turn; the loop polls about every
        // millisecond until the process ends.
        while (m_caller.isRunning(p)) {
            // A stop ends the engine, removes the files and returns 1 at once, with no wait for
            // thumbnails and no conversion.
            if (m_stop) {
                m_caller.terminal();
                removeTempFile();
                return 1;
            }
            // Without waiting, thumbnails are saved as soon as they are given, so pictures drawn
            // during the run are on disk before the engine finishes.
            saveThumbnails(thumbnails, false);
            if (m_callback) {
                // Engine progress is mapped onto 1..99, and only increases are sent: p 0 gives 1,
                // p 0.5 gives int(50.0) = 50, and p 1 gives 99.
                const int d = int(p * 98.0f + 1.0f);
                if (d > last) {
                    m_callback(d, m_userData);
                    last = d;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An abnormal engine exit sets m_engineFailed, which is what lets failureText return the
        // engine's own line.
        if (!m_caller.isNormalExit()) {
            m_engineFailed = true;
            removeTempFile();
            return -1;
        }
        // Now the run waits for thumbnails not yet given, bounded by kThumbnailWaitMs and the stop
        // flag. A stop during the wait returns 1; a time-out without a stop ends in result -1.
        if (!saveThumbnails(thumbnails, true)) {
            if (!m_stop)
                throw Exception{-1, "No Thumbnails For The Sliced File!"};
            removeTempFile();
            return 1;
        }
        // 99 is sent once thumbnails are saved, and 100 only after the output file is converted.
        report(99);
        endSlice(outFile, profile, timeParam);
        report(100);
        return 0;
    } catch (const Exception& e) {
        removeTempFile();
        printLine(e.text);
        return e.code;
    } catch (const std::exception& e) {
        removeTempFile();
        printLine(e.what());
        return -1;
    } catch (...) {
        removeTempFile();
        printLine("Unknown Exception While Slicing!");
        return -1;
    }
}

void ZQEngine::processTempFile()
{
    // Earlier files under the ZQTemp prefix are handed to the manager for removal before this
    // run's names are made.
    tempFiles()->removeTempFiles(QStringLiteral("ZQTemp"));
    QString ending = QStringLiteral(".gcode");
    // The .svgx check comes first, so a non-printable run gets .svg even when the profile asks for
    // x3g.
    if (!m_printable)
        ending = QStringLiteral(".svg");
    else if (m_caller.profile().isX3g)
        ending = QStringLiteral(".x3g");
    m_engineOutput = tempFile(QStringLiteral("ZQTemp")) + ending;
    // The small thumbnail is kept as BMP and the large one as PNG; QImage::save picks the format
    // from these endings.
    m_thumbName0 = tempFile(QStringLiteral("ZQTempThumb0")) + QStringLiteral(".bmp");
    m_thumbName1 = tempFile(QStringLiteral("ZQTempThumb1")) + QStringLiteral(".png");
    m_configFile = tempFile(QStringLiteral("ZQTempConf")) + QStringLiteral(".cfg");
}

void ZQEngine::beginSlice(const Models& models, const SliceProfile& profile)
{
    // The directory must be set before processTempFile asks for names in it.
    tempFiles()->setPath(profile.tempDir);
    // The caller's copy is set before naming: the output ending depends on isX3g.
    m_caller.setProfile(profile);
    processTempFile();
    // Until the thumbnails are saved m_thumb0 and m_thumb1 stay empty, so a failure
    // before that removes no file of that name that another step may not have written.
    m_thumb0.clear();
    m_thumb1.clear();
    // The saved flag is per run; without this reset, a second run would skip saving its own
    // thumbnails.
    m_thumbnailsSaved = false;

    // A sequential profile writes one file per model, with the model's index as its sequence;
    // otherwise models are merged per extruder.
    if (profile.isSequential)
        saveSequentialModels(models, profile);
    else
        saveMergedModels(models, profile);

    // QFile::copy does not overwrite an existing file, so a leftover copy is removed first. The
    // engine is then pointed at this copy, not at the profile's own file.
    QFile::remove(m_configFile);
    QFile::copy(profile.configPath, m_configFile);
    SliceProfile run = profile;
    run.configPath = m_configFile;

    // With no edit manager, the tree support type is used.
    const support::SupportType supportType =
        m_editManager ? m_editManager->getCurrentSupportType() : support::Tree;
    // A non-zero start result throws code 4; the files written so far are removed here and again
    // by the catch in slice.
    if (m_caller.start(m_engineOutput, m_models, run, supportType) != 0) {
        removeTempFile();
        throw Exception{4, "dezeduri Caller Start Fail!"};
    }
}

bool ZQEngine::saveThumbnails(const Thumbnails& thumbnails, bool wait)
{
    // Saving happens at most once per run; later calls report success without touching the files.
    if (m_thumbnailsSaved)
        return true;
    // waitGiven gets the stop flag and the time limit, so the wait can end early on a stop; given
    // only checks.
    if (wait ? !thumbnails.waitGiven(m_stop, kThumbnailWaitMs) : !thumbnails.given())
        return false;
    QImage small;
    QImage large;
    // If an image comes back null, saveThumbnail returns empty and that name is not recorded for
    // removal or passed to the converter.
    thumbnails.take(small, large);
    m_thumb0 = saveThumbnail(&small, m_thumbName0);
    m_thumb1 = saveThumbnail(&large, m_thumbName1);
    // Set even when a save failed: a missing picture is not retried, and the run proceeds without
    // it.
    m_thumbnailsSaved = true;
    return true;
}

void ZQEngine::saveSlcModel(const std::shared_ptr<graph::Model>& model, int sequence,
                            int& rightCount, int& leftCount)
{
    // Left models go to extruder 1 and all others to 0, each side with its own counter.
    const int extruder = isLeft(m_modelManager->getMeshExtruder(model)) ? 1 : 0;
    int& counter = extruder == 1 ? leftCount : rightCount;
    const QString base = extruder == 1 ? QStringLiteral("ZQTempSlcL%1") : QStringLiteral("ZQTempSlcR%1");
    // The counter is read, then incremented. The first left SLC model is named from ZQTempSlcL0
    // and the next from ZQTempSlcL1, while right models count separately from ZQTempSlcR0.
    const QString path = tempFile(base.arg(counter++)) + QStringLiteral(".slc");
    if (m_modelManager->saveSlc(path, model, nullptr, nullptr) != 0) {
        // The replace error is kept as the run's write error before the exception unwinds to
        // slice.
        m_writeError = zqmesh::lastReplaceError();
        QFile::remove(path); // a partial file is in no list the clean-up walks
        throw Exception{3, "Fail to save slc support\n"};
    }
    // Recorded only after a successful save, so removeTempFile deletes only written files; a
    // failed path was removed just above.
    m_models.push_back(ZQModel{path, ZQ_SLC, extruder, sequence});
}

void ZQEngine::saveTempModel(const Models& models, const QString& path, int extruder,
                             ZQModelType type, int sequence)
{
    // The same pattern as the SLC case: save, or remove the path and throw code 3 with a message
    // naming the extruder side.
    if (m_modelManager->saveMesh(path, models, false, true, nullptr, nullptr) != 0) {
        m_writeError = zqmesh::lastReplaceError();
        QFile::remove(path);
        throw Exception{3, extruder == 1 ? "Fail To Save Left Extruder Mesh!\n"
                                         : "Fail To Save Right Extruder Mesh!\n"};
    }
    m_models.push_back(ZQModel{path, type, extruder, sequence});
}

void ZQEngine::saveTempSupport(const Models& models, const QString& path, int extruder,
                               int sequence)
{
    // Save or remove and throw, as for meshes; success records the file as ZQ_SUPPORT, which later
    // sets the support header flag.
    if (m_modelManager->saveSupport(path, models, true, nullptr, nullptr) != 0) {
        m_writeError = zqmesh::lastReplaceError();
        QFile::remove(path);
        throw Exception{3, extruder == 1 ? "Fail To Save Left Extruder Support Mesh!\n"
                                         : "Fail To Save Right Extruder Support Mesh!\n"};
    }
    m_models.push_back(ZQModel{path, ZQ_SUPPORT, extruder, sequence});
}

void ZQEngine::saveMergedModels(const Models& models, const SliceProfile& profile)
{
    // SLC models are written one by one as they come; mesh models are gathered per extruder and
    // written as at most one file per side.
    int rightSlc = 0;
    int leftSlc = 0;
    Models right;
    Models left;
    for (const std::shared_ptr<graph::Model>& model : models) {
        if (m_modelManager->getModelType(model) == 1)
            saveSlcModel(model, 0, rightSlc, leftSlc);
        else if (isLeft(m_modelManager->getMeshExtruder(model)))
            left.push_back(model);
        else
            right.push_back(model);
    }
    // An empty side writes no file, so a scene on one extruder yields a single mesh file.
    if (!right.empty())
        saveTempModel(right, tempFile(QStringLiteral("ZQTemp0.zqm")), 0, ZQ_MODEL, 0);
    if (!left.empty())
        saveTempModel(left, tempFile(QStringLiteral("ZQTemp1.zqm")), 1, ZQ_MODEL, 0);

    // supportExtruder 0 writes no support file; 3 puts supports on extruder 1, and any other value
    // puts them on extruder 0.
    if (profile.supportExtruder == 0)
        return;
    for (const std::shared_ptr<graph::Model>& model : models) {
        // The first model with supports triggers one support file written from the whole model
        // list, and the function returns, so merged mode has at most one support file.
        if (m_modelManager->getSupportCount(model) > 0) {
            const int extruder = profile.supportExtruder == 3 ? 1 : 0;
            const QString base = extruder == 1 ? QStringLiteral("ZQTempSup1.zqm")
                                               : QStringLiteral("ZQTempSup0.zqm");
            saveTempSupport(models, tempFile(base), extruder, 0);
            return;
        }
    }
}

void ZQEngine::saveSequentialModels(const Models& models, const SliceProfile& profile)
{
    int rightSlc = 0;
    int leftSlc = 0;
    // Each model keeps its index in the input list as its sequence, for SLC, mesh and support
    // files alike, so all files of one model share that number.
    for (int i = 0; i < int(models.size()); ++i) {
        const std::shared_ptr<graph::Model>& model = models[size_t(i)];
        if (m_modelManager->getModelType(model) == 1) {
            saveSlcModel(model, i, rightSlc, leftSlc);
        } else {
            const int extruder = isLeft(m_modelManager->getMeshExtruder(model)) ? 1 : 0;
            // The sequence goes inside the base name: the owner's process id must stay the
            // text after the last underscore.
            const QString base = QStringLiteral("ZQTemp%1S%2.zqm").arg(extruder).arg(i);
            // Each mesh goes into its own file; for example, a left model at index 2 is named from
            // ZQTemp1S2.zqm.
            saveTempModel(Models{model}, tempFile(base), extruder, ZQ_MODEL, i);
        }
        // Unlike merged mode, a support file is written for each model that has supports,
        // containing that model alone.
        if (profile.supportExtruder != 0 && m_modelManager->getSupportCount(model) > 0) {
            const int extruder = profile.supportExtruder == 3 ? 1 : 0;
            const QString base = QStringLiteral("ZQTempSup%1S%2.zqm").arg(extruder).arg(i);
            saveTempSupport(Models{model}, tempFile(base), extruder, i);
        }
    }
}

void ZQEngine::endSlice(const QString& outFile, const SliceProfile& profile,
                        const graph::GTimeParam& timeParam)
{
    GHeaderFlags flags;
    // Header flags come from the files actually written: any support file sets support, and each
    // file marks the side of its extruder.
    for (const ZQModel& model : m_models) {
        if (model.type == ZQ_SUPPORT)
            flags.support = true;
        if (model.extruder == 1)
            flags.leftUsed = true;
        else
            flags.rightUsed = true;
    }
    flags.raft = profile.config.raft.enable;
    graph::GraphFactory factory;
    // A new scene manager is made only to read the frame mode and is deleted again. Mode 1 sets
    // duplicate, mode 2 sets mirror, and other modes set neither; if the factory returns null,
    // both flags stay as constructed.
    if (graph::SceneManager* scene = factory.createSceneManager()) {
        const int mode = int(scene->frameMode());
        flags.frameDuplicate = mode == 1;
        flags.frameMirror = mode == 2;
        factory.deleteSceneManager(scene);
    }
    ZQConverter converter;
    // The converter reads the engine output and the two thumbnail paths, which are empty for a
    // picture not saved, and writes outFile. On failure its error becomes writeError and the run
    // returns 2.
    if (!converter.convertGcode(outFile, m_engineOutput, flags, profile, timeParam, m_thumb0,
                                m_thumb1)) {
        m_writeError = converter.error();
        throw Exception{2, "ZQConverter Fail!"};
    }
    // Only the temporary files are removed; outFile stays.
    removeTempFile();
}

void ZQEngine::removeTempFile()
{
    // Each path is checked for empty, so a name never set or never saved is not passed to
    // QFile::remove.
    for (const ZQModel& model : m_models) {
        if (!model.path.isEmpty())
            QFile::remove(model.path);
    }
    if (!m_engineOutput.isEmpty())
        QFile::remove(m_engineOutput);
    if (!m_thumb0.isEmpty())
        QFile::remove(m_thumb0);
    if (!m_thumb1.isEmpty())
        QFile::remove(m_thumb1);
    if (!m_configFile.isEmpty())
        QFile::remove(m_configFile);
}

} // namespace engine
