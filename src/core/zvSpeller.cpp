/*
 * Checks words against a list of Hunspell dictionaries and cuts editor text into the words to
 * check. A dictionary is opened first, then handed to the checker, which puts the user's words
 * into it before it joins the list. From then on the word lists and the dictionaries change
 * together under one lock, and each such change raises the revision counter. Words cross into
 * Hunspell and back through a converter chosen once per dictionary. Splitting text and applying
 * the skip rules use no shared state, so they need no lock.
 */
#include "zvSpeller.h"
#include <QFileInfo>
#include <QFile>
#include <hunspell.hxx>

// Needs a non-null engine and a path with a four-character extension: "/d/en_US.dic" gives the
// name "en_US".
TSpellDictionary::TSpellDictionary(const QString& path, std::unique_ptr<Hunspell> engine)
    : Path(path), Name(QFileInfo(path).fileName().chopped(4)), m_engine(std::move(engine))
{
    const QByteArray encoding = QByteArray::fromStdString(m_engine->get_dict_encoding()).trimmed();
    m_utf8 = encoding.isEmpty() || encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
    if (!m_utf8) {
        // Qt names ISO8859-1 "ISO-8859-1"; Hunspell's .aff files write it without the dash.
        QByteArray name = encoding;
        if (name.startsWith("ISO8859"))
            name.insert(3, '-');
        m_encoder = QStringEncoder(name.constData());
        m_decoder = QStringDecoder(name.constData());
        // Encoding names Qt has no converter for end here. Both directions switch together, so
        // that what Encode writes Decode can read back; Latin-1 is built into Qt.
        if (!m_encoder.isValid() || !m_decoder.isValid()) {
            m_encoder = QStringEncoder(QStringConverter::Latin1);
            m_decoder = QStringDecoder(QStringConverter::Latin1);
        }
    }
}

// Defined here because the header only declares Hunspell, and deleting the engine needs the
// complete type.
TSpellDictionary::~TSpellDictionary() = default;

bool TSpellDictionary::Spell(const QString& word) { return m_engine->spell(Encode(word)); }

QStringList TSpellDictionary::Suggest(const QString& word)
{
    QStringList out;
    for (const std::string& s : m_engine->suggest(Encode(word)))
        out.append(Decode(s));
    return out;
}

void TSpellDictionary::Add(const QString& word) { m_engine->add(Encode(word)); }
void TSpellDictionary::Remove(const QString& word) { m_engine->remove(Encode(word)); }

std::string TSpellDictionary::Encode(const QString& word)
{
    if (m_utf8)
        return word.toStdString();
    // The encoder returns a proxy; assigning it to a QByteArray is what runs the conversion.
    const QByteArray bytes = m_encoder.encode(word);
    return bytes.toStdString();
}

QString TSpellDictionary::Decode(const std::string& bytes)
{
    if (m_utf8)
        return QString::fromStdString(bytes);
    return m_decoder.decode(QByteArray::fromStdString(bytes));
}

TSpeller::TSpeller() = default;
TSpeller::~TSpeller() = default;

std::unique_ptr<TSpellDictionary> TSpeller::Open(const QString& dicPath)
{
    // This test also makes the chopped(4) below, and the one in the dictionary's constructor, cut
    // exactly the extension.
    if (!dicPath.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive))
        return nullptr;
    const QString affPath = dicPath.chopped(4) + QStringLiteral(".aff");
    const QFileInfo dic(dicPath), aff(affPath);
    // Hunspell opens missing files without a word of complaint and then knows no word.
    if (!dic.isFile() || !dic.isReadable() || !aff.isFile() || !aff.isReadable() || dic.size() == 0)
        return nullptr;
    try {
        // Hunspell takes the .aff path first, then the .dic.
        auto engine = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                                 QFile::encodeName(dicPath).constData());
        return std::make_unique<TSpellDictionary>(dicPath, std::move(engine));
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TSpeller::Add(std::unique_ptr<TSpellDictionary> dictionary)
{
    if (!dictionary)
        return;
    std::lock_guard guard(m_lock);
    for (const QString& word : m_custom.Words)
        dictionary->Add(word);
    // A replacement keeps the old one's place in the list, and with it the order in which
    // suggestions come.
    for (auto& d : m_dictionaries)
        if (d->Path == dictionary->Path) {
            d = std::move(dictionary);
            Changed();
            return;
        }
    m_dictionaries.push_back(std::move(dictionary));
    Changed();
}

bool TSpeller::AddDictionary(const QString& dicPath)
{
    std::unique_ptr<TSpellDictionary> d = Open(dicPath);
    if (!d)
        return false;
    // Called without the lock: Add takes it itself, and the mutex is not recursive.
    Add(std::move(d));
    return true;
}

bool TSpeller::RemoveDictionary(const QString& dicPath)
{
    std::lock_guard guard(m_lock);
    for (auto it = m_dictionaries.begin(); it != m_dictionaries.end(); ++it)
        if ((*it)->Path == dicPath) {
            // The erase invalidates the iterator, so the loop must end here.
            m_dictionaries.erase(it);
            Changed();
            return true;
        }
    return false;
}

QList<TSpeller::TDictionaryInfo> TSpeller::Dictionaries() const
{
    std::lock_guard guard(m_lock);
    QList<TDictionaryInfo> out;
    for (const auto& d : m_dictionaries)
        out.append({d->Path, d->Name});
    return out;
}

// The two word sets are looked up first and match the exact spelling, case included; the
// dictionaries are then asked in turn until one accepts.
bool TSpeller::Check(const QString& word) const
{
    std::lock_guard guard(m_lock);
    if (m_dictionaries.empty() || m_ignored.contains(word) || m_customSet.contains(word))
        return true;
    for (const auto& d : m_dictionaries)
        if (d->Spell(word))
            return true;
    return false;
}

QStringList TSpeller::Suggest(const QString& word) const
{
    std::lock_guard guard(m_lock);
    QStringList out;
    for (const auto& d : m_dictionaries)
        for (const QString& s : d->Suggest(word))
            if (!out.contains(s))
                out.append(s);
    return out;
}

// An empty or already known word changes nothing: no new revision and no call to the handler.
void TSpeller::AddWord(const QString& word)
{
    std::function<void(const QString&)> tell;
    {
        std::lock_guard guard(m_lock);
        if (word.isEmpty() || m_customSet.contains(word))
            return;
        m_custom.Words.append(word);
        m_customSet.insert(word);
        m_custom.Changed = true;
        for (auto& d : m_dictionaries)
            d->Add(word);
        Changed();
        // Copied under the lock and called after its release, so the handler may call back into
        // the checker, for instance CustomWords, without a deadlock.
        tell = m_wordAdded;
    }
    if (tell)
        tell(word);
}

void TSpeller::SetWordAddedHandler(std::function<void(const QString&)> handler)
{
    std::lock_guard guard(m_lock);
    m_wordAdded = std::move(handler);
}

// The word stays out of the dictionaries and the user's list, so it is accepted but not saved.
void TSpeller::IgnoreAll(const QString& word)
{
    std::lock_guard guard(m_lock);
    if (word.isEmpty())
        return;
    m_ignored.insert(word);
    Changed();
}

TSpeller::TCustomWords TSpeller::CustomWords() const
{
    std::lock_guard guard(m_lock);
    return m_custom;
}

// Removal must come before adding: going from {a, b} to {b, c}, the opposite order would take b
// out again. The stored list is replaced after the loop, which still needs the old words.
void TSpeller::SetCustomWords(const TCustomWords& words)
{
    std::lock_guard guard(m_lock);
    // The words of the old file leave the dictionaries, the new ones join them.
    for (auto& d : m_dictionaries) {
        for (const QString& w : m_custom.Words)
            d->Remove(w);
        for (const QString& w : words.Words)
            d->Add(w);
    }
    m_custom = words;
    m_customSet = QSet<QString>(words.Words.begin(), words.Words.end());
    Changed();
}

// The revision stays as it is, since saving does not alter which words are accepted.
void TSpeller::MarkCustomWordsSaved()
{
    std::lock_guard guard(m_lock);
    m_custom.Changed = false;
}

namespace SpellWords {

namespace {
// Marks count so that a letter followed by a combining accent is not cut in two.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}
bool IsApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}
} // namespace

// Start and Length are in UTF-16 units. An apostrophe stays only between word characters: "'tis
// don't" gives {1, 3} for "tis" and {5, 5} for "don't".
QList<TWord> Split(const QString& text)
{
    QList<TWord> words;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && !IsWordChar(text[i]))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        // Surrogate pairs: a letter outside the basic plane counts as a letter.
        while (i < n) {
            if (text[i].isHighSurrogate() && i + 1 < n) {
                if (QChar::isLetterOrNumber(QChar::surrogateToUcs4(text[i], text[i + 1])))
                    i += 2;
                else
                    break;
            } else if (IsWordChar(text[i]))
                ++i;
            else if (IsApostrophe(text[i]) && i + 1 < n && IsWordChar(text[i + 1]))
                ++i;
            else
                break;
        }
        words.append({start, i - start});
    }
    return words;
}

// Capitals means at least one letter and no lower-case one: "NIV" is skipped, "NIVs" is not, and
// "123" is left to the digit rule.
bool Skipped(const QString& word, const TSkipRules& rules)
{
    if (rules.WithDigits)
        for (QChar c : word)
            if (c >= u'0' && c <= u'9')
                return true;
    if (rules.Uppercase) {
        bool letters = false, lower = false;
        for (QChar c : word) {
            letters = letters || c.isLetter();
            lower = lower || c.isLower();
        }
        if (letters && !lower)
            return true;
    }
    return false;
}

} // namespace SpellWords
