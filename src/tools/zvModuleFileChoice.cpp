/*
 * Builds and checks the path of a new module file, whose name normally ends in a kind part
 * followed by ".zvm". DefaultPath composes a path from a title, and SwapKindPart can change the
 * kind in such a path; ChooseModuleFile asks the user instead, completes the answer with
 * ModuleFileName and tests it with InsideAny. No module file is created here: the one thing
 * written is the folder setting from which a later choice starts.
 */
#include "zvModuleFileChoice.h"
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvPathCompare.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvToolsFileAsk.h"

namespace ModuleFiles {

namespace {
const char* const kParts[] = {".cmt", ".dct", ".gbk", ".map"};
const QString kDefDir = QStringLiteral("new.mod.def.dir");
}

QString SafeFileTitle(const QString& title)
{
    QString name = title;
    // One pass only halves a run of blanks, so a second follows: four blanks become two, then one,
    // while five still leave two.
    for (int pass = 0; pass < 2; ++pass) {
        for (QChar c : {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
            name.replace(c, u' ');
        name.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    return name;
}

QString KindPart(int kind)
{
    // An index outside 0 to 3 falls back to ".cmt".
    return QString::fromLatin1(kParts[(kind >= 0 && kind < 4) ? kind : 0]);
}

QString DefaultPath(const QString& title, int kind, const QString& userDataFolder)
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("...");
    QString folder = userDataFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    QString chosen = folder + (kind == 0 ? QStringLiteral("Commentaries/") : QStringLiteral("Books/"));
    // Falls back step by step to a folder that exists: Commentaries, then Books, then the user
    // data folder itself.
    if (kind == 0 && !QFileInfo(chosen).isDir())
        chosen = folder + QStringLiteral("Books/");
    if (!QFileInfo(chosen).isDir())
        chosen = folder;
    return chosen + SafeFileTitle(title) + KindPart(kind) + QStringLiteral(".zvm");
}

QString SwapKindPart(const QString& path, int kind)
{
    // Eight is the length of a kind part plus ".zvm", so a bare suffix has no name to keep. The
    // "..." from DefaultPath also comes back unchanged.
    if (path.size() <= 8 || !path.endsWith(QLatin1String(".zvm")))
        return path;
    const QString before = path.left(path.size() - 4);
    for (const char* part : kParts)
        if (before.endsWith(QLatin1String(part)))
            return before.left(before.size() - 4) + KindPart(kind) + QStringLiteral(".zvm");
    return path;
}

QString ModuleFileName(const QString& chosen, const QString& kindPart)
{
    QString name = chosen;
    if (name.endsWith(QLatin1String(".zvm"), Qt::CaseInsensitive))
        name.chop(4);
    // "Notes" gets the kind part and ends as "Notes.cmt.zvm", but "Notes.v2" already has a suffix
    // and becomes "Notes.v2.zvm".
    if (QFileInfo(name).suffix().isEmpty())
        name += kindPart;
    return name + QStringLiteral(".zvm");
}

bool InsideAny(const QString& path, const QStringList& folders)
{
    for (const QString& folder : folders)
        if (PathCompare::IsInside(path, folder))
            return true;
    return false;
}

QString ChooseModuleFile(QWidget* parent, const QString& kindPart, const QString& proposed)
{
    const QString userData = GetUserDataFolder();
    QStringList roots;
    const TTntStringListWin9x& list = TFileManager::GetRootFolders();
    for (int i = 0; i < list.Count(); ++i)
        roots << list.Strings(i);
    if (!InsideAny(userData, roots))
        roots << userData;
    // The last folder chosen, when it lies in the user data folder (or holds it).
    QString folder = ReadConfigString(kDefDir, QStringLiteral("general"), {});
    if (folder.isEmpty() || !(PathCompare::IsInside(folder, userData) || PathCompare::IsInside(userData, folder)
                              || PathCompare::Same(folder, userData)))
        folder = userData;
    TFileAsk ask;
    ask.Save = true;
    ask.Folder = folder;
    ask.Filter = QStringLiteral("*%1.zvm|*%1.zvm|*.*|*.*").arg(kindPart);
    ask.DefaultExt = QStringLiteral("zvm");
    for (;;) {
        const QString chosen = ToolsFiles::AskFile(parent, ask);
        if (chosen.isEmpty())
            return {};
        const QString path = ModuleFileName(chosen, kindPart);
        // Both names are tested because completing the answer can change it: "Notes" may be free
        // while "Notes.cmt.zvm" is taken.
        if (QFileInfo::exists(chosen) || QFileInfo::exists(path)) {
            AppMessageBox(Translate("rc_newmod_fileexists"), MB_OK | MB_ICONWARNING, parent);
            ask.Folder = QFileInfo(chosen).absolutePath();
            ask.Name = QFileInfo(chosen).fileName();
            continue;
        }
        if (InsideAny(path, roots)) {
            // The folder is remembered only once a path is accepted, so a refused or cancelled
            // choice leaves the setting alone.
            if (TTntMemIniFileEx* ini = GetConfig())
                ini->WriteString(QStringLiteral("general"), kDefDir, QFileInfo(chosen).absolutePath());
            return path;
        }
        QString folders;
        for (const QString& root : roots)
            folders += QStringLiteral("  - ") + root + u'\r';
        AppMessageBox(TranslateFormat("rc_newmod_wrongdir", {folders}), MB_OK | MB_ICONWARNING, parent);
        ask.Folder = userData;
        const QString own = QFileInfo(chosen).fileName();
        ask.Name = !own.isEmpty() ? own : !proposed.isEmpty() ? proposed : QStringLiteral("My Module");
    }
}

} // namespace ModuleFiles
