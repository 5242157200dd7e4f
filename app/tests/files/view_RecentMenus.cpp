/*
 * Tests the recent-file and recent-connection menus. Each test seeds ConfigMgr's history list,
 * builds a menu and drives it through addFile or addIpPort, the clear action, clicks on entries,
 * or loads and saves through LoadDlgMgr. Each then checks up to three views of the history: the
 * in-memory list (oldest first), the menu's entries (newest first) and the settings file on disk.
 * The fixture can keep the task worker busy so that a click finds it occupied. TearDown always
 * releases that blocker before the next test runs.
 */
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>

#include <atomic>
#include <thread>

#include "BoxTestKit.h"
#include "TaskTestKit.h"
#include "ViewTestKit.h"
#include "back/core/ConfigMgr.h"
#include "files/LoadDlgMgr.h"
#include "files/RecentMenus.h"

namespace {

// Fixture shared by every test below. m_release and m_blocker belong only to tests that call
// occupyWorker.
class RecentMenuTest : public ViewTest {
protected:
    // Setting m_release first lets the polling loop in occupyWorker end. If it were not set, the
    // blocking task would keep the worker spinning into the next test.
    void TearDown() override
    {
        m_release = true;
        settle();
    }
    static ConfigMgr* config() { return Singleton<ConfigMgr>::instance(); }
    // The history list as the settings file holds it.
    static QStringList stored(const char* key)
    {
        // Opens the file at config()->fileName() anew as an INI file. The check then sees what was
        // actually written to disk, not ConfigMgr's in-memory copy.
        QSettings file(config()->fileName(), QSettings::IniFormat);
        // The key is looked up in the "history" group, so stored("recentFile") reads
        // "history/recentFile".
        return file.value(QStringLiteral("history/%1").arg(key)).toStringList();
    }
    // Turns the oldest-first order of the config list and the file into the newest-first order the
    // menu shows. For example, {a, b} becomes {b, a}.
    static QStringList reversed(QStringList list)
    {
        std::reverse(list.begin(), list.end());
        return list;
    }
    // The entries' texts as the menu shows them, top first.
    static QStringList shownTexts(RecentMenu& menu)
    {
        QStringList texts;
        for (const QString& entry : menu.entries())
            texts << menu.entryAction(entry)->text();
        return texts;
    }
    // Occupies the worker until the test ends.
    void occupyWorker()
    {
        // The task only polls m_release every 5 ms, so it holds the worker until the test thread
        // sets the flag.
        m_blocker = std::make_unique<FnTask>(tasks(), [this](FnTask&) {
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing until released
        });
        // The worker is idle when this runs, so doTask is expected to accept the task. An ASSERT
        // here only returns from this helper.
        ASSERT_TRUE(tasks()->doTask(m_blocker.get()));
    }

    // Atomic because the test thread writes it while the task reads it on the worker thread.
    std::atomic<bool> m_release{false};
    // Keeps the blocking task alive for the whole test. The fixture owns it and destroys it.
    std::unique_ptr<FnTask> m_blocker;
};

TESTKIT_SUITE_SHARES_PROCESS(RecentMenuTest);

TEST_F(RecentMenuTest, AddingKeepsFifteenNewestFirstInListMenuAndFile)
{
    // Starts from an empty history, so the menu is expected to begin disabled.
    config()->recentFile.clear();
    RecentFileMenu menu(nullptr);
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_EQ(menu.clearAction()->text(), "Clear recent files");

    struct Step {
        const char* name;
        QString add;
        QStringList expected;  // the list, oldest first
    };
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen << QStringLiteral("/m/%1.stl").arg(i);
    // Trace of the steps. Re-adding a moves it to the end with no duplicate. "\m\b.stl" is turned
    // into "/m/b.stl", which matches the existing b and moves it up. "/m/B.stl" differs only in
    // case and becomes a third entry.
    const Step steps[] = {
        {"first", "/m/a.stl", {"/m/a.stl"}},
        {"second", "/m/b.stl", {"/m/a.stl", "/m/b.stl"}},
        {"an older one moves up", "/m/a.stl", {"/m/b.stl", "/m/a.stl"}},
        {"backslashes made slashes", "\\m\\b.stl", {"/m/a.stl", "/m/b.stl"}},
        {"case-different paths are two", "/m/B.stl", {"/m/a.stl", "/m/b.stl", "/m/B.stl"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        menu.addFile(s.add);
        // After every step, the config list, the menu (reversed) and the file must all agree.
        EXPECT_EQ(config()->recentFile, s.expected);
        EXPECT_EQ(menu.entries(), reversed(s.expected));
        EXPECT_EQ(stored("recentFile"), s.expected);
        EXPECT_TRUE(menu.isEnabled());
    }

    // Fifteen more: the three older ones drop out one per addition.
    for (const QString& path : fifteen)
        menu.addFile(path);
    // After the fifteen additions, exactly /m/1.stl to /m/15.stl remain, oldest first, so the cap
    // is fifteen.
    EXPECT_EQ(config()->recentFile, fifteen);
    EXPECT_EQ(menu.entries(), reversed(fifteen));
    EXPECT_EQ(stored("recentFile"), fifteen);
    // The separator and the clear action below the fifteen.
    EXPECT_EQ(menu.actions().size(), 17);
}

// Re-adding the entry that is already newest must leave the settings file untouched, both in
// content and in modification time.
TEST_F(RecentMenuTest, TheNewestAddedAgainWritesNothing)
{
    config()->recentFile = QStringList{"/m/a.stl", "/m/b.stl"};
    RecentFileMenu menu(nullptr);
    // Adding c makes it the newest entry and writes the file, so the file exists before its time
    // is changed.
    menu.addFile("/m/c.stl");
    const QString file = config()->fileName();
    const QDateTime past = QDateTime::currentDateTime().addDays(-2);
    {
        QFile f(file);
        // setFileTime works on an open file, so the file is opened before its modification time is
        // set two days back.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    // Snapshot of the file's bytes, taken after the time change, for comparison after the repeated
    // addition.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    menu.addFile("/m/c.stl");
    // The times are compared in whole seconds.
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(menu.entries(), (QStringList{"/m/c.stl", "/m/b.stl", "/m/a.stl"}));
}

TEST_F(RecentMenuTest, ClearDisablesUntilTheNextAddition)
{
    config()->recentIpPort = QStringList{"10.0.0.1:8899", "10.0.0.2:8899"};
    RecentIPPortMenu menu(nullptr);
    EXPECT_TRUE(menu.isEnabled());
    // The config list {1, 2} shows in the menu as {2, 1}.
    EXPECT_EQ(menu.entries(), (QStringList{"10.0.0.2:8899", "10.0.0.1:8899"}));
    EXPECT_EQ(menu.clearAction()->text(), "Clear recent connections");
    menu.clearAction()->trigger();
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_TRUE(menu.entries().isEmpty());
    EXPECT_TRUE(config()->recentIpPort.isEmpty());
    EXPECT_TRUE(stored("recentIpPort").isEmpty());
    // Addresses are kept as given (no separator change).
    menu.addIpPort("10.0.0.3\\8899");
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_EQ(menu.entries(), QStringList{"10.0.0.3\\8899"});
    // One entry, plus the separator and the clear action.
    EXPECT_EQ(menu.actions().size(), 3);
}

TEST_F(RecentMenuTest, StoredListLongerThanFifteenIsTrimmedToTheNewest)
{
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("10.0.0.%1:8899").arg(i);
    config()->recentIpPort = twenty;
    RecentIPPortMenu menu(nullptr);
    const QStringList newest = twenty.mid(5);
    EXPECT_EQ(config()->recentIpPort, newest);
    EXPECT_EQ(menu.entries(), reversed(newest));
    // Each addition drops exactly the oldest, from both.
    menu.addIpPort("10.0.1.1:8899");
    menu.addIpPort("10.0.1.2:8899");
    const QStringList expected = newest.mid(2) + QStringList{"10.0.1.1:8899", "10.0.1.2:8899"};
    EXPECT_EQ(config()->recentIpPort, expected);
    EXPECT_EQ(menu.entries(), reversed(expected));
}

TEST_F(RecentMenuTest, EntriesWithAmpersandsShowThemAndOpenTheirOwnPath)
{
    const QString rock = cube("Rock & Roll.stl");
    const QString roll = cube("Roll.stl");
    config()->recentFile = QStringList{roll, rock};
    RecentFileMenu menu(nullptr);
    QAction* rockAction = menu.entryAction(rock);
    ASSERT_NE(rockAction, nullptr);
    // Shown with the ampersand doubled, so it reads as one "&".
    EXPECT_EQ(rockAction->text(), QString(rock).replace("&", "&&"));
    // A platform that marks its own accelerators changes the text, not the path.
    rockAction->setText("&" + rockAction->text());
    // Triggering loads the file. settle() lets the load finish before the graph is checked.
    rockAction->trigger();
    ASSERT_TRUE(settle());
    ASSERT_EQ(graph()->getModelCnt(), 1);
    graph::ModelPtrs models;
    graph()->getModelList(models);
    // The loaded model is named after the file whose path the entry holds, even though the
    // action's text was changed.
    EXPECT_TRUE(graph()->getModelName(models.front()).startsWith("Rock & Roll"));
    // Found by its path: still one entry, still the newest.
    EXPECT_EQ(menu.entries(), (QStringList{rock, roll}));
    EXPECT_EQ(config()->recentFile, (QStringList{roll, rock}));
}

// Both a and b exist. a starts as the older entry, so a successful open is visible as a moving to
// the top.
TEST_F(RecentMenuTest, ClickOpensTheFileAndMovesItUpUnlessTheWorkerRefuses)
{
    const QString a = cube("a.stl");
    const QString b = cube("b.stl");
    config()->recentFile = QStringList{a, b};
    RecentFileMenu menu(nullptr);

    // With the worker busy, the click is answered by an information box rather than a load.
    occupyWorker();
    auto log = std::make_shared<BoxLog>();
    // answerBox records each box as "Icon|Text" in log and presses OK.
    answerBox(log, "OK");
    menu.entryAction(a)->trigger();
    EXPECT_EQ(log->boxes, QStringList{"Information|Last task is in progress, pending..."});
    // While the worker refuses, neither the menu nor the list changes.
    EXPECT_EQ(menu.entries(), (QStringList{b, a}));
    EXPECT_EQ(config()->recentFile, (QStringList{a, b}));
    // Lets the blocking task end. settle() then waits until the worker is idle again.
    m_release = true;
    ASSERT_TRUE(settle());

    // Now the load runs: a becomes the newest entry in the menu and is last in the file.
    menu.entryAction(a)->trigger();
    ASSERT_TRUE(settle());
    EXPECT_EQ(graph()->getModelCnt(), 1);
    EXPECT_EQ(menu.entries(), (QStringList{a, b}));
    EXPECT_EQ(stored("recentFile"), (QStringList{b, a}));
}

TEST_F(RecentMenuTest, OnlyFilesThatLoadAreListedAndAFailingEntryLeaves)
{
    const QString good = cube("good.stl");
    // path() only names a file in the test folder. The garbage file is then written with bytes
    // that hold no mesh.
    const QString garbage = path("garbage.stl");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no mesh here");
    }
    const QString missing = path("gone.stl");
    // gone.stl is never created. It is only seeded as the one history entry.
    config()->recentFile = QStringList{missing};
    RecentFileMenu menu(nullptr);
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();

    // Through the open dialog's door: the broken file is not listed, the good one is.
    ASSERT_TRUE(loader->loadFile(garbage));
    ASSERT_TRUE(settle());
    EXPECT_EQ(menu.entries(), QStringList{missing});
    ASSERT_TRUE(loader->loadFile(good));
    ASSERT_TRUE(settle());
    EXPECT_EQ(menu.entries(), (QStringList{good, missing}));

    // Chosen from the list and failing: it leaves the list, menu and file.
    menu.entryAction(missing)->trigger();
    ASSERT_TRUE(settle());
    EXPECT_EQ(menu.entries(), QStringList{good});
    EXPECT_EQ(config()->recentFile, QStringList{good});
    EXPECT_EQ(stored("recentFile"), QStringList{good});
}

TEST_F(RecentMenuTest, SavingAProjectPutsItOnTop)
{
    config()->recentFile.clear();
    RecentFileMenu menu(nullptr);
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    const QString model = cube("part.stl");
    ASSERT_TRUE(loader->loadFile(model));
    ASSERT_TRUE(settle());

    // Save of a new project asks for its path.
    const QString first = path("first.kvx");
    // The handler answers the save dialog that saveProj opens next with the path of first.kvx.
    whenModal([&first](QWidget* d) { answerFileDialog(d, first); });
    ASSERT_TRUE(loader->saveProj());
    ASSERT_TRUE(settle());
    ASSERT_TRUE(QFile::exists(first));
    // The saved project is placed above the model that was loaded earlier.
    EXPECT_EQ(menu.entries(), (QStringList{first, model}));

    const QString second = path("second.kvx");
    whenModal([&second](QWidget* d) { answerFileDialog(d, second); });
    // saveFileAs returns nothing, so success is checked by the file on disk and the menu.
    loader->saveFileAs();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_EQ(menu.entries(), (QStringList{second, first, model}));

    // Save under its own name brings it up again.
    ASSERT_TRUE(loader->saveProj());
    ASSERT_TRUE(settle());
    // Saving again under the current name puts the graph's project name back at the top.
    EXPECT_EQ(menu.entries().value(0), graph()->getProjectName());
    // The file holds the same entries as the menu, in reverse order.
    EXPECT_EQ(stored("recentFile"), reversed(menu.entries()));
}

TEST_F(RecentMenuTest, ConnectionClickHandsOverTheAddressAndChangesNothing)
{
    config()->recentIpPort = QStringList{"10.0.0.1:8899", "10.0.0.2:8899"};
    RecentIPPortMenu menu(nullptr);
    QSignalSpy clicked(&menu, &RecentIPPortMenu::ipPortClicked);
    // A click only emits ipPortClicked with the entry's address. Unlike the file menu, the order
    // of entries stays the same.
    menu.entryAction("10.0.0.1:8899")->trigger();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.front().front().toString(), "10.0.0.1:8899");
    EXPECT_EQ(menu.entries(), (QStringList{"10.0.0.2:8899", "10.0.0.1:8899"}));
}

}  // namespace
