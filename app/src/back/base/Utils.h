#ifndef APP_UTILS_H
#define APP_UTILS_H

#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;
class QImage;
class QUrl;

// Static helpers shared by the whole application; no state, no widgets (those
// are kit/WidgetUtils). Reentrant: worker threads call them too.
class Utils {
public:
    // "*.stl *.obj" for {stl, obj}; empty text for an empty list.
    static QString toQtFilter(const QStringList& exts);
    // Filters of every list up to a null pointer, joined by ";;".
    static QString toQtFilter(const QStringList* first, ...);
    // "(*.stl *.obj)"; "()" for an empty list.
    static QString toQtFilter2(const QStringList& exts);
    // One word list per ";;" entry: brackets dropped, words split at single
    // blanks (empty words kept), "*." removed from each word.
    static void fromQtFilter(const QString& filter, QVector<QStringList>& out);

    static bool isPathSeparator(char c);
    // a + b when a ends with "/", else a + the native separator + b.
    static QString joinPath(const QString& a, const QString& b);
    // Only a is tested for a trailing "/".
    static QString joinPath(const QString& a, const QString& b, const QString& c);
    // first, then each further UTF-8 part up to a null pointer, each preceded by
    // the separator except the first part when first ends with "/".
    static QString joinPath(const QString* first, ...);

    // The best language variant of a file in dir (absolute path) or of a list
    // entry: exact prefix+lan+suffix; else prefix+ll_LL+suffix; else a base name
    // starting with prefix+ll_; else prefix+en_US+suffix; else a null string.
    static QString matchLanFile(const QString& dir, QString prefix, const QString& lan,
                                const QString& suffix);
    static QString matchLanStr(const QStringList& list, QString prefix, const QString& lan,
                               const QString& suffix);

    // Dotted versions compared part by part as numbers; 1.2.0 is newer than 1.2.
    static bool isNewVersion(const QString& a, const QString& b);

    // Why writing a file into folder failed, for a message line: "The disk is
    // full." for a full disk (by the error or by the folder's free space), the
    // system's text of any other error (an errno value), empty when none is known.
    static QString writeFailure(int error, const QString& folder);
    // Decodes a picture only when the size its header declares holds at most
    // maxPixels pixels: a small file may declare a picture of gigabytes.
    static bool readImage(const QByteArray& data, qint64 maxPixels, QImage& image);
    static bool readImage(const QString& path, qint64 maxPixels, QImage& image);
    // Only web addresses (http, https) are handed to the system's opener:
    // anything else from a server or a file could run or show a local file.
    static bool isWebUrl(const QUrl& url);
    // Fixed decimals without trailing fraction zeros: 1.50 -> 1.5, 10.00 -> 10.
    static QString toString(float value, int decimals);
};

#endif
