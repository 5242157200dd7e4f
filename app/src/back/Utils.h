#ifndef APP_UTILS_H
#define APP_UTILS_H

#include <QString>

// Static helpers shared by the whole application; no state.
class Utils {
public:
    // a + b when a ends with "/", else a + the native separator + b.
    static QString joinPath(const QString& a, const QString& b);
    // Only a is tested for a trailing "/".
    static QString joinPath(const QString& a, const QString& b, const QString& c);
};

#endif
