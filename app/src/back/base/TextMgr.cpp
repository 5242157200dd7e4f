#include "back/base/TextMgr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "back/core/ConfigMgr.h"
#include "back/profile/DataMgr.h"
#include "back/base/PathMgr.h"
#include "back/base/TextTable.h"
#include "back/base/Utils.h"

TextMgr::TextMgr()
{
    loadQm();
    setupText();
    assertCheck();
}

void TextMgr::loadQm()
{
    auto* translator = new QTranslator;
    delete m_translator;
    m_translator = translator;

    const QString code = Singleton<ConfigMgr>::instance()->language;
    const QString file = Utils::joinPath(Singleton<PathMgr>::instance()->dataDir(),
                                         QStringLiteral("language_%1.qm").arg(code));
    bool noColon = false;
    if (m_translator->load(file)) {
        QCoreApplication::installTranslator(m_translator);
        try {
            noColon = DataMgr::language(code).noColon;
        } catch (...) {
            noColon = false;  // a catalogue for a code the table lacks
        }
    } else {
        delete m_translator;
        m_translator = nullptr;
    }
    QWriteLocker locker(&m_lock);
    m_noColon = noColon;
}

void TextMgr::setupText()
{
    // Translated outside the lock (it takes a while), swapped in whole.
    std::array<QString, TextIdCount> table;
    for (int i = 0; i < TextIdCount; ++i) {
        const TextSource& source = kTextSources[i];
        if (!source.context) {
            table[i] = QString::fromUtf8(source.source);
            continue;
        }
        table[i] = QCoreApplication::translate(source.context, source.source);
        if (source.source2)
            table[i] += QCoreApplication::translate(source.context, source.source2);
    }
    QWriteLocker locker(&m_lock);
    m_textTbl.swap(table);
}

void TextMgr::assertCheck() const
{
    QReadLocker locker(&m_lock);
    for (int i = 0; i < TextIdCount; ++i) {
        if (m_textTbl[i].isNull()) {
            std::fprintf(stderr, "[src/back/TextMgr, %d]: !m_textTbl[i].isNull() (%d)\n",
                         __LINE__, i);
            std::abort();
        }
    }
}

void TextMgr::retranslate()
{
    TextMgr* self = Singleton<TextMgr>::instance();
    if (self->m_translator)
        QCoreApplication::removeTranslator(self->m_translator);
    self->loadQm();
    self->setupText();
}

QString TextMgr::entry(TextId id) const
{
    QReadLocker locker(&m_lock);
    return m_textTbl[id];
}

QString TextMgr::text(TextId id)
{
    return Singleton<TextMgr>::instance()->entry(id);
}

QString TextMgr::getAppendColon(TextId id)
{
    const TextMgr* self = Singleton<TextMgr>::instance();
    QReadLocker locker(&self->m_lock);
    QString label = self->m_textTbl[id];
    if (!self->m_noColon)
        label += ':';
    return label;
}

bool TextMgr::isPlainTipLanguage(const QString& code)
{
    return code.contains(QLatin1String("en_")) || code.contains(QLatin1String("zh_"));
}

QString TextMgr::getRichIf(TextId id)
{
    const QString tip = text(id);
    if (isPlainTipLanguage(Singleton<ConfigMgr>::instance()->language))
        return tip;
    return QStringLiteral("<FONT>") + tip + QStringLiteral("</FONT>");
}

QString translateDataName(const char* context, const QString& name)
{
    // The catalogues key these names by their Latin-1 bytes; an untranslated
    // name would come back read as UTF-8, so it is returned as given instead.
    const QByteArray key = name.toLatin1();
    const QString translated = QCoreApplication::translate(context, key.constData(), nullptr, -1);
    return translated == QString::fromUtf8(key) ? name : translated;
}

QString tryTs(TextId id, const char* fallback)
{
    return tryText([id]() { return TextMgr::text(id); }, fallback);
}

QString tryText(const std::function<QString()>& lookup, const char* fallback)
{
    try {
        return lookup();
    } catch (...) {
        return fallback ? QString::fromLatin1(fallback) : QString();
    }
}

bool TooltipEventFilter::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange
        && !TextMgr::isPlainTipLanguage(Singleton<ConfigMgr>::instance()->language)) {
        if (auto* widget = qobject_cast<QWidget*>(obj)) {
            const QString tip = widget->toolTip();
            // Setting the tip raises another change event, which finds rich text.
            if (!tip.isEmpty() && !Qt::mightBeRichText(tip))
                widget->setToolTip(QStringLiteral("<FONT COLOR=black>") + tip
                                   + QStringLiteral("</FONT>"));
        }
    }
    return QObject::eventFilter(obj, event);
}

void TextMgr::showExtraTs()
{
    static const char* const kExtra[][2] = {
        {"material", QT_TRANSLATE_NOOP("material", "Conductive PLA")},
        {"material", QT_TRANSLATE_NOOP("material", "Flexible Filament")},
        {"material", QT_TRANSLATE_NOOP("material", "Wood")},
        {"quality", QT_TRANSLATE_NOOP("quality", "Standard")},
        {"quality", QT_TRANSLATE_NOOP("quality", "Fine")},
        {"quality", QT_TRANSLATE_NOOP("quality", "Fast")},
        {"QAbstractSpinBox", QT_TRANSLATE_NOOP("QAbstractSpinBox", "&Step up")},
        {"QAbstractSpinBox", QT_TRANSLATE_NOOP("QAbstractSpinBox", "Step &down")},
        {"QAbstractSpinBox", QT_TRANSLATE_NOOP("QAbstractSpinBox", "&Select All")},
        {"QDialog", QT_TRANSLATE_NOOP("QDialog", "What's This?")},
        {"QDialogButtonBox", QT_TRANSLATE_NOOP("QDialogButtonBox", "&OK")},
        {"QDialogButtonBox", QT_TRANSLATE_NOOP("QDialogButtonBox", "Cancel")},
        {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Undo")},
        {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Redo")},
        {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Cu&t")},
        {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Copy")},
        {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Paste")},
        {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Delete")},
        {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Select All")},
        {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo")},
        {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo")},
        {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t")},
        {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy")},
        {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste")},
        {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete")},
        {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Select Color")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Hu&e:")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Sat:")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Val:")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Red:")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Green:")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Bl&ue:")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "A&lpha channel:")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Basic colors")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Custom colors")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Cursor at %1, %2, color: %3\nPress ESC to cancel")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Add to Custom Colors")},
        {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Pick Screen Color")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "All Files (*)")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Directories")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "&Open")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "&Save")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Open")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "%1 already exists.\nDo you want to replace it?")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "My Computer")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "&Rename")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "&Delete")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Show &hidden files")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Back")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Parent Directory")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "List View")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Detail View")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Files of type:")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Directory:")},
        {"QFileDialog",
         QT_TRANSLATE_NOOP("QFileDialog", "%1\nDirectory not found.\nPlease verify the correct "
                                          "directory name was given.")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Are sure you want to delete '%1'?")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Could not delete directory.")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Recent Places")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Save As")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Drive")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "File")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Unknown")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Find Directory")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Show ")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Forward")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "New Folder")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "&New Folder")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "&Choose")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Remove")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "File &name:")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Look in:")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Create New Folder")},
        {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "All Files (*.*)")},
        {"QGnomeTheme", QT_TRANSLATE_NOOP("QGnomeTheme", "&Cancel")},
        {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes")},
        {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "&No")},
        {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel")},
        {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "OK")},
    };
    static_assert(sizeof(kExtra) / sizeof(kExtra[0]) == 81, "one entry per extra text");
    for (const auto& pair : kExtra)
        QCoreApplication::translate(pair[0], pair[1]);
}
