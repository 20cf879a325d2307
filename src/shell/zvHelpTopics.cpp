/*
 * Maps a widget to its handbook part and catches F1 while a modal dialog is open. One class table
 * feeds both the lookup and the list of anchors, so a new row reaches both. The key filter watches
 * the whole application and passes a widget to its callback; it does not look up the anchor
 * itself.
 */
#include "zvHelpTopics.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace HelpTopics {

namespace {

// Class of a pane or dialog -> the handbook part about it. Dialogs come before the panes
// that open them, as the walk meets the innermost first anyway.
const std::pair<const char*, const char*> Parts[] = {
    {"TfmBibleView", "reading"},
    {"TfmBibleSearch", "search"},
    {"TfrmDefineRanges", "search"},
    {"TfmBookSearch", "book-search"},
    {"TfrmLibrary", "book-search"},
    {"TfrmHyperlink", "notes"},
    {"TfrmBookmarks", "notes"},
    {"TfrmNewComment", "notes"},
    {"TfrmNewDctEntry", "notes"},
    {"RvParagraphDialog", "notes"},
    {"RvParaBorderDialog", "notes"},
    {"RvParaListDialog", "notes"},
    {"TfmReadingPlanProperties", "reading-plans"},
    {"TfrmNewReadingPlan", "reading-plans"},
    {"TfrmDROptions", "reading-plans"},
    {"TfmBookView", "study"},
    {"TfmVerseList", "verse-lists"},
    {"TfrmCopyVerses", "copying"},
    {"TfrmClipViewOptions", "copying"},
    {"TfrmPrintPreview", "printing"},
    {"TfrmPageSetup", "printing"},
    {"TfrmOptions", "layouts"},
    {"TfrmInstallModules", "getting-started"},
};

} // namespace

QString AnchorFor(const QWidget* widget)
{
    // Each level tries the whole table before the walk moves out, so the nearest widget wins over
    // an earlier row. inherits() also matches base classes by name, so the strings must equal the
    // real class names.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (const auto& [cls, anchor] : Parts)
            if (w->inherits(cls))
                return QString::fromLatin1(anchor);
    return QStringLiteral("contents");
}

QStringList Anchors()
{
    QStringList anchors{QStringLiteral("contents")};
    for (const auto& part : Parts)
        anchors << QString::fromLatin1(part.second);
    anchors.removeDuplicates();
    return anchors;
}

} // namespace HelpTopics

THelpKey::THelpKey(QObject* parent, std::function<void(const QWidget* focus)> show)
    : QObject(parent), m_show(std::move(show))
{
    qApp->installEventFilter(this);
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event)
{
    // Only inside a modal dialog: elsewhere the main window's F1 command answers.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* modal = QApplication::activeModalWidget();
        // An application filter also sees events of objects that are no widgets, so isWidgetType()
        // has to come before the cast.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && modal && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == modal) {
            // Qt sends ShortcutOverride ahead of the KeyPress for the same stroke. Both are
            // swallowed, but only the press calls m_show, so one stroke does not open the handbook
            // twice.
            if (event->type() == QEvent::KeyPress) {
                QWidget* focus = QApplication::focusWidget();
                m_show(focus && focus->window() == modal ? focus : modal);
            }
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
