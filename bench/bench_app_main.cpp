// The application benchmarks run inside one offscreen Qt application, with HOME
// and TMPDIR in a folder of their own.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "Application.h"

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
