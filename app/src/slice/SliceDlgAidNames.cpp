// The names under which the preview file leaves the application: exports to
// the user's folders and uploads to printers.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "files/LoadDlgMgr.h"
#include "kit/MsgBox.h"
#include "kit/TextInputDlg.h"
#include "slice/FileNameValidator.h"
#include "slice/SliceDlgAid.h"

namespace {

// Size of the text once encoded as UTF-8; the name limits in this file are counted in these bytes,
// not in characters.
int utf8Size(const QString& text)
{
    return text.toUtf8().size();
}

// The number of UTF-16 units of the first n characters' worth of text that
// ends on a character boundary: a surrogate pair is never split.
int boundaryBefore(const QString& text, int n)
{
    // Example: in "a" followed by one emoji (3 units: a, high, low), n = 2 points at the low half,
    // so 1 is returned and the emoji is dropped whole rather than cut in half.
    if (n > 0 && n < text.size() && text.at(n).isLowSurrogate() && text.at(n - 1).isHighSurrogate())
        return n - 1;
    return n;
}

// Byte offset of the G-code text in a sliced file's header, little-endian.
quint32 readLe32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Bytes are read through unsigned char so a byte of 0x80 or more is not sign-extended before
    // shifting.
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

}  // namespace

QString SliceDlgAid::getFilter(bool isX3g)
{
    GraphMgr* graph = graphMgr();
    if (isX3g)
        return Utils::toQtFilter(graph->getX3gExtList());
    return Utils::toQtFilter2(graph->getXGcodeExtList()) + QStringLiteral(";;") +
           Utils::toQtFilter2(graph->getGcodeExtList());
}

// Trims the base name, keeping the full extension, until the UTF-8 name fits limit bytes. Example:
// limit 30, ".gcode" takes 6 bytes, room 24; a base of 20 three-byte characters starts at n = 20
// (60 bytes) and shrinks one character at a time to 8 (24 bytes), giving 30 bytes in all. It is
// empty when the extension alone leaves no room.
QString SliceDlgAid::getShortName(const QFileInfo& file, int limit)
{
    const QString ext = QStringLiteral(".") + file.suffix();
    const QString base = file.completeBaseName();
    // The extension is measured in bytes: a result always fits the limit.
    const int room = limit - utf8Size(ext);
    if (room <= 0)
        return QString();
    // Starting at min(room, length) is enough because each UTF-16 unit takes at least one byte.
    int n = boundaryBefore(base, std::min(room, int(base.size())));
    while (n > 0 && utf8Size(base.left(n)) > room)
        n = boundaryBefore(base, n - 1);
    return base.left(n) + ext;
}

// Asks for a target until its file name fits 30 bytes (X3G) or 36 bytes (others). A name that is
// too long offers the shortened name; declining it, or declining to overwrite an existing file of
// that name, opens the save dialog again. A cancelled dialog gives an empty path, which ends the
// loop and returns false.
bool SliceDlgAid::getSaveName(QString& path, bool isX3g, QWidget* parent)
{
    LoadDlgMgr* dialogs = Singleton<LoadDlgMgr>::instance();
    const QString filter = getFilter(isX3g);
    path = dialogs->getSaveFileName(filter, parent);
    const int limit = isX3g ? 30 : 36;
    while (!path.isEmpty() && utf8Size(QFileInfo(path).fileName()) > limit) {
        const QString shortName = getShortName(QFileInfo(path), limit);
        if (shortName.isEmpty()) {
            // No name of this extension fits: nothing to offer.
            path.clear();
            break;
        }
        QString text;
        if (isX3g) {
            const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
            // The X3G message also names the current machine, or an empty text when no machine is
            // set.
            text = TextMgr::text(Tx679_TheFilenameIsToo).arg(machine ? machine->shortName : QString(), shortName);
        } else {
            text = TextMgr::text(Tx659_TheFileNameIs).arg(shortName);
        }
        if (MsgBox::question(parent, TextMgr::text(Tx16_Information), text) == QMessageBox::Yes) {
            const QString shortPath = Utils::joinPath(QFileInfo(path).path(), shortName);
            if (!QFile::exists(shortPath) ||
                MsgBox::question(parent, TextMgr::text(Tx35_Warning), TextMgr::text(Tx592_TheFile1Already).arg(shortPath)) ==
                    QMessageBox::Yes) {
                path = shortPath;
                break;
            }
        }
        path = dialogs->getSaveFileName(filter, parent);
    }
    return !path.isEmpty();
}

void SliceDlgAid::exportTmpGcode()
{
    if (m_previewPath.isEmpty())
        return;
    // The format follows the preview's extension: X3G previews get the X3G filter and the 30-byte
    // limit.
    const bool isX3g = graphMgr()->getX3gExtList().contains(QFileInfo(m_previewPath).suffix());
    QString target;
    if (!getSaveName(target, isX3g, mainWnd()))
        return;
    // The preview itself as the target: nothing to write.
    const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
    if (!canonicalTarget.isEmpty() && canonicalTarget == QFileInfo(m_previewPath).canonicalFilePath())
        return;
    // Written beside the target and renamed over it when complete: a failed
    // export leaves an existing file as it was.
    if (graphMgr()->getGcodeExtList().contains(QFileInfo(target).suffix().toLower()))
        extractGcode(m_previewPath, target);
    else
        copyPart(m_previewPath, target, 0);
}

// Reads the fixed 58-byte header and copies only what follows the offset stored at byte 24. The
// file is closed before copyPart opens it again. A file shorter than the header is reported as an
// error and nothing is written.
void SliceDlgAid::extractGcode(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        MsgBox::critical(mainWnd(), TextMgr::text(Tx13_Error), in.errorString());
        return;
    }
    constexpr qint64 kHeader = 58;
    char header[kHeader];
    if (in.read(header, kHeader) != kHeader) {
        MsgBox::critical(mainWnd(), TextMgr::text(Tx13_Error), in.errorString());
        return;
    }
    in.close();
    copyPart(source, target, readLe32(header + 24));
}

// Copies source from offset to its end into target through QSaveFile, in chunks of up to 64 KiB. A
// short read or write cancels the save and reports the error.
void SliceDlgAid::copyPart(const QString& source, const QString& target, qint64 offset)
{
    const QString title = TextMgr::text(Tx13_Error);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(offset)) {
        MsgBox::critical(mainWnd(), title, in.errorString());
        return;
    }
    QSaveFile out(target);
    const auto writeFailed = [&]() {
        // errno is read before cancelWriting, which may change it.
        const int error = errno;
        out.cancelWriting();
        QString why = Utils::writeFailure(error, QFileInfo(target).absolutePath());
        if (why.isEmpty())
            why = out.errorString();
        MsgBox::critical(mainWnd(), title, TextMgr::text(Tx657_SaveFileFailed) + " " + target + "\n" + why);
    };
    // Cleared so an errno left over from earlier calls is not reported as the cause of a failed
    // open.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) {
        writeFailed();
        return;
    }
    constexpr qint64 kChunk = 65536;
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    qint64 remaining = in.size() - offset;
    while (remaining > 0) {
        const qint64 want = std::min(kChunk, remaining);
        if (in.read(buffer.data(), want) != want) {
            out.cancelWriting();
            MsgBox::critical(mainWnd(), title, in.errorString());
            return;
        }
        if (out.write(buffer.data(), want) != want) {
            writeFailed();
            return;
        }
        remaining -= want;
    }
    // QSaveFile's commit does not see a failure of its own last flush.
    if (!out.flush() || !out.commit())
        writeFailed();
}

// Gives the file to send and the name it gets on the printer. With no preview file the local name
// is used unchanged and no dialog appears. Otherwise the user edits the base name, with the
// extension kept out of the text box. Example: "gcode" takes 5 bytes, so the text may use 30.
bool SliceDlgAid::getGcodeSendName(QString& localPath, QString& remoteName, QWidget* parent)
{
    GraphMgr* graph = graphMgr();
    // In G-code view the loaded G-code file is sent and named after the project; otherwise the
    // preview is sent and named after the scene.
    const bool preview = Singleton<UiStateMgr>::instance()->uiMode() == UiModeGcode;
    localPath = preview ? graph->getGcodeFileName() : m_previewPath;
    if (m_previewPath.isEmpty()) {
        remoteName = QFileInfo(localPath).fileName();
        return true;
    }
    QString base, ext;
    if (preview) {
        const QFileInfo name(graph->getProjectName());
        base = name.completeBaseName();
        ext = name.suffix();
    } else {
        base = QFileInfo(graph->getSceneName()).completeBaseName();
        ext = QFileInfo(m_previewPath).suffix();
    }
    // The text, a dot and the extension within 36 bytes.
    const int limit = 35 - utf8Size(ext);
    if (limit <= 0) {
        MsgBox::warning(parent, TextMgr::text(Tx35_Warning),
                        TextMgr::text(Tx658_TheNameLengthOf).arg(base + QStringLiteral(".") + ext));
        return false;
    }
    FileNameValidator validator(limit);  // outlives the dialog that uses it
    TextInputDlg dlg(parent, Qt::WindowCloseButtonHint);
    dlg.setWindowTitle(TextMgr::text(Tx112_SendGCode));
    dlg.setLabelText(TextMgr::getAppendColon(Tx558_GcodeFilename));
    dlg.setTextValue(base);
    dlg.setOkButtonText(TextMgr::text(Tx139_OK));
    dlg.setCancelButtonText(TextMgr::text(Tx137_Cancel));
    dlg.setValidator(&validator);
    dlg.resize(400, dlg.height());
    // Any result other than Accepted (1) counts as a cancel.
    if (dlg.exec() != 1)
        return false;
    remoteName = QStringLiteral("%1.%2").arg(dlg.textValue(), ext);
    return true;
}
