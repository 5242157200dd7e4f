#ifndef APP_TESTS_PROCESSKIT_H
#define APP_TESTS_PROCESSKIT_H

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A program run in a separate process with a HOME and TMPDIR of its own,
// bounded in time.
struct ProcessRun {
    QTemporaryDir root;
    QString home;
    QString tmp;
    QProcessEnvironment env;
    int exitCode = -1;
    bool exitedNormally = false;
    QString out;  // standard output and error, merged

    ProcessRun()
    {
        home = root.filePath("home");
        tmp = root.filePath("tmp");
        QDir().mkpath(home);
        QDir().mkpath(tmp);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("TMPDIR", tmp);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.remove("LANGUAGE");
        env.insert("LANG", "C");
    }

    // Settings written by this version already: a later start, without the
    // first start's machine choice.
    void plantSameVersionSettings() const
    {
        QDir().mkpath(userDir());
        QFile config(userDir() + "/config");
        if (config.open(QIODevice::WriteOnly))
            config.write("[General]\nversion=5.3.1\n");
    }

    QString tempDir() const { return tmp + "/.Tessor Duvire"; }
    QString userDir() const { return home + "/.Tessor Duvire"; }

    // True when the program ended by itself within the time (a bound for a hang: a
    // sanitizer build starting the whole window on a busy machine takes its while).
    bool run(const QString& program, const QStringList& args = {}, int ms = 120000)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        if (!process.waitForFinished(ms)) {
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        out = QString::fromUtf8(process.readAll());
        exitedNormally = process.exitStatus() == QProcess::NormalExit;
        exitCode = process.exitCode();
        return true;
    }

    QStringList logLines() const
    {
        QFile log(tempDir() + "/ui.log");
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

#endif
