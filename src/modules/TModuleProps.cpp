// Module properties: names and descriptive texts, switches, fonts (the module's own
// embedded fonts among them) and the texts shown for a module in lists and tooltips.
#include <QFontDatabase>
#include <QGuiApplication>
#include "TModule.h"
#include "zvLanguage.h"
#include "zvEncoding.h"
#include "zvSettings.h"
#include "zvSqlite.h"
#include "zvSystem.h"

namespace {

// Each module has its own section in the program settings: the id "notes.cmt" gives
// "module:notes.cmt". SetId has to move this section when the id changes.
QString SettingsSection(const QString& id)
{
    return QStringLiteral("module:") + id;
}

void WriteModuleSetting(const QString& id, const QString& key, const QString& value)
{
    // Without a settings object the value is not stored, and the caller is not told.
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteString(SettingsSection(id), key, value);
}

// Fonts bigger than this are not fonts a module would carry.
constexpr qsizetype kMaxFontBytes = 64 * 1024 * 1024;

} // namespace

// ---- names and texts -------------------------------------------------------------------------

void TModule::SetTitle(const QString& value)
{
    if (value == Title)
        return;
    Title = value;
    // A user module keeps its title in its own config. For the others the new title goes to the
    // program settings, under the module's section, so the module file is not changed by it.
    if (IsUser)
        StoreConfig("title", WideToUtf8(value));
    else
        WriteModuleSetting(Id, QStringLiteral("title"), value);
}

void TModule::SetAbbrev(const QString& value)
{
    Abbrev = value;
    // Stores the text as given, even when it is empty. The title that replaces an empty
    // abbreviation below lives only in the field, so the stored value stays empty.
    if (IsUser)
        StoreConfig("abbrev", WideToUtf8(value));
    else
        WriteModuleSetting(Id, QStringLiteral("abbrev"), value);
    if (Abbrev.isEmpty())
        Abbrev = Title;
}

void TModule::SetId(const QString& value)
{
    if (value == Id)
        return;
    TTntMemIniFileEx* ini = GetConfig();
    // The settings section is named after the id, so it is copied to the new name before the old
    // one is erased. Changing "a.cmt" to "b.cmt" moves "module:a.cmt" to "module:b.cmt"; without
    // this a title or abbreviation stored there would be lost to the module.
    if (ini && ini->SectionExists(SettingsSection(Id))) {
        GlobalUtils::CopyIniSection(ini, SettingsSection(Id), SettingsSection(value));
        ini->EraseSection(SettingsSection(Id));
    }
    SetConfigText("id", value);
    // Assigned last, since the steps above still need the old id to find the section.
    Id = value;
}

void TModule::SetDescription(const QString& value)
{
    if (value == Description)
        return;
    Description = value;
    StoreConfig("description", WideToUtf8(value));
}

void TModule::SetAbout(const QByteArray& value)
{
    if (value == About)
        return;
    About = value;
    StoreConfig("about", value);
}

void TModule::SetVersionMajor(int value)
{
    if (value == VersionMajor)
        return;
    VersionMajor = value;
    StoreConfig("version.major", QByteArray::number(value));
}

void TModule::SetVersionMinor(int value)
{
    if (value == VersionMinor)
        return;
    VersionMinor = value;
    StoreConfig("version.minor", QByteArray::number(value));
}

void TModule::SetTitleEnglish(const QString& value)
{
    // There is no field to compare with here, so the value is stored on each call, changed or not.
    StoreConfig("title.english", WideToUtf8(value));
}

// ---- switches --------------------------------------------------------------------------------

void TModule::SetUserModule(bool flag)
{
    if (flag == IsUser)
        return;
    // From now on SetTitle and SetAbbrev store in the other place. Values stored earlier are not
    // moved along.
    IsUser = flag;
    // A user module edits its topics freely; the saved originals no longer apply.
    if (flag)
        ClearOriginalContent();
    StoreConfig("user", flag ? "1" : "0");
}

void TModule::SetShowHiddenTopics(bool flag)
{
    if (flag == ShowHiddenTopics)
        return;
    StoreConfig("show.hidden.topics", flag ? "1" : "0");
    // Set before the topics are loaded again, so that the reload runs with the new setting in
    // place.
    ShowHiddenTopics = flag;
    LoadTopics(0);
}

void TModule::SetRightToLeft(bool flag)
{
    if (flag != IsRightToLeft())
        StoreConfig("r2l", flag ? "1" : "0");
}

bool TModule::AllowImagesAutoresize() const
{
    // On by default: only the exact value "0" turns it off, while a missing value or a missing
    // config leaves it on.
    return !Config || Config->Value("images.allow.autoresize") != "0";
}

void TModule::SetAllowImagesAutoresize(bool flag)
{
    StoreConfig("images.allow.autoresize", flag ? "1" : "0");
}

int TModule::GetShowBookPopups() const
{
    if (!Config)
        return 2;
    bool ok = false;
    const int v = Config->Value("show.book.popups").trimmed().toInt(&ok);
    if (!ok)
        return 2;
    // The stored number and the result are not the same scale: 1 gives 0, 0 gives 1, and any other
    // number gives 2, as does a missing or unreadable value.
    return v == 1 ? 0 : v == 0 ? 1 : 2;
}

// ---- fonts -----------------------------------------------------------------------------------

QByteArray TModule::GetSubjectsFont() const
{
    return Config ? Config->Value("subjects.font") : QByteArray();
}

void TModule::SetSubjectsFont(const QByteArray& value)
{
    if (!value.isEmpty()) {
        StoreConfig("subjects.font", value);
        return;
    }
    // An empty font means no setting. The row and the value in memory are both removed; with only
    // the row gone, GetSubjectsFont would go on returning the old font until the module is loaded
    // again.
    sql_exec_params(Db, "delete from config where name=?", {QByteArray("subjects.font")});
    Config->Remove("subjects.font");
}

int TModule::GetSubjectsFontSize() const
{
    // 0 stands for no size of its own, which is also what a missing or unreadable value gives. The
    // setter matches this by removing the entry for 0.
    return Config ? Config->Value("subjects.font.size").trimmed().toInt() : 0;
}

void TModule::SetSubjectsFontSize(int value)
{
    if (value != 0) {
        StoreConfig("subjects.font.size", QByteArray::number(value));
        return;
    }
    sql_exec_params(Db, "delete from config where name=?", {QByteArray("subjects.font.size")});
    Config->Remove("subjects.font.size");
}

QString TModule::GetSubjectsFontName() const
{
    const QString font = Utf8ToWide(GetSubjectsFont());
    // The two bracketed names are placeholders for fonts chosen in the program settings. The
    // placeholder itself is passed as the default, so without such a setting it comes back
    // unchanged.
    if (font.compare(QLatin1String("[hebrew]"), Qt::CaseInsensitive) == 0)
        return ReadConfigString(QStringLiteral("font.hebrew.name"), QStringLiteral("general"), font);
    if (font.compare(QLatin1String("[greek]"), Qt::CaseInsensitive) == 0)
        return ReadConfigString(QStringLiteral("font.greek.name"), QStringLiteral("general"), font);
    return font;
}

bool TModule::GetPreserveFonts() const
{
    // The two missing cases differ: without a config the answer is yes, but with a config that
    // lacks the value it is no.
    return !Config || Config->Value("preserve.fonts").trimmed() == "1";
}

void TModule::SetPreserveFonts(bool flag)
{
    StoreConfig("preserve.fonts", flag ? "1" : "0");
}

bool TModule::GetPreserveFontsList(QStringList& list) const
{
    const QString value = GetConfigText("preserve.fonts.list");
    // Appends to the caller's list without clearing it, and the result tells whether that list
    // holds anything at the end. Pass an empty list to learn about the module alone.
    if (!value.trimmed().isEmpty())
        list.append(value.split(u','));
    return !list.isEmpty();
}

void TModule::SetPreserveFontsList(const QStringList& list)
{
    StoreConfig("preserve.fonts.list", WideToUtf8(list.join(u',')));
    // Refreshes the copy that IsFontPreserved works from; otherwise it would go on answering from
    // the earlier list.
    PreserveFontsList = list;
}

bool TModule::IsFontPreserved(const QString& fontName)
{
    if (!Config)
        return true;
    // Read from the config at the first question and kept. An empty list is kept as well, so a
    // module that names no fonts is not asked again, and the answer is then no for each font.
    if (!PreserveFontsList) {
        QStringList names;
        GetPreserveFontsList(names);
        PreserveFontsList = names;
    }
    return PreserveFontsList->contains(fontName, Qt::CaseInsensitive);
}

void TModule::InstallEmbeddedFonts()
{
    if (FontsInstalled)
        return;
    // Set before the work starts, so a failed attempt is not repeated at each later call.
    FontsInstalled = true;
    try {
        const QByteArray cached = Config ? Config->Value("_cache.embedded.fonts") : QByteArray();
        // The cached answer saves the look for the table. Having the "_cache." prefix, it is saved
        // by TModuleManager::WriteCache and returns at the next start if the file is unchanged.
        const bool hasFonts = !cached.isEmpty() ? cached == "1" : TableExists("fonts");
        if (Config)
            Config->SetValue("_cache.embedded.fonts", hasFonts ? "1" : "0");
        // Fonts are registered from memory: nothing named by the module is written to disk.
        if (!hasFonts || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        TSqlStatement st(Db, "select filename, data from fonts");
        while (st.Step()) {
            const QByteArray data = st.Blob(1);
            // A font that is empty, too big or refused by Qt is passed over, and the rest are
            // still tried.
            if (data.isEmpty() || data.size() > kMaxFontBytes)
                continue;
            const int fontId = QFontDatabase::addApplicationFontFromData(data);
            if (fontId < 0)
                continue;
            // The id is noted at once, so if a later row throws, UninstallEmbeddedFonts can still
            // remove the fonts registered so far. The second list holds the file names from the
            // table, not font family names.
            m_fontIds.push_back(fontId);
            InstalledFonts.append(Utf8ToWide(st.Text(0)));
        }
    } catch (const std::exception&) {
    }
}

void TModule::UninstallEmbeddedFonts()
{
    for (const int fontId : m_fontIds)
        QFontDatabase::removeApplicationFont(fontId);
    m_fontIds.clear();
    InstalledFonts.clear();
}

// ---- display ---------------------------------------------------------------------------------

QString TModule::BuildDisplayName(bool withAuthor) const
{
    // Builds "abbrev - title - author (description)", leaving out what adds nothing. An
    // abbreviation "GN" with the title "Good Notes" gives "GN - Good Notes".
    QString name = Abbrev;
    if (Abbrev != Title)
        name += QStringLiteral(" - ") + Title;
    const QString author = GetAuthor();
    if (withAuthor && !author.isEmpty())
        name += QStringLiteral(" - ") + author;
    // The description is added only when abbreviation and title are the same, so the name would
    // otherwise say little: "Notes" with the description "My remarks" gives "Notes (My remarks)".
    // More than 60 characters are cut to 60 plus three dots.
    if (Abbrev == Title && Title != Description && !Description.isEmpty()) {
        const QString description = Description.size() > 60 ? Description.left(60) + QStringLiteral("...") : Description;
        name += QStringLiteral(" (") + description + u')';
    }
    return name;
}

QString TModule::GetTipText() const
{
    QStringList lines;
    const auto add = [&](const char* key, const QString& value) {
        lines.append(Translate(key) + QStringLiteral(": ") + value);
    };
    if (Abbrev != Title)
        add("rc_bookview_tip_abbrev", Abbrev);
    add("rc_bookview_tip_title", Title);
    // Pairs a config name with the key of its translated label; fields without a value get no
    // line.
    for (const auto& [key, label] : {std::pair{"author", "rc_bookview_tip_author"},
                                     std::pair{"publish.date", "rc_bookview_tip_publishdate"},
                                     std::pair{"categories", "rc_bookview_tip_categories"},
                                     std::pair{"keywords", "rc_bookview_tip_keywords"}}) {
        const QString value = GetConfigText(key);
        if (!value.isEmpty())
            add(label, value);
    }
    if (!FileName.isEmpty())
        add("rc_bookview_tip_path", FileName);
    QString tip = lines.join(u'\r');
    if (!Description.isEmpty()) {
        const QString label = Translate("rc_bookview_tip_description");
        QString description = Description;
        // Lines are separated by CR alone in this text, so LF goes first and a CR LF pair counts
        // as one break. With an 11-letter label each continuation line then starts with 15 blanks.
        description.remove(u'\n');
        // Continuation lines line up after the label block (CR, label, ": ", CR).
        description.replace(u'\r', u'\r' + QString(label.size() + 4, u' '));
        tip += QStringLiteral("\r\r") + label + QStringLiteral(": ") + description + u'\r';
    }
    // Takes off the single CR that the description block ends with, so the tip does not close with
    // a blank line.
    if (tip.endsWith(u'\r'))
        tip.chop(1);
    return tip;
}

TColor TModule::GetKindColor(TModuleKind kind)
{
    switch (kind) {
    case mkBook:
    case mkVirtualBook:
        return RGBToColor(0, 128, 0);
    case mkDictionary:
        return RGBToColor(130, 72, 57);
    case mkCommentary:
        return RGBToColor(0, 0, 206);
    case mkMedia:
        return RGBToColor(128, 0, 0);
    case mkReadingPlan:
        return RGBToColor(107, 23, 210);
    // A kind that has no colour of its own, or a value outside the enum, ends up with the normal
    // window text colour.
    case mkAny:
        break;
    }
    return clWindowText;
}
