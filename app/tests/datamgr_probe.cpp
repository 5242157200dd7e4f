// Builds DataMgr from the "profile.dat" beside this program and prints what a
// test asks for, one line per answer:
//
//   datamgr_probe [dump] [get M N ID FS] [get2 M N ID0 FS0 ID1 FS1] [mix M N ID FS]
//                 [text M N ID FS K]
//   datamgr_probe retry ARCHIVE     first build fails (no archive), then ARCHIVE is
//                                   copied beside the program and the build retried
//   datamgr_probe threads           eight threads build it at once
//
// A failed build prints "throw <kind>: <text>" and exits 1.
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "back/profile/DataMgr.h"

namespace {

// Flushes after each line, so a test reading the pipe gets every answer even when main returns
// early with an error code.
void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString num(float value)
{
    // Six significant digits in 'g' form: 1.75 prints as "1.75" and 3.0 as "3".
    return QString::number(double(value), 'g', 6);
}

QString names(const NamedProfiles& profiles)
{
    // Joins the first member of each entry with bare commas, keeping the profiles' order.
    QStringList out;
    for (const auto& named : profiles)
        out << named.first;
    return out.join(',');
}

// Runs the call and prints its exception instead of leaving.
bool guarded(const std::function<void()>& call)
{
    // The order of the handlers matters: the two logic errors and runtime_error print their own
    // kind before the catch for any std::exception. An exception of another type is not caught
    // here. The function returns false whenever it prints.
    try {
        call();
        return true;
    } catch (const std::out_of_range& e) {
        say(QStringLiteral("throw out_of_range: ") + QString::fromUtf8(e.what()));
    } catch (const std::length_error& e) {
        say(QStringLiteral("throw length_error: ") + QString::fromUtf8(e.what()));
    } catch (const std::runtime_error& e) {
        say(QStringLiteral("throw runtime_error: ") + QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        say(QStringLiteral("throw exception: ") + QString::fromUtf8(e.what()));
    }
    return false;
}

void dump()
{
    // Prints each solution as it is keyed by the float in entry.first, then its materials, single
    // profiles and two-material profiles, indented by two spaces.
    for (const DatMachine& m : Singleton<DataMgr>::instance()->m_machines) {
        for (const auto& entry : m.solutions) {
            say(QStringLiteral("solution %1 %2").arg(m.id).arg(num(entry.first)));
            const DatSolution& s = entry.second;
            for (const DatSolutionMaterial& material : s.materials) {
                QStringList sizes;
                for (float size : material.filamentSizes)
                    sizes << num(size);
                say(QStringLiteral("  material %1 %2").arg(material.materialId).arg(sizes.join(' ')));
            }
            for (const DatProfile& g : s.datProfiles)
                say(QStringLiteral("  profile %1 %2: %3")
                        .arg(g.materialId)
                        .arg(num(g.filamentSize), names(g.profiles)));
            for (const DatProfile2& g : s.datProfile2s)
                say(QStringLiteral("  profile2 %1 %2 %3 %4: %5")
                        .arg(g.materialIds[0])
                        .arg(num(g.filamentSizes[0]))
                        .arg(g.materialIds[1])
                        .arg(num(g.filamentSizes[1]), names(g.profiles)));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (args.value(0) == "retry") {
        // This first build is expected to fail, so its result is ignored. It only prints the
        // exception, and the second call then shows whether the singleton builds again after a
        // throw.
        guarded([] { Singleton<DataMgr>::instance(); });
        const QString beside = QCoreApplication::applicationDirPath() + "/profile.dat";
        // QFile::copy does not overwrite, so an archive already beside the program makes this
        // return 2.
        if (!QFile::copy(args.value(1), beside)) {
            say("cannot copy the archive");
            return 2;
        }
        if (!guarded([] { Singleton<DataMgr>::instance(); }))
            return 1;
        say(QStringLiteral("built, %1 machine(s)").arg(Singleton<DataMgr>::instance()->m_machines.size()));
        return 0;
    }
    if (args.value(0) == "threads") {
        // Each thread writes only its own slot, and all threads are joined before the slots are
        // read.
        std::vector<DataMgr*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t k = 0; k < seen.size(); ++k)
            threads.emplace_back([&seen, k] { seen[k] = Singleton<DataMgr>::instance(); });
        for (std::thread& t : threads)
            t.join();
        bool same = true;
        for (DataMgr* p : seen)
            same = same && p == seen[0] && p != nullptr;
        say(same ? "one instance" : "several instances");
        return same ? 0 : 1;
    }

    // For the ordinary commands, a failed build stops before any command runs.
    if (!guarded([] { Singleton<DataMgr>::instance(); }))
        return 1;
    for (int k = 0; k < args.size(); ++k) {
        const QString& command = args[k];
        // value() returns an empty string past the end, which converts to 0. Missing arguments
        // therefore read as zero instead of going out of range.
        auto intAt = [&args, k](int offset) { return args.value(k + offset).toInt(); };
        auto floatAt = [&args, k](int offset) { return args.value(k + offset).toFloat(); };
        if (command == "dump") {
            dump();
        } else if (command == "get") {
            guarded([&] {
                const DatProfile& g = DataMgr::getDatProfile(intAt(1), floatAt(2), intAt(3), floatAt(4));
                say(QStringLiteral("get %1 %2: %3").arg(g.materialId).arg(num(g.filamentSize), names(g.profiles)));
            });
            // The arguments are skipped even when the call threw, so the next command is read at
            // the right place.
            k += 4;
        } else if (command == "get2") {
            guarded([&] {
                // For "get2 M N ID0 FS0 ID1 FS1", the two IDs sit at offsets 3 and 5 and the two
                // sizes at offsets 4 and 6.
                const int ids[2] = {intAt(3), intAt(5)};
                const float sizes[2] = {floatAt(4), floatAt(6)};
                const DatProfile2& g = DataMgr::getDatProfile2(intAt(1), floatAt(2), ids, sizes);
                say(QStringLiteral("get2 %1 %2 %3 %4: %5")
                        .arg(g.materialIds[0])
                        .arg(num(g.filamentSizes[0]))
                        .arg(g.materialIds[1])
                        .arg(num(g.filamentSizes[1]), names(g.profiles)));
            });
            k += 6;
        } else if (command == "mix") {
            guarded([&] {
                QStringList pairs;
                for (const auto& pair :
                     DataMgr::getMixableMaterialFilamentSizes(intAt(1), floatAt(2), intAt(3), floatAt(4)))
                    pairs << QStringLiteral("%1 %2").arg(pair.first).arg(num(pair.second));
                say(QStringLiteral("mix: ") + pairs.join(", "));
            });
            k += 4;
        } else if (command == "text") {
            guarded([&] {
                const DatProfile& g = DataMgr::getDatProfile(intAt(1), floatAt(2), intAt(3), floatAt(4));
                // at() throws out_of_range for a K past the last profile, and guarded prints that
                // instead of ending the program.
                say(g.profiles.at(size_t(intAt(5))).second.toString());
            });
            k += 5;
        } else {
            // An unknown command exits with 2, which keeps bad usage apart from a failed build,
            // which exits with 1.
            say("unknown command " + command);
            return 2;
        }
    }
    return 0;
}
