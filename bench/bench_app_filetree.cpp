// The folder menu over a large example tree: 20 files per folder, half of them
// with a listed extension, in folders of 50 sub-folders each.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "kit/FileTreeMenu.h"

namespace {

// folders folders below root, two levels deep, filesPerFolder files in each.
void makeTree(const QString& root, int folders, int filesPerFolder)
{
    for (int f = 0; f < folders; ++f) {
        const QString dir = QStringLiteral("%1/group%2/folder%3").arg(root).arg(f / 50).arg(f);
        QDir().mkpath(dir);
        for (int i = 0; i < filesPerFolder; ++i) {
            QFile file(QStringLiteral("%1/part%2.%3").arg(dir).arg(i).arg(i % 2 ? "stl" : "txt"));
            file.open(QIODevice::WriteOnly);
        }
    }
}

void BM_FileTreeMenu(benchmark::State& state)
{
    const int folders = int(state.range(0));
    QTemporaryDir root;
    makeTree(root.path(), folders, 20);
    for (auto _ : state) {
        FileTreeMenu menu(root.path(), {"stl", "obj"}, nullptr);
        benchmark::DoNotOptimize(menu.actions().size());
    }
    state.SetItemsProcessed(state.iterations() * folders * 20);
    state.counters["files"] = folders * 20;
}
BENCHMARK(BM_FileTreeMenu)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
