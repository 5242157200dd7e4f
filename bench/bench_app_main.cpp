// The application benchmarks run inside one offscreen Qt application, with HOME
// and TMPDIR in a folder of their own.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "Application.h"
#include "back/profile/DataMgr.h"

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    QDir().mkpath(sandbox.filePath("home"));
    QDir().mkpath(sandbox.filePath("tmp"));
    qputenv("HOME", QFile::encodeName(sandbox.filePath("home")));
    qputenv("TMPDIR", QFile::encodeName(sandbox.filePath("tmp")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::initResources();  // the widgets' images
    // A second machine for the machine-change figures, before the settings
    // store is first used (it keeps a record per machine).
    DataMgr::addTestMachines();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
