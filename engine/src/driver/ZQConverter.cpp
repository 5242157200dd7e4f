/*
 * Builds the user's output file from the engine's output and writes it first to "<output>.tmp".
 * convertGcode picks the form by the output's extension, with case ignored. For ".gx" and ".svgx",
 * writeContainer writes a header, two thumbnails and the engine's output, in that order. For
 * ".gx", the time and material estimate is then patched into the written header; any other
 * extension gets a byte copy. Every open, write and close goes through helpers that record the
 * first failing errno in m_error.
 */
#include "ZQConverter.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#include <QFile>
#include <QFileInfo>

#include "EngineSliceProfile.h"
#include "EngineUtils.h"
#include "GraphTypes.h"
#include "Log.h"

namespace engine {

namespace {

constexpr qint64 kBlock = 4096;

bool endsWith(const QString& path, const char* ending)
{
    return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

} // namespace

void ZQConverter::keepError()
{
    // Only the first failure's errno is kept. errno is cleared before each call, so a stale value
    // is not taken, and a failure that sets none leaves 0.
    if (m_error == 0)
        m_error = errno;
}

bool ZQConverter::writeAll(QFile& out, const char* data, qint64 size)
{
    errno = 0;
    if (out.write(data, size) == size)
        return true;
    keepError();
    return false;
}

bool ZQConverter::finish(QFile& out)
{
    errno = 0;
    // Flushing before close lets a failing buffered write be seen and its errno kept. The close's
    // own error is checked after it.
    if (!out.flush()) {
        keepError();
        return false;
    }
    out.close();
    if (out.error() == QFileDevice::NoError)
        return true;
    keepError();
    return false;
}

bool ZQConverter::openForWriting(QFile& out, QIODevice::OpenMode mode)
{
    errno = 0;
    if (out.open(mode))
        return true;
    keepError();
    return false;
}

bool ZQConverter::writeGxHeader(QFile& out, const SliceProfile& profile,
                                const QString& thumb0Path, const QString& thumb1Path,
                                unsigned short flags)
{
    GXFileHeader header;
    Utils::makeGxHeader(header, profile, thumb0Path, thumb1Path, flags);
    return writeAll(out, reinterpret_cast<const char*>(&header), sizeof(header));
}

bool ZQConverter::writeDlpHeader(QFile& out, const QString& thumb0Path,
                                 const QString& thumb1Path)
{
    DlpFileHeader header;
    Utils::makeDlpHeader(header, thumb0Path, thumb1Path);
    return writeAll(out, reinterpret_cast<const char*>(&header), sizeof(header));
}

qint64 ZQConverter::writeThumb(QFile& out, const QString& path)
{
    if (path.isEmpty())
        return 0;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return -1;
    return writeAll(out, bytes.constData(), bytes.size()) ? bytes.size() : -1;
}

qint64 ZQConverter::writeFile(QFile& out, const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    char block[kBlock];
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(block, kBlock);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (!writeAll(out, block, n))
            return -1;
        total += n;
    }
    // Callers here test the total only against -1.
    return total;
}

bool ZQConverter::writeContainer(const QString& tmpPath, const QString& engineOutputPath,
                                 bool gx, const GHeaderFlags& flags, const SliceProfile& profile,
                                 const QString& thumb0Path, const QString& thumb1Path)
{
    QFile out(tmpPath);
    if (!openForWriting(out, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The header's offsets come from the thumbnails' sizes on disk. The bytes below must follow in
    // exactly the order the header counts them.
    const bool header = gx ? writeGxHeader(out, profile, thumb0Path, thumb1Path,
                                           Utils::getGxHeaderFlags(flags))
                           : writeDlpHeader(out, thumb0Path, thumb1Path);
    if (!header)
        return false;
    // A thumbnail must fill exactly the room its header entry gives it, or every offset
    // after it points into the wrong bytes.
    const qint64 thumb0 = writeThumb(out, thumb0Path);
    // A missing thumbnail file makes writeThumb return -1 and fails the run. An empty path gives 0
    // on both sides and passes.
    if (thumb0 < 0 || thumb0 != qint64(Utils::thumbSize(thumb0Path)))
        return false;
    const qint64 thumb1 = writeThumb(out, thumb1Path);
    if (thumb1 < 0 || thumb1 != qint64(Utils::thumbSize(thumb1Path)))
        return false;
    if (writeFile(out, engineOutputPath) < 0)
        return false;
    return finish(out);
}

bool ZQConverter::copyFile(const QString& from, const QString& to)
{
    QFile out(to);
    // NewOnly makes the open fail if the ".tmp" exists. convertGcode removes it just before.
    if (!openForWriting(out, QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (writeFile(out, from) < 0)
        return false;
    return finish(out);
}

bool ZQConverter::convertGcode(const QString& outputPath, const QString& engineOutputPath,
                               const GHeaderFlags& flags, const SliceProfile& profile,
                               const graph::GTimeParam& timeParam, const QString& thumb0Path,
                               const QString& thumb1Path)
{
    const QString tmpPath = outputPath + QStringLiteral(".tmp");
    // Reset per call, so error() reports this conversion only.
    m_error = 0;
    try {
        // A ".tmp" left by an earlier failure must never become this slice's result.
        if (QFileInfo::exists(tmpPath) && !QFile::remove(tmpPath))
            return false;
        bool written;
        if (endsWith(outputPath, ".gx")) {
            written = writeContainer(tmpPath, engineOutputPath, true, flags, profile,
                                     thumb0Path, thumb1Path);
            if (written) {
                // The estimate reads the engine's output, not the container. When it fails, all
                // three values stay 0.
                float minutes = 0.0f;
                float right = 0.0f;
                float left = 0.0f;
                Utils::getPrintTimeAndMaterial(engineOutputPath, profile.extruderSwitchTime,
                                               timeParam, minutes, right, left);
                // The header was written with time and lengths 0. This rewrites them in the ".tmp"
                // before the rename, so the file under the final name carries them.
                written = Utils::updatePrintTimeAndMaterial(tmpPath, minutes, right, left);
            }
        } else if (endsWith(outputPath, ".svgx")) {
            written = writeContainer(tmpPath, engineOutputPath, false, flags, profile,
                                     thumb0Path, thumb1Path);
        } else {
            written = copyFile(engineOutputPath, tmpPath);
        }
        if (!written) {
            QFile::remove(tmpPath);
            return false;
        }
        // QFile::rename refuses an existing target; the ".tmp" then stays beside it.
        return QFile::rename(tmpPath, outputPath);
    } catch (...) {
        zqmesh::logText("[%s, %d]: Unknown Exception!\n", __FILE__, __LINE__);
            // The output path may hold a file the user already had: only our own file goes.
        QFile::remove(tmpPath);
        return false;
    }
}

} // namespace engine
