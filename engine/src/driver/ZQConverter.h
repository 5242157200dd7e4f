#ifndef ENGINE_ZQCONVERTER_H
#define ENGINE_ZQCONVERTER_H

#include <QIODevice>
#include <QString>

class QFile;

namespace graph {
struct GTimeParam;
}

namespace engine {

class SliceProfile;
struct GHeaderFlags;

// Turns the engine's output into the file the user asked for: ".gx" (header, thumbnails,
// G-code, then the estimate patched in), ".svgx" (header, thumbnails, SVG) or a plain copy.
// Everything is written to "<output>.tmp" first and renamed into place, so a file under the
// final name is always complete.
class ZQConverter {
public:
    // True when the output file is in place. False when anything could not be read or
    // written in full (the ".tmp" is removed then), and when the output already exists (the
    // ".tmp" stays beside it, the output is untouched).
    bool convertGcode(const QString& outputPath, const QString& engineOutputPath,
                      const GHeaderFlags& flags, const SliceProfile& profile,
                      const graph::GTimeParam& timeParam, const QString& thumb0Path,
                      const QString& thumb1Path);

    // Each returns false on a short or failed write.
    bool writeGxHeader(QFile& out, const SliceProfile& profile, const QString& thumb0Path,
                       const QString& thumb1Path, unsigned short flags);
    bool writeDlpHeader(QFile& out, const QString& thumb0Path, const QString& thumb1Path);
    // Bytes written: 0 for an empty path, -1 when the file cannot be read or written in full.
    qint64 writeThumb(QFile& out, const QString& path);
    // Bytes written in blocks of 4096; -1 when the file cannot be opened, read or written in
    // full.
    qint64 writeFile(QFile& out, const QString& path);
    // The errno of the first write, close or open for writing that failed (ENOSPC for a
    // full disk); 0 when none did or the cause is unknown.
    int error() const { return m_error; }

private:
    // out.write of all bytes; a failure keeps its errno.
    bool writeAll(QFile& out, const char* data, qint64 size);
    // Closes and reports whether every byte reached the file.
    bool finish(QFile& out);
    bool openForWriting(QFile& out, QIODevice::OpenMode mode);
    void keepError();

    bool writeContainer(const QString& tmpPath, const QString& engineOutputPath, bool gx,
                        const GHeaderFlags& flags, const SliceProfile& profile,
                        const QString& thumb0Path, const QString& thumb1Path);
    bool copyFile(const QString& from, const QString& to);

    int m_error = 0;
};

} // namespace engine

#endif
