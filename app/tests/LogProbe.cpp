// Logs through the application's message handler into "ui.log" of its own
// temporary folder: app_log_probe THREADS MESSAGE... emits every message once
// from each of THREADS threads at the same time.
#include <QCoreApplication>

#include <thread>
#include <vector>

#include "Startup.h"

int main(int argc, char** argv)
{
    qInstallMessageHandler(onShowMsg);
    QCoreApplication app(argc, argv);
    if (argc < 2 || !reopenPrintf())
        return 2;
    const int threads = std::atoi(argv[1]);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([argc, argv]() {
            for (int i = 2; i < argc; ++i)
                qDebug("%s", argv[i]);
        });
    }
    for (std::thread& thread : pool)
        thread.join();
    return 0;
}
