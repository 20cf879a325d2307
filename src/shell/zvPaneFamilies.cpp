#include "zvPaneFamilies.h"
#include "TTntMemIniFile.h"

namespace {
TPaneFamily Family(const char* frame, const char* panel, const char* caption, const char* tmpl,
                   const char* dockTmpl, bool onlyVisible)
{
    return TPaneFamily{QString::fromLatin1(frame), QString::fromLatin1(panel), QString::fromLatin1(caption),
                       QString::fromLatin1(tmpl), QString::fromLatin1(dockTmpl), onlyVisible};
}
}

const TPaneFamily& BiblePaneFamily()
{
    static const TPaneFamily f = Family("_bible_view_", "_bible_view_dock_", "rc_bibleview_title",
                                        "tlbx.bibleview.template", "tlbx.bibleview_dock.template", true);
    return f;
}

const TPaneFamily& StudyPaneFamily()
{
    static const TPaneFamily f = Family("_book_view_", "_book_view_dock_", "rc_bookview_title",
                                        "tlbx.bookview.template", "tlbx.bookview_dock.template", false);
    return f;
}

const TPaneFamily& BibleSearchPaneFamily()
{
    static const TPaneFamily f = Family("_search_view_", "_search_view_dock_", "rc_searchview_title",
                                        "tlbx.searchview.template", "tlbx.searchview_dock.template", false);
    return f;
}

const TPaneFamily& BookSearchPaneFamily()
{
    static const TPaneFamily f =
        Family("_book_search_view_", "_book_search_view_dock_", "rc_booksearchview_title",
               "tlbx.booksearchview.template", "tlbx.booksearchview_dock.template", false);
    return f;
}

int PaneNumberFromName(const QString& name)
{
    const qsizetype at = name.lastIndexOf(u'_');
    const QString tail = name.mid(at + 1);
    if (tail.isEmpty() || tail.size() > 9)
        return -1;
    for (QChar c : tail)
        if (c < u'0' || c > u'9')
            return -1;
    const int n = tail.toInt();
    return n > 0 ? n : -1;
}

int DrawPaneNumber(int& counter, const TPaneFamily& family,
                   const std::function<bool(const QString& name)>& nameInUse)
{
    do
        ++counter;
    while (nameInUse && nameInUse(family.PanelName(counter)));
    return counter;
}

QStringList PanelsToRestore(const TTntMemIniFile& ini, const TPaneFamily& family)
{
    const QString prefix = family.RestorePrefix();
    QStringList panels;
    for (const QString& section : ini.ReadSections()) {
        if (!section.startsWith(prefix, Qt::CaseSensitive))
            continue;
        const QString panel = section.mid(5);
        // A section such as "tlbx._bible_view_dock_x" or one of a template names no pane.
        if (PaneNumberFromName(panel) < 0 || panel.indexOf(u'_', family.PanelPrefix.size()) >= 0)
            continue;
        if (family.RestoreOnlyVisible && !ini.ReadBool(section, QStringLiteral("Visible"), false))
            continue;
        panels.append(panel);
    }
    return panels;
}
