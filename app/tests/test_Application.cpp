/*
 * Tests for the application's style sheet, its font rule and the unchecked check box icon.
 * Application::initialize builds qApp's style sheet from getBaseStyleSheet, with %1 and %2 filled
 * from a QMenu palette, and appends a QWidget font rule. That rule takes its pixel size from
 * UiStateMgr's font level and its CJK face order from ConfigMgr's language, and is rebuilt when
 * the level changes or a LanguageChange event arrives. The UiStateMgr and ConfigMgr singletons are
 * shared by every test in the process, so each test that changes the level or language sets it
 * back.
 */
#include "Application.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"

namespace {

// The font rule of the style sheet: the generic family, then the CJK faces
// with the language's own first.
QString fontRule(int pixels, const char* order = "SC,TC,JP,KR")
{
    // The generic family always leads; for example fontRule(14) ends in "sans-serif,'Noto Sans CJK
    // SC',…,'Noto Sans CJK KR';font-size:14px;}".
    QString families = "sans-serif";
    for (const QString& region : QString(order).split(','))
        families += ",'Noto Sans CJK " + region + "'";
    return QString("QWidget{font-family:%1;font-size:%2px;}").arg(families).arg(pixels);
}

// Lists each rule's selector in sheet order, so a comma group such as
// ".QPushButton:pressed,.QPushButton:checked" comes back as one entry.
QStringList selectorsOf(const QString& sheet)
{
    QStringList selectors;
    // A selector is the brace-free text before each "{…}" block; trimming drops the whitespace and
    // newlines left between rules.
    const QRegularExpression rule(R"(([^{}]+)\{[^{}]*\})");
    auto it = rule.globalMatch(sheet);
    while (it.hasNext())
        selectors << it.next().captured(1).trimmed();
    return selectors;
}

// Order matters, because with equal specificity a later rule overrides an earlier one.
TEST(ApplicationTest, BaseStyleSheetKeepsItsRulesInOrderWithTheirQuirks)
{
    const QString sheet = Application::getBaseStyleSheet();
    const QStringList expected{
        "QAbstractSpinBox", "QAbstractSpinBox:hover", "QAbstractSpinBox::up-button",
        "QAbstractSpinBox::up-button:hover", "QAbstractSpinBox:disabled",
        "QAbstractSpinBox::up-button:pressed", "QAbstractSpinBox::down-button",
        "QAbstractSpinBox::down-button:hover", "QAbstractSpinBox::down-button:pressed", "QDialog",
        "QMenu::item", "QMenu::item:disabled", "QMenuBar::item", "QMenuBar::item:disabled",
        "QTabWidget::pane", "QTabWidget::tab-bar", "QTextEdit", "QWidget", "QWidget:disabled",
        ".QCheckBox::indicator", ".QCheckBox::indicator:unchecked:disabled",
        ".QCheckBox::indicator:unchecked:hover", ".QCheckBox::indicator:unchecked:pressed",
        ".QCheckBox::indicator:checked", ".QCheckBox::indicator:checked:hover",
        ".QCheckBox::indicator:checked:pressed", ".QCheckBox::indicator:checked:disabled",
        ".QCheckBox::indicator:indeterminate", ".QCheckBox::indicator:indeterminate:hover",
        ".QCheckBox::indicator:indeterminate:pressed",
        ".QCheckBox::indicator:indeterminate:disabled", "QLineEdit", "QLineEdit:hover",
        ".QListWidget", ".QListWidget::item:selected", ".QPushButton", ".QPushButton:hover",
        ".QPushButton:pressed,.QPushButton:checked", ".QPushButton:disabled",
        ".QRadioButton::indicator:unchecked", ".QRadioButton::indicator::unchecked:hover",
        ".QRadioButton::indicator:unchecked:pressed", ".QRadioButton::indicator:unchecked:disabled",
        ".QRadioButton::indicator:checked", ".QRadioButton::indicator::checked:hover",
        ".QRadioButton::indicator:checked:pressed", ".QRadioButton::indicator:checked:disabled",
        ".QScrollBar:vertical", ".QScrollBar::handle:vertical",
        ".QScrollBar::handle:vertical:disabled", ".QScrollBar::handle:vertical:hover",
        ".QScrollBar::add-line:vertical", ".QScrollBar::sub-line:vertical",
        ".QSlider::groove:vertical", ".QSlider::sub-page:vertical", ".QSlider::add-page:vertical",
        ".QSlider:handle:vertical", ".QTabBar::tab", ".QTabBar::tab:first", ".QTabBar::tab::last",
        ".QTabBar::tab:hover", ".QTabBar::tab:selected"};
    // Selectors are compared exactly as written, including oddities such as "::unchecked:hover"
    // and ".QSlider:handle:vertical".
    EXPECT_EQ(selectorsOf(sheet), expected);

    // Declarations quoted character for character, quirks included.
    for (const char* piece :
         {"margin: 0px, 0px, 0px, 0px;", "border-image:url(:/spinBox-upPress);",
          "border-image: url(:/spinBox-up);", "image:url(:/mctrl-chkSelectDisable);",
          "image: url(:/radioButton-normalHover);", "margin: -4px -7px -4px -7px;",
          "subcontrol-position: bottom right;", ".QSlider:handle:vertical {border-image: url(:/sld-icon);",
          "QMenu::item {color: %1;}", "QMenuBar::item:disabled {color: %2;}",
          "padding-bottom: -1px;", "QWidget:disabled {color: #808080;}"})
        EXPECT_TRUE(sheet.contains(piece)) << piece;
}

// This test expects level FontSize1 on entry and leaves it there, since the other tests build
// their expected rule with 14 px.
TEST(ApplicationTest, StyleSheetFillsTheMenuColoursAndFollowsTheFontLevel)
{
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    ASSERT_EQ(ui->fontSize(), FontSize1);
    // A language with no CJK face of its own keeps the default order SC,TC,JP,KR.
    Singleton<ConfigMgr>::instance()->language = "en_US";
    Application::initialize();
    QString sheet = qApp->styleSheet();
    EXPECT_FALSE(sheet.contains("%1"));
    EXPECT_FALSE(sheet.contains("%2"));

    // The expected colours come from a default QMenu: active and disabled ButtonText, in the
    // "#rrggbb" form that name() gives.
    const QPalette palette = QMenu().palette();
    const QString base = Application::getBaseStyleSheet().arg(
        palette.color(QPalette::Active, QPalette::ButtonText).name(),
        palette.color(QPalette::Disabled, QPalette::ButtonText).name());
    // Each level uses the first entry of its pixel row: level 1 gives 14 px, level 2 gives 24 and
    // level 0 gives 12.
    EXPECT_EQ(sheet, base + fontRule(14));

    ui->setFontSize(FontSize2, nullptr);
    EXPECT_EQ(qApp->styleSheet(), base + fontRule(24));
    ui->setFontSize(FontSize0, nullptr);
    EXPECT_EQ(qApp->styleSheet(), base + fontRule(12));
    ui->setFontSize(FontSize1, nullptr);
    EXPECT_EQ(qApp->styleSheet(), base + fontRule(14));

    // A widget takes the whole family list, so glyphs the generic family
    // lacks come from the CJK faces.
    QLabel label;
    // The sheet is applied only when the label is polished, so its font is read afterwards.
    label.ensurePolished();
    EXPECT_EQ(label.font().families(),
              (QStringList{"sans-serif", "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP",
                           "Noto Sans CJK KR"}));
}

// Each case changes the language and then sends LanguageChange, which rebuilds the font rule at
// the end of the sheet. The last lines put back the first language so later tests start from it.
TEST(ApplicationTest, FontListPutsTheLanguagesOwnCjkFaceFirstAfterALanguageChange)
{
    Application::initialize();
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    const QString before = config->language;
    struct Case {
        const char* code;
        const char* order;
    };
    const Case cases[] = {{"ja_JP", "JP,SC,TC,KR"}, {"ko_KR", "KR,SC,TC,JP"}, {"zh_TW", "TC,SC,JP,KR"},
                          {"zh_CN", "SC,TC,JP,KR"}, {"de_DE", "SC,TC,JP,KR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        config->language = c.code;
        // What installing a catalogue sends the application.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(qApp, &change);
        // On failure the message shows the sheet's last 160 characters, enough to hold the font
        // rule.
        EXPECT_TRUE(qApp->styleSheet().endsWith(fontRule(14, c.order))) << qApp->styleSheet().right(160).toStdString();
    }
    config->language = before;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &change);
}

// The receiver is a local QObject, so the connection ends with it and the lambda never outlives
// the locals it captures.
TEST(UiStateMgrTest, FontLevelSignalsOnlyChangesWithItsPixelRow)
{
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    struct Emitted {
        int size;
        const int* pixels;
        QObject* source;
    };
    std::vector<Emitted> emitted;
    QObject receiver;
    QObject::connect(ui, &UiStateMgr::fontSizeChanged, &receiver,
                     [&](int size, int* pixels, QObject* source) {
                         emitted.push_back({size, pixels, source});
                     });
    QObject source;
    // Setting the level it already has emits nothing, even when a source is given.
    ui->setFontSize(ui->fontSize(), &source);
    EXPECT_TRUE(emitted.empty());

    ui->setFontSize(FontSize0, &source);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].size, 0);
    EXPECT_EQ(emitted[0].source, &source);
    // The signal carries the manager's own pixel array, not a copy, so the pointers must be equal.
    EXPECT_EQ(emitted[0].pixels, ui->fontPixels());
    EXPECT_EQ(std::vector<int>(emitted[0].pixels, emitted[0].pixels + 5),
              (std::vector<int>{12, 14, 16, 18, 20}));
    EXPECT_EQ(UiStateMgr::getFontStyleSheet(), fontRule(12));
    // Puts back the level that the other tests expect.
    ui->setFontSize(FontSize1, &source);

    struct Row {
        int level;
        std::vector<int> pixels;
    };
    // A level past 2, such as 7, gets the same row as level 2.
    const Row rows[] = {{0, {12, 14, 16, 18, 20}},
                        {1, {14, 16, 18, 20, 24}},
                        {2, {24, 28, 32, 36, 40}},
                        {7, {24, 28, 32, 36, 40}}};
    for (const Row& row : rows) {
        int out[5] = {};
        // initFontSize is static and writes five values into the caller's array.
        UiStateMgr::initFontSize(FontSize(row.level), out);
        EXPECT_EQ(std::vector<int>(out, out + 5), row.pixels) << row.level;
    }
}

// The multi-printer table's rows are white: an unchecked box must show its edge there.
TEST(ApplicationTest, UncheckedBoxShowsItsEdgeOnAWhiteRow)
{
    QImage row(18, 18, QImage::Format_ARGB32);
    row.fill(Qt::white);
    {
        // The painter ends with the inner block, so the icon is fully drawn before any pixel is
        // read.
        QPainter p(&row);
        p.drawPixmap(0, 0, QIcon(":/mctrl-chkNormal").pixmap(18, 18));
    }
    // Counts the pixels darker than gray 180; more than 40 of them show a visible edge on the
    // white row.
    int edge = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            edge += qGray(row.pixel(x, y)) < 180 ? 1 : 0;
    EXPECT_GT(edge, 40) << "pixels of the box's edge that stand out from white";
}

}  // namespace
