// Slice profile data: the archive reader, the standard profile text reader, the
// scan of the user profile folder and the construction of the built-in tables
// from the shipped archive beside this program.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include "back/profile/CustomProfileMgr.h"
#include "back/profile/DataMgr.h"
#include "back/profile/ProfileDatLoader.h"
#include "back/profile/SliceProfileLoader.h"

namespace {

// A full standard profile text: all 160 keys, lists included.
QByteArray fullProfileText(int seed)
{
    QByteArray text;
    // Each field in SliceProfile::fields() becomes one "key=value" line, with the value chosen by
    // the field's kind. With seed 3, a Float is 0.125 * 3 + 1.5 = 1.875 and a Bool is "true",
    // since 3 & 1 is 1; the list kinds are the same for every seed.
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        text += field.key;
        text += '=';
        switch (field.kind) {
        case SliceProfile::Float: text += QByteArray::number(0.125 * (seed % 97) + 1.5); break;
        case SliceProfile::Bool: text += (seed & 1) ? "true" : "false"; break;
        // Taking the remainder by enumMax + 1 keeps the value in 0..enumMax; with enumMax 2 and
        // seed 3 it gives 0.
        case SliceProfile::Enum: text += QByteArray::number(seed % (field.enumMax + 1)); break;
        case SliceProfile::RangeList: text += "[[1,10,215],[11,20,220]]"; break;
        case SliceProfile::PairList: text += "[[5,50],[6,80]]"; break;
        case SliceProfile::LayerList: text += "[12,40]"; break;
        }
        text += '\n';
    }
    return text;
}

long residentBytes()
{
    long pages = 0, resident = 0;
    // The second number in statm is the resident size counted in pages, so it is multiplied by the
    // page size. If the file cannot be opened or parsed, the result is 0.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

long peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, hence the * 1024. It is the process's high-water mark,
    // which only ever rises.
    return usage.ru_maxrss * 1024L;
}

// A 20,000-entry archive of about 40 MB, written entry by entry so that making
// it does not raise the process's memory high-water mark.
class BigArchive {
public:
    BigArchive()
    {
        m_path = m_dir.filePath("big.dat");
        QFile file(m_path);
        // If the file cannot be opened, m_size is left at 0.
        if (!file.open(QIODevice::WriteOnly)) return;
        auto int32 = [&file](qint32 v) {
            char b[4];
            qToLittleEndian<qint32>(v, b);
            file.write(b, 4);
        };
        const int count = 20000;
        // Layout: an 8-byte tag, 8 zero bytes and a little-endian entry count, then for each entry
        // its name length, data length, name and data.
        file.write("kprofile", 8);
        file.write(QByteArray(8, '\0'));
        int32(count);
        for (int k = 0; k < count; ++k) {
            // k % 50 spreads the entries over 50 material folders: k = 123 gives
            // "Machine-0.4/Material-23/Profile-123".
            const QByteArray name = "Machine-0.4/Material-" + QByteArray::number(k % 50) +
                                    "/Profile-" + QByteArray::number(k);
            // At most 2000 bytes of each profile text are kept, which keeps the file near 40 MB.
            const QByteArray data = fullProfileText(k).left(2000);
            int32(name.size());
            int32(data.size());
            file.write(name);
            file.write(data);
        }
        m_size = file.size();
    }
    const QString& path() const { return m_path; }
    qint64 size() const { return m_size; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    qint64 m_size = 0;
};

void BM_ProfileArchiveRead(benchmark::State& state)
{
    // Being static, the archive is written only once, and before the resident set is read, so
    // writing it stays out of both the timing and the baseline.
    static BigArchive archive;
    const long before = residentBytes();
    for (auto _ : state) {
        ProfileDatLoader loader(archive.path());
        benchmark::DoNotOptimize(&loader);
    }
    state.SetBytesProcessed(state.iterations() * archive.size());
    state.counters["file_MB"] = double(archive.size()) / 1e6;
    // Peak memory of the loading above the resident set before it, per byte of file.
    state.counters["peak_x_file"] = double(peakResidentBytes() - before) / double(archive.size());
}
BENCHMARK(BM_ProfileArchiveRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StdProfileText(benchmark::State& state)
{
    // The seed is fixed, so every iteration parses the same text.
    const QByteArray text = fullProfileText(3);
    for (auto _ : state) {
        SliceProfile profile;
        SliceProfileLoader::loadStdProfile(text, profile);
        benchmark::DoNotOptimize(profile.layerHeight);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdProfileText);

void BM_UserProfileScan(benchmark::State& state)
{
    QTemporaryDir dir;
    const float sizes[2] = {1.75f, 1.75f};
    for (int k = 0; k < 200; ++k) {
        SliceProfile p;
        p.layerHeight = 0.1f + 0.001f * k;
        // The 200 files share machine 212, nozzle 0.4 and both filament sizes of 1.75, and differ
        // in layer height (0.1 to 0.299) and name.
        SliceProfileLoader::saveCustomProfile(dir.filePath(QStringLiteral("p%1.cfg").arg(k)), p,
                                              212, 0.4f, sizes, QStringLiteral("Profile %1").arg(k));
    }
    for (auto _ : state) {
        CustomProfileStore store(dir.path());
        // The scan must find every one of the 200 files under machine 212 and nozzle 0.4.
        if (store.profiles().at(212).at(0.4f).size() != 200) state.SkipWithError("scan lost files");
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_UserProfileScan)->Unit(benchmark::kMillisecond);

void BM_DataMgrShippedArchive(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh object is built and destroyed in each iteration, so both construction and
        // teardown are timed.
        DataMgr data;
        benchmark::DoNotOptimize(&data);
    }
}
BENCHMARK(BM_DataMgrShippedArchive)->Unit(benchmark::kMillisecond);

}  // namespace
