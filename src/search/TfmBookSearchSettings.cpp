// The pane's settings in its own section ("dbsv." keys, the input text under "dsv.").
#include <QLineEdit>
#include <QToolButton>
#include "DockPanel.h"
#include "TTntMemIniFile.h"
#include "TfmBookSearch.h"

namespace {

// Walks up the parents to the nearest dockable panel; null means the pane is not hosted in one.
TDockablePanel* HostPanel(QWidget* pane)
{
    for (QWidget* w = pane->parentWidget(); w; w = w->parentWidget())
        if (auto* panel = qobject_cast<TDockablePanel*>(w))
            return panel;
    return nullptr;
}

} // namespace

void TfmBookSearch::LoadSettings(TTntMemIniFile& ini, const QString& section)
{
    // Remembered because the library dialog later loads and saves the manual selection under this
    // name.
    SectionName = section;
    if (TDockablePanel* panel = HostPanel(this)) {
        // The docks are taken away only from a panel that is floating now; a docked one keeps them
        // despite the stored flag.
        if (ini.ReadBool(section, "dbsv.always.floating", false) && panel->Floating())
            panel->SetSupportedDocks(dkNone);
    }
    // Signals are blocked so that restoring the button does not run what is connected to it, as a
    // click would.
    cmdExpandAll->blockSignals(true);
    cmdExpandAll->setChecked(ini.ReadBool(section, "dbsv.expandall", false));
    cmdExpandAll->blockSignals(false);
    // A damaged value is pulled to the nearest valid scope: -1 becomes 0, anything above
    // skAllModules becomes skAllModules.
    ScopeKind = uint8_t(std::clamp(ini.ReadInteger(section, "dbsv.search.what", 0), 0, int(skAllModules)));
    SavedSetName = ini.ReadString(section, "dbsv.sw.set", QString());
    LayoutName = ini.ReadString(section, "dbsv.sw.layout", QString());
    const QString phrase = ini.ReadString(section, "dsv.phrase", QString());
    if (!phrase.isEmpty())
        rvInput->setText(phrase);
    const QString fontText = ini.ReadString(section, "dsv.phrase.font", QString());
    QFont font;
    // A font text that can't be parsed leaves the box with the font it has.
    if (!fontText.isEmpty() && font.fromString(fontText))
        rvInput->setFont(font);
    SearchType = uint8_t(std::clamp(ini.ReadInteger(section, "dbsv.search.type", 0), 0, 3));
    IgnoreCase = ini.ReadBool(section, "dbsv.ignore.case", true);
    WholeWords = ini.ReadBool(section, "dbsv.whole.words", false);
    SearchSubjects = ini.ReadBool(section, "dbsv.search.subjects", false);
    SearchContent = ini.ReadBool(section, "dbsv.search.content", true);
    // A hidden pane must not ask for the focus while its settings load.
    if (rvInput->isVisible())
        rvInput->setFocus(Qt::OtherFocusReason);
}

void TfmBookSearch::SaveSettings(TTntMemIniFile& ini, const QString& section)
{
    const TDockablePanel* panel = HostPanel(this);
    // "Always floating" has no field of its own: it is read off the panel's lack of docks, and is
    // false without a panel.
    ini.WriteBool(section, "dbsv.always.floating", panel && panel->SupportedDocks() == dkNone);
    ini.WriteBool(section, "dbsv.expandall", cmdExpandAll->isChecked());
    ini.WriteInteger(section, "dbsv.search.what", ScopeKind);
    ini.WriteString(section, "dbsv.sw.set", SavedSetName);
    ini.WriteString(section, "dbsv.sw.layout", LayoutName);
    const QString phrase = GetInputText();
    // Written even when empty, so a cleared box does not bring the old phrase back at the next
    // load.
    ini.WriteString(section, "dsv.phrase", phrase);
    // The font goes with a real text only: an empty box keeps the font saved last.
    if (!phrase.isEmpty())
        ini.WriteString(section, "dsv.phrase.font", rvInput->font().toString());
    ini.WriteInteger(section, "dbsv.search.type", SearchType);
    ini.WriteBool(section, "dbsv.ignore.case", IgnoreCase);
    ini.WriteBool(section, "dbsv.whole.words", WholeWords);
    ini.WriteBool(section, "dbsv.search.subjects", SearchSubjects);
    ini.WriteBool(section, "dbsv.search.content", SearchContent);
}
