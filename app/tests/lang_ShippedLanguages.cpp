// The application as shipped (its catalogues, examples and change logs beside
// the program) on a real X display, in the language of the system it starts on.
// Each test runs in a process of its own (one main window per process); the
// language of a run is the LANG its CTest entry sets.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "Application.h"
#include "ComTestKit.h"
#include "GcodeTestKit.h"
#include "MainWindow.h"
#include "ModalSteps.h"
#include "OverlayMenu.h"
#include "PrinterUiKit.h"
#include "Startup.h"
#include "UrlCatcher.h"
#include "ViewTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/TextTable.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "files/LoadDlgMgr.h"
#include "online/AboutDlg.h"
#include "preview/GInfoWgt.h"
#include "printer/MMachineItem.h"
#include "printer/MTableProWgt.h"
#include "printer/MultiCtrlProDlg.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgSimple.h"
#include "workspace/PrefDlg.h"

namespace {

// The language code of the system the test starts on ("de_DE.UTF-8" gives de_DE).
QString systemCode()
{
    return qEnvironmentVariable("LANG").section('.', 0, 0).section('@', 0, 0);
}

// A shipped catalogue read apart from the application's own translator: the
// texts a user of that language should see.
class Reference {
public:
    explicit Reference(const QString& code)
    {
        m_loaded = m_translator.load(Singleton<PathMgr>::instance()->dataDir() + "/language_" + code + ".qm");
    }
    bool loaded() const { return m_loaded; }
    QString text(int id) const
    {
        const TextSource& source = kTextSources[id];
        const QString english = QString::fromUtf8(source.source);
        if (!source.context || !m_loaded)
            return english;
        const QString translated = m_translator.translate(source.context, source.source, nullptr, -1);
        return translated.isEmpty() ? english : translated;
    }
    // Whether text is an English source that the catalogue translates:
    // a text the user should not see in this language.
    bool isUntranslatedEnglish(const QString& text) const
    {
        for (int id = 0; id < TextIdCount; ++id)
            if (kTextSources[id].context && !kTextSources[id].source2 &&
                QString::fromUtf8(kTextSources[id].source) == text && this->text(id) != text)
                return true;
        return false;
    }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

QString describe(const QWidget* w, const QString& text, int need, int have)
{
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(w->metaObject()->className(), text).arg(need).arg(have);
}

// What keeps a part of area (w's coordinates) of the visible widget w from
// showing: an enclosing widget it reaches out of, or a widget stacked above it,
// on the way up to its window or to the scroll area it scrolls in (what scrolls
// out of view is meant to). Empty when all of it shows.
QString hiddenBy(const QWidget* w, const QRect& area)
{
    const QWidget* child = w;
    for (const QWidget* parent = w->parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (scroll && scroll->viewport() == parent)
            break;
        const QRect there(w->mapTo(parent, area.topLeft()), area.size());
        if (!parent->rect().contains(there))
            return QStringLiteral("reaches out of %1").arg(parent->metaObject()->className());
        const QObjectList& siblings = parent->children();
        for (int i = siblings.indexOf(const_cast<QWidget*>(child)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && !above->isWindow() && above->isVisible() && above->geometry().intersects(there)) {
                const QRect g = above->geometry();
                return QStringLiteral("lies under %1 %2 at %3,%4 %5x%6 (text at %7,%8 %9x%10)")
                    .arg(above->metaObject()->className(), above->objectName())
                    .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                    .arg(there.x()).arg(there.y()).arg(there.width()).arg(there.height());
            }
        }
    }
    return QString();
}

// The visible texts under root that need more room than their widget has,
// measured with the widget's own font, or that another widget hides in part;
// and the check boxes and radio buttons whose indicator does not all show.
QStringList cutOffTexts(QWidget* root)
{
    QStringList cut;
    auto check = [&cut](const QWidget* w, const QString& text, const QRect& area) {
        const QString hidden = hiddenBy(w, area);
        if (!hidden.isEmpty())
            cut << QStringLiteral("%1 \"%2\" %3").arg(w->metaObject()->className(), text, hidden);
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || !label->pixmap(Qt::ReturnByValue).isNull())
                continue;
            int need = 0;
            int high = 0;
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(text);
                need = int(std::ceil(doc.idealWidth()));
                doc.setTextWidth(need);
                high = int(std::ceil(doc.size().height()));
            } else {
                const QStringList lines = text.split('\n');
                for (const QString& line : lines)
                    need = std::max(need, label->fontMetrics().horizontalAdvance(line));
                high = label->fontMetrics().height() * lines.size();
            }
            const QRect room = label->contentsRect().adjusted(label->margin() + std::max(label->indent(), 0),
                                                              label->margin(), -label->margin(), -label->margin());
            if (need > room.width())
                cut << describe(label, text, need, room.width());
            else
                check(label, text,
                      QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                          QSize(need, std::min(high, room.height())), room));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // A check box or radio button draws its indicator with or without text.
            const bool box = qobject_cast<QCheckBox*>(w);
            if (box || qobject_cast<QRadioButton*>(w)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                // The indicator's rules (and so its picture and size) follow the check state.
                option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
                const QRect indicator = button->style()->subElementRect(
                    box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
                const QSize size =
                    QSize(button->style()->pixelMetric(box ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                                                       &option, button),
                          button->style()->pixelMetric(box ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight,
                                                       &option, button));
                if (!button->rect().contains(QRect(indicator.topLeft(), size)))
                    cut << QStringLiteral("%1 \"%2\" indicator %3x%4 at %5,%6 in %7x%8")
                               .arg(button->metaObject()->className(), button->text())
                               .arg(size.width()).arg(size.height()).arg(indicator.x()).arg(indicator.y())
                               .arg(button->width()).arg(button->height());
            }
            if (button->text().isEmpty())
                continue;
            if (button->sizeHint().width() > button->width()) {
                cut << describe(button, button->text(), button->sizeHint().width(), button->width());
            } else {
                // The text and its icon, centred (a neighbour may touch the button's edge).
                QString text = button->text();
                text.remove('&');
                int need = button->fontMetrics().horizontalAdvance(text);
                if (!button->icon().isNull())
                    need += button->iconSize().width() + 4;
                check(button, button->text(),
                      QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter,
                                          QSize(std::min(need, button->width()), button->height()), button->rect()));
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                QString text = bar->tabText(i);
                text.remove('&');
                const int need = bar->fontMetrics().horizontalAdvance(text);
                if (need > bar->tabRect(i).width())
                    cut << describe(bar, text, need, bar->tabRect(i).width());
                else
                    check(bar, text, bar->tabRect(i));
            }
        }
    }
    return cut;
}

TEST(CutOffCheck, FindsTextsWiderThanTheirWidgetAndPassesTextsThatFit)
{
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* narrowLabel = new QLabel("Höchstgeschwindigkeit der ersten Schichten");
    narrowLabel->setFixedWidth(60);
    auto* narrowRich = new QLabel("<b>Schichthöhe der ersten Schicht</b>");
    narrowRich->setFixedWidth(60);
    auto* narrowButton = new QPushButton("Einstellungen speichern");
    narrowButton->setFixedWidth(40);
    // A box without text smaller than its indicator.
    auto* smallBox = new QCheckBox;
    smallBox->setFixedSize(6, 6);
    auto* fitting = new QLabel("OK");
    for (QWidget* w : std::initializer_list<QWidget*>{narrowLabel, narrowRich, narrowButton, smallBox, fitting})
        layout->addWidget(w);
    top.show();
    ASSERT_TRUE(spinUntil([&top] { return top.isVisible(); }));
    const QStringList cut = cutOffTexts(&top);
    ASSERT_EQ(cut.size(), 4) << cut.join('\n').toStdString();
    EXPECT_EQ(cut.filter("Höchstgeschwindigkeit").size(), 1);
    EXPECT_EQ(cut.filter("QCheckBox").size(), 1);
    narrowLabel->setFixedWidth(narrowLabel->sizeHint().width());
    narrowRich->setFixedWidth(narrowRich->sizeHint().width());
    narrowButton->setFixedWidth(narrowButton->sizeHint().width());
    smallBox->setFixedSize(smallBox->sizeHint());
    layout->activate();  // the window grows with its widgets
    EXPECT_EQ(cutOffTexts(&top), QStringList());
}

TEST(CutOffCheck, FindsTextsThatAWidgetAboveOrTheEdgeOfTheirParentHides)
{
    QWidget top;
    top.resize(400, 100);
    auto* covered = new QLabel("Name der Slice-Datei:", &top);
    covered->move(10, 10);
    covered->resize(covered->sizeHint());
    // A panel stacked above the label's first letter, as a later sibling is.
    auto* panel = new QWidget(&top);
    panel->setGeometry(0, 0, 14, 40);
    auto* box = new QWidget(&top);
    box->setGeometry(10, 60, 60, 30);
    auto* outside = new QLabel("Geschätzte Druckzeit:", box);
    outside->resize(outside->sizeHint());
    top.show();
    ASSERT_TRUE(spinUntil([&top] { return top.isVisible(); }));
    QStringList cut = cutOffTexts(&top);
    ASSERT_EQ(cut.size(), 2) << cut.join('\n').toStdString();
    EXPECT_TRUE(cut.filter("Name der Slice-Datei").value(0).contains("lies under QWidget")) << cut.join('\n').toStdString();
    EXPECT_TRUE(cut.filter("Druckzeit").value(0).contains("reaches out of QWidget")) << cut.join('\n').toStdString();
    // Beside the panel, and in a box of its size, both show whole.
    panel->move(covered->geometry().right() + 1, 0);
    box->resize(outside->size());
    EXPECT_EQ(cutOffTexts(&top), QStringList());
    // A widget stacked below the label hides nothing of it.
    panel->move(0, 0);
    panel->lower();
    EXPECT_EQ(cutOffTexts(&top), QStringList());
}

// The same for the main window with the overlay of its 3D view, a window of
// its own in the view's scene.
QStringList cutOffTexts(MainWindow* window)
{
    return cutOffTexts(static_cast<QWidget*>(window)) + cutOffTexts(static_cast<QWidget*>(window->overlay()));
}

// Where the screenshots of a run are kept, made on first use.
QString shotPath(const QString& name)
{
    const QString dir = QStringLiteral(LANGUAGE_SHOT_DIR) + "/" + systemCode();
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

void saveShot(QWidget* w, const QString& name)
{
    EXPECT_TRUE(w->grab().save(shotPath(name))) << shotPath(name).toStdString();
}

class ShippedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As main() does: the texts in the stored language, the style sheet with
        // the application's fonts.
        useStoredLanguage();
        Application::initialize();
    }
    void TearDown() override
    {
        if (m_window) {
            Singleton<GraphMgr>::instance()->newProj();
            m_window->close();
        }
        delete m_window;
    }
    MainWindow* showWindow()
    {
        m_window = new MainWindow;
        showAnsweringMachineChoice(m_window);
        return m_window;
    }
    static bool idle(int ms = 60000)
    {
        const bool done = spinUntil([] { return !Singleton<TaskMgr>::instance()->isBusy(); }, ms);
        QCoreApplication::processEvents();
        return done;
    }

    MainWindow* m_window = nullptr;
};

// The six menus of the menu bar, File first.
std::vector<QMenu*> menus(MainWindow* w)
{
    std::vector<QMenu*> list;
    for (int id = MainWindow::MenuFile; id < MainWindow::MenuCount; ++id)
        list.push_back(w->menu(MainWindow::MenuId(id)));
    return list;
}

TEST_F(ShippedWindow, LanguageOfTheSystemShowsUncutInTheWindowItsDialogsPreviewAndPrinterTable)
{
    const QString code = systemCode();
    ASSERT_FALSE(code.isEmpty()) << "LANG names the language of the run";
    // A new user's language follows the system.
    ASSERT_EQ(Singleton<ConfigMgr>::instance()->language, code);
    const Reference ref(code);
    ASSERT_EQ(ref.loaded(), code != "en_US") << "a catalogue ships for every language but English";

    MainWindow* window = showWindow();
    saveShot(window, "main");
    EXPECT_EQ(cutOffTexts(window), QStringList());

    // The menu titles, and every entry of every menu as its popup shows it.
    const std::vector<QMenu*> all = menus(window);
    for (size_t i = 0; i < all.size(); ++i) {
        QMenu* menu = all[i];
        SCOPED_TRACE(menu->title().toStdString());
        EXPECT_EQ(menu->title(), ref.text(Tx36_File + int(i)));
        menu->popup(window->menuBar()->mapToGlobal(window->menuBar()->actionGeometry(menu->menuAction()).bottomLeft()));
        ASSERT_TRUE(spinUntil([menu] { return menu->isVisible(); }, 10000));
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                EXPECT_FALSE(ref.isUntranslatedEnglish(action->text())) << action->text().toStdString();
            }
        }
        saveShot(menu, QStringLiteral("menu-%1").arg(i));
        menu->hide();
    }
    EXPECT_EQ(window->action(MainWindow::ActExamples)->text(), ref.text(Tx46_Examples));
    EXPECT_EQ(window->action(MainWindow::ActPref)->text(), ref.text(Tx21_Preferences));

    // The simple slice dialog, as the slice command opens it.
    QString sliceTitle;
    QStringList sliceCut;
    bool sliceShown = false;
    whenModal(
        [&](QWidget* modal) {
            auto* dlg = qobject_cast<SliceDlgSimple*>(modal);
            if (dlg) {
                sliceShown = true;
                sliceTitle = dlg->windowTitle();
                sliceCut = cutOffTexts(dlg);
                saveShot(dlg, "slice");
            }
            modal->close();
        },
        30000);
    window->onExecSlice();
    ASSERT_TRUE(sliceShown);
    EXPECT_EQ(sliceTitle, ref.text(Tx216_Slice));
    EXPECT_EQ(sliceCut, QStringList());

    // Help > About > Change Logs shows the change log of the language in the
    // program's own text dialog.
    UrlCatcher catcher;  // no link of the box leaves for the desktop
    QString aboutTitle, logTitle, logShown;
    QStringList aboutCut, logCut;
    ModalSteps about(60000);
    about.thenOf<AboutDlg>([&](AboutDlg* dlg) {
        aboutTitle = dlg->windowTitle();
        aboutCut = cutOffTexts(dlg);
        saveShot(dlg, "about");
        QLabel* link = dlg->changeLogLabel();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier,
                          QPoint(link->contentsRect().left() + 4, link->height() / 2));
    });
    about.then([](QWidget* w) { return w->objectName() == "changeLogText"; },
               [&](QWidget* w) {
                   logTitle = w->windowTitle();
                   logCut = cutOffTexts(w);
                   if (auto* edit = w->findChild<QPlainTextEdit*>())
                       logShown = edit->toPlainText();
                   static_cast<QDialog*>(w)->accept();
               });
    about.thenOf<AboutDlg>([](AboutDlg* dlg) { dlg->close(); });
    about.start();
    window->action(MainWindow::ActAbout)->trigger();
    EXPECT_TRUE(spinUntil([&about] { return about.finished(); }, 60000));
    EXPECT_EQ(aboutTitle, ref.text(Tx6_AboutTessorDuvire));
    EXPECT_EQ(aboutCut, QStringList());
    EXPECT_EQ(logTitle, ref.text(Tx510_ChangeLogs));
    EXPECT_EQ(logCut, QStringList());
    EXPECT_EQ(catcher.urls, QList<QUrl>());
    const QString log =
        QDir(Singleton<PathMgr>::instance()->docDir()).filePath("TessorDuvire-ChangeLogs-" + code + ".txt");
    const QByteArray content = readBytes(log);
    EXPECT_TRUE(content.startsWith("Tessor Duvire 5.3.1\n")) << content.left(40).toStdString();
    EXPECT_TRUE(QString::fromUtf8(content).contains(QString::fromUtf8("日本語"))) << "names the languages";
    EXPECT_EQ(logShown, QString::fromUtf8(content));

    // The expert slice dialog, page by page.
    QStringList expertCut;
    bool expertShown = false;
    whenModal(
        [&](QWidget* modal) {
            if (auto* dlg = qobject_cast<SliceDlgExpert*>(modal)) {
                expertShown = true;
                saveShot(dlg, "expert");
                // The whole dialog on its first page, then each other page.
                for (int page = 0; page < SliceDlgExpert::kPageCount; ++page) {
                    dlg->pageBtn(page).click();
                    QCoreApplication::processEvents();
                    for (const QString& cut : cutOffTexts(page == 0 ? dlg : &dlg->page(page)))
                        expertCut << QStringLiteral("page %1: %2").arg(page).arg(cut);
                }
            }
            modal->close();
        },
        30000);
    window->sliceDlgExpert()->exec();
    ASSERT_TRUE(expertShown);
    EXPECT_EQ(expertCut, QStringList());

    // The printer table with a connected printer's row.
    SimPrinter printer;
    ASSERT_TRUE(printer.started);
    const int id = openReady(printer);
    ASSERT_NE(id, -1);
    window->action(MainWindow::ActMultiCtrl)->trigger();
    MultiCtrlProDlg* multi = window->multiCtrlDlg();
    ASSERT_TRUE(spinUntil([multi, id] { return multi->isVisible() && multi->table(0)->row(id); }, 30000));
    QCoreApplication::processEvents();
    saveShot(multi, "printers");
    EXPECT_EQ(cutOffTexts(multi), QStringList());
    multi->close();
    closeAllAndWait();

    // The preview of a sliced file of 61 minutes, with its estimate panel.
    QTemporaryDir dir;
    const QString gx = dir.filePath("part.gx");
    writeFile(gx, gxFile(61 * 60, 4120, 0, gcodeText(3, {}, ";right_extruder_material:PLA\n")));
    ASSERT_TRUE(Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{gx}));
    ASSERT_TRUE(spinUntil([] { return Singleton<UiStateMgr>::instance()->uiMode() == UiModeGcode; }, 60000));
    ASSERT_TRUE(idle());
    GInfoWgt* info = window->overlay()->gInfoWgt();
    // The panel sizes itself and is placed by queued calls.
    ASSERT_TRUE(spinUntil([info] { return info->isVisible() && info->size() == info->sizeHint(); }, 10000));
    QCoreApplication::processEvents();
    saveShot(window, "preview");
    EXPECT_EQ(info->value(1)->text(),
              QStringLiteral("1 %1 1 %2").arg(ref.text(Tx832_Hour), ref.text(Tx833_Minute)));
    EXPECT_EQ(cutOffTexts(window), QStringList());
}

// Every leaf entry of a menu and its sub-menus, with its path of titles.
void leaves(QMenu* menu, const QString& path, std::map<QString, QAction*>& out)
{
    for (QAction* action : menu->actions()) {
        const QString name = path + action->text();
        if (action->menu())
            leaves(action->menu(), name + "/", out);
        else if (!action->isSeparator())
            out[name] = action;
    }
}

TEST_F(ShippedWindow, ExamplesMenuListsTheExampleModelsAndOpensEachWhole)
{
    MainWindow* window = showWindow();
    QMenu* examples = window->action(MainWindow::ActExamples)->menu();
    ASSERT_NE(examples, nullptr);
    std::map<QString, QAction*> entries;
    leaves(examples, "", entries);
    std::vector<QString> names;
    for (const auto& entry : entries)
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<QString>{"Bridge Test.stl", "Calibration Cube.stl", "Overhang Test.stl",
                                           "Two-Part Model/Body.stl", "Two-Part Model/Lid.stl", "Vase.stl"}));

    GraphMgr* graph = Singleton<GraphMgr>::instance();
    int count = 0;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.first.toStdString());
        const QString file = Singleton<PathMgr>::instance()->exampleDir() + "/" + entry.first;
        EXPECT_LE(QFileInfo(file).size(), 400 * 1024) << "an example stays small";
        // An example opens without a question (off the plate, broken mesh).
        QString question;
        whenModal([&question](QWidget* modal) {
            question = modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                question += ": " + box->text();
            if (auto* dlg = qobject_cast<QDialog*>(modal))
                dlg->reject();
        });
        entry.second->trigger();
        ASSERT_TRUE(idle());
        ASSERT_EQ(graph->getModelCnt(), count + 1);
        EXPECT_EQ(question, "");
        ++count;
        graph::ModelPtrs models;
        graph->getModelList(models);
        for (const auto& model : models)
            EXPECT_FALSE(graph->isModelError(model)) << graph->getModelName(model).toStdString();
    }
    saveShot(window, "examples");
}

TEST_F(ShippedWindow, ChoosingALanguageInPreferencesRetranslatesEveryOpenWindowAtOnce)
{
    ConfigMgr::useLanguage("en_US");
    MainWindow* window = showWindow();
    // A second window open beside the main one.
    window->action(MainWindow::ActMultiCtrl)->trigger();
    QDialog* multi = window->multiCtrlDlg();
    ASSERT_TRUE(spinUntil([multi] { return multi->isVisible(); }, 10000));

    for (const char* code : {"de_DE", "ja_JP"}) {
        SCOPED_TRACE(code);
        const Reference ref(code);
        ASSERT_TRUE(ref.loaded());
        auto* pref = window->findChild<PrefDlg*>();
        ASSERT_NE(pref, nullptr);
        bool chosen = false;
        whenModal(
            [&](QWidget* modal) {
                chosen = modal == pref;
                pref->languageCombo()->setCurrentIndex(pref->languageCombo()->findData(code));
                QTest::mouseClick(pref->okButton(), Qt::LeftButton);
            },
            30000);
        window->action(MainWindow::ActPref)->trigger();
        ASSERT_TRUE(chosen);
        // Every window follows, without being reopened.
        const std::vector<QMenu*> all = menus(window);
        ASSERT_TRUE(spinUntil([&] { return all[0]->title() == ref.text(Tx36_File); }, 10000))
            << all[0]->title().toStdString();
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]->title(), ref.text(Tx36_File + int(i)));
        EXPECT_EQ(window->action(MainWindow::ActPref)->text(), ref.text(Tx21_Preferences));
        EXPECT_TRUE(spinUntil([&] { return multi->windowTitle() == ref.text(Tx19_MultiMachineControl); }, 10000))
            << multi->windowTitle().toStdString();
        EXPECT_EQ(pref->windowTitle(), ref.text(Tx21_Preferences));
        EXPECT_EQ(window->sliceDlgSimple()->windowTitle(), ref.text(Tx216_Slice));
        EXPECT_EQ(Singleton<ConfigMgr>::instance()->language, code);
        saveShot(window, QStringLiteral("switched-%1").arg(code));
    }
    multi->close();
}

}  // namespace
