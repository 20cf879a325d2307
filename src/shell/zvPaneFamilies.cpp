/*
 * Describes the four pane families as constant data and works out pane names, numbers and captions
 * from it. A shared builder fills in common values, each family's own builder overrides what
 * differs, and an accessor hands out one lasting object. Panel names end in the pane number, which
 * is how sections of a settings file are matched to panes when a layout is restored.
 */
#include "zvPaneFamilies.h"
#include "zvSafeFormat.h"
#include "zvStartup.h"
#include "TTntMemIniFile.h"
#include "zvLanguage.h"
#include <Qt>

namespace {
TPaneFamily Family(const char* key, const char* frame, const char* panel, const char* caption, const char* tmpl,
                   const char* dockTmpl)
{
    // Numbers, flags and enums without an initialiser in the struct hold no defined value after
    // this line, so the builder must set each one.
    TPaneFamily f;
    f.Key = QString::fromLatin1(key);
    f.FramePrefix = QString::fromLatin1(frame);
    f.PanelPrefix = QString::fromLatin1(panel);
    f.CaptionKey = QString::fromLatin1(caption);
    f.TemplateSection = QString::fromLatin1(tmpl);
    f.DockTemplateSection = QString::fromLatin1(dockTmpl);
    f.RestoreOnlyVisible = false;
    f.TitleColor = tcNone;
    f.GroupIndex = 0;
    f.CaptionColor = clNone;
    f.Caption = TPaneCaption::Bracketed;
    f.Placement = TPanePlacement::MiddleFirst;
    f.AfterClose = TActiveAfterClose::SameIndex;
    f.TemplateFromActivePane = false;
    f.LoadsOnCreate = false;
    f.ActiveWhenRestored = true;
    return f;
}

TPaneFamily MakeBibleFamily()
{
    TPaneFamily f = Family("bible", "_bible_view_", "_bible_view_dock_", "rc_bibleview_title",
                           "tlbx.bibleview.template", "tlbx.bibleview_dock.template");
    f.RestoreOnlyVisible = true;
    f.TitleColor = tcBlue;
    f.GroupIndex = 2;
    f.DockColorKey = QStringLiteral("use.dock.colors.bible");
    f.CaptionColor = 15589562;
    f.Caption = TPaneCaption::Plain;
    f.AfterClose = TActiveAfterClose::First;
    f.TemplateFromActivePane = true;
    f.ActiveWhenRestored = false;
    f.IdentityKeys = QStringList{QStringLiteral("dbv.unique.view.id")};
    f.CycleKey = Qt::Key_F11;
    return f;
}

TPaneFamily MakeStudyFamily()
{
    TPaneFamily f = Family("book", "_book_view_", "_book_view_dock_", "rc_bookview_title",
                           "tlbx.bookview.template", "tlbx.bookview_dock.template");
    f.TitleColor = tcOrange;
    f.GroupIndex = 3;
    f.DockColorKey = QStringLiteral("use.dock.colors.book");
    f.CaptionColor = 0x327BE6;  // red 230, green 123, blue 50
    f.TemplateFromActivePane = true;
    f.CycleKey = Qt::Key_F12;
    return f;
}

TPaneFamily MakeBibleSearchFamily()
{
    TPaneFamily f = Family("search", "_search_view_", "_search_view_dock_", "rc_searchview_title",
                           "tlbx.searchview.template", "tlbx.searchview_dock.template");
    f.TitleColor = tcGreen;
    f.GroupIndex = 1;
    f.DockColorKey = QStringLiteral("use.dock.colors.search");
    f.CaptionColor = 12120019;
    f.Caption = TPaneCaption::Formatted;
    f.Placement = TPanePlacement::Sides;
    f.LoadsOnCreate = true;
    f.CycleKey = Qt::Key_F10;
    return f;
}

TPaneFamily MakeBookSearchFamily()
{
    TPaneFamily f = Family("booksearch", "_book_search_view_", "_book_search_view_dock_", "rc_booksearchview_title",
                           "tlbx.booksearchview.template", "tlbx.booksearchview_dock.template");
    f.TitleColor = tcPurple;
    f.GroupIndex = 4;
    f.DockColorKey = QStringLiteral("use.dock.colors.book");  // no switch of its own
    f.CaptionColor = 7755688;
    f.Placement = TPanePlacement::Sides;
    f.LoadsOnCreate = true;
    f.CycleKey = Qt::Key_F9;
    return f;
}
}

const TPaneFamily& BiblePaneFamily()
{
    // Built on the first call and shared afterwards. TPaneRegistry tells families apart by
    // address, so pass this reference on and do not copy the object.
    static const TPaneFamily f = MakeBibleFamily();
    return f;
}

const TPaneFamily& StudyPaneFamily()
{
    static const TPaneFamily f = MakeStudyFamily();
    return f;
}

const TPaneFamily& BibleSearchPaneFamily()
{
    static const TPaneFamily f = MakeBibleSearchFamily();
    return f;
}

const TPaneFamily& BookSearchPaneFamily()
{
    static const TPaneFamily f = MakeBookSearchFamily();
    return f;
}

QString TPaneFamily::PanelCaption(int n) const
{
    const QString text = Translate(CaptionKey.toLatin1());
    switch (Caption) {
    case TPaneCaption::Plain:
        return text;
    case TPaneCaption::Formatted:
        return FormatText(text, {n});
    case TPaneCaption::Bracketed:
        break;
    }
    // Only bracketed captions get here. PaneHint in turn calls PanelCaption only for formatted
    // ones, which have already returned above, so the two never call each other in a loop.
    return PaneHint(n);
}

QString TPaneFamily::PaneHint(int n) const
{
    if (Caption == TPaneCaption::Formatted)
        return PanelCaption(n);
    return Translate(CaptionKey.toLatin1()) + QStringLiteral(" [") + QString::number(n) + u']';
}

int PaneNumberFromName(const QString& name)
{
    // Without a "_" lastIndexOf gives -1 and the whole name becomes the tail: "_book_view_dock_12"
    // and "12" both give 12.
    const qsizetype at = name.lastIndexOf(u'_');
    const QString tail = name.mid(at + 1);
    // Nine digits reach at most 999999999, which fits an int, so toInt cannot overflow.
    if (tail.isEmpty() || tail.size() > 9)
        return -1;
    // Plain ASCII digits only: a sign, a space or a digit of another script makes the name
    // invalid.
    for (QChar c : tail)
        if (c < u'0' || c > u'9')
            return -1;
    const int n = tail.toInt();
    return n > 0 ? n : -1;
}

int DrawPaneNumber(int& counter, const TPaneFamily& family,
                   const std::function<bool(const QString& name)>& nameInUse)
{
    // Advances before it tests, and the caller's counter keeps the result: from 2, with panel 3 in
    // use, it draws 4. An empty nameInUse just takes the next number.
    do
        ++counter;
    while (nameInUse && nameInUse(family.PanelName(counter)));
    return counter;
}

// More panes of one family than any screen holds come from a damaged or hostile file
// (a layout of 3,000 panes froze the program for minutes): the first ones come back,
// the rest are left out and logged.
constexpr qsizetype kMostPanesPerFamily = 32;

QStringList PanelsToRestore(const TTntMemIniFile& ini, const TPaneFamily& family)
{
    const QString prefix = family.RestorePrefix();
    QStringList panels;
    for (const QString& section : ini.ReadSections()) {
        if (!section.startsWith(prefix, Qt::CaseSensitive))
            continue;
        // Cuts the five characters of "tlbx.": "tlbx._bible_view_dock_3" becomes
        // "_bible_view_dock_3". The search for a further "_" below refuses "_bible_view_dock_x_3",
        // whose tail alone would pass as 3.
        const QString panel = section.mid(5);
        // A section such as "tlbx._bible_view_dock_x" or one of a template names no pane.
        if (PaneNumberFromName(panel) < 0 || panel.indexOf(u'_', family.PanelPrefix.size()) >= 0)
            continue;
        if (family.RestoreOnlyVisible && !ini.ReadBool(section, QStringLiteral("Visible"), false))
            continue;
        // Reached only by a section that passed the filters above, so skipped ones do not use up
        // the limit. The 33rd valid one ends the scan, and the log names just that one.
        if (panels.size() == kMostPanesPerFamily) {
            DebugLog(QStringLiteral("Too many panes to restore; left out from ") + panel);
            break;
        }
        panels.append(panel);
    }
    return panels;
}
