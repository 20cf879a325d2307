#include "zvLanguage.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include "IUserLocale.h"
#include "TLangManager.h"
#include "WideStringFile.h"
#include "zvBookPatterns.h"
#include "zvConst.h"
#include "zvErrors.h"
#include "zvFolders.h"
#include "zvFontSubstitutes.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvSysUtils.h"

// Outside any namespace: the resource initialiser is a global function.
static void InitCoreResourcesOnce() { Q_INIT_RESOURCE(resources); }

namespace {
// The language manager this unit made, and the context it was provided in.
struct TOwnedLangManager {
    std::unique_ptr<TLangManager> manager;
    TAppContext* context = nullptr;

    void Free()
    {
        if (manager && context && TAppContext::Current() == context)
            context->Withdraw(manager.get());
        manager.reset();
        context = nullptr;
    }
};
TOwnedLangManager& OwnedLangManager()
{
    static TOwnedLangManager owned;
    return owned;
}
}
std::unique_ptr<QByteArrayList> EnglishLines;
std::unique_ptr<QHash<QByteArray, QByteArray>> EnglishMessages;
QString DefaultFontName;
int DefaultFontHeight = 0;

int UserDefaultLangId()
{
    if (const IUserLocale* locale = FindService<IUserLocale>())
        return locale->DefaultLangId();
    return Utils::LocaleToLangId(QLocale::system());
}

namespace {

const QByteArray kMissing = QByteArrayLiteral("...");
const QByteArray kMessages = QByteArrayLiteral("Messages");
const QByteArray kBooks = QByteArrayLiteral("Books");
const QString kEnglishFile = QStringLiteral("english.lng");
constexpr int kLangIdLines = 10;
constexpr int kFontLines = 20;
constexpr int kFontNameMax = 31;
constexpr int kLangFontHeight = 14;

// Lines of a language file's bytes: mark dropped, CR LF or LF breaks.
QByteArrayList SplitLngLines(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QByteArrayList lines = data.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// "[name]" with blanks allowed around and inside the brackets; the name in name.
bool IsSectionHeader(const QByteArray& line, QByteArray* name = nullptr)
{
    const QByteArray t = LngTrim(line);
    if (t.size() < 3 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    const QByteArray inner = t.mid(1, t.size() - 2);
    if (inner.contains(']'))
        return false;
    if (name)
        *name = LngTrim(inner);
    return true;
}

bool IsListedLanguage(const TLangManager* manager, const QString& name)
{
    for (int i = 0; i < manager->LanguageCount(); ++i)
        if (manager->LanguageName(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The bytes of the English file: beside the current language files, in the current
// folder, or built in.
bool ReadEnglishFile(QByteArray& bytes)
{
    QStringList candidates;
    if (LangManager() && IsListedLanguage(LangManager(), QStringLiteral("english")))
        candidates << LangManager()->LangFileName(QStringLiteral("english"));
    else if (LangManager() && !LangManager()->LangsDir().isEmpty())
        candidates << LangManager()->LangsDir() + kEnglishFile;
    candidates << QDir::currentPath() + u'/' + kEnglishFile;
    for (const QString& path : std::as_const(candidates))
        if (QFileInfo::exists(path) && ReadWholeFile(path, bytes))
            return true;
    InitCoreResources();
    return ReadWholeFile(QStringLiteral(":/DEFAULT_LNG"), bytes);
}

// Builds EnglishLines and EnglishMessages; leaves both null when no source can be read,
// so the next missing text tries again.
void LoadEnglishTexts()
{
    QByteArray bytes;
    if (!ReadEnglishFile(bytes))
        return;
    auto lines = std::make_unique<QByteArrayList>(SplitLngLines(bytes));
    auto messages = std::make_unique<QHash<QByteArray, QByteArray>>();
    qsizetype i = 0;
    QByteArray name;
    while (i < lines->size() && !(IsSectionHeader(lines->at(i), &name) && name.toLower() == "messages"))
        ++i;
    for (++i; i < lines->size() && !IsSectionHeader(lines->at(i)); ++i) {
        const QByteArray& line = lines->at(i);
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = LngTrim(line.left(eq)).toLower();
        if (!messages->contains(key))
            messages->insert(key, LngTrim(line.mid(eq + 1)));
    }
    EnglishLines = std::move(lines);
    EnglishMessages = std::move(messages);
}

// The langid values (10 first lines) of the listed language files, in list order; the
// scan ends at the first file that cannot be read.
std::vector<std::pair<QString, int>> ListedLangIds(TLangManager* manager)
{
    std::vector<std::pair<QString, int>> ids;
    for (int i = 0; i < manager->LanguageCount(); ++i) {
        const QString name = manager->LanguageName(i);
        QFile f(manager->LangFileName(name));
        if (!f.open(QIODevice::ReadOnly))
            break;
        for (int n = 0; n < kLangIdLines && !f.atEnd(); ++n) {
            QByteArray line = f.readLine();
            if (n == 0 && line.startsWith("\xEF\xBB\xBF"))
                line.remove(0, 3);
            const qsizetype eq = line.indexOf('=');
            if (eq < 0 || LngTrim(line.left(eq)) != "langid")
                continue;
            bool ok = false;
            const int id = LngTrim(line.mid(eq + 1)).toInt(&ok);
            if (ok)
                ids.emplace_back(name, id);
        }
        if (f.error() != QFileDevice::NoError)
            break;
    }
    return ids;
}

// The default name style of the language: 1..3, anything else gives 1. A bare digit is
// read as written (a quoted value of one character would read empty).
int DefaultNameStyle()
{
    const QByteArray raw = LangManager()->ReadRawString(kBooks, "rc_bk_def_alias", "1");
    const QByteArray value = raw.size() < 2 ? raw : LngUnquoteValue(raw);
    bool ok = false;
    const int style = LngTrim(value).toInt(&ok);
    return ok && style >= 1 && style <= 3 ? style : 1;
}

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// The font list needs the GUI application; without one no face counts as installed.
bool FontInstalled(const QString& family)
{
    return HasGuiApplication() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

void InitCoreResources()
{
    static const bool done = (InitCoreResourcesOnce(), true);
    Q_UNUSED(done);
}

void TLangChangingDelegate::BeforeAllTranslate(TLangManager* sender)
{
    Q_UNUSED(sender);
    LoadLanguageData();
}

QByteArray TranslateUtf8(const QByteArray& key)
{
    QByteArray answer = kMissing;
    try {
        if (LangManager())
            answer = LangManager()->ReadString(kMessages, key, kMissing);
        if (answer == kMissing && !EnglishLines)
            LoadEnglishTexts();
        if (answer == kMissing && EnglishMessages) {
            const auto it = EnglishMessages->constFind(LngTrim(key).toLower());
            if (it != EnglishMessages->constEnd())
                answer = LngUnquoteValue(*it);
        }
    } catch (...) {
        // A failing fallback leaves the answer as it stands.
    }
    return answer;
}

QString Translate(const QByteArray& key) { return QString::fromUtf8(TranslateUtf8(key)); }

QByteArray TranslateSection(const QByteArray& name)
{
    if (LangManager()) {
        const QByteArray text = LangManager()->ReadSection(name);
        if (!text.isEmpty())
            return text;
    }
    TranslateUtf8("_a_message_that_does_not_exist_|~");
    if (!EnglishLines)
        return {};
    const QByteArray header = '[' + name + ']';
    qsizetype i = 0;
    while (i < EnglishLines->size() && EnglishLines->at(i).compare(header, Qt::CaseInsensitive) != 0)
        ++i;
    QByteArray text;
    for (++i; i < EnglishLines->size(); ++i) {
        const QByteArray t = LngTrim(EnglishLines->at(i));
        if (t.isEmpty() || t.startsWith('['))
            break;
        text += EnglishLines->at(i) + "\r\n";
    }
    return text;
}

QByteArray ChooseLanguage(TLangManager* manager)
{
    const QString lang = ReadConfigString(QStringLiteral("lang"), QStringLiteral("general"), QString());
    QString result = QStringLiteral("english");
    if (!lang.isEmpty()) {
        // A language without a file (removed, renamed, or a value edited by hand) would
        // leave every text and book name empty: English serves instead. The setting is
        // kept, so the language comes back once its file does.
        return (!manager || IsListedLanguage(manager, lang) ? lang : result).toUtf8();
    }
    if (manager) {
        const int userId = UserDefaultLangId() & 0xFFFF;
        for (const auto& [name, id] : ListedLangIds(manager)) {
            if (id == userId) {
                result = name;
                break;
            }
        }
    }
    if (TTntMemIniFileEx* config = GetConfig())
        config->WriteString(QStringLiteral("general"), QStringLiteral("lang"), result);
    return result.toUtf8();
}

QByteArray ReadLngHeaderValue(const QString& fileName, const QByteArray& key, int lineCount)
{
    QFile f(fileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    for (int n = 0; n < lineCount && !f.atEnd(); ++n) {
        QByteArray line = f.readLine();
        if (f.error() != QFileDevice::NoError)
            return {};
        if (n == 0 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && LngTrim(line.left(eq)) == key)
            return line.mid(eq + 1);
    }
    return {};
}

void LoadBookNames()
{
    if (!LangManager())
        throw EZvError(QStringLiteral("No language manager"));
    for (int book = 1; book <= MaxBook; ++book) {
        const QByteArray number = QByteArray::number(book);
        const QString full = QString::fromUtf8(LangManager()->ReadString(kBooks, "rc_bk_alias1_" + number, {}));
        const QString brief = QString::fromUtf8(LangManager()->ReadString(kBooks, "rc_bk_alias3_" + number, {}));
        BookInfos[book].Names[1].Name = full;
        BookInfos[book].Names[2].Name = brief;
        BookInfos[book].Names[3].Name = brief;
    }
}

void LoadLanguageData()
{
    try {
        LoadBookNames();
        const QString languages =
            ReadConfigString(QStringLiteral("vref.languages"), QStringLiteral("general"), QString());
        LoadSearchPatterns(LangManager(), languages.toUtf8());
        ShortestPatternLength = ShortestPatternLengthOf(BookSearchPatterns);
        const int style = DefaultNameStyle();
        bool missing = false;
        for (int book = 1; book <= MaxBook; ++book) {
            BookInfos[book].Name = BookInfos[book].Names[style].Name;
            missing = missing || BookInfos[book].Name.isEmpty();
        }
        if (missing)
            throw EZvError(QStringLiteral("Book names are missing"));
    } catch (...) {
        ShowMessageBox(QStringLiteral("The language file is corrupted (book names are "
                                      "missing). Please, reinstall the application.\r"
                                      "Program behaviour may be unexpected"),
                       QStringLiteral("Critical Error"), MB_OK | MB_ICONERROR);
    }
}

QString ExtractDefaultLanguageFile()
{
    const QString folder = GetCacheFolder();
    const QString path = folder + kEnglishFile;
    try {
        InitCoreResources();
        QByteArray builtIn, existing;
        if (ReadWholeFile(QStringLiteral(":/DEFAULT_LNG"), builtIn)
            && !(ReadWholeFile(path, existing) && existing == builtIn)) {
            EnsureFolder(folder);
            WideStringFile::SaveBytes(path, builtIn, TFileDurability::Rebuildable);
        }
    } catch (...) {
        // Judged by whether the file is there.
    }
    return QFileInfo::exists(path) ? folder : QString();
}

void CreateLanguageManager()
{
    TOwnedLangManager& owned = OwnedLangManager();
    owned.Free();
    owned.manager = std::make_unique<TLangManager>();
    owned.context = TAppContext::Current();
    if (owned.context)
        owned.context->Provide(owned.manager.get());
    LangManager()->SetLangsDir(GetProgramFolder());
    LangManager()->SetCurrentLang(QString::fromUtf8(ChooseLanguage(LangManager())));
}

void FinishLanguageSetup()
{
    if (!LangManager())
        CreateLanguageManager();
    if (!IsListedLanguage(LangManager(), QStringLiteral("english"))) {
        // The program folder may hold only added languages (or none): the built-in
        // English file, written into the cache folder, is offered beside them, and the
        // folder stays the one the added files are read from.
        const QString cache = ExtractDefaultLanguageFile();
        if (!cache.isEmpty())
            LangManager()->AddLanguageFile(cache + kEnglishFile);
    }
    if (!IsListedLanguage(LangManager(), LangManager()->CurrentLang()))
        LangManager()->SetCurrentLang(QStringLiteral("english"));
    SetupDefaultFont();
    LangManager()->OnBeforeAllTranslate = [](TLangManager* sender) { TLangChangingDelegate().BeforeAllTranslate(sender); };
    LoadLanguageData();
}

void SetupDefaultFont()
{
    // Settings and styles name faces the system may lack: each then resolves to an
    // installed face of its kind rather than to whatever the font system picks.
    FontSubstitutes::SubstituteMissingDefaults();
    // The classic interface faces when the system has them; otherwise the desktop's own
    // font stays (a substitute for a missing face would look worse than the desktop's).
    DefaultFontName.clear();
    DefaultFontHeight = 0;
    if (FontInstalled(QStringLiteral("Segoe UI")))
        DefaultFontName = QStringLiteral("Segoe UI");
    else if (FontInstalled(QStringLiteral("Tahoma")))
        DefaultFontName = QStringLiteral("Tahoma");
    if (LangManager() && !LangManager()->CurrentLang().isEmpty()) {
        const QString face = QString::fromUtf8(
            ReadLngHeaderValue(LangManager()->LangFileName(LangManager()->CurrentLang()), "font", kFontLines));
        if (!face.trimmed().isEmpty()) {
            DefaultFontName = face.trimmed().left(kFontNameMax);
            DefaultFontHeight = kLangFontHeight;
        }
    }
    if (DefaultFontName.isEmpty() || !HasGuiApplication())
        return;
    QFont font = QGuiApplication::font();
    font.setFamily(DefaultFontName);
    if (DefaultFontHeight > 0)
        font.setPixelSize(DefaultFontHeight);
    QGuiApplication::setFont(font);
}

void FreeLanguageManager()
{
    BookSearchPatterns.Clear();
    OwnedLangManager().Free();
}

void FreeEnglishTexts()
{
    EnglishMessages.reset();
    EnglishLines.reset();
}

QByteArray GetLocaleLanguageCode(int localeId)
{
    // ISO 639 names by primary language (the low ten bits of the id).
    static const QHash<int, const char*> codes = {
        {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"}, {0x04, "zh"}, {0x05, "cs"}, {0x06, "da"},
        {0x07, "de"}, {0x08, "el"}, {0x09, "en"}, {0x0A, "es"}, {0x0B, "fi"}, {0x0C, "fr"},
        {0x0D, "he"}, {0x0E, "hu"}, {0x0F, "is"}, {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"},
        {0x13, "nl"}, {0x15, "pl"}, {0x16, "pt"}, {0x17, "rm"}, {0x18, "ro"}, {0x19, "ru"},
        {0x1B, "sk"}, {0x1C, "sq"}, {0x1D, "sv"}, {0x1E, "th"}, {0x1F, "tr"}, {0x20, "ur"},
        {0x21, "id"}, {0x22, "uk"}, {0x23, "be"}, {0x24, "sl"}, {0x25, "et"}, {0x26, "lv"},
        {0x27, "lt"}, {0x28, "tg"}, {0x29, "fa"}, {0x2A, "vi"}, {0x2B, "hy"}, {0x2C, "az"},
        {0x2D, "eu"}, {0x2F, "mk"}, {0x32, "tn"}, {0x34, "xh"}, {0x35, "zu"}, {0x36, "af"},
        {0x37, "ka"}, {0x38, "fo"}, {0x39, "hi"}, {0x3A, "mt"}, {0x3B, "se"}, {0x3C, "ga"},
        {0x3E, "ms"}, {0x3F, "kk"}, {0x40, "ky"}, {0x41, "sw"}, {0x42, "tk"}, {0x43, "uz"},
        {0x44, "tt"}, {0x45, "bn"}, {0x46, "pa"}, {0x47, "gu"}, {0x48, "or"}, {0x49, "ta"},
        {0x4A, "te"}, {0x4B, "kn"}, {0x4C, "ml"}, {0x4D, "as"}, {0x4E, "mr"}, {0x4F, "sa"},
        {0x50, "mn"}, {0x51, "bo"}, {0x52, "cy"}, {0x53, "km"}, {0x54, "lo"}, {0x56, "gl"},
        {0x5B, "si"}, {0x5E, "am"}, {0x61, "ne"}, {0x62, "fy"}, {0x63, "ps"}, {0x65, "dv"},
        {0x68, "ha"}, {0x6A, "yo"}, {0x6D, "ba"}, {0x6E, "lb"}, {0x6F, "kl"}, {0x70, "ig"},
        {0x78, "ii"}, {0x7E, "br"}, {0x80, "ug"}, {0x81, "mi"}, {0x82, "oc"}, {0x83, "co"},
        {0x87, "rw"}, {0x88, "wo"}, {0x91, "gd"},
    };
    if (localeId <= 0 || localeId > 0xFFFF)
        return {};
    const int primary = localeId & 0x3FF;
    const int sub = localeId >> 10;
    switch (primary) {
    case 0x14:  // Norwegian: Bokmal and Nynorsk are separate languages
        return sub == 2 ? "nn" : sub == 1 ? "nb" : QByteArray();
    case 0x1A:  // Croatian, Serbian and Bosnian share one primary id
        if (sub == 1 || sub == 4)
            return "hr";
        if (sub == 5 || sub == 8)
            return "bs";
        return sub >= 2 ? "sr" : QByteArray();
    default: {
        const auto it = codes.constFind(primary);
        return it == codes.constEnd() || sub == 0 ? QByteArray() : QByteArray(*it);
    }
    }
}

void ApplyLanguageTextConventions()
{
    const QString separator = Translate("chapter.verse.separator");
    ChapterVerseSeparator = separator == QLatin1String("...") ? QStringLiteral(":") : separator;
    // A language without its own ten digits uses the ASCII ones, also after a language
    // that had them: references must not keep the previous language's digits.
    const QString digits = Translate("digits");
    NativeDigits = digits.size() == 10 ? digits : QStringLiteral("0123456789");
}

