/*
 * Keeps a list of languages with a parallel list of their files, and the parsed file of the
 * current language, from which texts and whole forms are served. Setting the folder, adding a
 * language file or choosing a language can each lead to LoadCurrentFile, which replaces the parsed
 * data. Lookups then read only that data. Registered forms are held by guarded pointers and pass
 * through TranslateEntry, which hands the matching section to the form translator service and then
 * runs the form's callback.
 */
#include "TLangManager.h"
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>
#include "IFormTranslator.h"
#include "zvAppContext.h"

namespace {
constexpr QLatin1String kLngSuffix(".lng");

QString WithSlash(const QString& folder)
{
    // An empty folder stays empty: adding "/" would turn "not set" into the root folder.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}
}

TLangManager::TLangManager() = default;
TLangManager::~TLangManager() = default;

void TLangManager::SetLangsDir(const QString& folder)
{
    m_langsDir = WithSlash(folder);
    // Both lists are emptied together because one index serves both. This also drops languages
    // added with AddLanguageFile.
    m_languages.clear();
    m_languageFiles.clear();
    if (!m_langsDir.isEmpty()) {
        QDir dir(m_langsDir);
        const QStringList files = dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable,
                                                QDir::Name | QDir::IgnoreCase);
        for (const QString& file : files) {
            // The suffix is cut by length, so "de.lng" gives "de", while a bare ".lng" would leave
            // an empty name and is skipped.
            if (!file.endsWith(kLngSuffix, Qt::CaseInsensitive) || file.size() <= kLngSuffix.size())
                continue;
            m_languages << file.left(file.size() - kLngSuffix.size());
            m_languageFiles << m_langsDir + file;
        }
    }
    // Runs after the lists are rebuilt, since the path of the current language is looked up in
    // them.
    if (!m_currentLang.isEmpty())
        LoadCurrentFile();
}

void TLangManager::AddLanguageFile(const QString& path)
{
    const QFileInfo info(path);
    const QString file = info.fileName();
    if (!file.endsWith(kLngSuffix, Qt::CaseInsensitive) || file.size() <= kLngSuffix.size() || !info.isFile())
        return;
    const QString name = file.left(file.size() - kLngSuffix.size());
    if (m_languages.contains(name, Qt::CaseInsensitive))
        return;
    // Finds the first name that does not sort before the new one: with "de" and "fr" listed, "en"
    // goes in at index 1. The same index is used for both lists to keep them parallel.
    qsizetype at = 0;
    while (at < m_languages.size() && m_languages[at].compare(name, Qt::CaseInsensitive) < 0)
        ++at;
    m_languages.insert(at, name);
    m_languageFiles.insert(at, info.absoluteFilePath());
    // The language may have been chosen before its file was offered; its texts are read now, but
    // forms are not translated again.
    if (m_currentLang.compare(name, Qt::CaseInsensitive) == 0)
        LoadCurrentFile();
}

QString TLangManager::LanguageName(int index) const
{
    if (index < 0 || index >= m_languages.size())
        throw std::out_of_range("language index out of range");
    return m_languages[index];
}

QString TLangManager::LangFileName(const QString& name) const
{
    for (int i = 0; i < m_languages.size(); ++i)
        if (m_languages[i].compare(name, Qt::CaseInsensitive) == 0)
            return m_languageFiles[i];
    return m_langsDir + name + kLngSuffix;
}

void TLangManager::SetCurrentLang(const QString& name)
{
    m_currentLang = name;
    // The file is read first, so that the hook and the forms both see the new language's texts.
    LoadCurrentFile();
    if (OnBeforeAllTranslate)
        OnBeforeAllTranslate(this);
    m_forms.removeIf([](const TForm& f) { return !f.Form; });
    // A hook may add or drop forms: walk a copy.
    const QList<TForm> forms = m_forms;
    for (const TForm& entry : forms)
        TranslateEntry(entry);
}

void TLangManager::TranslateEntry(const TForm& entry) const
{
    if (!entry.Form)
        return;
    TranslateForm(entry.Form);
    // The pointer is checked again because translating may have destroyed the form.
    if (entry.AfterTranslate && entry.Form)
        entry.AfterTranslate();
}

void TLangManager::LoadCurrentFile()
{
    // Cleared before any early return, so texts of the previous language never remain when the new
    // one has no file.
    m_file.Clear();
    const bool listed = m_languages.contains(m_currentLang, Qt::CaseInsensitive);
    // Without a folder, an unlisted name would become a relative path such as "de.lng" and depend
    // on the working directory.
    if (m_currentLang.isEmpty() || (m_langsDir.isEmpty() && !listed))
        return;
    const QString path = LangFileName(m_currentLang);
    if (QFileInfo::exists(path))
        m_file.LoadFromFile(path);
}

QByteArray TLangManager::ReadString(const QByteArray& section, const QByteArray& key,
                                    const QByteArray& def) const
{
    QByteArray raw;
    // The default is unquoted too, so it must be written like a file value: 'OK' in quotes gives
    // OK, but a default of a single character reads empty.
    if (!m_file.RawValue(section, key, raw))
        raw = def;
    return LngUnquoteValue(raw);
}

QByteArray TLangManager::ReadRawString(const QByteArray& section, const QByteArray& key,
                                       const QByteArray& def) const
{
    QByteArray raw;
    return m_file.RawValue(section, key, raw) ? raw : def;
}

QByteArray TLangManager::ReadSection(const QByteArray& section) const
{
    const TLngFile::TSection* s = m_file.Section(section);
    if (!s)
        return {};
    QByteArrayList lines;
    for (const QByteArray& line : s->Lines) {
        if (line.startsWith(';'))
            continue;
        // Only the first "=" splits the line: "a = b = c" becomes "a=b = c".
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            lines << line;
        else
            lines << LngTrim(line.left(eq)) + '=' + LngTrim(line.mid(eq + 1));
    }
    return lines.join("\r\n");
}

void TLangManager::AddForm(QObject* form, std::function<void()> afterTranslate)
{
    if (!form)
        return;
    // A form is listed once. Adding it again translates it again and replaces its callback only if
    // a new one is given.
    auto it = std::find_if(m_forms.begin(), m_forms.end(), [form](const TForm& f) { return f.Form == form; });
    if (it == m_forms.end())
        it = m_forms.insert(m_forms.end(), TForm{form, std::move(afterTranslate)});
    else if (afterTranslate)
        it->AfterTranslate = std::move(afterTranslate);
    const TForm entry = *it;  // the hook may change the list
    TranslateEntry(entry);
}

void TLangManager::RemoveForm(QObject* form)
{
    m_forms.removeIf([form](const TForm& f) { return f.Form == form; });
}

void TLangManager::TranslateForm(QObject* form, const QByteArray& section) const
{
    // The widgets are reached through the form translator of the run (IFormTranslator).
    IFormTranslator* translator = FindService<IFormTranslator>();
    if (!form || !translator)
        return;
    // The class name comes from the meta object, so it is that of the most derived class declaring
    // Q_OBJECT, with any namespace included.
    const QByteArray name = section.isEmpty() ? QByteArray(form->metaObject()->className()) : section;
    // Also without a section of its own: the form then takes back the texts it was built
    // with where an earlier language had changed them.
    static const TLngFile::TSection none;
    const TLngFile::TSection* s = m_file.Section(name);
    translator->ApplySection(form, s ? *s : none);
}
