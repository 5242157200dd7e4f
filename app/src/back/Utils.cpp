/*
 * Joins path parts, adding the native separator unless the first part already ends in a slash.
 */
#include "Utils.h"

#include <QDir>

QString Utils::joinPath(const QString& a, const QString& b)
{
    if (a.endsWith('/'))
        return a + b;
    return a + QDir::separator() + b;
}

QString Utils::joinPath(const QString& a, const QString& b, const QString& c)
{
    return joinPath(a, b) + QDir::separator() + c;
}
