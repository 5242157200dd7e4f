#ifndef APP_TESTS_PROGRAMMERKIT_H
#define APP_TESTS_PROGRAMMERKIT_H

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

#include "back/base/PathMgr.h"

// The programmer stand-in, installed as <appDir>/avrdude/avrdude. A port
// named ".../fake-<kind>" picks a scripted run (its arguments are written to
// "<port>.args"); any other port goes to Debian's programmer. The same script
// serves every test, so tests running at once may all install it.
inline const char* const kProgrammer = R"(#!/bin/sh
# The pauses pace the output as a programmer's own would (a slow machine only
# spaces it more); "sleep 30" is a programmer that hangs until it is stopped.
port=
for a in "$@"; do case "$a" in -P*) port="${a#-P}";; esac; done
case "$port" in
  */fake-*) ;;
  *) exec /usr/bin/avrdude "$@";;
esac
printf '%s\n' "$@" > "$port.args"
marks() { n=$1; s=; while [ "$n" -gt 0 ]; do s="$s#"; n=$((n-1)); done; printf '%s' "$s"; }
case "${port##*/fake-}" in
  full)
    printf 'avrdude: AVR device initialized\n'; sleep 0.5
    for i in 1 2 3 4 5 6; do marks 25; sleep 0.5; done
    printf '\navrdude done.  Thank you.\n'; exit 0;;
  short)
    marks 60; printf '\n'; exit 0;;
  timeout)
    marks 120; printf '\navrdude: stk500v2_ReceiveMessage(): timeout\n'; sleep 30; exit 0;;
  splittimeout)
    marks 120; printf '\nstk500v2_ReceiveMessage(): time'; sleep 0.5; printf 'out\n'; sleep 30; exit 0;;
  verify)
    marks 150; printf '\navrdude: verification error, first mismatch at byte 0x0000\n'; exit 1;;
  silent)
    sleep 30; exit 0;;
esac
exit 2
)";

inline QString programmerDir()
{
    return QDir(Singleton<PathMgr>::instance()->appDir()).filePath("avrdude");
}

// Installs the stand-in by a rename, so a run in another process never sees
// a half-written script.
inline bool installProgrammer()
{
    QDir().mkpath(programmerDir());
    const QString target = QDir(programmerDir()).filePath("avrdude");
    const QString temp = target + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(kProgrammer);
    out.close();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0;
}

#endif
