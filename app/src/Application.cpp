/*
 * Builds the application-wide style sheet and keeps it current. initialize fills the base rules'
 * %1 and %2 with the menu palette's enabled and disabled button-text colours and appends
 * UiStateMgr's font rules. It reapplies that same filled base, with freshly read font rules,
 * whenever the font size changes or a language change reaches the application object. The
 * constructor registers the app and printer resource collections before anything reads a :/ path.
 * event takes the system's file-open events and passes them to LoadDlgMgr instead of QApplication.
 */
#include "Application.h"

#include <QFileOpenEvent>

#include "files/LoadDlgMgr.h"

#include <QMenu>
#include <QPalette>

#include "back/core/UiStateMgr.h"
#include "kit/FileDialogColumns.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Runs in the constructor, so resources are registered before any widget or style sheet built
    // later looks up a :/ image.
    initResources();
}

void Application::initResources()
{
    Q_INIT_RESOURCE(app);
    Q_INIT_RESOURCE(printer);
}

void Application::initialize()
{
    // Only the menu's palette is used; this default one is overwritten inside the block.
    QPalette palette;
    {
        // The block scope destroys the throwaway menu as soon as its palette has been copied out.
        QMenu menu;  // only to read the platform's menu palette
        palette = menu.palette();
    }
    // The base is filled once. QColor::name gives each colour as #rrggbb: %1 is the active
    // button-text colour and %2 the disabled one, each used by both the QMenu and QMenuBar item
    // rules.
    const QString base =
        getBaseStyleSheet().arg(palette.color(QPalette::Active, QPalette::ButtonText).name(),
                                palette.color(QPalette::Disabled, QPalette::ButtonText).name());
    // Taking the singleton here gives the connection below a live sender object.
    UiStateMgr* uiState = Singleton<UiStateMgr>::instance();
    // The font rules come after the base rules, so where both style the same property the later
    // font rule is the one in effect.
    qApp->setStyleSheet(base + UiStateMgr::getFontStyleSheet());
    // base is captured by value, so every font change reuses the same filled base and only the
    // font part is recomputed. The signal's three arguments are ignored.
    connect(uiState, &UiStateMgr::fontSizeChanged, qApp, [base](int, int*, QObject*) {
        qApp->setStyleSheet(base + UiStateMgr::getFontStyleSheet());
    });
    // The font list puts the language's own CJK face first: a language change
    // (the application gets the event when a catalogue is installed) renews it.
    qApp->installEventFilter(new LanguageFontFilter(base, qApp));
    // Both filters are parented to qApp, so the application object deletes them.
    qApp->installEventFilter(new FileDialogColumns(qApp));
}

bool LanguageFontFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Only events sent to the application object itself count, so the LanguageChange that each
    // widget also receives doesn't repeat the work.
    if (watched == qApp && event->type() == QEvent::LanguageChange) {
        const QString sheet = m_base + UiStateMgr::getFontStyleSheet();
        // Comparing first skips setStyleSheet, which repolishes every widget, when the font rules
        // came out unchanged.
        if (sheet != qApp->styleSheet())
            qApp->setStyleSheet(sheet);
    }
    // Returning the base result lets the event continue to the application as usual.
    return QObject::eventFilter(watched, event);
}

// Returns the rules with %1 and %2 unfilled; initialize fills both with QString::arg, so both
// markers must stay in the text, and each may appear in several rules.
QString Application::getBaseStyleSheet()
{
    // Rule order decides which rule wins. The odd selectors (a doubled "::"
    // before a state, ":handle") and the commas in the scroll bar's margin are
    // kept as they have always been.
    return QStringLiteral(
        "QAbstractSpinBox {height: 32px; border: 1px solid #d9dbde; border-radius: 4px; "
        "background: white;}\n"
        "QAbstractSpinBox:hover {border-color: #0cd89c;}\n"
        "QAbstractSpinBox::up-button {subcontrol-origin: border; subcontrol-position: top right; "
        "width: 24px; border-image: url(:/spinBox-up);}\n"
        "QAbstractSpinBox::up-button:hover {border-image: url(:/spinBox-upHover);}\n"
        "QAbstractSpinBox:disabled {color: #808080; background-color: #f0f1f2;}\n"
        "QAbstractSpinBox::up-button:pressed {border-image:url(:/spinBox-upPress);}\n"
        "QAbstractSpinBox::down-button {subcontrol-origin: border; subcontrol-position: bottom "
        "right; width: 24px; border-image: url(:/spinBox-down);}\n"
        "QAbstractSpinBox::down-button:hover {border-image: url(:/spinBox-downHover);}\n"
        "QAbstractSpinBox::down-button:pressed {border-image:url(:/spinBox-downPress);}\n"
        "QDialog {background-color: #fafafa;}\n"
        "QMenu::item {color: %1;}\n"
        "QMenu::item:disabled {color: %2;}\n"
        "QMenuBar::item {color: %1;}\n"
        "QMenuBar::item:disabled {color: %2;}\n"
        "QTabWidget::pane {background-color: #f0f1f2; border-radius: 4px; top: 6px; border: "
        "none;}\n"
        "QTabWidget::tab-bar {alignment: center;}\n"
        "QTextEdit {background: white;}\n"
        "QWidget {color: #333333;}\n"
        "QWidget:disabled {color: #808080;}\n"
        ".QCheckBox::indicator {image:url(:/mctrl-chkNormal);}\n"
        ".QCheckBox::indicator:unchecked:disabled {image:url(:/mctrl-chkNormalDisable);}\n"
        ".QCheckBox::indicator:unchecked:hover {image:url(:/mctrl-chkNormalHover);}\n"
        ".QCheckBox::indicator:unchecked:pressed {image:url(:/mctrl-chkNormalPress);}\n"
        ".QCheckBox::indicator:checked {image:url(:/mctrl-chkActive);}\n"
        ".QCheckBox::indicator:checked:hover {image:url(:/mctrl-chkActiveHover);}\n"
        ".QCheckBox::indicator:checked:pressed {image:url(:/mctrl-chkActivePress);}\n"
        ".QCheckBox::indicator:checked:disabled {image:url(:/mctrl-chkActiveDisable);}\n"
        ".QCheckBox::indicator:indeterminate {image:url(:/mctrl-chkSelect);}\n"
        ".QCheckBox::indicator:indeterminate:hover {image:url(:/mctrl-chkSelectHover);}\n"
        ".QCheckBox::indicator:indeterminate:pressed {image:url(:/mctrl-chkSelectPress);}\n"
        ".QCheckBox::indicator:indeterminate:disabled {image:url(:/mctrl-chkSelectDisable);}\n"
        "QLineEdit {height: 32px; border: 1px solid #d9dbde; border-radius: 4px; "
        "background: white;}\n"
        "QLineEdit:hover {border: 1px solid #0cd89c;}\n"
        ".QListWidget {outline: 0px; background: white;}\n"
        ".QListWidget::item:selected {background-color: #f4f4f4;}\n"
        ".QPushButton {color: white; background-color: #70778d; padding-left: 24px; "
        "padding-right: 24px; border-radius: 4px; height: 32px;}\n"
        ".QPushButton:hover {background-color: #51e6ba;}\n"
        ".QPushButton:pressed,.QPushButton:checked {background-color: #0cd89c;}\n"
        ".QPushButton:disabled {color: white; background-color: #d9dbde;}\n"
        ".QRadioButton::indicator:unchecked {image: url(:/radioButton-normal);}\n"
        ".QRadioButton::indicator::unchecked:hover {image: url(:/radioButton-normalHover);}\n"
        ".QRadioButton::indicator:unchecked:pressed {image: url(:/radioButton-normalPress);}\n"
        ".QRadioButton::indicator:unchecked:disabled {image: "
        "url(:/radioButton-normalDisable);}\n"
        ".QRadioButton::indicator:checked {image: url(:/radioButton-active);}\n"
        ".QRadioButton::indicator::checked:hover {image: url(:/radioButton-activeHover);}\n"
        ".QRadioButton::indicator:checked:pressed {image: url(:/radioButton-activePress);}\n"
        ".QRadioButton::indicator:checked:disabled {image: url(:/radioButton-activeDisable);}\n"
        ".QScrollBar:vertical {width: 6px; background-color: #fafafa; margin: 0px, 0px, 0px, "
        "0px;}\n"
        ".QScrollBar::handle:vertical {width: 6px; border-radius: 3px; background-color: "
        "#cacacc; min-height: 20px;}\n"
        ".QScrollBar::handle:vertical:disabled {background-color: #d9dbde;}\n"
        ".QScrollBar::handle:vertical:hover {width: 6px; background-color: #9ca1b1; "
        "border-radius: 3px; min-height: 20px;}\n"
        ".QScrollBar::add-line:vertical {height: 0px; width: 0px; subcontrol-position: "
        "bottom;}\n"
        ".QScrollBar::sub-line:vertical {height: 0px; width: 0px; subcontrol-position: top;}\n"
        ".QSlider::groove:vertical {width: 8px; border-radius: 2px; padding-left: -1px; "
        "padding-right: -1px; padding-top: -1px; padding-bottom: -1px;}\n"
        ".QSlider::sub-page:vertical {background: #393e4d; border-radius: 3px;}\n"
        ".QSlider::add-page:vertical {background: #0cd89c; width: 10px; border-radius: 3px;}\n"
        ".QSlider:handle:vertical {border-image: url(:/sld-icon); margin: -4px -7px -4px -7px; "
        "height: 24px; width: 24px;}\n"
        ".QTabBar::tab {background-color: #ffffff; padding-left: 24px; padding-right: 24px; "
        "border: 1px solid #dfe2e5; height: 32px;}\n"
        ".QTabBar::tab:first {border-top-left-radius: 4px; border-bottom-left-radius: 4px;}\n"
        ".QTabBar::tab::last {border-top-right-radius: 4px; border-bottom-right-radius: 4px;}\n"
        ".QTabBar::tab:hover {background-color: #f4f4f4;}\n"
        ".QTabBar::tab:selected {color: #ffffff; background-color: #0cd89c; border: 1px solid "
        "#0cd89c;}\n");
}

// FileOpen is consumed here and never reaches QApplication; every other event goes to the base
// handler.
bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        // The cast is valid because the type was checked above; file() is the path the system
        // asked the application to open.
        Singleton<LoadDlgMgr>::instance()->loadFile(static_cast<QFileOpenEvent*>(event)->file());
        return true;
    }
    return QApplication::event(event);
}
