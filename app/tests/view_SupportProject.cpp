// A project with tree supports, as a user makes and opens one: support_cli
// writes the project for a T whose arms overhang, the application opens it
// with a fresh HOME and TMPDIR on an X server of the test's own, and the
// window shows supports under the arms that the same project without supports
// (written with a layer height of 0) lacks.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <vector>

#include "DisplayKit.h"

namespace {

// Runs support_cli; its printed "roots" figure, -1 on failure.
int writeProject(const QString& stl, const QString& project, const QStringList& extra)
{
    QProcess cli;
    cli.start(SUPPORT_CLI, QStringList{stl, "--type", "tree", "--project", project} + extra);
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(cli.readAllStandardOutput()).split('\n'))
        if (line.startsWith("roots "))
            return line.mid(6).toInt();
    return -1;
}

// The screen once the application has opened `project` on a display of its
// own and drawn it; null when its window never showed the project's name.
QImage openAndShoot(const QString& project)
{
    PrivateDisplay x;
    EXPECT_FALSE(x.name().isEmpty()) << "no X server";
    RunningApp app(x, {project});
    if (waitWindow(x, "^Tessor Duvire - " + QRegularExpression::escape(project) + "$").isEmpty()) {
        QStringList names;
        for (const QString& id : x.xdo({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts))
            names << x.xdo({"getwindowname", id});
        ADD_FAILURE() << "windows on the display " << x.name().toStdString() << ": "
                      << names.join(", ").toStdString() << "; the application printed:\n"
                      << app.output().toStdString();
        return QImage();
    }
    // The view's first frame, then the settled screen.
    waitViewDrawn(x, QPoint(300, 300));
    return settledShot(x);
}

TEST(SupportProjectWindow, OpenedProjectShowsTreeSupportsUnderTheArms)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stl = dir.filePath("tee.stl");
    writeTeeStl(stl);
    const QString supported = dir.filePath("tee.kvx"), bare = dir.filePath("bare.kvx");
    ASSERT_GT(writeProject(stl, supported, {}), 0);
    ASSERT_EQ(writeProject(stl, bare, {"--layer", "0"}), 0) << "no layers, no supports";

    const QImage without = openAndShoot(bare);
    ASSERT_FALSE(without.isNull()) << "the window names the project without supports";
    const QImage with = openAndShoot(supported);
    ASSERT_FALSE(with.isNull()) << "the window names the project with supports";
    ASSERT_EQ(with.size(), without.size());

    // What the supports add: the pixels that differ, and their columns.
    std::vector<int> columns(size_t(with.width()), 0);
    int changed = 0, top = with.height(), bottom = -1, left = with.width(), right = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 60)
                continue;
            ++changed;
            ++columns[size_t(x)];
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GT(changed, 1500) << "the supports are drawn";
    // Under the two arms, none under the stem: the changed columns form two
    // groups with a gap between them (the stem) in the middle half.
    int gapStart = -1, gapLength = 0, run = 0;
    for (int x = left + (right - left) / 4; x <= right - (right - left) / 4; ++x) {
        run = columns[size_t(x)] <= 1 ? run + 1 : 0;
        if (run > gapLength) {
            gapLength = run;
            gapStart = x - run + 1;
        }
    }
    ASSERT_GE(gapLength, 10) << "columns " << left << ".." << right;
    int leftSide = 0, rightSide = 0;
    for (int x = left; x <= right; ++x)
        (x < gapStart ? leftSide : rightSide) += columns[size_t(x)];
    EXPECT_GT(leftSide, changed / 4);
    EXPECT_GT(rightSide, changed / 4);
    EXPECT_GT(bottom - top, 40) << "the trees reach down from the arms";
}

}  // namespace
