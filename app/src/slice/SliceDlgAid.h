#ifndef APP_SLICE_SLICEDLGAID_H
#define APP_SLICE_SLICEDLGAID_H

#include <memory>
#include <vector>

#include <QFile>
#include <QObject>
#include <QString>

#include "EngineSliceProfile.h"
#include "GraphTypes.h"
#include "back/base/Singleton.h"
#include "back/tasks/FileTasks.h"

class QFileInfo;
class QWidget;

// Turns a slice request into a run on the worker thread and keeps its result:
// the engine writes "slice_<pid>.<ext>" in the private temporary folder, which
// becomes "preview_<pid>.<ext>" when the run has finished. That preview file
// stays, open read-only, until the scene is edited, another G-code file is
// loaded or the window closes. Also exports it and names it for printers.
class SliceDlgAid : public QObject, public Singleton<SliceDlgAid> {
    Q_OBJECT
public:
    // Reached through Singleton<SliceDlgAid>::instance() once the scene exists.
    SliceDlgAid();

    // Names the output and starts the run, then draws the thumbnails while the
    // run goes on. False when nothing was started: an old output that cannot
    // be removed (after its error box) or a busy worker.
    bool doSlice(const engine::SliceProfile& profile, const std::vector<std::shared_ptr<graph::Model>>& models,
                 bool loadAfterSlice, QWidget* parent);
    // Starts loading the preview file; false when the worker was busy (after
    // saying so).
    bool loadTmpGcode();
    bool tmpGcodeValid() const { return !m_previewPath.isEmpty(); }
    // A preview that printers take (not an X3G file).
    bool canSendTmpGcode() const;
    void removeTmpGcode();
    // Both temporary files; the window calls it while it closes.
    void cleanTmpGcode();

    // Export and send names.
    void exportTmpGcode();
    bool getSaveName(QString& path, bool isX3g, QWidget* parent);
    bool getGcodeSendName(QString& localPath, QString& remoteName, QWidget* parent);
    static QString getFilter(bool isX3g);
    // The file's name cut to at most limit bytes of UTF-8 with its extension;
    // empty when the extension alone leaves no room.
    static QString getShortName(const QFileInfo& file, int limit);
    // Copies the G-code part of a sliced file (behind its header) to target.
    static void extractGcode(const QString& source, const QString& target);
    // Copies source from offset on to target, written beside it and renamed
    // over it when complete; a failure says why in an error box.
    static void copyPart(const QString& source, const QString& target, qint64 offset);
    // "slice_<pid>.<ext>" becomes "preview_<pid>.<ext>" in the same folder.
    static QString previewPathFor(const QString& outputPath);

    const QString& outputPath() const { return m_outputPath; }
    const QString& previewPath() const { return m_previewPath; }
    TaskLoadFile& loadTask() { return m_loadTask; }

signals:
    void sliceProcFinished();
    void tmpGcodeRemoved();

private:
    bool startSlice(const QString& outputPath, const engine::SliceProfile& profile,
                    const std::vector<std::shared_ptr<graph::Model>>& models, bool loadAfterSlice);
    void onSliceCompleted();
    void onGcodeLoaded();
    // Drops the preview: file, path and the signal (when there was one).
    void dropPreview();

    bool m_loadAfterSlice = false;
    graph::GTimeParam m_timeParam;
    QString m_outputPath;
    QString m_previewPath;
    QFile m_previewFile;
    TaskLoadFile m_loadTask;
};

#endif
